// The control item's events: each event the control fires is passed on to
// macros by name through the item's automation object; an error a macro
// raises meanwhile becomes the control's "Error" event, so that it never
// escapes into the control.
#include <memory>
#include <string>

#include "shell/DravDoc.h"
#include "shell/DravOleItems.h"
#include "shell/OleItemActivation.h"
#include "objectmodel/OleObject.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "com/Bstr.h"
#include "shared/ByNameCalls.h"
#include "win/Text.h"

namespace {

constexpr DISPID kStockErrorEvent = -608;
constexpr VARIANT_BOOL kCancelDisplay = -1;
constexpr char16_t kErrorEventName[] = u"Error";

// The places of the stock error event's arguments in its argument array.
enum ControlErrorArg {
  kErrorArgCancelDisplay,
  kErrorArgHelpContext,
  kErrorArgHelpFile,
  kErrorArgSource,
  kErrorArgScode,
  kErrorArgDescription,
  kErrorArgNumber,
};
constexpr SHORT kErrorCancelDisplay = -1;

void PutShort(VARIANT& v, SHORT value) {
  v.vt = VT_I2;
  v.iVal = value;
}
void PutLong(VARIANT& v, LONG value) {
  v.vt = VT_I4;
  v.lVal = value;
}
void PutText(VARIANT& v, const std::u16string& text) {
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text.c_str());
}

struct ReleaseOleObject {
  void operator()(COLEObject* object) const { object->InternalRelease(); }
};
using HeldOleObject = std::unique_ptr<COLEObject, ReleaseOleObject>;

// The event's name as the control's class names it, taken through the ANSI
// code page and back as the macro layer keeps names; empty when the class
// names no such event.
std::u16string ControlEventName(IUnknown* control, DISPID id) {
  BSTR name = nullptr;
  if (FAILED(OleUtlGetEventName(control, id, &name)) || !name) return {};
  const std::u16string wide(com::BstrView(name));
  SysFreeString(name);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), ansi.data(), bytes,
                      nullptr, nullptr);
  std::u16string back(ansi.size(), u'\0');
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), bytes, back.data(),
                                        static_cast<int>(back.size()));
  back.resize(static_cast<size_t>(units > 0 ? units : 0));
  return back;
}

// Fires the run time's pending error as the "Error" event and clears the
// error state. An error raised by the macros of that event is dropped: it
// would only lead to the same event again.
void FireControlError(COLEObject& object) {
  VARIANT args[kControlErrorArgCount] = {};
  FillControlErrorArgs(args);
  const DISPPARAMS params{args, nullptr, kControlErrorArgCount, 0};
  try {
    object.FireEvent(kErrorEventName, params);
  } catch (...) {
    shared::ScriptErrorCodeFromException(std::current_exception());
  }
  for (VARIANT& arg : args) VariantClear(&arg);
  SprClearErrorState();
}

}  // namespace

void CancelControlErrorDisplay(DISPID id, DISPPARAMS* params) {
  if (id != kStockErrorEvent || !params || params->cArgs == 0 || !params->rgvarg) return;
  // The cancel-display argument is declared last, so it leads the array.
  VARIANT& cancel = params->rgvarg[kErrorArgCancelDisplay];
  if (cancel.vt == (VT_BOOL | VT_BYREF) && cancel.pboolVal) *cancel.pboolVal = kCancelDisplay;
}

void FillControlErrorArgs(VARIANT (&args)[kControlErrorArgCount]) {
  const SprErrorRecord empty;
  const SprErrorRecord* error = SprGetLastError();
  if (!error) error = &empty;
  PutShort(args[kErrorArgCancelDisplay], kErrorCancelDisplay);
  PutLong(args[kErrorArgHelpContext], static_cast<LONG>(error->helpContext));
  PutText(args[kErrorArgHelpFile], error->helpFile);
  if (error->source != 0) PutLong(args[kErrorArgSource], static_cast<LONG>(error->source));
  PutLong(args[kErrorArgScode], error->number);
  PutText(args[kErrorArgDescription], error->description);
  PutShort(args[kErrorArgNumber], static_cast<SHORT>(static_cast<uint16_t>(error->number)));
}

void CDravOcxItem::OnControlEvent(DISPID id, DISPPARAMS* params) {
  if (!params) return;
  CDravDoc* document = OleUtlGetDocument(this);
  if (!document || !document->GetActiveView()) return;
  const HeldOleObject object(NewOleObjectForItem(this));
  if (!object) return;
  CancelControlErrorDisplay(id, params);
  const std::u16string name = ControlEventName(GetObject(), id);
  if (name.empty()) return;
  try {
    object->FireEvent(name.c_str(), *params);
  } catch (...) {
    shared::ScriptErrorCodeFromException(std::current_exception());
    FireControlError(*object);
  }
}

HRESULT CDravOcxItem::EventSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || (item_ && iid == item_->eventIid_)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CDravOcxItem::EventSink::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT CDravOcxItem::EventSink::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT CDravOcxItem::EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT CDravOcxItem::EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return DISP_E_UNKNOWNNAME;
}

HRESULT CDravOcxItem::EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                        EXCEPINFO*, UINT*) {
  if (item_) item_->OnControlEvent(id, params);
  return S_OK;
}
