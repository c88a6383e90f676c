// CPaneStatusBox: the small window at the left end of a pane's horizontal
// scroll-bar row, as high as a horizontal scroll bar. In framed cells it
// shows the pane's page, zoom and input plane; a figure-stepping pane
// (kind 6) shows the reference-figure number, the zoom and two command
// cells instead. A click on a cell fires the document's events to its
// container (which answers with its page, zoom and plane menus); mouse
// modes grey single cells out while they run.
//
// Cells, left to right, H the system's horizontal scroll-bar height (integer
// division):
//   normal:  page 6H - 20 | zoom (H - 4) / 2 x L + 34 | plane (H - 4) / 2 + 4H - 12
//   kind 6:  figure number (H - 4) / 2 + 6H - 20 | zoom | call 3H - 8 | register 3H - 8
// L is the zoom label's length in characters, taken when the zoom cell is
// painted; the zoom cell has no width while the document runs in place
// without container flag 26.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "view/PaneToolTip.h"
#include "zidu/Wnd.h"

class CDravDoc;
class CEditPane;

class CPaneStatusBox : public CWnd {
 public:
  // Cell bits (also the disabled flags' bits); 8 has no cell.
  static constexpr int kCellPage = 1;
  static constexpr int kCellZoom = 2;
  static constexpr int kCellPlane = 4;
  static constexpr int kCellNoCell = 8;
  static constexpr int kCellFigureNumber = 16;
  static constexpr int kCellCall = 32;
  static constexpr int kCellRegister = 64;
  // The menu kinds a zoom and a plane click ask the container for.
  static constexpr int kZoomMenuKind = 303;
  static constexpr int kPlaneMenuKind = 302;

  explicit CPaneStatusBox(CEditPane* pane);

  // Creates the box as a child of parent with id at an empty rectangle.
  BOOL CreateBox(HWND parent, UINT id, DWORD style);

  // The client rectangle of the cell of bit in the current layout; 0, 8 or
  // a combination of bits give the whole client rectangle. A cell the
  // layout lacks leaves rect as it was; the answer is still TRUE.
  BOOL GetCellRect(int bit, RECT* rect) const;
  uint16_t GetTotalWidth() const;
  // Sets the disabled flag of each cell bit in flags (0: the whole box) to
  // disabled and repaints what changed. In slide mode the whole box is
  // disabled once and later calls do nothing.
  void SetCellDisabled(int flags, int disabled);
  bool IsWholeBoxDisabled() const { return wholeDisabled_ != 0; }
  bool IsCellDisabled(int bit) const;

  // The labels as the box draws them now.
  std::u16string GetPageLabel() const;
  std::u16string GetZoomLabel() const;
  std::u16string GetPlaneLabel() const;
  std::u16string GetFigureNumberLabel() const;
  // The zoom label length in characters taken at the last paint or
  // layout.
  int GetZoomLabelLength() const { return zoomLabelLength_; }
  // Takes the zoom label's length from the pane's zoom now; the pane does
  // so before it measures the box, so that a box is laid out at its width
  // before its first paint.
  void TakeZoomLabelLength();
  const PaneToolTip& GetToolTip() const { return tip_; }

  // The zoom label of a special-zoom code and zoom (tenths of a percent at
  // zoom base 1000): a fit code's name, else the whole percent and the
  // percent sign; length is the label's length in characters.
  struct ZoomLabel {
    std::u16string text;
    int length;
  };
  static ZoomLabel MakeZoomLabel(int specialZoom, int zoom, int zoomBase);

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Cell {
    int bit;
    int button;
  };
  bool IsFigureStepping() const;
  bool IsZoomShown() const;
  int Height() const;
  int CellWidth(int bit) const;
  // The cells of the current layout in painting order.
  const Cell* Cells(size_t* count) const;
  // The cells in the order clicks and tips test them.
  const Cell* HitOrder(size_t* count) const;
  int* DisabledFlag(int bit);
  std::u16string LabelOf(int bit) const;
  void PaintCell(HDC dc, int bit);
  CDravDoc* Document() const;
  bool InSlideMode() const;

  CEditPane* pane_;
  PaneToolTip tip_;
  int32_t wholeDisabled_ = 0;
  int32_t pageDisabled_ = 0;
  int32_t zoomDisabled_ = 0;
  int32_t planeDisabled_ = 0;
  int32_t noCellDisabled_ = 0;
  int32_t figureNumberDisabled_ = 0;
  int32_t callDisabled_ = 0;
  int32_t registerDisabled_ = 0;
  int16_t zoomLabelLength_ = 0;
  COLORREF face_ = 0;
  COLORREF shadow_ = 0;
  COLORREF highlight_ = 0;
  COLORREF text_ = 0;
  COLORREF disabledText_ = 0;
};
