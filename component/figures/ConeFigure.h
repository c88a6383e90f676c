// The cone (special-figure kind 11): a base ellipse whose height follows
// the view's depression angle and two flanks from the apex that touch it.
// The first drag lays out the base, the second the apex straight above or
// below its centre. One handle on the cone's axis sets the height of the
// base and, by the side of the base it lies on, which half of the base
// outline a filled cone shows.
//
// Children, unfilled: 0 the base, a whole ellipse (34 bytes); 1 the
// flanks, a polyline of three points (first tangent point, apex, second
// tangent point; 42 bytes, style bit 0x100, open). Filled: the silhouette
// (the arc of the base between the tangent points on the handle's side
// joined with the flanks) as a fill, and, when the handle lies on the
// apex side, the whole base as a Bezier fill behind it.
//
// Block (40 bytes): kind 11, rotation, corners A and B (B above A when the
// apex lies below the base), the base's vertical radius in 1/10000 of the
// frame height as the first parameter, one handle (x 5000; y the base's
// edge on the handle's side, 10000 for the far edge of an upright cone).
#pragma once

#include <array>
#include <cstdint>

#include "figures/SolidFigure.h"

class CConeFigure : public CSolidFigure {
  DECLARE_DYNAMIC(CConeFigure)

 public:
  static constexpr uint16_t kKind = 11;

  // Sets the subtype, reads DepressionAngle and BoxMode and appends the
  // base at start; 0.
  int BeginShape(FDMPOINT start) override;
  // The base from the press point and the current point; 1.
  int FitToRect(FDMPOINT press, FDMPOINT current) override;
  // Writes the block from the figure's own values; 0.
  int StoreParameters() override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // Appends the base and the flanks at start; 0.
  int BeginSecondStage(FDMPOINT start) override;
  // Takes the base of the first stage and sets the apex above or below its
  // centre at current's height; 1, or 0 without the second stage's
  // children.
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  const uint8_t* GetStageOneRecord() override { return GetFirstChild(0); }
  // The macro builder's cone: p1 the base centre, reals[1] the depression
  // angle (negative ones with 360 added), integers[1] the base's
  // horizontal radius and integers[2] the height of the apex above the
  // base centre.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 protected:
  // The silhouette (and the whole base) of a filled cone from the
  // wireframe, and the wireframe again with the line attributes of the
  // first child; both while the cone stands upright.
  int ToFilledForm() override;
  int ToWireframe() override;
  bool SwitchesUpright() const override { return true; }

 private:
  static constexpr int kFlankPoints = 3;

  // The apex at height apexY over the first stage's base; the corners, the
  // handle and the ratio follow.
  int LayOutApex(int32_t apexY, const uint8_t* stageOne);
  // The flanks from apex to the base of child 0: the tangent points, or
  // the apex three times when it lies within the base's height.
  std::array<FDMPOINT, kFlankPoints> Flanks(FDMPOINT apex);
  // Base and flanks from the frame and the figure's corners and ratio.
  bool LayOutFromFrame(const FDMRECT& frame);
  void LoadFields(const figures::SpecialFigureParameterBlock& block);
  bool IsUpright() const { return cornerB_.y >= cornerA_.y; }

  double depression_ = 0;
  FDMPOINT handle_{};
  int32_t baseRatio_ = 0;
  int32_t centreFlag_ = 0;
  FDMPOINT cornerA_{0, 0};
  FDMPOINT cornerB_{kRatioOne, kRatioOne};
};
