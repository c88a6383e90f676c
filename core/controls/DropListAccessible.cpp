/*
 * Answers accessibility queries about the open list by asking its window and view each time;
 * nothing is cached here. Items are numbered from 0 in display order, while the child ids that
 * clients pass start at 1. Taking an item only moves the hot item; clicking one also sends the
 * release notice that closes the list.
 */
#include "DropListAccessible.h"

#include <algorithm>

#include "DropDownCtrl.h"
#include "win/Geometry.h"

HWND CBxDropListAccessible::ListWindow() const { return list_->GetSafeHwnd(); }
HWND CBxDropListAccessible::OwnerWindow() const { return list_->OwnerWindow(); }
LONG CBxDropListAccessible::ItemCount() const { return static_cast<LONG>(list_->GetCount()); }
int CBxDropListAccessible::CurrentItem() const { return list_->GetCurrentIndex(); }

std::u16string CBxDropListAccessible::ItemName(int item) const {
  const CbxDropListTextItem* at = list_->View().ItemAt(item);
  return at ? at->TextOrEmpty() : std::u16string();
}

bool CBxDropListAccessible::ItemHidden(int item) const {
  return Shown() && !list_->View().Visible(list_->View().ItemAt(item));
}

int CBxDropListAccessible::ItemAtPoint(POINT point) const {
  const CBxItemCell* cell = list_->View().Grid()->HitTest(point);
  return cell && cell->item ? list_->View().IndexOf(cell->item) : -1;
}

void CBxDropListAccessible::TakeItem(int item) {
  CBxDropListView& view = list_->View();
  // Without a current index the old item is passed as null, and the view then sends its host no
  // focus notice.
  CbxDropListTextItem* hot = list_->GetCurrentIndex() < 0 ? nullptr : view.Hot();
  view.SetFocusItem(hot, view.ItemAt(item), true);
}

void CBxDropListAccessible::ClickItem(int item) {
  // Read before TakeItem replaces it, since the release notice names the previous hot item.
  CbxDropListTextItem* old = list_->View().Hot();
  TakeItem(item);
  // As a release on the item: it is taken and the list closes.
  list_->ReleaseEvent(old, list_->View().ItemAt(item), 1);
}

HRESULT CBxDropListAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                           VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) {
    return CBxDroppedListAccessible::accLocation(left, top, width, height, child);
  }
  *left = *top = *width = *height = 0;
  HWND hwnd = list_->GetSafeHwnd();
  const CBxDropListView& view = list_->View();
  const auto& cells = view.Grid()->Cells();
  if (!hwnd || cells.empty()) return S_OK;
  const RECT first = cells.front().rect;
  const int line = first.bottom - first.top;
  POINT corner{first.left, first.top + (child.lVal - 1 - std::max(view.TopIndex(), 0)) * line};
  ::ClientToScreen(hwnd, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = first.right - first.left;
  *height = line;
  return S_OK;
}
