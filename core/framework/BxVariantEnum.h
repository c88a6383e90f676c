// The enumerator that accessible objects hand out for IEnumVARIANT: it
// holds its own copy of a one-dimensional SAFEARRAY of VARIANTs (the
// children's ids or objects) and hands the elements out one after the
// other, from the array's lower bound up to lower bound + count.
#pragma once

#include <vector>

#include "com/EnumVariant.h"
#include "com/SafeArray.h"

class CBxVariantEnum : public IEnumVARIANT {
 public:
  // Clears *out, then makes an enumerator over a copy of the array; on
  // success *out holds it with a reference count of 0 (the receiver adds
  // the first). E_OUTOFMEMORY when it cannot be allocated; a failure of
  // Init is answered as it came, with nothing left behind.
  static HRESULT Create(SAFEARRAY* array, ULONG count, CBxVariantEnum** out);
  // An enumerator over the values (which it takes and clears), with one
  // reference for the caller; null when it cannot be made.
  static IEnumVARIANT* Create(std::vector<VARIANT> values);

  // Reads the lower bound of dimension 1 and copies the array; either
  // failure is answered as it came. On success the count of references is
  // 0 and the current index the lower bound.
  HRESULT Init(SAFEARRAY* array, ULONG count);

  // IUnknown and IEnumVARIANT; the object goes at the last Release, and a
  // Release at 0 does nothing.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // E_INVALIDARG without a buffer. The wanted VARIANTs are initialised,
  // then filled from the current index; S_FALSE when fewer than wanted
  // were left. A failing copy clears them all and is answered as it came.
  HRESULT Next(ULONG wanted, VARIANT* values, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  // A new enumerator (one reference) over the same elements, standing
  // where this one stands.
  HRESULT Clone(IEnumVARIANT** copy) override;

 protected:
  CBxVariantEnum() = default;
  virtual ~CBxVariantEnum();

 private:
  // One past the last index handed out.
  long long End() const { return static_cast<long long>(lower_) + count_; }

  ULONG refs_ = 0;
  ULONG count_ = 0;
  LONG lower_ = 0;
  long long current_ = 0;
  SAFEARRAY* array_ = nullptr;
};

// A new enumerator over the array's first count elements (from its lower
// bound), for the caller to take with its first reference; E_OUTOFMEMORY
// when it cannot be allocated. The caller's array stays the caller's.
HRESULT CreateVariantEnumerator(SAFEARRAY* array, ULONG count, IEnumVARIANT** out);
