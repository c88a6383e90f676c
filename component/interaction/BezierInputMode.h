// The Bezier curve input mode (type 19): pen-style drawing. A press places
// an anchor and dragging pulls out its handles (the in-handle mirrors the
// out-handle); a click without drag leaves the anchor without handles.
// Ctrl during a drag breaks the pair: the in-handle stays and only the
// out-handle follows; once Ctrl is let go the out-handle only slides along
// its line through the anchor. With Ctrl and two or more anchors a press
// lands on the first anchor and its release closes the curve. Alt keeps
// the in-handle's length while it turns opposite the out-handle, and after
// an anchor whose out-handle was taken away a press with Alt lands on the
// line of its in-handle: the new anchor continues that tangent with a
// straight segment (type 98 once it has an out-handle). Enter finishes
// (first adding an anchor at the cursor when the mouse moved since the
// last anchor), as does a second press on the last anchor; the right
// button steps back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "figures/BezierFigure.h"
#include "interaction/CurveInputRecord.h"
#include "interaction/FigureInputMode.h"

class CBezierInputMode : public CFigureInputMode {
 public:
  // Moving towards the next anchor; dragging the out-handle of the pending
  // anchor alone; dragging the handle pair of a newly pressed anchor.
  static constexpr int16_t kMoving = 7;
  static constexpr int16_t kDraggingHandle = 8;
  static constexpr int16_t kDraggingPair = 9;
  static constexpr int kMaxAnchors = 249;
  static constexpr uint8_t kSmoothAnchor = 2;
  static constexpr uint8_t kBrokenAnchor = 48;
  // A straight incoming segment and an outgoing handle.
  static constexpr uint8_t kTangentAnchor = 98;
  // How the in-handle follows while a handle is dragged: mirrored through
  // the anchor; kept while the out-handle slides along the line it had when
  // Ctrl was let go; kept while the out-handle follows alone (Ctrl).
  static constexpr int kMirroredHandles = 0;
  static constexpr int kSlidingHandle = 1;
  static constexpr int kOneHandle = 2;
  static constexpr int kCloseCursor = 3;
  static constexpr int kDrawingCursor = 2;

  explicit CBezierInputMode(CDravDoc* document);
  ~CBezierInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  // Double clicks do not finish.
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  // Alt (not repeated) is held or let go and the feedback is redrawn;
  // other keys as the base.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // While an anchor is placed or its handles dragged the mode takes Alt.
  int WantsAltKey() override;
  // While drawing: the last settled anchor.
  bool GetSnapReference(POINT* reference) override;

  int GetSettledCount() const { return static_cast<int>(anchors_.size()); }
  int GetHandleMode() const { return handleMode_; }

 protected:
  void ShowIdleGuidance() override;

 private:
  // The press marker of the first anchor and the curve; markers and handle
  // lines of the anchor being placed (or the last settled one) and of the
  // one before it; the first anchor's handles while closing.
  enum OverlayIndex : size_t {
    kStartMarker,
    kCurveOverlay,
    kLastMarker,
    kPreviousMarker,
    kCurrentHandles,
    kPreviousHandles,
    kFirstHandles
  };

  int BeginCurve(UINT keys, int page, FDMPOINT point);
  int PlaceAnchor(UINT keys, int page, FDMPOINT point);
  // Where a press in state 7 puts the next anchor: on the tangent of the
  // previous anchor (Alt), on the first anchor (Ctrl, closing), else
  // constrained around the last anchor.
  FDMPOINT PlacementPoint(UINT keys, FDMPOINT point, bool* tangent, bool* closing) const;
  // The pending anchor's handles follow the cursor; Ctrl breaks a pair
  // only on a movement (moving), never on the release.
  void DragHandle(UINT keys, FDMPOINT cursor, bool moving = true);
  // The handle mode from the keys and the cursor constrained for it.
  void ConstrainHandleEnd(UINT keys, FDMPOINT* end);
  // The in-handle opposite the out-handle: mirrored, or with Alt held of
  // the length it had when Alt came down.
  FDMPOINT OppositeHandle();
  // The type of the pending anchor as it is settled from the state.
  uint8_t SettledType(const CurveAnchor& anchor) const;
  int Settle(UINT keys, int page);
  // One step back; *cursor becomes the point the cursor was put on.
  int StepBack(FDMPOINT* cursor);
  // Guidance while moving towards the next anchor, by the last one.
  void ShowMovingGuidance();
  void PutCursor(FDMPOINT point, FDMPOINT* cursor) const;
  // The feedback at the point by state, without counting as a movement.
  int Track(UINT keys, FDMPOINT point);
  int FinishCurve(int page);
  void ShowGuidancePair(int guidance, int operation);
  // The markers and handle overlays made again for the anchors now placed.
  void ShowAnchorOverlays();
  CModeOverlay* ShowHandles(const CurveAnchor& anchor);
  // The handle overlay of the anchor being dragged follows its handles;
  // locked while the out-handle moves alone.
  void FollowHandles();
  void MoveCursorTo(FDMPOINT point) const;
  // The settled anchors, the pending one and, while moving, the segment to
  // the cursor, on the preview curve.
  void Preview(FDMPOINT cursor);

  std::vector<CurveAnchor> anchors_;
  CurveAnchor pending_;
  FDMPOINT lastPress_{};
  bool freshlyPlaced_ = false;
  // The mouse moved since the last anchor was settled.
  bool mouseMoved_ = false;
  bool closing_ = false;
  bool broken_ = false;
  bool altHeld_ = false;
  // A plain mirrored drag of a placed anchor's handles in state 8.
  bool mirrored_ = false;
  int handleMode_ = kMirroredHandles;
  // The in-handle length Alt keeps; negative until taken.
  double keptLength_ = -1;
  // The out-handle end when Ctrl was let go: the sliding line's point.
  FDMPOINT slideThrough_{};
  std::unique_ptr<CBezierFigure> curve_;
  int16_t page_ = 0;
};
