// The common tangent of two circles for the line mode's tangent sub-mode:
// how the circles lie, every candidate tangent, and the one nearest to the
// two picks.
#include <algorithm>
#include <array>
#include <cmath>

#include "bwfdm/FdmGeometry.h"
#include "geometry/EllipseGeometry.h"
#include "interaction/LineInputMode.h"
#include "shared/ByteOrder.h"

namespace {

// Byte offsets into a circle record: the centre is two 32-bit values, and the radius is read as a
// signed 16-bit value although CircleOf widens it to int32_t.
constexpr int kCentreXAt = 16;
constexpr int kCentreYAt = 20;
constexpr int kRadiusAt = 24;
// Angles run 11520 to the half turn, 64 units to a degree, so a right angle is 5760.
constexpr int kHalfTurn = 11520;
constexpr int kFullTurn = 23040;
constexpr int kFixedOne = 14;  // FdmSin and FdmCos are 2.14 fixed point
constexpr double kAngleUnitsPerRadian = 11520.0 / 3.14159265358979323846;

struct Circle {
  FDMPOINT centre;
  int32_t radius;
};

Circle CircleOf(const uint8_t* record) {
  return {FDMPOINT{shared::ReadI32LE(record + kCentreXAt), shared::ReadI32LE(record + kCentreYAt)},
          shared::ReadI16LE(record + kRadiusAt)};
}

struct Candidate {
  FDMPOINT first;
  FDMPOINT second;
};

int32_t Truncate(double v) { return static_cast<int32_t>(v); }

// The two touching points on a circle of the tangents through the centre
// of similarity s: sign + first, sign - second.
std::array<FDMPOINT, 2> TouchingPoints(const Circle& c, double sx, double sy) {
  // Example: centre (0,0), radius 3 and similarity centre (5,0) give n = 25, s = 4, foot (1.8, 0)
  // and offset (0, -2.4), truncated to (1,-2) and (1,2). The clamp at zero keeps rounding from
  // passing a negative value to the square root.
  const double vx = sx - c.centre.x;
  const double vy = sy - c.centre.y;
  const double n = vx * vx + vy * vy;
  const double r = c.radius;
  const double s = std::sqrt(std::max(0.0, n - r * r));
  const double bx = c.centre.x + r * r * vx / n;
  const double by = c.centre.y + r * r * vy / n;
  const double ox = r * s * vy / n;
  const double oy = r * s * -vx / n;
  return {FDMPOINT{Truncate(bx + ox), Truncate(by + oy)},
          FDMPOINT{Truncate(bx - ox), Truncate(by - oy)}};
}

}  // namespace

int16_t CLineInputMode::ClassifyCirclePair(const uint8_t* a, const uint8_t* b) {
  const Circle ca = CircleOf(a);
  const Circle cb = CircleOf(b);
  // Must come first: with equal radii and centres the sums below would report touching inside.
  if (ca.radius == cb.radius && ca.centre.x == cb.centre.x && ca.centre.y == cb.centre.y) {
    return kIdentical;
  }
  const Circle& small = cb.radius <= ca.radius ? cb : ca;
  const Circle& big = cb.radius <= ca.radius ? ca : cb;
  // The equalities work because the distance is a whole number. With radii 10 and 4, a distance of
  // 5 is inside, 6 touching inside, 10 intersecting, 14 touching outside and 15 apart.
  const int64_t d = PointDistance(big.centre, small.centre);
  const int64_t r = small.radius;
  const int64_t R = big.radius;
  if (d + r < R) return kInside;
  if (d + r == R) return kTouchingInside;
  if (d < R + r) return kIntersecting;
  if (d == R + r) return kTouchingOutside;
  return kApart;
}

int16_t CLineInputMode::ComputeCommonTangent(HFDM store, const uint8_t* circle1,
                                             const uint8_t* circle2, FDMPOINT q1, FDMPOINT q2,
                                             FDMPOINT* t1, FDMPOINT* t2, bool* touching) {
  *touching = false;
  const int16_t code = ClassifyCirclePair(circle1, circle2);
  // Relies on the order of the codes: those below kTouchingInside have no tangent, and t1 and t2
  // are then left unwritten.
  if (code < kTouchingInside) return code;
  const Circle c1 = CircleOf(circle1);
  const Circle c2 = CircleOf(circle2);

  if (code == kTouchingInside) {
    // The direction from the bigger centre to the smaller one leads to the contact point on both
    // circles, so the angle can be used on circle1 whichever is bigger.
    const bool firstBigger = c1.radius >= c2.radius;
    const FDMPOINT from = firstBigger ? c1.centre : c2.centre;
    const FDMPOINT to = firstBigger ? c2.centre : c1.centre;
    const int angle = FdmVectorAngle(&from, &to);
    FdmArcPointAt(store, t1, circle1, angle);
    // A horizontal centre line has a vertical tangent; the slope formula below would divide by a
    // zero sine.
    if (angle == 0 || angle == kHalfTurn || angle == kFullTurn) {
      *t2 = FDMPOINT{t1->x, t1->y + kInsideTangentReach};
    } else {
      // The tangent at t1 is perpendicular to the centre line.
      const double a = angle / kAngleUnitsPerRadian;
      *t2 = FDMPOINT{t1->x + kInsideTangentReach,
                     Truncate(t1->y - kInsideTangentReach * std::cos(a) / std::sin(a))};
    }
    *touching = true;
    return code;
  }

  std::array<Candidate, 4> candidates{};
  size_t count = 0;
  // Outer tangents meet where the centre distances are in the ratio of the radii: radii 10 at x =
  // 0 and 5 at x = 20 give sx = 200 / 5 = 40. Equal radii would divide by zero, so they take
  // parallel lines one radius either side of the centre line.
  if (c1.radius != c2.radius) {
    const double r1 = c1.radius;
    const double r2 = c2.radius;
    const double sx = (r1 * c2.centre.x - r2 * c1.centre.x) / (r1 - r2);
    const double sy = (r1 * c2.centre.y - r2 * c1.centre.y) / (r1 - r2);
    const auto on1 = TouchingPoints(c1, sx, sy);
    const auto on2 = TouchingPoints(c2, sx, sy);
    candidates[count++] = {on1[0], on2[0]};
    candidates[count++] = {on1[1], on2[1]};
  } else {
    const double dx = c2.centre.x - c1.centre.x;
    const double dy = c2.centre.y - c1.centre.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ox = c1.radius * dy / length;
    const double oy = c1.radius * -dx / length;
    candidates[count++] = {FDMPOINT{Truncate(c1.centre.x + ox), Truncate(c1.centre.y + oy)},
                           FDMPOINT{Truncate(c2.centre.x + ox), Truncate(c2.centre.y + oy)}};
    candidates[count++] = {FDMPOINT{Truncate(c1.centre.x - ox), Truncate(c1.centre.y - oy)},
                           FDMPOINT{Truncate(c2.centre.x - ox), Truncate(c2.centre.y - oy)}};
  }
  if (code == kTouchingOutside) {
    const int angle = FdmVectorAngle(&c1.centre, &c2.centre);
    const FDMPOINT t{
        c1.centre.x + static_cast<int32_t>((int64_t{c1.radius} * FdmCos(angle)) >> kFixedOne),
        c1.centre.y + static_cast<int32_t>((int64_t{c1.radius} * FdmSin(angle)) >> kFixedOne)};
    // The two inner tangents have merged into one through the contact point t. Its ends are t plus
    // and minus the centre vector turned a quarter: (30,0) gives (0,-30) and (0,30).
    const int32_t dx = c2.centre.x - c1.centre.x;
    const int32_t dy = c2.centre.y - c1.centre.y;
    candidates[count++] = {FDMPOINT{t.x + dy, t.y - dx}, FDMPOINT{t.x - dy, t.y + dx}};
    *touching = true;
  } else if (code == kApart) {
    const double r1 = c1.radius;
    const double r2 = c2.radius;
    // Inner tangents cross between the circles: radii 10 and 5 at x = 0 and 30 give sx = 300 / 15
    // = 20. Seen from there the centres lie in opposite directions, so equal indices fall on
    // opposite sides of the centre line and still form one tangent.
    const double sx = (r2 * c1.centre.x + r1 * c2.centre.x) / (r1 + r2);
    const double sy = (r2 * c1.centre.y + r1 * c2.centre.y) / (r1 + r2);
    const auto on1 = TouchingPoints(c1, sx, sy);
    const auto on2 = TouchingPoints(c2, sx, sy);
    candidates[count++] = {on1[0], on2[0]};
    candidates[count++] = {on1[1], on2[1]};
  }

  // Ties keep the earlier candidate.
  size_t best = 0;
  int64_t bestCost = 0;
  for (size_t i = 0; i < count; ++i) {
    // The picks are not interchangeable: q1 is measured to the first point and q2 to the second.
    const int64_t cost =
        int64_t{PointDistance(q1, candidates[i].first)} + PointDistance(q2, candidates[i].second);
    if (i == 0 || cost < bestCost) {
      best = i;
      bestCost = cost;
    }
  }
  *t1 = candidates[best].first;
  *t2 = candidates[best].second;
  return code;
}
