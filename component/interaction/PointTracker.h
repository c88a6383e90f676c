// CPointTracker: the common base of the trackers that drag one point of the
// selection (a vertex, a Bezier control, an arc end, the transform centre).
// They share the state word (ready, dragging, finished), the gesture state
// they report and the way a drag ends, whether it was released, cancelled
// or interrupted by an exception.
#pragma once

#include "interaction/ModeTracker.h"

class CPointTracker : public CModeTracker {
 public:
  static constexpr uint16_t kReady = 1;
  static constexpr uint16_t kDragging = 2;
  static constexpr uint16_t kFinished = 6;
  // The host notices at the end of a drag, and none.
  static constexpr LPARAM kHostSuccess = 0;
  static constexpr LPARAM kHostFailure = 1;
  static constexpr LPARAM kNoHostNotice = -1;

  using CModeTracker::CModeTracker;

  int AllowsPageChange() override { return 0; }
  // 3 while dragging, else 4 with a current selection, else 1.
  int GetState() override;

  uint16_t GetTrackState() const { return state_; }

 protected:
  bool IsDragging() const { return state_ == kDragging; }
  bool IsReady() const { return state_ == kReady; }
  // The drag has begun: state shown, dragging.
  void EnterDragging();
  // The end of every drag: the selection overlay shown again when asked,
  // the state finished, the gesture ended (the owner's OnDetach with 0),
  // then the host's notice unless none is given or the call is internal.
  void FinishDrag(bool showSelection, LPARAM hostNotice);

 private:
  uint16_t state_ = kReady;
};
