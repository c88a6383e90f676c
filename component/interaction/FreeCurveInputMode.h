// The free curve input mode (type 18): every click adds an anchor and the
// curve runs through all of them, its handles computed from the
// neighbouring anchors. A Shift-click makes a corner anchor, whose next
// segment leaves it straight; with Ctrl and three or more anchors the click
// lands on the first anchor and closes the curve (smoothly, or with Shift
// as well keeping the first anchor a corner). A click on the last anchor,
// a double click or Enter finishes; the right button removes anchors one
// by one. The result is a Bezier curve, or a fill of it with the fill
// switch on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "figures/BezierFigure.h"
#include "interaction/CurveInputRecord.h"
#include "interaction/FigureInputMode.h"

class CFreeCurveInputMode : public CFigureInputMode {
 public:
  static constexpr int16_t kDrawing = 2;
  static constexpr int kMaxAnchors = 249;
  static constexpr uint8_t kSmoothAnchor = 0;
  static constexpr uint8_t kCornerAnchor = 48;
  static constexpr LONG kFewAnchorsOperationGuidance = 59;
  static constexpr LONG kManyAnchorsOperationGuidance = 50;
  static constexpr int kCloseCursor = 3;
  static constexpr int kDrawingCursor = 2;

  explicit CFreeCurveInputMode(CDravDoc* document);
  ~CFreeCurveInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // While drawing: the last anchor.
  bool GetSnapReference(POINT* reference) override;

  int GetAnchorCount() const { return IsIdle() ? 0 : static_cast<int>(set_.size()); }

 private:
  enum OverlayIndex : size_t { kStartMarker, kCurveOverlay };
  enum class Action { kAdd, kRemove, kTrack };
  using Anchors = std::vector<CurveAnchor>;

  int BeginCurve(UINT keys, int page, FDMPOINT point);
  int UpdateCurve(UINT keys, int page, FDMPOINT point, Action action);
  int FinishCurve(int page);
  // Ctrl with more than two anchors: the first anchor, closing; otherwise
  // the snap angle around the last anchor.
  void Constrain(UINT keys, FDMPOINT* point);
  // Fits the handles around the newest anchor of the set.
  void Fit(Anchors* set) const;
  // The preview: the settled anchors with the cursor as the next one.
  void Preview(FDMPOINT cursor);

  Anchors set_;
  FDMPOINT lastClick_{};
  bool closing_ = false;
  int closeKind_ = 0;
  std::unique_ptr<CBezierFigure> curve_;
};
