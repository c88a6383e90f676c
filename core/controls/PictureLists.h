// The item view the two picture lists show their items through: the image
// list (picture files as thumbnails; BWImageList10, here) and the bitmap
// list (BWBitmapList10, ImageControls.h). Both sit on the item-view engine:
// its grid holds the cells, its scroller the vertical bar (a child window
// inside the frame), its painter draws through the list's own hooks.
//
// Items sit in the grid row by row in insertion order (the lists neither
// sort nor remove single items); the grid shows rows x columns cells from
// its top item, which always begins a row.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlNumbers.h"
#include "ItemViewEngine.h"
#include "PictureLoader.h"
#include "bwgci/GciContext.h"

// The items of a picture list as the list keeps them: an item's display
// index is its insertion index.
class CBxPictureItemList : public CBxItemList {
 public:
  CBxPictureItemList(std::function<int()> count, std::function<CbxListItem*(int)> at)
      : count_(std::move(count)), at_(std::move(at)) {}
  int Count() const override { return count_(); }
  CbxListItem* ItemAt(int index) const override {
    return index >= 0 && index < Count() ? at_(index) : nullptr;
  }
  int IndexOf(const CbxListItem* item) const override { return item ? item->index : -1; }

 private:
  std::function<int()> count_;
  std::function<CbxListItem*(int)> at_;
};

// The picture lists' grid: cells of a fixed size, as many as the items area
// holds (the bitmap list), or rows x columns cells stretched over the items
// area (the image list). A new top item puts the vertical bar's thumb on
// its index.
class CBxPictureGrid : public CBxItemGrid {
 public:
  CBxPictureGrid(ItemViewEngine* view, const CBxItemList* items, bool stretch)
      : CBxItemGrid(items), view_(view), stretch_(stretch) {}
  int cellWidth = 32;
  int cellHeight = 32;

  // Only while the host window exists; keeps the top item, row-aligned.
  void Layout() override;
  // The items area the cells tile from its top-left corner, as of the
  // last layout.
  const RECT& Area() const { return area_; }
  // The top item's index, 0 before the first layout.
  int Top() const { return std::max(0, TopIndex()); }
  int Row(int index) const { return index / std::max(1, Columns()); }
  // Whether the item at the index is shown in a cell.
  bool Visible(int index) const;
  // The item index under the point, -1 for none.
  int IndexAt(POINT point) const;
  // The cell an index has, whether or not shown: cell 0 moved by whole
  // cells (rows above the top lie above the area).
  RECT IndexRect(int index) const;
  // The top that brings the index into view by whole rows: up to the first
  // row when it lies above, down to the last row when below.
  int TopShowing(int index) const;
  // The index of the last page's top item (0 while everything fits).
  int LastPageTopIndex() const;
  // Makes the item at the index (held within the last page) the top one.
  void SetTopIndex(int index);

 protected:
  void CellsFilled() override;

 private:
  ItemViewEngine* view_;
  bool stretch_;
  RECT area_{};
};

// The view of a picture list: the engine with the picture grid and the
// vertical bar; the items area is the client area inside the frame less
// the shown bar. The list gives its painter.
class CBxPictureListView : public ItemViewEngine {
 public:
  CBxPictureListView(CWnd* host, std::function<int()> count, std::function<CbxListItem*(int)> at,
                     bool stretch);
  // Over the list's own items, kept in insertion order.
  template <class Item>
  CBxPictureListView(CWnd* host, const std::vector<std::unique_ptr<Item>>& items, bool stretch)
      : CBxPictureListView(
            host, [&items] { return static_cast<int>(items.size()); },
            [&items](int index) -> CbxListItem* { return items[static_cast<size_t>(index)].get(); },
            stretch) {}
  CBxPictureGrid& PictureGrid() const { return *static_cast<CBxPictureGrid*>(Grid()); }
  const CBxItemList& Items() const { return items_; }
  CBxItemScroller* Scroller() const override { return scroller_.get(); }
  void GetArea(RECT* area) override;
  // The focus item's index, -1 for none.
  int FocusIndex() const { return items_.IndexOf(FocusItem()); }
  // Lays the grid out again and places the bar.
  void Relayout();
  // The vertical bar rule: the bar shows while wanted (made the first
  // time), enabled only while enabled is true and the items exceed the
  // cells, then with the range of the items' rows, a page of the cells and
  // the top item's position; a bar that came or went lays the grid out
  // again, keeping the top item.
  void UpdateBar(bool wanted, bool enabled);
  // Moves the pixels of the cells by whole rows (rows > 0: the top went
  // down a row each) and paints the uncovered rows at once, or repaints the
  // items area when the move is not less than the rows shown.
  void ScrollRows(int rows);
  // Makes the item at the index the top one, held within the items and the
  // last page; a move scrolls the pixels by rows (with scroll) or repaints
  // the items area.
  void MoveTop(int top, bool scroll);

 private:
  CBxPictureItemList items_;
  std::unique_ptr<CBxItemScroller> scroller_;
};

// A picture list's painter: the list draws a cell with an item
// (PaintCell: the focus look is part of it) and, where it has one, its own
// background (EraseRect); else the background is the window colour.
template <class List>
class CBxPictureListPainter : public CBxItemPainter {
 public:
  CBxPictureListPainter(CBxPictureListView* view, List* list) : CBxItemPainter(view), list_(list) {}
  void PaintItem(HDC dc, const CBxItemCell& cell) override {
    if (cell.item) list_->PaintCell(dc, cell);
  }
  void EraseBackground(HDC dc, const RECT& rect) override {
    if constexpr (requires { list_->EraseRect(dc, rect); }) {
      if (rect.right > rect.left && rect.bottom > rect.top) list_->EraseRect(dc, rect);
    } else {
      CBxItemPainter::EraseBackground(dc, rect);
    }
  }

 private:
  List* list_;
};

// The outline of the rectangle (right and bottom edges inside) drawn
// through the list's graphics context on the device context: in the
// colour, width pixels wide (a width of 2 covers the two rings inside a
// cell when the rectangle starts a pixel in), dotted or solid. The context
// is attached to the device context for the call unless a paint attached
// it there; its line settings are put back afterwards.
void BxPictureListOutline(HGCI gci, HDC dc, const RECT& rect, COLORREF colour, int width,
                          bool dotted);

// The accessible answers both lists give about their items, as their
// accessible object asks: child ids are an item's index + 1, 0 the list
// itself.
struct BxPictureListAccess {
  HWND window = nullptr;
  const CBxPictureGrid* grid = nullptr;
  int count = 0;
  int focus = -1;         // the focus item's index, -1 for none
  bool selected = false;  // the focus item shows as selected
  // The bitmap list's items are selectable and focusable only while the
  // list is enabled; the image list's always.
  bool gatedByEnabled = false;
};
// The state bits: of the list (focused, focusable, unavailable,
// invisible) or of an item (selectable, focusable, selected, focused,
// invisible outside the visible cells, unavailable).
LONG BxPictureListState(const BxPictureListAccess& access, LONG child);
// An item's cell in screen coordinates, moved by whole cells from the
// visible ones when it is scrolled away; false without cells or items.
bool BxPictureListLocation(const BxPictureListAccess& access, LONG child, RECT* screen);
// From an item: up and down by a row, left and right within its row,
// next and previous by one; from the list: its first and last item. 0
// when there is none.
LONG BxPictureListNavigate(const BxPictureListAccess& access, LONG direction, LONG start);
// The item under the point (screen coordinates); 0 for the list itself,
// -1 outside its window.
LONG BxPictureListHitTest(const BxPictureListAccess& access, POINT screen);
// Whether accSelect may go on: E_INVALIDARG for flags without taking the
// focus or the selection; S_FALSE for the list itself, a disabled list,
// taking the focus while the window lacks it, or a child without an item.
HRESULT BxPictureListSelectCheck(const BxPictureListAccess& access, LONG flags, LONG child);

// The accessible object of either list: the list itself and one child per
// item (child id = index + 1, refused past the count or of another type).
// Every answer about the items comes from the list's own members through
// the hooks below; the list's name, value, parent and location are the
// system's standard object's.
class CBxPictureListAccessible : public CBxCountedAccessible {
 public:
  // IEnumVARIANT gives an enumerator over the child ids 1 to the count as
  // they are now.
  CBxPictureListAccessible() : CBxCountedAccessible([this] { return Access().count; }) {
    SetEnumeratesChildren(true);
  }

  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  // A list, its items list items.
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  // The list's answer as VT_I4 (0 the list itself) while the window has
  // the keyboard focus, else VT_EMPTY.
  HRESULT get_accFocus(VARIANT* focus) override;
  // The selected item's id, VT_EMPTY for none.
  HRESULT get_accSelection(VARIANT* selection) override;
  // An item's action while the list offers one; else null and S_FALSE.
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  // An item's cell on the screen; S_FALSE without cells.
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  // VT_EMPTY and S_FALSE where there is no neighbour.
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  // Outside the window VT_EMPTY and S_FALSE; over the non-client parts
  // (the scroll bar) or a child window the standard object's answer; else
  // the item under the point, or 0 for the list itself.
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 protected:
  // The list's members the answers come from (child: 0 the list itself).
  virtual BxPictureListAccess Access() const = 0;
  virtual std::u16string ItemName(LONG child) const = 0;
  virtual std::u16string DefaultAction(LONG child) const = 0;
  virtual LONG Focus() const = 0;
  virtual LONG Selection() const = 0;
  virtual HRESULT Select(LONG flags, LONG child) = 0;
  virtual HRESULT DoDefaultAction(LONG child) = 0;
};

// One wheel message of either list: with the system's wheel lines n, -1
// gives one page step (SB_PAGEDOWN for a turn towards the user, a negative
// delta, else SB_PAGEUP), any other n |n| line steps; one message scrolls
// once whatever its delta. The steps go to scroll as WM_VSCROLL codes.
void BxPictureListWheel(short delta, const std::function<void(int code)>& scroll);

class BWImageList10;

// The image list's object: the answers of its Acc* members.
class CBxImageListAccessible : public CBxPictureListAccessible {
 public:
  explicit CBxImageListAccessible(BWImageList10& list) : list_(list) {}

 protected:
  BxPictureListAccess Access() const override;
  std::u16string ItemName(LONG child) const override;
  std::u16string DefaultAction(LONG child) const override;
  LONG Focus() const override;
  LONG Selection() const override;
  HRESULT Select(LONG flags, LONG child) override;
  HRESULT DoDefaultAction(LONG child) override;

 private:
  BWImageList10& list_;
};

// The image list: picture files drawn fitted into cells that stretch over
// the window; one item is selected (or none); Enter or a double click
// chooses it.
class BWImageList10 : public CBxNumberedCtrl<BWImageList10> {
 public:
  BWImageList10();
  ~BWImageList10() override;
  static std::span<const Entry> Numbers();

  // Appends an item for the picture file (a Windows path) with the
  // caption; its 0-based index. Its picture loads when it is first drawn.
  int AddItem(LPCWSTR path, LPCWSTR caption = u"", bool enabled = true);
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  CBxImageListItem* Item(int index) const;
  // 1-based: the focus item while one is selected, else 0.
  int GetSelectedIndex() const;
  void SetSelectedIndex(int number);
  // 1-based: the item whose cell holds the point; 0 for none.
  int ItemFromPoint(int x, int y, bool screen) const;
  int FocusIndex() const { return view_.FocusIndex(); }
  bool NoSelection() const { return noSelection_; }
  const CBxPictureGrid& Grid() const { return view_.PictureGrid(); }
  // The bar child window of the view; null while it has not been made.
  HWND VerticalBar() const { return view_.Scroller()->Vertical(); }

  // Captions: each cell gets a strip of one line of the control's font
  // below its picture, showing the item's caption.
  void SetCaptions(bool on);
  bool Captions() const { return captions_; }
  // A one-pixel frame in the light 3D colour around each opaque picture.
  void SetOpaqueFrame(bool on);
  bool OpaqueFrame() const { return opaqueFrame_; }

  // The accessible answers (see BxPictureListAccess); a name is the
  // item's caption, else "画像" followed by its child id.
  BxPictureListAccess Access() const;
  LONG AccChildCount() const { return GetItemCount(); }
  std::u16string AccName(LONG child) const;
  // The default action's name, empty for none (the list itself, a
  // disabled list).
  std::u16string AccDefaultAction(LONG child) const;
  // The selected item's id while the window has the keyboard focus (0
  // without one), -1 while it lacks the focus.
  LONG AccFocus() const;
  // The selected item's id, 0 for none.
  LONG AccSelection() const { return GetSelectedIndex(); }
  HRESULT AccSelect(LONG flags, LONG child);
  // Chooses the focus item as a double click does; S_FALSE for the list
  // itself or a disabled list.
  HRESULT AccDoDefaultAction(LONG child);
  // The object that hands those answers to accessibility clients.
  CBxAccessible& Accessible() override { return accessible_; }

  void OnKey(UINT key);
  // Paints the items area (the control's WM_PAINT, or any device context).
  void Draw(HDC dc, const RECT& clip);
  void DrawItem(HDC dc, int index);
  // The painter's hook: the item's cell as DrawItem draws it.
  void PaintCell(HDC dc, const CBxItemCell& cell) { DrawItem(dc, cell.item->index); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Version 0x10000: the stock properties, then "Lines", "Columns" and
  // "VScrollBar", each defaulting to the list's current value.
  void DoPropExchange(CPropExchange* px) override;

 private:
  HRESULT GetLines(VARIANT* value);
  HRESULT PutLines(const VARIANT& value);
  HRESULT GetColumns(VARIANT* value);
  HRESULT PutColumns(const VARIANT& value);
  HRESULT GetVScrollBar(VARIANT* value);
  HRESULT PutVScrollBar(const VARIANT& value);

  // The list's graphics context, made on first use and kept until the
  // list goes (null when the library cannot make one).
  HGCI Context();
  // The scroll bar update: the bar shows while the setting is on, enabled
  // while the list is and the items exceed the cells.
  void UpdateScrollBar();
  // The height of the control's font, taken on creation and on WM_SETFONT.
  void MeasureText();
  HFONT Font() const;
  bool Enabled(int index) const;
  int EnabledAbove(int index) const;
  int EnabledBelow(int index) const;
  int EnabledStep(int index, int step) const;
  // Moves the focus: old and new item, with redraw.
  void MoveFocus(int to, bool redraw);
  // The view's focus item becomes the item at the index (none outside the
  // list), without drawing.
  void SetFocusIndex(int index);
  void SetNoSelection(bool state, int index);
  void Arrow(int target);
  void Choose();
  // Choose with the double click's notice to the parent.
  void ChooseAndNotify();
  void RepaintItem(int index);
  void InvalidateItems();
  bool HasFocus() const;

  std::vector<std::unique_ptr<CBxImageListItem>> items_;
  CBxPictureListView view_;
  bool noSelection_ = true;
  bool vScrollBar_ = true;
  bool tracking_ = false;
  bool captions_ = false;
  bool raisedCells_ = true;
  int margin_ = 5;
  int captionHeight_ = 0;
  bool opaqueFrame_ = false;
  int textHeight_ = 0;
  HGCI gci_ = nullptr;
  CBxImageListAccessible accessible_{*this};
};
