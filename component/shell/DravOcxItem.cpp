// The control item's object: making it for a class, setting it up as the
// item's control, connecting the item's sinks to it, and whether it may be
// activated.
#include "DravDoc.h"
#include "DravOleItems.h"
#include "DravView.h"
#include "OleItemActivation.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"

namespace {

constexpr DISPID kStockErrorEvent = -608;
constexpr VARIANT_BOOL kCancelDisplay = -1;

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

// Frame kinds of the controls that may always be activated (unless shown
// as an icon).
bool IsKnownControl(int32_t frameKind) {
  return frameKind == kFrameOlePicture || frameKind == kFrameOleChart ||
         frameKind == kFrameOleMovie || frameKind == kFrameOleMarquee;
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

CDravOcxItem::~CDravOcxItem() {
  DisconnectSinks();
  if (dataObject_) dataObject_->Release();
}

HRESULT CDravOcxItem::CreateFromClsid(REFCLSID clsid) {
  if (clsid == CLSID{}) return E_INVALIDARG;
  HRESULT hr = OleUtlCreateItemObject(this, clsid);
  if (FAILED(hr)) return hr;
  if (!InitControlObject()) hr = E_OUTOFMEMORY;
  if (SUCCEEDED(hr)) hr = OleRun(GetObject());
  if (FAILED(hr)) {
    SetObject(nullptr);
    return hr;
  }
  ConnectSinks();
  SetDirtyWord(1);
  return S_OK;
}

int CDravOcxItem::InitControlObject() {
  IUnknown* object = GetObject();
  if (!object) return 0;
  if (dataObject_) dataObject_->Release();
  dataObject_ = nullptr;
  object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&dataObject_));
  SetOleItemHostNames(this);
  OleSetContainedObject(object, TRUE);
  SetState(kOleUtlStateLoaded);
  return 1;
}

void CDravOcxItem::ConnectSinks() {
  IUnknown* object = GetObject();
  if (!object) return;
  DisconnectSinks();
  if (SUCCEEDED(OleUtlGetEventIid(object, &eventIid_)) &&
      FAILED(OleUtlConnectSink(object, eventIid_, &eventSink_, &eventCookie_))) {
    eventCookie_ = 0;
  }
  if (FAILED(
          OleUtlConnectSink(object, IID_IPropertyNotifySink, &propertySink_, &propertyCookie_))) {
    propertyCookie_ = 0;
  }
}

void CDravOcxItem::DisconnectSinks() {
  IUnknown* object = GetObject();
  if (object && eventCookie_) OleUtlDisconnectSink(object, eventIid_, eventCookie_);
  if (object && propertyCookie_) {
    OleUtlDisconnectSink(object, IID_IPropertyNotifySink, propertyCookie_);
  }
  eventCookie_ = 0;
  propertyCookie_ = 0;
}

int CDravOcxItem::CanActivate() {
  CDravDoc* document = OleUtlGetDocument(this);
  CDravView* view = document ? document->GetActiveView() : nullptr;
  if (!view) return 0;
  if (IsOleItemShownAsIcon(this)) return 0;
  if (IsKnownControl(GetOleItemFrameKind(this))) return 1;
  return view->GetActivationWord() != 0 && !document->IsInplaceServer() ? 1 : 0;
}

void CDravOcxItem::OnControlEvent(DISPID id, DISPPARAMS* params) {
  CDravDoc* document = OleUtlGetDocument(this);
  if (!document || !document->GetActiveView()) return;
  ++events_;
  CancelControlErrorDisplay(id, params);
}

HRESULT CDravOcxItem::EventSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == item_.eventIid_) {
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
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
  item_.OnControlEvent(id, params);
  return S_OK;
}

HRESULT CDravOcxItem::PropertySink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IPropertyNotifySink) {
    *object = static_cast<IPropertyNotifySink*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}
