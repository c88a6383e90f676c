// Two boxes drawn as projected solids in two stages: the first drag gives
// one face, the second the box's extent away from it.
//
// CViewBoxFigure (special-figure kind 12): the face is the base of a box
// seen from a direction of azimuth and depression, a parallelogram whose
// sides follow the two projected edge directions; the second drag gives
// the height, straight up or down. Its handle is vertex 1 of face 0:
// dragged sideways it widens one diagonal and narrows the other, with Ctrl
// it tilts the far side up or down.
//
// CObliqueBoxFigure (kind 14): the face is an axis-aligned rectangle, the
// front of the box; the second drag gives the depth along a line at the
// inclination angle. Its handle is the corner of the frame the depth runs
// to; dragging it moves the back face.
//
// Children (CExtrudedSolidFigure with four sides): faces of five points
// (58 bytes, style 0x500) and edges of 32 bytes with style 0x500. Face 0
// of an unflipped view box is the upper one.
//
// Block (40 bytes): kind, rotation, corners A and B (kind 12: B above A
// for a box seen from below; kind 14: always (0, 0) and (10000, 10000)),
// first parameter 0, one handle.
#pragma once

#include <array>
#include <cstdint>

#include "figures/ExtrudedSolidFigure.h"

class CViewBoxFigure : public CExtrudedSolidFigure {
  DECLARE_DYNAMIC(CViewBoxFigure)

 public:
  static constexpr uint16_t kKind = 12;

  // Appends face 0 at start, reads AzimuthalAngle, DepressionAngle and
  // BoxMode and works out the two edge directions; 0.
  int BeginShape(FDMPOINT start) override;
  // Face 0 from the press and the current point: with depression 0 a
  // horizontal line split at d' from both ends, else the parallelogram of
  // the edge directions through both points (equal sides with Shift,
  // centred on the press point in centre mode). 0, the face as it was,
  // when the edge lines through the points do not cross.
  int FitToRect(FDMPOINT press, FDMPOINT current) override;
  // Appends both faces and the four edges at start; 0.
  int BeginSecondStage(FDMPOINT start) override;
  // The first stage's face moved up or down by the drag's height; the
  // upper face stays face 0. 1, or 0 without the second stage's children
  // or a five-point face.
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  // Writes the block; 0.
  int StoreParameters() override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // The macro builder's box: p1 the base's centre, reals[0] the azimuth
  // and reals[1] the depression (negative ones with 360 added: from
  // below), integers[1] the width, integers[2] the depth and integers[3]
  // the height.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

  int32_t EdgeDirectionA() const { return edgeA_; }
  int32_t EdgeDirectionB() const { return edgeB_; }

 protected:
  bool CreateWireframeChildren(FDMPOINT at) override;
  int SideCount() const override { return 4; }
  int ToFilledForm() override;

 private:
  void ComputeEdgeDirections();
  // The second stage: face 1 is the face moved by the drag's height; unless
  // flipped the upper face is face 0.
  int LayOutHeight(FDMPOINT start, FDMPOINT current, bool flipped, const Points& face);

  double azimuth_ = 0;
  double depression_ = 0;
  int32_t theta_ = 0;
  int32_t delta_ = 0;
  int32_t centreFlag_ = 0;
  int32_t edgeA_ = 0;
  int32_t edgeB_ = 0;
  FDMPOINT handle_{};
  FDMPOINT cornerA_{0, 0};
  FDMPOINT cornerB_{kRatioOne, kRatioOne};
};

class CObliqueBoxFigure : public CExtrudedSolidFigure {
  DECLARE_DYNAMIC(CObliqueBoxFigure)

 public:
  static constexpr uint16_t kKind = 14;

  // Appends face 0 at start and keeps BoxMode; 0.
  int BeginShape(FDMPOINT start) override;
  // The rectangle from the first corner (the press point, or in centre
  // mode the current point mirrored through it) to the current point; 1.
  int FitToRect(FDMPOINT press, FDMPOINT current) override;
  // Reads InclinationAngle and appends both faces and the four edges at
  // start; 0.
  int BeginSecondStage(FDMPOINT start) override;
  // The depth: current moved onto the inclination line through vertex 2
  // of the first stage's face; the face moved by that offset is the back
  // face (face 0 when it lies below). 1, or 0 without the second stage's
  // children or a five-point face.
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  int StoreParameters() override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // The macro builder's box: the front from p1 to p2, reals[0] the
  // inclination in degrees and integers[1] the depth along it.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;
  // The drawing guidance of a shape, whatever the square flag says.
  int GetOperationGuidance() override { return kShapeGuidance; }

 protected:
  bool CreateWireframeChildren(FDMPOINT at) override;
  int SideCount() const override { return 4; }
  int ToFilledForm() override;

 private:
  int LayOutDepth(FDMPOINT current, const Points& face);

  double inclination_ = 0;
  int32_t direction_ = 0;
  FDMPOINT handle_{};
  int32_t boxMode_ = 1;
};
