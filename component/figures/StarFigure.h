// The star (special-figure kind 7): n outer points on a circle in the
// square 0..10000, scaled into the dragged frame at every drag step.
//
// Styles (StarType - 1):
//  0 outline: one closed polyline around the star, each inner vertex
//    where two of the lines between outer points cross; kept as a plain
//    polyline;
//  1 with lines: one closed polyline jumping between the outer points
//    (a pentagram for n = 5), or for n a multiple of 6 n / 3 triangles;
//    kept as a plain polyline or a plain group of triangles;
//  2 free: as the outline, the inner vertices at a depth in percent of
//    the way from the centre to each edge midpoint; kept as a special
//    figure with one shape handle (the inner vertex before the top point)
//    that sets the depth.
//
// Block of the free style: kind 7, 56 bytes, two handles (the inner
// vertex; the centre, the share of the frame's height it lies at kept in
// the second handle's y), first parameter 0.
#pragma once

#include <vector>

#include "figures/SpecialFigure.h"

class CStarFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CStarFigure)

 public:
  static constexpr int kOutlineStyle = 0;
  static constexpr int kLinesStyle = 1;
  static constexpr int kFreeStyle = 2;
  static constexpr int kMinPoints = 3;
  static constexpr int kMaxPoints = 20;
  static constexpr uint16_t kKind = 7;
  static constexpr int kBlockBytes = 56;
  static constexpr int kGuidance = 48;

  // The factory's star takes its points, style and depth from the input
  // setup when the shape begins.
  CStarFigure() = default;
  // A star of given points, style (0-2) and depth in percent.
  CStarFigure(int points, int style, int depth) : n_(points), style_(style), depth_(depth) {}

  // 0, nothing built, for a point count outside 3-20 or a style outside
  // 0-2.
  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // The outline and line styles with one polyline become that polyline.
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  // Fitted and finished, then scaled so that its bounds fill the frame.
  int RebuildShape(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  // Moves every inner vertex along its ray from the centre to the share of
  // its edge midpoint's distance the handle sets (at least 3 %, and 3 %
  // for a handle dragged past the centre).
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // Triangles become one fill of all of them; other stars the base's.
  int ApplyFillAttributes(const CInterior& interior) override;
  int GetOperationGuidance() override { return kGuidance; }
  // The star's bounds (of whatever record it has become) must reach the
  // minimum size on both axes.
  int CanFinish() override { return CanFinishWhole(); }
  // The macro builders' star: integers {points, style, depth}; begun at p1
  // and fitted and finished in the frame p1-p2. 0, nothing built, for the
  // values BeginShape refuses.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

 private:
  static constexpr int32_t kHalf = 5000;
  static constexpr FDMPOINT kCentre{kHalf, kHalf};
  static constexpr int kTrianglePoints = 4;
  static constexpr int kTriangleVertices = 3;
  static constexpr int kPercent = 100;
  // The handle's direction may differ from its edge midpoint's by this
  // much (1/64 degree) before the handle counts as dragged past the
  // centre.
  static constexpr int kSameDirection = 63;
  // The least depth the handle leaves, in percent.
  static constexpr int32_t kMinDepthPercent = 3;
  static constexpr int kTrigOne = 16384;
  // The centre's height as a share of the frame's: 10000 x 5000 / y max.
  static constexpr int32_t kCentreShareNumerator = kHalf * 10000;

  bool IsTriangles() const { return style_ == kLinesStyle && n_ % 6 == 0; }
  // Outer point k in the square 0..10000.
  FDMPOINT OuterPoint(int k) const;
  // The inner vertex between outer points k and k + 1.
  bool OutlineVertex(int k, FDMPOINT* out) const;
  // The free style's inner vertex k at the depth; false when it lies past
  // the 32-bit range.
  bool FreeVertex(int k, FDMPOINT* out) const;
  bool BuildTemplate();

  int n_ = 0;
  int style_ = 0;
  int depth_ = 0;
  std::vector<FDMPOINT> template_;
  std::vector<FDMPOINT> triangles_;
  FDMPOINT centreOffset_{};
};
