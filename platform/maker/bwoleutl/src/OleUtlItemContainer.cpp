#include "bwoleutl/OleUtlItemContainer.h"

#include <algorithm>

#include "OleUtlItemObject.h"
#include "bwoleutl/OleUtlIcon.h"
#include "com/ComApi.h"
#include "com/OleControl.h"

namespace {

template <typename List>
auto FindIn(List& list, const COleUtlItem* item) {
  return std::find_if(list.begin(), list.end(), [item](const std::unique_ptr<COleUtlItem>& held) {
    return held.get() == item;
  });
}

}  // namespace

// Items may look at their container and its document while they are
// destroyed: detached first, they see no document and touch nothing of it.
COleUtlItemContainer::~COleUtlItemContainer() {
  Detach();
  recent_ = nullptr;
  // One at a time from the back, so that the list an item's destructor
  // might look at holds only live items.
  while (!items_.empty()) items_.pop_back();
  removed_.clear();
}

COleUtlItem* COleUtlItemContainer::AddItem(std::unique_ptr<COleUtlItem> item) {
  if (!item) return nullptr;
  item->container_ = this;
  item->SetItemNumber(NextItemNumber());
  recent_ = item.get();
  items_.push_back(std::move(item));
  return recent_;
}

void COleUtlItemContainer::DeleteItem(COleUtlItem* item) {
  auto it = FindIn(items_, item);
  if (it == items_.end()) return;
  if (recent_ == item) recent_ = nullptr;
  // Out of the list before its destructor runs, so that walks made from
  // the destructor no longer meet it.
  std::unique_ptr<COleUtlItem> held = std::move(*it);
  items_.erase(it);
}

int COleUtlItemContainer::RemoveItem(COleUtlItem* item) {
  auto it = FindIn(items_, item);
  if (it == items_.end()) return 0;
  if (recent_ == item) recent_ = nullptr;
  removed_.push_back(std::move(*it));
  items_.erase(it);
  return 1;
}

std::unique_ptr<COleUtlItem> COleUtlItemContainer::TakeItem(COleUtlItem* item) {
  auto it = FindIn(items_, item);
  if (it == items_.end()) return nullptr;
  if (recent_ == item) recent_ = nullptr;
  std::unique_ptr<COleUtlItem> taken = std::move(*it);
  items_.erase(it);
  taken->container_ = nullptr;
  return taken;
}

std::vector<COleUtlItem*> COleUtlItemContainer::GetItemList() const {
  std::vector<COleUtlItem*> list;
  list.reserve(items_.size());
  for (const auto& item : items_) list.push_back(item.get());
  return list;
}

bool COleUtlItemContainer::Contains(const COleUtlItem* item) const {
  return FindIn(items_, item) != items_.end();
}

COleUtlItem* OleUtlAddItem(COleUtlItemContainer* container, std::unique_ptr<COleUtlItem> item) {
  return container ? container->AddItem(std::move(item)) : nullptr;
}

void OleUtlDeleteItem(COleUtlItem* item, int destroy) {
  if (!item || !item->GetContainer()) return;
  if (destroy) {
    item->GetContainer()->DeleteItem(item);
  } else {
    item->GetContainer()->RemoveItem(item);
  }
}

void OleUtlRemoveItem(COleUtlItem* item) {
  if (item && item->GetContainer()) item->GetContainer()->RemoveItem(item);
}

void OleUtlTakeItemObject(COleUtlClientItem* item, IUnknown* object, REFCLSID clsid,
                          bool takeExtent) {
  item->SetObject(object);
  LPOLESTR progId = nullptr;
  if (SUCCEEDED(ProgIDFromCLSID(clsid, &progId)) && progId) {
    item->SetProgIDText(progId);
    CoTaskMemFree(progId);
  }
  if (!takeExtent) return;
  IOleObject* ole = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) && ole) {
    SIZE extent{};
    if (SUCCEEDED(ole->GetExtent(kOleUtlAspectContent, &extent))) {
      item->SetServerExtent(extent.cx, extent.cy);
    }
    ole->Release();
  }
}

HRESULT OleUtlCreateItemObject(COleUtlClientItem* item, REFCLSID clsid) {
  if (!item) return E_INVALIDARG;
  IUnknown* object = nullptr;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(&object));
  if (FAILED(hr) || !object) return FAILED(hr) ? hr : E_FAIL;
  OleUtlTakeItemObject(item, object, clsid);
  object->Release();
  return S_OK;
}

HRESULT OleUtlCreateNewItem(COleUtlItemContainer* container, REFCLSID clsid, HGLOBAL iconPicture) {
  if (!container) return E_INVALIDARG;
  auto* item = dynamic_cast<COleUtlClientItem*>(container->NewEmbedItem());
  if (!item) return E_OUTOFMEMORY;
  const HRESULT hr = OleUtlCreateItemObject(item, clsid);
  if (FAILED(hr)) {
    container->DeleteItem(item);
    return hr;
  }
  item->SetFreshMark(1);
  if (iconPicture) OleUtlSetIconicPresentation(item, iconPicture);
  container->SetMostRecentItem(item);
  return S_OK;
}

LRESULT OleUtlChangeItemState(COleUtlItemContainer* container, WPARAM wParam, LPARAM lParam) {
  if (!container) return 0;
  const bool known = lParam == kOleUtlStateLoaded || lParam == kOleUtlStateOpen ||
                     lParam == kOleUtlStateInPlaceActive || lParam == kOleUtlStateUIActive;
  if (!known) return 0;
  for (COleUtlItem* item : container->GetItemList()) {
    if (static_cast<WPARAM>(item->GetItemNumber()) != wParam) continue;
    auto* client = dynamic_cast<COleUtlClientItem*>(item);
    if (!client) return 0;
    client->MoveToState(static_cast<int>(lParam));
    return 1;
  }
  return 0;
}
