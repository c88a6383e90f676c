// The drop-down selects: a field showing the current colour, gradation or
// hatching pattern, and a grid that drops down below it. The grid keeps
// four settings of its own (columns, rows, display option, arrangement),
// which the selects pass on by number.
//
// A click on the select, or Up, Down or F4, drops its grid down below it
// (event 1 just before); a click on a cell of the grid takes that item, a
// click elsewhere closes the grid with the item current when it opened.
// While it is open the arrows, Page Up, Page Down, Home and End move the
// grid's hot cell, which becomes the current item at once, scrolling the
// grid by lines; Enter and F4 close it with the hot cell, Escape with the
// current item. While it is closed Left and Right move the current item
// one back or on, wrapping round. Each picker tells its container of a new
// current item and of the closing (the item and whether the user chose
// one) with events of its own.
// Not built yet: the grid has no scroll bar, wheel or drag scrolling.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "ColorPalette.h"
#include "ControlNumbers.h"
#include "GradationTable.h"
#include "HatchPatternStore.h"
#include "TransitionColorTable.h"
#include "bwgci/GciContext.h"

class CBxDropDownGrid;
class CBxDropDownGridAccessible;

class CBxDropDownPicker : public CBxBuiltInCtrl {
 public:
  CBxDropDownPicker();
  ~CBxDropDownPicker() override;
  // The grid's settings by their number 1 to 4 (0-based here).
  LONG GridSetting(int index) const { return grid_[static_cast<size_t>(index)]; }
  virtual int ItemCount() const = 0;
  // Whether the grid is dropped down (its window shown).
  bool DroppedDown() const;
  // The grid's window; null before the grid first dropped down.
  HWND DropDownWindow() const;
  // Drops the grid down below the control, taking the mouse, and keeps the
  // current item to go back to. FALSE when it is open already or cannot
  // be made.
  BOOL DropDown();
  // Closes an open grid: hides it, gives the mouse back, makes the index
  // current when it differs (the container hears of it) and tells the
  // container of the closing; chosen: the user picked a cell.
  void CloseUp(int index, bool chosen);
  // The current item (0-based) when the grid last dropped down.
  int IndexAtOpen() const { return indexAtOpen_; }
  // The grid's hot cell (-1 none) and its first shown item (the first of a
  // line).
  int HotCell() const { return hot_; }
  int TopCell() const { return top_; }
  // The grid's moves from a cell (-1: from the top cell); -1 when there is
  // none. Lines hold LineLength() cells.
  int CellAbove(int cell) const;
  int CellBelow(int cell) const;
  int CellLeft(int cell) const;
  int CellRight(int cell) const;
  int CellPageUp(int cell) const;
  int CellPageDown(int cell) const;
  // The item of a point of the grid's client area; -1 none.
  int GridIndexAt(POINT point) const;
  // The rectangle of an item's cell in the grid's client area; empty for
  // an item outside the grid.
  RECT GridCellRect(int index) const;
  // Draws the grid: the button face, then each cell that holds an item
  // through DrawGridCell.
  void DrawGrid(HDC dc);
  // Draws the drop button at the right of the control: pressed while the
  // mouse holds it down, greyed while the control is disabled.
  void DrawDropButton(HDC dc);
  // The strip at the right of the client area, a vertical scroll bar wide.
  RECT ButtonRect() const;
  bool ButtonPressed() const { return pressed_; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The grid window's keys and clicks come here.
  void OnGridKey(WPARAM key);

 protected:
  friend class CBxDropDownGridAccessible;
  // Cell size of the grid in pixels.
  CBxDropDownPicker(LONG cellWidth, LONG cellHeight);
  // The current item, 0-based (-1 none), and making one current with the
  // control's own notification.
  virtual int CurrentIndex() const = 0;
  virtual void SelectIndex(int index) = 0;
  // Repaints the open grid.
  void RepaintGrid();
  // Draws one item into its cell; nothing by default.
  virtual void DrawGridCell(HDC dc, HGCI context, int index, const RECT& cell) {}
  // The accessible name of an item's cell in the dropped-down grid.
  virtual std::u16string GridItemName(int index) const { return {}; }
  // Draws the current item into the field; nothing by default.
  virtual void DrawField(HDC dc, const RECT& field) {}
  // The container hears of the closing.
  virtual void OnCloseUp(int index, bool chosen) {}
  // Cells a line holds (the columns along the rows, else the rows) and the
  // lines shown.
  int LineLength() const;
  int VisibleLines() const;
  // Makes the cell the hot one and current at once, scrolled into view.
  void MoveHot(int cell);
  void ScrollIntoView(int cell);

  HRESULT GetGrid1(VARIANT* value) { return GetGrid(0, value); }
  HRESULT GetGrid2(VARIANT* value) { return GetGrid(1, value); }
  HRESULT GetGrid3(VARIANT* value) { return GetGrid(2, value); }
  HRESULT GetGrid4(VARIANT* value) { return GetGrid(3, value); }
  HRESULT PutGrid1(const VARIANT& value) { return PutGrid(0, value); }
  HRESULT PutGrid2(const VARIANT& value) { return PutGrid(1, value); }
  HRESULT PutGrid3(const VARIANT& value) { return PutGrid(2, value); }
  HRESULT PutGrid4(const VARIANT& value) { return PutGrid(3, value); }
  // The field: the client rectangle less a vertical scroll bar's width.
  RECT FieldRect() const;
  void RepaintField();

  // Columns, rows, display option and arrangement (1 along the rows).
  std::array<LONG, 4> grid_{8, 4, 1, 1};

 private:
  HRESULT GetGrid(int index, VARIANT* value);
  HRESULT PutGrid(int index, const VARIANT& value);

  void SetPressed(bool pressed);
  void OnClosedKey(WPARAM key);

  LONG cellWidth_ = 14;
  LONG cellHeight_ = 14;
  int indexAtOpen_ = -1;
  int hot_ = -1;
  int top_ = 0;
  bool pressed_ = false;
  bool mouseDown_ = false;
  std::unique_ptr<CBxDropDownGrid> window_;
};

// The drop-down colour select: a colour list, an optional extra first
// item with a text of its own, and the current colour, which is the
// selected item's or a custom colour no item holds.
class BWDropDownColorSelect10 : public CBxNumberedCtrl<BWDropDownColorSelect10, CBxDropDownPicker> {
 public:
  BWDropDownColorSelect10() : CBxNumberedCtrl(kCellSize, kCellSize) {}
  static std::span<const Entry> Numbers();
  int ItemCount() const override;
  // The extra item's text, else the colour's red, green and blue.
  std::u16string GridItemName(int index) const override;
  // The current colour; -1 for none (or the extra item).
  LONG CurrentColor() const;

 protected:
  int CurrentIndex() const override { return selected_; }
  void SelectIndex(int index) override { Select(index); }
  // The item's colour filling the cell, outlined in white; the extra item
  // white.
  void DrawGridCell(HDC dc, HGCI context, int index, const RECT& cell) override;
  // The current colour as a cell over the field.
  void DrawField(HDC dc, const RECT& field) override;
  // Event 4: the colour (-1 for the extra item or none), whether the extra
  // item is it, and whether the user chose.
  void OnCloseUp(int index, bool chosen) override;

 private:
  static constexpr LONG kCellSize = 14;

  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  HRESULT GetExtraShown(VARIANT* value);
  HRESULT PutExtraShown(const VARIANT& value);
  HRESULT GetExtraText(VARIANT* value);
  HRESULT PutExtraText(const VARIANT& value);
  HRESULT CallRefresh(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSelectColor(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallCurrentColor(const std::vector<VARIANT>& args, VARIANT* result);
  int Extra() const { return extraShown_ ? 1 : 0; }
  LONG ColorAt(int index) const;
  // Makes an index current (-1 none), keeping its colour, and tells the
  // container when it changed: event 3 for the extra item, else event 2
  // with the old and the new colour.
  void Select(int index);

  core::CBxColorPalette palette_;
  int selected_ = -1;
  LONG customColor_ = -1;
  bool extraShown_ = false;
  CString extraText_;
};

// The drop-down gradation select: a list of gradation shapes and the
// current gradation's colours.
class BWDropDownGradationSelect10
    : public CBxNumberedCtrl<BWDropDownGradationSelect10, CBxDropDownPicker> {
 public:
  BWDropDownGradationSelect10() : CBxNumberedCtrl(kCellWidth, kCellHeight) {}
  static std::span<const Entry> Numbers();
  int ItemCount() const override { return static_cast<int>(list_.Count()); }
  // "グラデーション" and the cell's number.
  std::u16string GridItemName(int index) const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draws the control: the button face, then in the field the selected
  // gradation in the control's colours inside the field moved in by 1
  // pixel (through an off-screen image), framed in the button face, and
  // the drop button.
  void Draw(HDC dc);

 protected:
  int CurrentIndex() const override { return selected_; }
  void SelectIndex(int index) override;
  // The item's gradation inside the cell moved in by 1 pixel: the current
  // item in the control's colours, the others black to white.
  void DrawGridCell(HDC dc, HGCI context, int index, const RECT& cell) override;
  // Event 2: the item number and whether the user chose.
  void OnCloseUp(int index, bool chosen) override;

 private:
  static constexpr LONG kCellWidth = 48;
  static constexpr LONG kCellHeight = 36;

  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  HRESULT GetSecondColor(VARIANT* value);
  HRESULT PutSecondColor(const VARIANT& value);
  HRESULT GetFirstColor(VARIANT* value);
  HRESULT PutFirstColor(const VARIANT& value);
  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetGradation(VARIANT* value);
  HRESULT PutGradation(const VARIANT& value);
  HRESULT CallRelayout(const std::vector<VARIANT>& args, VARIANT* result);

  core::CxbwGradationTable list_;
  CBxTransitionColorTable gradation_;
  int selected_ = -1;
};

// The drop-down hatching-pattern select: the patterns and kinds of the
// hatching-pattern grid, read by number; the dialog sets them through the
// members below.
class BWDropDownHatchingPatternSelect10
    : public CBxNumberedCtrl<BWDropDownHatchingPatternSelect10, CBxDropDownPicker> {
 public:
  static constexpr int kBuiltInPatterns = 90;
  // The first select of the process makes the graphics context all of
  // them draw their patterns with, the last one frees it.
  BWDropDownHatchingPatternSelect10();
  ~BWDropDownHatchingPatternSelect10() override;
  static std::span<const Entry> Numbers();
  // The shared graphics context drawing on the device context: the device
  // context is attached when the context has none; null without the
  // context or while it draws on another device context.
  static HGCI GetSharedContext(HDC dc);
  int ItemCount() const override;
  // The stock or user pattern name and number of the cell's pattern.
  std::u16string GridItemName(int index) const override;
  int Current() const { return current_; }
  void SetPatterns(const core::HatchPatternStore& patterns);
  // 0 to 2, as the hatching-pattern grid; FALSE for others.
  BOOL SetPatternKind(LONG kind);
  // The current index (-1 none), without repaint or clamping.
  void SetCurrent(int index) { current_ = index; }
  // Closes an open grid with the item current when it opened, brings the
  // current index back within the items (the last item when it lies past
  // the end, without repaint), tells accessibility clients of the grid's
  // new order and repaints the field.
  void Refresh();

 protected:
  int CurrentIndex() const override { return current_; }
  // A new current item tells the container event 3 with the old and the
  // new pattern number.
  void SelectIndex(int index) override;
  // The pattern in black on white inside the cell; the hot cell framed in
  // the highlight colour.
  void DrawGridCell(HDC dc, HGCI context, int index, const RECT& cell) override;
  // The current pattern in the control's fore and back colours.
  void DrawField(HDC dc, const RECT& field) override;
  // Event 2: the pattern number and whether the user chose.
  void OnCloseUp(int index, bool chosen) override;

 private:
  static constexpr LONG kCellSize = 32;
  // The pattern number of an item (0 for -1).
  LONG NumberOf(int index) const;
  void DrawSwatch(HGCI context, int index, const RECT& rect, COLORREF fore, COLORREF back) const;

  HRESULT GetPatterns(VARIANT* value);
  HRESULT GetPatternKind(VARIANT* value);
  HRESULT GetCount(VARIANT* value);
  HRESULT GetSelectedValue(VARIANT* value);
  HRESULT GetForeColor(VARIANT* value);
  HRESULT GetBackColor(VARIANT* value);
  HRESULT CallRefresh(const std::vector<VARIANT>& args, VARIANT* result);

  core::HatchPatternStore patterns_;
  LONG kind_ = 0;
  int current_ = -1;
};
