#include "bwoleutl/OleUtlItemCalls.h"

#include "OleUtlItemObject.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleControl.h"
#include "com/OleLink.h"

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
  // The object opens or activates in place through the item's site, in
  // the window.
  auto* client = static_cast<COleUtlClientItem*>(item);
  client->SetActivationWindow(window);
  const HRESULT hr = ole->DoVerb(verb, nullptr, client->GetClientSite(), 0, window, nullptr);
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
  const HRESULT hr = OleCreateLinkToFile(fileName, IID_IUnknown, OLERENDER_DRAW, nullptr, nullptr,
                                         nullptr, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) return hr;
  const int option = link->GetUpdateOption();
  CLSID clsid{};
  GetClassFile(fileName, &clsid);
  OleUtlTakeItemObject(link, object, clsid);
  object->Release();
  if (option) link->SetUpdateOption(option);
  return S_OK;
}

namespace {

// Saves the object into a new compound file on memory, writes the class
// over the one saved (unless it is null) and loads an object from there.
HRESULT ReloadObject(COleUtlClientItem* item, REFCLSID clsid, IUnknown** reloaded) {
  IPersistStorage* persist = ObjectInterface<IPersistStorage>(item, IID_IPersistStorage);
  if (!persist) return E_FAIL;
  ILockBytes* bytes = nullptr;
  IStorage* storage = nullptr;
  HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
  if (SUCCEEDED(hr)) {
    hr = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                      &storage);
    bytes->Release();
  }
  if (SUCCEEDED(hr)) hr = OleSave(persist, storage, FALSE);
  persist->SaveCompleted(nullptr);
  persist->Release();
  if (SUCCEEDED(hr) && clsid != CLSID{}) hr = WriteClassStg(storage, clsid);
  if (SUCCEEDED(hr))
    hr = OleLoad(storage, IID_IUnknown, nullptr, reinterpret_cast<void**>(reloaded));
  if (storage) storage->Release();
  return hr;
}

// The item takes the object the reload gives, with the class the object
// reports; the old object goes without being closed, as nothing of it is
// lost.
HRESULT TakeReloaded(COleUtlItem* item, REFCLSID clsid) {
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  if (!client || !client->GetObject()) return E_FAIL;
  IUnknown* reloaded = nullptr;
  const HRESULT hr = ReloadObject(client, clsid, &reloaded);
  if (FAILED(hr)) return hr;
  CLSID made{};
  IPersist* persist = nullptr;
  if (SUCCEEDED(reloaded->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)))) {
    persist->GetClassID(&made);
    persist->Release();
  }
  OleUtlTakeItemObject(client, reloaded, made);
  reloaded->Release();
  return S_OK;
}

}  // namespace

HRESULT OleUtlConvertTo(COleUtlItem* item, REFCLSID clsid) {
  if (clsid == CLSID{}) return E_INVALIDARG;
  return TakeReloaded(item, clsid);
}

HRESULT OleUtlTreatAs(int prepare, REFCLSID current, REFCLSID target) {
  return prepare ? CoTreatAsClass(current, target) : S_OK;
}

HRESULT OleUtlActivateAs(COleUtlItem* item, HRESULT prepared) {
  return FAILED(prepared) ? prepared : TakeReloaded(item, CLSID{});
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
