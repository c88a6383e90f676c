#include "DravItemContainer.h"

#include <algorithm>

#include "DravDoc.h"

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

void CDravItemContainer::RemoveItem(IDravItem* item) { std::erase(items_, item); }

IDravItem* CDravItemContainer::FindItemByIndex(int index) const {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [index](const IDravItem* item) { return item->GetItemIndex() == index; });
  return it == items_.end() ? nullptr : *it;
}

IDravItem* CDravItemContainer::GetActiveItem() const {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [](const IDravItem* item) { return item->IsActiveItem(); });
  return it == items_.end() ? nullptr : *it;
}
