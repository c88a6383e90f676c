// What the stand-in controls share: the automation object with one
// outgoing interface, the numbers and texts read from the arguments a
// container passes, and results written into the container's VARIANT
// (nothing when it passes none).
#pragma once

#include <string>
#include <vector>

#include "com/Bstr.h"
#include "com/Variant.h"
#include "standin/ConnectableObject.h"
#include "standin/NamelessDispatch.h"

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

// A control's automation object: counts its references, answers
// IDispatch and IConnectionPointContainer (one connection point, for the
// events interface it is made with), has no type information and knows no
// names; the derived control answers Invoke.
class DispatchControl : public NamelessDispatch<ConnectableObject<IDispatch, IID_IDispatch>> {
 public:
  explicit DispatchControl(REFIID events) : NamelessDispatch(events) {}

 protected:
  ~DispatchControl() override = default;

  // The arguments in the caller's order (the container passes them last
  // first).
  static std::vector<VARIANT*> ArgsOf(DISPPARAMS* params) {
    std::vector<VARIANT*> args;
    if (params) {
      for (UINT i = params->cArgs; i > 0; --i) args.push_back(&params->rgvarg[i - 1]);
    }
    return args;
  }
};

}  // namespace outside::standin
