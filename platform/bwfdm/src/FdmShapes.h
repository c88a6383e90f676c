// Shapes of records in doubles, shared by the store's geometry.
#pragma once

#include <cstdint>
#include <vector>

#include "FdmRecord.h"
#include "win/DoublePoint.h"

namespace fdm {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerUnit = kPi / (FDM_FULL_TURN / 2);

struct Ellipse {
  DPoint centre;
  double rx;
  double ry;
  int slant;  // store angle
  int start;
  int end;
  bool Whole() const { return end - start >= FDM_FULL_TURN; }
};

Ellipse ReadEllipse(const uint8_t* r);
// The point of the ellipse in direction angle (store units, after removing
// the slant, fractional allowed).
DPoint EllipsePointAt(const Ellipse& e, double angle);
// The arc of an ellipse record as polar angles (store units, the slant
// removed): from its start angle the way the angles grow (clockwise on the
// page) over the end angle less the start angle, a whole turn at most; an
// end below the start is reached across angle 0 (start 17280, end 5760 is
// the arc of start 17280, end 28800). The drawing, the bounds, the hit
// tests and the polygon points all follow it.
struct PolarArc {
  double first;  // the start angle
  double width;  // 0 to a whole turn
  bool whole;
  // Whether a polar angle lies on the arc.
  bool Holds(double angle) const;
};
PolarArc PolarArcOf(const Ellipse& e);
// The polar angle (store units, 0..23040) of a point of the plane in the
// ellipse's frame.
double PolarAngleInFrame(const Ellipse& e, DPoint p);

// The four control points of Bezier segment i (0-based).
struct Cubic {
  DPoint p[4];
  DPoint At(double t) const;
};
int BezierPointCount(const uint8_t* r);
Cubic BezierSegment(const uint8_t* r, int i);

// Calls visit with each point of a point-built record (point, line, point
// list, Bezier anchors) in order.
template <typename Visit>
void ForEachRecordPoint(const uint8_t* r, Visit visit) {
  auto at = [&](int offset) {
    return DPoint{double(ReadI32LE(r + offset)), double(ReadI32LE(r + offset + 4))};
  };
  int kind = KindOf(r);
  if (kind == kPoint) {
    visit(at(kPointsAt));
  } else if (kind == kLine) {
    visit(at(kPointsAt));
    visit(at(kPointsAt + 8));
  } else if (IsPointList(kind) || kind == kBezier) {
    int n = ReadU16LE(r + kCountAt);
    for (int i = 0; i < n; ++i) visit(at(kListPointsAt + 8 * i));
  }
}
// The same points in a list.
std::vector<DPoint> RecordPoints(const uint8_t* r);

}  // namespace fdm
