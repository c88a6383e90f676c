#include "DravItemContainer.h"

#include <algorithm>
#include <memory>

#include "DravDoc.h"
#include "DravOleItems.h"
#include "OleItems.h"

namespace {

// The flags an item keeps through the clean-up.
constexpr uint32_t kLastingFlags = ItemPresent | ItemEditCopy | ItemServerSaved | ItemInPlaceActive;

}  // namespace

CDravItemContainer::CDravItemContainer(CDravDoc* document) : COleUtlItemContainer(document) {}

int CDravItemContainer::DeactivateActiveItem() {
  IDravItem* active = GetActiveItem();
  if (!active) return 0;
  active->Deactivate();
  return 1;
}

int CDravItemContainer::RepositionActiveItem() {
  IDravItem* active = GetActiveItem();
  if (!active) return 0;
  active->Reposition();
  return 1;
}

template <typename Item>
COleUtlItem* CDravItemContainer::NewItem() {
  auto item = std::make_unique<Item>();
  item->FrameInfo().document = dynamic_cast<CDravDoc*>(GetDocument());
  return OleUtlAddItem(this, std::move(item));
}

COleUtlItem* CDravItemContainer::NewEmbedItem() { return NewItem<CDravEmbedItem>(); }
COleUtlItem* CDravItemContainer::NewControlItem() { return NewItem<CDravOcxItem>(); }
COleUtlItem* CDravItemContainer::NewLinkItem() { return NewItem<CDravLinkItem>(); }
COleUtlItem* CDravItemContainer::NewStaticItem() { return NewItem<CDravStaticItem>(); }
COleUtlItem* CDravItemContainer::NewKXItem() { return NewItem<CDravKXItem>(); }

COleUtlItem* CDravItemContainer::FindItemByIndex(int32_t n) const {
  for (COleUtlItem* item : GetItemList()) {
    if (GetOleItemIndex(item) == n) return item;
  }
  return nullptr;
}

COleUtlItem* CDravItemContainer::FindItemBySecondNumber(int32_t n) const {
  for (COleUtlItem* item : GetItemList()) {
    if (GetOleItemSecondNumber(item) == n) return item;
  }
  return nullptr;
}

int CDravItemContainer::CountPresentItems() const {
  const std::vector<COleUtlItem*> items = GetItemList();
  return static_cast<int>(std::ranges::count_if(
      items, [](COleUtlItem* item) { return OleItemHasFlags(item, ItemPresent) != 0; }));
}

COleUtlItem* CDravItemContainer::GetPresentItem(int n) const {
  int count = -1;
  for (COleUtlItem* item : GetItemList()) {
    if (OleItemHasFlags(item, ItemPresent) && ++count == n) return item;
  }
  return nullptr;
}

HRESULT CDravItemContainer::CopyItem(COleUtlItem* item, int) {
  if (!item) return E_INVALIDARG;
  COleUtlItem* copy = nullptr;
  switch (item->GetOleType()) {
    case kOleUtlTypeLink: {
      copy = NewLinkItem();
      auto* link = dynamic_cast<CDravLinkItem*>(copy);
      if (const auto* source = dynamic_cast<const CDravLinkItem*>(item); link && source) {
        link->autoUpdate_ = source->autoUpdate_;
        link->linkLock_ = source->linkLock_;
        link->SetUpdateOption(source->GetUpdateOption());
      }
      break;
    }
    case kOleUtlTypeEmbed:
      copy = item->GetClassTypeWord() == kOleUtlTypeWordControl ? NewControlItem() : NewEmbedItem();
      break;
    case kOleUtlTypeStatic:
      // The library numbers the copy as it adds it.
      copy = item->GetClassTypeWord() == kOleUtlTypeWordKX ? NewKXItem() : NewStaticItem();
      break;
    default:
      return E_FAIL;
  }
  if (!copy) return E_OUTOFMEMORY;
  item->CopyLibraryWordsTo(*copy);
  SetOleItemProgIDText(copy, GetOleItemProgID(item));
  SetMostRecentItem(copy);
  return S_OK;
}

void CDravItemContainer::CollectUnusedItems(int flag) {
  for (COleUtlItem* item : GetItemList()) {
    if (GetOleItemUseCount(item) != 0 || OleItemHasFlags(item, ItemPresent) ||
        OleItemHasFlags(item, ItemEditCopy)) {
      OleItemClearFlags(item, ~kLastingFlags);
      continue;
    }
    if (flag == 1) OleItemClearFlags(item, ItemLoaded);
    OleUtlDeleteItem(item, 1);
  }
}

void CDravItemContainer::PromoteLoadedItems() {
  for (COleUtlItem* item : GetItemList()) {
    if (!OleItemHasFlags(item, ItemLoaded)) continue;
    OleItemClearFlags(item, ItemLoaded);
    OleItemSetUpdateFlags(item, ItemPresent);
  }
}

void CDravItemContainer::SetSaveMarks(int32_t mark) {
  for (COleUtlItem* item : GetItemList()) SetOleItemSaveMark(item, mark);
}

void CDravItemContainer::RemoveItem(IDravItem* item) { std::erase(viewItems_, item); }

IDravItem* CDravItemContainer::FindViewItemByIndex(int index) const {
  auto it = std::find_if(viewItems_.begin(), viewItems_.end(),
                         [index](const IDravItem* item) { return item->GetItemIndex() == index; });
  return it == viewItems_.end() ? nullptr : *it;
}

IDravItem* CDravItemContainer::GetActiveItem() const {
  auto it = std::find_if(viewItems_.begin(), viewItems_.end(),
                         [](const IDravItem* item) { return item->IsActiveItem(); });
  return it == viewItems_.end() ? nullptr : *it;
}
