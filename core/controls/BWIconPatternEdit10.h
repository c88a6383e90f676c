// The icon-pattern edit control (window class "BWIconPatternEdit10"): an
// enlarged grid of 24 x 24 cells on which the user paints an icon pattern
// with the left and the right mouse button. Each cell is opaque with a
// colour or transparent. Eight tools: pencil, line, ellipse and filled
// ellipse (drawn over a parallelogram), rectangle and filled rectangle,
// flood fill and colour replacement. The control keeps one undo snapshot
// and reports each change to its dialog as a numbered event through the
// stock event route:
//
//   1  an undo snapshot was taken (TRUE when a pattern existed and was
//      copied, FALSE when it was only made)
//   2  a colour replacement finished (old colour, old opaque, new colour,
//      new opaque)
//   3  the pencil changed a cell (column, row, colour, opaque; colour 0 for
//      a transparent cell)
//   4  an ellipse was committed (start column, start row, end column, end
//      row, colour, opaque, filled)
//   5  a flood fill finished (column, row, colour, opaque)
//   6  a line was committed (start column, start row, end column, end row,
//      colour, opaque)
//   7  a rectangle was committed (as 4)
//   8  the control resized itself to square cells
//   10 the cursor is over a cell during a press or drag (column + 1,
//      row + 1)
//
// The dialog sets the tool, the two buttons' colours and erase switches,
// the style bits and the background colour through the members below or
// through the dispatch numbers kIconEdit*; restoring the undo snapshot is
// the dialog's.
#pragma once

#include <memory>
#include <vector>

#include "BuiltInCtrl.h"
#include "bwgci/GciDraw.h"

// Tools.
inline constexpr LONG kIconToolPencil = 0;
inline constexpr LONG kIconToolLine = 1;
inline constexpr LONG kIconToolEllipse = 2;
inline constexpr LONG kIconToolFilledEllipse = 3;
inline constexpr LONG kIconToolRectangle = 4;
inline constexpr LONG kIconToolFilledRectangle = 5;
inline constexpr LONG kIconToolFloodFill = 6;
inline constexpr LONG kIconToolReplace = 7;

// Style bits: grid lines between the cells; the three greys shown in the
// system's button colours.
inline constexpr LONG kIconStyleGrid = 0x01;
inline constexpr LONG kIconStyleSystemGreys = 0x02;

// The control's dispatch numbers (a value out of range answers
// E_INVALIDARG and changes nothing).
inline constexpr DISPID kIconEditTool = 1;        // 0-7
inline constexpr DISPID kIconEditLeftColor = 2;   // COLORREF
inline constexpr DISPID kIconEditRightColor = 3;  // COLORREF
inline constexpr DISPID kIconEditLeftErase = 4;   // 0 or 1
inline constexpr DISPID kIconEditRightErase = 5;  // 0 or 1
inline constexpr DISPID kIconEditStyle = 6;       // 0-3
inline constexpr DISPID kIconEditBackground = 7;  // COLORREF of new patterns

// Event numbers.
inline constexpr DISPID kIconEventUndoSnapshot = 1;
inline constexpr DISPID kIconEventReplaced = 2;
inline constexpr DISPID kIconEventPencil = 3;
inline constexpr DISPID kIconEventEllipse = 4;
inline constexpr DISPID kIconEventFilled = 5;
inline constexpr DISPID kIconEventLine = 6;
inline constexpr DISPID kIconEventRectangle = 7;
inline constexpr DISPID kIconEventResized = 8;
inline constexpr DISPID kIconEventCell = 10;

// Cells of a pattern, row by row: a colour and a state (1 opaque, 0
// transparent) each.
struct IconPattern {
  std::vector<COLORREF> colors;
  std::vector<LONG> states;
  bool operator==(const IconPattern&) const = default;
};

class CBxIconPatternEdit : public CBxBuiltInCtrl {
 public:
  static constexpr int kColumns = 24;
  static constexpr int kRows = 24;
  // The layer pattern holds three cells for each cell of the pattern.
  static constexpr int kLayerFactor = 3;

  CBxIconPatternEdit();
  ~CBxIconPatternEdit() override;

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Null until the first paint or undo snapshot made them.
  const IconPattern* Pattern() const { return pattern_.get(); }
  const IconPattern* UndoPattern() const { return undo_.get(); }
  const IconPattern* LayerPattern() const { return layer_.get(); }

  LONG Tool() const { return tool_; }
  BOOL SetTool(LONG tool);
  void SetButtonColor(bool left, COLORREF color) { (left ? leftColor_ : rightColor_) = color; }
  void SetButtonErase(bool left, bool erase) { (left ? leftErase_ : rightErase_) = erase; }
  BOOL SetStyleBits(LONG bits);
  void SetBackgroundColor(COLORREF color) { background_ = color; }

  void DoPropExchange(CPropExchange* px) override;
  BOOL SubclassWindow(HWND hwnd) override;

 protected:
  HRESULT GetOwnProperty(DISPID id, VARIANT* value) override;
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override;

  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLeftDown(WPARAM wParam, LPARAM lParam) { return OnButtonDown(true, wParam, lParam); }
  LRESULT OnRightDown(WPARAM wParam, LPARAM lParam) { return OnButtonDown(false, wParam, lParam); }
  LRESULT OnLeftUp(WPARAM wParam, LPARAM lParam) { return OnButtonUp(true, wParam, lParam); }
  LRESULT OnRightUp(WPARAM wParam, LPARAM lParam) { return OnButtonUp(false, wParam, lParam); }
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
  };

  LRESULT OnButtonDown(bool left, WPARAM wParam, LPARAM lParam);
  LRESULT OnButtonUp(bool left, WPARAM wParam, LPARAM lParam);
  // The window's default handling, past the control's own message map.
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(message, wParam, lParam);
  }

  bool IsShapeTool() const { return tool_ >= kIconToolLine && tool_ <= kIconToolFilledRectangle; }
  bool InGrid(Cell cell) const {
    return cell.column >= 0 && cell.column < columns_ && cell.row >= 0 && cell.row < rows_;
  }
  size_t IndexOf(Cell cell) const {
    return static_cast<size_t>(cell.row) * static_cast<size_t>(columns_) +
           static_cast<size_t>(cell.column);
  }
  // Border allowance: 1 with grid lines, else 2.
  int Allowance() const { return (style_ & kIconStyleGrid) ? 1 : 2; }
  Cell CellAt(int x, int y) const;
  // The pixels an opaque cell's colour covers (right and bottom outside).
  RECT CellArea(Cell cell, int width, int height) const;
  POINT BandPoint(Cell cell) const;
  COLORREF ShownColor(COLORREF color) const;

  void MakePatterns();
  void TakeUndoSnapshot();
  // Sets a cell's state and, when one is given, its colour; true when it
  // changed.
  bool SetCell(Cell cell, bool opaque, const COLORREF* color);
  void PaintCellNow(Cell cell);
  void InvalidateCell(Cell cell);
  void DrawBand(Cell start, Cell end);
  void CancelDrag(bool left);
  void CommitShape(bool left, Cell end);
  void FloodFill(Cell start);
  void ReplaceColors();
  void PaintCells(HGCI context, int width, int height);
  void DrawGrid(HGCI context, int width, int height);

  bool leftDrag_ = false;
  bool rightDrag_ = false;
  LONG style_ = 0;
  COLORREF newColor_ = 0xFFFFFF;
  bool newOpaque_ = false;
  COLORREF oldColor_ = 0;
  bool oldOpaque_ = false;
  Cell current_;
  Cell start_;
  Cell end_;
  int columns_ = kColumns;
  int rows_ = kRows;
  HGCI context_ = nullptr;
  std::unique_ptr<IconPattern> pattern_;
  std::unique_ptr<IconPattern> undo_;
  std::unique_ptr<IconPattern> layer_;
  std::unique_ptr<IconPattern> layerUndo_;
  LONG tool_ = kIconToolPencil;
  bool leftErase_ = false;
  bool rightErase_ = false;
  COLORREF leftColor_ = 0x000000;
  COLORREF rightColor_ = 0xFFFFFF;
  COLORREF background_ = 0xFFFFFF;
};

class BWIconPatternEdit10 : public CBxIconPatternEdit {};
