// The property host class and its class object, registered with the
// process when the library loads.
#include <string.h>

#include <string_view>

#include "DocPropInternal.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/Errors.h"
#include "bwpre/NameTables.h"
#include "bwpre/ScriptObject.h"
#include "bwvda/VdaFileUse.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "com/Variant.h"

namespace {

// The members a document's information offers, by their folded names.
enum InformationMember : LONG {
  // InvokeMember accepts the ids from the first to the last name of this list, so the values must
  // stay contiguous and a member added at the end must also move that check.
  kReadOnlyMember = 1,
  kEditableMember,
  kPreConvertTypeMember,
  kHasPasswordMember,
  kKeywordMember,
  kDocHandleMember,
};
struct InformationName {
  const char16_t* folded;
  InformationMember member;
};
// Names stand here in folded form because GetMemberId folds the name it is asked for before it
// compares; an entry in mixed case would never match.
constexpr InformationName kInformationNames[] = {
    {u"READONLY", kReadOnlyMember},
    {u"EDITABLE", kEditableMember},
    {u"XBWPRECONVERTTYPE", kPreConvertTypeMember},
    {u"HASPASSWORD", kHasPasswordMember},
    {u"KEYWORD", kKeywordMember},
    {u"XBWDOCHANDLE", kDocHandleMember},
};

// The answer into the run time's value.
void Answer(VARIANT value, SprValue* result) {
  // The value is cleared whether or not the caller wanted a result, so the string AnswerText
  // allocates is released in both cases.
  if (result) SprValueFromVariant(value, result);
  VariantClear(&value);
}
void AnswerBoolean(bool on, SprValue* result) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
  Answer(value, result);
}
void AnswerLong(int32_t number, SprValue* result) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  Answer(value, result);
}
void AnswerText(const std::u16string& text, SprValue* result) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = com::AllocBstr(text);
  Answer(value, result);
}

// Whether the use does not hold the write of its file.
bool UseReadsOnly(VdaHandle use) {
  int32_t writes = 0;
  // A failed query counts as read-only. Without a use the answer is false, because there is no
  // file that another user could be writing.
  return use != kVdaNoHandle && (VdaFileUseWrites(use, &writes) != 0 || !writes);
}

// Whether the file of the use can be edited: a document without a use
// holds nothing that says no.
bool UseEditable(VdaHandle use) {
  if (use == kVdaNoHandle) return true;
  uint32_t word = 0;
  // A state word that cannot be read answers no, and so does a single bit set within
  // kVdaStateMask; bits outside the mask do not matter.
  return VdaFileUseState(use, &word) == 0 && (word & kVdaStateMask) == 0;
}

// Answers the run time's object interface; its members are the document
// information's (DocProp.h), its other service the property object of
// slot 21.
class DocPropertyHost final : public com::SimpleUnknown<IScriptObject, IID_IScriptObject> {
 public:
  DocPropertyHost() : properties_(DocPropCreate()) {}
  // The host owns the property object until GetOwnerObject hands it out. From then on freeing it
  // here would take it away from its new owner.
  ~DocPropertyHost() override {
    if (!handedOut_) DocPropFree(properties_);
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  // The IDispatch-style lookup and call are refused; members are reached through GetMemberId and
  // InvokeMember instead.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, void*, void*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  LONG GetMemberId(const char16_t* name) override {
    if (!name) return kSprUnknownMember;
    const std::u16string folded = bwpre::FoldedName(name);
    for (const InformationName& known : kInformationNames) {
      if (folded == known.folded) return known.member;
    }
    return kSprUnknownMember;
  }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  void InvokeMember(LONG id, const char16_t*, DWORD flags, SprArgFrame*,
                    SprValue* result) override {
    // The order of the checks decides the error: a put on an unknown id raises member not found, a
    // put on a known one read-only. The steps below count on a raise leaving the method.
    if (id < kReadOnlyMember || id > kDocHandleMember) SprRaiseError(SprErrMemberNotFound);
    if (flags & (kSprInvokePut | kSprInvokePutRef)) SprRaiseError(SprErrReadOnlyProperty);
    VdaHandle use = kVdaNoHandle;
    std::u16string style;
    // This also tests that the property object is alive, since the host keeps its pointer after
    // handing it out and the new owner may have freed it.
    if (!BwDocBinding(properties_, &use, &style)) SprRaiseError(SprErrMemberNotFound);
    switch (static_cast<InformationMember>(id)) {
      case kReadOnlyMember:
        return AnswerBoolean(UseReadsOnly(use), result);
      case kEditableMember:
        return AnswerBoolean(UseEditable(use), result);
      case kPreConvertTypeMember:
        return AnswerText(style, result);
      case kHasPasswordMember:
        // Comparing with 1 makes a negative error answer FALSE; a plain truth test would report a
        // password.
        return AnswerBoolean(DocPropIsProtected(properties_) == 1, result);
      case kKeywordMember: {
        std::u16string keyword;
        // An item never written and a failed read both answer an empty text instead of raising an
        // error.
        if (DocPropGetText(properties_, kDocPropKeywordItem, &keyword) != 0) keyword.clear();
        return AnswerText(keyword, result);
      }
      case kDocHandleMember:
        // The library's mark for no handle is turned into 0, which is what scripts are told to
        // expect for none.
        return AnswerLong(use == kVdaNoHandle ? 0 : use, result);
    }
  }
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                     SprValue* result, DWORD) override {
    InvokeMember(id, name, flags, frame, result);
  }
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return FALSE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue*) override {}
  // The property object, the caller's to free (DocPropFree).
  void* GetOwnerObject() override {
    BwDocProbe().Record("GetOwnerObject");
    // A planned failure returns before the flag is set, so the host still frees the object.
    // Repeated calls that succeed give the same pointer, which is to be freed once.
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
  // The pointer is borrowed: this object does not keep the property object alive, and each put
  // checks through BwDocOfferPassword whether it still is.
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
      // Only the first name can be the member, as further ones would name arguments. The
      // comparison is case-sensitive, unlike the host's. For "Password" and "x" the ids are 1 and
      // DISPID_UNKNOWN, and the call answers DISP_E_UNKNOWNNAME.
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
    // Conversion lets a handler put a value that is not a string: the number 1234 arrives as
    // "1234". The caller's own argument is not changed.
    if (FAILED(VariantChangeType(&text, &params->rgvarg[0], 0, VT_BSTR)))
      return DISP_E_TYPEMISMATCH;
    // This view points into the converted string, so it may be used only until VariantClear;
    // BwDocOfferPassword keeps its own copy.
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
    // If the interface is not supported, the Release below drops the last reference, and the
    // destructor frees the property object that was never handed out.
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
    // COM holds its own reference to the factory, so the local one can be released.
    // REGCLS_MULTIPLEUSE lets this one factory serve repeated requests, and the cookie is not kept
    // because the class is never revoked.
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
  // The interface alone proves little, since other classes may implement it; the cast singles out
  // this library's host. The pointer is read before the Release and ownership does not change, so
  // the caller must not free it on the host's behalf.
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
  // The handle is tested here once, and again at each put, because the property object may be
  // freed while the automation object lives on.
  if (!BwDocPropStateOf(properties).live) return E_INVALIDARG;
  *dispatch = new DocPropertyDispatch(properties);
  return S_OK;
}
