#include "ItemViewEngine.h"

#include <algorithm>

#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBarControl.h"
#include "win/SystemInfo.h"

// ---- item list ----

CbxListItem* CBxItemList::Next(const CbxListItem* item) const {
  const int count = Count();
  if (count == 0) return nullptr;
  const int at = IndexOf(item);
  return ItemAt(at < 0 || at + 1 >= count ? 0 : at + 1);
}

CbxListItem* CBxItemList::Prev(const CbxListItem* item) const {
  const int count = Count();
  if (count == 0) return nullptr;
  const int at = IndexOf(item);
  return ItemAt(at <= 0 ? count - 1 : at - 1);
}

// ---- grid ----

void CBxItemGrid::SetRows(int n) {
  if (n > 0) rows_ = n;
}

void CBxItemGrid::SetColumns(int n) {
  if (n > 0) columns_ = n;
}

const CBxItemCell* CBxItemGrid::CellAt(int i) const {
  return i >= 0 && i < CellCount() ? &cells_[static_cast<size_t>(i)] : nullptr;
}

const CBxItemCell* CBxItemGrid::HitTest(POINT point) const {
  for (const CBxItemCell& cell : cells_) {
    if (PtInRect(&cell.rect, point)) return &cell;
  }
  return nullptr;
}

int CBxItemGrid::VisiblePos(const CbxListItem* item) const {
  if (!item) return -1;
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].item == item) return static_cast<int>(i);
  }
  return -1;
}

void CBxItemGrid::FillCells() {
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int at = top_ >= 0 ? top_ + static_cast<int>(i) : -1;
    cells_[i].item = items_ ? items_->ItemAt(at) : nullptr;
  }
  CellsFilled();
}

CbxListItem* CBxItemGrid::LastPageTop() const {
  const int n = items_ ? items_->Count() : 0, v = CellCount(), s = Step();
  if (n == 0 || v == 0) return nullptr;
  return items_->ItemAt(std::max(0, s * ((n + s - 1) / s) - v));
}

CbxListItem* CBxItemGrid::SetTopItem(CbxListItem* item) {
  if (!item || cells_.empty() || !items_) return nullptr;
  const int b = items_->IndexOf(item), c = items_->IndexOf(LastPageTop()), s = Step();
  top_ = b < c ? s * (b / s) : c;
  FillCells();
  return items_->ItemAt(top_);
}

CbxListItem* CBxItemGrid::ShowAtBottom(CbxListItem* item) {
  if (!item || cells_.empty() || !items_) return nullptr;
  const int s = Step();
  return SetTopItem(
      items_->ItemAt(std::max(0, s * ((items_->IndexOf(item) + s) / s) - CellCount())));
}

CbxListItem* CBxItemGrid::ItemAbove(const CbxListItem* item) const {
  return item && items_ ? items_->ItemAt(items_->IndexOf(item) - Step()) : nullptr;
}

CbxListItem* CBxItemGrid::ItemBelow(const CbxListItem* item) const {
  return item && items_ ? items_->ItemAt(items_->IndexOf(item) + Step()) : nullptr;
}

CbxListItem* CBxItemGrid::ItemLeft(const CbxListItem* item) const {
  return item && items_ ? items_->ItemAt(items_->IndexOf(item) - 1) : nullptr;
}

CbxListItem* CBxItemGrid::ItemRight(const CbxListItem* item) const {
  return item && items_ ? items_->ItemAt(items_->IndexOf(item) + 1) : nullptr;
}

bool CBxItemGrid::ScrollUpRows(int n) {
  if (!TopItem() || n < 1) return false;
  const int top = top_ - n * Step();
  if (top < 0) return false;
  SetTopItem(items_->ItemAt(top));
  return true;
}

bool CBxItemGrid::ScrollDownRows(int n) {
  if (!TopItem() || n < 1) return false;
  const int lastRow = top_ + (rows_ - 1) * Step();
  if (lastRow + n * Step() >= items_->Count()) return false;
  SetTopItem(items_->ItemAt(top_ + n * Step()));
  return true;
}

void CBxItemGrid::ItemInserted(int at) {
  // The top item stays the top one unless the new item took its place.
  if (top_ >= 0 && at < top_) ++top_;
  FillCells();
}

void CBxItemGrid::ItemRemoved(int at) {
  if (top_ > at) --top_;
  const int count = items_ ? items_->Count() : 0;
  if (top_ >= count) top_ = count - 1;
}

// ---- painter ----

void CBxItemPainter::DrawFrame(HDC dc, const RECT& r, const RECT&) {
  auto fill = [dc](const RECT& rect, int colour) { FillRect(dc, &rect, GetSysColorBrush(colour)); };
  auto ring = [&fill](RECT box, int topLeft, int bottomRight) {
    fill(RECT{box.left, box.top, box.right - 1, box.top + 1}, topLeft);
    fill(RECT{box.left, box.top, box.left + 1, box.bottom - 1}, topLeft);
    fill(RECT{box.left, box.bottom - 1, box.right, box.bottom}, bottomRight);
    fill(RECT{box.right - 1, box.top, box.right, box.bottom}, bottomRight);
  };
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  ring(r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  if (r.right - r.left < 4 || r.bottom - r.top < 4) return;
  ring(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_3DDKSHADOW, COLOR_BTNFACE);
}

void CBxItemPainter::EraseBackground(HDC dc, const RECT& rect) {
  if (rect.right > rect.left && rect.bottom > rect.top) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
  }
}

void CBxItemPainter::ScrollPixels(int dx, int dy, bool update) const {
  HWND window = view_ ? view_->HostWindow() : nullptr;
  if (!window) return;
  RECT area{};
  view_->GetArea(&area);
  if (GetUpdateRect(window, nullptr, FALSE)) {
    InvalidateRect(window, &area, TRUE);
    UpdateWindow(window);
    return;
  }
  const CBxItemGrid* grid = view_->Grid();
  if (!grid || grid->CellCount() == 0) return;
  const RECT& first = grid->CellAt(0)->rect;
  const RECT& last = grid->CellAt(grid->CellCount() - 1)->rect;
  const RECT cells{first.left, first.top, last.right, last.bottom};
  HDC dc = GetDC(window);
  if (!dc) return;
  RECT uncovered{};
  ScrollDC(dc, dx, dy, &cells, &cells, nullptr, &uncovered);
  ReleaseDC(window, dc);
  if (!update) return;
  InvalidateRect(window, &uncovered, TRUE);
  UpdateWindow(window);
}

// ---- scroll bars ----

namespace {

// Whether the bar is still a child of the host: a bar goes with the host
// window it was made in.
bool IsBarOf(HWND bar, HWND host) { return bar && host && IsWindow(bar) && GetParent(bar) == host; }

}  // namespace

CBxItemScroller::~CBxItemScroller() {
  HWND host = view_->HostWindow();
  for (HWND bar : {vertical_, horizontal_}) {
    if (IsBarOf(bar, host)) DestroyWindow(bar);
  }
}

RECT CBxItemScroller::VerticalRect() const {
  RECT client{};
  view_->GetClientArea(&client);
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  RECT r{client.right - cx, client.top, client.right, client.bottom};
  if (HorizontalShown() && cy > 1) r.bottom -= cy - 1;
  return r;
}

RECT CBxItemScroller::HorizontalRect() const {
  RECT client{};
  view_->GetClientArea(&client);
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  RECT r{client.left, client.bottom - cy, client.right, client.bottom};
  if (VerticalShown() && cx > 1) r.right -= cx - 1;
  return r;
}

RECT CBxItemScroller::Corner() const {
  if (!VerticalShown() || !HorizontalShown()) return RECT{};
  const RECT v = VerticalRect(), h = HorizontalRect();
  return RECT{h.right, v.bottom, v.right, h.bottom};
}

void CBxItemScroller::Reposition() {
  auto move = [](HWND bar, const RECT& r) {
    if (bar && IsWindow(bar))
      MoveWindow(bar, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  };
  move(vertical_, VerticalRect());
  move(horizontal_, HorizontalRect());
}

int CBxItemScroller::ShowBars(int which, int show) {
  if (which < 0 || which > 3 || show < 0 || show > 1) return 0;
  const int before = shown_;
  shown_ = show ? (shown_ | which) : (shown_ & ~which);
  HWND host = view_->HostWindow();
  auto apply = [&](HWND& bar, int bit, DWORD style, const RECT& r) {
    if (((before ^ shown_) & bit) == 0) return;
    if (!IsBarOf(bar, host)) bar = nullptr;
    if (!show) {
      if (bar) ShowScrollBar(bar, SB_CTL, FALSE);
      return;
    }
    if (bar) {
      ShowScrollBar(bar, SB_CTL, TRUE);
    } else if (host) {
      bar = CreateWindowExW(0, WC_SCROLLBARW, u"", style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, host, nullptr, nullptr, nullptr);
    }
  };
  apply(vertical_, kVertical, kVerticalStyle, VerticalRect());
  apply(horizontal_, kHorizontal, kHorizontalStyle, HorizontalRect());
  return before;
}

void CBxItemScroller::LineDown() {
  CBxItemGrid* grid = view_->Grid();
  const CBxItemCell* last = grid->CellAt(grid->CellCount() - 1);
  if (!last || !last->item || !grid->ItemBelow(last->item) || !grid->ScrollDownRows(1)) return;
  view_->Painter()->ScrollPixels(0, -(last->rect.bottom - last->rect.top), true);
}

void CBxItemScroller::LineUp() {
  CBxItemGrid* grid = view_->Grid();
  const CBxItemCell* first = grid->CellAt(0);
  if (!first || !first->item || !grid->ItemAbove(first->item) || !grid->ScrollUpRows(1)) return;
  view_->Painter()->ScrollPixels(0, first->rect.bottom - first->rect.top, true);
}

namespace {

void SetTopAndRepaint(ItemViewEngine* view, CbxListItem* target) {
  CBxItemGrid* grid = view->Grid();
  if (!target || target == grid->TopItem()) return;
  grid->SetTopItem(target);
  HWND window = view->HostWindow();
  if (!window) return;
  RECT area{};
  view->GetArea(&area);
  InvalidateRect(window, &area, TRUE);
}

}  // namespace

void CBxItemScroller::PageDown() {
  CBxItemGrid* grid = view_->Grid();
  const CBxItemList* items = grid->Items();
  CbxListItem* top = grid->TopItem();
  CbxListItem* p = grid->LastPageTop();
  if (!top || !p) return;
  const int rows = std::max(1, grid->Rows());
  if (rows == 1) {
    if (top != p) SetTopAndRepaint(view_, items->Next(top));
    return;
  }
  const bool lastPageNear = items->IndexOf(p) < items->IndexOf(top) + rows - 1;
  SetTopAndRepaint(view_, lastPageNear ? p : grid->CellAt(grid->CellCount() - 1)->item);
}

void CBxItemScroller::PageUp() {
  CBxItemGrid* grid = view_->Grid();
  CbxListItem* top = grid->TopItem();
  if (!top) return;
  const int rows = std::max(1, grid->Rows());
  const int b = grid->Items()->IndexOf(top);
  if (rows == 1 && b < 1) return;
  const int target = rows == 1 ? b - 1 : (b < rows - 1 ? 0 : b - rows + 1);
  SetTopAndRepaint(view_, grid->Items()->ItemAt(target));
}

void CBxItemScroller::ScrollTo(int position) {
  CBxItemGrid* grid = view_->Grid();
  if (!grid->Items()) return;
  SetTopAndRepaint(view_, grid->Items()->ItemAt(position));
}

void CBxItemScroller::VerticalCommand(int code, int position) {
  switch (code) {
    case SB_LINEUP:
      LineUp();
      break;
    case SB_LINEDOWN:
      LineDown();
      break;
    case SB_PAGEUP:
      PageUp();
      break;
    case SB_PAGEDOWN:
      PageDown();
      break;
    case SB_THUMBPOSITION:
      ScrollTo(position);
      break;
    case SB_THUMBTRACK:
      Track(position);
      break;
    default:
      return;
  }
  // The thumb follows the top item.
  const int top = view_->Grid()->TopIndex();
  if (IsBarOf(vertical_, view_->HostWindow()) && top >= 0 &&
      GetScrollPos(vertical_, SB_CTL) != top) {
    SetScrollPos(vertical_, SB_CTL, top, TRUE);
  }
}

// ---- view ----

ItemViewEngine::~ItemViewEngine() {
  grid_.reset();
  style_.reset();
  painter_.reset();
}

void ItemViewEngine::GetClientArea(RECT* area) const {
  *area = RECT{};
  HWND window = HostWindow();
  if (!window) return;
  GetClientRect(window, area);
  area->left += kMargin;
  area->top += kMargin;
  area->right = std::max(area->left, area->right - kMargin);
  area->bottom = std::max(area->top, area->bottom - kMargin);
}

void ItemViewEngine::SetFocusItem(CbxListItem* oldItem, CbxListItem* newItem, bool redraw) {
  focusItem_ = newItem;
  HWND window = owner_ ? owner_->GetSafeHwnd() : nullptr;
  if (!redraw || !window || !grid_) return;
  bool invalidated = false;
  for (CbxListItem* item : {oldItem, newItem}) {
    const int index = grid_->VisiblePos(item);
    if (index < 0) continue;
    InvalidateRect(window, &grid_->Cells()[static_cast<size_t>(index)].rect, FALSE);
    invalidated = true;
  }
  if (invalidated) UpdateWindow(window);
}

void ItemViewEngine::SetFocusMarked(bool marked) {
  if (marked == FocusMarked()) return;
  flags_ = static_cast<uint8_t>(marked ? flags_ | kFocusMarked : flags_ & ~kFocusMarked);
  HWND window = owner_ ? owner_->GetSafeHwnd() : nullptr;
  const int index = grid_ ? grid_->VisiblePos(focusItem_) : -1;
  if (!window || index < 0) return;
  InvalidateRect(window, &grid_->Cells()[static_cast<size_t>(index)].rect, FALSE);
  UpdateWindow(window);
}

void ItemViewEngine::Paint(HDC dc, const RECT& update, const RECT& clip) {
  if (!painter_ || !grid_) return;
  painter_->DrawFrame(dc, update, clip);
  SetViewportOrgEx(dc, update.left, update.top, nullptr);
  RECT movedClip = clip;
  OffsetRect(&movedClip, -update.left, -update.top);
  RECT area{};
  GetArea(&area);
  RECT visible{};
  IntersectRect(&visible, &area, &movedClip);

  const auto& entries = grid_->Cells();
  for (const CBxItemCell& entry : entries) {
    RECT part{};
    if (!IntersectRect(&part, &entry.rect, &visible)) continue;
    painter_->SetClip(dc, part);
    if (entry.item) {
      painter_->PaintItem(dc, entry);
    } else {
      DrawEmptyArea(dc, entry.rect);
    }
    painter_->ClearClip(dc);
  }

  HWND window = owner_ ? owner_->GetSafeHwnd() : nullptr;
  const int focus = grid_->VisiblePos(focusItem_);
  if (window && GetFocus() == window && focus >= 0) {
    const CBxItemCell& entry = entries[static_cast<size_t>(focus)];
    RECT part{};
    if (IntersectRect(&part, &entry.rect, &visible)) {
      painter_->SetClip(dc, part);
      painter_->DrawFocus(dc, entry);
      painter_->ClearClip(dc);
    }
  }

  // What the entries leave uncovered: right of the last entry and below it.
  RECT extent{};
  GetExtent(&extent);
  POINT covered{extent.left, extent.top};
  if (!entries.empty()) covered = POINT{entries.back().rect.right, entries.back().rect.bottom};
  painter_->SetClip(dc, visible);
  const RECT right{std::max(covered.x, extent.left), extent.top, extent.right, extent.bottom};
  const RECT below{extent.left, std::max(covered.y, extent.top), extent.right, extent.bottom};
  if (right.left < right.right && right.top < right.bottom) DrawEmptyArea(dc, right);
  if (below.left < below.right && below.top < below.bottom) DrawEmptyArea(dc, below);
  painter_->ClearClip(dc);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

void ItemViewEngine::DrawEmptyArea(HDC dc, const RECT& area) {
  if (painter_) painter_->EraseBackground(dc, area);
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
  if (!grid_) return;
  const CBxItemCell* entry = grid_->HitTest(POINT{x, y});
  if (entry && entry->item && entry->item != focusItem_) {
    SetFocusItem(focusItem_, entry->item, true);
  }
}

void ItemViewEngine::OnButtonDown(UINT, int x, int y) { FocusItemAt(x, y); }

void ItemViewEngine::OnMouseMove(UINT flags, int x, int y) {
  if (flags & MK_LBUTTON) FocusItemAt(x, y);
}
