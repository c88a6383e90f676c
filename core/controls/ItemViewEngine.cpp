/*
 * Shows an ordered item list through a fixed set of cells, and moves the top of that view and a
 * focus item in answer to keys, mouse and scroll bars. The grid's top_ index decides what is seen:
 * scrolling goes through SetTopItem, which aligns and caps the index, and then FillCells, which
 * gives the cells their items for Paint to read. Line scrolls shift the pixels already on screen
 * and paint the exposed strip, while page and thumb scrolls invalidate the items area. The cells
 * need their rectangles, and a first fill from the list, before anything can scroll.
 */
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
  // An unknown position (-1) and the last index both lead to 0. With 3 items, index 2 gives at + 1
  // = 3, which is not below count, so the walk restarts at the first item.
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
  // The cells are not rebuilt here, so the array and its rectangles keep the old shape until they
  // are tiled again.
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
    // PtInRect leaves out the right and bottom edges, so a point on the border of two tiled cells
    // belongs to just one of them.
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
    // Without a top, each cell asks for index -1 and gets null, so the grid empties. Indexes past
    // the end give null in the same way, which is how a short last page gets its empty cells.
    const int at = top_ >= 0 ? top_ + static_cast<int>(i) : -1;
    cells_[i].item = items_ ? items_->ItemAt(at) : nullptr;
  }
  // The hook runs after the whole array is filled, so an override sees a consistent set of cells.
  CellsFilled();
}

const CBxItemCell* CBxItemGrid::CellBefore(const CBxItemCell* cell) const {
  if (!cell || cells_.empty()) return nullptr;
  // The subtraction recovers the array index, so the pointer must point into cells_. In a
  // row-major grid of 4 columns, cell 5 leads to cell 1, while cell 2 leads to -2, which CellAt
  // turns into null.
  return CellAt(static_cast<int>(cell - cells_.data()) - (ColumnMajor() ? 1 : std::max(1, columns_)));
}

const CBxItemCell* CBxItemGrid::CellAfter(const CBxItemCell* cell) const {
  if (!cell || cells_.empty()) return nullptr;
  return CellAt(static_cast<int>(cell - cells_.data()) + (ColumnMajor() ? 1 : std::max(1, columns_)));
}

void CBxItemGrid::TileCells(POINT corner, int cellWidth, int cellHeight) {
  const int rows = std::max(1, rows_), columns = std::max(1, columns_);
  // This replaces the array's contents: pointers from CellAt or HitTest must not be kept across
  // it, and the cells stay without items until FillCells runs.
  cells_.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), CBxItemCell{});
  for (int i = 0; i < rows * columns; ++i) {
    // With 3 rows and 2 columns, cell 4 is row 1, column 1 in column-major order (4 % 3, 4 / 3),
    // but row 2, column 0 in row-major order (4 / 2, 4 % 2).
    const int row = ColumnMajor() ? i % rows : i / columns;
    const int column = ColumnMajor() ? i / rows : i % columns;
    const LONG left = corner.x + column * cellWidth, top = corner.y + row * cellHeight;
    cells_[static_cast<size_t>(i)].rect = RECT{left, top, left + cellWidth, top + cellHeight};
  }
}

CbxListItem* CBxItemGrid::LastPageTop() const {
  const int n = items_ ? items_->Count() : 0, v = CellCount(), s = LineStep();
  if (n == 0 || v == 0) return nullptr;
  // Rounds the item count up to whole lines and steps back one page. With 10 items, 3 per line and
  // 6 cells that is 12 - 6 = 6, so the last page shows items 6 to 9 and two empty cells. A list
  // shorter than a page would go negative, hence the floor of 0.
  return items_->ItemAt(std::max(0, s * ((n + s - 1) / s) - v));
}

CbxListItem* CBxItemGrid::SetTopItem(CbxListItem* item) {
  if (!item || cells_.empty() || !items_) return nullptr;
  // For an empty list LastPageTop is null and c becomes -1, so top_ ends at -1 and the cells are
  // emptied.
  const int b = items_->IndexOf(item), c = items_->IndexOf(LastPageTop()), s = LineStep();
  // Integer division drops the item to the start of its line. With 3 per line and a last page top
  // of 6, item 5 gives top 3, and item 8 is capped to 6.
  top_ = b < c ? s * (b / s) : c;
  FillCells();
  return items_->ItemAt(top_);
}

CbxListItem* CBxItemGrid::ShowAtBottom(CbxListItem* item) {
  if (!item || cells_.empty() || !items_) return nullptr;
  const int s = LineStep();
  // Finds the end of the item's line, then goes back one page. With 3 per line and 6 cells, item 7
  // gives 3 * (10 / 3) - 6 = 3, so items 3 to 8 show and item 7 is in the last line. Items near
  // the start would give a negative index, which is raised to 0.
  return SetTopItem(
      items_->ItemAt(std::max(0, s * ((items_->IndexOf(item) + s) / s) - CellCount())));
}

// Moving one row in a row-major grid means skipping a whole row of items, whereas in a
// column-major grid the item below is the next one in the list.
int CBxItemGrid::UpDownStep() const {
  if (orientation_ == kRowMajor) return std::max(1, columns_);
  return orientation_ == kColumnMajor ? 1 : 0;
}

int CBxItemGrid::LeftRightStep() const {
  if (orientation_ == kRowMajor) return 1;
  return orientation_ == kColumnMajor ? std::max(1, rows_) : 0;
}

CbxListItem* CBxItemGrid::Walk(const CbxListItem* item, int step) const {
  if (!item || !items_ || step == 0) return nullptr;
  // Relies on ItemAt answering null out of range to stop at the ends. The step follows list order
  // and does not stop at a line's edge: in a row-major grid, left of a row's first item is the
  // last item of the row before.
  return items_->ItemAt(items_->IndexOf(item) + step);
}

CbxListItem* CBxItemGrid::ItemAbove(const CbxListItem* item) const {
  return Walk(item, -UpDownStep());
}

CbxListItem* CBxItemGrid::ItemBelow(const CbxListItem* item) const {
  return Walk(item, UpDownStep());
}

CbxListItem* CBxItemGrid::ItemLeft(const CbxListItem* item) const {
  return Walk(item, -LeftRightStep());
}

CbxListItem* CBxItemGrid::ItemRight(const CbxListItem* item) const {
  return Walk(item, LeftRightStep());
}

bool CBxItemGrid::ScrollLines(int lines) {
  // A top item implies filled cells and a list, so items_ can be read below without a check of its
  // own.
  if (!TopItem() || lines == 0) return false;
  const int s = LineStep(), top = top_ + lines * s;
  // Tests the first item of the last line, so a partly filled last line may still be scrolled into
  // view. With 10 items, 3 per line and 2 lines, going from top 3 to 6 puts the last line at 9,
  // which is allowed; the next step would put it at 12 and is refused.
  const int lastLine = top + (LinesShown() - 1) * s;
  if (top < 0 || (lines > 0 && lastLine >= items_->Count())) return false;
  SetTopItem(items_->ItemAt(top));
  return true;
}

bool CBxItemGrid::ScrollUpRows(int n) { return orientation_ == kRowMajor && n > 0 && ScrollLines(-n); }

bool CBxItemGrid::ScrollDownRows(int n) { return orientation_ == kRowMajor && n > 0 && ScrollLines(n); }

bool CBxItemGrid::ScrollLeftColumns(int n) {
  return orientation_ == kColumnMajor && n > 0 && ScrollLines(-n);
}

bool CBxItemGrid::ScrollRightColumns(int n) {
  return orientation_ == kColumnMajor && n > 0 && ScrollLines(n);
}

// Call this once the list already holds the new item, since the refill reads the list.
void CBxItemGrid::ItemInserted(int at) {
  // The top item stays the top one unless the new item took its place.
  if (top_ >= 0 && at < top_) ++top_;
  FillCells();
}

// Call this after the list has dropped the item, because the clamp uses the new count. Removing
// index 2 under top 5 gives top 4, the same item as before. Removing the top item itself lets its
// successor take the place, and emptying the list brings top_ back to -1.
void CBxItemGrid::ItemRemoved(int at) {
  if (top_ > at) --top_;
  const int count = items_ ? items_->Count() : 0;
  if (top_ >= count) top_ = count - 1;
}

// ---- painter ----

void CBxItemPainter::DrawFrame(HDC dc, const RECT& r, const RECT&) {
  // The brushes from GetSysColorBrush belong to the system and must not be deleted.
  auto fill = [dc](const RECT& rect, int colour) { FillRect(dc, &rect, GetSysColorBrush(colour)); };
  // The top and left strips stop one pixel short, so the bottom right colour takes both corners
  // where the two colours meet.
  auto ring = [&fill](RECT box, int topLeft, int bottomRight) {
    fill(RECT{box.left, box.top, box.right - 1, box.top + 1}, topLeft);
    fill(RECT{box.left, box.top, box.left + 1, box.bottom - 1}, topLeft);
    fill(RECT{box.left, box.bottom - 1, box.right, box.bottom}, bottomRight);
    fill(RECT{box.right - 1, box.top, box.right, box.bottom}, bottomRight);
  };
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  ring(r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  // The inner ring is inset by one pixel on each side and again needs 2 by 2 pixels, so the outer
  // box must measure at least 4 by 4.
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
  // With a null rectangle, GetUpdateRect just tells whether an update region is pending.
  if (GetUpdateRect(window, nullptr, FALSE)) {
    InvalidateRect(window, &area, TRUE);
    UpdateWindow(window);
    return;
  }
  const CBxItemGrid* grid = view_->Grid();
  if (!grid || grid->CellCount() == 0) return;
  const RECT& first = grid->CellAt(0)->rect;
  const RECT& last = grid->CellAt(grid->CellCount() - 1)->rect;
  // The first and last cells are opposite corners of the tiling in either orientation, so together
  // they bound the whole grid.
  const RECT cells{first.left, first.top, last.right, last.bottom};
  HDC dc = GetDC(window);
  if (!dc) return;
  RECT uncovered{};
  // The cells' bounds serve as both scroll and clip rectangle, which keeps shifted pixels off the
  // frame and the scroll bars.
  ScrollDC(dc, dx, dy, &cells, &cells, nullptr, &uncovered);
  ReleaseDC(window, dc);
  // Without update, the exposed strip is not even invalidated, so repainting it is left to the
  // caller.
  if (!update) return;
  InvalidateRect(window, &uncovered, TRUE);
  // Paints at once from the grid's current cells, so callers must move the grid's top before they
  // scroll the pixels.
  UpdateWindow(window);
}

// ---- scroll bars ----

namespace {

// Whether the bar is still a child of the host: a bar goes with the host
// window it was made in.
bool IsBarOf(HWND bar, HWND host) { return bar && host && IsWindow(bar) && GetParent(bar) == host; }

}  // namespace

CBxItemScroller::~CBxItemScroller() {
  // The view is still asked for its host here, so it has to outlive its scroller. If the host
  // window is gone, the host is null and no bar is touched.
  HWND host = view_->HostWindow();
  for (HWND bar : {vertical_, horizontal_}) {
    if (IsBarOf(bar, host)) DestroyWindow(bar);
  }
}

RECT CBxItemScroller::VerticalRect() const {
  RECT client{};
  // Uses the client area and not GetArea, from which a view may already have taken the bars' own
  // space.
  view_->GetClientArea(&client);
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  RECT r{client.right - cx, client.top, client.right, client.bottom};
  // Giving up cy - 1 pixels lets the bars overlap by one. With a client bottom of 102 and a bar
  // height of 17, the vertical bar ends at 86 while the horizontal one starts at 85, and Corner
  // starts at 86.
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
  // The bits change before the rectangles are worked out, so a bar made below already leaves room
  // for the other one. A bar that exists is not moved here; Reposition does that.
  shown_ = show ? (shown_ | which) : (shown_ & ~which);
  HWND host = view_->HostWindow();
  auto apply = [&](HWND& bar, int bit, DWORD style, const RECT& r) {
    // The exclusive or picks the bars whose state really changes. With the vertical bar shown (1)
    // and which 3, the bits become 3, the difference is 2, and just the horizontal bar is handled.
    if (((before ^ shown_) & bit) == 0) return;
    // A handle left from an earlier host window is dropped, so that a new bar is made in the
    // present one.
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
  // Whether a further line exists is the scroll's own refusal: the last
  // cell's item may lie in a line longer than the next one, which a
  // neighbour query of that item would miss.
  const CBxItemCell* last = grid->CellAt(grid->CellCount() - 1);
  if (!last) return;
  // The rectangle may be read after the scroll because refilling changes the cells' items, not
  // their places. The offset is negative because the content moves left or up by one cell.
  if (grid->ColumnMajor()) {
    if (grid->ScrollRightColumns(1))
      view_->Painter()->ScrollPixels(-(last->rect.right - last->rect.left), 0, true);
  } else if (grid->ScrollDownRows(1)) {
    view_->Painter()->ScrollPixels(0, -(last->rect.bottom - last->rect.top), true);
  }
}

void CBxItemScroller::LineUp() {
  CBxItemGrid* grid = view_->Grid();
  const CBxItemCell* first = grid->CellAt(0);
  // The top item starts a line, so it has no item above exactly when it is the first in the list,
  // in either orientation.
  if (!first || !first->item || !grid->ItemAbove(first->item)) return;
  if (grid->ColumnMajor()) {
    if (grid->ScrollLeftColumns(1))
      view_->Painter()->ScrollPixels(first->rect.right - first->rect.left, 0, true);
  } else if (grid->ScrollUpRows(1)) {
    view_->Painter()->ScrollPixels(0, first->rect.bottom - first->rect.top, true);
  }
}

namespace {

void SetTopAndRepaint(ItemViewEngine* view, CbxListItem* target) {
  CBxItemGrid* grid = view->Grid();
  // A null target, such as one from an index out of range, ends here, so callers may pass ItemAt
  // results unchecked.
  if (!target || target == grid->TopItem()) return;
  grid->SetTopItem(target);
  HWND window = view->HostWindow();
  if (!window) return;
  RECT area{};
  view->GetArea(&area);
  InvalidateRect(window, &area, TRUE);
}

// The items a page step with one line moves the top by: one item, which the
// top's alignment to a row start keeps in a row-major grid, or a column.
int OneLinePage(const CBxItemGrid* grid) { return grid->ColumnMajor() ? grid->LineStep() : 1; }

}  // namespace

void CBxItemScroller::PageDown() {
  CBxItemGrid* grid = view_->Grid();
  const CBxItemList* items = grid->Items();
  CbxListItem* top = grid->TopItem();
  CbxListItem* p = grid->LastPageTop();
  if (!top || !p) return;
  const int lines = grid->LinesShown();
  if (lines == 1) {
    if (top != p) SetTopAndRepaint(view_, items->ItemAt(items->IndexOf(top) + OneLinePage(grid)));
    return;
  }
  // Keeps one line of overlap between pages. In one column of 4 rows with 10 items, the last page
  // starts at 6: from top 0 the last cell's item 3 becomes the top, and from top 5, 6 < 5 + 3
  // holds, so the last page is shown.
  const bool lastPageNear =
      items->IndexOf(p) < items->IndexOf(top) + (lines - 1) * OneLinePage(grid);
  SetTopAndRepaint(view_, lastPageNear ? p : grid->CellAt(grid->CellCount() - 1)->item);
}

void CBxItemScroller::PageUp() {
  CBxItemGrid* grid = view_->Grid();
  CbxListItem* top = grid->TopItem();
  if (!top) return;
  const int lines = grid->LinesShown();
  const int b = grid->Items()->IndexOf(top);
  if (lines == 1 && b < 1) return;
  // Mirrors PageDown: with 3 columns of 5 items and top 10, back is 2 * 5 = 10, so the top becomes
  // 0.
  const int back = (lines == 1 ? 1 : lines - 1) * OneLinePage(grid);
  SetTopAndRepaint(view_, grid->Items()->ItemAt(std::max(0, b - back)));
}

void CBxItemScroller::ScrollTo(int position) {
  CBxItemGrid* grid = view_->Grid();
  if (!grid->Items()) return;
  // The position is taken as an item index, so the bar's range has to count items, not lines.
  // SetTopItem then moves it to the start of its line.
  SetTopAndRepaint(view_, grid->Items()->ItemAt(position));
}

HWND CBxItemScroller::PositionBar() const {
  return view_->Grid() && view_->Grid()->ColumnMajor() ? horizontal_ : vertical_;
}

void CBxItemScroller::VerticalCommand(int code, int position) {
  // Command uses the grid without a check, so it relies on the test made here and in
  // HorizontalCommand.
  if (view_->Grid() && !view_->Grid()->ColumnMajor()) Command(code, position);
}

void CBxItemScroller::HorizontalCommand(int code, int position) {
  if (view_->Grid() && view_->Grid()->ColumnMajor()) Command(code, position);
}

void CBxItemScroller::Command(int code, int position) {
  // SB_LINELEFT to SB_THUMBTRACK share the vertical codes' values.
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
      // Other codes leave the thumb alone as well, since the step below the switch is skipped.
      return;
  }
  // The thumb follows the top item.
  HWND bar = PositionBar();
  // Read after the scroll, because the top may differ from the position asked for: with 3 items
  // per line, dragging to 7 gives top 6, and the thumb is set to 6. Comparing first avoids
  // redrawing a bar that already stands right.
  const int top = view_->Grid()->TopIndex();
  if (IsBarOf(bar, view_->HostWindow()) && top >= 0 && GetScrollPos(bar, SB_CTL) != top) {
    SetScrollPos(bar, SB_CTL, top, TRUE);
  }
}

// ---- view ----

ItemViewEngine::~ItemViewEngine() {
  // Left to themselves, the members would be destroyed in reverse order of declaration, with the
  // painter first; the explicit resets fix the order instead.
  grid_.reset();
  style_.reset();
  painter_.reset();
}

void ItemViewEngine::GetClientArea(RECT* area) const {
  *area = RECT{};
  HWND window = HostWindow();
  if (!window) return;
  GetClientRect(window, area);
  area->left += LeftMargin();
  area->top += TopMargin();
  // Clamping to the left edge keeps a tiny window from inverting: a client 3 pixels wide with
  // margins of 2 gives left 2 and right 1, which is raised to 2.
  area->right = std::max(area->left, area->right - RightMargin());
  area->bottom = std::max(area->top, area->bottom - BottomMargin());
}

void ItemViewEngine::SetFocusItem(CbxListItem* oldItem, CbxListItem* newItem, bool redraw) {
  // Must come before UpdateWindow, which paints at once and reads focusItem_ to place the mark. It
  // also takes effect without a window or a redraw.
  focusItem_ = newItem;
  HWND window = owner_ ? owner_->GetSafeHwnd() : nullptr;
  if (!redraw || !window || !grid_) return;
  bool invalidated = false;
  for (CbxListItem* item : {oldItem, newItem}) {
    // Null and items scrolled out of view both give -1 and are skipped, so callers can pass
    // either.
    const int index = grid_->VisiblePos(item);
    if (index < 0) continue;
    InvalidateRect(window, &grid_->Cells()[static_cast<size_t>(index)].rect, FALSE);
    invalidated = true;
  }
  // One update after both rectangles are invalidated paints the old and the new item together.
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
  // Runs before the origin moves, because the frame uses the rectangle's own coordinates while the
  // cells count from its corner.
  painter_->DrawFrame(dc, update, clip);
  SetViewportOrgEx(dc, update.left, update.top, nullptr);
  // The clip has to follow the origin: with update starting at x 10, a clip edge at 15 becomes 5.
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
      // Only the part inside the area: the painter's clip may be none, and
      // a cell reaching into the margin must not paint over the frame.
      DrawEmptyArea(dc, part);
    }
    painter_->ClearClip(dc);
  }

  HWND window = owner_ ? owner_->GetSafeHwnd() : nullptr;
  // The focus mark is drawn after the cells, so that no cell is painted over it.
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
  // Without cells the covered point stays at the extent's top left corner, so the strips take in
  // the whole extent.
  if (!entries.empty()) covered = POINT{entries.back().rect.right, entries.back().rect.bottom};
  painter_->SetClip(dc, visible);
  // With an extent of 100 by 50 and the last cell ending at (80, 40), the right strip is x 80 to
  // 100 at full height and the lower one y 40 to 50 at full width. They overlap in the bottom
  // right corner.
  const RECT right{std::max(covered.x, extent.left), extent.top, extent.right, extent.bottom};
  const RECT below{extent.left, std::max(covered.y, extent.top), extent.right, extent.bottom};
  if (right.left < right.right && right.top < right.bottom) DrawEmptyArea(dc, right);
  if (below.left < below.right && below.top < below.bottom) DrawEmptyArea(dc, below);
  painter_->ClearClip(dc);
  // Resets the origin to zero and not to its earlier value, so a caller that had set its own must
  // restore it.
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

void ItemViewEngine::DrawEmptyArea(HDC dc, const RECT& area) {
  if (painter_) painter_->EraseBackground(dc, area);
}

void ItemViewEngine::OnKeyDown(UINT key) {
  if (!style_ || !style_->keyboardNavigation) return;
  // An empty list stops the keys, but a grid without a list lets them through, which matters to
  // derived views that override the moves; the base moves then do nothing.
  if (grid_ && grid_->Items() && ItemCount() == 0) return;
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
  // Empty cells keep the present focus, and dragging within one item causes no repeated redraw.
  if (entry && entry->item && entry->item != focusItem_) {
    SetFocusItem(focusItem_, entry->item, true);
  }
}

void ItemViewEngine::OnButtonDown(UINT, int x, int y) { FocusItemAt(x, y); }

void ItemViewEngine::OnMouseMove(UINT flags, int x, int y) {
  if (flags & MK_LBUTTON) FocusItemAt(x, y);
}

// ---- the base moves ----

int ItemViewEngine::ItemCount() const {
  // A result above 0 proves that both the grid and its list exist, and the moves below rely on
  // this before they use grid_.
  return grid_ && grid_->Items() ? grid_->Items()->Count() : 0;
}

void ItemViewEngine::InvalidateItemsArea() {
  HWND window = HostWindow();
  if (!window) return;
  RECT area{};
  GetArea(&area);
  InvalidateRect(window, &area, TRUE);
}

void ItemViewEngine::ShowTop(CbxListItem* top) {
  if (!top || top == grid_->TopItem()) return;
  grid_->SetTopItem(top);
  InvalidateItemsArea();
}

void ItemViewEngine::EnsureFocusVisible() {
  // The top item check also guarantees at least one cell, so last cannot be null below.
  if (!focusItem_ || !grid_ || !grid_->Items() || !grid_->TopItem()) return;
  const CBxItemList* items = grid_->Items();
  const CBxItemCell* last = grid_->CellAt(grid_->CellCount() - 1);
  const int focus = items->IndexOf(focusItem_);
  if (focus < items->IndexOf(grid_->TopItem())) {
    grid_->SetTopItem(focusItem_);
  } else if (last->item && items->IndexOf(last->item) < focus) {
    grid_->ShowAtBottom(focusItem_);
  } else {
    return;
  }
  InvalidateItemsArea();
}

void ItemViewEngine::ArrowTo(CbxListItem* target) {
  CbxListItem* focus = focusItem_;
  // A missing focus item counts as hidden, so the first arrow press can set one.
  if (grid_->VisiblePos(focus) < 0) {
    // A target out of view is not redrawn here; the repaint comes from EnsureFocusVisible, which
    // also brings a hidden focus back when there is no target.
    if (target && target != focus) SetFocusItem(focus, target, grid_->VisiblePos(target) >= 0);
    EnsureFocusVisible();
  } else if (target && target != focus && grid_->VisiblePos(target) >= 0) {
    // A visible focus does not scroll: the target must be shown already.
    SetFocusItem(focus, target, true);
  }
}

void ItemViewEngine::MoveUp(int) {
  if (ItemCount() == 0) return;
  // Also null when the focus lies in the first row: with 4 columns, item 2 leads to -2, and the
  // move falls back to the first item.
  CbxListItem* above = grid_->ItemAbove(focusItem_);
  ArrowTo(above ? above : grid_->Items()->First());
}

void ItemViewEngine::MoveDown(int) {
  if (ItemCount() > 0 && focusItem_) ArrowTo(grid_->ItemBelow(focusItem_));
}

void ItemViewEngine::MoveRight(int) {
  if (ItemCount() > 0 && focusItem_) ArrowTo(grid_->ItemRight(focusItem_));
}

void ItemViewEngine::MoveLeft(int) {
  if (ItemCount() > 0 && focusItem_) ArrowTo(grid_->ItemLeft(focusItem_));
}

void ItemViewEngine::MoveHome(int) {
  if (ItemCount() == 0 || grid_->CellCount() == 0) return;
  ShowAndFocus(grid_->Items()->First(), grid_->Items()->First());
}

void ItemViewEngine::MoveEnd(int) {
  if (ItemCount() == 0 || grid_->CellCount() == 0) return;
  ShowAndFocus(grid_->LastPageTop(), grid_->Items()->Last());
}

void ItemViewEngine::ShowAndFocus(CbxListItem* top, CbxListItem* focus) {
  // The top comes first, so that SetFocusItem looks up the focus among the refilled cells and
  // invalidates the right rectangle.
  ShowTop(top);
  if (focus && focus != focusItem_) SetFocusItem(focusItem_, focus, true);
}

void ItemViewEngine::PageUp(int shift) { Page(false, shift); }

void ItemViewEngine::PageDown(int shift) { Page(true, shift); }

void ItemViewEngine::Page(bool down, int shift) {
  if (ItemCount() == 0 || grid_->CellCount() == 0 || !focusItem_) return;
  // A page of one line is a line: a row, or a column of a column-major grid.
  if (grid_->LinesShown() < 2) {
    if (grid_->ColumnMajor()) {
      down ? MoveRight(shift) : MoveLeft(shift);
    } else {
      down ? MoveDown(shift) : MoveUp(shift);
    }
    return;
  }
  const CBxItemList* items = grid_->Items();
  // c is the page step in items. With 4 rows of 3, s is 3 and c is 9.
  const int s = grid_->LineStep(), c = (grid_->LinesShown() - 1) * s;
  const int d = items->IndexOf(focusItem_);
  if (down) {
    // The focus's line goes to the top (no further than the last page).
    CbxListItem* target = items->ItemAt(d + c);
    // With s 3 and c 9, focus 7 moves to item 16 and its own line start, 6, becomes the top, so
    // items 6 to 17 show and the focus lands in the last line.
    ShowAndFocus(items->ItemAt(std::min(items->IndexOf(grid_->LastPageTop()), s * (d / s))),
                 target ? target : items->Last());
    return;
  }
  // Close to the start, the remainder keeps the place within the line: with s 3 and c 9, item 7
  // goes to item 1 with top 0, while item 16 goes to item 7 with top 6.
  CbxListItem* target = items->ItemAt(d < c ? d % s : d - c);
  ShowAndFocus(items->ItemAt(d < c ? 0 : s * ((d - c) / s)), target ? target : items->First());
}
