/*
 * Finds distances, nearest points, tangents and line crossings, mostly for ellipses. The basic
 * routines work on an axis-aligned ellipse about the origin. The record forms move the point by
 * the centre, turn it back by the slant, call the basic routine and then reverse both steps.
 * Nearest-segment searches share one loop that compares truncated whole-unit distances. Nothing is
 * kept between calls, and results go out through the return value or the caller's pointers.
 */
#include "geometry/EllipseGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/AngleGeometry.h"
#include "geometry/EllipseRecord.h"
#include "geometry/LineGeometry.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using geometry::RoundHalfAway;
using geometry::SaturatedInt32;

namespace {

constexpr int kEllipseSearchSteps = 4;
// Four steps of an eighth of pi cover exactly one quadrant.
constexpr double kSearchStep = geometry::kPi / 8;
constexpr double kSmallestStep = 0.0001;
constexpr int kMaxCandidates = 4;
constexpr int kSmallEllipseSegments = 80;
constexpr int32_t kSmallEllipseRadii = 16000;
constexpr int kUnitsPerSegment = 700;
constexpr int kCountAt = 16;
constexpr int kPointsAt = 18;

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A vector turned with the store's fixed point: RotateVectorFixed biases its
// results by a half away from zero so that truncating them here rounds them
// to whole units.
DPoint TurnedWhole(DPoint v, int angle) {
  DPoint out{};
  RotateVectorFixed(v, angle, &out);
  return {std::trunc(out.x), std::trunc(out.y)};
}

// The measure of one segment for NearestSegment.
int32_t SegmentMeasure(GeoPoint pt, GeoPoint a, GeoPoint b) {
  // A segment without length has no direction to drop a perpendicular on, so it is measured as a
  // point.
  if (geometry::SamePoint(a, b)) return Distance(pt, a);
  GeoPoint foot{};
  // The foot counts only when it falls on the segment itself; beyond either end the nearer end
  // point decides.
  if (FootOfPerpendicular(a, b, pt, &foot) == 0 && PointNearSegment(foot, a, b)) {
    return Distance(pt, foot);
  }
  return std::min(Distance(pt, a), Distance(pt, b));
}

int NearestSegmentWhere(GeoPoint pt, GeoPoint* first, GeoPoint* second, int count,
                        const GeoPoint* points, bool avoidPoint) {
  if (count <= 0) return -1;
  // With one point both ends are that point; with two there is a single segment and nothing to
  // compare. An empty list returned -1 above and left first and second as they were.
  if (count <= 2) {
    *first = points[0];
    *second = points[count - 1];
    return 0;
  }
  int best = -1;
  int32_t bestMeasure = 0;
  for (int i = 0; i + 1 < count; ++i) {
    bool last = i + 2 == count;
    // The last segment is exempt from skipping, so best is set by the end of the loop and can
    // index the points.
    if (avoidPoint && !last &&
        (geometry::SamePoint(points[i], pt) || geometry::SamePoint(points[i + 1], pt)))
      continue;
    int32_t measure = SegmentMeasure(pt, points[i], points[i + 1]);
    // The strict comparison keeps the earlier of two equally near segments.
    if (best < 0 || measure < bestMeasure) {
      best = i;
      bestMeasure = measure;
    }
  }
  *first = points[best];
  *second = points[best + 1];
  return best;
}

}  // namespace

// A coordinate difference past the i32 range is held at its end: the
// distance is then at least INT32_MAX, where the store's length stops anyway.
int PointDistance(GeoPoint p, GeoPoint q) {
  const auto difference = [](int32_t a, int32_t b) {
    // The lower limit is -INT32_MAX rather than INT32_MIN so that the difference can be negated
    // within an int.
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} - b, -INT32_MAX, INT32_MAX));
  };
  return FdmVectorLength(difference(p.x, q.x), difference(p.y, q.y));
}

int PointListLength(const uint8_t* record) {
  int n = shared::ReadU16LE(record + kCountAt);
  int64_t length = 0;
  for (int i = 1; i < n; ++i) {
    const uint8_t* a = record + kPointsAt + 8 * (i - 1);
    GeoPoint p{shared::ReadI32LE(a), shared::ReadI32LE(a + 4)};
    GeoPoint q{shared::ReadI32LE(a + 8), shared::ReadI32LE(a + 12)};
    // The sum is capped at every step, so a long list stays at INT32_MAX instead of wrapping.
    // Fewer than two points give 0.
    length = std::min<int64_t>(length + PointDistance(p, q), INT32_MAX);
  }
  return static_cast<int>(length);
}

int32_t Distance(GeoPoint p, GeoPoint q) {
  double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
  // The fraction is dropped, so from (0, 0) the points (1, 0) and (1, 1) are both at distance 1
  // and count as a tie in the searches.
  return static_cast<int32_t>(std::trunc(std::sqrt(dx * dx + dy * dy)));
}

int64_t SquaredDistance(GeoPoint p, GeoPoint q) {
  int64_t dx = int64_t{p.x} - q.x, dy = int64_t{p.y} - q.y;
  return dx * dx + dy * dy;
}

// Ties go to the lowest index. An empty list also returns 0, but out is then not written.
int NearestPoint(GeoPoint pt, const GeoPoint* points, int count, GeoPoint* out) {
  if (count <= 0) return 0;
  int best = 0;
  for (int i = 1; i < count; ++i) {
    if (Distance(pt, points[i]) < Distance(pt, points[best])) best = i;
  }
  *out = points[best];
  return best;
}

int NearestSegment(GeoPoint pt, GeoPoint* first, GeoPoint* second, int count,
                   const GeoPoint* points) {
  return NearestSegmentWhere(pt, first, second, count, points, false);
}

int NearestSegmentAvoidingPoint(GeoPoint pt, GeoPoint* first, GeoPoint* second, int count,
                                const GeoPoint* points) {
  return NearestSegmentWhere(pt, first, second, count, points, true);
}

bool NearestPointOnEllipse(double a, double b, DPoint p, DPoint* out, DPoint reference) {
  if (p.x == 0 && p.y == 0) return false;
  if (p.y == 0) {
    *out = {p.x > 0 ? a : -a, 0};
    return true;
  }
  if (p.x == 0) {
    *out = {0, p.y > 0 ? b : -b};
    return true;
  }
  // This is minus half the derivative of the squared distance from p to (a cos t, b sin t). It is
  // zero where the line from p meets the ellipse at a right angle, which includes the nearest
  // point.
  auto f = [&](double t) {
    return (a * a - b * b) * std::sin(t) * std::cos(t) - a * p.x * std::sin(t) +
           b * p.y * std::cos(t);
  };
  // By symmetry the nearest point lies in the quadrant of p, so only that quarter is searched. For
  // a = b = 100 and p = (30, 40) the sign changes between pi/4 and 3 pi/8, and the root near 0.927
  // gives about (60, 80).
  int quadrant = p.y > 0 ? (p.x > 0 ? 0 : 1) : (p.x < 0 ? 2 : 3);
  double from = quadrant * geometry::kPi / 2;
  std::vector<double> candidates;
  for (int k = 0; k < kEllipseSearchSteps && int(candidates.size()) < kMaxCandidates; ++k) {
    double lo = from + k * kSearchStep;
    double hi = lo + kSearchStep;
    if (f(lo) == 0) {
      candidates.push_back(lo);
      continue;
    }
    // A zero exactly at hi is left for the next step, which meets it as its lo.
    if (Sign(f(lo)) * Sign(f(hi)) >= 0) continue;
    double step = kSearchStep;
    double t = lo;
    // Bisection: lo moves up only while the probe has the sign of f(lo), and otherwise the next,
    // halved step probes closer to lo. Twelve halvings bring the step from pi/8 below the limit.
    while (step >= kSmallestStep) {
      step /= 2;
      t = lo + step;
      double value = f(t);
      if (value == 0) break;
      if (Sign(value) == Sign(f(lo))) lo = t;
    }
    candidates.push_back(t);
  }
  if (candidates.empty()) return false;
  auto point = [&](double t) { return DPoint{a * std::cos(t), b * std::sin(t)}; };
  // The reference decides only among three or more candidates. With one or two, the first one in
  // the quadrant of p is preferred.
  if (candidates.size() > 2) {
    size_t best = 0;
    double bestDistance = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
      DPoint c = point(candidates[i]);
      double d = std::hypot(c.x - reference.x, c.y - reference.y);
      if (i == 0 || d <= bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    *out = point(candidates[best]);
    return true;
  }
  DPoint first = point(candidates[0]);
  bool inQuadrant = (first.x < 0) == (p.x < 0) && (first.y < 0) == (p.y < 0);
  *out = (inQuadrant || candidates.size() == 1) ? first : point(candidates[1]);
  return true;
}

IntersectionResult NearestPointOnEllipseRecord(const uint8_t* ellipse, DPoint p, DPoint reference) {
  geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  DPoint local = TurnedWhole({p.x - e.cx, p.y - e.cy}, -e.slant);
  DPoint localReference = TurnedWhole({reference.x - e.cx, reference.y - e.cy}, -e.slant);
  DPoint nearest{};
  // A point less than one unit from the centre on both axes is truncated to (0, 0) and so has no
  // answer here; the leading 0 of the result says so.
  if (!NearestPointOnEllipse(e.rx, e.ry, local, &nearest, localReference)) return {0, 0, 0};
  DPoint turned = TurnedWhole(nearest, e.slant);
  return {1, SaturatedInt32(turned.x + e.cx), SaturatedInt32(turned.y + e.cy)};
}

int EllipseTangentPoints(double a, double b, DPoint p, DPoint* t1, DPoint* t2) {
  double a2 = a * a, b2 = b * b;
  // The value is positive only outside the ellipse. On or inside it t1 and t2 are not written.
  if (b2 * p.x * p.x + a2 * p.y * p.y - a2 * b2 <= 0) return 0;
  if (p.y != 0) {
    // The tangent points lie on the line p.x x / a2 + p.y y / b2 = 1. Putting its y into the
    // ellipse gives c x^2 + 2 o x + a2^2 (b2 - p.y^2) = 0, and r is that equation's reduced
    // discriminant.
    double o = -p.x * a2 * b2;
    double c = b2 * p.x * p.x + a2 * p.y * p.y;
    double r = o * o - (b2 - p.y * p.y) * a2 * a2 * c;
    // Rounding can push r slightly below zero for a point close to the ellipse.
    double root = std::sqrt(std::max(r, 0.0));
    double x1 = (root - o) / c, x2 = (-o - root) / c;
    *t1 = {x1, (b2 - b2 * p.x * x1 / a2) / p.y};
    *t2 = {x2, (b2 - b2 * p.x * x2 / a2) / p.y};
    return 1;
  }
  // On the x axis that line is vertical and cannot be solved for y. For a = b = 5 and p = (10, 0),
  // x is 2.5 and y about 4.33.
  double x = a2 / p.x;
  double y = std::sqrt(std::max(a2 * b2 - x * x * b2, 0.0)) / a;
  *t1 = {x, y};
  *t2 = {x, -y};
  return 1;
}

TangentResult EllipseTangentPointsFromRecord(const uint8_t* ellipse, DPoint p) {
  geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  DPoint local{p.x - e.cx, p.y - e.cy};
  // Without a slant the turn is left out, which keeps the fractions that TurnedWhole would drop.
  if (e.slant != 0) local = TurnedWhole(local, -e.slant);
  DPoint t1{}, t2{};
  if (!EllipseTangentPoints(e.rx, e.ry, local, &t1, &t2)) return {0, 0, 0, 0, 0};
  if (e.slant != 0) {
    t1 = TurnedWhole(t1, e.slant);
    t2 = TurnedWhole(t2, e.slant);
  }
  auto round = [](double v) { return SaturatedInt32(RoundHalfAway(v)); };
  return {2, round(t1.x + e.cx), round(t1.y + e.cy), round(t2.x + e.cx), round(t2.y + e.cy)};
}

int EllipseSegmentCount(const uint8_t* ellipse) {
  geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  if (e.rx + e.ry < kSmallEllipseRadii) return kSmallEllipseSegments;
  // Two radii of 8000 give half = 24000, a perimeter of 50265 and 71 segments.
  double half = std::trunc(3.0 * (e.rx + e.ry) / 2);
  double perimeter = std::trunc((half - std::sqrt(double(e.rx) * e.ry)) * geometry::kPi);
  return static_cast<int>(perimeter) / kUnitsPerSegment;
}

int EllipsePolygonPointCount(const uint8_t* ellipse) {
  constexpr int32_t kSmallRadiiSum = 15999;
  constexpr int kSmallEllipsePoints = 80;
  constexpr double kUnitsPerPoint = 700;
  const geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  const double a = std::abs(double(e.rx));
  const double b = std::abs(double(e.ry));
  if (a + b <= kSmallRadiiSum) return kSmallEllipsePoints;
  // The perimeter by the approximation pi (3 (a + b) / 2 - sqrt(ab)).
  const double perimeter = geometry::kPi * (3 * (a + b) / 2 - std::sqrt(a * b));
  return static_cast<int>(perimeter / kUnitsPerPoint);
}

void EllipseConic(const uint8_t* ellipse, double out[6]) {
  geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  double t = (e.slant / 64) * geometry::kRadiansPerDegree;
  double s = std::sin(t), c = std::cos(t);
  double rx2 = double(e.rx) * e.rx, ry2 = double(e.ry) * e.ry;
  // Coefficients of x^2, xy, y^2, x, y and 1, in that order. The linear terms are zero because the
  // conic is taken about the ellipse's own centre, so points must be made relative to it first.
  out[0] = rx2 * s * s + ry2 * c * c;
  out[1] = 2 * s * c * (ry2 - rx2);
  out[2] = ry2 * s * s + rx2 * c * c;
  out[3] = 0;
  out[4] = 0;
  out[5] = -rx2 * ry2;
}

// The line is l.a x + l.b y + l.c = 0. Only as many points are written as the return value says:
// none for 0, and just x1 and y1 for a tangent.
int IntersectLineWithEllipse(double a, double b, const LineCoeffs& l, double* x1, double* y1,
                             double* x2, double* y2) {
  if (l.a == 0 && l.b == 0) return 0;
  if (l.a == 0) {
    double y = -l.c / l.b;
    double d = b * b * l.b * l.b - l.c * l.c;
    if (d < 0) return 0;
    if (d == 0) {
      *x1 = 0, *y1 = y;
      return 1;
    }
    double h = std::sqrt(d) * a / b / l.b;
    *x1 = h, *y1 = y, *x2 = -h, *y2 = y;
    return 2;
  }
  // For a = b = 5 and the line x - 3 = 0, g is 25 - 9 = 16 and k is 4, giving (3, 4) and (3, -4).
  if (l.b == 0) {
    double x = -l.c / l.a;
    double g = a * a * l.a * l.a - l.c * l.c;
    if (g < 0) return 0;
    if (g == 0) {
      *x1 = x, *y1 = 0;
      return 1;
    }
    double k = std::sqrt(g) * b / a / l.a;
    *x1 = x, *y1 = k, *x2 = x, *y2 = -k;
    return 2;
  }
  // Both l.a and l.b are nonzero here. Replacing y leaves m x^2 + 2 h x + (l.c^2 / g - 1) = 0,
  // with d as its reduced discriminant.
  double g = b * b * l.b * l.b;
  double h = l.a * l.c / g;
  double m = l.a * l.a / g + 1 / (a * a);
  double d = h * h - (l.c * l.c / g - 1) * m;
  auto yAt = [&](double x) { return -l.c / l.b - l.a * x / l.b; };
  if (d < 0) return 0;
  if (d == 0) {
    *x1 = -h / m, *y1 = yAt(*x1);
    return 1;
  }
  *x1 = (std::sqrt(d) - h) / m, *y1 = yAt(*x1);
  *x2 = (-h - std::sqrt(d)) / m, *y2 = yAt(*x2);
  return 2;
}

int EllipsesMayIntersect(const uint8_t* e1, const uint8_t* e2) {
  geometry::EllipseFields a = geometry::ReadEllipseFields(e1);
  geometry::EllipseFields b = geometry::ReadEllipseFields(e2);
  // The 64-bit difference keeps centres far apart from overflowing.
  bool apartX = std::abs(int64_t{a.cx} - b.cx) > int64_t{a.rx} + b.rx;
  bool apartY = std::abs(int64_t{a.cy} - b.cy) > int64_t{a.ry} + b.ry;
  if (apartX && apartY) return 0;
  if (a.cx == b.cx && a.cy == b.cy && a.rx == b.rx && a.ry == b.ry) return 0;
  return 1;
}
