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

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "view/HandleList.h"
#include "interaction/PointTracker.h"
#include "bwfdm/FdmTypes.h"

class CFigureObject;
class CModeOverlay;

class CBezierControlTracker : public CPointTracker {
 public:
  // Node types (the high nibble of a node byte).
  static constexpr uint8_t kFollowingNode = 0x00;
  static constexpr uint8_t kIndependentNode = 0x30;
  static constexpr uint8_t kTangentNode = 0x60;

  // handle.index is the edit point index: the anchors, then the controls in
  // stored order.
  CBezierControlTracker(CDravDoc* document, CMouseMode* owner, const HandleItem& handle);
  // The control a drag from the bare anchor the handle names pulls out:
  // the edit point index of its outgoing control while that is still zero
  // length, else of its incoming one (across the seam of a closed curve);
  // -1 when the handle names no curve anchor or both its arms are drawn.
  // The handle of a zero-length control names that control.
  static int ZeroControlAtAnchor(CDravDoc* document, const HandleItem& anchor);
  ~CBezierControlTracker() override;

  // Guidance 3, operation guidance 37.
  void Start() override;

  // Ctrl going down changes the node type at the pointer (a held key's
  // repeats do not); its release redraws the guide there.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // Timer 1: a press at the cursor.
  void OnTimer(int id) override;

  // The control lines the guide draws now (from anchor to control).
  std::vector<std::pair<FDMPOINT, FDMPOINT>> GetGuideLines() const;

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y) override;
  // Remembers the pointer and keys for a node type change by Ctrl.
  void Move(UINT keys, int page, int32_t x, int32_t y) override;
  int Release(UINT keys, int page, int32_t x, int32_t y) override;
  void RemoveOverlays() override { RemoveGuide(); }
  // Turns the dragged anchor to its next node type in the work copy.
  void ChangeNodeType();
  // The guide: a line overlay per control line (the dragged control, the
  // opposite one when there is one, the control at the other end of the
  // dragged control's segment) and an overlay marking the anchor.
  void CreateGuide();
  // The control lines follow the work copy.
  void RebuildGuide();
  void RemoveGuide();
  // The control guide line k shows (-1 none).
  int GuideControl(int line) const;
  // From the control's anchor to the control, in document coordinates.
  std::pair<FDMPOINT, FDMPOINT> ControlLine(int control) const;

  struct GuideLine {
    std::unique_ptr<CFigureObject> figure;
    CModeOverlay* overlay = nullptr;
  };
  static constexpr int kDraggedLine = 0;
  static constexpr int kOppositeLine = 1;
  static constexpr int kGuideLines = 3;

  HandleItem handle_;
  std::unique_ptr<CFigureObject> work_;
  std::unique_ptr<uint8_t[]> original_;
  CModeOverlay* figureOverlay_ = nullptr;
  CModeOverlay* anchorOverlay_ = nullptr;
  std::array<GuideLine, kGuideLines> lines_;
  int control_ = -1;
  int anchor_ = -1;
  int opposite_ = -1;
  FDMPOINT pointer_{};
  UINT keys_ = 0;
  int16_t page_ = 0;
};
