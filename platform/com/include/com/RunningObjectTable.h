// The running object table: the objects running in this process under the
// monikers that name them, so that binding a moniker reaches the object
// already running instead of loading a second one. An object registers
// itself when it learns its moniker and revokes the registration when it
// closes. The table holds a reference on every registered object until
// the registration is revoked.
#pragma once

#include "com/Moniker.h"

// No object runs under the moniker.
inline constexpr HRESULT MK_E_UNAVAILABLE = MakeHResult(0x800401E3u);

inline constexpr IID IID_IRunningObjectTable =
    com::MakeGuid("00000010-0000-0000-C000-000000000046");

struct IRunningObjectTable : IUnknown {
  // Registers object under name and answers the registration's cookie
  // (from 1). flags are not read. E_INVALIDARG for a null object or name.
  virtual HRESULT Register(DWORD flags, IUnknown* object, IMoniker* name, DWORD* cookie) = 0;
  // Ends a registration: E_INVALIDARG for a cookie that names none.
  virtual HRESULT Revoke(DWORD cookie) = 0;
  // S_OK when an object runs under a moniker equal to name (IsEqual), else
  // S_FALSE.
  virtual HRESULT IsRunning(IMoniker* name) = 0;
  // The object registered first under a moniker equal to name, with a
  // reference; MK_E_UNAVAILABLE (null) when none runs.
  virtual HRESULT GetObject(IMoniker* name, IUnknown** object) = 0;

 protected:
  ~IRunningObjectTable() = default;
};

// The process's table (reserved must be 0, else E_INVALIDARG).
HRESULT GetRunningObjectTable(DWORD reserved, IRunningObjectTable** table);
