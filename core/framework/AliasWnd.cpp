#include "AliasWnd.h"

CBxAliasWnd::CBxAliasWnd(IDispatch* control) : control_(control) {
  if (control_) control_->AddRef();
}

CBxAliasWnd::~CBxAliasWnd() {
  if (control_) control_->Release();
}

int32_t CBxAliasWnd::GetProperty(DISPID id, VARTYPE type) {
  if (!control_) return 0;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT answer;
  VariantInit(&answer);
  if (FAILED(control_->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &answer, nullptr,
                              nullptr))) {
    return 0;
  }
  VARIANT converted;
  VariantInit(&converted);
  const HRESULT hr = VariantChangeType(&converted, &answer, 0, type);
  VariantClear(&answer);
  if (FAILED(hr)) return 0;
  return type == VT_I2 ? converted.iVal : converted.lVal;
}

HRESULT CBxAliasWnd::SetProperty(DISPID id, VARTYPE type, int32_t value) {
  if (!control_) return E_POINTER;
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = type;
  if (type == VT_I2) {
    argument.iVal = static_cast<SHORT>(value);
  } else {
    argument.lVal = value;
  }
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&argument, &named, 1, 1};
  return control_->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                          nullptr);
}
