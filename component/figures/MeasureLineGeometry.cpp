/*
 * Computes points and directions from plain values and keeps no state, so calls can come in any
 * order. Functions that take an angle reduce it with Normalize before asking the store for its
 * sine or cosine. Those that take only points work on coordinate differences in double, which
 * keeps large products from overflowing, and round once at the end. An empty optional means there
 * is no single usable point.
 */
#include "figures/MeasureLineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bwfdm/FdmGeometry.h"
#include "shared/DocumentUnit.h"

namespace figures::measure {

namespace {

constexpr int kOctant = 2880;
constexpr double kParallelTolerance = 1e-9;

// Halves go away from zero; the value must already fit 32 bits.
int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

double UnitX(int angle) { return FdmCos(Normalize(angle)) / double(kUnitFixed); }
double UnitY(int angle) { return FdmSin(Normalize(angle)) / double(kUnitFixed); }

}  // namespace

// The remainder of a negative number is negative, hence the added turn and second remainder: -64
// becomes 22976.
int Normalize(int angle) {
  return ((angle % shared::kFullTurn) + shared::kFullTurn) % shared::kFullTurn;
}

// The bounds are uneven so that both verticals read alike: 5760 stays, 17280 becomes 5760.
int Fold(int angle) {
  angle = Normalize(angle);
  return (angle > shared::kQuarterTurn && angle <= shared::kThreeQuarterTurn)
             ? Normalize(angle + shared::kHalfTurn)
             : angle;
}

int AngleDistance(int a, int b) {
  const int d = Normalize(a - b);
  return d > shared::kHalfTurn ? shared::kFullTurn - d : d;
}

bool IsNearerVertical(int angle) {
  const int folded = Normalize(angle) % shared::kHalfTurn;
  return folded > kOctant && folded < shared::kHalfTurn - kOctant;
}

// The product needs 64 bits before the shift, which rounds down, so a tiny negative step gives -1
// and a tiny positive one 0.
FDMPOINT Along(FDMPOINT p, int32_t d, int angle) {
  const int a = Normalize(angle);
  return {p.x + static_cast<int32_t>((static_cast<int64_t>(d) * FdmCos(a)) >> kFixedShift),
          p.y + static_cast<int32_t>((static_cast<int64_t>(d) * FdmSin(a)) >> kFixedShift)};
}

FDMPOINT Foot(FDMPOINT p, FDMPOINT a, int angle) {
  const double ux = UnitX(angle), uy = UnitY(angle);
  const double t = (double(p.x) - a.x) * ux + (double(p.y) - a.y) * uy;
  return {Round(a.x + t * ux), Round(a.y + t * uy)};
}

std::optional<FDMPOINT> IntersectLines(FDMPOINT a, int angleA, FDMPOINT b, int angleB) {
  const double ax = UnitX(angleA), ay = UnitY(angleA);
  const double bx = UnitX(angleB), by = UnitY(angleB);
  const double det = ax * by - ay * bx;
  // The determinant is a multiple of 1/16384 squared, about 3.7e-9, so this tolerance catches only
  // directions that are parallel in the store's precision.
  if (std::abs(det) < kParallelTolerance) return std::nullopt;
  const double t = ((double(b.x) - a.x) * by - (double(b.y) - a.y) * bx) / det;
  return FDMPOINT{Round(a.x + t * ax), Round(a.y + t * ay)};
}

std::optional<FDMPOINT> IntersectSegmentsLines(FDMPOINT p0, FDMPOINT p1, FDMPOINT p2, FDMPOINT p3) {
  const double dx1 = double(p1.x) - p0.x, dy1 = double(p1.y) - p0.y;
  const double dx2 = double(p3.x) - p2.x, dy2 = double(p3.y) - p2.y;
  const double det = dx1 * dy2 - dy1 * dx2;
  if (det == 0) return std::nullopt;
  // t is not held to 0 ... 1, so the meeting point may lie outside both segments.
  const double t = ((double(p2.x) - p0.x) * dy2 - (double(p2.y) - p0.y) * dx2) / det;
  return FDMPOINT{Round(p0.x + t * dx1), Round(p0.y + t * dy1)};
}

bool SameLine(FDMPOINT p0, FDMPOINT p1, FDMPOINT p2, FDMPOINT p3) {
  const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
  auto off = [&](FDMPOINT q) { return dx * (double(q.y) - p0.y) - dy * (double(q.x) - p0.x); };
  return off(p2) == 0 && off(p3) == 0;
}

int LineDirection(FDMPOINT a, FDMPOINT b) {
  const int32_t dx = b.x - a.x, dy = b.y - a.y;
  // Coinciding points then give direction 0 instead of a division by zero.
  const int32_t length = std::max(FdmVectorLength(dx, dy), 1);
  int base;
  if (std::abs(dy) <= std::abs(dx)) {
    base = FdmAsin(static_cast<int>(static_cast<int64_t>(std::abs(dy)) * kUnitFixed / length));
  } else {
    base = FdmAcos(static_cast<int>(static_cast<int64_t>(std::abs(dx)) * kUnitFixed / length));
  }
  // The base lies in the first quadrant and the signs mirror it: (-300, 400) has base about 3400,
  // giving 11520 - 3400 = 8120.
  if (dx >= 0 && dy >= 0) return Normalize(base);
  if (dx < 0 && dy >= 0) return Normalize(shared::kHalfTurn - base);
  if (dx < 0) return Normalize(shared::kHalfTurn + base);
  return Normalize(shared::kFullTurn - base);
}

FDMPOINT ConstrainToAxis(FDMPOINT reference, FDMPOINT p) {
  // Equal differences end up horizontal.
  if (std::abs(p.x - reference.x) < std::abs(p.y - reference.y)) return {reference.x, p.y};
  return {p.x, reference.y};
}

std::optional<FDMPOINT> CircleCentre(FDMPOINT a, FDMPOINT b, FDMPOINT c) {
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  if (d == 0) return std::nullopt;
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
  const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
  // Nearly collinear points can put the centre beyond 32 bits, which Round could not hold.
  if (std::abs(ux) > INT32_MAX || std::abs(uy) > INT32_MAX) return std::nullopt;
  return FDMPOINT{Round(ux), Round(uy)};
}

FDMPOINT ClipToCoordinates(FDMPOINT from, FDMPOINT to, int32_t limit) {
  // Both axes share the smallest t, which keeps the direction: from (0, 0) to (200, 50) with limit
  // 100, t is 0.5 and the result (100, 25). The start must itself lie within the limit.
  double t = 1;
  const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
  auto clip = [&](double start, double delta) {
    if (delta > 0 && start + delta > limit) t = std::min(t, (limit - start) / delta);
    if (delta < 0 && start + delta < -limit) t = std::min(t, (-limit - start) / delta);
  };
  clip(from.x, dx);
  clip(from.y, dy);
  return {Round(from.x + t * dx), Round(from.y + t * dy)};
}

}  // namespace figures::measure
