// The record tool's plane geometry, built on the geometry routines: lines,
// their intersection, and the point tests the mouse modes use to pick a
// segment or an arc.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "geometry/AngleGeometry.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillRecord.h"
#include "geometry/GeometryTypes.h"
#include "view/errors/LibraryErrors.h"
#include "geometry/LineGeometry.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {


}  // namespace

// The leading :: is needed: inside the class the plain name finds this three-argument member,
// which hides the free function.
void FigureRecordTool::LineThroughPointAtAngle(FDMPOINT point, int angle, LineCoeffs* line) {
  if (line) *line = ::LineThroughPointAtAngle(point, angle);
}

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

// Treats both pairs as endless lines, so the crossing may lie outside the stretches between the
// points. Without a crossing, out keeps its old value.
bool FigureRecordTool::LineCrossing(FDMPOINT a1, FDMPOINT a2, FDMPOINT b1, FDMPOINT b2,
                                    FDMPOINT* out) {
  IntersectionResult crossing{};
  IntersectPointPairs(a1, a2, b1, b2, &crossing);
  if (!crossing.found) return false;
  *out = {crossing.x, crossing.y};
  return true;
}

bool FigureRecordTool::JoinCollinear(FDMPOINT a1, FDMPOINT a2, FDMPOINT b1, FDMPOINT b2,
                                     FDMPOINT* out) {
  LineCoeffs first{};
  LineCoeffs second{};
  LineThroughPoints(&a1, &a2, &first);
  LineThroughPoints(&b1, &b2, &second);
  if (!IsSameLine(first, second)) return false;
  // On one line, the gap to close lies between the two nearest ends. For (0,0)-(100,0) and
  // (120,0)-(200,0) these are a2 and b1, and the result is their middle, (110,0). A tie keeps the
  // earlier pair, and the sums use 64 bits so that large coordinates cannot overflow.
  const FDMPOINT pairs[4][2] = {{a1, b1}, {a1, b2}, {a2, b1}, {a2, b2}};
  const FDMPOINT(*nearest)[2] = &pairs[0];
  for (const auto& pair : pairs) {
    if (SquaredDistance(pair[0], pair[1]) < SquaredDistance((*nearest)[0], (*nearest)[1])) {
      nearest = &pair;
    }
  }
  *out = {static_cast<int32_t>((int64_t{(*nearest)[0].x} + (*nearest)[1].x) / 2),
          static_cast<int32_t>((int64_t{(*nearest)[0].y} + (*nearest)[1].y) / 2)};
  return true;
}

// Tests in two stages: the segment's box, widened by the tolerance, must hold the point, and then
// the line itself must pass near it. The box is what stops a hit beyond the ends.
int FigureRecordTool::IsPointOnSegment(FDMPOINT point, FDMPOINT a, FDMPOINT b) {
  FDMPOINT low{std::min(a.x, b.x) - kSegmentTolerance, std::min(a.y, b.y) - kSegmentTolerance};
  FDMPOINT high{std::max(a.x, b.x) + kSegmentTolerance, std::max(a.y, b.y) + kSegmentTolerance};
  if (!PointInRect(point, low, high)) return 0;
  // For a nearly upright or level segment the widened box is already a narrow strip around it, so
  // the box test decides alone. The differences are taken as double to avoid integer overflow.
  if (std::abs(double(a.x) - b.x) <= kSegmentAxisSpan ||
      std::abs(double(a.y) - b.y) <= kSegmentAxisSpan) {
    return 1;
  }
  LineCoeffs line = ::LineThroughPoints(a, b);
  // Measures along y for a line flatter than 45 degrees and along x otherwise, so the division
  // uses the larger coefficient. The gap is thus not the perpendicular one: at 45 degrees, 10
  // units along an axis are about 7 across the line.
  double offset = std::fabs(line.b) > std::fabs(line.a)
                      ? std::fabs(double(LineYAtX(point.x, line)) - point.y)
                      : std::fabs(double(LineXAtY(point.y, line)) - point.x);
  return offset <= kSegmentTolerance ? 1 : 0;
}

int FigureRecordTool::IsPointInBox(FDMPOINT point, FDMPOINT a, FDMPOINT b) {
  return PointInRect(point, a, b) ? 1 : 0;
}

int FigureRecordTool::AngleSpan(int a, int b) { return AngleDifference(a, b); }

// Turns about the origin, so a caller with another centre must shift the point before and after.
void FigureRecordTool::RotatePoint(FDMPOINT point, int angle, FDMPOINT* out) {
  if (!out) return;
  // The angle is taken as a signed 16-bit value, and a negative one is moved up by a full turn
  // before the sine and cosine are looked up.
  int a = static_cast<int16_t>(angle);
  if (a < 0) a += shared::kFullTurn;
  double s = FdmSin(a) * geometry::kInverseTrigOne;
  double c = FdmCos(a) * geometry::kInverseTrigOne;
  double x = point.x, y = point.y;
  out->x = geometry::SaturatedInt32(geometry::RoundHalfAway(x * c - y * s));
  out->y = geometry::SaturatedInt32(geometry::RoundHalfAway(x * s + y * c));
}

// Checks the direction from the centre first and the distance last. The distance is compared with
// rx alone, so the record is expected to be a circle or a part of one.
int FigureRecordTool::IsPointOnArc(FDMPOINT point, const uint8_t* arc) {
  if (!arc) return 0;
  geometry::EllipseFields e = geometry::ReadEllipseFields(arc);
  FDMPOINT centre{e.cx, e.cy};
  // Equal start and end angles mean a closed circle, for which every direction counts.
  if (AngleSpan(e.end, e.start) != 0) {
    int start = FdmNormalizeAngle(e.start);
    int end = FdmNormalizeAngle(e.end);
    // An arc that runs up to the zero direction would otherwise have its end below its start; from
    // three quarters of a turn to 0 becomes three quarters to a full turn.
    if (end == 0) end = shared::kFullTurn;
    int direction = FdmVectorAngle(&centre, &point);
    if (IsAngleBetween(static_cast<uint16_t>(start), static_cast<uint16_t>(end),
                       static_cast<uint16_t>(direction)) == 0) {
      return 0;
    }
  }
  int distance = FdmVectorLength(point.x - centre.x, point.y - centre.y);
  return std::abs(distance - e.rx) < kArcTolerance ? 1 : 0;
}

namespace {

constexpr double kSameLineTolerance = 0.0001;

// Brings equal lines to equal coefficients: the normal gets length 1 and a positive first non-zero
// part. {0, -2, 4} and {0, 1, -2} both give {0, 1, -2}. A line without a normal is returned as it
// is, which avoids dividing by 0.
LineCoeffs UnitNormal(const LineCoeffs& l) {
  double n = std::hypot(l.a, l.b);
  if (n == 0) return l;
  double sign = (l.a < 0 || (l.a == 0 && l.b < 0)) ? -1 : 1;
  return {sign * l.a / n, sign * l.b / n, sign * l.c / n};
}

}  // namespace

// A null line gives 0, which a caller cannot tell from a real coordinate of 0.
int32_t FigureRecordTool::LineYAt(int32_t x, const LineCoeffs* line) {
  return line ? LineYAtX(x, *line) : 0;
}

int32_t FigureRecordTool::LineXAt(int32_t y, const LineCoeffs* line) {
  return line ? LineXAtY(y, *line) : 0;
}

// Crosses the line through start with the one through point at a quarter turn to it. start just
// fixes the line, so the foot may lie on either side of it. If the lines give no crossing, out is
// unchanged.
int FigureRecordTool::FootOnLine(FDMPOINT point, FDMPOINT start, int direction, FDMPOINT* out) {
  if (!out) return 0;
  IntersectionResult crossing{};
  if (!SolveLineIntersection(::LineThroughPointAtAngle(start, direction),
                             ::LineThroughPointAtAngle(point, direction + shared::kQuarterTurn),
                             &crossing)) {
    return 0;
  }
  *out = {crossing.x, crossing.y};
  return 1;
}

int32_t FigureRecordTool::Distance(FDMPOINT p, FDMPOINT q) {
  return FdmVectorLength(q.x - p.x, q.y - p.y);
}

// After UnitNormal, c is the signed distance from the origin, so one small tolerance can serve for
// the direction and the position alike.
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
  // The second remainder brings negative angles into range too, and a full turn becomes 0; callers
  // rely on that when they pass a full turn less a slant of 0.
  int a = ((angle % shared::kFullTurn) + shared::kFullTurn) % shared::kFullTurn;
  double s = FdmSin(a) * geometry::kInverseTrigOne;
  double c = FdmCos(a) * geometry::kInverseTrigOne;
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where the distance from (x, y) to (rx cos t, ry sin t) has a turning
// point: g(t) = 0.
double EllipseNormalGap(double rx, double ry, double x, double y, double t) {
  // This is minus half the derivative of the squared distance: while it is positive the distance
  // falls as t grows, so a change from plus to minus marks a nearest point.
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
  // Picks the quadrant the point lies in, counted in eighths of a half turn: x < 0 and y > 0
  // starts at 4, which is 90 degrees. The gap has opposite signs at a quadrant's two ends, y ry
  // and -x rx in the first, so a root lies between them.
  int eighth = x > 0 ? (y > 0 ? 0 : 12) : (y > 0 ? 4 : 8);
  std::vector<DPoint> candidates;
  for (int step = 0; step < kQuadrantSteps; ++step) {
    double lo = (eighth + step) * kEighthTurn, hi = lo + kEighthTurn;
    double gLo = EllipseNormalGap(rx, ry, x, y, lo), gHi = EllipseNormalGap(rx, ry, x, y, hi);
    double root;
    // A root exactly on a boundary is taken by the step that starts there; the test on gHi keeps
    // the step before from taking it as well.
    if (gLo == 0) {
      root = lo;
    } else if ((gLo < 0) != (gHi < 0) && gHi != 0) {
      double width = hi - lo;
      root = lo + width / 2;
      // Halves the eighth, about 0.39 radians, 12 times until it is below 0.0001. On a radius of
      // 10000 the middle of what is left is within about half a unit of the root.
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
  // A negative best means that no candidate has been taken yet. Squared distances are enough for
  // comparing.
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
  // Moves the point to the ellipse's centre and turns it back by the slant, so that the search can
  // work with axes along x and y; the result goes the opposite way below. Start and end angles
  // play no part, and a point at the centre leaves found at 0.
  DPoint local =
      TurnFixed({double(point.x) - e.cx, double(point.y) - e.cy}, shared::kFullTurn - e.slant);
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
  // With equal radii the distance from the centre settles it, so no search for the nearest point
  // is needed.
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
    // The first header is copied rather than united with the zeroed one, whose empty box at the
    // origin would count as part of the page: a lone figure from 100 to 200 would give 0 to 200.
    // An empty page keeps the zero rectangle.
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

namespace {

constexpr int kToolOpposedDirections = shared::kQuarterTurn;
// A quarter of a degree for each step.
constexpr int kToolEllipseScanSteps = 1440;
constexpr double kToolEllipseRootStop = 1e-9;
constexpr int kToolBezierSamples = 16;
constexpr int kToolBezierRefineSteps = 32;
constexpr int kToolBezierParameterOne = 256;

// The frame of an ellipse record: points are moved to its centre and
// turned by its slant (the store's fixed-point sine and cosine).
struct ToolEllipseFrame {
  geometry::EllipseFields e;
  DPoint ToLocal(DPoint p) const {
    return TurnFixed({p.x - e.cx, p.y - e.cy}, shared::kFullTurn - e.slant);
  }
  DPoint ToPage(DPoint p) const {
    DPoint back = TurnFixed(p, e.slant);
    return {back.x + e.cx, back.y + e.cy};
  }
  // > 0 outside, < 0 inside, 0 on the ellipse.
  double Implicit(DPoint page) const {
    DPoint l = ToLocal(page);
    return (l.x * l.x) / (double(e.rx) * e.rx) + (l.y * l.y) / (double(e.ry) * e.ry) - 1;
  }
  // t is the ellipse's parameter, not the direction from its centre: with radii 200 and 100 and no
  // slant, 45 degrees gives about (141, 71), which lies at about 27 degrees.
  DPoint At(double t) const { return ToPage({e.rx * std::cos(t), e.ry * std::sin(t)}); }
};

FDMPOINT ToolRounded(DPoint p) {
  return {geometry::SaturatedInt32(geometry::RoundHalfAway(p.x)),
          geometry::SaturatedInt32(geometry::RoundHalfAway(p.y))};
}

// The nearest point of segment a-b: the foot of the perpendicular when it
// lies on the segment, else the nearer end.
FDMPOINT ToolNearestOnSegment(FDMPOINT point, FDMPOINT a, FDMPOINT b) {
  FDMPOINT foot{};
  // A result of 0 means that a foot was found. It lies on the line through a and b, so being
  // inside their box is the same as being between them.
  if (FootOfPerpendicular(a, b, point, &foot) == 0 && PointInRect(foot, a, b)) return foot;
  return SquaredDistance(point, a) <= SquaredDistance(point, b) ? a : b;
}

// The four points of Bezier segment s (1-based): anchor, leaving control
// point, entering control point, anchor, all absolute.
bool ToolBezierSegmentAt(const uint8_t* record, int s, DPoint out[4]) {
  // The n anchors come first, 8 bytes each, then 16 bytes of control points for each segment,
  // stored relative to their own anchors. With n = 3 and s = 2 the control points start 24 + 16 =
  // 40 bytes into the list. Segments run from 1 to n - 1.
  int n = shared::ReadU16LE(record + figures::kCountAt);
  if (s < 1 || s >= n) return false;
  FDMPOINT a = figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * (s - 1));
  FDMPOINT b = figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * s);
  const uint8_t* handles = record + figures::kListPointsAt + 8 * n + 16 * (s - 1);
  FDMPOINT leave = figures::ReadRecordPoint(handles), enter = figures::ReadRecordPoint(handles + 8);
  out[0] = {double(a.x), double(a.y)};
  out[1] = {double(a.x) + leave.x, double(a.y) + leave.y};
  out[2] = {double(b.x) + enter.x, double(b.y) + enter.y};
  out[3] = {double(b.x), double(b.y)};
  return true;
}

DPoint ToolCubicAt(const DPoint c[4], double t) {
  // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  double u = 1 - t;
  double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return {w0 * c[0].x + w1 * c[1].x + w2 * c[2].x + w3 * c[3].x,
          w0 * c[0].y + w1 * c[1].y + w2 * c[2].y + w3 * c[3].y};
}

double ToolSquaredGap(DPoint a, FDMPOINT b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The curve's nearest parameter in 1/256 of the segment: 17 samples, then
// 33 steps of 1/256 between the neighbours of the best sample.
int ToolBezierNearestStep(const DPoint c[4], FDMPOINT point) {
  constexpr int kSampleStep = kToolBezierParameterOne / kToolBezierSamples;
  int best = 0;
  for (int i = 1; i <= kToolBezierSamples; ++i) {
    if (ToolSquaredGap(ToolCubicAt(c, double(i) / kToolBezierSamples), point) <
        ToolSquaredGap(ToolCubicAt(c, double(best) / kToolBezierSamples), point)) {
      best = i;
    }
  }
  // The fine search starts one sample before the best and ends one after it: best 5 covers steps
  // 64 to 96. At the curve's ends the range is held to 0 and 256. The strict comparison keeps the
  // lower parameter on a tie.
  int first = std::max(0, (best - 1) * kSampleStep);
  int bestStep = first;
  for (int k = 0; k <= kToolBezierRefineSteps; ++k) {
    int step = std::min(kToolBezierParameterOne, first + k);
    if (ToolSquaredGap(ToolCubicAt(c, double(step) / kToolBezierParameterOne), point) <
        ToolSquaredGap(ToolCubicAt(c, double(bestStep) / kToolBezierParameterOne), point)) {
      bestStep = step;
    }
  }
  return bestStep;
}

// The only outline of a fill; null when it has another number of outlines.
const uint8_t* ToolSingleOutline(const uint8_t* fill) {
  if (shared::ReadU16LE(fill + figures::kFillOutlineCountAt) != 1) return nullptr;
  // Table entries are offsets from the start of the fill, so the first one leads straight to the
  // outline.
  return fill + shared::ReadU16LE(fill + figures::kFillTableAt);
}

// The vertices s - 1 and s of a polyline; false outside its segments.
bool ToolPolylineSegment(const uint8_t* record, int s, FDMPOINT* a, FDMPOINT* b) {
  int n = shared::ReadU16LE(record + figures::kCountAt);
  if (s < 1 || s >= n) return false;
  *a = figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * (s - 1));
  *b = figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * s);
  return true;
}

}  // namespace

// p and q stand for an endless line, so crossings beyond them count as well. Equal points give no
// direction and are refused, as are radii that are not positive; the result is then all zero.
void FigureRecordTool::IntersectEllipseLine(const uint8_t* ellipse, FDMPOINT p, FDMPOINT q,
                                            TangentResult* out) {
  if (!out) return;
  *out = {};
  if (!ellipse || (p.x == q.x && p.y == q.y)) return;
  ToolEllipseFrame frame{geometry::ReadEllipseFields(ellipse)};
  if (frame.e.rx <= 0 || frame.e.ry <= 0) return;
  DPoint lp = frame.ToLocal({double(p.x), double(p.y)});
  DPoint lq = frame.ToLocal({double(q.x), double(q.y)});
  // Coefficients of a x + b y + c = 0 in the ellipse's own frame, with c chosen so that the line
  // passes through lp. Local points (0,5) and (10,5) give 0, 10 and -50, the line y = 5.
  LineCoeffs line{lp.y - lq.y, lq.x - lp.x, 0};
  line.c = -(line.a * lp.x + line.b * lp.y);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int found = IntersectLineWithEllipse(frame.e.rx, frame.e.ry, line, &x1, &y1, &x2, &y2);
  FDMPOINT first = ToolRounded(frame.ToPage({x1, y1}));
  FDMPOINT second = ToolRounded(frame.ToPage({x2, y2}));
  out->found = static_cast<uint16_t>(found);
  // Coordinates are stored just for the crossings found, so with one crossing the second pair
  // stays 0.
  if (found >= 1) out->x1 = first.x, out->y1 = first.y;
  if (found == 2) out->x2 = second.x, out->y2 = second.y;
}

// The first ellipse is walked in small angle steps; where the second
// ellipse's implicit value changes sign the crossing is found by bisection.
void FigureRecordTool::IntersectEllipses(const uint8_t* first, const uint8_t* second,
                                         EllipseIntersections* out) {
  if (!out) return;
  *out = {};
  if (!first || !second) return;
  ToolEllipseFrame a{geometry::ReadEllipseFields(first)};
  ToolEllipseFrame b{geometry::ReadEllipseFields(second)};
  a.e.start = b.e.start = 0;
  a.e.end = b.e.end = shared::kFullTurn;
  if (a.e.rx <= 0 || a.e.ry <= 0 || b.e.rx <= 0 || b.e.ry <= 0) return;
  const double step = 2 * geometry::kPi / kToolEllipseScanSteps;
  auto value = [&](double t) { return b.Implicit(a.At(t)); };
  // Two different ellipses meet in four points at most, so the walk ends at the fourth, which also
  // bounds the writes to points.
  for (int i = 0; i < kToolEllipseScanSteps && out->count < 4; ++i) {
    double lo = i * step, hi = lo + step;
    double vLo = value(lo), vHi = value(hi);
    // Goes on unless the step starts on the second ellipse or its ends lie on different sides of
    // it. An exact start needs no bisection and is used as it is below.
    if (vLo != 0 && (vLo < 0) == (vHi < 0)) continue;
    if (vLo != 0) {
      // lo keeps the side it started on, so the crossing stays between lo and hi. A step of about
      // 0.0044 radians needs 23 halvings to get below the stop.
      while (hi - lo > kToolEllipseRootStop) {
        double mid = (lo + hi) / 2;
        if ((value(mid) < 0) == (vLo < 0))
          lo = mid;
        else
          hi = mid;
      }
    }
    out->points[out->count++] = ToolRounded(a.At(vLo == 0 ? lo : (lo + hi) / 2));
  }
}

void FigureRecordTool::MidpointOfNearEnds(const FDMPOINT line1[2], const FDMPOINT line2[2],
                                          int direction1, int direction2, FDMPOINT* out) {
  if (!line1 || !line2 || !out) return;
  FDMPOINT b1 = line2[0], b2 = line2[1];
  // Makes both lines run the same way, so that starts can be paired with starts. With line1
  // (0,0)-(100,0) and an opposed line2 (200,40)-(0,40), the swap pairs (0,0) with (0,40); that gap
  // is the smaller one and the result is (0,20).
  if (AngleSpan(direction1, direction2) > kToolOpposedDirections) std::swap(b1, b2);
  bool startsCloser = SquaredDistance(line1[0], b1) <= SquaredDistance(line1[1], b2);
  FDMPOINT p = startsCloser ? line1[0] : line1[1];
  FDMPOINT q = startsCloser ? b1 : b2;
  *out = {static_cast<int32_t>((int64_t{p.x} + q.x) / 2),
          static_cast<int32_t>((int64_t{p.y} + q.y) / 2)};
}

// Replaces the point by the nearest one on the figure. details is the 1-based segment of a
// polyline or Bezier curve and is ignored for lines and circles. On a return of 0 the point keeps
// its value, and flag is written for circles alone, when endMode asks for it.
int FigureRecordTool::NearestPointOnFigure(FDMPOINT* point, const uint8_t* figure, int details,
                                           int* flag, int endMode) {
  if (!point || !figure) return 0;
  switch (figures::RecordKindOf(figure)) {
    case shared::FigureKind::Line:
      *point = ToolNearestOnSegment(*point, figures::ReadRecordPoint(figure + figures::kPointXAt),
                                    figures::ReadRecordPoint(figure + figures::kPointXAt + 8));
      return 1;
    case shared::FigureKind::Circle: {
      IntersectionResult nearest{};
      NearestPointOnEllipse(figure, *point, &nearest);
      if (!nearest.found) return 0;
      if (endMode && flag) {
        ToolEllipseFrame frame{geometry::ReadEllipseFields(figure)};
        auto end = [&](int angle) {
          double t = AngleToRadians(angle);
          return frame.ToPage({frame.e.rx * std::cos(t), frame.e.ry * std::sin(t)});
        };
        // The flag compares the ends with the point as it was given, so it is worked out before
        // the point is overwritten.
        FDMPOINT from = *point;
        *flag = ToolSquaredGap(end(frame.e.end), from) < ToolSquaredGap(end(frame.e.start), from)
                    ? 1
                    : 0;
      }
      *point = {nearest.x, nearest.y};
      return 1;
    }
    case shared::FigureKind::Polyline: {
      FDMPOINT a{}, b{};
      if (!ToolPolylineSegment(figure, details, &a, &b)) return 0;
      *point = ToolNearestOnSegment(*point, a, b);
      return 1;
    }
    case shared::FigureKind::Bezier: {
      DPoint c[4];
      if (!ToolBezierSegmentAt(figure, details, c)) return 0;
      int step = ToolBezierNearestStep(c, *point);
      *point = ToolRounded(ToolCubicAt(c, double(step) / kToolBezierParameterOne));
      return 1;
    }
    case shared::FigureKind::Fill: {
      const uint8_t* outline = ToolSingleOutline(figure);
      // The same segment number applies to the fill's outline; a fill with several outlines is
      // refused, since the number does not say which one is meant.
      return outline ? NearestPointOnFigure(point, outline, details, flag, endMode) : 0;
    }
    default:
      return 0;
  }
}

namespace {

// The 1-based segment of a polyline or Bezier curve a hit value names,
// held to the segments the record has; 0 for other kinds.
int ArrowSegmentOf(const uint8_t* record, int32_t hitValue) {
  const shared::FigureKind kind = figures::RecordKindOf(record);
  if (kind != shared::FigureKind::Polyline && kind != shared::FigureKind::Bezier) return 0;
  const int segments = shared::ReadU16LE(record + figures::kCountAt) - 1;
  // A record of fewer than two points has no segment, and std::clamp needs a lower bound that is
  // not above the upper one. With 5 points, a hit value of 9 gives 4 and one of 0 gives 1.
  if (segments < 1) return 0;
  return std::clamp<int32_t>(hitValue, 1, segments);
}

bool IsArrowPathKind(shared::FigureKind kind) {
  return kind == shared::FigureKind::Line || kind == shared::FigureKind::Circle ||
         kind == shared::FigureKind::Polyline || kind == shared::FigureKind::Bezier;
}

}  // namespace

int FigureRecordTool::GetArrowEnd(const uint8_t* record, int endFlag, FDMPOINT* point) const {
  if (!record || !point) return 0;
  switch (figures::RecordKindOf(record)) {
    case shared::FigureKind::Line:
      *point = figures::ReadRecordPoint(record + figures::kPointXAt + (endFlag ? 8 : 0));
      return 1;
    case shared::FigureKind::Circle: {
      const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
      // The arc's ends are not stored as points, so the store works them out from the start or end
      // angle.
      return FdmArcPointAt(store_, point, record, endFlag ? e.end : e.start) ? 1 : 0;
    }
    case shared::FigureKind::Polyline:
    case shared::FigureKind::Bezier: {
      const int count = shared::ReadU16LE(record + figures::kCountAt);
      if (count < 2) return 0;
      *point =
          figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * (endFlag ? count - 1 : 0));
      return 1;
    }
    default:
      return 0;
  }
}

// placement->point is both input and output: it brings the picked point and receives the arrow's
// place. It is written together with endFlag at the end, so a return of 0 changes neither.
int FigureRecordTool::GetArrowPlacement(ArrowPlacement* placement, const uint8_t* record,
                                        int32_t hitValue, int* endFlag, int mode) const {
  if (!placement || !record || !endFlag || !IsArrowPathKind(figures::RecordKindOf(record))) {
    return 0;
  }
  const FDMPOINT pick = placement->point;
  FDMPOINT first{}, last{};
  if (!GetArrowEnd(record, 0, &first) || !GetArrowEnd(record, 1, &last)) return 0;
  // A tie goes to the first end, so a closed path, whose ends coincide, gives 0.
  const int flag = SquaredDistance(pick, last) < SquaredDistance(pick, first) ? 1 : 0;
  FDMPOINT point = pick;
  // Mode 0 puts the arrow on the nearer end of the whole path; other modes put it at the nearest
  // point of the hit segment, while the flag still names the nearer path end.
  if (mode == 0) {
    point = flag ? last : first;
  } else {
    int unused = 0;
    // Lines and circles give segment 0, which is raised to 1; NearestPointOnFigure does not use
    // the number for them.
    const int segment = std::max(ArrowSegmentOf(record, hitValue), 1);
    if (!NearestPointOnFigure(&point, record, segment, &unused, 0)) return 0;
  }
  placement->point = point;
  *endFlag = flag;
  return 1;
}

int FigureRecordTool::GetArrowSegmentEnds(ArrowPlacement* placement, ArrowPlacement* second,
                                          const uint8_t* record, int32_t hitValue) const {
  if (!placement || !second || !record || !IsArrowPathKind(figures::RecordKindOf(record))) {
    return 0;
  }
  // The ends are those of the hit segment, not of the whole path. Both placements change on
  // success alone, and second then becomes a full copy, including the point that placement already
  // held.
  if (!GetFigureEnds(&placement->from, &placement->to, record,
                     std::max(ArrowSegmentOf(record, hitValue), 1), 0)) {
    return 0;
  }
  *second = *placement;
  return 1;
}

// Collects the ends in a and b and stores them last, so a refused figure leaves first and second
// unchanged. A non-zero swap exchanges them. Handles are filled for a Bezier segment and left
// alone for other outlines.
int FigureRecordTool::GetFigureEnds(FDMPOINT* first, FDMPOINT* second, const uint8_t* figure,
                                    int details, int swap, FDMPOINT* handles) const {
  if (!first || !second || !figure) return 0;
  FDMPOINT a{}, b{};
  switch (figures::RecordKindOf(figure)) {
    case shared::FigureKind::Line:
      a = figures::ReadRecordPoint(figure + figures::kPointXAt);
      b = figures::ReadRecordPoint(figure + figures::kPointXAt + 8);
      break;
    case shared::FigureKind::Circle: {
      geometry::EllipseFields e = geometry::ReadEllipseFields(figure);
      if (!FdmArcPointAt(store_, &a, figure, e.start) ||
          !FdmArcPointAt(store_, &b, figure, e.end)) {
        return 0;
      }
      break;
    }
    case shared::FigureKind::Polyline:
      if (!ToolPolylineSegment(figure, details, &a, &b)) return 0;
      break;
    case shared::FigureKind::Bezier: {
      DPoint c[4];
      if (!ToolBezierSegmentAt(figure, details, c)) return 0;
      a = ToolRounded(c[0]);
      b = ToolRounded(c[3]);
      if (handles) {
        // The control points follow the swap, so handles[0] stays the one beside the end returned
        // in first. They are absolute positions here, not the offsets the record stores.
        handles[0] = ToolRounded(swap ? c[2] : c[1]);
        handles[1] = ToolRounded(swap ? c[1] : c[2]);
      }
      break;
    }
    case shared::FigureKind::Fill: {
      const uint8_t* outline = ToolSingleOutline(figure);
      return outline ? GetFigureEnds(first, second, outline, details, swap, handles) : 0;
    }
    default:
      return 0;
  }
  *first = swap ? b : a;
  *second = swap ? a : b;
  return 1;
}
