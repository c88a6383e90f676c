// The slanted cuboid (special-figure kind 13): a box drawn from its top
// face, a parallelogram whose sides run at the right-hand and left-hand
// angles of the input setup, pulled out to its height by the second drag.
// Its handle is corner 0 of the top face: dragging it moves that corner and
// the opposite one the other way on both faces.
//
// Children (CExtrudedSolidFigure with four sides): 0 the top face, 1 the
// bottom face (closed five-point polylines, 58 bytes, style 0x500), 2-5 the
// vertical edges (lines, style 0x500). The face's corners run so that
// corners 0, 1 and 2 never turn clockwise on the page (corners 1 and 3 are
// exchanged otherwise). Filled, the top face and the side faces whose turn
// from the top to the bottom face is positive are kept.
//
// Block (40 bytes): kind 13, rotation, corners A (0, 0) and B (10000,
// 10000), first parameter 0, one handle at corner 0 of the top face.
#pragma once

#include <array>
#include <cstdint>

#include "figures/ExtrudedSolidFigure.h"

class CCuboid2Figure : public CExtrudedSolidFigure {
  DECLARE_DYNAMIC(CCuboid2Figure)

 public:
  static constexpr uint16_t kKind = 13;

  // Appends the face at start and reads BoxMode, CubeRightAngle and
  // CubeLeftAngle; 1 (0 without an input setup).
  int BeginShape(FDMPOINT start) override;
  // The top face from its first corner (the press point, or the current
  // point mirrored through it in centre mode) to the current point along
  // the two directions; 0, the face as it was, when the directions are
  // parallel or a side would pass 25400.
  int FitToRect(FDMPOINT press, FDMPOINT current) override;
  // Appends both faces and the four edges at start; 1.
  int BeginSecondStage(FDMPOINT start) override;
  // The first stage's face and its copy moved by the drag's height, the
  // upper one child 0; 1, or 0 without the children or a five-point face.
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  // Writes the block; 1, 0 when refused.
  int StoreParameters() override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // The macro builder's cuboid: p1 the bottom face's corner 0, reals[0]
  // and reals[1] the right and left angles, integers[1] and integers[2]
  // the right and left side lengths and integers[3] the height.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 protected:
  bool CreateWireframeChildren(FDMPOINT at) override;
  int SideCount() const override { return 4; }
  int ToFilledForm() override;
  void NormalizeFace(Points* face) override;

 private:
  // The side of the top face allowed at most, on each axis.
  static constexpr int32_t kLongestSide = 25400;

  void SetDirections(double rightAngle, double leftAngle);
  // The handle at corner 0 of child 0, measured from corner A.
  void PlaceHandle(int flipX, int flipY);

  int32_t right_ = 0;
  int32_t left_ = 0;
  int32_t centreFlag_ = 0;
  FDMPOINT handle_{};
};
