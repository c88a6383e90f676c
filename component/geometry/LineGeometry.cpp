/*
 * Turns pairs of integer points into lines a*x + b*y + c = 0 held in doubles, then solves,
 * projects, tests and snaps with them. Control usually runs from a line builder to one of two
 * solvers: Solve refuses nearly parallel lines and results out of range, while SolveLinearPair
 * refuses only a zero determinant and clamps. The segment crossing adds box tests around the
 * second solver, since a solved crossing belongs to the endless lines and may lie outside the
 * segments. Nothing is kept between calls.
 */
#include "geometry/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/services/AngleSnap.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/DocumentUnit.h"

using geometry::RoundHalfAway;
using geometry::SaturatedInt32;

namespace {

// Lines built from integer points give a whole-number determinant, so among those only a
// determinant of 0 falls under this limit; it matters for lines with fractional coefficients.
constexpr double kSingularDeterminant = 0.0001;
constexpr double kInt32Magnitude = 2147483647.0;
constexpr int32_t kBoxTolerance = 2;
constexpr int32_t kNearDistance = 40;  // 1 mm
constexpr int32_t kAxisParallel = 20;  // 0.5 mm
constexpr int kSnapStepDegrees = 45;
constexpr int kSnapAlways = 0;

// The corners may come in any order and the edges count as inside. With widen 2, a box from 0 to
// 10 accepts -2 to 12.
bool InBox(GeoPoint p, GeoPoint a, GeoPoint b, int32_t widen) {
  return p.x >= std::min(a.x, b.x) - widen && p.x <= std::max(a.x, b.x) + widen &&
         p.y >= std::min(a.y, b.y) - widen && p.y <= std::max(a.y, b.y) + widen;
}

}  // namespace

// Widening to double before subtracting keeps far-apart points from overflowing 32 bits. (0,5) and
// (10,5) give a = 0, b = 10, c = -50, which is y = 5. Equal points give a = b = 0, which both
// solvers refuse.
LineCoeffs LineThroughPoints(GeoPoint p, GeoPoint q) {
  double a = double(p.y) - q.y;
  double b = -(double(p.x) - q.x);
  return {a, b, -(b * p.y + a * p.x)};
}

// (a, b) is the direction (cos, sin) turned by a quarter, and c is chosen so that p satisfies the
// equation.
LineCoeffs LineThroughPointAtAngle(GeoPoint p, int angle) {
  double a = -FdmSin(angle) * geometry::kInverseTrigOne;
  double b = FdmCos(angle) * geometry::kInverseTrigOne;
  return {a, b, -(a * p.x + b * p.y)};
}

// The normal is p - q and the line passes through the midpoint. (0,0) and (10,0) give a = -10, b =
// 0, c = 50, which is x = 5.
LineCoeffs PerpendicularBisector(GeoPoint p, GeoPoint q) {
  double a = double(p.x) - q.x;
  double b = double(p.y) - q.y;
  return {a, b, -((a * (double(q.x) + p.x) + b * (double(p.y) + q.y)) / 2)};
}

// The signs are chosen so that a is not negative, which gives a sloping line the same coefficients
// whichever end comes first. For a horizontal line b still changes sign with the order. The length
// is not scaled to 1.
LineCoeffs NormalizedLineThroughPoints(DPoint p, DPoint q) {
  double dy = q.y - p.y;
  double dx = q.x - p.x;
  double cross = p.y * dx - p.x * dy;
  if (dy >= 0) return {std::fabs(dy), -dx, cross};
  return {std::fabs(dy), dx, -cross};
}

LineCoeffs NormalizedLineThroughPoints(GeoPoint p, GeoPoint q) {
  return NormalizedLineThroughPoints(DPoint{double(p.x), double(p.y)},
                                     DPoint{double(q.x), double(q.y)});
}

namespace {

template <typename Finish>
bool Solve(const LineCoeffs& l1, const LineCoeffs& l2, IntersectionResult* out, Finish finish) {
  // Cramer's rule. y = 5 as (0, 10, -50) and x = 5 as (1, 0, -5) give a determinant of -10 and the
  // crossing (5, 5).
  double det = l2.b * l1.a - l1.b * l2.a;
  out->found = 0;
  // The negated comparison also refuses a NaN determinant, which a plain "less than" test would
  // let through.
  if (!(std::fabs(det) > kSingularDeterminant)) return false;
  // Rounding comes before the range test, so the value tested is the very one converted below.
  double x = finish(-(l2.b * l1.c - l1.b * l2.c) / det);
  double y = finish(-(l2.c * l1.a - l1.c * l2.a) / det);
  // Written so that a NaN (from a NaN or infinite coefficient) is refused too.
  if (!(std::fabs(x) <= kInt32Magnitude) || !(std::fabs(y) <= kInt32Magnitude)) return false;
  out->found = 1;
  out->x = static_cast<int32_t>(x);
  out->y = static_cast<int32_t>(y);
  return true;
}

}  // namespace

bool SolveLineIntersection(const LineCoeffs& l1, const LineCoeffs& l2, IntersectionResult* out) {
  return Solve(l1, l2, out, [](double v) { return RoundHalfAway(v); });
}

// The truncating form has no magnitude test of its own in the rule it
// follows; values a 32-bit result cannot hold are refused all the same
// rather than converted with an undefined result.
bool SolveLineIntersectionTruncated(const LineCoeffs& l1, const LineCoeffs& l2,
                                    IntersectionResult* out) {
  return Solve(l1, l2, out, [](double v) { return std::trunc(v); });
}

bool IntersectLinesThroughPointPairs(GeoPoint p1, GeoPoint p2, GeoPoint q1, GeoPoint q2,
                                     IntersectionResult* out) {
  return SolveLineIntersection(LineThroughPoints(p1, p2), LineThroughPoints(q1, q2), out);
}

bool IntersectLineWithCoefficients(GeoPoint p1, GeoPoint p2, const LineCoeffs& l,
                                   IntersectionResult* out) {
  return SolveLineIntersection(LineThroughPoints(p1, p2), l, out);
}

// A vertical line has b = 0 and no single y, so callers pick this or LineXAtY by the slope.
int32_t LineYAtX(double x, const LineCoeffs& l) {
  return SaturatedInt32(std::trunc(-(x * l.a + l.c) / l.b));
}

int32_t LineXAtY(double y, const LineCoeffs& l) {
  return SaturatedInt32(std::trunc(-(y * l.b + l.c) / l.a));
}

// 0 means success here, the opposite of ProjectPointOnLine.
int FootOfPerpendicular(GeoPoint p, GeoPoint q, GeoPoint pt, GeoPoint* out) {
  if (geometry::SamePoint(p, q)) return 1;
  double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
  // t is the position along p to q, 0 at p and 1 at q. It is not clamped, so the foot may lie
  // beyond either end. For (0,0), (10,0) and pt (4,7), t = 40 / 100 = 0.4 and the foot is (4,0).
  double t = ((double(pt.x) - p.x) * dx + (double(pt.y) - p.y) * dy) / (dx * dx + dy * dy);
  out->x = SaturatedInt32(std::trunc(p.x + t * dx));
  out->y = SaturatedInt32(std::trunc(p.y + t * dy));
  return 0;
}

bool ProjectPointOnLine(GeoPoint p, GeoPoint q, GeoPoint pt, GeoPoint* out) {
  if (geometry::SamePoint(p, q)) return false;
  double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
  double t = ((double(pt.x) - p.x) * dx + (double(pt.y) - p.y) * dy) / (dx * dx + dy * dy);
  out->x = SaturatedInt32(geometry::RoundHalfAway(p.x + t * dx));
  out->y = SaturatedInt32(geometry::RoundHalfAway(p.y + t * dy));
  return true;
}

// Lines that are almost parallel still count as solved here, and a far crossing is clamped instead
// of refused.
int SolveLinearPair(const LineCoeffs& l1, const LineCoeffs& l2, GeoPoint* out) {
  double det = l1.a * l2.b - l1.b * l2.a;
  if (det == 0) return 0;
  // The inverse of [l1.a l1.b; l2.a l2.b].
  double m00 = l2.b / det, m01 = -l1.b / det, m10 = -l2.a / det, m11 = l1.a / det;
  double x = -(m00 * l1.c) - m01 * l2.c;
  double y = -(m10 * l1.c) - m11 * l2.c;
  out->x = SaturatedInt32(RoundHalfAway(x));
  out->y = SaturatedInt32(RoundHalfAway(y));
  return 1;
}

int IntersectLines(GeoPoint p, GeoPoint q, GeoPoint r, GeoPoint s, GeoPoint* out) {
  return SolveLinearPair(NormalizedLineThroughPoints(p, q), NormalizedLineThroughPoints(r, s), out);
}

int SegmentIntersection(GeoPoint* out, GeoPoint a1, GeoPoint a2, GeoPoint b1, GeoPoint b2) {
  if (!BoxesOverlap(a1, a2, b1, b2)) return 0;
  // This must precede the line solution: collinear segments that meet at an end have a zero
  // determinant, and IntersectLines would report no crossing. Collinear segments that overlap
  // without a common end do give 0.
  if (SharedEndPoint(out, a1, b1, a2, b2)) return 1;
  GeoPoint crossing{};
  if (!IntersectLines(a1, a2, b1, b2, &crossing)) return 0;
  // The crossing was rounded to whole units and may fall just outside a thin box, hence the
  // tolerance. out is written only after both tests pass.
  if (!PointInBoxTolerance(crossing, a1, a2) || !PointInBoxTolerance(crossing, b1, b2)) return 0;
  *out = crossing;
  return 1;
}

// Boxes that merely touch overlap: 0 to 10 and 10 to 20 do.
bool BoxesOverlap(GeoPoint a1, GeoPoint a2, GeoPoint b1, GeoPoint b2) {
  return std::max(a1.x, a2.x) >= std::min(b1.x, b2.x) &&
         std::max(a1.y, a2.y) >= std::min(b1.y, b2.y) &&
         std::max(b1.x, b2.x) >= std::min(a1.x, a2.x) &&
         std::max(b1.y, b2.y) >= std::min(a1.y, a2.y);
}

// The parameters alternate between the segments: a1, a2 are one and b1, b2 the other. When both
// ends coincide, a1 is the answer.
int SharedEndPoint(GeoPoint* out, GeoPoint a1, GeoPoint b1, GeoPoint a2, GeoPoint b2) {
  if (geometry::SamePoint(a1, b1) || geometry::SamePoint(a1, b2)) {
    *out = a1;
    return 1;
  }
  if (geometry::SamePoint(a2, b2) || geometry::SamePoint(a2, b1)) {
    *out = a2;
    return 1;
  }
  return 0;
}

bool PointInBoxTolerance(GeoPoint p, GeoPoint a, GeoPoint b) {
  return InBox(p, a, b, kBoxTolerance);
}
bool PointWithinSegmentBox(GeoPoint p, GeoPoint a, GeoPoint b) { return InBox(p, a, b, 0); }
bool PointInRect(GeoPoint p, GeoPoint corner1, GeoPoint corner2) {
  return InBox(p, corner1, corner2, 0);
}

bool PointInBoxDoubles(DPoint p, DPoint a, DPoint b) {
  return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
         p.y <= std::max(a.y, b.y);
}

bool PointNearSegment(GeoPoint pt, GeoPoint a, GeoPoint b) {
  if (!InBox(pt, a, b, kNearDistance)) return false;
  // A box this narrow is close enough to the segment by itself. This also catches a = b, so the
  // line below has a usable coefficient.
  if (std::abs(a.x - b.x) <= kAxisParallel || std::abs(a.y - b.y) <= kAxisParallel) return true;
  LineCoeffs line = LineThroughPoints(a, b);
  // Dividing by the larger coefficient keeps the result stable. The distance is measured along an
  // axis, not at right angles: on a 45 degree line, 40 units along y are about 28 from the line.
  if (std::fabs(line.b) > std::fabs(line.a)) {
    return std::abs(LineYAtX(pt.x, line) - pt.y) <= kNearDistance;
  }
  return std::abs(LineXAtY(pt.y, line) - pt.x) <= kNearDistance;
}

// Moves r onto the line through p and q by changing one coordinate and keeping the other.
void ProjectOntoDirection(GeoPoint p, GeoPoint q, GeoPoint* r) {
  int direction = FdmVectorAngle(&p, &q);
  if (direction == 0 || direction == shared::kHalfTurn) {
    r->y = p.y;
    return;
  }
  if (direction == shared::kQuarterTurn || direction == shared::kThreeQuarterTurn) {
    r->x = p.x;
    return;
  }
  LineCoeffs line = LineThroughPoints(p, q);
  // On a steep line y is kept and x computed, otherwise the reverse, so a small step in the kept
  // coordinate cannot throw r far away. With (0,0), (10,20) and r (3,8), the steep case gives
  // (4,8).
  bool steep =
      (direction >= 2880 && direction <= 8640) || (direction >= 14400 && direction <= 20160);
  if (steep) {
    r->x = LineXAtY(r->y, line);
  } else {
    r->y = LineYAtX(r->x, line);
  }
}

// The smaller offset from ref is dropped: (3,10) about (0,0) becomes (0,10). On a tie y is the one
// replaced.
void SnapToAxis(GeoPoint* pt, GeoPoint ref) {
  if (std::abs(pt->x - ref.x) < std::abs(pt->y - ref.y)) {
    pt->x = ref.x;
  } else {
    pt->y = ref.y;
  }
}

// The larger offset is copied, sign included, to the other axis: (10,4) about (0,0) becomes
// (10,10).
void SnapToDiagonal(GeoPoint* pt, GeoPoint ref) {
  if (std::abs(pt->y - ref.y) < std::abs(pt->x - ref.x)) {
    pt->y = ref.y + (pt->x - ref.x);
  } else {
    pt->x = ref.x + (pt->y - ref.y);
  }
}

void SnapPointTo45Degrees(GeoPoint* pt, GeoPoint origin) {
  SnapPointToAngle(origin, pt, kSnapStepDegrees, kSnapAlways);
}
