// User line styles on screen: the pattern form and its dash runs, the item
// painter of the line-style lists and selects, the line-style view
// ("BWLineStyleView10") and the line-style edit ("BWLineStyleEdit10").
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ControlNumbers.h"
#include "LinePatternList.h"
#include "bwgci/GciContext.h"
#include "com/Accessible.h"
#include "com/EnumVariant.h"
#include "win/Dialog.h"
#include "win/OwnerDraw.h"

struct BxLineStyleItem;
class CBxAccessible;

// A user line style: the cell count (1 to 32; 0 no pattern) and the cell
// word, cell i being bit 8 x (i / 8) + 7 - i % 8 (the first cell of each
// byte in its most significant bit). One type with the user line-pattern
// list's records.
using LineStylePattern = core::LinePattern;

inline constexpr int kLineStyleMaxCells = 32;
// Cell operations: the test answers 1 drawn, 0 gap, -1 for a cell outside
// 0 to 31; set, clear and toggle answer 1, or 0 (nothing changed) for a
// cell outside 0 to 31.
int LineStyleCell(const LineStylePattern& pattern, int cell);
int SetLineStyleCell(LineStylePattern& pattern, int cell);
int ClearLineStyleCell(LineStylePattern& pattern, int cell);
int ToggleLineStyleCell(LineStylePattern& pattern, int cell);

// The cells as run lengths, alternately drawn and gap, the first drawn (0
// long when cell 0 is a gap): at most 33 runs, none for a count of 0.
std::vector<int32_t> LineStyleDashRuns(const LineStylePattern& pattern);

// How the select variant paints (the list variant: both false).
struct BxLineStyleItemPainting {
  bool select = false;
  // The select of an old system: disabled items on COLOR_WINDOW, the focus
  // frame one pixel larger.
  bool oldSystem = false;
};

// Paints an owner-drawn line-style item (its data a BxLineStyleItem) with
// the caller's graphics context: the background, then for an item id
// other than -1 the name of a special item, the stock dash style of a
// stock item or the dash runs of a user style (a line of width 2 from
// left + 5 to right - 5 at the middle), then the focus frame for
// ODS_FOCUS.
void DrawLineStyleItem(HGCI context, const DRAWITEMSTRUCT& item,
                       const BxLineStyleItemPainting& painting = {});
// The exclusive-or dotted frame of a focused item; drawing it twice takes
// it away.
void DrawLineStyleFocus(HGCI context, const RECT& rect);

class CBxLineStyleView;
class CBxLineStyleEdit;

// The line-style view: one line style as a horizontal line across a
// framed box, (height - 1) / 2 down and height / 5 (at least 1) wide. It
// takes no input: a click does not activate it and the focus it gets goes
// on to the next control.
class CBxLineStyleView : public CBxNumberedCtrl<CBxLineStyleView> {
 public:
  static constexpr DWORD kSavedVersion = 0x10000;

  CBxLineStyleView();
  ~CBxLineStyleView() override;
  static std::span<const Entry> Numbers() { return {}; }
  // The views' shared graphics context (null when none lives).
  static HGCI SharedContext();

  const LineStylePattern& Pattern() const { return pattern_; }
  // Shows a pattern (count 0 to 32; FALSE and nothing changed for another
  // count); a change repaints.
  BOOL SetPattern(const LineStylePattern& pattern);
  LONG LineY() const { return lineY_; }
  LONG LineWidth() const { return lineWidth_; }
  COLORREF LineColor() const { return lineColor_; }
  COLORREF BackgroundColor() const { return backgroundColor_; }

  // Loading only: for stored version 0x10000 the stock properties, then
  // the line colour from ForeColor and the background from BackColor.
  void DoPropExchange(CPropExchange* px) override;
  BOOL SubclassWindow(HWND hwnd) override;

  // The view's accessible object, as WM_GETOBJECT hands it out.
  CBxAccessible& Accessible() override;
  // Accessible answers of the view itself.
  LONG AccRole() const { return ROLE_SYSTEM_GRAPHIC; }
  LONG AccState() const;

 protected:
  LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseMessage(WPARAM, LPARAM) { return 0; }
  LRESULT OnMouseActivateMessage(WPARAM, LPARAM) { return MA_NOACTIVATEANDEAT; }
  LRESULT OnSetFocusMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(LONG width, LONG height);

  LineStylePattern pattern_{};
  RECT client_{};
  LONG lineY_ = 0;
  LONG lineWidth_ = 1;
  COLORREF lineColor_;
  COLORREF backgroundColor_;
  std::unique_ptr<CBxAccessible> accessible_;
};
class BWLineStyleView10 : public CBxLineStyleView {};

// The line-style edit: the cells of a user line style as a strip that the
// user draws on. The left button sets cells, the right one clears them
// (dragging paints along), the keyboard moves a cross-shaped cursor (Left
// and Right wrap), Space or Shift toggles its cell, Shift with an arrow
// carries the cell's value along, Delete clears it. Property 1 is the cell
// count; methods 3 and 4 clear and invert every cell; event 2 follows each
// change of the pattern or the count.
class CBxLineStyleEdit : public CBxNumberedCtrl<CBxLineStyleEdit> {
 public:
  static constexpr DWORD kSavedVersion = 0x10000;
  static constexpr DISPID kEventChanged = 2;
  static constexpr DWORD kFirstWord = 0xFFFF0000u;
  static constexpr SHORT kFirstCount = 16;
  enum class CellChange { kSet, kClear, kToggle };

  CBxLineStyleEdit();
  ~CBxLineStyleEdit() override;
  static std::span<const Entry> Numbers();
  static HGCI SharedContext();

  LineStylePattern Pattern() const {
    return LineStylePattern{static_cast<uint16_t>(count_), word_};
  }
  // Takes a pattern from the dialog (count 1 to 32; FALSE and nothing
  // changed for another), the cursor back on cell 0 when it was beyond the
  // count; repaints, fires nothing.
  BOOL SetPattern(const LineStylePattern& pattern);
  int CellCount() const { return count_; }
  int CurrentCell() const { return current_; }
  bool Focused() const { return focused_ != 0; }
  COLORREF ForegroundColor() const { return foreground_; }
  COLORREF BackgroundColor() const { return background_; }
  COLORREF FaceColor() const { return face_; }

  // The cell area (m, 0, width - m, height - 1), m = 10 above a client
  // width of 19, else 5; half a cell; the middle row.
  const RECT& CellArea() const { return area_; }
  LONG HalfCell() const { return halfCell_; }
  LONG MiddleY() const { return middleY_; }
  // Where cell i starts from the area's left edge (32 equal positions).
  LONG CellX(int cell) const;
  // The cell under a client point of the area; -1 past the count.
  int CellAt(LONG x) const;
  bool InCellArea(POINT point) const;

  // Changes a cell (0 when it already had the value or lies outside the
  // count), draws it and fires event 2; 1 when it changed.
  int SetCell(int cell, CellChange change);
  // A count outside 1 to 32 or equal to the current one is ignored.
  void SetCellCount(int count);
  void ClearPattern();
  void InvertPattern();

  void DoPropExchange(CPropExchange* px) override;
  BOOL SubclassWindow(HWND hwnd) override;

  // Accessible answers, called by the edit's accessible object. Children
  // 1 to the count are the cells; a child id other than CHILDID_SELF or
  // VT_I4 1 to count is refused (E_INVALIDARG) by IsAccChild.
  bool IsAccChild(const VARIANT& child) const;
  // The edit's accessible object, as WM_GETOBJECT hands it out.
  CBxAccessible& Accessible() override;
  LONG AccChildCount() const { return count_; }
  IEnumVARIANT* AccEnumChildren() const;
  HRESULT AccName(LONG child, BSTR* name) const;
  HRESULT AccRole(LONG child, VARIANT* role) const;
  HRESULT AccState(LONG child, VARIANT* state) const;
  HRESULT AccFocus(VARIANT* focus) const;
  HRESULT AccValue(LONG child, BSTR* value) const;
  HRESULT AccSetValue(LONG child, const OLECHAR* text);
  HRESULT AccDefaultAction(LONG child, BSTR* action) const;
  HRESULT AccDoDefaultAction(LONG child);
  HRESULT AccSelect(LONG flags, LONG child);
  HRESULT AccNavigate(LONG direction, LONG start, VARIANT* end) const;
  // Screen coordinates; the control itself is left to the shared answer
  // (S_FALSE).
  HRESULT AccLocation(LONG child, LONG* left, LONG* top, LONG* width, LONG* height) const;
  HRESULT AccHitTest(LONG screenX, LONG screenY, VARIANT* child) const;

 protected:
  LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseMessage(WPARAM, LPARAM) { return 0; }
  LRESULT OnSysColorChangeMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDialogCode(WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  LRESULT OnSetFocusMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnKillFocusMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLeftDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnRightDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDownMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT GetCount(VARIANT* value);
  HRESULT PutCount(const VARIANT& value);
  HRESULT CallClear(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallInvert(const std::vector<VARIANT>& args, VARIANT* result);

  void Layout(LONG width, LONG height);
  bool Drawn(int cell) const { return core::LinePatternBit(word_, cell); }
  // Drawing through a window device context (a no-op without a visible
  // window).
  void DrawCells(HGCI context, int from, int to);
  void DrawCursor(HGCI context, bool show);
  void RedrawCells(int from, int to);
  void ShowCursor(bool show);
  // Moves the cursor to a cell, hiding it at the old one.
  void MoveCursor(int cell);
  void Changed();

  SHORT count_ = kFirstCount;
  DWORD word_ = kFirstWord;
  int current_ = 0;
  int drawnCount_ = kFirstCount;
  RECT area_{};
  LONG width_ = 0;
  LONG height_ = 0;
  LONG halfCell_ = 0;
  LONG middleY_ = 0;
  int focused_ = 0;
  COLORREF foreground_;
  COLORREF background_;
  COLORREF face_;
  std::unique_ptr<CBxAccessible> accessible_;
};
class BWLineStyleEdit10 : public CBxLineStyleEdit {};
