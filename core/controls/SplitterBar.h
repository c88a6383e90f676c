// CSplitterBar: the thin bar between two panes of a dialog (the file
// dialogs put one between the catalog browser's folder tree and file list).
// The user drags it with the left button; meanwhile a halftone copy of the
// bar (the ghost) follows the mouse on the screen, kept inside a band the
// parent gives, and on release the parent is told the bar's new rectangle
// and moves the panes itself.
//
// The parent hears of a drag through WM_NOTIFY (wParam the bar's id,
// payload SplitterNotify):
//   kSplitterBandRequest (101) at the press: rect points to an empty
//     RECT the parent fills with the allowed band in screen coordinates;
//     a band left empty, or one that does not hold the bar along its
//     moving direction, leaves the bar inert (no capture, no ghost);
//   kSplitterEnd (102) when the drag ends with a moved bar: rect points to
//     its new rectangle in screen coordinates;
//   kSplitterCancel (103) when the drag is cancelled (Escape, right button,
//     lost focus, cancel mode) or ends where it began: rect is null.
// The bar is a dialog item the dialog subclasses; it paints itself with
// the brush its parent answers to WM_CTLCOLORSTATIC.
#pragma once

#include "BuiltInCtrl.h"
#include "ButtonAccessible.h"

inline constexpr UINT kSplitterBandRequest = 101;
inline constexpr UINT kSplitterEnd = 102;
inline constexpr UINT kSplitterCancel = 103;

struct SplitterNotify {
  NMHDR hdr;
  RECT* rect;
};

class CSplitterBar : public CBxBuiltInCtrl, private IBxButtonAnswers {
 public:
  // Flag bits.
  static constexpr DWORD kMovesUpAndDown = 0x1;
  static constexpr DWORD kDragging = 0x2;

  CSplitterBar();
  // Destroys the window while the accessible object still exists.
  ~CSplitterBar() override;

  // The owner's choice: the bar moves up and down (TRUE) or left and
  // right (FALSE, the default).
  void SetMovesUpAndDown(BOOL upAndDown);
  BOOL MovesUpAndDown() const { return (flags_ & kMovesUpAndDown) != 0; }
  BOOL IsDragging() const { return (flags_ & kDragging) != 0; }
  // Where the ghost is drawn now (screen coordinates); empty when none.
  const RECT& Ghost() const { return ghost_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enter and Escape while dragging, before the dialog sees them.
  BOOL PreTranslateMessage(MSG* msg) override;
  CBxAccessible& Accessible() override { return accessible_; }

 private:
  void OnLeftButtonDown(LPARAM lParam);
  void OnDragMove(LPARAM lParam);
  void OnLeftButtonUp();
  // Ends the drag: the dragging bit off, the capture released, the ghost
  // erased, then 102 with the ghost's rectangle, or 103 when cancelled.
  void EndDrag(bool cancelled);
  void CancelDrag() {
    if (IsDragging()) EndDrag(true);
  }
  // Draws the ghost at r, erasing the previous one in the same drawing;
  // an empty r only erases.
  void MoveGhost(const RECT& r);
  void OnPaint();
  LRESULT Notify(UINT code, RECT* rect);
  RECT WindowRectOnScreen() const;

  // IBxButtonAnswers: a separator, hot-tracked while dragging.
  LONG AccRole() const override;
  LONG AccState() const override;

  int rangeMin_ = 0;
  int rangeMax_ = 0;
  RECT ghost_{};
  int start_ = 0;
  DWORD flags_ = 0;
  CBxButtonAccessible accessible_{*this};
};
