// The grid pickers: colour, gradation and hatching-pattern selects. Each
// shows its items in cells of a number of columns and rows, from a first
// visible item, with one item selected (-1 none). Flag bit 0 is a display
// option and bit 1 the arrangement: clear, items run along the rows
// (arrangement 1); set, down the columns (arrangement 2). Dispatch numbers
// count items from 1, 0 meaning none.
#pragma once

#include <string>

#include "ColorPalette.h"
#include "ControlNumbers.h"
#include "GradationTable.h"
#include "HatchPatternStore.h"
#include "TransitionColorTable.h"
#include "bwgci/GciContext.h"

// Paints a hatching pattern by its number into the rectangle (right and
// bottom inside it): a stock pattern (1 to 90) by its style, a user pattern
// (91 on, entry number - 91 of the store) by its 8 x 8 bitmap or, without
// one, its first larger bitmap scaled down, set bits in fore and clear ones
// in back; a missing user pattern in the button face.
void BxPaintHatchSwatch(HGCI context, const core::HatchPatternStore& patterns, LONG number,
                        const RECT& rect, COLORREF fore, COLORREF back);

// The accessible names of the pickers' cells: a colour as
// "赤=r,緑=g,青=b" (strings 65466 to 65468), "なし" (65469) for none (-1);
// "グラデーション" (65472) and the number; a hatching pattern number as
// "ストック塗りつぶしパターン" (65470) and the number up to 90, else (or in
// a view of user patterns) "ユーザー塗りつぶしパターン" (65471) and the
// number less 90.
std::u16string BxColourCellName(LONG colour);
std::u16string BxGradationCellName(LONG number);
std::u16string BxHatchPatternCellName(LONG number);

class CBxGridPicker;

// What accessibility clients see of a grid picker: a list with one list
// item a cell (child c is item c - 1), named by each grid its own way.
// States, focus and selection follow the current cell and the focus; a
// cell's place is its spot on the grid's layout on the screen, shown or
// not; its default action "ダブルクリック" (string 65463) decides on it.
class CBxGridPickerAccessible : public CBxCountedAccessible {
 public:
  static constexpr UINT kStringDecide = 65463;

  explicit CBxGridPickerAccessible(CBxGridPicker& grid);
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accSelection(VARIANT* selection) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  bool Enabled() const;
  bool Focused() const;
  CBxGridPicker& grid_;
};

class CBxGridPicker : public CBxBuiltInCtrl {
 public:
  CBxGridPicker();
  int GetControlKind() override { return kBxKindList; }
  virtual int ItemCount() const = 0;
  // The accessible name of an item.
  virtual std::u16string ItemName(int index) const = 0;
  CBxAccessible& Accessible() override { return accessible_; }
  // 0-based; -1 none.
  int Selected() const { return selected_; }
  int FirstShown() const { return first_; }
  // The cell of an item in client coordinates; empty when not shown.
  RECT CellRect(int index) const;
  // The item under a point of the client area; -1 none.
  int IndexAt(POINT point) const;
  // The spot of an item on the grid's layout in client coordinates,
  // whether or not it is shown; empty for a missing item.
  RECT ItemPlace(int index) const;
  // Columns (arrangement 1) or rows (arrangement 2) a line holds; the
  // other count.
  bool ColumnWise() const { return (flags_ & kColumnWise) != 0; }
  LONG Columns() const { return columns_; }
  LONG Rows() const { return rows_; }
  // An accessibility client makes the item current: kept in view,
  // repainted and reported as the user's change is.
  void SelectItem(int index);
  // The user decided on the item (the accessible default action): the
  // grid's decide event, then WM_COMMAND with code 2 to the parent.
  void Decide(int index);

 protected:
  static constexpr DWORD kDisplayOption = 0x1;
  static constexpr DWORD kColumnWise = 0x2;

  int LineLength() const { return (flags_ & kColumnWise) ? rows_ : columns_; }
  int PageSize() const { return columns_ * rows_; }
  // The client rectangle moved in by 2 pixels on every side.
  RECT GridArea() const;
  void ScrollIntoView(int index);
  // Makes the first shown item a multiple of the line length, at most the
  // first item of the last full page and never below 0.
  void BringFirstIntoRange();
  // Lays the grid out again after a change of its shape or items: the
  // selection is clamped to the last item and kept in view, the grid is
  // repainted, and a moved selection is reported; with reorder the
  // accessibility clients hear of the new order first.
  virtual void Relayout(bool reorder);
  // Fires event 1 (old and new item number) and, with an item selected,
  // the accessibility selection and focus of its child.
  void ReportSelectionChange(int oldIndex);
  void InvalidateCell(int index);
  // An item number of a method's point (x, y, screen flag); 0 none.
  int IndexAtArgs(const std::vector<VARIANT>& args) const;

  HRESULT GetColumns(VARIANT* value);
  HRESULT PutColumns(const VARIANT& value);
  HRESULT GetRows(VARIANT* value);
  HRESULT PutRows(const VARIANT& value);
  HRESULT GetDisplayOption(VARIANT* value);
  HRESULT PutDisplayOption(const VARIANT& value);
  HRESULT GetArrangement(VARIANT* value);
  HRESULT PutArrangement(const VARIANT& value);
  HRESULT CallRelayout(const std::vector<VARIANT>& args, VARIANT* result);
  // The decide event of the grid for the item the user decided on.
  virtual void FireDecided(int index) = 0;
  DECLARE_MESSAGE_MAP()

  LONG columns_ = 8;
  LONG rows_ = 2;
  int first_ = 0;
  int selected_ = -1;
  DWORD flags_ = 0;

 private:
  CBxGridPickerAccessible accessible_{*this};
};

// The colour grid; with flag bit 2 an extra first item stands before the
// list's colours (its value -1).
class BWColorSelect10 : public CBxNumberedCtrl<BWColorSelect10, CBxGridPicker> {
 public:
  static std::span<const Entry> Numbers();
  int ItemCount() const override;
  // The colour of an item; -1 for the extra item.
  LONG ColorAt(int index) const;
  // Frames the rectangle black while the control has the focus, else
  // white, and always the rectangle 1 pixel inside it white.
  void DrawFocusFrame(HDC dc, const RECT& rect);
  // "なし" for the extra item, else "赤=r,緑=g,青=b".
  std::u16string ItemName(int index) const override;

 private:
  static constexpr DWORD kExtraItem = 0x4;
  // Event 3: the colour (0 for the extra item) and whether it is the extra
  // item.
  void FireDecided(int index) override;
  int Extra() const { return (flags_ & kExtraItem) ? 1 : 0; }

  HRESULT PutList(const VARIANT& value);
  HRESULT PutSelected(const VARIANT& value);
  HRESULT PutExtraItem(const VARIANT& value);
  HRESULT CallSelectColor(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSelectedColor(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallItemAt(const std::vector<VARIANT>& args, VARIANT* result);

  core::CBxColorPalette palette_;
};

// The gradation grid: a list of gradation shapes and the current
// gradation's colours, in which the selected cell is drawn.
class BWGradationSelect10 : public CBxNumberedCtrl<BWGradationSelect10, CBxGridPicker> {
 public:
  static std::span<const Entry> Numbers();
  int ItemCount() const override { return static_cast<int>(list_.Count()); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draws the grid: the button face, and each shown cell's gradation
  // inside the cell moved in by 1 pixel, the selected cell in the current
  // gradation's colours and framed in the highlight colour, 2 pixels wide,
  // on (left + 2, top + 2, right - 1, bottom - 1), the others in black to
  // white.
  void Draw(HDC dc);
  // "グラデーション" and the 1-based cell.
  std::u16string ItemName(int index) const override;

 private:
  // Event 2: the current cell (1-based), whichever cell was asked.
  void FireDecided(int index) override;
  void DrawCell(HGCI context, HDC dc, int index);
  // Only the first item shown is brought into range and the grid
  // repainted: the selection stays and nobody is told.
  void Relayout(bool reorder) override;

  HRESULT PutSelected(const VARIANT& value);
  HRESULT GetSelected(VARIANT* value);
  HRESULT GetSecondColor(VARIANT* value);
  HRESULT PutSecondColor(const VARIANT& value);
  HRESULT GetFirstColor(VARIANT* value);
  HRESULT PutFirstColor(const VARIANT& value);
  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetCurrent(VARIANT* value);
  HRESULT PutCurrent(const VARIANT& value);
  HRESULT CallItemAt(const std::vector<VARIANT>& args, VARIANT* result);

  core::CxbwGradationTable list_;
  CBxTransitionColorTable current_;
};

// The hatching-pattern grid. Kind 0 shows the 90 built-in patterns, kind 1
// the user's patterns only, kind 2 both; an item's value is its index + 91
// in kind 1 (the user's patterns follow the built-in ones) and index + 1
// otherwise.
class BWHatchingPatternSelect10 : public CBxNumberedCtrl<BWHatchingPatternSelect10, CBxGridPicker> {
 public:
  static constexpr int kBuiltInPatterns = 90;
  static std::span<const Entry> Numbers();
  int ItemCount() const override;
  // The value of an item; 0 for -1.
  LONG ValueOf(int index) const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draws the grid: the button face, and each shown cell's pattern inside
  // the cell moved in by 1 pixel, outlined in the button face: the
  // selected one in the control's fore and back colours and framed in the
  // highlight colour as the gradation grid's, the others black on white.
  void Draw(HDC dc);
  // "ストック塗りつぶしパターン" and the id up to 90, else
  // "ユーザー塗りつぶしパターン" and id - 90.
  std::u16string ItemName(int index) const override;

 private:
  // Event 2: the current pattern's id, whichever cell was asked.
  void FireDecided(int index) override;
  HRESULT GetPatterns(VARIANT* value);
  HRESULT PutPatterns(const VARIANT& value);
  HRESULT GetPatternKind(VARIANT* value);
  HRESULT PutPatternKind(const VARIANT& value);
  HRESULT GetCount(VARIANT* value);
  HRESULT GetSelectedValue(VARIANT* value);
  HRESULT PutSelectedValue(const VARIANT& value);
  HRESULT GetForeColor(VARIANT* value);
  HRESULT PutForeColor(const VARIANT& value);
  HRESULT GetBackColor(VARIANT* value);
  HRESULT PutBackColor(const VARIANT& value);
  HRESULT CallItemAt(const std::vector<VARIANT>& args, VARIANT* result);

  core::HatchPatternStore patterns_;
  LONG kind_ = 0;
};
