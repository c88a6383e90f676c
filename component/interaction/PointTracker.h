// CPointTracker: the common base of the trackers that drag one point of the
// selection (a vertex, a Bezier control, an arc end, the transform centre).
// They share the state word (ready, dragging, finished), the gesture state
// they report, the way the events drive a drag and the way a drag ends,
// whether it was released, cancelled or interrupted by an exception.
//
// The gesture: the first movement, the press, Enter or Space begins the
// drag; moves follow the pointer; the release, Enter or Space ends it
// (Release); Esc, Backspace and the right button cancel (the right button
// also swallowing its shortcut menu); End while dragging cancels without a
// notice. Shift going down or up moves again at once with the new keys.
#pragma once

#include <functional>

#include "interaction/ModeTracker.h"

class CSelection;

class CPointTracker : public CModeTracker {
 public:
  static constexpr uint16_t kReady = 1;
  static constexpr uint16_t kDragging = 2;
  static constexpr uint16_t kFinished = 6;
  // The host notices at the end of a drag, and none.
  static constexpr LPARAM kHostSuccess = 0;
  static constexpr LPARAM kHostFailure = 1;
  static constexpr LPARAM kNoHostNotice = -1;
  // The pane cursor of a drag.
  static constexpr int kDragCursor = 14;
  // The key flags the trackers read.
  static constexpr UINT kShiftKey = 4;
  static constexpr UINT kCtrlKey = 8;
  // Shift snaps the point to steps of this angle.
  static constexpr int kSnapDegrees = 45;

  using CModeTracker::CModeTracker;

  // Guidance 3, operation guidance 21.
  void Start() override;

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  void End() override;
  int CursorForKeys(UINT) const override { return kDragCursor; }

  int AllowsPageChange() override { return 0; }
  // 3 while dragging, else 4 with a current selection, else 1.
  int GetState() override;

  uint16_t GetTrackState() const { return state_; }

 protected:
  static constexpr LONG kPointGuidance = 3;

  // The member's steps. Begin starts the drag (through EnterDragging) or
  // cancels it; Move follows the pointer while dragging; Release ends the
  // drag with its change; Cancel ends it without one, telling the host of
  // the failure when notify is set.
  virtual int Begin(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual void Move(UINT keys, int32_t x, int32_t y) = 0;
  virtual int Release(UINT keys, int32_t x, int32_t y) = 0;
  // Removes the overlays and ends the drag with the selection overlay left
  // hidden.
  virtual int Cancel(bool notify);
  // Removes the member's preview overlays (none by default).
  virtual void RemoveOverlays() {}

  bool IsDragging() const { return state_ == kDragging; }
  bool IsReady() const { return state_ == kReady; }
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
  int ReleaseFigureEdit(UINT keys, int32_t x, int32_t y, int figure,
                        const std::function<int(CSelection* target)>& edit);

 private:
  uint16_t state_ = kReady;
};
