// The rounded rectangle (special-figure kind 1; kind 30, the rounded
// square, is this class in square mode): four lines and four quarter arcs,
// in that order (top, right, bottom, left; then the corners top-left,
// top-right, bottom-right, bottom-left), joined into one closed Bezier
// curve when the input setup's RoundRectangleData is 1.
//
// The corner radius comes from RoundCornerLength, held to 20..4000 and to
// the frame: at most half the shorter side less 10 (10 when that half is
// below 20); a frame in which twice the radius reaches either side cannot
// be fitted. Block: kind 1, 48 bytes, the requested radius (after a handle
// move or a rebuild the effective one), one handle (effective radius in
// 1/10000 of the frame width, 0) on the top edge.
#pragma once

#include "figures/SpecialFigure.h"

class CRoundRectangleFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CRoundRectangleFigure)

 public:
  static constexpr uint16_t kKind = 1;
  static constexpr int kBlockBytes = 48;
  static constexpr int32_t kMinRadius = 20;
  static constexpr int32_t kMaxRadius = 4000;
  // RoundRectangleData: a special figure with its outline joined, or a
  // plain group (subtype 2) of its lines and arcs.
  static constexpr int16_t kJoinedData = 1;
  static constexpr int16_t kGroupData = 2;
  static constexpr uint8_t kGroupSubtype = 2;

  // A scaled figure whose frame keeps at least this extent both ways is
  // rebuilt with its radius; a smaller one stays as transformed (0).
  int TransformParametric(const FDMMATRIX* matrix) override;
  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // Refuses a frame not wider and higher than the minimum size; with
  // RoundRectangleData 1 the pieces are joined and the join's answer is
  // the result.
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  // The handle stays between corner A's side and the middle; the distance
  // from that side is the new radius.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // The rectangle of corners p1 and p2 with the radius integers[0] in
  // place of the input setup's, finished as FinishShape does.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;
  // Only a joined outline (RoundRectangleData 1) takes a fill; 0 otherwise.
  int ApplyFillAttributes(const CInterior& interior) override;

  int32_t GetEffectiveRadius() const { return effectiveRadius_; }

 private:
  int16_t RoundRectangleData() const;
  // Rebuilds the joined outline in the frame with a radius through a
  // temporary figure of this class and writes the block; false when the
  // temporary figure cannot be built or joined.
  bool RebuildOutline(const FDMRECT& frame, int32_t radius);

  int32_t requestedRadius_ = 0;
  int32_t effectiveRadius_ = 0;
};
