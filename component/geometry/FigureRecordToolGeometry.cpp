// The record tool's plane geometry, built on the geometry routines: lines,
// their intersection, and the point tests the mouse modes use to pick a
// segment or an arc.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "AngleGeometry.h"
#include "EllipseRecord.h"
#include "FigureRecordTool.h"
#include "GeometryTypes.h"
#include "LibraryErrors.h"
#include "LineGeometry.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

constexpr int kToolFullTurn = 23040;

}  // namespace

void FigureRecordTool::LineThroughPoints(const FDMPOINT* p, const FDMPOINT* q, LineCoeffs* line) {
  if (!p || !q || !line) return;
  *line = ::LineThroughPoints(*p, *q);
}

void FigureRecordTool::IntersectLines(const LineCoeffs& l1, const LineCoeffs& l2,
                                      IntersectionResult* out) {
  if (out) SolveLineIntersection(l1, l2, out);
}

void FigureRecordTool::IntersectPointPairs(FDMPOINT p1, FDMPOINT p2, FDMPOINT q1, FDMPOINT q2,
                                           IntersectionResult* out) {
  if (out) IntersectLinesThroughPointPairs(p1, p2, q1, q2, out);
}

int FigureRecordTool::IsPointOnSegment(FDMPOINT point, FDMPOINT a, FDMPOINT b) {
  FDMPOINT low{std::min(a.x, b.x) - kSegmentTolerance, std::min(a.y, b.y) - kSegmentTolerance};
  FDMPOINT high{std::max(a.x, b.x) + kSegmentTolerance, std::max(a.y, b.y) + kSegmentTolerance};
  if (!PointInRect(point, low, high)) return 0;
  if (std::abs(double(a.x) - b.x) <= kSegmentAxisSpan ||
      std::abs(double(a.y) - b.y) <= kSegmentAxisSpan) {
    return 1;
  }
  LineCoeffs line = ::LineThroughPoints(a, b);
  double offset = std::fabs(line.b) > std::fabs(line.a)
                      ? std::fabs(double(LineYAtX(point.x, line)) - point.y)
                      : std::fabs(double(LineXAtY(point.y, line)) - point.x);
  return offset <= kSegmentTolerance ? 1 : 0;
}

int FigureRecordTool::IsPointInBox(FDMPOINT point, FDMPOINT a, FDMPOINT b) {
  return PointInRect(point, a, b) ? 1 : 0;
}

int FigureRecordTool::AngleSpan(int a, int b) { return AngleDifference(a, b); }

void FigureRecordTool::RotatePoint(FDMPOINT point, int angle, FDMPOINT* out) {
  if (!out) return;
  int a = static_cast<int16_t>(angle);
  if (a < 0) a += kToolFullTurn;
  double s = FdmSin(a) * geometry::kInverseTrigOne;
  double c = FdmCos(a) * geometry::kInverseTrigOne;
  double x = point.x, y = point.y;
  out->x = geometry::SaturatedInt32(geometry::RoundHalfAway(x * c - y * s));
  out->y = geometry::SaturatedInt32(geometry::RoundHalfAway(x * s + y * c));
}

int FigureRecordTool::IsPointOnArc(FDMPOINT point, const uint8_t* arc) {
  if (!arc) return 0;
  geometry::EllipseFields e = geometry::ReadEllipseFields(arc);
  FDMPOINT centre{e.cx, e.cy};
  if (AngleSpan(e.end, e.start) != 0) {
    int start = FdmNormalizeAngle(e.start);
    int end = FdmNormalizeAngle(e.end);
    if (end == 0) end = kToolFullTurn;
    int direction = FdmVectorAngle(&centre, &point);
    if (AngleInArc(static_cast<uint16_t>(start), static_cast<uint16_t>(end),
                   static_cast<uint16_t>(direction)) == 0) {
      return 0;
    }
  }
  int distance = FdmVectorLength(point.x - centre.x, point.y - centre.y);
  return std::abs(distance - e.rx) < kArcTolerance ? 1 : 0;
}

namespace {

constexpr int kToolQuarterTurn = 5760;
constexpr double kSameLineTolerance = 0.0001;

LineCoeffs UnitNormal(const LineCoeffs& l) {
  double n = std::hypot(l.a, l.b);
  if (n == 0) return l;
  double sign = (l.a < 0 || (l.a == 0 && l.b < 0)) ? -1 : 1;
  return {sign * l.a / n, sign * l.b / n, sign * l.c / n};
}

}  // namespace

int32_t FigureRecordTool::LineYAt(int32_t x, const LineCoeffs* line) {
  return line ? LineYAtX(x, *line) : 0;
}

int32_t FigureRecordTool::LineXAt(int32_t y, const LineCoeffs* line) {
  return line ? LineXAtY(y, *line) : 0;
}

int FigureRecordTool::FootOnLine(FDMPOINT point, FDMPOINT start, int direction, FDMPOINT* out) {
  if (!out) return 0;
  IntersectionResult crossing{};
  if (!SolveLineIntersection(LineThroughPointAtAngle(start, direction),
                             LineThroughPointAtAngle(point, direction + kToolQuarterTurn),
                             &crossing)) {
    return 0;
  }
  *out = {crossing.x, crossing.y};
  return 1;
}

int32_t FigureRecordTool::Distance(FDMPOINT p, FDMPOINT q) {
  return FdmVectorLength(q.x - p.x, q.y - p.y);
}

int FigureRecordTool::IsSameLine(const LineCoeffs& l1, const LineCoeffs& l2) {
  LineCoeffs a = UnitNormal(l1), b = UnitNormal(l2);
  return std::fabs(a.a - b.a) <= kSameLineTolerance && std::fabs(a.b - b.b) <= kSameLineTolerance &&
                 std::fabs(a.c - b.c) <= kSameLineTolerance
             ? 1
             : 0;
}

namespace {

constexpr int kQuadrantSteps = 4;
constexpr double kEighthTurn = geometry::kPi / 8;
constexpr double kBisectionStop = 0.0001;

DPoint TurnFixed(DPoint v, int angle) {
  int a = ((angle % kToolFullTurn) + kToolFullTurn) % kToolFullTurn;
  double s = FdmSin(a) * geometry::kInverseTrigOne;
  double c = FdmCos(a) * geometry::kInverseTrigOne;
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where the distance from (x, y) to (rx cos t, ry sin t) has a turning
// point: g(t) = 0.
double EllipseNormalGap(double rx, double ry, double x, double y, double t) {
  return (rx * rx - ry * ry) * std::cos(t) * std::sin(t) - x * rx * std::sin(t) +
         y * ry * std::cos(t);
}

bool NearestOnAlignedEllipse(double rx, double ry, double x, double y, DPoint* out) {
  if (x == 0 && y == 0) return false;
  if (x == 0) {
    *out = {0, y > 0 ? ry : -ry};
    return true;
  }
  if (y == 0) {
    *out = {x > 0 ? rx : -rx, 0};
    return true;
  }
  int eighth = x > 0 ? (y > 0 ? 0 : 12) : (y > 0 ? 4 : 8);
  std::vector<DPoint> candidates;
  for (int step = 0; step < kQuadrantSteps; ++step) {
    double lo = (eighth + step) * kEighthTurn, hi = lo + kEighthTurn;
    double gLo = EllipseNormalGap(rx, ry, x, y, lo), gHi = EllipseNormalGap(rx, ry, x, y, hi);
    double root;
    if (gLo == 0) {
      root = lo;
    } else if ((gLo < 0) != (gHi < 0) && gHi != 0) {
      double width = hi - lo;
      root = lo + width / 2;
      while (width >= kBisectionStop) {
        double g = EllipseNormalGap(rx, ry, x, y, root);
        if (g == 0) break;
        if ((g < 0) == (gLo < 0))
          lo = root;
        else
          hi = root;
        width = hi - lo;
        root = lo + width / 2;
      }
    } else {
      continue;
    }
    candidates.push_back({rx * std::cos(root), ry * std::sin(root)});
  }
  if (candidates.empty()) return false;
  if (candidates.size() <= 2) {
    const DPoint& first = candidates.front();
    bool otherSide = first.x * x < 0 || first.y * y < 0;
    *out = otherSide && candidates.size() == 2 ? candidates[1] : first;
    return true;
  }
  double best = -1;
  for (const DPoint& c : candidates) {
    double d = (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y);
    if (best < 0 || d <= best) {
      best = d;
      *out = c;
    }
  }
  return true;
}

}  // namespace

void FigureRecordTool::NearestPointOnEllipse(const uint8_t* ellipse, FDMPOINT point,
                                             IntersectionResult* out) {
  if (!out) return;
  out->found = 0;
  if (!ellipse) return;
  geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  DPoint local =
      TurnFixed({double(point.x) - e.cx, double(point.y) - e.cy}, kToolFullTurn - e.slant);
  DPoint nearest{};
  if (!NearestOnAlignedEllipse(e.rx, e.ry, local.x, local.y, &nearest)) return;
  DPoint back = TurnFixed(nearest, e.slant);
  out->found = 1;
  out->x = geometry::SaturatedInt32(geometry::RoundHalfAway(back.x + e.cx));
  out->y = geometry::SaturatedInt32(geometry::RoundHalfAway(back.y + e.cy));
}

int FigureRecordTool::IsPointOnEllipse(FDMPOINT point, const uint8_t* ellipse) {
  if (!ellipse) return 0;
  geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  if (e.rx == e.ry) return IsPointOnArc(point, ellipse);
  IntersectionResult nearest{};
  NearestPointOnEllipse(ellipse, point, &nearest);
  return nearest.found && Distance(point, {nearest.x, nearest.y}) <= kEllipseTolerance ? 1 : 0;
}

void FigureRecordTool::GetPageFiguresBounds(const FDMPAGESET& pageSet, int page,
                                            FDMRECT* out) const {
  if (!out) return;
  *out = {};
  int figures = FdmGetFigureCount(store_, &pageSet, page);
  if (figures < 0 || !FdmSelectPage(store_, &pageSet, page)) RaiseFigureStoreError(store_);
  uint8_t united[FDM_FIGURE_INFO_BYTES] = {};
  for (int n = 0; n < figures; ++n) {
    uint8_t header[FDM_FIGURE_INFO_BYTES] = {};
    if (!FdmReadFigureHeader(store_, n, header)) RaiseFigureStoreError(store_);
    if (n == 0)
      std::copy(std::begin(header), std::end(header), united);
    else
      UnionBoundsHeader(united, header);
  }
  if (figures == 0) return;
  *out = {shared::ReadI32LE(united + FDM_BOUNDS_LEFT), shared::ReadI32LE(united + FDM_BOUNDS_TOP),
          shared::ReadI32LE(united + FDM_BOUNDS_RIGHT),
          shared::ReadI32LE(united + FDM_BOUNDS_BOTTOM)};
}
