/*
 * Measures directions and turns points, with store angles for records and floating degrees for
 * free ellipses. PointOnArc turns a point into an angle and leaves the decision to AngleInArc.
 * IntersectSegmentWithArc takes the crossings of the whole line and filters them, using
 * AngleWithinArcDegrees for the arc. The routines share no state.
 */
#include "geometry/AngleGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseRecord.h"
#include "geometry/LineGeometry.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/DocumentUnit.h"

using geometry::RoundHalfAway;
using geometry::SaturatedInt32;

namespace {

// t = 108 / (the circumference in mm, (rx + ry) x 0.025 x pi) degrees is the
// angle that 0.3 mm of arc spans (360 x 0.3 = 108).
constexpr double kArcTolerance = 108;
constexpr double kMillimetresPerUnit = 0.025;

// The fraction stays in: 2.6 becomes 3.1 and -2.6 becomes -3.1, so a caller that truncates gets 3
// and -3.
double BiasAwayFromZero(double v) { return v < 0 ? v - 0.5 : v + 0.5; }

}  // namespace

// Goes the shorter way round. For 640 and 22400 (10 and 350 degrees) the gap of 21760 passes a
// half turn, so the result is 23040 - 21760 = 1280, or 20 degrees.
int AngleDifference(int a, int b) {
  int d = FdmNormalizeAngle(std::max(a, b) - std::min(a, b));
  return d <= shared::kHalfTurn ? d : shared::kFullTurn - d;
}

int VectorAngle(GeoPoint p, GeoPoint q) { return FdmVectorAngle(&p, &q); }

int AngleInArc(int angle, const uint8_t* ellipse) {
  geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  if (e.slant != 0) {
    if (angle < e.slant) angle += shared::kFullTurn;
    angle -= e.slant;
  }
  if (e.end <= shared::kFullTurn - 1) return (e.start <= angle && angle <= e.end) ? 1 : 0;
  // An end past the full turn means the arc runs through 0: start 19200 and end 26880 take in
  // 19200 to 23040 and 0 to 3840.
  return (angle <= e.end - shared::kFullTurn || (e.start <= angle && angle <= shared::kFullTurn))
             ? 1
             : 0;
}

int PointOnArc(double x, double y, const uint8_t* ellipse) {
  geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  GeoPoint centre{e.cx, e.cy};
  GeoPoint point{SaturatedInt32(RoundHalfAway(e.cx + x)), SaturatedInt32(RoundHalfAway(e.cy + y))};
  return AngleInArc(VectorAngle(centre, point), ellipse);
}

double AngleOfVectorDegrees(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  if (dx == 0) return dy > 0 ? 90 : 270;
  if (dy == 0) return dx > 0 ? 0 : 180;
  // atan covers only -90 to 90 degrees, so the quadrant is restored below: (-1, 1) gives -45, then
  // 135.
  double angle = std::atan(dy / dx) * geometry::kDegreesPerRadian;
  if (dx > 0 && dy < 0) angle += 360;
  if (dx < 0) angle += 180;
  return angle;
}

int AngleWithinArcDegrees(double rx, double ry, double x, double y, double start, double end) {
  if (!(start == 0 && end == 360)) {
    // With rx = ry = 1000 the circumference is about 157 mm and t about 0.69 degrees; the start
    // gives way by half of it, the end by all.
    double t = kArcTolerance / ((rx + ry) * kMillimetresPerUnit * geometry::kPi);
    start -= t / 2;
    end += t;
  }
  double angle = AngleOfVectorDegrees(x, y);
  // A tiny negative angle plus 360 can round to exactly 360.
  if (angle == 360) angle = 0;
  if (start <= angle && angle <= end) return 1;
  if (end >= 360 && ((start <= angle && angle <= 360) || (0 <= angle && angle <= end - 360))) {
    return 1;
  }
  return 0;
}

int IntersectSegmentWithArc(double a, double b, DPoint p, DPoint q, double start, double end,
                            DPoint out[2]) {
  LineCoeffs line = NormalizedLineThroughPoints(p, q);
  DPoint crossing[2]{};
  int found = IntersectLineWithEllipse(a, b, line, &crossing[0].x, &crossing[0].y, &crossing[1].x,
                                       &crossing[1].y);
  bool wholeEllipse = start == 0 && end == 360;
  int count = 0;
  for (int i = 0; i < found; ++i) {
    DPoint c = crossing[i];
    if (!PointInBoxDoubles(c, p, q)) continue;
    if (!wholeEllipse && !AngleWithinArcDegrees(a, b, c.x, c.y, start, end)) continue;
    out[count++] = c;
  }
  return count;
}

void RotateVectorFixed(DPoint v, int angle, DPoint* out) {
  double x = std::trunc(v.x), y = std::trunc(v.y);
  if (angle < 0) angle += shared::kFullTurn;
  double s = FdmSin(angle), c = FdmCos(angle);
  out->x = BiasAwayFromZero((x * c - y * s) / FDM_TRIG_ONE);
  out->y = BiasAwayFromZero((x * s + y * c) / FDM_TRIG_ONE);
}

void RotateDegrees(double* x, double* y, double degrees) {
  double r = degrees * geometry::kRadiansPerDegree;
  double c = std::cos(r), s = std::sin(r);
  double nx = c * *x - s * *y;
  double ny = c * *y + s * *x;
  *x = nx;
  *y = ny;
}

void ScaleRotatePointAbout(GeoPoint* pt, GeoPoint centre, double sx, double sy, int angle) {
  if (sx == 100 && sy == 100 && angle == 0) return;
  double vx = double(pt->x) - centre.x, vy = double(pt->y) - centre.y;
  angle %= shared::kFullTurn;
  double s = FdmSin(angle) * geometry::kInverseTrigOne;
  double c = FdmCos(angle) * geometry::kInverseTrigOne;
  // Scaling follows the turn, along the page axes: offset (100, 0) turned by 90 degrees with sx
  // 200 and sy 50 ends at (0, 50).
  pt->x = SaturatedInt32(centre.x + std::trunc(sx / 100 * (vx * c - vy * s)));
  pt->y = SaturatedInt32(centre.y + std::trunc(sy / 100 * (vx * s + vy * c)));
}

void RotatePointAbout(GeoPoint* pt, GeoPoint centre, int angle) {
  ScaleRotatePointAbout(pt, centre, 100, 100, angle);
}
