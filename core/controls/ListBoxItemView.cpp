/*
 * Holds the texts of list box items and runs the view that lays them out in cells, moves focus and
 * selection, toggles checks, searches, scrolls and paints. Keys, mouse and timer steps find a
 * target item through the grid, update selection and focus, then scroll or invalidate what
 * changed, while host_ is told of the changes. The items are owned by items_; cells, selection_,
 * anchor_ and caret_ hold plain pointers to them, so these have to be dropped before an item is
 * deleted. Check handlers in the host may remove items, which is why the code asks Holds before it
 * goes on with one.
 */
#include "ListBoxItemView.h"

#include <algorithm>
#include <cstdlib>

#include "bwmisc32/MiscCharClass.h"
#include "bwtex/TexCharCode.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"
#include "win/WinEvents.h"

// ---- items ----

IMPLEMENT_DYNCREATE(CBxListBoxItem, CbxListItem)

CBxListBoxItem::CBxListBoxItem(LPCWSTR text) {
  texts_.resize(2);
  if (text) texts_[0] = std::make_unique<CString>(text);
}

const CString* CBxListBoxItem::Text(size_t n) const {
  return n < texts_.size() ? texts_[n].get() : nullptr;
}

void CBxListBoxItem::SetText(size_t n, LPCWSTR text) {
  // Grows by doubling until a spare slot remains after n. With two slots, setting text 1 needs
  // three, so the vector goes to four.
  if (n + 1 >= texts_.size()) {
    size_t capacity = std::max<size_t>(texts_.size(), 1);
    while (capacity < n + 2) capacity *= 2;
    texts_.resize(capacity);
  }
  texts_[n] = std::make_unique<CString>(text ? text : u"");
}

void CBxListBoxItem::ClearSubTexts() {
  // Text 0 stays. The slots are emptied but not removed, so Text gives null for them.
  for (size_t n = 1; n < texts_.size(); ++n) texts_[n].reset();
}

// ---- the view ----

CBxListBoxItemView::CBxListBoxItemView(CBxListBoxViewHost* host)
    : host_(host), scroller_(std::make_unique<CBxListBoxItemScroller>(this)) {
  SetStyle(std::make_unique<ItemViewStyle>());
  auto grid = std::make_unique<CBxListBoxItemGrid>(this, host, &items_);
  // The typed pointer is taken before SetGrid receives ownership, since the moved unique_ptr no
  // longer gives it.
  grid_ = grid.get();
  SetGrid(std::move(grid));
}

CBxListBoxItemView::~CBxListBoxItemView() {
  // The cells point at the items: empty them first.
  Grid()->Cells().clear();
}

CBxListBoxItem* CBxListBoxItemView::ItemAt(int display) const { return items_.At(display); }

int CBxListBoxItemView::IndexOf(const CbxListItem* item) const {
  return items_.IndexOf(item);
}

void CBxListBoxItemView::Insert(std::unique_ptr<CBxListBoxItem> item, int display) {
  display = std::clamp(display, 0, Count());
  items_.Insert(display, std::move(item));
  // Holds compares this counter with the value at its last rebuild, so a change of membership has
  // to advance it.
  ++changes_;
  grid_->ItemInserted(display);
}

void CBxListBoxItemView::Remove(CBxListBoxItem* item) {
  if (IndexOf(item) < 0) return;
  // Calls the engine's version directly, so the override below does not send FocusChanged for an
  // item that is going away.
  if (Focus() == item) ItemViewEngine::SetFocusItem(item, nullptr, false);
  selection_.erase(std::remove(selection_.begin(), selection_.end(), item), selection_.end());
  if (anchor_ == item) anchor_ = nullptr;
  if (caret_ == item) caret_ = nullptr;
  // The index is read while the item is alive: Erase deletes it, and the grid still needs to know
  // where it stood.
  const int at = IndexOf(item);
  Grid()->Cells().clear();  // no cell keeps the item
  items_.Erase(at);
  ++changes_;
  grid_->ItemRemoved(at);
  Layout();
}

void CBxListBoxItemView::Reorder(std::vector<std::unique_ptr<CBxListBoxItem>> order) {
  // Assign deletes whatever items_ still owns before taking the new order, so the vector must own
  // the items that are to stay. The cells are then filled again to match the new order.
  items_.Assign(std::move(order));
  grid_->FillCells();
}

std::vector<std::unique_ptr<CBxListBoxItem>> CBxListBoxItemView::TakeItems() {
  ++changes_;
  // The cells stay in place but let go of their items, whose ownership passes to the caller.
  // selection_, anchor_ and caret_ are left as they are, so they depend on the caller keeping
  // those items alive.
  for (auto& cell : Grid()->Cells()) cell.item = nullptr;
  return items_.Take();
}

// ---- grid ----

// ---- grid ----

void CBxListBoxItemGrid::Layout() {
  HWND window = view_->HostWindow();
  // Without a window there is no font to measure against, so the existing cells are kept.
  if (!window) return;
  int h = 0;
  if (HDC dc = ::GetDC(window)) {
    HGDIOBJ old = ::SelectObject(dc, host_->TextFont());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    h = metrics.tmHeight;
  }
  if (rows_ < 1) rows_ = 1;
  if (columns_ < 1) columns_ = 1;
  RECT area{};
  view_->GetArea(&area);
  const int height = area.bottom - area.top;
  const int width = area.right - area.left;
  // With a fixed row count the height is shared out, but a row may not be lower than the text. For
  // height 100, 10 rows and text height 16, a row would get 10, so the count drops to 6 and the
  // line height becomes 16.
  if (fixedRows_) {
    lineHeight_ = height / rows_;
    if (lineHeight_ < h) {
      rows_ = h > 0 ? height / h : 0;
      lineHeight_ = rows_ > 0 ? height / rows_ : 0;
    }
  } else {
    // Otherwise as many whole text lines as fit are shown. If not even one fits, the line height
    // becomes 0 and no cells are built below.
    const int rows = h > 0 ? height / h : 0;
    if (rows < 1) {
      lineHeight_ = 0;
    } else {
      lineHeight_ = h;
      rows_ = rows;
    }
  }
  itemWidth_ = width / columns_;
  // A column narrower than the text height is refused in the same way: width 100 in 10 columns
  // with text height 16 becomes 6 columns of 16.
  if (itemWidth_ < h) {
    columns_ = h > 0 ? width / h : 0;
    itemWidth_ = columns_ > 0 ? width / columns_ : 0;
  }
  auto& cells = cells_;
  cells.clear();
  if (rows_ > 0 && columns_ > 0 && lineHeight_ > 0 && itemWidth_ > 0) {
    // Cells are stored row by row, so the cell in row r and column c is at position r * columns_ +
    // c.
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        const LONG left = area.left + c * itemWidth_, top = area.top + r * lineHeight_;
        cells.push_back({nullptr, RECT{left, top, left + itemWidth_, top + lineHeight_}});
      }
    }
  }
  // A negative top_ means there is no top item yet. It is set before FillCells, so that the first
  // items added start at the top cell.
  if (top_ < 0 && items_->Count() > 0) top_ = 0;
  FillCells();
}

void CBxListBoxItemGrid::SetRows(int n) {
  // When the rows are not fixed, Layout derives their number from the height and a request from
  // outside is ignored.
  if (fixedRows_) CBxItemGrid::SetRows(n);
}

void CBxListBoxItemGrid::CellsFilled() { host_->GridChanged(); }

void CBxListBoxItemView::GetArea(RECT* area) {
  GetClientArea(area);
  // A bar's width or height is taken off just while that bar is shown. The max keeps the area from
  // turning inside out in a window smaller than the bar.
  if (scroller_->VerticalShown()) {
    area->right = std::max(area->left, area->right - ::GetSystemMetrics(SM_CXVSCROLL));
  }
  if (scroller_->HorizontalShown()) {
    area->bottom = std::max(area->top, area->bottom - ::GetSystemMetrics(SM_CYHSCROLL));
  }
}

bool CBxListBoxItemView::CellRect(const CBxListBoxItem* item, RECT* rect) const {
  const int pos = VisiblePos(item);
  // An item without a cell gives false and leaves the rectangle untouched.
  if (pos < 0) return false;
  *rect = Cell(pos)->rect;
  return true;
}

namespace {

CBxListBoxItem* AsItem(CbxListItem* item) { return static_cast<CBxListBoxItem*>(item); }

}  // namespace

CBxListBoxItem* CBxListBoxItemGrid::EnabledAbove(CBxListBoxItem* item) const {
  if (!item) return nullptr;
  for (CBxListBoxItem* x = AsItem(ItemAbove(item)); x; x = AsItem(ItemAbove(x))) {
    if (x->Enabled()) return x;
  }
  // None straight above: the first enabled item of an earlier row.
  const int s = LineStep(), row = (s + items_->IndexOf(item)) / s;
  // Rows count from 1 here. With 3 columns and item 7 the row is (3 + 7) / 3 = 3, so items 0 to 5
  // are tried from the start of the list. If none is enabled the item itself comes back, which
  // callers read as "no move possible".
  for (int i = 0; (s + i) / s < row; ++i) {
    if (CBxListBoxItem* x = AsItem(items_->ItemAt(i)); x && x->Enabled()) return x;
  }
  return item;
}

CBxListBoxItem* CBxListBoxItemGrid::EnabledBelow(CBxListBoxItem* item) const {
  if (!item) return nullptr;
  for (CBxListBoxItem* x = AsItem(ItemBelow(item)); x; x = AsItem(ItemBelow(x))) {
    if (x->Enabled()) return x;
  }
  const int s = LineStep(), row = (s + items_->IndexOf(item)) / s;
  // Searches backwards from the end, which helps with a short last row. With 3 columns and 7
  // items, nothing lies straight below item 5 (row 2), but item 6 is in row 3 and is chosen if
  // enabled.
  for (int i = items_->Count() - 1; i >= 0 && (s + i) / s > row; --i) {
    if (CBxListBoxItem* x = AsItem(items_->ItemAt(i)); x->Enabled()) return x;
  }
  return item;
}

CBxListBoxItem* CBxListBoxItemGrid::EnabledLeft(CBxListBoxItem* item) const {
  for (CBxListBoxItem* x = AsItem(ItemLeft(item)); x; x = AsItem(ItemLeft(x))) {
    if (x->Enabled()) return x;
  }
  return item;
}

CBxListBoxItem* CBxListBoxItemGrid::EnabledRight(CBxListBoxItem* item) const {
  for (CBxListBoxItem* x = AsItem(ItemRight(item)); x; x = AsItem(ItemRight(x))) {
    if (x->Enabled()) return x;
  }
  return item;
}

RECT CBxListBoxItemGrid::CheckBoxRectOfCell(const CBxItemCell& cell) const {
  if (!view_->CheckBoxMode() || !cell.item) return RECT{};
  RECT box = cell.rect;
  // The offset is zero or negative, so the box shrinks as the content scrolls left: a column
  // position of 20 and an offset of -5 leave 15 pixels. Beyond that the right edge passes the left
  // one, and InvalidateCheckBox skips such a rectangle.
  box.right = box.left + host_->ColumnPosition(0) + view_->Offset();
  return box;
}

RECT CBxListBoxItemGrid::CheckBoxRectOfItem(const CbxListItem* item) const {
  const int pos = VisiblePos(item);
  return pos >= 0 ? CheckBoxRectOfCell(*CellAt(pos)) : RECT{};
}

// ---- invalidation ----

void CBxListBoxItemView::InvalidateItem(const CBxListBoxItem* item, bool erase) const {
  RECT rect{};
  HWND window = Window();
  if (window && CellRect(item, &rect)) ::InvalidateRect(window, &rect, erase ? TRUE : FALSE);
}

void CBxListBoxItemView::InvalidateCheckBox(const CBxListBoxItem* item) const {
  HWND window = Window();
  const RECT box = CheckBoxRectOfItem(item);
  if (window && box.right > box.left) ::InvalidateRect(window, &box, TRUE);
}

// ---- focus and selection ----

void CBxListBoxItemView::SetFocusItem(CbxListItem* oldItem, CbxListItem* newItem, bool redraw) {
  if (oldItem == newItem) return;
  ItemViewEngine::SetFocusItem(oldItem, newItem, redraw);
  autoCurrent = false;
  // The host hears of a focus change just when there was an old focus item; setting the first one
  // goes unreported.
  if (oldItem) {
    host_->FocusChanged(static_cast<CBxListBoxItem*>(oldItem),
                        static_cast<CBxListBoxItem*>(newItem));
  }
}

void CBxListBoxItemView::EnsureFocusVisible() {
  CBxListBoxItem* focus = Focus();
  if (!focus || !TopItem()) return;
  const auto* last = Cell(CellCount() - 1);
  // A focus item above the view becomes the top item, and one after the last cell is brought to
  // the bottom. If the last cell is empty, the list ends inside the view and nothing has to move
  // on that side.
  if (IndexOf(focus) < TopIndex()) {
    SetTopItem(focus);
  } else if (last->item && IndexOf(last->item) < IndexOf(focus)) {
    ShowAtBottom(focus);
  } else {
    return;
  }
  InvalidateItemsArea();
}

void CBxListBoxItemView::SetSelected(bool on, CBxListBoxItem* item) {
  // In extended mode the selection lives in selection_, so the single-selection bit is left alone.
  if (Extended() || SingleSelected() == on) return;
  style = on ? (style | kSingleSelected) : (style & ~kSingleSelected);
  if (!item) item = Focus();
  if (!item) return;
  autoCurrent = false;
  // One of the two item arguments is null: the new item is passed when switching on, the old one
  // when switching off.
  host_->SelectionChanged(on ? nullptr : item, on ? item : nullptr, on);
  SetFocusItem(Focus(), item, false);
  InvalidateItem(item, true);
}

void CBxListBoxItemView::Select(CBxListBoxItem* item) {
  // The bit test also keeps an item from entering selection_ twice.
  if (!item || item->Selected()) return;
  const bool had = !selection_.empty();
  selection_.push_back(item);
  item->SetBit(CBxListBoxItem::kSelected, true);
  InvalidateItem(item, true);
  // The first item of a selection is announced as a new selection, later ones as additions to it.
  host_->SelectionEvent(item, had ? EVENT_OBJECT_SELECTIONADD : EVENT_OBJECT_SELECTION);
}

void CBxListBoxItemView::Deselect(CBxListBoxItem* item) {
  if (!item) return;
  auto it = std::find(selection_.begin(), selection_.end(), item);
  const bool was = it != selection_.end();
  if (was) selection_.erase(it);
  item->SetBit(CBxListBoxItem::kSelected, false);
  InvalidateItem(item, true);
  // The bit is cleared and the item redrawn in either case, but a removal event goes out just for
  // an item that really was in the list.
  if (was) host_->SelectionEvent(item, EVENT_OBJECT_SELECTIONREMOVE);
}

void CBxListBoxItemView::SelectRange(CBxListBoxItem* a, CBxListBoxItem* b) {
  if (!a || !b) return;
  // The two ends may come in either order.
  const int from = std::min(IndexOf(a), IndexOf(b)), to = std::max(IndexOf(a), IndexOf(b));
  for (int i = from; i <= to; ++i) Select(ItemAt(i));
}

void CBxListBoxItemView::DeselectRange(CBxListBoxItem* a, CBxListBoxItem* b) {
  if (!a || !b) return;
  const int from = std::min(IndexOf(a), IndexOf(b)), to = std::max(IndexOf(a), IndexOf(b));
  std::vector<CBxListBoxItem*> gone;
  for (int i = from; i <= to; ++i) {
    CBxListBoxItem* item = ItemAt(i);
    if (item && item->Selected()) gone.push_back(item);
  }
  DeselectAll(gone);
}

void CBxListBoxItemView::DeselectAll(const std::vector<CBxListBoxItem*>& gone) {
  // One pass over the selection for the whole batch, not one per item.
  for (CBxListBoxItem* item : gone) item->SetBit(CBxListBoxItem::kSelected, false);
  selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                  [](const CBxListBoxItem* item) { return !item->Selected(); }),
                   selection_.end());
  // Events follow once selection_ is final, so a handler that looks at the selection sees the
  // result of the whole batch. The bits had to be cleared before that because remove_if uses them
  // as its mark.
  for (CBxListBoxItem* item : gone) {
    InvalidateItem(item, true);
    host_->SelectionEvent(item, EVENT_OBJECT_SELECTIONREMOVE);
  }
}

void CBxListBoxItemView::ClearSelection() {
  // The list is moved out first, so selection_ is already empty while the events are sent.
  const std::vector<CBxListBoxItem*> selected = std::move(selection_);
  selection_.clear();
  for (CBxListBoxItem* item : selected) {
    item->SetBit(CBxListBoxItem::kSelected, false);
    InvalidateItem(item, true);
    host_->SelectionEvent(item, EVENT_OBJECT_SELECTIONREMOVE);
  }
}

void CBxListBoxItemView::ForgetSelection() {
  ClearSelection();
  anchor_ = caret_ = nullptr;
}

void CBxListBoxItemView::TrimSelectionToAnchorRange() {
  if (selection_.empty() || !anchor_ || !caret_) return;
  const int low = std::min(IndexOf(anchor_), IndexOf(caret_));
  const int high = std::max(IndexOf(anchor_), IndexOf(caret_));
  // Collected first because DeselectAll changes selection_, which this loop is walking. With the
  // anchor at 3, the caret at 6 and items 1, 4 and 6 selected, item 1 goes.
  std::vector<CBxListBoxItem*> gone;
  for (CBxListBoxItem* item : selection_) {
    if (IndexOf(item) < low || IndexOf(item) > high) gone.push_back(item);
  }
  DeselectAll(gone);
}

void CBxListBoxItemView::ExtendSelectionTo(CBxListBoxItem* item) {
  if (!item) return;
  // Without an anchor the item starts a new range as both of its ends.
  if (!anchor_) {
    anchor_ = caret_ = item;
    Select(item);
    return;
  }
  if (!caret_) caret_ = anchor_;
  const int a = IndexOf(anchor_), c = IndexOf(caret_), i = IndexOf(item);
  if (i == c) return;
  // The range runs from anchor to caret, and just the items that differ are touched. Crossing the
  // anchor clears one side and selects the other: anchor 5, caret 8 and item 2 deselect 6 to 8 and
  // select 2 to 4, while 5 stays selected.
  if (c > a && i < a) {
    DeselectRange(Next(anchor_), caret_);
    SelectRange(item, Prev(anchor_));
  } else if (c < a && i > a) {
    DeselectRange(caret_, Prev(anchor_));
    SelectRange(Next(anchor_), item);
  } else if (c <= a && i < c) {
    // Growing upwards adds the new part: anchor 5, caret 3 and item 1 select 1 and 2.
    SelectRange(item, Prev(caret_));
  } else if (c < a && c < i && i <= a) {
    // Coming back towards the anchor drops the part left behind: anchor 5, caret 2 and item 4
    // deselect 2 and 3. The next case does the same from below.
    DeselectRange(caret_, Prev(item));
  } else if (c > a && a <= i && i < c) {
    DeselectRange(Next(item), caret_);
  } else if (c >= a && i > c) {
    SelectRange(Next(caret_), item);
  }
  caret_ = item;
}

bool CBxListBoxItemView::Holds(const CBxListBoxItem* item) const {
  if (!item) return false;
  // Looks up the address without reading through it, so the question may be asked about an item
  // that has already been deleted. The set is rebuilt when changes_ has moved on since the last
  // call, which keeps repeated calls in a loop cheap.
  if (heldAt_ != changes_) {
    held_.clear();
    for (const auto& own : items_) held_.insert(own.get());
    heldAt_ = changes_;
  }
  return held_.count(item) != 0;
}

bool CBxListBoxItemView::ToggleCheck(CBxListBoxItem* item) {
  if (!item) return true;
  const bool state = !item->Checked();
  // The host can refuse the change, and the false return then stops a batch in
  // SetCheckOfSelection. An item that the handler removed counts as done, not as refused.
  if (!host_->CheckChanging(item, state)) return false;
  if (!Holds(item)) return true;
  item->SetBit(CBxListBoxItem::kChecked, state);
  InvalidateCheckBox(item);
  return host_->CheckChanged(item);
}

bool CBxListBoxItemView::SetCheckOfSelection(bool state) {
  // A handler may change the selection or take its items: go through the
  // items selected at the start that are still there.
  const std::vector<CBxListBoxItem*> selected = selection_;
  for (CBxListBoxItem* item : selected) {
    if (!Holds(item)) continue;
    // ToggleCheck inverts, so items already in the wanted state are skipped. Disabled ones keep
    // their check.
    if (item->Enabled() && item->Checked() != state && !ToggleCheck(item)) return false;
  }
  return true;
}

bool CBxListBoxItemView::AnySelectedChecked() {
  // Has a side effect: with nothing selected the focus item is selected first, so that the key
  // then acts on it.
  if (selection_.empty() && Focus()) Select(Focus());
  return std::any_of(selection_.begin(), selection_.end(),
                     [](const CBxListBoxItem* item) { return item->Checked(); });
}

// ---- keys ----

void CBxListBoxItemView::OnKeyDown(UINT key) {
  if (items_.empty()) return;
  // Bit 1 stands for Shift and bit 2 for Ctrl; both together give 3.
  const int shift = (::GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (::GetKeyState(VK_CONTROL) < 0 ? 2 : 0);
  const bool moves = SingleSelected() || Extended();
  switch (key) {
    case VK_SPACE:
      Space();
      return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
      if (key == VK_PRIOR) PageUp(shift);
      if (key == VK_NEXT) PageDown(shift);
      if (key == VK_END) MoveEnd(shift);
      if (key == VK_HOME) MoveHome(shift);
      SetSelected(true);
      return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (!moves) {
        // The first arrow only chooses the focus item.
        SetSelected(true);
        EnsureFocusVisible();
      } else if ((key == VK_LEFT || key == VK_RIGHT) && (style & kAutoExtent)) {
        key == VK_LEFT ? ScrollLeft() : ScrollRight();
      } else if (key == VK_LEFT) {
        MoveLeft(shift);
      } else if (key == VK_RIGHT) {
        MoveRight(shift);
      } else if (key == VK_UP) {
        MoveUp(shift);
      } else {
        MoveDown(shift);
      }
      return;
    default:
      return;
  }
}

void CBxListBoxItemView::SelectTarget(CBxListBoxItem* target, int shift) {
  if (!Extended() || !target || target == Focus()) return;
  if (shift & 1) {
    // Shift alone first drops selected items outside the range from anchor to caret; with Ctrl
    // held as well they stay selected.
    if (!(shift & 2)) TrimSelectionToAnchorRange();
    ExtendSelectionTo(target);
  } else {
    // A plain move starts a new range at the target and leaves it as the sole selected item.
    SetAnchor(target);
    ClearSelection();
    Select(target);
  }
}

void CBxListBoxItemView::Arrow(Neighbour neighbour, int shift, bool backwards) {
  CBxListBoxItem* focus = Focus();
  if (!focus || CellCount() == 0) return;
  CBxListBoxItem* target = (this->*neighbour)(focus);
  if (!target) return;
  SelectTarget(target, shift);
  // If the focus item was scrolled out of view, the move brings the view back to it instead of
  // scrolling by row differences.
  if (!Visible(focus)) {
    if (target != focus) SetFocusItem(focus, target, Visible(target));
    EnsureFocusVisible();
    return;
  }
  if (target == focus) return;
  if (Visible(target)) {
    SetFocusItem(focus, target, true);
    return;
  }
  SetFocusItem(focus, target, false);
  // The old focus cell is drawn as it now is before the rows move with it;
  // the target comes into view in the uncovered strip.
  InvalidateItem(focus, false);
  if (HWND window = Window()) ::UpdateWindow(window);
  const int s = Step();
  // Rows count from 1. In one column with top index 10, target 8 gives rows 9 and 11, so the view
  // scrolls up 2. With 5 rows shown and target 15, row 16 lies one past the last visible row 15,
  // so it scrolls down 1.
  const int targetRow = (s + IndexOf(target)) / s, topRow = (s + TopIndex()) / s;
  if (backwards) {
    const int rows = topRow - targetRow;
    if (ScrollUpRows(rows)) ScrollPixels(0, rows * LineHeight(), true);
  } else {
    const int rows = targetRow - (topRow + Rows() - 1);
    if (ScrollDownRows(rows)) ScrollPixels(0, -rows * LineHeight(), true);
  }
}

void CBxListBoxItemView::MoveFocusTo(CBxListBoxItem* target, int shift) {
  SelectTarget(target, shift);
  if (target != Focus()) SetFocusItem(Focus(), target, true);
}

void CBxListBoxItemView::MoveHome(int shift) {
  if (items_.empty() || CellCount() == 0) return;
  CBxListBoxItem* first = ItemAt(0);
  // The view is moved before the focus, so that the first item has a cell when the focus change
  // redraws it.
  if (TopItem() != first) {
    SetTopItem(first);
    InvalidateItemsArea();
  }
  MoveFocusTo(first, shift);
}

void CBxListBoxItemView::MoveEnd(int shift) {
  if (items_.empty() || CellCount() == 0) return;
  CBxListBoxItem* top = LastPageTop();
  if (TopItem() != top) {
    SetTopItem(top);
    InvalidateItemsArea();
  }
  MoveFocusTo(ItemAt(Count() - 1), shift);
}

CBxListBoxItem* CBxListBoxItemView::ReplaceDisabled(CBxListBoxItem* target, CBxListBoxItem* focus,
                                                    bool downFirst) {
  if (target->Enabled()) return target;
  CBxListBoxItem* other = downFirst ? EnabledBelow(target) : EnabledAbove(target);
  // If the search leads back to the focus item, the key would do nothing, so the other direction
  // is tried. A result equal to the target means that no enabled item was found, and null tells
  // the caller to stay put.
  if (other == focus) other = downFirst ? EnabledAbove(target) : EnabledBelow(target);
  return other == target ? nullptr : other;
}

void CBxListBoxItemView::PageUp(int shift) {
  CBxListBoxItem* focus = Focus();
  if (!focus || CellCount() == 0) return;
  if (Rows() < 2) {
    MoveUp(shift);
    return;
  }
  // A page is one row less than the view, so one row stays as context. With 3 columns, 5 rows and
  // focus 20, e is 12, the target is 8 and the top is 6, the start of its row. Focus 7 is less
  // than 12, so the target is 7 % 3 = 1, the same column in the first row.
  const int c = Step(), d = IndexOf(focus), e = (Rows() - 1) * c;
  int top = d < e ? 0 : c * ((d - e) / c);
  CBxListBoxItem* target = ItemAt(d < e ? d % c : d - e);
  if (!target) target = ItemAt(0);
  target = ReplaceDisabled(target, focus, true);
  if (!target) return;
  if (!Visible(target)) top = d < e ? 0 : c * (IndexOf(target) / c);
  if (top != TopIndex()) {
    SetTopItem(ItemAt(top));
    InvalidateItemsArea();
  }
  MoveFocusTo(target, shift);
}

void CBxListBoxItemView::PageDown(int shift) {
  CBxListBoxItem* focus = Focus();
  if (!focus || CellCount() == 0) return;
  if (Rows() < 2) {
    MoveDown(shift);
    return;
  }
  const int c = Step(), d = IndexOf(focus), e = (Rows() - 1) * c;
  CBxListBoxItem* target = ItemAt(d + e);
  // Past the end, the last item is the target.
  if (!target) target = ItemAt(Count() - 1);
  target = ReplaceDisabled(target, focus, false);
  if (!target) return;
  const int last = IndexOf(LastPageTop());
  // The top never goes beyond the last page's top, so the end of the list fills the view. With 3
  // columns, 5 rows and focus 7, the target is 19; if it is hidden, the top becomes 3 * ((19 - 12)
  // / 3) = 6.
  const int top = Visible(target) ? std::min(last, c * (d / c))
                                  : std::min(last, c * (std::max(0, IndexOf(target) - e) / c));
  if (top != TopIndex()) {
    SetTopItem(ItemAt(top));
    InvalidateItemsArea();
  }
  MoveFocusTo(target, shift);
}

void CBxListBoxItemView::Space() {
  if (!CheckBoxMode() || !Focus()) return;
  if (Extended()) {
    // If one or more selected items are checked, the key unchecks the selection; if none is, it
    // checks it.
    SetCheckOfSelection(!AnySelectedChecked());
  } else {
    ToggleCheck(Focus());
  }
}

// ---- mouse ----

void CBxListBoxItemView::OnButtonDown(UINT flags, int x, int y) {
  // Capture keeps mouse moves coming while the pointer is outside the window, which the automatic
  // scrolling needs. OnButtonUp releases it.
  if (HWND window = Window()) ::SetCapture(window);
  const POINT point{x, y};
  const CBxItemCell* cell = Grid()->HitTest(point);
  auto* item = cell ? static_cast<CBxListBoxItem*>(cell->item) : nullptr;
  if (!item || !item->Enabled()) return;
  if (CheckBoxMode()) {
    const RECT box = CheckBoxRectOfCell(*cell);
    const bool inside = ::PtInRect(&box, point) != FALSE;
    // In this mode a click anywhere on the item toggles its check and then goes on to select it.
    // In the other check-box modes just the box toggles, and the click ends there without moving
    // the focus.
    if (Mode() == 1) {
      // The handlers of the check events may take the item or the window.
      if (!ToggleCheck(item) || !Holds(item) || !item->Enabled()) return;
    } else if (inside) {
      if (Extended() && item->Selected()) {
        // A click on the box of a selected item gives the whole selection the clicked item's new
        // state, so mixed checks become equal.
        SetCheckOfSelection(!item->Checked());
      } else {
        ToggleCheck(item);
      }
      return;
    }
  }
  if (Extended()) {
    if (flags & MK_SHIFT) {
      if (!(flags & MK_CONTROL)) TrimSelectionToAnchorRange();
      ExtendSelectionTo(item);
    } else {
      SetAnchor(item);
      if (flags & MK_CONTROL) {
        item->Selected() ? Deselect(item) : Select(item);
      } else {
        ClearSelection();
        Select(item);
      }
    }
    if (item != Focus()) SetFocusItem(Focus(), item, true);
    return;
  }
  if (SingleSelected()) {
    if (item != Focus()) SetFocusItem(Focus(), item, true);
  } else {
    // SetSelected moves the focus without redrawing, so the old focus cell has to be marked for
    // repainting here.
    InvalidateItem(Focus(), true);
  }
  SetSelected(true, item);
}

void CBxListBoxItemView::OnMouseMove(UINT flags, int x, int y) {
  if (!(flags & MK_LBUTTON)) return;
  const POINT point{x, y};
  // Comes before the hit test, because a pointer outside the area may hit no item and would end
  // the method before the timers are set.
  AutoScrollCheck(point);
  const CBxItemCell* cell = Grid()->HitTest(point);
  auto* item = cell ? static_cast<CBxListBoxItem*>(cell->item) : nullptr;
  if (!item || !item->Enabled()) return;
  if (CheckBoxMode()) {
    const RECT box = CheckBoxRectOfCell(*cell);
    if (::PtInRect(&box, point)) return;
  }
  if (Extended()) ExtendSelectionTo(item);
  if (Focus()) SetFocusItem(Focus(), item, true);
}

void CBxListBoxItemView::AutoScrollCheck(POINT point) {
  HWND window = Window();
  CBxListBoxItem* focus = Focus();
  if (!window || CellCount() == 0 || !focus || !Visible(focus)) return;
  RECT area{};
  GetArea(&area);
  const bool withinX = point.x >= area.left && point.x < area.right;
  const bool withinY = point.y >= area.top && point.y < area.bottom;
  UINT run = 0;
  CBxListBoxItem* next = nullptr;
  // A pointer diagonally outside a corner matches none of the four cases, so run stays 0 and the
  // timers stop.
  if (point.y < area.top && withinX) {
    run = kTimerScrollUp;
    next = EnabledAbove(focus);
  } else if (point.y >= area.bottom && withinX) {
    run = kTimerScrollDown;
    next = EnabledBelow(focus);
  } else if (point.x < area.left && withinY) {
    run = kTimerScrollLeft;
    next = EnabledLeft(focus);
  } else if (point.x >= area.right && withinY) {
    run = kTimerScrollRight;
    next = EnabledRight(focus);
  }
  // Relies on the four timer ids being consecutive from up to right.
  for (UINT timer = kTimerScrollUp; timer <= kTimerScrollRight; ++timer) {
    if (timer != run) ::KillTimer(window, timer);
  }
  if (run == 0) return;
  // If the next item is the focus itself, there is nowhere left to go. If it is visible, the mouse
  // can reach it without scrolling.
  if (next == focus || Visible(next)) {
    ::KillTimer(window, run);
  } else {
    ::SetTimer(window, run, kAutoScrollMs, nullptr);
  }
}

void CBxListBoxItemView::AutoScrollStep(UINT timer) {
  HWND window = Window();
  CBxListBoxItem* focus = Focus();
  if (!window || !IsScrollTimer(timer) || !focus) return;
  // Passing the Shift bit makes a timer step extend the range from the anchor, as dragging does.
  const int shift = Extended() ? 1 : 0;
  // The order must match that of the timer ids, since the id minus kTimerScrollUp is the index.
  const Neighbour ways[] = {&CBxListBoxItemView::EnabledAbove, &CBxListBoxItemView::EnabledBelow,
                            &CBxListBoxItemView::EnabledLeft, &CBxListBoxItemView::EnabledRight};
  const Neighbour way = ways[timer - kTimerScrollUp];
  Arrow(way, shift, timer == kTimerScrollUp || timer == kTimerScrollLeft);
  CBxListBoxItem* now = Focus();
  CBxListBoxItem* next = now ? (this->*way)(now) : nullptr;
  if (!now || next == now || Visible(next)) ::KillTimer(window, timer);
}

void CBxListBoxItemView::OnButtonUp() {
  HWND window = Window();
  if (!window) return;
  if (::GetCapture() == window) ::ReleaseCapture();
  for (UINT timer = kTimerScrollUp; timer <= kTimerScrollRight; ++timer) ::KillTimer(window, timer);
}

// ---- incremental search ----

void CBxListBoxItemView::SearchInput(WCHAR c) {
  // The range test comes first because isalnum and ispunct are undefined for values that do not
  // fit an unsigned char.
  const bool counts =
      c < 128 && (std::isalnum(static_cast<int>(c)) != 0 || std::ispunct(static_cast<int>(c)) != 0);
  if (!counts) {
    ClearSearchText();
    return;
  }
  const WCHAR code = MiscCharToCode335(TexCharCode(c));
  // Typing the same single character again restarts the search instead of looking for it doubled.
  // As ClearSearchText also drops the search-from-focus bit, the search starts after the focus
  // item, so repeated presses walk through the matches.
  if (search_.size() == 1 && search_[0] == code) {
    ClearSearchText();
    if (HWND window = Window()) ::KillTimer(window, kTimerSearch);
  }
  search_.push_back(code);
  host_->SearchTextChanged(search_);
  CBxListBoxItem* focus = Focus();
  CBxListBoxItem* start = (style & kSearchFromFocus) && focus ? focus : Next(focus);
  CBxListBoxItem* match = host_->SearchMatch(search_, start);
  if (!match) {
    // After a miss the next character starts a new search. The text is emptied directly here,
    // without another SearchTextChanged call.
    search_.clear();
    return;
  }
  SetSelected(true);
  if (Extended()) {
    ClearSelection();
    Select(match);
  }
  SetFocusItem(Focus(), match, true);
  EnsureFocusVisible();
}

void CBxListBoxItemView::ClearSearchText() {
  search_.clear();
  host_->SearchTextChanged(search_);
  style &= ~kSearchFromFocus;
}

// ---- scrolling ----

CBxListBoxItemScroller::CBxListBoxItemScroller(CBxListBoxItemView* view)
    : CBxItemScroller(view), view_(view) {}

void CBxListBoxItemScroller::LineDown() {
  CBxListBoxItemView& v = *view_;
  if (v.CellCount() == 0) return;
  auto* last = static_cast<CBxListBoxItem*>(v.Cell(v.CellCount() - 1)->item);
  // An empty last cell means the list already ends inside the view.
  if (!last) return;
  // The second test covers a short last row: nothing may lie straight below the last cell's item
  // although more items follow it.
  if ((v.ItemBelow(last) || last != v.ItemAt(v.Count() - 1)) && v.ScrollDownRows(1)) {
    v.ScrollPixels(0, -v.LineHeight(), true);
  }
}

void CBxListBoxItemScroller::PageUp() {
  CBxListBoxItemView& v = *view_;
  if (!v.TopItem()) return;
  const int t = v.TopIndex(), c = std::max(1, v.Columns()), rows = v.Rows();
  int top = 0;
  if (rows <= 1) {
    if (t < c) return;
    top = t - c;
  } else {
    // Keeps one row of the old page in view. With 3 columns and 5 rows, top 21 goes to 21 - 12 =
    // 9, and top 6 goes to 0.
    top = t < (rows - 1) * c ? 0 : t - (rows - 1) * c;
  }
  if (top == t) return;
  v.SetTopItem(v.ItemAt(top));
  v.InvalidateItemsArea();
}

void CBxListBoxItemScroller::PageDown() {
  CBxListBoxItemView& v = *view_;
  CBxListBoxItem* top = v.TopItem();
  if (!top) return;
  CBxListBoxItem* last = v.LastPageTop();
  CBxListBoxItem* target = nullptr;
  if (v.Rows() <= 1) {
    if (top == last) return;
    target = v.ItemBelow(top);
  } else {
    // In one column with 10 rows and a last page starting at 90, top 20 makes the item of the last
    // cell, 29, the new top. From top 85 that would pass the last page, so 90 is used.
    target = v.IndexOf(last) < v.TopIndex() + v.Rows() - 1
                 ? last
                 : static_cast<CBxListBoxItem*>(v.Cell(v.CellCount() - 1)->item);
  }
  if (!target || target == top) return;
  v.SetTopItem(target);
  v.InvalidateItemsArea();
}

void CBxListBoxItemScroller::ScrollTo(int position) {
  CBxListBoxItemView& v = *view_;
  if (v.Count() == 0 || v.CellCount() == 0) return;
  CBxListBoxItem* item = v.ItemAt(position);
  if (!item || item == v.TopItem()) return;
  const int s = std::max(1, v.Columns());
  // The distance is measured in rows from the top index before and after SetTopItem. Going from
  // row 10 to row 13 moves the pixels up by three line heights.
  const int before = v.TopIndex() / s;
  v.SetTopItem(item);
  // A move by fewer rows than are shown keeps the rows still in view.
  const int rows = v.TopIndex() / s - before;
  if (std::abs(rows) < v.Rows()) {
    v.ScrollPixels(0, -rows * v.LineHeight(), true);
  } else {
    v.InvalidateItemsArea();
  }
}

void CBxListBoxItemView::SetOffset(int offset) {
  // The offset is how far the content is shifted to the left, as zero or a negative number; a
  // positive one would open a gap at the left edge.
  if (offset > 0 || offset == offset_) return;
  offset_ = offset;
}

void CBxListBoxItemView::ScrollLeft() {
  // Stops at the left edge: with offset -5 and a step of 10, the content moves 5.
  const int step = std::min(host_->HorizontalStep(), -offset_);
  if (step < 1) return;
  ScrollSideways(step);
}

void CBxListBoxItemView::ScrollSideways(int step) {
  // The focus mark would move with the pixels and be cut: it is taken off
  // first and its cell drawn again afterwards.
  HWND window = Window();
  // ToggleFocusMark stands last in the chain, so it draws just when the other tests pass, and its
  // result tells whether a mark has to be restored afterwards.
  const bool mark = window && ::GetFocus() == window && !::GetUpdateRect(window, nullptr, FALSE) &&
                    ToggleFocusMark();
  SetOffset(offset_ + step);
  ScrollPixels(step, 0, true);
  if (mark) {
    InvalidateItem(Focus(), false);
    ::UpdateWindow(window);
  }
}

void CBxListBoxItemView::ScrollRight() {
  RECT area{};
  GetArea(&area);
  const int w = area.right - area.left;
  int step = host_->HorizontalStep();
  // Shortens the last step so that the content ends 2 pixels inside the right edge. For width 100,
  // extent 150, offset -45 and step 10, the step becomes 7 and the offset -52. Content narrower
  // than the area gives a step below 1 and no scroll.
  if (!(w + step - offset_ < extent)) step = offset_ + extent - w + 2;
  if (step < 1) return;
  ScrollSideways(-step);
}

// ---- paint ----

namespace {

void FillWithColour(HDC dc, const RECT& rect, int colour) {
  ::FillRect(dc, &rect, ::GetSysColorBrush(colour));
}

}  // namespace

void CBxListBoxItemView::Paint(HDC dc, const RECT& update, const RECT& clip) {
  HWND window = Window();
  HGDIOBJ oldFont = ::SelectObject(dc, host_->TextFont());
  ItemViewEngine::Paint(dc, update, clip);
  const RECT corner = scroller_->Corner();
  // The corner rectangle is empty when there is nothing to fill.
  if (corner.right > corner.left) FillWithColour(dc, corner, COLOR_BTNFACE);
  const auto* first = Cell(0);
  if (items_.empty() && first) {
    RECT area{};
    GetArea(&area);
    // The text for an empty list takes one row's height but the full width of the area, across the
    // columns.
    const RECT row{area.left, area.top, area.right,
                   area.top + (first->rect.bottom - first->rect.top)};
    const CString& text = host_->NoEntryText();
    if (!text.IsEmpty()) {
      const bool enabled = window && ::IsWindowEnabled(window);
      const COLORREF oldText =
          ::SetTextColor(dc, ::GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      const COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
      const int oldMode = ::SetBkMode(dc, OPAQUE);
      ::ExtTextOutW(dc, row.left, row.top, ETO_CLIPPED, &row, text, text.GetLength(), nullptr);
      ::SetBkMode(dc, oldMode);
      ::SetBkColor(dc, oldBack);
      ::SetTextColor(dc, oldText);
    }
    // An empty list has no focus item to carry the mark, so the row of text shows that the window
    // has the focus.
    if (window && ::GetFocus() == window) {
      // DrawFocusRect depends on the text and background colours of the device context, so it gets
      // plain black and white, and the old colours are put back.
      const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
      const COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
      ::DrawFocusRect(dc, &row);
      ::SetBkColor(dc, oldBack);
      ::SetTextColor(dc, oldText);
    }
  }
  ::SelectObject(dc, oldFont);
}

bool CBxListBoxItemView::ToggleFocusMark() {
  HWND window = Window();
  const int pos = VisiblePos(Focus());
  if (!window || pos < 0 || !Painter()) return false;
  HDC dc = ::GetDC(window);
  if (!dc) return false;
  // Draws straight to the window, outside a paint cycle. ScrollSideways relies on a second drawing
  // over the same place taking the mark off.
  Painter()->DrawFocus(dc, *Cell(pos));
  ::ReleaseDC(window, dc);
  return true;
}

// ---- content ----

void CBxListBoxItemView::ResetContent() {
  SetOffset(0);
  extent = 0;
  // Runs while the items still exist, because it may pass the focus item to the host.
  SetSelected(false);
  search_.clear();
  style &= ~kSearchFromFocus;
  // The items are about to be deleted, so the list is emptied without clearing their bits or
  // sending removal events.
  selection_.clear();
  anchor_ = caret_ = nullptr;
  // The engine's version is used so that the host gets no FocusChanged for an item about to go.
  ItemViewEngine::SetFocusItem(Focus(), nullptr, false);
  autoCurrent = false;
  // The cells go before the items they point at; Layout builds them again for the empty list.
  Grid()->Cells().clear();
  items_.Clear();
  ++changes_;
  grid_->ForgetTop();
  Layout();
}
