// Automation arguments of the stand-ins' tests.
#pragma once

#include <vector>

#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/Variant.h"

namespace outsidetest {

inline VARIANT Text(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

inline VARIANT Bool(bool on) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

inline VARIANT Long(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// Calls a member by name with the arguments in order (they are cleared
// after); the empty value when the name is unknown.
inline VARIANT Call(IDispatch* object, const char16_t* name, std::vector<VARIANT> args = {}) {
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  VARIANT result;
  VariantInit(&result);
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id)))
    object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  for (VARIANT& v : args) VariantClear(&v);
  return result;
}

}  // namespace outsidetest
