// The hatching pattern view and edit.
#pragma once

#include <cstdint>

#include "../framework/BxAccessible.h"
#include "ControlNumbers.h"
#include "HatchPatternStore.h"
#include "bwgci/GciContext.h"

class CBxHatchingPatternView;
class CBxHatchingPatternEdit;

// What accessibility clients see of the hatching pattern view: a graphic,
// unavailable while the control is disabled and invisible while it is
// hidden; everything else as every control's object answers.
class CBxHatchingPatternViewAccessible : public CBxAccessible {
 public:
  explicit CBxHatchingPatternViewAccessible(CBxHatchingPatternView& view) : view_(view) {}
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;

 private:
  CBxHatchingPatternView& view_;
};

// What accessibility clients see of the hatching pattern edit: the control
// with one child a cell, N x N children numbered N y + x + 1. A cell is
// named "点", its value is "前景色" (set) or "背景色" (clear) and can be
// written as one of the two, its default action makes it the other colour;
// its location is the cell's rectangle on the screen. Roles are texts: the
// control's "塗りつぶしパターン編集", a cell's "塗りつぶしパターン情報".
class CBxHatchingPatternEditAccessible : public CBxAccessible {
 public:
  // The texts of the string table.
  static constexpr UINT kStringControlRole = 65492;
  static constexpr UINT kStringCellName = 65493;
  static constexpr UINT kStringCellRole = 65494;
  static constexpr UINT kStringForeground = 65495;
  static constexpr UINT kStringBackground = 65496;
  static constexpr UINT kStringMakeForeground = 65497;
  static constexpr UINT kStringMakeBackground = 65498;

  explicit CBxHatchingPatternEditAccessible(CBxHatchingPatternEdit& edit) : edit_(edit) {}

  BOOL IsValidChild(const VARIANT& child) override;
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;
  HRESULT put_accValue(VARIANT child, BSTR value) override;

 private:
  // The cell of a child id; (-1, -1) for the control itself.
  POINT CellOf(const VARIANT& child) const;
  LONG Cells() const;

  CBxHatchingPatternEdit& edit_;
};

// A square pattern of n x n bits (n = 8, 16, 24 or 32), row by row, one
// byte a bit (non-zero set). No bits at all means every bit clear. The
// hatching controls also take and give their pattern in this form by
// reference (method 2 of the view, method 6 of the edit).
struct BxBitPattern {
  LONG size = 8;
  std::vector<uint8_t> bits;
  bool Bit(LONG x, LONG y) const;
  bool operator==(const BxBitPattern&) const = default;
};

// The hatching pattern view ("BWHatchingPatternView10"): one 8 x 8
// two-colour pattern tiled over the client area inside a one-pixel frame
// in the window-frame colour. It takes no input: the focus it gets goes on
// to the next control (a Tab key it posts itself). Method 2 (a stock
// hatching style 1 to 90) makes the pattern that style's image and answers
// TRUE; another style answers FALSE and changes nothing.
class CBxHatchingPatternView : public CBxNumberedCtrl<CBxHatchingPatternView> {
 public:
  static constexpr DWORD kSavedVersion = 0x10000;

  CBxHatchingPatternView();
  ~CBxHatchingPatternView() override;
  static std::span<const Entry> Numbers();
  // The class's graphics context (null when it could not be made).
  static HGCI SharedContext();

  const core::CxbwPatternBitmap& Bitmap() const { return pattern_; }
  BxBitPattern Pattern() const;
  COLORREF Foreground() const { return foreground_; }
  COLORREF Background() const { return background_; }
  // The dialog layer's setter: stores the colour and repaints a change.
  void SetBackgroundColor(COLORREF color);
  LONG DisplayValue() const { return displayValue_; }
  // Changes the display value; repaints a change.
  void SetDisplayValue(LONG value);

  // Loading only: black on white, then for stored version 0x10000 the
  // stock properties and the colours from ForeColor and BackColor.
  void DoPropExchange(CPropExchange* px) override;
  BOOL SubclassWindow(HWND hwnd) override;
  // Answers with the graphic role and the view's state.
  CBxAccessible& Accessible() override { return accessible_; }

 protected:
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseMessage(WPARAM, LPARAM) { return 0; }
  LRESULT OnSetFocusMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT CallShowPattern(const std::vector<VARIANT>& args, VARIANT* result);

  core::CxbwPatternBitmap pattern_{8};
  COLORREF foreground_ = 0x000000;
  COLORREF background_ = 0xFFFFFF;
  LONG displayValue_ = 0;
  CBxHatchingPatternViewAccessible accessible_{*this};
};
class BWHatchingPatternView10 : public CBxHatchingPatternView {};

// The hatching pattern edit ("BWHatchingPatternEdit10"): an N x N grid of
// cells (N = 8, 16, 24 or 32), one bit of the pattern each, that the user
// draws on: the left button sets cells (foreground), the right one clears
// them (background), dragging draws straight lines of cells; the arrow
// keys move a cursor cell (wrapping at the edges), Space and Shift toggle
// it, Shift with an arrow carries the cursor cell's value along.
//
// Property 1 is N (8, 16, 24 or 32; a new N rescales the pattern). Methods
// 3 clear, 4 invert, 5 rotate a quarter turn clockwise, 6 a stock hatching
// style (1 to 90) as the 8 x 8 pattern (FALSE for another style). Events:
// 1 a cell changed by the user (x + 1, y + 1), 2 the mouse is over a cell
// (x + 1, y + 1).
class CBxHatchingPatternEdit : public CBxNumberedCtrl<CBxHatchingPatternEdit> {
 public:
  static constexpr DWORD kSavedVersion = 0x10000;
  // Input states.
  static constexpr int kIdle = 0;
  static constexpr int kKeyHeld = 2;
  static constexpr int kPainting = 17;
  static constexpr int kErasing = 33;

  CBxHatchingPatternEdit();
  ~CBxHatchingPatternEdit() override;
  static std::span<const Entry> Numbers();
  static HGCI SharedContext();

  const core::CxbwPatternBitmap& Bitmap() const { return pattern_; }
  BxBitPattern Pattern() const;
  // The pattern as a 241-byte block: its bitmap in the slot of its size.
  void GetBlock(uint8_t block[core::kHatchPatternBlockBytes]) const;
  // The same block kept by the control for its dialog (the wrapper's
  // GetDataBlockDirect): filled anew at every call.
  const uint8_t* DataBlock();
  POINT Cursor() const { return cursor_; }
  int InputState() const { return state_; }
  COLORREF Foreground() const { return foreground_; }
  COLORREF Background() const { return background_; }

  // The grid inside the client area (empty when N is 0 or the area is not
  // more than 2N wide and high) and its cell size.
  struct Grid {
    RECT rect{};
    int cellWidth = 0;
    int cellHeight = 0;
    bool Empty() const { return cellWidth == 0; }
  };
  Grid GridOf(const RECT& client) const;
  // The cell under a client point; (-1, -1) outside the grid.
  POINT CellAt(POINT point) const;

  void DoPropExchange(CPropExchange* px) override;
  BOOL SubclassWindow(HWND hwnd) override;
  // Takes the key-down and key-up messages of the four arrow keys meant
  // for the control before the dialog sees them: handled here, never
  // dispatched, so the dialog does not move the focus with them.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Answers for the control and each of its cells.
  CBxAccessible& Accessible() override { return accessible_; }

 protected:
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseMessage(WPARAM, LPARAM) { return 0; }
  LRESULT OnDialogCode(WPARAM wParam, LPARAM lParam);
  LRESULT OnLeftDown(WPARAM wParam, LPARAM lParam) { return OnButtonDown(true, lParam); }
  LRESULT OnRightDown(WPARAM wParam, LPARAM lParam) { return OnButtonDown(false, lParam); }
  LRESULT OnLeftUp(WPARAM, LPARAM) { return OnButtonUp(kPainting); }
  LRESULT OnRightUp(WPARAM, LPARAM) { return OnButtonUp(kErasing); }
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDownMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyUpMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFocusMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnKillFocusMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCancelModeMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CBxHatchingPatternEditAccessible;

  HRESULT GetSize(VARIANT* value);
  HRESULT PutSize(const VARIANT& value);
  HRESULT CallClear(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallInvert(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallRotate(const std::vector<VARIANT>& args, VARIANT* result);
  HRESULT CallTakePattern(const std::vector<VARIANT>& args, VARIANT* result);

  LRESULT OnButtonDown(bool left, LPARAM lParam);
  LRESULT OnButtonUp(int state);
  bool HasFocus() const;
  // Draws the grid (and its lines) on the context, clipped to the area.
  void DrawGrid(HGCI context, const Grid& grid, bool lines);
  void DrawCell(HGCI context, const Grid& grid, POINT cell);
  // Redraws the cells through a window device context.
  void RedrawCells(const std::vector<POINT>& cells);
  void RedrawAll();
  void MoveCursor(POINT cell);
  // The user changed the cell: event 1 and a value change for its child.
  bool ReportChange(POINT cell);
  // Event 1 (the cell changed) for the cell; false when the event failed.
  bool FireCellChanged(POINT cell);
  // The user (through an accessibility client) makes the cell set or
  // clear: when it changes, it is redrawn and reported.
  void ChangeCell(POINT cell, bool set);
  LONG ChildOf(POINT cell) const { return pattern_.Size() * cell.y + cell.x + 1; }
  // The cells of the straight line between two cells, as a one-pixel pen
  // draws it from the end with the larger x.
  std::vector<POINT> LineCells(POINT from, POINT to) const;

  core::CxbwPatternBitmap pattern_{8};
  COLORREF foreground_ = 0x000000;
  COLORREF background_ = 0xFFFFFF;
  POINT cursor_{0, 0};
  int state_ = kIdle;
  uint8_t block_[core::kHatchPatternBlockBytes] = {};
  CBxHatchingPatternEditAccessible accessible_{*this};
};
class BWHatchingPatternEdit10 : public CBxHatchingPatternEdit {};
