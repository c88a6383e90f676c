// IEnumVARIANT, the enumerator of automation collections (what a
// collection's _NewEnum member, DISPID_NEWENUM, hands out).
#pragma once

#include "com/Variant.h"

inline constexpr IID IID_IEnumVARIANT = com::MakeGuid("00020404-0000-0000-C000-000000000046");

struct IEnumVARIANT : IUnknown {
  // Fills up to count values (each the caller's to clear); S_FALSE when
  // fewer than count were left. fetched may be null.
  virtual HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) = 0;
  // S_FALSE when fewer than count were left to skip.
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

 protected:
  ~IEnumVARIANT() = default;
};
