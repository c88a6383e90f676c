#include "bwoleutl/OleUtlItemCalls.h"

#include "OleUtlItemObject.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleControl.h"

namespace {

// An interface of the item's object, with a reference; null without one.
template <typename Interface>
Interface* ObjectInterface(const COleUtlItem* item, REFIID iid) {
  const auto* client = dynamic_cast<const COleUtlClientItem*>(item);
  Interface* answer = nullptr;
  if (!client || !client->GetObject() ||
      FAILED(client->GetObject()->QueryInterface(iid, reinterpret_cast<void**>(&answer)))) {
    return nullptr;
  }
  return answer;
}

void TakeReportedExtent(COleUtlItem* item) {
  IOleObject* ole = ObjectInterface<IOleObject>(item, IID_IOleObject);
  if (!ole) return;
  SIZE extent{};
  if (SUCCEEDED(ole->GetExtent(kOleUtlAspectContent, &extent))) {
    item->SetServerExtent(extent.cx, extent.cy);
  }
  ole->Release();
}

}  // namespace

HRESULT OleUtlActivateItem(COleUtlItem* item, int) {
  const auto* client = dynamic_cast<const COleUtlClientItem*>(item);
  if (!client || !client->GetObject()) return E_FAIL;
  return OleRun(client->GetObject());
}

HRESULT OleUtlContainerItemCall(COleUtlItem* item, int, int) {
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  if (!client || !client->GetObject()) return E_FAIL;
  if (auto* link = dynamic_cast<COleUtlLinkItem*>(item)) {
    IUnknown* object = nullptr;
    CLSID clsid{};
    const HRESULT hr = OleUtlLoadFileObject(link->GetLinkFile().c_str(), &object, &clsid);
    if (FAILED(hr)) return hr;
    link->SetObject(object);
    object->Release();
  }
  IOleObject* ole = ObjectInterface<IOleObject>(item, IID_IOleObject);
  if (!ole) return E_FAIL;
  const HRESULT hr = ole->Update();
  ole->Release();
  if (FAILED(hr)) return hr;
  TakeReportedExtent(item);
  return S_OK;
}

HRESULT OleUtlCloseItem(COleUtlItem* item) {
  if (!item) return E_INVALIDARG;
  HRESULT hr = S_OK;
  if (IOleObject* ole = ObjectInterface<IOleObject>(item, IID_IOleObject)) {
    hr = ole->Close(OLECLOSE_SAVEIFDIRTY);
    ole->Release();
  }
  item->SetState(kOleUtlStateLoaded);
  return hr;
}

void OleUtlItemDataChanged(COleUtlItem* item) {
  if (item) item->SetDirtyWord(1);
}

HRESULT OleUtlDoVerb(COleUtlItem* item, LONG verb, HWND window) {
  IOleObject* ole = ObjectInterface<IOleObject>(item, IID_IOleObject);
  if (!ole) return E_FAIL;
  const HRESULT hr = ole->DoVerb(verb, nullptr, nullptr, 0, window, nullptr);
  ole->Release();
  return hr;
}

HRESULT OleUtlSetItemRects(COleUtlItem* item, const RECT& position, const RECT& clip) {
  IOleInPlaceObject* inPlace = ObjectInterface<IOleInPlaceObject>(item, IID_IOleInPlaceObject);
  if (!inPlace) return E_FAIL;
  const HRESULT hr = inPlace->SetObjectRects(&position, &clip);
  inPlace->Release();
  if (SUCCEEDED(hr)) item->Position() = position;
  return hr;
}

HRESULT OleUtlSetItemExtent(COleUtlItem* item, int32_t width, int32_t height) {
  IOleObject* ole = ObjectInterface<IOleObject>(item, IID_IOleObject);
  if (!ole) return E_FAIL;
  SIZE extent{width, height};
  const HRESULT hr = ole->SetExtent(kOleUtlAspectContent, &extent);
  ole->Release();
  return hr;
}

HWND OleUtlGetInPlaceWindow(COleUtlItem* item) {
  IOleInPlaceObject* inPlace = ObjectInterface<IOleInPlaceObject>(item, IID_IOleInPlaceObject);
  if (!inPlace) return nullptr;
  HWND window = nullptr;
  if (FAILED(inPlace->GetWindow(&window))) window = nullptr;
  inPlace->Release();
  return window;
}

HRESULT OleUtlDeactivateUI(COleUtlItem* item) {
  IOleInPlaceObject* inPlace = ObjectInterface<IOleInPlaceObject>(item, IID_IOleInPlaceObject);
  if (!inPlace) return E_FAIL;
  const HRESULT hr = inPlace->UIDeactivate();
  inPlace->Release();
  if (SUCCEEDED(hr) && item->GetState() == kOleUtlStateUIActive) {
    item->SetState(kOleUtlStateInPlaceActive);
  }
  return hr;
}

HRESULT OleUtlRebindLink(COleUtlLinkItem* link, LPCOLESTR fileName) {
  if (!link || !fileName) return E_INVALIDARG;
  IUnknown* object = nullptr;
  CLSID clsid{};
  const HRESULT hr = OleUtlLoadFileObject(fileName, &object, &clsid);
  if (FAILED(hr)) return hr;
  OleUtlTakeItemObject(link, object, clsid);
  object->Release();
  link->SetLinkSource(fileName, u"");
  return S_OK;
}

HRESULT OleUtlMakeStaticCopy(COleUtlItem* item) {
  COleUtlItemContainer* container = item ? item->GetContainer() : nullptr;
  if (!container) return E_INVALIDARG;
  COleUtlItem* copy = container->NewStaticItem();
  if (!copy) return E_OUTOFMEMORY;
  int32_t width = 0;
  int32_t height = 0;
  item->GetServerExtent(&width, &height);
  copy->SetServerExtent(width, height);
  copy->Position() = item->Position();
  copy->SetNativePresentation(item->GetNativePresentation());
  container->SetMostRecentItem(copy);
  return S_OK;
}
