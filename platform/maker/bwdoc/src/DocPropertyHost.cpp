// The property host class and its class object, registered with the
// process when the library loads.
#include <string.h>

#include <string_view>

#include "DocPropInternal.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"

namespace {

// Answers the run time's object interface with no members of its own; its
// one service is the property object of slot 21.
class DocPropertyHost final : public com::SimpleUnknown<IScriptObject, IID_IScriptObject> {
 public:
  DocPropertyHost() : properties_(DocPropCreate()) {}
  ~DocPropertyHost() override {
    if (!handedOut_) DocPropFree(properties_);
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, void*, void*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  LONG GetMemberId(const char16_t*) override { return kSprUnknownMember; }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  void InvokeMember(LONG, const char16_t*, DWORD, SprArgFrame*, SprValue*) override {
    SprRaiseError(SprErrMemberNotFound);
  }
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG, const char16_t*, DWORD, SprArgFrame*, SprValue*, DWORD) override {
    SprRaiseError(SprErrMemberNotFound);
  }
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return FALSE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue*) override {}
  // The property object, the caller's to free (DocPropFree).
  void* GetOwnerObject() override {
    BwDocProbe().Record("GetOwnerObject");
    if (BwDocProbe().TakeFailure("GetOwnerObject")) return nullptr;
    handedOut_ = true;
    return properties_;
  }
  // The property object without handing it out.
  HDOCPROP Properties() const { return properties_; }

 private:
  HDOCPROP properties_;
  bool handedOut_ = false;
};

// A property object as automation clients see it: the handler of a
// password request puts the password it was given on it ("Password").
class DocPropertyDispatch final : public com::SimpleUnknown<IDispatch, IID_IDispatch> {
 public:
  explicit DocPropertyDispatch(HDOCPROP properties) : properties_(properties) {}

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      const bool known = i == 0 && names[i] && std::u16string_view(names[i]) == kPasswordName;
      ids[i] = known ? kPasswordId : DISPID_UNKNOWN;
      if (!known) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    if (id != kPasswordId) return DISP_E_MEMBERNOTFOUND;
    if (!(flags & DISPATCH_PROPERTYPUT)) return DISP_E_MEMBERNOTFOUND;
    if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, &params->rgvarg[0], 0, VT_BSTR)))
      return DISP_E_TYPEMISMATCH;
    const std::u16string_view password = com::BstrView(text.bstrVal);
    const int answer = BwDocOfferPassword(properties_, password);
    // The converted copy of the password is wiped before it is freed.
    explicit_bzero(text.bstrVal, password.size() * sizeof(char16_t));
    VariantClear(&text);
    return answer == 0 ? S_OK : E_UNEXPECTED;
  }

 private:
  static constexpr DISPID kPasswordId = 1;
  static constexpr std::u16string_view kPasswordName = u"Password";
  HDOCPROP properties_;
};

class DocPropertyHostFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    BwDocProbe().Record("CreateInstance");
    if (auto failed = BwDocProbe().TakeFailure("CreateInstance")) return *failed;
    auto* host = new DocPropertyHost;
    const HRESULT hr = host->QueryInterface(iid, object);
    host->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

// The library's class, registered for as long as the process lives (the
// library is never unloaded).
struct HostRegistration {
  HostRegistration() {
    auto* factory = new DocPropertyHostFactory;
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_DocPropertyHost, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie);
    factory->Release();
  }
} registration;

}  // namespace

HDOCPROP DocPropOfHostObject(IUnknown* object) {
  BwDocProbe().Record("DocPropOfHostObject");
  if (!object) return nullptr;
  IScriptObject* script = nullptr;
  if (FAILED(object->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script)))) {
    return nullptr;
  }
  const auto* host = dynamic_cast<DocPropertyHost*>(script);
  const HDOCPROP properties = host ? host->Properties() : nullptr;
  script->Release();
  // A property object its owner freed already is no object any more.
  return properties && BwDocPropStateOf(properties).live ? properties : nullptr;
}

HRESULT DocPropGetDispatch(HDOCPROP properties, IDispatch** dispatch) {
  if (!dispatch) return E_POINTER;
  *dispatch = nullptr;
  BwDocProbe().Record("DocPropGetDispatch");
  if (auto failed = BwDocProbe().TakeFailure("DocPropGetDispatch")) return *failed;
  if (!BwDocPropStateOf(properties).live) return E_INVALIDARG;
  *dispatch = new DocPropertyDispatch(properties);
  return S_OK;
}
