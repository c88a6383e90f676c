// The cylinder (special-figure kind 10): two equal ellipses, one above the
// other, joined by two vertical side lines. The first drag lays out the
// top ellipse (its height follows the view's depression angle), the second
// pulls it out to the cylinder's height. One handle, at the lowest point of
// the upper ellipse, sets the height of both ellipses; dragged above the
// upper ellipse's centre it turns the view to one from below.
//
// Children, unfilled: 0 the upper ellipse, 1 the lower ellipse (whole
// turns, 34 bytes), 2 the left and 3 the right side line (32 bytes). A
// fill switches to the form that shows what faces the viewer: the side
// surface (the near halves of both ellipses joined with the side lines
// into one closed outline) and the end seen whole (the top one, or the
// bottom one seen from below) as a Bezier curve, each filled.
//
// Block (40 bytes): kind 10, rotation, corners A and B, the ellipses' half
// height in 1/10000 of the figure's height as the first parameter, one
// handle (x 5000; y twice that ratio, or 0 for a cylinder seen from below).
#pragma once

#include <array>
#include <cstdint>

#include "figures/SolidFigure.h"

class CCylinderFigure : public CSolidFigure {
  DECLARE_DYNAMIC(CCylinderFigure)

 public:
  static constexpr uint16_t kKind = 10;

  // Sets the subtype, reads DepressionAngle and BoxMode and appends the
  // top ellipse at start; 1 (0 without an input setup).
  int BeginShape(FDMPOINT start) override;
  // The top ellipse from the press point and the current point; 1.
  int FitToRect(FDMPOINT press, FDMPOINT current) override;
  // Writes the block from the figure's own values; 1, 0 when refused.
  int StoreParameters() override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // Appends both ellipses and both side lines at start; 1.
  int BeginSecondStage(FDMPOINT start) override;
  // Pulls the first stage's ellipse out to current's height, the upper
  // ellipse always child 0; 1, or 0 without the second stage's children.
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  const uint8_t* GetStageOneRecord() override { return GetFirstChild(0); }
  // The macro builder's cylinder: p1 the top's centre, reals[1] the
  // depression angle (negative ones with 360 added: from below),
  // integers[1] the radius and integers[2] the height above p1.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 protected:
  // The side surface and the end seen whole from the outline form, and the
  // outline form again; both while the cylinder stands upright.
  int ToFilledForm() override;
  int ToWireframe() override;
  bool SwitchesUpright() const override { return true; }

 private:
  static constexpr int16_t kUpper = 0;
  static constexpr int16_t kLower = 1;
  static constexpr int16_t kLeftSide = 2;
  static constexpr int16_t kRightSide = 3;

  // Ellipses and side lines from the frame: the ellipses' half height
  // ratio x frame height / 10000, child 0 at the top when sy > 0.
  bool PlaceFromFrame(const FDMRECT& frame, int32_t ratio, int sy);
  // The side lines at the ellipses' left and right ends, from the height
  // of ellipse child `from` to that of child `to`.
  void PlaceSides(int16_t from, int16_t to);

  double depression_ = 0;
  FDMPOINT handle_{};
  int32_t ratio_ = 0;
  int32_t centreFlag_ = 0;
  FDMPOINT cornerA_{0, 0};
  FDMPOINT cornerB_{kRatioOne, kRatioOne};
};
