// The windowless item view behind the list and combo controls, one class
// per concern:
// - CBxItemList: the items in display order (each control keeps its own
//   storage and answers the index queries; the walks are shared);
// - CBxItemGrid: the visible cells, rows x columns row-major, each showing
//   one item or nothing, with the neighbour queries and row scrolling;
// - CBxItemPainter: draws an item, the focus mark and the background, and
//   moves pixels when the view scrolls by whole rows;
// - CBxItemScroller: the view's own scroll-bar child windows and the
//   scroll commands their notifications run;
// - ItemViewEngine: the view, owning the grid and the painter, knowing the
//   host window and the focus item, and turning the host's events into
//   calls on the others.
// A control customises the engine by deriving from any part.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "ListItem.h"
#include "win/Geometry.h"
#include "win/Handles.h"
#include "zidu/Wnd.h"

class ItemViewEngine;

// What the engine's style carries that the engine reads itself.
class ItemViewStyle {
 public:
  virtual ~ItemViewStyle() = default;
  // The keys move the focus and run the default action only while on.
  bool keyboardNavigation = true;
};

// The items of a view in display order.
class CBxItemList {
 public:
  virtual ~CBxItemList() = default;
  virtual int Count() const = 0;
  // Null outside 0..Count() - 1.
  virtual CbxListItem* ItemAt(int index) const = 0;
  // The item's display index; -1 for null.
  virtual int IndexOf(const CbxListItem* item) const = 0;

  CbxListItem* First() const { return ItemAt(0); }
  CbxListItem* Last() const { return ItemAt(Count() - 1); }
  // The walks are circular: Next of the last item (and of null) is the
  // first, Prev of the first (and of null) the last; null when empty.
  CbxListItem* Next(const CbxListItem* item) const;
  CbxListItem* Prev(const CbxListItem* item) const;
};

// One visible place of the grid: the item it shows (null for none) and its
// rectangle in the host's client coordinates.
struct CBxItemCell {
  CbxListItem* item;
  RECT rect;
};

// The visible cells. In a row-major grid (orientation 0) items run left to
// right along a row, then to the next row, and cell i is row i / columns,
// column i % columns; in a column-major grid (orientation 1) they run down
// a column, then to the next column, and cell i is row i % rows, column
// i / rows. Either way the cells fill in array order from the top item,
// which starts a line: a row of a row-major grid, a column of a
// column-major one. Any other orientation has no neighbours.
// The neighbour queries and scrolling read the items through the item
// list given; a grid without one only hit-tests its cells.
class CBxItemGrid {
 public:
  explicit CBxItemGrid(const CBxItemList* items = nullptr) : items_(items) {}
  virtual ~CBxItemGrid() = default;
  CBxItemGrid(const CBxItemGrid&) = delete;
  CBxItemGrid& operator=(const CBxItemGrid&) = delete;

  // Builds the cells from the items area (per control; the base keeps the
  // cells it was given).
  virtual void Layout() {}
  // Both ignore n below 1.
  virtual void SetRows(int n);
  virtual void SetColumns(int n);
  // Makes the item the top one, row-aligned and no further down than the
  // last page's top, and fills the cells from it; answers the top item set
  // (null for null or without cells).
  virtual CbxListItem* SetTopItem(CbxListItem* item);
  // Scrolls so that the item shows in the last row; null without cells.
  virtual CbxListItem* ShowAtBottom(CbxListItem* item);

  std::vector<CBxItemCell>& Cells() { return cells_; }
  const std::vector<CBxItemCell>& Cells() const { return cells_; }
  int CellCount() const { return static_cast<int>(cells_.size()); }
  // Null outside 0..CellCount() - 1.
  const CBxItemCell* CellAt(int i) const;
  // The first cell whose rectangle holds the point (an empty one too);
  // null when none does.
  virtual const CBxItemCell* HitTest(POINT point) const;
  // The item's place among the cells; -1 for null or an item not shown.
  virtual int VisiblePos(const CbxListItem* item) const;
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  static constexpr int kRowMajor = 0;
  static constexpr int kColumnMajor = 1;
  int Orientation() const { return orientation_; }
  // Takes effect at the next layout (the cells' order changes with it).
  void SetOrientation(int orientation) { orientation_ = orientation; }
  bool ColumnMajor() const { return orientation_ == kColumnMajor; }
  // The lines the grid shows (rows, or columns when column-major) and the
  // items in one line (columns, or rows), each at least 1.
  int LinesShown() const { return std::max(1, ColumnMajor() ? columns_ : rows_); }
  int LineStep() const { return std::max(1, ColumnMajor() ? rows_ : columns_); }
  // The cell one row earlier or later: in a column-major grid the one
  // before or after in the array, so a column's top cell follows the
  // previous column's bottom one; null past the array's ends.
  const CBxItemCell* CellBefore(const CBxItemCell* cell) const;
  const CBxItemCell* CellAfter(const CBxItemCell* cell) const;
  // Replaces the cells with rows x columns rectangles of the size given
  // tiling from the corner, in the orientation's array order, all empty.
  void TileCells(POINT corner, int cellWidth, int cellHeight);
  const CBxItemList* Items() const { return items_; }
  CbxListItem* TopItem() const { return cells_.empty() ? nullptr : cells_.front().item; }
  // The display index of the top item; -1 before the first layout.
  int TopIndex() const { return top_; }

  // The top item of the last page; null when the list or the grid is
  // empty.
  CbxListItem* LastPageTop() const;
  // The item a row above or below (null past the first or the last row)
  // and the item before or after (null past the ends).
  CbxListItem* ItemAbove(const CbxListItem* item) const;
  CbxListItem* ItemBelow(const CbxListItem* item) const;
  CbxListItem* ItemLeft(const CbxListItem* item) const;
  CbxListItem* ItemRight(const CbxListItem* item) const;
  // Move the top by n rows of a row-major grid; false, and nothing moves,
  // when the first row would go above the first item or the last row past
  // the last, and always in a column-major grid.
  bool ScrollUpRows(int n);
  bool ScrollDownRows(int n);
  // The same by n columns of a column-major grid (false in any other).
  bool ScrollLeftColumns(int n);
  bool ScrollRightColumns(int n);

  // Keep the top item when an item is inserted or removed at a display
  // index; an insertion fills the cells again, a removal leaves that to
  // the next layout (the removed item's cell must be emptied first).
  void ItemInserted(int at);
  void ItemRemoved(int at);
  // Fills the cells in order from the top index.
  void FillCells();
  // Forgets the top item; the next layout starts at the first.
  void ForgetTop() { top_ = -1; }

 protected:
  // The item steps of a neighbour query; 0 in an unknown orientation.
  int UpDownStep() const;
  int LeftRightStep() const;
  // The item step items after (step > 0) or before the item, null past
  // either end or for a step of 0.
  CbxListItem* Walk(const CbxListItem* item, int step) const;
  // Moves the top by lines x LineStep() items when the whole page stays
  // within the items; false otherwise.
  bool ScrollLines(int lines);
  // The top item or the cells changed.
  virtual void CellsFilled() {}

  const CBxItemList* items_;
  std::vector<CBxItemCell> cells_;
  int rows_ = 1;
  int columns_ = 1;
  int orientation_ = kRowMajor;
  int top_ = -1;
};

// What draws the items.
class CBxItemPainter {
 public:
  explicit CBxItemPainter(ItemViewEngine* view = nullptr) : view_(view) {}
  virtual ~CBxItemPainter() = default;
  // The frame around the view: the base draws a sunken double border just
  // inside the outer rectangle.
  virtual void DrawFrame(HDC dc, const RECT& outer, const RECT& inner);
  virtual void SetClip(HDC dc, const RECT& clip) {}
  virtual void ClearClip(HDC dc) {}
  virtual void PaintItem(HDC dc, const CBxItemCell& cell) {}
  virtual void DrawFocus(HDC dc, const CBxItemCell& cell) {}
  // Fills the rectangle with the window colour.
  virtual void EraseBackground(HDC dc, const RECT& rect);
  // Moves the cells' pixels by (dx, dy) with ScrollDC and, with update,
  // paints the uncovered strip at once. A window that already waits for
  // painting gets its items area painted whole instead, so no stale pixels
  // move.
  void ScrollPixels(int dx, int dy, bool update) const;

 protected:
  ItemViewEngine* view_;
};

// The view's own scroll bars: child windows of the host (control id 0),
// the vertical one at the right of the client area, the horizontal one at
// its bottom, each stopping short of the other when both show.
class CBxItemScroller {
 public:
  static constexpr int kVertical = 1;
  static constexpr int kHorizontal = 2;
  // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS with SBS_VERT | SBS_RIGHTALIGN
  // and SBS_HORZ | SBS_BOTTOMALIGN.
  static constexpr DWORD kVerticalStyle = 0x54000005;
  static constexpr DWORD kHorizontalStyle = 0x54000004;

  explicit CBxItemScroller(ItemViewEngine* view) : view_(view) {}
  // Destroys the bars that are still windows.
  virtual ~CBxItemScroller();
  CBxItemScroller(const CBxItemScroller&) = delete;
  CBxItemScroller& operator=(const CBxItemScroller&) = delete;

  // Places the bars along the view's client area.
  virtual void Reposition();
  // Shows (show 1) or hides (0) the bars of which (bit 0 vertical, bit 1
  // horizontal), making a bar the first time it shows; answers the shown
  // bits before. which above 3 or show above 1 answers 0 and changes
  // nothing.
  virtual int ShowBars(int which, int show);
  // A line is a row, or a column of a column-major grid; a page moves the
  // top so that the last line shown becomes the first (and back).
  virtual void LineDown();
  virtual void LineUp();
  virtual void PageDown();
  virtual void PageUp();
  virtual void ScrollTo(int position);
  virtual void Track(int position) { ScrollTo(position); }
  // Run the command of a WM_VSCROLL or WM_HSCROLL code, each only from the
  // bar that scrolls the grid's lines: the vertical one of a row-major
  // grid, the horizontal one of a column-major grid (the other bar is the
  // host's own business). That bar's thumb then stands at the top item's
  // index.
  void VerticalCommand(int code, int position);
  void HorizontalCommand(int code, int position);
  // The bar that scrolls the lines; null while it has not been made.
  HWND PositionBar() const;

  HWND Vertical() const { return vertical_; }
  HWND Horizontal() const { return horizontal_; }
  int Shown() const { return shown_; }
  bool VerticalShown() const { return (shown_ & kVertical) != 0; }
  bool HorizontalShown() const { return (shown_ & kHorizontal) != 0; }
  // The square where the two bars meet; empty unless both show.
  RECT Corner() const;

 protected:
  void Command(int code, int position);
  // The rectangles the bars take in the client area.
  RECT VerticalRect() const;
  RECT HorizontalRect() const;

  ItemViewEngine* view_;
  HWND vertical_ = nullptr;
  HWND horizontal_ = nullptr;
  int shown_ = 0;
};

class ItemViewEngine {
 public:
  // The margins of the base view.
  static constexpr int kMargin = 2;

  ItemViewEngine() = default;
  // Deletes the grid, the style and the painter, in that order.
  virtual ~ItemViewEngine();
  ItemViewEngine(const ItemViewEngine&) = delete;
  ItemViewEngine& operator=(const ItemViewEngine&) = delete;

  void SetStyle(std::unique_ptr<ItemViewStyle> style) { style_ = std::move(style); }
  void SetGrid(std::unique_ptr<CBxItemGrid> grid) { grid_ = std::move(grid); }
  void SetPainter(std::unique_ptr<CBxItemPainter> painter) { painter_ = std::move(painter); }
  void SetOwner(CWnd* owner) { owner_ = owner; }
  ItemViewStyle* Style() const { return style_.get(); }
  CBxItemGrid* Grid() const { return grid_.get(); }
  CBxItemPainter* Painter() const { return painter_.get(); }
  CWnd* Owner() const { return owner_; }
  HWND HostWindow() const { return owner_ ? owner_->GetSafeHwnd() : nullptr; }
  CbxListItem* FocusItem() const { return focusItem_; }
  // Whether the focus item is shown marked (bit 0 of the engine's flags);
  // the combo and drop-down list controls ask before they mark it.
  bool FocusMarked() const { return (flags_ & kFocusMarked) != 0; }
  // Shows the focus item marked or not; a change repaints that item (when
  // it is listed and the owner has a window).
  void SetFocusMarked(bool marked);

  // Makes the new item the focus item; with redraw and an owner window,
  // invalidates the rectangles of the old and the new item that are still
  // listed (without erasing) and updates the window.
  virtual void SetFocusItem(CbxListItem* oldItem, CbxListItem* newItem, bool redraw);
  // Draws the entries that meet the clip rectangle, the focus mark when
  // the owner window has the focus, and the empty area right of and below
  // the entries, with the device context's origin at the update
  // rectangle's top-left corner.
  virtual void Paint(HDC dc, const RECT& update, const RECT& clip);
  // A place without an item: the painter's background.
  virtual void DrawEmptyArea(HDC dc, const RECT& area);
  // The host's client rectangle inset by the margins (never inverted);
  // empty without a host window.
  void GetClientArea(RECT* area) const;
  // The pixels between the host's client edges and the client area.
  virtual int LeftMargin() const { return kMargin; }
  virtual int RightMargin() const { return kMargin; }
  virtual int TopMargin() const { return kMargin; }
  virtual int BottomMargin() const { return kMargin; }
  // Where the cells go: the client area (views with scroll bars take
  // theirs off).
  virtual void GetArea(RECT* area) { GetClientArea(area); }
  virtual void GetExtent(RECT* extent) { GetArea(extent); }
  // The view's scroll bars; null for a view without.
  virtual CBxItemScroller* Scroller() const { return nullptr; }
  // Space, Page Up, Page Down, End, Home and the arrows, while keyboard
  // navigation is on; every other key is ignored.
  virtual void OnKeyDown(UINT key);
  // The item under the point becomes the focus item (redrawn); a move does
  // this only while the left button is down (bit 0 of the key flags).
  virtual void OnButtonDown(UINT flags, int x, int y);
  virtual void OnMouseMove(UINT flags, int x, int y);

  // Scrolls the focus item into view: to the top when it lies above the
  // cells, to the last line when below (repainting the items area).
  virtual void EnsureFocusVisible();

  // The base moves (the argument, the shift state, is not read): the arrows
  // move the focus to the grid's neighbour, Up to the first item without a
  // focus item or a neighbour; a visible focus moves only to a visible
  // target, a hidden one moves and is scrolled into view. Home and End
  // show the first and the last page with the first and the last item as
  // the focus; a page step moves the focus by the lines shown less one,
  // with its old line on top going down (its new line going up).
  virtual void MoveUp(int shift);
  virtual void MoveDown(int shift);
  virtual void MoveRight(int shift);
  virtual void MoveLeft(int shift);
  virtual void MoveHome(int shift);
  virtual void MoveEnd(int shift);
  virtual void PageUp(int shift);
  virtual void PageDown(int shift);
  virtual void DefaultAction() {}
  // Invalidates the items area (GetArea) with erase; nothing without a
  // host window.
  void InvalidateItemsArea();

 private:
  void FocusItemAt(int x, int y);
  // The item count of the grid's list (0 without a grid or a list).
  int ItemCount() const;
  // Moves the focus to the target as the arrows do.
  void ArrowTo(CbxListItem* target);
  // Makes the item the top one and repaints the items area when the top
  // changes.
  void ShowTop(CbxListItem* top);
  // ShowTop, then the item becomes the focus (redrawn) when it is not.
  void ShowAndFocus(CbxListItem* top, CbxListItem* focus);
  // The page steps: down or up.
  void Page(bool down, int shift);

  std::unique_ptr<ItemViewStyle> style_;
  std::unique_ptr<CBxItemGrid> grid_;
  std::unique_ptr<CBxItemPainter> painter_;
  static constexpr uint8_t kFocusMarked = 0x01;

  CWnd* owner_ = nullptr;
  CbxListItem* focusItem_ = nullptr;
  uint8_t flags_ = 0;
};
