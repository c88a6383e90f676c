#include "ItemViewEngine.h"

#include <algorithm>

#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"

const ItemViewItemList::Entry* ItemViewItemList::HitTest(POINT point) const {
  for (const Entry& entry : entries_) {
    if (PtInRect(&entry.rect, point)) return &entry;
  }
  return nullptr;
}

int ItemViewItemList::IndexOf(const ItemViewItem* item) const {
  if (!item) return -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].item == item) return static_cast<int>(i);
  }
  return -1;
}

ItemViewEngine::~ItemViewEngine() {
  itemList_.reset();
  style_.reset();
  renderer_.reset();
}

void ItemViewEngine::SetFocusItem(ItemViewItem* oldItem, ItemViewItem* newItem, bool redraw) {
  focusItem_ = newItem;
  HWND window = owner_ ? owner_->GetSafeHwnd() : nullptr;
  if (!redraw || !window || !itemList_) return;
  bool invalidated = false;
  for (ItemViewItem* item : {oldItem, newItem}) {
    const int index = itemList_->IndexOf(item);
    if (index < 0) continue;
    InvalidateRect(window, &itemList_->Entries()[static_cast<size_t>(index)].rect, FALSE);
    invalidated = true;
  }
  if (invalidated) UpdateWindow(window);
}

void ItemViewEngine::SetFocusMarked(bool marked) {
  if (marked == FocusMarked()) return;
  flags_ = static_cast<uint8_t>(marked ? flags_ | kFocusMarked : flags_ & ~kFocusMarked);
  HWND window = owner_ ? owner_->GetSafeHwnd() : nullptr;
  const int index = itemList_ ? itemList_->IndexOf(focusItem_) : -1;
  if (!window || index < 0) return;
  InvalidateRect(window, &itemList_->Entries()[static_cast<size_t>(index)].rect, FALSE);
  UpdateWindow(window);
}

void ItemViewEngine::Paint(HDC dc, const RECT& update, const RECT& clip) {
  if (!renderer_ || !itemList_) return;
  renderer_->PrepareDC(dc, update, clip);
  SetViewportOrgEx(dc, update.left, update.top, nullptr);
  RECT movedClip = clip;
  OffsetRect(&movedClip, -update.left, -update.top);
  RECT area{};
  GetArea(&area);
  RECT visible{};
  IntersectRect(&visible, &area, &movedClip);

  const auto& entries = itemList_->Entries();
  for (const ItemViewItemList::Entry& entry : entries) {
    RECT part{};
    if (!IntersectRect(&part, &entry.rect, &visible)) continue;
    renderer_->SetClip(dc, part);
    if (entry.item) {
      renderer_->DrawItem(dc, entry);
    } else {
      DrawEmptyArea(dc, entry.rect);
    }
    renderer_->ClearClip(dc);
  }

  HWND window = owner_ ? owner_->GetSafeHwnd() : nullptr;
  const int focus = itemList_->IndexOf(focusItem_);
  if (window && GetFocus() == window && focus >= 0) {
    const ItemViewItemList::Entry& entry = entries[static_cast<size_t>(focus)];
    RECT part{};
    if (IntersectRect(&part, &entry.rect, &visible)) {
      renderer_->SetClip(dc, part);
      renderer_->DrawFocusMark(dc, entry);
      renderer_->ClearClip(dc);
    }
  }

  // What the entries leave uncovered: right of the last entry and below it.
  RECT extent{};
  GetExtent(&extent);
  POINT covered{extent.left, extent.top};
  if (!entries.empty()) covered = POINT{entries.back().rect.right, entries.back().rect.bottom};
  renderer_->SetClip(dc, visible);
  const RECT right{std::max(covered.x, extent.left), extent.top, extent.right, extent.bottom};
  const RECT below{extent.left, std::max(covered.y, extent.top), extent.right, extent.bottom};
  if (right.left < right.right && right.top < right.bottom) DrawEmptyArea(dc, right);
  if (below.left < below.right && below.top < below.bottom) DrawEmptyArea(dc, below);
  renderer_->ClearClip(dc);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

void ItemViewEngine::OnKeyDown(UINT key) {
  if (!style_ || !style_->keyboardNavigation) return;
  switch (key) {
    case VK_SPACE:
      DefaultAction();
      break;
    case VK_PRIOR:
      PageUp(0);
      break;
    case VK_NEXT:
      PageDown(0);
      break;
    case VK_END:
      MoveEnd(0);
      break;
    case VK_HOME:
      MoveHome(0);
      break;
    case VK_LEFT:
      MoveLeft(0);
      break;
    case VK_UP:
      MoveUp(0);
      break;
    case VK_RIGHT:
      MoveRight(0);
      break;
    case VK_DOWN:
      MoveDown(0);
      break;
    default:
      break;
  }
}

void ItemViewEngine::FocusItemAt(int x, int y) {
  if (!itemList_) return;
  const ItemViewItemList::Entry* entry = itemList_->HitTest(POINT{x, y});
  if (entry && entry->item && entry->item != focusItem_) {
    SetFocusItem(focusItem_, entry->item, true);
  }
}

void ItemViewEngine::OnButtonDown(UINT, int x, int y) { FocusItemAt(x, y); }

void ItemViewEngine::OnMouseMove(UINT flags, int x, int y) {
  if (flags & MK_LBUTTON) FocusItemAt(x, y);
}
