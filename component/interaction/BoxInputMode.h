// The rectangle input mode (type 13, and type 12 for squares): one drag
// draws an axis-parallel rectangle, stored as a closed polyline of five
// points (with a current fill, as a fill of that outline). Under BoxMode 1
// the press point is a corner, otherwise the centre; Shift (or type 12)
// makes a square. A rectangle narrower or lower than the line weight's
// minimum is not added and the drag goes on.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/PolylineFigure.h"
#include "interaction/FigureInputMode.h"

class CBoxInputMode : public CFigureInputMode {
 public:
  static constexpr int16_t kDragging = 2;
  // Operation guidance of a rectangle drag (squares show none).
  static constexpr LONG kRectangleOperationGuidance = 22;
  static constexpr int32_t kSquareVariant = 1;
  // BoxMode: the press point is a corner.
  static constexpr int16_t kCornerBoxMode = 1;
  static constexpr int kPointCount = 5;

  // variant 1 for type 12 (squares), 0 for type 13.
  CBoxInputMode(CDravDoc* document, int32_t variant);
  ~CBoxInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  // Shift or Ctrl (not repeated) is taken only while no key is; the
  // rectangle is redrawn at the cursor at once.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;


 private:
  enum OverlayIndex : size_t { kPressMarker, kBoxOverlay };

  int StartGesture(UINT keys, int page, FDMPOINT point);
  void UpdateBox(UINT keys, FDMPOINT point);
  bool IsTooSmall();
  int FinishFigure(UINT keys, int page, FDMPOINT point);

  int32_t variant_;
  FDMPOINT press_{kNoPoint, kNoPoint};
  std::unique_ptr<CPolylineFigure> box_;
};
