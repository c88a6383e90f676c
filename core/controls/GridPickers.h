// The swatch grid selects: colour, gradation and hatching-pattern grids
// that stay open. Each shows its store as cells of CellLines (L) rows by
// CellColumns (C) columns, from a first visible cell, with one current
// cell (-1 none). ScrollDirection 1 runs the cells down the columns, L to a
// column, and scrolls by columns; direction 2 runs them along the rows, C
// to a row, and scrolls by rows. Dispatch numbers count cells from 1, 0
// meaning none.
#pragma once

#include <cstdint>
#include <string>

#include "ColorPalette.h"
#include "ControlNumbers.h"
#include "GradationTable.h"
#include "HatchPatternStore.h"
#include "SharedGciContext.h"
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
// item a cell (child c is cell c - 1), named by each grid its own way.
// States, focus and selection follow the current cell and the focus; a
// cell's place is its spot on the grid's layout on the screen, shown or
// not; its default action "ダブルクリック" (string 65463) decides.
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
  // The timer that moves the current cell while a drag leaves the grid.
  static constexpr UINT_PTR kAutoScrollTimer = 100;
  static constexpr UINT kAutoScrollInterval = 100;

  CBxGridPicker(LONG lines, LONG columns);
  int GetControlKind() override { return kBxKindList; }
  // The cell count N.
  virtual int ItemCount() const = 0;
  // The accessible name of a cell.
  virtual std::u16string ItemName(int index) const = 0;
  CBxAccessible& Accessible() override { return accessible_; }

  // 0-based; -1 none.
  int Selected() const { return current_; }
  int FirstShown() const { return first_; }
  LONG Lines() const { return lines_; }
  LONG Columns() const { return columns_; }
  // 1 (down the columns) or 2 (along the rows).
  int ScrollDirection() const { return (flags_ & kDirection2) ? 2 : 1; }
  // The cells shown at once, L x C.
  int64_t ShownCells() const { return static_cast<int64_t>(lines_) * columns_; }
  // The client rectangle moved in by 2 pixels; empty when it cannot hold
  // a pixel per cell.
  RECT CellArea() const;
  // The rectangle of a cell on the grid's layout in client coordinates,
  // whether or not it is shown; empty for a missing cell or an empty area.
  RECT CellRect(int index) const;
  // The cell lies wholly inside the cell area.
  bool FullyVisible(int index) const;
  // The shown cell under a client point; -1 none.
  int HitTest(POINT point) const;

  enum class Move { kUp, kDown, kLeft, kRight, kPageUp, kPageDown };
  // The neighbour of a cell; -1 none.
  int Neighbour(Move move, int index) const;

  // The current cell becomes number (1-based, 0 none): the two cells are
  // redrawn at once, the new one scrolled into view and the change
  // reported. Numbers outside 0 to N, or the current one, are ignored.
  void ChangeSelection(LONG number);
  // The user decided on a cell (double click, accessible default action):
  // the decide event, then WM_COMMAND code 2 to the parent.
  void Decide(int index);

  // Enter is the grid's own, not the dialog's default button.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  static constexpr DWORD kVisibleScrollBar = 0x1;
  static constexpr DWORD kDirection2 = 0x2;
  static constexpr DWORD kNoneCell = 0x4;
  static constexpr DWORD kTracking = 0x10000;
  static constexpr DWORD kKeyHeld = 0x20000;
  static constexpr DWORD kAutoScrolling = 0x40000;
  static constexpr DWORD kPainted = 0x80000000;

  // The scroll line length s and the lines visible at once p.
  int LineLength() const { return ScrollDirection() == 1 ? lines_ : columns_; }
  int VisibleLines() const { return ScrollDirection() == 1 ? columns_ : lines_; }
  int LineCount() const;
  int MaxFirstLine() const { return LineCount() - VisibleLines(); }
  // Brings first onto a line not past the last possible first line,
  // updates the scroll bar and, when asked, invalidates the cell area.
  void Relayout(bool invalidate);
  void UpdateScrollBar();
  // One scroll request (SB_ codes) of a bar; the vertical bar scrolls rows
  // of C cells, the horizontal one columns of L cells.
  void Scroll(int bar, int code, int position);
  void MakeVisible(int index);
  void InvalidateCell(int index);
  // Re-reads the count: first and the current cell brought into range,
  // the accessibility clients told of the new order, the cells repainted.
  // Answers the current cell before.
  int RefreshCells();

  // The value the selection events give for the current cell.
  virtual LONG SelectionValue() const { return current_ + 1; }
  // Event 1 with (old, new value) and, with a current cell, the
  // accessibility selection and focus of its child.
  virtual void FireSelectionEvents(LONG oldValue);
  // The decide event of the grid for the cell the user decided on.
  virtual void FireDecided(int index) = 0;
  virtual void DrawCell(HGCI context, HDC dc, int index, const RECT& rect) = 0;
  virtual void DrawBorder(HDC dc, const RECT& client) = 0;
  virtual HBRUSH Background() const { return ::GetSysColorBrush(COLOR_BTNFACE); }
  // The colour grid greys itself out while disabled; the others look
  // and redraw as when enabled.
  virtual bool HasDisabledLook() const { return false; }
  virtual CBxSharedGciContext& SharedContext() = 0;

  // Properties every grid has.
  HRESULT GetLines(VARIANT* value);
  HRESULT PutLines(const VARIANT& value);
  HRESULT GetColumns(VARIANT* value);
  HRESULT PutColumns(const VARIANT& value);
  HRESULT GetCurrentNumber(VARIANT* value);
  HRESULT PutCurrentNumber(const VARIANT& value);
  HRESULT GetVisibleScrollBar(VARIANT* value);
  HRESULT PutVisibleScrollBar(const VARIANT& value);
  HRESULT GetScrollDirection(VARIANT* value);
  HRESULT PutScrollDirection(const VARIANT& value);
  // The 1-based cell of a method's point (x, y, screen flag); 0 none.
  int CellAtArgs(const std::vector<VARIANT>& args) const;
  // Loading only (nothing is saved): data of the version reads the stock
  // properties, then CellLines, CellColumns, with view View, then
  // VisibleScrollBar and ScrollDirection; CellColumns and CellLines are
  // applied through their setters' checks, the rest is left to the
  // caller. FALSE when storing or for data of another version.
  struct Persisted {
    LONG lines, columns, view, direction;
    BOOL scrollBar;
  };
  bool LoadGridValues(CPropExchange* px, DWORD version, bool withView, Persisted& values);

  DECLARE_MESSAGE_MAP()

  LONG lines_;
  LONG columns_;
  int first_ = 0;
  int current_ = -1;
  DWORD flags_ = kVisibleScrollBar;

 private:
  LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyUp(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
  LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);

  // The keyboard handling of a key going down (Enter decides).
  void KeyDown(UINT key);
  void Paint(HDC dc, const RECT& region);
  void DrawCellNow(int index);
  // Releases the mouse and stops tracking and the auto-scroll timer.
  void EndTracking();
  void StopAutoScroll();
  void RedrawBorder();

  CBxGridPickerAccessible accessible_{*this};
};

// The colour grid: the colours of a palette, with flag bit 2 a none cell
// before them.
class BWColorSelect10 : public CBxNumberedCtrl<BWColorSelect10, CBxGridPicker> {
 public:
  BWColorSelect10();
  ~BWColorSelect10() override;
  static std::span<const Entry> Numbers();
  int ItemCount() const override;
  // The colour of a cell; -1 for the none cell or no cell.
  LONG ColorAt(int index) const;
  // Frames the rectangle black while the control has the focus, else
  // white, and always the rectangle 1 pixel inside it white.
  void DrawFocusFrame(HDC dc, const RECT& rect);
  // "なし" for the none cell, else "赤=r,緑=g,青=b".
  std::u16string ItemName(int index) const override;
  void DoPropExchange(CPropExchange* px) override;

 private:
  bool NoneCurrent() const { return (flags_ & kNoneCell) && current_ == 0; }
  int Extra() const { return (flags_ & kNoneCell) ? 1 : 0; }
  // The colour of the current cell; -1 without one or for the none cell.
  LONG SelectionValue() const override { return ColorAt(current_); }
  // Event 2 when the none cell became current, else event 1 (old, new
  // colour).
  void FireSelectionEvents(LONG oldValue) override;
  // Event 3: the colour (0 for the none cell) and whether it is the none
  // cell.
  void FireDecided(int index) override;
  void DrawCell(HGCI context, HDC dc, int index, const RECT& rect) override;
  void DrawBorder(HDC dc, const RECT& client) override { DrawFocusFrame(dc, client); }
  HBRUSH Background() const override;
  bool HasDisabledLook() const override { return true; }
  CBxSharedGciContext& SharedContext() override;

  HRESULT GetPalette(VARIANT* value);
  HRESULT PutPalette(const VARIANT& value);
  HRESULT GetNoneCell(VARIANT* value);
  HRESULT PutNoneCell(const VARIANT& value);
  HRESULT CallRefresh(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSelectColor(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallSelectedColor(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallHitTest(const std::vector<VARIANT>& args, VARIANT* result);

  core::CBxColorPalette palette_;
};

// The gradation grid: the shapes of a gradation table, the current one in
// the colours of the control's transition colour table, the others black
// to white.
class BWGradationSelect10 : public CBxNumberedCtrl<BWGradationSelect10, CBxGridPicker> {
 public:
  BWGradationSelect10();
  ~BWGradationSelect10() override;
  static std::span<const Entry> Numbers();
  int ItemCount() const override { return static_cast<int>(list_.Count()); }
  // The kind (1 to 5) of the current gradation; 0 without a current one.
  int CurrentKind() const;
  // Gives the current gradation that kind when it differs and lies within
  // 1 to 5, and redraws its cell; false when nothing changed.
  bool SetCurrentKind(int kind);
  // "グラデーション" and the 1-based cell.
  std::u16string ItemName(int index) const override;
  void DoPropExchange(CPropExchange* px) override;

 private:
  // Event 2: the current cell (1-based), whichever cell was asked.
  void FireDecided(int index) override;
  void DrawCell(HGCI context, HDC dc, int index, const RECT& rect) override;
  void DrawBorder(HDC dc, const RECT& client) override;
  CBxSharedGciContext& SharedContext() override;

  HRESULT GetStartColor(VARIANT* value);
  HRESULT PutStartColor(const VARIANT& value);
  HRESULT GetEndColor(VARIANT* value);
  HRESULT PutEndColor(const VARIANT& value);
  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetColors(VARIANT* value);
  HRESULT PutColors(const VARIANT& value);
  HRESULT CallRefresh(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallHitTest(const std::vector<VARIANT>& args, VARIANT* result);

  core::CxbwGradationTable list_;
  CBxTransitionColorTable colors_;
};

// The hatching-pattern grid. View 0 shows the 90 stock patterns, View 1
// the user's patterns only, View 2 both; a cell's pattern id is its index
// + 91 in View 1 (user patterns are numbered after the stock ones) and
// index + 1 otherwise.
class BWHatchingPatternSelect10 : public CBxNumberedCtrl<BWHatchingPatternSelect10, CBxGridPicker> {
 public:
  static constexpr int kBuiltInPatterns = 90;
  BWHatchingPatternSelect10();
  ~BWHatchingPatternSelect10() override;
  static std::span<const Entry> Numbers();
  int ItemCount() const override;
  // The pattern id of a cell; 0 for -1.
  LONG ValueOf(int index) const;
  // "ストック塗りつぶしパターン" and the id up to 90, else
  // "ユーザー塗りつぶしパターン" and id - 90.
  std::u16string ItemName(int index) const override;
  void DoPropExchange(CPropExchange* px) override;

 private:
  LONG SelectionValue() const override { return ValueOf(current_); }
  // Event 2: the current pattern's id, whichever cell was asked.
  void FireDecided(int index) override;
  void DrawCell(HGCI context, HDC dc, int index, const RECT& rect) override;
  void DrawBorder(HDC dc, const RECT& client) override;
  CBxSharedGciContext& SharedContext() override;
  // Takes a View from 0 to 2 and refreshes; others are ignored.
  void SetView(LONG view);
  // Refresh; event 1 (from the old id) only when the current cell moved.
  void RefreshAndReport(LONG oldValue);
  void RepaintCurrent();

  HRESULT GetPatterns(VARIANT* value);
  HRESULT PutPatterns(const VARIANT& value);
  HRESULT GetView(VARIANT* value);
  HRESULT PutView(const VARIANT& value);
  HRESULT GetCount(VARIANT* value);
  HRESULT GetPatternId(VARIANT* value);
  HRESULT PutPatternId(const VARIANT& value);
  HRESULT GetForeColor(VARIANT* value);
  HRESULT PutForeColor(const VARIANT& value);
  HRESULT GetBackColor(VARIANT* value);
  HRESULT PutBackColor(const VARIANT& value);
  HRESULT CallRefresh(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallHitTest(const std::vector<VARIANT>& args, VARIANT* result);

  core::HatchPatternStore patterns_;
  LONG view_ = 0;
};
