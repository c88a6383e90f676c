// The control item's object: making it for a class, setting it up as the
// item's control, connecting the item's sinks to it, and whether it may be
// activated.
#include "shell/DravDoc.h"
#include "shell/DravOleItems.h"
#include "shell/DravView.h"
#include "shell/OleItemActivation.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "bwoleutl/OleUtlSinks.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"

namespace {

// Frame kinds of the controls that may always be activated (unless shown
// as an icon).
bool IsKnownControl(int32_t frameKind) {
  // In CanActivate these kinds skip the tests of the view's activation word and of the document
  // being an in-place server.
  return frameKind == kFrameOlePicture || frameKind == kFrameOleChart ||
         frameKind == kFrameOleMovie || frameKind == kFrameOleMarquee;
}

}  // namespace

CDravOcxItem::~CDravOcxItem() {
  // Disconnecting needs the object and the cookies, so it comes first. The event sink is counted
  // and may outlive the item if the control still holds it, hence it is detached before the item's
  // own reference is dropped.
  DisconnectSinks();
  eventSink_->Detach();
  eventSink_->Release();
  if (dataObject_) dataObject_->Release();
}

HRESULT CDravOcxItem::CreateFromClsid(REFCLSID clsid) {
  if (clsid == CLSID{}) return E_INVALIDARG;
  HRESULT hr = OleUtlCreateItemObject(this, clsid);
  if (FAILED(hr)) return hr;
  // This fails only when the item has no object, although the creation reported success.
  if (!InitControlObject()) hr = E_OUTOFMEMORY;
  if (SUCCEEDED(hr)) hr = OleRun(GetObject());
  if (FAILED(hr)) {
    SetObject(nullptr);
    return hr;
  }
  // The sinks are connected once the object runs. A connection that fails does not fail the
  // creation.
  ConnectSinks();
  SetDirtyWord(1);
  return S_OK;
}

int CDravOcxItem::InitControlObject() {
  IUnknown* object = GetObject();
  if (!object) return 0;
  // Drops the data interface of an earlier object, so the setup can be repeated.
  if (dataObject_) dataObject_->Release();
  dataObject_ = nullptr;
  object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&dataObject_));
  SetOleItemHostNames(this);
  // Marks the object as contained, so that outside links alone do not keep it running.
  OleSetContainedObject(object, TRUE);
  SetState(kOleUtlStateLoaded);
  return 1;
}

void CDravOcxItem::ConnectSinks() {
  IUnknown* object = GetObject();
  if (!object) return;
  // Ends earlier connections first; otherwise their cookies would be overwritten and could no
  // longer be disconnected.
  DisconnectSinks();
  // The interface id is stored before connecting because the event sink's QueryInterface answers
  // to it, and DisconnectSinks needs it again.
  if (SUCCEEDED(OleUtlGetEventIid(object, &eventIid_)) &&
      FAILED(OleUtlConnectSink(object, eventIid_, eventSink_, &eventCookie_))) {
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
  // Zero means not connected, so a second call does nothing.
  eventCookie_ = 0;
  propertyCookie_ = 0;
}

int CDravOcxItem::CanActivate() {
  CDravDoc* document = OleUtlGetDocument(this);
  CDravView* view = document ? document->GetActiveView() : nullptr;
  if (!view) return 0;
  if (IsOleItemShownAsIcon(this)) return 0;
  if (IsKnownControl(GetOleItemFrameKind(this))) return 1;
  // Any other control needs a nonzero activation word and a document that is not itself an
  // in-place server; a movie frame has already returned 1 above, even with the word at 0.
  return view->GetActivationWord() != 0 && !document->IsInplaceServer() ? 1 : 0;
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
