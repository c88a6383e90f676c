// The circle input mode (type 14, and with a style the road, railway and
// private-railway circles 26-27, 29, 33-34, 36, 40-41, 43): full circles,
// half and quarter circles and arcs by one drag, under one of the
// constructions of CircleMode: 1 centre and radius, 2 diameter, 3 three
// points (a diameter first, then a third point on the circle), 4 a square
// drag, any other value the horizontal extent as the diameter.
#pragma once

#include "interaction/EllipticInputMode.h"

class CCircleInputMode : public CEllipticInputMode {
 public:
  // Shape indices.
  static constexpr int kFull = 0;
  static constexpr int kHalf = 1;
  static constexpr int kQuarter = 2;
  static constexpr int kArc = 3;
  // Constructions.
  static constexpr int kCentreRadius = 1;
  static constexpr int kDiameter = 2;
  static constexpr int kThreePoints = 3;
  static constexpr int kSquareDrag = 4;

  CCircleInputMode(CDravDoc* document, int32_t style);

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;

 protected:
  int Construction() const override;
  int ShapeIndex() const override;
  int OutputForm() const override;

 private:
  int StartGesture(UINT keys, int page, FDMPOINT point);
  void UpdateCircle(UINT keys, FDMPOINT point);
  void SquareDrag(FDMPOINT* point);
  void SetShapeAngles(FDMPOINT p, bool ctrl);
  // False when the three points give no circle (nothing changes then).
  bool UpdateThreePointCircle(UINT keys, FDMPOINT point);
  int FinishFigure(UINT keys, int page, FDMPOINT point);
  void ShowOperationGuidance();
  // Press, Enter and Space in state 10: the arc's end is chosen next.
  int TakeArcStart();

  int16_t squareByX_ = 1;
  FDMPOINT second_{};
  FDMPOINT threeCentre_{};
};
