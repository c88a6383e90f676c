// The argument and result values of the stand-in controls: numbers and
// texts read from the arguments a container passes, and results written
// into the container's VARIANT (nothing when it passes none).
#pragma once

#include <string>

#include "com/Bstr.h"
#include "com/Variant.h"

namespace outside::standin {

// A number passed as a long, short or BOOL (or a long by reference); 0 for
// anything else.
inline LONG LongOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I4:
      return v.lVal;
    case VT_I2:
      return v.iVal;
    case VT_BOOL:
      return v.boolVal ? 1 : 0;
    case VT_BYREF | VT_I4:
      return v.plVal ? *v.plVal : 0;
    default:
      return 0;
  }
}

// A text passed as a BSTR; empty for anything else.
inline std::u16string TextOf(const VARIANT& v) {
  if (v.vt == VT_BSTR && v.bstrVal) return std::u16string(v.bstrVal, SysStringLen(v.bstrVal));
  return {};
}

inline void AnswerLong(VARIANT* result, LONG value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_I4;
  result->lVal = value;
}

inline void AnswerBool(VARIANT* result, bool value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

inline void AnswerText(VARIANT* result, const std::u16string& text) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace outside::standin
