// The hatching pattern view and edit.
#pragma once

#include <cstdint>

#include "ControlNumbers.h"
#include "HatchPatternStore.h"
#include "bwgci/GciContext.h"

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
  LONG ChildOf(POINT cell) const { return pattern_.Size() * cell.y + cell.x + 1; }
  // The cells of the straight line between two cells, as a one-pixel pen
  // draws it from the end with the larger x.
  std::vector<POINT> LineCells(POINT from, POINT to) const;

  core::CxbwPatternBitmap pattern_{8};
  COLORREF foreground_ = 0x000000;
  COLORREF background_ = 0xFFFFFF;
  POINT cursor_{0, 0};
  int state_ = kIdle;
};
class BWHatchingPatternEdit10 : public CBxHatchingPatternEdit {};
