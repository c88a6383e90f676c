// CCornerTracker: the corner mode's drag. Its owner describes the corner
// under the press (ICornerParameterSource); the drag's distance from the
// corner point is the chamfer's setback or the rounding's radius, previewed
// while the pointer moves. A release at the press point keeps the drag
// going; a release elsewhere runs the corner command as one undoable
// change, tells the host and asks the view to return to the select mode.
// The tracker is then ready for the next corner: its owner reuses it, and
// it holds the automatic backup off only while a drag runs.
#pragma once

#include <memory>

#include "edit/CornerCommand.h"
#include "interaction/ModeTracker.h"
#include "bwfdm/FdmTypes.h"

class CModeOverlay;

class CCornerTracker : public CModeTracker {
 public:
  static constexpr uint16_t kReady = 1;
  static constexpr uint16_t kDragging = 2;
  // The cursor set when the drag begins, and the one for key states.
  static constexpr int kDragCursor = 14;
  static constexpr int kCursor = 2;
  static constexpr uint16_t kReturnToSelectMode = 32781;

  CCornerTracker(CDravDoc* document, CMouseMode* owner, ICornerParameterSource* source)
      : CModeTracker(document, owner), source_(source) {
    // The tracker lives as long as its mode: the backup is held off only
    // while a drag runs.
    HoldAutoBackup(false);
  }
  ~CCornerTracker() override;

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
  // The corner drag takes no keys.
  int OnKeyDown(UINT, UINT, UINT, int, int32_t, int32_t) override { return 1; }
  int OnKeyUp(UINT, UINT, UINT, int, int32_t, int32_t) override { return 1; }
  void End() override;
  int AllowsPageChange() override { return 1; }
  int GetState() override { return state_ == kDragging ? kStateTracking : kStateIdle; }
  int CursorForKeys(UINT) const override { return kCursor; }

  uint16_t GetTrackState() const { return state_; }

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y);
  int Release(UINT keys, int32_t x, int32_t y);
  int Cancel();
  void RemovePreview();

  ICornerParameterSource* source_;
  std::unique_ptr<CCornerCommand> command_;
  CModeOverlay* preview_ = nullptr;
  uint16_t state_ = kReady;
  FDMPOINT press_{};
};
