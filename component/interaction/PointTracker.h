// CPointTracker: the common base of the trackers that drag one point of the
// selection (a vertex, a Bezier control, an arc end, the transform centre).
// Beside the drag gesture of every dragging tracker they share the gesture
// state they report, the pointer capture of a drag and the way a drag ends,
// whether it was released, cancelled or interrupted by an exception.
#pragma once

#include <functional>

#include "interaction/DragTracker.h"

class CSelection;

class CPointTracker : public CDragTracker {
 public:
  // The host notices at the end of a drag, and none.
  static constexpr LPARAM kHostSuccess = 0;
  static constexpr LPARAM kHostFailure = 1;
  static constexpr LPARAM kNoHostNotice = -1;
  // The pane cursor of a drag.
  static constexpr int kDragCursor = 14;
  // Shift snaps the point to steps of this angle.
  static constexpr int kSnapDegrees = 45;

  using CDragTracker::CDragTracker;

  // Guidance 3, operation guidance 21.
  void Start() override;

  int CursorForKeys(UINT) const override { return kDragCursor; }

  int AllowsPageChange() override { return 0; }
  // 3 while dragging, else 4 with a current selection, else 1.
  int GetState() override;

 protected:
  static constexpr LONG kPointGuidance = 3;

  // Removes the overlays and ends the drag with the selection overlay left
  // hidden.
  int Cancel(bool notify) override;
  // Removes the member's preview overlays (none by default).
  virtual void RemoveOverlays() {}

  // The drag has begun: the active pane shows the drag cursor, the
  // pointer is captured, tracking on, state shown, dragging.
  void EnterDragging();
  // The end of every drag: the selection overlay shown again when asked,
  // the state finished, the gesture ended (the owner's OnDetach with 0),
  // then the host's notice unless none is given or the call is internal.
  void FinishDrag(bool showSelection, LPARAM hostNotice);
  // The release of a drag that rewrites one figure: the last move, the
  // overlays removed, then edit run on a working selection holding figure
  // alone (1 when it changed the document). A change makes the release
  // point the document's last point and redraws the current selection; the
  // host hears whether it changed, and of a failure when a step throws.
  int ReleaseFigureEdit(UINT keys, int page, int32_t x, int32_t y, int figure,
                        const std::function<int(CSelection* target)>& edit);
};
