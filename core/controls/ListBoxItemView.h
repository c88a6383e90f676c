// The list box's item view: its text items, the grid of cells the items
// show in (rows of one or more cells, laid out from the list box font),
// the focus item, the single and the extended selection, check boxes,
// keyboard and mouse handling, incremental search and the paint loop.
//
// The view is windowless: the list box forwards its messages to it and
// answers the view's notices (focus, check and selection changes, the
// column positions, the search match) through CBxListBoxViewHost.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ItemViewEngine.h"
#include "ListBoxItemSequence.h"
#include "ListItem.h"
#include "bwtex/TexFont.h"
#include "zidu/ZString.h"

// One text item: its insertion index (CbxListItem::index), its state and
// its column texts (text 0 the whole text given when adding).
class CBxListBoxItem : public CbxListItem {
  DECLARE_DYNCREATE(CBxListBoxItem)

 public:
  static constexpr uint32_t kEnabled = 0x1;
  static constexpr uint32_t kChecked = 0x2;
  static constexpr uint32_t kSelected = 0x4;

  // An item without text.
  CBxListBoxItem() : CBxListBoxItem(nullptr) {}
  explicit CBxListBoxItem(LPCWSTR text);

  bool Enabled() const { return (state & kEnabled) != 0; }
  bool Checked() const { return (state & kChecked) != 0; }
  bool Selected() const { return (state & kSelected) != 0; }
  void SetBit(uint32_t bit, bool on) { state = on ? (state | bit) : (state & ~bit); }

  // Text n; null when the item has none there.
  const CString* Text(size_t n) const;
  // Sets text n (null stores an empty text); the array grows as needed.
  void SetText(size_t n, LPCWSTR text);
  // Frees texts 1..n (the sub-column texts).
  void ClearSubTexts();
  size_t TextSlots() const { return texts_.size(); }

  uint32_t state = kEnabled;

 private:
  friend class CBxListBoxItemSequence;
  std::vector<std::unique_ptr<CString>> texts_;
  // Where the item's sequence keeps it: the block and the place in it.
  const CBxListBoxItemSequence::Block* block_ = nullptr;
  int slot_ = -1;
};

// What the view asks of the list box and tells it.
class CBxListBoxViewHost {
 public:
  virtual ~CBxListBoxViewHost() = default;
  virtual void FocusChanged(CBxListBoxItem* oldItem, CBxListBoxItem* newItem) = 0;
  // The check notices fire into the dialog, whose handler may take items
  // away or close the dialog with the list: false when the list's window
  // is gone (the view and the list with it), and then nothing more of
  // either may be touched.
  virtual bool CheckChanging(CBxListBoxItem* item, bool state) = 0;
  virtual bool CheckChanged(CBxListBoxItem* item) = 0;
  virtual void SelectionChanged(CBxListBoxItem* off, CBxListBoxItem* on, bool selected) = 0;
  virtual void SelectionEvent(CBxListBoxItem* item, DWORD event) = 0;
  virtual void SearchTextChanged(const std::u16string& text) = 0;
  // The first item from start on (wrapping) whose folded text begins with
  // the folded text; null when none does.
  virtual CBxListBoxItem* SearchMatch(const std::u16string& text, CBxListBoxItem* start) = 0;
  // The pixel position of column n from an item's left edge; -1 past the
  // last.
  virtual int ColumnPosition(int n) = 0;
  // The pixels one Left or Right press scrolls.
  virtual int HorizontalStep() = 0;
  virtual const CString& NoEntryText() = 0;
  // The font the list box draws and measures with.
  virtual HFONT TextFont() = 0;
  // The text-output context and its font the item texts are drawn with.
  virtual HTEXCONTEXT TextContext() = 0;
  virtual HTEXFONT TextOutputFont() = 0;
  // The top item or the number of cells changed.
  virtual void GridChanged() {}
};

class CBxListBoxItemView;

// The list box's grid: its rows from the list box font's height (or a
// fixed number of rows the font fits), its columns of equal width, the
// enabled neighbours and the check-box part of a cell. Every change of the
// top item or the cells is passed on to the list box (its scroll bars
// follow).
class CBxListBoxItemGrid : public CBxItemGrid {
 public:
  CBxListBoxItemGrid(CBxListBoxItemView* view, CBxListBoxViewHost* host, const CBxItemList* items)
      : CBxItemGrid(items), view_(view), host_(host) {}

  // Only while the host window exists; fills the cells from the top item.
  void Layout() override;
  // Only in fixed-rows mode and for n above 0.
  void SetRows(int n) override;
  int LineHeight() const { return lineHeight_; }
  int ItemWidth() const { return itemWidth_; }
  bool FixedRows() const { return fixedRows_; }
  void SetFixedRows(bool fixed) { fixedRows_ = fixed; }
  // The nearest enabled item that way: straight above or below, else (up
  // and down) the first enabled item of an earlier or the last of a later
  // row; the item itself when there is none.
  CBxListBoxItem* EnabledAbove(CBxListBoxItem* item) const;
  CBxListBoxItem* EnabledBelow(CBxListBoxItem* item) const;
  CBxListBoxItem* EnabledLeft(CBxListBoxItem* item) const;
  CBxListBoxItem* EnabledRight(CBxListBoxItem* item) const;
  // The check box part of a visible item's cell in a check-box mode; an
  // empty rectangle otherwise.
  RECT CheckBoxRectOfCell(const CBxItemCell& cell) const;
  RECT CheckBoxRectOfItem(const CbxListItem* item) const;

 protected:
  void CellsFilled() override;

 private:
  CBxListBoxItemView* view_;
  CBxListBoxViewHost* host_;
  int lineHeight_ = 0;
  int itemWidth_ = 0;
  bool fixedRows_ = false;
};

// The list box's scroll commands: a line down while the last cell's item
// is not the last item, pages of (rows - 1) rows, and a thumb position
// that moves the rows still in view as pixels.
class CBxListBoxItemScroller : public CBxItemScroller {
 public:
  explicit CBxListBoxItemScroller(CBxListBoxItemView* view);
  void LineDown() override;
  void PageDown() override;
  void PageUp() override;
  void ScrollTo(int position) override;

 private:
  CBxListBoxItemView* view_;
};

class CBxListBoxItemView : public ItemViewEngine {
 public:
  // Style bits.
  static constexpr uint32_t kSortMask = 0x3;
  static constexpr uint32_t kModeMask = 0xC;
  static constexpr int kModeShift = 2;
  static constexpr uint32_t kIncrementalSearch = 0x10;
  static constexpr uint32_t kVerticalBar = 0x20;
  static constexpr uint32_t kHorizontalBar = 0x40;
  static constexpr uint32_t kAutoExtent = 0x80;
  static constexpr uint32_t kSingleSelected = 0x100;
  static constexpr uint32_t kSearchFromFocus = 0x200;

  // The window's timers: while a drag is held outside the items, one of
  // four scrolls every 30 ms (up, down, left, right); a typed search
  // text is forgotten 1 s after its last letter.
  static constexpr UINT kTimerScrollUp = 1;
  static constexpr UINT kTimerScrollDown = 2;
  static constexpr UINT kTimerScrollLeft = 3;
  static constexpr UINT kTimerScrollRight = 4;
  static constexpr UINT kTimerSearch = 5;
  static constexpr UINT kAutoScrollMs = 30;
  static constexpr UINT kSearchTimeoutMs = 1000;
  static bool IsScrollTimer(UINT_PTR timer) {
    return timer >= kTimerScrollUp && timer <= kTimerScrollRight;
  }

  explicit CBxListBoxItemView(CBxListBoxViewHost* host);
  ~CBxListBoxItemView() override;

  // ---- items ----
  int Count() const { return items_.size(); }
  CBxListBoxItem* ItemAt(int display) const;
  // The item's display index; -1 for null.
  int IndexOf(const CbxListItem* item) const;
  // Inserts at a display position (Count() appends).
  void Insert(std::unique_ptr<CBxListBoxItem> item, int display);
  // Unlinks and deletes the item: the focus, anchor, caret and selection
  // lose it; the grid is filled again from its top.
  void Remove(CBxListBoxItem* item);
  // Rebuilds the display order from a new order of the same items.
  void Reorder(std::vector<std::unique_ptr<CBxListBoxItem>> order);
  std::vector<std::unique_ptr<CBxListBoxItem>> TakeItems();
  const CBxListBoxItemSequence& Items() const { return items_; }
  // Next after the last is the first; Prev before the first the last.
  CBxListBoxItem* Next(const CBxListBoxItem* item) const {
    return static_cast<CBxListBoxItem*>(items_.Next(item));
  }
  CBxListBoxItem* Prev(const CBxListBoxItem* item) const {
    return static_cast<CBxListBoxItem*>(items_.Prev(item));
  }
  CBxListBoxItem* Focus() const { return static_cast<CBxListBoxItem*>(FocusItem()); }

  // ---- style ----
  uint32_t style = kVerticalBar;
  int Mode() const { return static_cast<int>((style & kModeMask) >> kModeShift); }
  bool CheckBoxMode() const { return Mode() != 0; }
  bool Extended() const { return Mode() == 2; }
  bool SingleSelected() const { return (style & kSingleSelected) != 0; }

  // ---- grid ----
  CBxListBoxItemScroller& ListScroller() const { return *scroller_; }
  CBxItemScroller* Scroller() const override { return scroller_.get(); }
  void Layout() { grid_->Layout(); }
  int Rows() const { return grid_->Rows(); }
  int Columns() const { return grid_->Columns(); }
  int LineHeight() const { return grid_->LineHeight(); }
  int ItemWidth() const { return grid_->ItemWidth(); }
  bool FixedRows() const { return grid_->FixedRows(); }
  void SetFixedRows(bool fixed) { grid_->SetFixedRows(fixed); }
  void SetRows(int n) { grid_->SetRows(n); }
  void SetColumns(int n) { grid_->SetColumns(n); }
  int CellCount() const { return grid_->CellCount(); }
  const CBxItemCell* Cell(int i) const { return grid_->CellAt(i); }
  CBxListBoxItem* TopItem() const { return static_cast<CBxListBoxItem*>(grid_->TopItem()); }
  int TopIndex() const { return grid_->TopIndex(); }
  CBxListBoxItem* SetTopItem(CBxListBoxItem* item) {
    return static_cast<CBxListBoxItem*>(grid_->SetTopItem(item));
  }
  CBxListBoxItem* ShowAtBottom(CBxListBoxItem* item) {
    return static_cast<CBxListBoxItem*>(grid_->ShowAtBottom(item));
  }
  CBxListBoxItem* LastPageTop() const { return static_cast<CBxListBoxItem*>(grid_->LastPageTop()); }
  int VisiblePos(const CBxListBoxItem* item) const { return grid_->VisiblePos(item); }
  bool Visible(const CBxListBoxItem* item) const { return VisiblePos(item) >= 0; }
  // The item's cell rectangle; FALSE when it shows in none.
  bool CellRect(const CBxListBoxItem* item, RECT* rect) const;
  CBxListBoxItem* ItemAbove(const CBxListBoxItem* item) const {
    return static_cast<CBxListBoxItem*>(grid_->ItemAbove(item));
  }
  CBxListBoxItem* ItemBelow(const CBxListBoxItem* item) const {
    return static_cast<CBxListBoxItem*>(grid_->ItemBelow(item));
  }
  CBxListBoxItem* ItemLeft(const CBxListBoxItem* item) const {
    return static_cast<CBxListBoxItem*>(grid_->ItemLeft(item));
  }
  CBxListBoxItem* ItemRight(const CBxListBoxItem* item) const {
    return static_cast<CBxListBoxItem*>(grid_->ItemRight(item));
  }
  CBxListBoxItem* EnabledAbove(CBxListBoxItem* item) const { return grid_->EnabledAbove(item); }
  CBxListBoxItem* EnabledBelow(CBxListBoxItem* item) const { return grid_->EnabledBelow(item); }
  CBxListBoxItem* EnabledLeft(CBxListBoxItem* item) const { return grid_->EnabledLeft(item); }
  CBxListBoxItem* EnabledRight(CBxListBoxItem* item) const { return grid_->EnabledRight(item); }
  bool ScrollUpRows(int n) { return grid_->ScrollUpRows(n); }
  bool ScrollDownRows(int n) { return grid_->ScrollDownRows(n); }
  RECT CheckBoxRectOfItem(const CBxListBoxItem* item) const {
    return grid_->CheckBoxRectOfItem(item);
  }
  RECT CheckBoxRectOfCell(const CBxItemCell& cell) const { return grid_->CheckBoxRectOfCell(cell); }
  // The client area less the scroll bars that show.
  void GetArea(RECT* area) override;

  // ---- focus, selection, checks ----
  void SetFocusItem(CbxListItem* oldItem, CbxListItem* newItem, bool redraw) override;
  void EnsureFocusVisible() override;
  void SetSelected(bool on, CBxListBoxItem* item = nullptr);
  void Select(CBxListBoxItem* item);
  void Deselect(CBxListBoxItem* item);
  void SelectRange(CBxListBoxItem* a, CBxListBoxItem* b);
  void DeselectRange(CBxListBoxItem* a, CBxListBoxItem* b);
  // Takes the given selected items out of the selection at once.
  void DeselectAll(const std::vector<CBxListBoxItem*>& gone);
  void ClearSelection();
  void TrimSelectionToAnchorRange();
  void ExtendSelectionTo(CBxListBoxItem* item);
  void SetAnchor(CBxListBoxItem* item) {
    anchor_ = item;
    caret_ = nullptr;
  }
  CBxListBoxItem* Anchor() const { return anchor_; }
  const std::vector<CBxListBoxItem*>& Selection() const { return selection_; }
  // Both answer false when the list's window went in a handler (touch
  // nothing more then); items a handler removed are skipped.
  bool SetCheckOfSelection(bool state);
  bool AnySelectedChecked();
  // Inverts one item's check with the notices and the repaint; false when
  // the list's window went in a handler. The item may be gone even when
  // true: Holds tells.
  bool ToggleCheck(CBxListBoxItem* item);
  // Whether the item (by its address) is still one of the list's:
  // answered from a set of the items' addresses, made again only after the
  // items changed, so that going through a large selection stays linear.
  bool Holds(const CBxListBoxItem* item) const;
  // Forgets the extended selection and the anchor.
  void ForgetSelection();

  // ---- input ----
  void OnKeyDown(UINT key) override;
  void OnButtonDown(UINT flags, int x, int y) override;
  void OnMouseMove(UINT flags, int x, int y) override;
  void OnButtonUp();
  // While the button is held past the items area: timer 1 (above), 2
  // (below), 3 (left) or 4 (right) runs at 30 ms while the enabled
  // neighbour of the focus item that way is out of view; the others stop.
  void AutoScrollCheck(POINT point);
  // One step of a running auto-scroll timer; the timer stops once the next
  // item that way is in view or there is none.
  void AutoScrollStep(UINT timer);
  void SearchInput(WCHAR c);
  void ClearSearchText();
  const std::u16string& SearchText() const { return search_; }
  void MoveUp(int shift) override { Arrow(&CBxListBoxItemView::EnabledAbove, shift, true); }
  void MoveDown(int shift) override { Arrow(&CBxListBoxItemView::EnabledBelow, shift, false); }
  void MoveRight(int shift) override { Arrow(&CBxListBoxItemView::EnabledRight, shift, false); }
  void MoveLeft(int shift) override { Arrow(&CBxListBoxItemView::EnabledLeft, shift, true); }
  void MoveHome(int shift) override;
  void MoveEnd(int shift) override;
  void PageUp(int shift) override;
  void PageDown(int shift) override;
  void Space();

  // ---- scrolling ----
  void LineUp() { scroller_->LineUp(); }
  void LineDown() { scroller_->LineDown(); }
  void ScrollPageUp() { scroller_->PageUp(); }
  void ScrollPageDown() { scroller_->PageDown(); }
  void ScrollTo(int position) { scroller_->ScrollTo(position); }
  void ScrollLeft();
  void ScrollRight();
  int Offset() const { return offset_; }
  // Ignores positive values.
  void SetOffset(int offset);
  int extent = 0;

  // ---- paint ----
  void Paint(HDC dc, const RECT& update, const RECT& clip) override;
  // Draws the focus item's focus rectangle once (drawing it again takes it
  // away) when it shows in a cell; answers whether it did.
  bool ToggleFocusMark();

  // ---- content ----
  // Empties the list: items, selection, focus, search and offset.
  void ResetContent();
  void InvalidateItem(const CBxListBoxItem* item, bool erase) const;
  void InvalidateCheckBox(const CBxListBoxItem* item) const;
  void ScrollPixels(int dx, int dy, bool update) const { Painter()->ScrollPixels(dx, dy, update); }
  // Moves the view and its pixels step pixels right (negative: left).
  void ScrollSideways(int step);

  // Tab stops in dialog units: {0, -1} at first.
  std::vector<int> tabStops{0, -1};
  // The first added item became the focus without being chosen.
  bool autoCurrent = false;

 private:
  using Neighbour = CBxListBoxItem* (CBxListBoxItemView::*)(CBxListBoxItem*) const;
  HWND Window() const { return HostWindow(); }
  CBxListBoxItem* Walk(const CBxListBoxItem* item, int steps, bool forward) const;
  void Arrow(Neighbour neighbour, int shift, bool backwards);
  void SelectTarget(CBxListBoxItem* target, int shift);
  void MoveFocusTo(CBxListBoxItem* target, int shift);
  CBxListBoxItem* ReplaceDisabled(CBxListBoxItem* target, CBxListBoxItem* focus, bool downFirst);
  int Step() const { return grid_->LineStep(); }

  CBxListBoxViewHost* host_;
  CBxListBoxItemSequence items_;
  // The engine owns the grid; this is its list-box face.
  CBxListBoxItemGrid* grid_;
  std::unique_ptr<CBxListBoxItemScroller> scroller_;
  int offset_ = 0;
  std::vector<CBxListBoxItem*> selection_;
  // Counts adds and removals; the address set Holds answers from and the
  // count it was made at.
  uint64_t changes_ = 0;
  mutable std::unordered_set<const CBxListBoxItem*> held_;
  mutable uint64_t heldAt_ = UINT64_MAX;
  CBxListBoxItem* anchor_ = nullptr;
  CBxListBoxItem* caret_ = nullptr;
  std::u16string search_;
};
