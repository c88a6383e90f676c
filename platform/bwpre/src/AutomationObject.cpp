/*
 * Connects the run time's values and objects to COM automation. Values are converted to VARIANTs
 * and back, and an IDispatch object is wrapped so that scripts can use it through IScriptObject. A
 * member call looks up the name, converts the arguments, invokes the object and converts the
 * answer, while a failure becomes a run-time error. An object in an answer passes through the same
 * wrapping step as a newly created one, so calls can be chained.
 */
#include "bwpre/AutomationObject.h"

#include <string>
#include <vector>

#include "bwpre/Errors.h"
#include "bwpre/MacroValueObjects.h"
#include "bwpre/Stack.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Variant.h"

namespace {

// A call without a put flag may mean a method or a readable property, so both flags are sent and
// the object decides which one applies.
constexpr WORD kCallOrGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr DWORD kLocale = 0;

// A VARIANT that clears what it owns when it goes.
struct OwnedVariant {
  // VariantClear reads the type field, so the VARIANT must be initialised before anything can
  // fail.
  OwnedVariant() { VariantInit(&v); }
  ~OwnedVariant() { VariantClear(&v); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  VARIANT v;
};

// The length comes from the view and not from a NUL, so NULs inside the text are kept. The block's
// count is one more than the text's length, for the terminator.
SprTextBlock* TextBlockOf(std::u16string_view text) {
  SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(text.size() + 1));
  std::copy(text.begin(), text.end(), block->units);
  block->units[text.size()] = u'\0';
  return block;
}

// Overwrites out without clearing it, so it must not own anything on entry. What is stored belongs
// to the VARIANT and goes when the caller clears it.
void ToVariant(const SprValue* value, VARIANT* out) {
  value = SprValueResolve(value);
  VariantInit(out);
  switch (SprTypeOf(value->tag)) {
    case kSprTypeEmpty:
      return;
    case kSprTypeBoolean:
      out->vt = VT_BOOL;
      // Automation's true is -1, with all bits set, whereas the run time stores 1, so the byte is
      // translated and not copied.
      out->boolVal = value->payload.u8 ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case kSprTypeByte:
      // A byte is widened to a 16-bit integer: 200 goes out as the VT_I2 value 200, and
      // FromVariant would bring it back as a short.
      out->vt = VT_I2;
      out->iVal = value->payload.u8;
      return;
    case kSprTypeShort:
      out->vt = VT_I2;
      out->iVal = value->payload.i16;
      return;
    case kSprTypeLong:
      out->vt = VT_I4;
      out->lVal = value->payload.i32;
      return;
    case kSprTypeSingle:
      out->vt = VT_R4;
      out->fltVal = value->payload.f32;
      return;
    case kSprTypeDouble:
      out->vt = VT_R8;
      out->dblVal = value->payload.f64;
      return;
    case kSprTypeString: {
      const auto* block = static_cast<const SprTextBlock*>(value->payload.ptr);
      out->vt = VT_BSTR;
      out->bstrVal = com::AllocBstr(block ? std::u16string_view(block->units, block->count - 1)
                                          : std::u16string_view());
      return;
    }
    case kSprTypeRecord:
    case kSprTypeArray: {
      IScriptObject* record = NewRecordValueObject(value);
      void* dispatch = nullptr;
      record->QueryInterface(IID_IDispatch, &dispatch);
      // The query gave the VARIANT a reference of its own, so the one from creation is dropped
      // here.
      record->Release();
      out->vt = VT_DISPATCH;
      out->pdispVal = static_cast<IDispatch*>(dispatch);
      return;
    }
    default:
      break;
  }
  if (value->tag & kSprTagAnyInterfaceBits) {
    IUnknown* object = value->payload.unknown;
    // A null interface pointer leaves the VARIANT empty. This differs from the Nothing object
    // below, which goes out as a null VT_DISPATCH and is recognised as Nothing on the way back.
    if (!object) return;
    if (object == SprNothingObject) {
      out->vt = VT_DISPATCH;
      out->pdispVal = nullptr;
      return;
    }
    void* dispatch = nullptr;
    // For a wrapped automation object this query is forwarded to the object inside, so the callee
    // receives the original object and not the wrapper. The reference from the query passes to the
    // VARIANT.
    if (SUCCEEDED(object->QueryInterface(IID_IDispatch, &dispatch))) {
      out->vt = VT_DISPATCH;
      out->pdispVal = static_cast<IDispatch*>(dispatch);
    } else {
      object->AddRef();
      out->vt = VT_UNKNOWN;
      out->punkVal = object;
    }
    return;
  }
  SprRaiseError(SprErrTypeMismatch);
}

// Stores the converted VARIANT in result, which holds nothing yet.
void FromVariant(VARIANT* in, SprValue* result) {
  switch (in->vt) {
    case VT_EMPTY:
      // Returns without setting a tag, which is why result has to be empty on entry.
      return;
    case VT_BOOL:
      result->tag = kSprBooleanTag;
      result->payload.u8 = in->boolVal ? 1 : 0;
      return;
    case VT_I2:
      result->tag = kSprShortTag;
      result->payload.i16 = in->iVal;
      return;
    case VT_I4:
      result->tag = kSprLongTag;
      result->payload.i32 = in->lVal;
      return;
    case VT_R4:
      result->tag = kSprSingleTag;
      result->payload.f32 = in->fltVal;
      return;
    case VT_R8:
      result->tag = kSprDoubleTag;
      result->payload.f64 = in->dblVal;
      return;
    case VT_DISPATCH:
      if (!in->pdispVal) {
        SprNothingObject->ToObjectValue(result);
        return;
      }
      // The returned reference is a new one that result owns; the VARIANT keeps its own and
      // releases it separately.
      result->payload.object = SprObjectFromDispatch(in->pdispVal);
      result->tag = kSprOwnedObjectTag;
      return;
    case VT_UNKNOWN:
      if (!in->punkVal) return;
      // The VARIANT drops its reference when it is cleared, so result needs another to outlive it.
      in->punkVal->AddRef();
      result->payload.unknown = in->punkVal;
      result->tag = kSprOwnedInterfaceTag;
      return;
    default:
      break;
  }
  // The remaining types are brought in as text if automation can convert them, so a currency
  // amount or a date arrives as a string. Plain strings take this path too. A type without a text
  // form, such as VT_NULL, raises a type mismatch.
  OwnedVariant text;
  if (FAILED(VariantChangeType(&text.v, in, 0, VT_BSTR))) SprRaiseError(SprErrTypeMismatch);
  result->payload.ptr = TextBlockOf(com::BstrView(text.v.bstrVal));
  result->tag = kSprOwnedStringTag;
}

[[noreturn]] void RaiseInvokeFailure(HRESULT hr, EXCEPINFO* exception) {
  // Copied because the BSTR is freed below, before the text is used for the error.
  const std::u16string description(com::BstrView(exception->bstrDescription));
  // With DISP_E_EXCEPTION the real cause is in scode, if that holds a failure. An object that
  // leaves scode at 0 is reported under DISP_E_EXCEPTION itself.
  const HRESULT reported =
      hr == DISP_E_EXCEPTION && FAILED(exception->scode) ? exception->scode : hr;
  // The three strings belong to the caller of Invoke and are freed before the raises below, none
  // of which return.
  SysFreeString(exception->bstrSource);
  SysFreeString(exception->bstrDescription);
  SysFreeString(exception->bstrHelpFile);
  if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME) SprRaiseError(SprErrMemberNotFound);
  if (hr == DISP_E_TYPEMISMATCH) SprRaiseError(SprErrTypeMismatch);
  if (hr == DISP_E_PARAMNOTOPTIONAL) SprRaiseError(SprErrArgumentNotOptional);
  if (hr == DISP_E_BADPARAMCOUNT) SprRaiseError(SprErrWrongArgumentCount);
  SprSetErrorInfo(SprCurrentContext.errorSource, description.c_str(), reported, 0,
                  static_cast<int32_t>(reported), nullptr, 0, 0);
  SprThrowPendingError();
}

// The wrapper: every slot the run time calls goes to the automation object.
class AutomationObject final : public IScriptObject {
 public:
  // The wrapper holds its own reference to the object until it is destroyed, while its count
  // starts at 1 for whoever created it.
  explicit AutomationObject(IDispatch* object) : object_(object) { object_->AddRef(); }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IScriptObject || iid == IID_IUnknown) {
      *out = static_cast<IScriptObject*>(this);
      AddRef();
      return S_OK;
    }
    // Other interfaces come from the wrapped object, and references taken on them count there and
    // not on the wrapper.
    return object_->QueryInterface(iid, out);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is copied to a local because the member no longer exists after the delete.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override { return object_->GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, DWORD locale, void** info) override {
    return object_->GetTypeInfo(index, locale, reinterpret_cast<ITypeInfo**>(info));
  }
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, DWORD locale, LONG* ids) override {
    return object_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT Invoke(LONG id, REFIID iid, DWORD locale, WORD flags, void* params, void* result,
                 void* exception, UINT* argError) override {
    return object_->Invoke(id, iid, locale, flags, static_cast<DISPPARAMS*>(params),
                           static_cast<VARIANT*>(result), static_cast<EXCEPINFO*>(exception),
                           argError);
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  LONG GetMemberId(const char16_t* name) override {
    LONG id = kSprUnknownMember;
    auto* names = const_cast<LPOLESTR>(name);
    // Any lookup failure is reported as an unknown member, so the caller decides whether that is
    // an error.
    if (FAILED(object_->GetIDsOfNames(IID_NULL, &names, 1, kLocale, &id))) {
      return kSprUnknownMember;
    }
    return id;
  }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  void InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override;
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                     SprValue* result, DWORD) override {
    InvokeMember(id, name, flags, frame, result);
  }
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return TRUE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue* value) override {
    AddRef();
    value->tag = kSprOwnedObjectTag;
    value->payload.object = this;
  }
  // Hands out the wrapped object without adding a reference, so the pointer is good only while
  // something else keeps the object alive.
  void* GetOwnerObject() override { return object_; }

 private:
  ~AutomationObject() { object_->Release(); }

  IDispatch* object_;
  ULONG refs_ = 1;
};

void AutomationObject::InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                                    SprValue* result) {
  // A name takes precedence over the id passed in and is looked up on each call; without one the
  // id is used as it is.
  if (name) {
    id = GetMemberId(name);
    if (id == kSprUnknownMember) SprRaiseError(SprErrMemberNotFound);
  }
  const uint32_t count = frame ? frame->count : 0;
  // Automation takes the arguments last first.
  std::vector<OwnedVariant> args(count);
  for (uint32_t i = 0; i < count; ++i) {
    // With three arguments, the first goes to args[2] and the last to args[0]. If a conversion
    // raises an error, the vector clears the arguments already made.
    ToVariant(SprStackAt(&SprValueStack, frame->first + i), &args[count - 1 - i].v);
  }
  // Invoke walks the vector's storage as a plain VARIANT array, so the holder may not add any
  // bytes to its VARIANT.
  static_assert(sizeof(OwnedVariant) == sizeof(VARIANT));
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{args.empty() ? nullptr : &args[0].v, nullptr, count, 0};
  WORD kind = kCallOrGet;
  if (flags == kSprInvokePut || flags == kSprInvokePutRef) {
    kind = flags == kSprInvokePut ? DISPATCH_PROPERTYPUT : DISPATCH_PROPERTYPUTREF;
    // A put must name its new value with DISPID_PROPERTYPUT, and named arguments come first in the
    // array. The new value is the frame's last argument, which the reversal has placed in args[0].
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  OwnedVariant answer;
  EXCEPINFO exception{};
  UINT argError = 0;
  const HRESULT hr =
      object_->Invoke(id, IID_NULL, kLocale, kind, &params, &answer.v, &exception, &argError);
  if (FAILED(hr)) RaiseInvokeFailure(hr, &exception);
  if (result) {
    // The old result is released only after the call has succeeded, so a failed call leaves it as
    // it was.
    SprValueRelease(result);
    FromVariant(&answer.v, result);
  }
}

}  // namespace

void SprValueToVariant(const SprValue* value, VARIANT* out) { ToVariant(value, out); }

void SprValueFromVariant(const VARIANT& in, SprValue* result) {
  SprValueRelease(result);
  OwnedVariant value;
  // VariantCopyInd follows a by-reference VARIANT to the value itself, which FromVariant needs
  // because it has no by-reference cases. The caller's VARIANT is not changed.
  if (FAILED(VariantCopyInd(&value.v, &in))) SprRaiseError(SprErrTypeMismatch);
  FromVariant(&value.v, result);
}

// The caller receives a reference to release and keeps the one it had on the argument. An object
// that already offers IScriptObject is returned directly, so a script object that went out through
// automation is not wrapped on its return.
IScriptObject* SprObjectFromDispatch(IDispatch* object) {
  if (!object) return nullptr;
  void* script = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IScriptObject, &script))) {
    return static_cast<IScriptObject*>(script);
  }
  return new AutomationObject(object);
}

IScriptObject* SprCreateObject(const char16_t* progId) {
  if (!progId || !*progId) SprRaiseError(SprErrIllegalCall);
  CLSID clsid{};
  IDispatch* object = nullptr;
  // The class is not created when the program id is unknown, and both failures end in the same
  // error. Only in-process servers are accepted.
  if (FAILED(CLSIDFromProgID(progId, &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&object))) ||
      !object) {
    SprSetErrorInfo(SprCurrentContext.errorSource, u"ActiveX component can't create object",
                    static_cast<HRESULT>(kSprRuntimeErrorFacility | SprErrCannotCreateObject), 0,
                    SprErrCannotCreateObject, nullptr, 0, 0);
    SprThrowPendingError();
  }
  IScriptObject* made = SprObjectFromDispatch(object);
  // The script object holds its own reference by now, so the one from creation can go.
  object->Release();
  return made;
}
