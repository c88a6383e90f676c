// The Bezier curve input mode (type 19): pen-style drawing. A press places
// an anchor and dragging pulls out its handles (the in-handle mirrors the
// out-handle); a click without drag leaves the anchor without handles.
// Ctrl during a drag breaks the pair: the in-handle stays and only the
// out-handle follows. With Ctrl and two or more anchors a press lands on
// the first anchor and its release closes the curve. Enter, or a second
// press on the last anchor, finishes; the right button steps back.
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
  // While drawing: the last settled anchor.
  bool GetSnapReference(POINT* reference) override;

  int GetSettledCount() const { return static_cast<int>(anchors_.size()); }

 protected:
  void ShowIdleGuidance() override;

 private:
  enum OverlayIndex : size_t { kStartMarker, kCurveOverlay };

  int BeginCurve(UINT keys, int page, FDMPOINT point);
  int PlaceAnchor(UINT keys, int page, FDMPOINT point);
  void DragHandle(UINT keys, FDMPOINT cursor);
  int Settle(UINT keys, int page);
  int StepBack();
  int FinishCurve(int page);
  void ShowGuidancePair(int guidance, int operation);
  void MoveCursorTo(FDMPOINT point) const;
  // The settled anchors, the pending one and, while moving, the segment to
  // the cursor, on the preview curve.
  void Preview(FDMPOINT cursor);

  std::vector<CurveAnchor> anchors_;
  CurveAnchor pending_;
  FDMPOINT lastPress_{};
  bool freshlyPlaced_ = false;
  bool closing_ = false;
  bool broken_ = false;
  std::unique_ptr<CBezierFigure> curve_;
};
