/*
 * Keeps the items of a drop-down list in display order, shows a stretch of them in a grid of
 * equally high lines, and turns keys, mouse moves and timer ticks into changes of the hot item and
 * the top line. Input handlers usually move the hot item first and then send the host a notice
 * with the old and the new one. The cells, the hot item and the committed item are plain pointers
 * into the owned item list, so they must be cleared or redirected before an item is freed. Showing
 * or hiding the scroll bar changes the line width and calls for a new layout.
 */
#include "DropListView.h"

#include <algorithm>

#include "win/Font.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Timer.h"

IMPLEMENT_DYNCREATE(CbxDropListTextItem, CbxListItem)

CbxDropListTextItem::CbxDropListTextItem(LPCWSTR text)
    : text_(text ? text : u""), hasText_(text != nullptr) {}

namespace {
// Texts compare unit by unit as the wide-string comparison does; an item
// without text compares as the empty text.
int CompareDropListTexts(const CbxDropListTextItem& a, const CbxDropListTextItem& b) {
  return a.TextOrEmpty().compare(b.TextOrEmpty());
}

using DropListItems = std::vector<std::unique_ptr<CbxDropListTextItem>>;

// Quicksort with the middle item as pivot and Hoare's partition: recursion
// into the left part, a loop over the right one. sign -1 sorts descending.
void QuickSortDropList(DropListItems& items, int low, int high, int sign) {
  while (low < high) {
    const CbxDropListTextItem* pivot = items[static_cast<size_t>((low + high) / 2)].get();
    // The key is taken before any swap, because the middle slot may hold another item afterwards.
    const std::u16string key = pivot->TextOrEmpty();
    int i = low;
    int j = high;
    auto compare = [&](int at) {
      return sign * items[static_cast<size_t>(at)]->TextOrEmpty().compare(key);
    };
    // Both scans stop at texts equal to the key, which keeps them inside the range but makes the
    // sort unstable. For b, a, b the key is a: the first two swap to a, b, b, i ends at 1 and j at
    // 0, and the loop goes on with positions 1 to 2.
    while (i <= j) {
      while (compare(i) < 0) ++i;
      while (compare(j) > 0) --j;
      if (i <= j) {
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    }
    if (low < j) QuickSortDropList(items, low, j, sign);
    low = i;
  }
}
}  // namespace

CBxDropListView::CBxDropListView(CWnd* window, CBxDropListViewHost* host)
    : window_(window), host_(host) {
  SetOwner(window);
  auto grid = std::make_unique<CBxDropListGrid>(this, &list_);
  grid_ = grid.get();
  SetGrid(std::move(grid));
  // The painter moves the lines' pixels when the bar scrolls by a line;
  // the lines themselves are painted by the view.
  SetPainter(std::make_unique<CBxItemPainter>(this));
  scroller_ = std::make_unique<CBxItemScroller>(this);
  // One empty cell stands in until Layout builds the real lines, so Arrow and PageDown, which
  // return when there are no cells, also work before that.
  Grid()->Cells().push_back({nullptr, RECT{}});
}

CBxDropListView::~CBxDropListView() {
  // The cells point at the items: they go first.
  Grid()->Cells().clear();
  // The scroller was built on this view, so it goes while the view's other members still exist.
  scroller_.reset();
}

HWND CBxDropListView::Window() const { return window_ ? window_->GetSafeHwnd() : nullptr; }

// ---- items ----

CbxListItem* CBxDropListItemList::ItemAt(int index) const {
  // Callers rely on null for an index out of range: End on an empty list asks for -1, and
  // SetCurrentIndex passes its argument unchecked.
  if (index < 0 || index >= Count()) return nullptr;
  return items[static_cast<size_t>(index)].get();
}

// Only addresses are compared and the item is never read, so the question may be asked about an
// item that has since been deleted. Holds depends on this.
int CBxDropListItemList::IndexOf(const CbxListItem* item) const {
  if (!item) return -1;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

// Finds an item by its insertion number, which differs from its position while the list is sorted.
CbxDropListTextItem* CBxDropListView::ItemByInsertion(int index) const {
  for (const auto& item : list_.items) {
    if (item->index == index) return item.get();
  }
  return nullptr;
}

void CBxDropListView::Renumber() {
  for (size_t i = 0; i < list_.items.size(); ++i) {
    // Unsorted, the insertion number simply follows the position. Sorted, it is left alone so that
    // Sort(0) can restore the old order: c, a, b sorted ascending become a, b, c with index 1, 2,
    // 0 and sortedPosition 0, 1, 2.
    if (SortOrder() == 0) list_.items[i]->index = static_cast<int>(i);
    list_.items[i]->sortedPosition = SortOrder() != 0 ? static_cast<int>(i) : -1;
  }
}

int CBxDropListView::Append(std::unique_ptr<CbxDropListTextItem> item) {
  return Insert(std::move(item), Count());
}

int CBxDropListView::Insert(std::unique_ptr<CbxDropListTextItem> item, int index) {
  // An index out of range means the nearest end; a sorted list ignores the index altogether.
  int at = std::clamp(index, 0, Count());
  const int sign = SortOrder() == 2 ? -1 : 1;
  if (SortOrder() != 0) {
    // Before the first item it does not sort after; last when it sorts
    // after all. It keeps the next insertion index.
    at = Count();
    for (int i = 0; i < Count(); ++i) {
      // An equal text also stops the search, so a new item goes before its equals. In the
      // descending list c, a a new b gives 1 against c and -1 against a, and lands at position 1.
      if (sign * CompareDropListTexts(*item, *list_.items[static_cast<size_t>(i)]) <= 0) {
        at = i;
        break;
      }
    }
    item->index = Count();
  }
  list_.items.insert(list_.items.begin() + at, std::move(item));
  Renumber();
  // Above the top the top stays on its item; an item put in its place
  // becomes the top.
  grid_->ItemInserted(at);
  // The top is read after the grid has adjusted it. With top 3 and 5 rows, only an insertion at
  // positions 3 to 7 changes what is shown and needs a repaint.
  const int top = TopIndex();
  if (top >= 0 && at >= top && at < top + Rows()) InvalidateItemsArea();
  UpdateScrollBar();
  return at;
}

void CBxDropListView::DeleteItem(int i) {
  if (i < 0 || i >= Count()) return;
  // The last item has no neighbour to hand the hot and committed roles to, so the list is emptied
  // as a whole.
  if (Count() == 1) {
    Clear();
    return;
  }
  // Renumber keeps insertion number and position equal in an unsorted list, so i means the
  // displayed position in both cases.
  CbxDropListTextItem* item = SortOrder() == 0 ? ItemByInsertion(i) : ItemAt(i);
  if (!item) return;
  const int pos = IndexOf(item);
  // The next item takes over, or the previous one when the last is deleted.
  CbxDropListTextItem* neighbour = pos + 1 < Count() ? ItemAt(pos + 1) : ItemAt(pos - 1);
  if (item == Hot()) {
    // The engine's version is called directly, so a deletion sends the host no focus notice. The
    // committed item follows to the neighbour even if it was another item than the hot one.
    ItemViewEngine::SetFocusItem(nullptr, neighbour, false);
    selected_ = neighbour;
  }
  // The committed item never points at a deleted item: it moves as the
  // hot item does.
  if (item == selected_) selected_ = neighbour;
  // Must be asked while the cells still point at the item.
  const bool wasVisible = Visible(item);
  const int removedIndex = item->index;
  // The cells let go of the item before it is deleted.
  for (auto& cell : Grid()->Cells()) {
    if (cell.item == item) cell.item = nullptr;
  }
  list_.items.erase(list_.items.begin() + pos);
  // Closes the gap in the insertion numbers, since Insert gives the next item Count() as its
  // number. From 2, 0, 1, deleting the item numbered 0 leaves 1, 0, and the next one gets 2
  // without a clash.
  if (SortOrder() != 0) {
    for (auto& other : list_.items) {
      if (other->index > removedIndex) --other->index;
    }
  }
  Renumber();
  // The top stays on its item, or on the neighbour that takes its place.
  grid_->ItemRemoved(pos);
  grid_->FillCells();
  if (wasVisible) InvalidateItemsArea();
  UpdateScrollBar();
}

void CBxDropListView::Clear() {
  // Every pointer to an item is dropped before the items are destroyed: first the cells, then the
  // hot item, again without a host notice, then the committed one.
  for (auto& cell : Grid()->Cells()) cell.item = nullptr;
  ItemViewEngine::SetFocusItem(nullptr, nullptr, false);
  selected_ = nullptr;
  list_.items.clear();
  grid_->ForgetTop();
  if (Window()) {
    Layout();
    InvalidateItemsArea();
    UpdateScrollBar();
  }
}

void CBxDropListView::Sort(int order) {
  if (order < 0 || order > 2) return;
  // Only the sort bits of the style change here. appliedSort_ still tells which order the items
  // are really in, and the branches below compare the two.
  style = (style & ~kSortMask) | (static_cast<uint32_t>(order) << kSortShift);
  if (list_.items.empty()) {
    appliedSort_ = order;
    return;
  }
  // Only an unsorted list needs the full sort. Between ascending and descending a reversal is
  // enough, so a, b, c becomes c, b, a; going back to unsorted orders the items by their insertion
  // numbers.
  if (order != 0 && appliedSort_ == 0) {
    QuickSortDropList(list_.items, 0, Count() - 1, order == 2 ? -1 : 1);
  } else if (order != 0 && appliedSort_ != order) {
    std::reverse(list_.items.begin(), list_.items.end());
  } else if (order == 0 && appliedSort_ != 0) {
    std::stable_sort(list_.items.begin(), list_.items.end(),
                     [](const auto& a, const auto& b) { return a->index < b->index; });
  }
  appliedSort_ = order;
  Renumber();
  if (Window()) {
    SetTopIndex(0);
    InvalidateItemsArea();
  }
  grid_->FillCells();
}

// ---- hot and committed item ----

void CBxDropListView::SetFocusItem(CbxListItem* oldItem, CbxListItem* newItem, bool redraw) {
  if (oldItem == newItem) return;
  ItemViewEngine::SetFocusItem(oldItem, newItem, redraw);
  // The first hot item, which replaces none, is set without a notice.
  if (oldItem && host_) {
    host_->FocusEvent(static_cast<CbxDropListTextItem*>(oldItem),
                      static_cast<CbxDropListTextItem*>(newItem));
  }
}

void CBxDropListView::SetCurrentIndex(int i) { SetFocusItem(Hot(), ItemAt(i), false); }

void CBxDropListView::SetShowHot(bool on) {
  // The engine's focus mark, kept even before the list's window is first
  // made, so that the first opening shows its matched item as every later
  // one does; a change repaints the hot item's line.
  SetFocusMarked(on);
}

// Uses the owner's line count rather than Rows(), so it can be answered before the grid is laid
// out. UpdateScrollBar decides by the rows actually laid out.
bool CBxDropListView::NeedsScrollBar() const { return host_ && host_->OwnerLines() < Count(); }

// ---- grid ----

int CBxDropListView::LineHeight() {
  // Measured once and then kept. If no device context can be had, nothing is stored and the next
  // call tries again.
  if (lineHeight_ > 0) return lineHeight_;
  HWND hwnd = Window();
  HDC dc = ::GetDC(hwnd);
  if (!dc) return lineHeight_;
  HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  lineHeight_ = metrics.tmHeight;
  return lineHeight_;
}

RECT CBxDropListView::ClientArea() const {
  RECT client{};
  GetClientArea(&client);
  return client;
}

RECT CBxDropListView::ItemsArea() const {
  RECT area = ClientArea();
  // The bar lies over the right edge of the client area; the maximum keeps a very narrow window
  // from giving a negative width.
  if (BarShown()) area.right = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL));
  return area;
}

void CBxDropListGrid::Layout() {
  if (!view_->HostWindow()) return;
  const RECT area = view_->ItemsArea();
  const int height = view_->LineHeight();
  // Only whole lines count, but at least one: an area 100 high with lines of 16 gives 6 rows and
  // leaves a strip of 4 pixels, which PaintItems fills.
  rows_ = height > 0 ? std::max(1, static_cast<int>((area.bottom - area.top) / height)) : 1;
  cells_.assign(static_cast<size_t>(rows_), {nullptr, RECT{}});
  for (int k = 0; k < rows_; ++k) {
    cells_[static_cast<size_t>(k)].rect =
        RECT{area.left, area.top + k * height, area.right, area.top + (k + 1) * height};
  }
  // Keeps the last lines filled when the window grows: 20 items in 6 rows allow a top of at most
  // 14. An unset top stays unset, so that OnPaint can still choose the first one.
  if (top_ >= 0) top_ = std::min(top_, std::max(0, items_->Count() - rows_));
  FillCells();
}

void CBxDropListView::Layout() { grid_->Layout(); }

// Moves the top without any repaint. SetTopIndex adds the repaint, while ScrollOneLine calls this
// directly because it shifts the pixels itself.
void CBxDropListView::MoveTop(int index) {
  if (Count() == 0) return;
  grid_->SetTopItem(ItemAt(std::clamp(index, 0, Count() - 1)));
}

void CBxDropListView::SetTopIndex(int index) {
  const int before = TopIndex();
  if (Count() == 0) {
    grid_->ForgetTop();
    grid_->FillCells();
  } else {
    MoveTop(index);
  }
  if (TopIndex() != before) {
    if (HWND hwnd = Window()) {
      const RECT area = ItemsArea();
      ::InvalidateRect(hwnd, &area, TRUE);
    }
  }
}

void CBxDropListView::SetTopItem(CbxDropListTextItem* item) {
  const int index = IndexOf(item);
  if (index >= 0) SetTopIndex(index);
}

void CBxDropListView::EnsureFocusVisible() {
  const int pos = IndexOf(Hot());
  if (pos < 0) return;
  // Scrolls no further than needed. With top 2 and 6 rows, a hot item at 10 makes the top 5, which
  // puts it on the last line; a hot item above the top becomes the top.
  if (TopIndex() < 0 || pos < TopIndex()) {
    SetTopIndex(pos);
  } else if (pos >= TopIndex() + Rows()) {
    SetTopIndex(pos - Rows() + 1);
  }
  UpdateScrollBar();
}

void CBxDropListView::InvalidateItem(const CbxDropListTextItem* item) const {
  const int pos = VisiblePos(item);
  HWND hwnd = Window();
  if (pos < 0 || !hwnd) return;
  ::InvalidateRect(hwnd, &Grid()->Cells()[static_cast<size_t>(pos)].rect, FALSE);
}

void CBxDropListView::InvalidateItemsArea() const {
  if (HWND hwnd = Window()) {
    const RECT area = ItemsArea();
    ::InvalidateRect(hwnd, &area, TRUE);
  }
}

// ---- scrolling ----

void CBxDropListView::ShowBar(bool show) {
  scroller_->ShowBars(CBxItemScroller::kVertical, show ? 1 : 0);
  scroller_->Reposition();
}

void CBxDropListView::SetBarRange(bool redraw) {
  HWND bar = scroller_->Vertical();
  if (!bar) return;
  // With the range ending at the last item and a page of one screen, Windows limits the thumb to
  // Count() - Rows(), the same limit Layout sets for the top.
  SCROLLINFO info{sizeof(SCROLLINFO),        SIF_RANGE | SIF_PAGE | SIF_POS, 0, Count() - 1,
                  static_cast<UINT>(Rows()), std::max(TopIndex(), 0),        0};
  ::SetScrollInfo(bar, SB_CTL, &info, redraw ? TRUE : FALSE);
}

void CBxDropListView::UpdateScrollBar() {
  if (!Window()) return;
  const bool was = BarShown();
  const bool needed = Rows() > 0 && Rows() < Count();
  if (needed != was) ShowBar(needed);
  // A bar that has just been shown gets its range without a redraw of its own.
  if (needed) SetBarRange(was);
  // Comes after ShowBar, because ItemsArea subtracts the bar's width only once the bar is shown.
  if (needed != was) Layout();
}

void CBxDropListView::LineUp() { BarCommand(SB_LINEUP, 0); }
void CBxDropListView::LineDown() { BarCommand(SB_LINEDOWN, 0); }
void CBxDropListView::ScrollPageUp() { BarCommand(SB_PAGEUP, 0); }
void CBxDropListView::ScrollPageDown() { BarCommand(SB_PAGEDOWN, 0); }

void CBxDropListView::BarCommand(int code, int position) {
  if (list_.items.empty()) return;
  scroller_->VerticalCommand(code, position);
  UpdateScrollBar();
}

// ---- input ----

CbxDropListTextItem* CBxDropListView::ItemAtPoint(int x, int y) const {
  const CBxItemCell* cell = Grid()->HitTest(POINT{x, y});
  return cell ? static_cast<CbxDropListTextItem*>(cell->item) : nullptr;
}

void CBxDropListView::KeyDown(UINT key) {
  switch (key) {
    case VK_RETURN:
      Enter();
      break;
    case VK_ESCAPE:
      Escape();
      break;
    case VK_UP:
      Up();
      break;
    case VK_DOWN:
      Down();
      break;
    case VK_LEFT:
      Left();
      break;
    case VK_RIGHT:
      Right();
      break;
    case VK_HOME:
      Home();
      break;
    case VK_END:
      End();
      break;
    case VK_PRIOR:
      PageUp();
      break;
    case VK_NEXT:
      PageDown();
      break;
    default:
      break;
  }
}

// Pressing only moves the highlight; the choice is reported on release.
void CBxDropListView::LButtonDown(UINT, int x, int y) {
  CbxDropListTextItem* item = ItemAtPoint(x, y);
  if (!item) return;
  SetShowHot(true);
  if (item != Hot()) SetFocusItem(Hot(), item, true);
}

void CBxDropListView::LButtonUp(UINT, int x, int y) {
  // Comes before the hit test, so that a release outside the lines, which returns early, also ends
  // the scrolling.
  StopAutoScroll();
  CbxDropListTextItem* item = ItemAtPoint(x, y);
  if (!item) return;
  // The notice names the committed item as the old one, not the hot one, so the host can tell a
  // new choice from the same item picked again.
  CbxDropListTextItem* committed = selected_;
  if (committed != item) SetFocusItem(Hot(), item, true);
  if (host_) host_->ReleaseEvent(committed, item, 1);
}

void CBxDropListView::MouseMove(UINT flags, int x, int y) {
  // While the button is held past the lines the list scrolls towards the
  // mouse, one line every 30 ms.
  HWND hwnd = Window();
  CbxDropListTextItem* hot = Hot();
  // Scrolling by timer needs a hot item on a shown line, because its line decides whether the edge
  // has been reached.
  if ((flags & MK_LBUTTON) && hwnd && hot && Visible(hot)) {
    const RECT area = ItemsArea();
    const bool within = x >= area.left && x < area.right;
    const int pos = VisiblePos(hot);
    bool changed = false;
    if (within && y < area.top) {
      // The timer starts only when the hot item is already on the edge line. The opposite timer is
      // stopped, so the list is not pulled both ways.
      if (pos == 0) {
        ::SetTimer(hwnd, kTimerScrollUp, kAutoScrollMs, nullptr);
        ::KillTimer(hwnd, kTimerScrollDown);
        changed = true;
      }
    } else if (within && y >= area.bottom) {
      if (pos == Rows() - 1) {
        ::SetTimer(hwnd, kTimerScrollDown, kAutoScrollMs, nullptr);
        ::KillTimer(hwnd, kTimerScrollUp);
        changed = true;
      }
    } else {
      ::KillTimer(hwnd, kTimerScrollUp);
      ::KillTimer(hwnd, kTimerScrollDown);
      changed = true;
    }
    if (changed) {
      ::KillTimer(hwnd, 3);
      ::KillTimer(hwnd, 4);
    }
  }
  CbxDropListTextItem* item = ItemAtPoint(x, y);
  // Off the items the hot item stays as it was, and no hover notice is sent.
  if (!item) return;
  SetShowHot(true);
  CbxDropListTextItem* old = Hot();
  if (item != old) SetFocusItem(old, item, true);
  // Sent for each move over an item, even if the hot item did not change; old and item are then
  // the same.
  if (host_) host_->HoverEvent(old, item, 0);
}

void CBxDropListView::Track(UINT, int x, int y) {
  // Unlike MouseMove, this neither turns the highlight on nor touches the scroll timers.
  CbxDropListTextItem* item = ItemAtPoint(x, y);
  if (!item) return;
  CbxDropListTextItem* old = Hot();
  if (item != old) SetFocusItem(old, item, true);
  if (host_) host_->TrackEvent(old, item, 1);
}

void CBxDropListView::OnTimer(UINT_PTR id) {
  if (id == kTimerScrollUp) AutoScrollUp();
  if (id == kTimerScrollDown) AutoScrollDown();
}

void CBxDropListView::StopAutoScroll() {
  HWND hwnd = Window();
  if (!hwnd) return;
  // Killing a timer that is not running does no harm, so no record of the active ones is kept.
  for (UINT_PTR id = 1; id <= 4; ++id) ::KillTimer(hwnd, id);
}

void CBxDropListView::ScrollOneLine(CbxDropListTextItem* from, bool up) {
  HWND hwnd = Window();
  // The old hot line has to be repainted before the pixels move; otherwise its highlight would be
  // carried along to the next line.
  InvalidateItem(from);
  if (hwnd) ::UpdateWindow(hwnd);
  const int before = TopIndex();
  MoveTop(before + (up ? -1 : 1));
  if (hwnd && TopIndex() != before) {
    // The lines' pixels move by one line (the strip below the last whole
    // line stays); only the uncovered line, the new hot one, is painted.
    const RECT area = ItemsArea();
    // With 6 rows of 16 the moved part is 96 high. Going from top 3 to 2 shifts it by (3 - 2) * 16
    // = 16 pixels down and uncovers the first line; a step down shifts it by -16.
    const RECT lines{area.left, area.top, area.right, area.top + Rows() * LineHeight()};
    ::ScrollWindowEx(hwnd, 0, (before - TopIndex()) * LineHeight(), &lines, &lines, nullptr,
                     nullptr, SW_INVALIDATE);
    ::UpdateWindow(hwnd);
  }
  UpdateScrollBar();
}

void CBxDropListView::AutoScrollUp() {
  CbxDropListTextItem* hot = Hot();
  if (!hot) return;
  // A hot item that is out of sight is only brought back into view on this tick; the next one
  // moves on from there.
  if (!Visible(hot)) {
    EnsureFocusVisible();
    return;
  }
  CbxDropListTextItem* target = ItemAbove(hot);
  if (!target) return;
  const bool shown = Visible(target);
  SetFocusItem(hot, target, true);
  if (!shown) ScrollOneLine(hot, true);
}

void CBxDropListView::AutoScrollDown() {
  CbxDropListTextItem* hot = Hot();
  if (!hot) return;
  if (!Visible(hot)) {
    EnsureFocusVisible();
    return;
  }
  CbxDropListTextItem* target = ItemBelow(hot);
  if (!target) return;
  // Noted before the hot item changes. Only a target outside the lines needs a scroll, and it is
  // one line away because the hot item itself is shown.
  const bool shown = Visible(target);
  SetFocusItem(hot, target, true);
  if (!shown) ScrollOneLine(hot, false);
}

void CBxDropListView::Arrow(bool up, Notice notice) {
  if (Grid()->Cells().empty()) return;
  CbxDropListTextItem* hot = Hot();
  CbxDropListTextItem* target = nullptr;
  // Without a hot item either arrow starts at the first item. In an empty list the target stays
  // null, equals hot, and no notice is sent.
  if (!hot) {
    target = ItemAt(0);
  } else {
    target = up ? ItemAbove(hot) : ItemBelow(hot);
    // At either end the target falls back to the hot item itself, which the test for target == hot
    // below picks up.
    if (!target) target = up ? ItemAt(0) : ItemAt(Count() - 1);
  }
  // The hot item was scrolled out of sight, so one line of scrolling may not reach the target;
  // EnsureFocusVisible jumps to it instead.
  if (!hot || !Visible(hot)) {
    if (target != hot) {
      SetFocusItem(hot, target, Visible(target));
      if (host_) (host_->*notice)(hot, target, 1);
    }
    EnsureFocusVisible();
    return;
  }
  if (target == hot) {
    // At the end of the list the host still hears of the key, with a null new item and 0 to show
    // that nothing moved.
    if (host_) (host_->*notice)(hot, nullptr, 0);
    return;
  }
  if (!Visible(target)) {
    // No redraw is asked for here, since ScrollOneLine paints both the old line and the uncovered
    // one.
    SetFocusItem(hot, target, false);
    if (host_) (host_->*notice)(hot, target, 1);
    // The host may have changed the list during the notice, so the target is looked up again
    // before scrolling to it.
    if (Holds(target)) ScrollOneLine(hot, up);
    return;
  }
  SetFocusItem(hot, target, true);
  if (host_) (host_->*notice)(hot, target, 1);
}

bool CBxDropListView::Holds(const CbxDropListTextItem* item) const { return IndexOf(item) >= 0; }

void CBxDropListView::Home() {
  CbxDropListTextItem* old = Hot();
  CbxDropListTextItem* first = ItemAt(0);
  if (!first) return;
  SetFocusItem(old, first, true);
  EnsureFocusVisible();
  // Sent even when the first item was already hot; End does the same for the last.
  if (host_) host_->HomeEvent(old, first, 1);
}

void CBxDropListView::End() {
  CbxDropListTextItem* old = Hot();
  CbxDropListTextItem* last = ItemAt(Count() - 1);
  if (!last) return;
  SetFocusItem(old, last, true);
  EnsureFocusVisible();
  if (host_) host_->EndEvent(old, last, 1);
}

void CBxDropListView::PageUp() {
  if (list_.items.empty() || Grid()->Cells().empty()) return;
  const int rows = std::max(1, Rows());
  if (rows < 2) return;
  const int d = GetCurrentIndex();
  const int e = rows - 1;
  // The page overlaps by one line: with 6 rows and item 10 hot, e is 5 and item 5 becomes both hot
  // and top, leaving item 10 on the last line. Item 3, or no hot item, leads to 0.
  const int hotIndex = d < e ? 0 : d - e;
  const int topIndex = d < e ? 0 : d - e;
  if (topIndex != TopIndex()) SetTopIndex(topIndex);
  CbxDropListTextItem* old = Hot();
  CbxDropListTextItem* target = hotIndex < Count() ? ItemAt(hotIndex) : ItemAt(0);
  SetFocusItem(old, target, true);
  UpdateScrollBar();
  if (host_) host_->PageUpEvent(old, target, 1);
}

void CBxDropListView::PageDown() {
  if (list_.items.empty() || Grid()->Cells().empty()) return;
  const int rows = std::max(1, Rows());
  if (rows < 2) {
    Down();
    return;
  }
  const int d = GetCurrentIndex();
  const int e = rows - 1;
  // The hot item becomes the top and the new one lies a page less one line below it: with 6 rows,
  // item 10 leads to top 10 and hot item 15. With only 13 items the hot item stops at 12.
  const int topIndex = d < 0 ? 0 : d;
  if (topIndex != TopIndex()) SetTopIndex(topIndex);
  CbxDropListTextItem* old = Hot();
  CbxDropListTextItem* target = d + e < Count() ? ItemAt(d + e) : ItemAt(Count() - 1);
  SetFocusItem(old, target, true);
  UpdateScrollBar();
  if (host_) host_->PageDownEvent(old, target, 1);
}

void CBxDropListView::Enter() {
  // The view only reports the choice and leaves selected_ as it is. The last argument is 0 when
  // the hot item is already the committed one; without a hot item the new item is null and the
  // argument 1.
  if (!host_) return;
  CbxDropListTextItem* hot = Hot();
  if (hot) {
    host_->EnterEvent(selected_, hot, selected_ != hot ? 1 : 0);
  } else {
    host_->EnterEvent(selected_, nullptr, 1);
  }
}

void CBxDropListView::Escape() {
  if (host_) host_->EscapeEvent(1);
}

void CBxDropListView::AppendSearchText(LPCWSTR text) {
  if (!text) return;
  // Grows by doubling, as the buffer it stands for did.
  const std::u16string_view more(text);
  if (search_.capacity() < search_.size() + more.size() + 1) {
    // The extra unit is for the terminator. With capacity 16 and 14 units held, adding 5 needs 20,
    // so the capacity becomes 32.
    size_t capacity = std::max<size_t>(search_.capacity(), 16);
    while (capacity < search_.size() + more.size() + 1) capacity *= 2;
    search_.reserve(capacity);
  }
  search_ += more;
}

// ---- paint ----

void CBxDropListView::OnSize() {
  Layout();
  scroller_->Reposition();
}

void CBxDropListView::DrawItemText(HDC dc, const CbxDropListTextItem* item, const RECT& cell,
                                   COLORREF text, COLORREF back) const {
  HBRUSH brush = CreateSolidBrush(back);
  // The background is filled before the check for text, so an item with an empty text still shows
  // its highlight.
  FillRect(dc, &cell, brush);
  DeleteObject(brush);
  if (!item || item->TextOrEmpty().empty()) return;
  // The host's font comes first, then the view's own, then the system's default.
  HFONT font = host_ && host_->DrawFont() ? host_->DrawFont() : font_;
  HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const COLORREF oldText = SetTextColor(dc, text);
  const COLORREF oldBack = SetBkColor(dc, back);
  const int oldMode = SetBkMode(dc, OPAQUE);
  const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
  const std::u16string& units = item->TextOrEmpty();
  // Centred by the height of the font really selected, which may differ from the one LineHeight
  // measured: text 16 high in a line of 20 starts 2 pixels down.
  ExtTextOutW(dc, cell.left, cell.top + (cell.bottom - cell.top - metrics.tmHeight) / 2,
              ETO_CLIPPED, &cell, units.c_str(), static_cast<UINT>(units.size()), nullptr);
  // The same device context serves the following lines, so each setting is put back.
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldFont);
}

void CBxDropListView::PaintItems(HDC dc) {
  const RECT area = ItemsArea();
  HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
  int bottom = area.top;
  for (const CBxItemCell& cell : Grid()->Cells()) {
    auto* item = static_cast<CbxDropListTextItem*>(cell.item);
    // Follows the lowest line, so that the strip below the last whole line can be filled
    // afterwards.
    bottom = std::max(bottom, static_cast<int>(cell.rect.bottom));
    if (!item) {
      FillRect(dc, &cell.rect, window);
      continue;
    }
    const bool hot = item == Hot() && ShowHot();
    DrawItemText(dc, item, cell.rect, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT),
                 GetSysColor(hot ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  }
  const RECT rest{area.left, bottom, area.right, area.bottom};
  if (rest.top < rest.bottom) FillRect(dc, &rest, window);
  const HWND owner = host_ ? host_->OwnerWindow() : nullptr;
  const int pos = VisiblePos(Hot());
  // The owner is asked for the keyboard focus, not the list's own window. The rectangle is drawn
  // after the lines, whose fills would cover it.
  if (drawFocus && ShowHot() && owner && ::GetFocus() == owner && pos >= 0) {
    DrawFocusRect(dc, &Grid()->Cells()[static_cast<size_t>(pos)].rect);
  }
}

void CBxDropListView::OnPaint() {
  HWND hwnd = Window();
  if (!hwnd) return;
  const bool need = NeedsScrollBar();
  // Bar, layout and top are settled before BeginPaint, so the areas they invalidate are painted in
  // this pass.
  if (need != BarShown()) {
    ShowBar(need);
    Layout();
  }
  // An unset top is chosen here: the committed item if there is one, otherwise the first item,
  // moved on as far as the hot item needs.
  if (!list_.items.empty() && TopIndex() < 0) {
    if (selected_) {
      SetTopItem(selected_);
    } else {
      SetTopIndex(0);
      EnsureFocusVisible();
    }
  }
  if (need) SetBarRange(true);
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  if (!list_.items.empty()) {
    PaintItems(dc);
  } else {
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  }
  // Drawn last, so that the fills above do not cover the border.
  FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ::EndPaint(hwnd, &ps);
}
