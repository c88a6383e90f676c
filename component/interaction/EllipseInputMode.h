// The ellipse input mode (type 15, and with a style the quarter-ellipse
// road 28, railway 35 and private railway 42): full and half ellipses,
// quarter ellipses and arcs by one drag, under one of three constructions
// (EllipseMode 1 axis ends, 2 centre and radii, 3 bounding box); with the
// rotation step on, a further move turns the ellipse, and an arc takes its
// start and end in two more steps.
#pragma once

#include "interaction/EllipticInputMode.h"

class CEllipseInputMode : public CEllipticInputMode {
 public:
  static constexpr int16_t kChoosingRotation = 16;
  // Shape indices.
  static constexpr int kFull = 0;
  static constexpr int kHalfVertical = 1;
  static constexpr int kHalfHorizontal = 2;
  static constexpr int kQuarter = 3;
  static constexpr int kArc = 4;
  // Constructions.
  static constexpr int kAxisEnds = 1;
  static constexpr int kCentreRadii = 2;
  static constexpr int kBoundingBox = 3;

  CEllipseInputMode(CDravDoc* document, int32_t style);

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
  bool IsRoadType() const;
  bool RotationStepOn() const;
  LONG PressGuidance() const;
  int StartGesture(UINT keys, int page, FDMPOINT point);
  void UpdateEllipse(UINT keys, FDMPOINT point);
  void SetShapeAngles(FDMPOINT p, bool ctrl);
  void TrackRotation(UINT keys, FDMPOINT point);
  int FinishFigure(UINT keys, int page, FDMPOINT point);

  FDMPOINT pivot_{};
};
