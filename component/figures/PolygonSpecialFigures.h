// The special figures of one closed polyline fitted into the dragged
// frame, with at most two shape handles: the chamfered rectangle (kind 2;
// kind 31, the chamfered square, in square mode), the parallelogram (3),
// the trapezoid (4), the rhombus (5) and the cross (6).
//
// Handle moves need child 0 to be a polyline and a block whose handle
// count it can hold; a figure edited into something else, or one whose
// block is damaged, ignores them. A handle offset over an empty frame extent
// is stored as 0.
#pragma once

#include "figures/SpecialFigure.h"

// Nine points: each corner cut along both edges by the chamfer length,
// held to half the shorter side. Block: kind 2, 48 bytes, the requested
// length (after a handle move the new one), one handle (effective length
// in 1/10000 of the width, 0) on the top edge.
class CChamferRectangleFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CChamferRectangleFigure)

 public:
  static constexpr uint16_t kKind = 2;
  static constexpr int kBlockBytes = 48;
  static constexpr int kPoints = 9;
  // The shortest chamfer a handle drag gives.
  static constexpr int32_t kMinHandleLength = 20;

  // Every move, scale or flip refits the corners with the stored length.
  int TransformParametric(const FDMMATRIX* matrix) override;
  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // The rectangle of corners p1 and p2 with the chamfer length
  // integers[0] in place of the input setup's.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

  int32_t GetEffectiveLength() const { return effectiveLength_; }

 private:
  // Refits the polyline for length and writes the handle, and with
  // keepEffective the length it gave as the first parameter.
  bool Refit(const FDMRECT& frame, int32_t length, bool keepEffective);

  int32_t requestedLength_ = 0;
  int32_t effectiveLength_ = 0;
};

// Five points whose edges run in the two directions ParallelAngle1 and
// ParallelAngle2 (degrees) through the start point and the dragged point,
// which are opposite corners (the start point the centre when BoxMode is
// not 1). Block: kind 3, 40 bytes, the rotation the larger edge angle,
// one handle on the top edge's vertex.
class CParallelogramFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CParallelogramFigure)

 public:
  static constexpr uint16_t kKind = 3;
  static constexpr int kBlockBytes = 40;
  static constexpr int kPoints = 5;
  static constexpr int kGuidance = 45;
  // The macro builder refuses corners further than this from its first
  // point on either axis.
  static constexpr int32_t kMaxBuiltReach = 25400;

  int BeginShape(FDMPOINT start) override;
  // Equal edge directions (no crossing) leave the points as they were: 0.
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // FitToRect, then the figure scaled onto the rectangle exactly.
  int RebuildShape(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // Shift keeps the sides equal through the proportional flag instead.
  void ConstrainProportional(FDMPOINT, FDMPOINT*) override {}
  void GetDragOrigin(FDMPOINT* out, FDMPOINT start, FDMPOINT*) override { *out = start; }
  int GetOperationGuidance() override { return kGuidance; }
  // reals[0] and reals[1]: the edge directions in degrees.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 private:
  // The corners U and V of the parallelogram with opposite corners p1 and
  // p2; false when the edge directions do not cross.
  bool Corners(FDMPOINT p1, FDMPOINT p2, FDMPOINT* u, FDMPOINT* v) const;

  int32_t edgeAngle1_ = 0;
  int32_t edgeAngle2_ = 0;
  int32_t fromCentre_ = 0;
};

// Five points: the top edge set in from both sides by a ratio of the
// width (TrapezoidRatio is the top edge in percent of the bottom edge).
// Block: kind 4, 48 bytes, one handle (inset ratio, 0) on the top edge.
class CTrapezoidFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CTrapezoidFigure)

 public:
  static constexpr uint16_t kKind = 4;
  static constexpr int kBlockBytes = 48;
  static constexpr int kPoints = 5;

  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  // The handle stays between corner A's side and the middle.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // The macro builders' trapezoid: integers[0] the inset ratio in place of the
  // input setup's, begun at p1 and finished in the
  // frame p1-p2.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 private:
  int32_t insetRatio_ = 0;
};

// Five points through the midpoints of the frame's sides. Finishing
// replaces the figure's record by that polyline: a rhombus is stored as a
// plain closed polyline without parameters.
class CRhombusFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CRhombusFigure)

 public:
  static constexpr int kPoints = 5;

  int BeginShape(FDMPOINT start) override;
  // The corners in the order given; the midpoints are x1 - (x1 - x2) / 2
  // and y1 - (y1 - y2) / 2, truncated toward zero.
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // Fits the corners and takes the polyline's place (the base rebuild
  // does the same).
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override { return 1; }
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t) override;
  // The macro builders' rhombus: no values, begun at p1 and finished in the
  // frame p1-p2.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;
};

// Thirteen points: a cross whose notches are set in by ratios of the
// width and height. Block: kind 6, 56 bytes, two handles (horizontal
// inset, 0) on the top edge and (0, vertical inset) on the left edge.
class CCrossFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CCrossFigure)

 public:
  static constexpr uint16_t kKind = 6;
  static constexpr int kBlockBytes = 56;
  static constexpr int kPoints = 13;

  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  // Handle 0 moves the vertical notch edges, handle 1 the horizontal ones,
  // each between corner A's side and the middle; other handles nothing.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // The macro builders' cross: integers[0] and integers[1] the horizontal
  // and vertical ratios in place of the input setup's, begun at p1 and
  // finished in the frame p1-p2.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 private:
  int32_t horizontalRatio_ = 0;
  int32_t verticalRatio_ = 0;
};
