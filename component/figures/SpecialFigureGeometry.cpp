// The plane geometry the special-figure kinds share.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "figures/FigureRecordTool.h"
#include "geometry/GeometryTypes.h"
#include "figures/SpecialFigure.h"
#include "shared/Int32Range.h"

namespace {

// This limit applies to the raw determinant, so it depends on how large the line coefficients are
// and is not a fixed angle between the lines.
constexpr double kParallelDeterminant = 0.0001;

// Quadrants numbered 1 (x >= 0, y >= 0), 2 (x >= 0, y < 0), 3 (x < 0,
// y < 0), 4 (x < 0, y >= 0).
int Quadrant(int64_t x, int64_t y) {
  // Points on an axis count as the non-negative side, so (0, -5) is in quadrant 2 and (-5, 0) in
  // quadrant 4. The numbers run once round the origin, which lets TurnDirection compare two
  // quadrants modulo 4.
  if (x >= 0) return y >= 0 ? 1 : 2;
  return y < 0 ? 3 : 4;
}

}  // namespace

FDMRECT CSpecialFigure::NormalizeRect(FDMPOINT corner1, FDMPOINT corner2) {
  return {std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y),
          std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y)};
}

// The products are formed in 64 bits and divided last, so the fraction is cut toward zero. A ratio
// of half kRatioOne in a frame from 100 to 400 gives 100 + 150 = 250.
FDMPOINT CSpecialFigure::RatioToPoint(const FDMRECT& rect, FDMPOINT ratio) {
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t height = int64_t{rect.bottom} - rect.top;
  return {static_cast<int32_t>(rect.left + width * ratio.x / kRatioOne),
          static_cast<int32_t>(rect.top + height * ratio.y / kRatioOne)};
}

// Offsets count from corner A in the direction of the flip signs: with A.x = 10000, B.x = 0 and an
// offset of 2000, u is 8000. The offsets come from the block unchecked, so a result beyond the
// 32-bit range is saturated. The caller must pass an i below a valid handle count.
FDMPOINT CSpecialFigure::HandlePoint(const FDMRECT& frame,
                                     const figures::SpecialFigureParameterBlock& block, int i) {
  const FDMPOINT a = block.CornerA();
  const FDMPOINT d = block.Handle(i);
  const int64_t u = a.x + int64_t{block.FlipX()} * d.x;
  const int64_t v = a.y + int64_t{block.FlipY()} * d.y;
  const int64_t width = int64_t{frame.right} - frame.left;
  const int64_t height = int64_t{frame.bottom} - frame.top;
  return {geometry::SaturatedInt32(static_cast<double>(frame.left + width * u / kRatioOne)),
          geometry::SaturatedInt32(static_cast<double>(frame.top + height * v / kRatioOne))};
}

int32_t CSpecialFigure::PercentRatio(int32_t percent, int32_t ratioPerPercent) {
  return std::clamp(percent, -kMostPercent, kMostPercent) * ratioPerPercent;
}

int32_t CSpecialFigure::WholeDegrees(double degrees) {
  // NaN is caught first because std::clamp would let it through, and its conversion to an integer
  // is undefined.
  if (std::isnan(degrees)) return 0;
  return static_cast<int32_t>(
      std::clamp(std::trunc(degrees), double{-kMostWholeDegrees}, double{kMostWholeDegrees}));
}

int32_t CSpecialFigure::StoreUnitsOf(double units) {
  if (std::isnan(units)) return 0;
  const double most = double{kMostWholeDegrees} * kStoreUnitsPerDegree;
  return static_cast<int32_t>(std::clamp(std::trunc(units), -most, most));
}

// Inverse of RatioToPoint, but both cut fractions: at 10000 to the whole, offset 1 in a frame 3
// wide becomes 3333 and comes back as 0. A frame without width or height gives ratio 0 on that
// axis instead of dividing by zero.
FDMPOINT CSpecialFigure::PointToRatio(const FDMRECT& rect, FDMPOINT point) {
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t height = int64_t{rect.bottom} - rect.top;
  return {
      width == 0 ? 0 : static_cast<int32_t>((point.x - int64_t{rect.left}) * kRatioOne / width),
      height == 0 ? 0 : static_cast<int32_t>((point.y - int64_t{rect.top}) * kRatioOne / height)};
}

// Turns about the origin, so callers subtract their centre first. A positive angle turns the x
// axis toward the y axis: (10, 0) by a quarter turn becomes (0, 10).
FDMPOINT CSpecialFigure::RotatePointRounded(FDMPOINT point, double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {static_cast<int32_t>(geometry::RoundHalfAway(c * point.x - s * point.y)),
          static_cast<int32_t>(geometry::RoundHalfAway(s * point.x + c * point.y))};
}

// Solves a x + b y + c = 0 for both lines by determinants. (1, 0, -4) and (0, 1, -7) have
// determinant 1 and cross at (4, 7). When it answers false, *out is left as it was.
bool CSpecialFigure::IntersectLineEquations(const double first[3], const double second[3],
                                            FDMPOINT* out) {
  const double determinant = first[0] * second[1] - second[0] * first[1];
  if (std::abs(determinant) <= kParallelDeterminant) return false;
  const double x = (first[1] * second[2] - second[1] * first[2]) / determinant;
  const double y = (second[0] * first[2] - first[0] * second[2]) / determinant;
  // The range is tested before the conversion, since nearly parallel lines can cross far outside
  // the 32-bit range.
  if (!shared::FitsInt32(x) || !shared::FitsInt32(y)) return false;
  *out = {static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y))};
  return true;
}

// Both lines are taken as endless, so the crossing may lie outside the stretches between the given
// points.
bool CSpecialFigure::LineCrossing(FDMPOINT p1, FDMPOINT p2, FDMPOINT q1, FDMPOINT q2,
                                  FDMPOINT* out) {
  double first[3];
  double second[3];
  LineCoefficients(&p1, &p2, &first[0], &first[1], &first[2]);
  LineCoefficients(&q1, &q2, &second[0], &second[1], &second[2]);
  return IntersectLineEquations(first, second, out);
}

// Answers -1 when the way from pq to pr turns from the x axis toward the y axis, 1 for the other
// way and 0 when the points are in line or r or q equals p. With p (0, 0), q (10, 0) and r (0, 10)
// the cross product is -100, giving -1.
int CSpecialFigure::TurnDirection(FDMPOINT p, FDMPOINT q, FDMPOINT r) {
  const int64_t vx = int64_t{q.x} - p.x;
  const int64_t vy = int64_t{q.y} - p.y;
  const int64_t wx = int64_t{r.x} - p.x;
  const int64_t wy = int64_t{r.y} - p.y;
  const int64_t cross = wx * vy - wy * vx;
  if (cross == 0) return 0;
  // Vectors in neighbouring quadrants turn by the quadrants' order; in the
  // same or opposite quadrants the cross product's sign decides.
  const int k = ((Quadrant(vx, vy) - Quadrant(wx, wy)) % 4 + 4) % 4;
  // Adding 4 before the second remainder keeps k in 0..3, so stepping from quadrant 4 to 1 counts
  // as neighbouring: 1 - 4 = -3 becomes 1.
  if (k == 1) return -1;
  if (k == 3) return 1;
  return cross > 0 ? 1 : -1;
}
