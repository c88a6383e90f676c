// Binding contexts: what a moniker operation may keep bound until the
// caller lets go (RegisterObjectBound ... ReleaseBoundObjects), the bind
// options, named object parameters and the running object table. The
// monikers of this library do not read the context they are given, so a
// caller may make one for a display name as it would on Windows.
#pragma once

#include "com/Unknown.h"

struct IRunningObjectTable;
struct IEnumString;

inline constexpr IID IID_IBindCtx = com::MakeGuid("0000000E-0000-0000-C000-000000000046");

struct BIND_OPTS {
  DWORD cbStruct;
  DWORD grfFlags;
  DWORD grfMode;
  DWORD dwTickCountDeadline;
};

struct IBindCtx : IUnknown {
  // Holds a reference of object until ReleaseBoundObjects or the end of the
  // context.
  virtual HRESULT RegisterObjectBound(IUnknown* object) = 0;
  // Lets go of one such reference; MK_E_NOTBOUND when the object has none.
  virtual HRESULT RevokeObjectBound(IUnknown* object) = 0;
  virtual HRESULT ReleaseBoundObjects() = 0;
  // E_INVALIDARG for a null pointer or a size below sizeof(BIND_OPTS).
  virtual HRESULT SetBindOptions(BIND_OPTS* options) = 0;
  virtual HRESULT GetBindOptions(BIND_OPTS* options) = 0;
  virtual HRESULT GetRunningObjectTable(IRunningObjectTable** table) = 0;
  // A named parameter: the context holds a reference of object.
  virtual HRESULT RegisterObjectParam(LPOLESTR key, IUnknown* object) = 0;
  // With a reference for the caller; E_FAIL when none has the name.
  virtual HRESULT GetObjectParam(LPOLESTR key, IUnknown** object) = 0;
  // E_NOTIMPL: no caller walks the parameters.
  virtual HRESULT EnumObjectParam(IEnumString** keys) = 0;
  // S_FALSE when none has the name.
  virtual HRESULT RevokeObjectParam(LPOLESTR key) = 0;

 protected:
  ~IBindCtx() = default;
};

inline constexpr HRESULT MK_E_NOTBOUND = MakeHResult(0x800401E9u);

// A new context with one reference for the caller and the default options
// (size 16, no flags, mode STGM_READWRITE (2), no deadline). reserved must
// be 0 (E_INVALIDARG otherwise).
HRESULT CreateBindCtx(DWORD reserved, IBindCtx** context);
