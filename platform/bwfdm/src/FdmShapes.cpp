/*
 * Turns the integer fields of figure records into ellipses, arcs, Bezier segments and point lists
 * in doubles. Ellipse angles are directions in a frame with the slant removed; EllipsePointAt goes
 * from that frame to the plane and PolarAngleInFrame comes back. Counts and offsets are used as
 * found, so a record must have been checked first.
 */
#include "FdmShapes.h"

#include <cmath>

namespace fdm {

Ellipse ReadEllipse(const uint8_t* r) {
  return {{double(ReadI32LE(r + kPointsAt)), double(ReadI32LE(r + kPointsAt + 4))},
          double(ReadI16LE(r + kRadiusXAt)),
          double(ReadI16LE(r + kRadiusYAt)),
          ReadU16LE(r + kSlantAt),
          ReadU16LE(r + kArcStartAt),
          ReadU16LE(r + kArcEndAt)};
}

DPoint EllipsePointAt(const Ellipse& e, double angle) {
  double a = angle * kRadiansPerUnit;
  double c = std::cos(a);
  double s = std::sin(a);
  // With a radius 0 the polar formula divides 0 by 0 straight along the
  // other axis: the point there is that axis's end (the centre when both
  // radii are 0).
  double across = std::hypot(e.ry * c, e.rx * s);
  // The angle is the direction seen from the centre, not the ellipse's parameter. Radii 1500 and
  // 1000 at angle 0 give 1500 * 1000 / 1000 = 1500.
  double radius = across == 0 ? 0 : e.rx * e.ry / across;
  double x = across == 0 ? e.rx * c : radius * c;
  double y = across == 0 ? e.ry * s : radius * s;
  double t = e.slant * kRadiansPerUnit;
  return {e.centre.x + x * std::cos(t) - y * std::sin(t),
          e.centre.y + x * std::sin(t) + y * std::cos(t)};
}

PolarArc PolarArcOf(const Ellipse& e) {
  int span = e.end - e.start;
  if (span >= FDM_FULL_TURN) return {double(e.start), double(FDM_FULL_TURN), true};
  // An end below the start is reached across angle 0: the arc goes on from
  // the start the way the angles grow, as it is drawn.
  span %= FDM_FULL_TURN;
  // The remainder keeps the sign of the span: 17280 to 5760 is -11520, which becomes 11520.
  if (span < 0) span += FDM_FULL_TURN;
  return {double(e.start), double(span), false};
}

bool PolarArc::Holds(double angle) const {
  if (whole) return true;
  // fmod keeps its sign too: angle 1000 on an arc from 17280 is -16280, so 6760 past the start.
  double past = std::fmod(angle - first, double(FDM_FULL_TURN));
  if (past < 0) past += FDM_FULL_TURN;
  return past <= width;
}

double PolarAngleInFrame(const Ellipse& e, DPoint p) {
  double t = e.slant * kRadiansPerUnit;
  double dx = p.x - e.centre.x;
  double dy = p.y - e.centre.y;
  double x = dx * std::cos(t) + dy * std::sin(t);
  double y = -dx * std::sin(t) + dy * std::cos(t);
  double a = std::atan2(y, x) / kRadiansPerUnit;
  return a < 0 ? a + FDM_FULL_TURN : a;
}

DPoint Cubic::At(double t) const {
  double u = 1 - t;
  double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
  return {b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
          b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y};
}

int BezierPointCount(const uint8_t* r) { return ReadU16LE(r + kCountAt); }

// Needs 0 <= i < n - 1, as the segment ends at anchor i + 1.
Cubic BezierSegment(const uint8_t* r, int i) {
  int n = BezierPointCount(r);
  auto anchor = [&](int k) {
    return DPoint{double(ReadI32LE(r + kListPointsAt + 8 * k)),
                  double(ReadI32LE(r + kListPointsAt + 8 * k + 4))};
  };
  auto vector = [&](int at) {
    return DPoint{double(ReadI32LE(r + at)), double(ReadI32LE(r + at + 4))};
  };
  DPoint a = anchor(i);
  DPoint b = anchor(i + 1);
  // The vectors lie behind the anchors, 16 bytes a segment: with 3 anchors, segment 1 has its pair
  // 40 and 48 bytes past the first anchor.
  DPoint leave = vector(kListPointsAt + 8 * n + 16 * i);
  DPoint enter = vector(kListPointsAt + 8 * n + 16 * i + 8);
  return {{a, {a.x + leave.x, a.y + leave.y}, {b.x + enter.x, b.y + enter.y}, b}};
}

std::vector<DPoint> RecordPoints(const uint8_t* r) {
  std::vector<DPoint> points;
  ForEachRecordPoint(r, [&](DPoint p) { points.push_back(p); });
  return points;
}

}  // namespace fdm
