// CBezierControlTracker: drags one control point of a Bezier curve (the
// control handle of point editing, handle type 5). Controls are stored
// relative to their anchor; control 2k - 1 enters and control 2k leaves
// anchor k, so control i belongs to anchor (i + 1) / 2.
//
// The anchor's node type rules the drag: 0 turns the opposite control to
// point away from the dragged one, keeping its own length; 0x30 leaves the
// two independent; 0x60 keeps the dragged control on the line from the
// neighbouring anchor through this anchor, on the far side. Ctrl at the
// press (and each Ctrl key down during the drag) changes the node type
// first: 0x30 for any other type, and from 0x30 back to 0, or to 0x60 when
// both controls are zero. A curve without node bytes gets them.
//
// The release writes the changed curve into the figure as one undoable
// change; a curve that its node bytes would take past 6500 bytes raises
// 0x2020BB0 and the figure stays as it was.
#pragma once

#include <memory>

#include "HandleList.h"
#include "ModeTracker.h"
#include "bwfdm/FdmTypes.h"

class CFigureObject;
class CModeOverlay;

class CBezierControlTracker : public CModeTracker {
 public:
  static constexpr uint16_t kReady = 1;
  static constexpr uint16_t kDragging = 2;
  static constexpr uint16_t kFinished = 6;
  static constexpr int kDragCursor = 14;
  // Node types (the high nibble of a node byte).
  static constexpr uint8_t kFollowingNode = 0x00;
  static constexpr uint8_t kIndependentNode = 0x30;
  static constexpr uint8_t kTangentNode = 0x60;

  // handle.index is the edit point index: the anchors, then the controls in
  // stored order.
  CBezierControlTracker(CDravDoc* document, CMouseMode* owner, const HandleItem& handle);
  ~CBezierControlTracker() override;

  // Guidance 3, operation guidance 37.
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
  void OnTimer(int id) override;
  void End() override;
  int AllowsPageChange() override { return 0; }
  int GetState() override;
  int CursorForKeys(UINT) const override { return kDragCursor; }

  uint16_t GetTrackState() const { return state_; }

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y);
  void Move(UINT keys, int32_t x, int32_t y);
  int Release(UINT keys, int32_t x, int32_t y);
  int Cancel(bool notify);
  // Turns the dragged anchor to its next node type in the work copy.
  void ChangeNodeType();
  void RebuildGuide();
  void RemoveGuide();

  HandleItem handle_;
  std::unique_ptr<CFigureObject> work_;
  std::unique_ptr<uint8_t[]> original_;
  CModeOverlay* figureOverlay_ = nullptr;
  CModeOverlay* controlOverlay_ = nullptr;
  int control_ = -1;
  int anchor_ = -1;
  int opposite_ = -1;
  int oppositeAnchor_ = -1;
  FDMPOINT pointer_{};
  UINT keys_ = 0;
  uint16_t state_ = kReady;
  int16_t page_ = 0;
};
