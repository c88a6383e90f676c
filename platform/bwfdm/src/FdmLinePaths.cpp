/*
 * Turns figure records into device geometry: flattened paths, dash cell runs and arrowhead vertex
 * types. LinePath switches on the record's kind, sends ellipses, free curves and Beziers through
 * their own flattening helpers, and then trims a repeated end point and drops paths too short to
 * draw. Points go through the placement before or during flattening, so step counts follow the
 * size on the device and not the size in the document. LineCells and ArrowTypes read the same
 * style word independently of the path, and nothing here keeps state between calls.
 */
#include "FdmLinePaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fdm {

namespace {

constexpr double kTwoPi = 2 * kPi;
constexpr double kEllipseTolerance = 0.1;  // pixels between an arc and its chords
constexpr int kMinEllipseSteps = 32;
constexpr int kMaxEllipseSteps = 4096;
constexpr double kCurveChord = 4.0;  // pixels of control polygon per Bezier step
constexpr int kMaxCurveSteps = 1024;

// The style word's bits are read by kind: bits 10 and 11 are the closure of a polyline or free
// curve but the last vertex type of a line or Bezier, and bit 9 is the chord flag of an ellipse
// but part of a line's first vertex type.
constexpr uint16_t kClosureMask = 0x0C00;
constexpr int kClosureShift = 10;
constexpr uint16_t kBezierClosed = 0x4000;
constexpr int kFirstVertexShift = 8;
constexpr int kLastVertexShift = 10;
constexpr uint16_t kArcChord = 0x0200;
constexpr int kVertexTypeMask = 3;

// Line styles 2 to 5 in cells, the first drawn.
const std::vector<int> kStyleCells[] = {
    {8, 4},              // 2 dashed
    {2, 2},              // 3 dotted
    {8, 3, 2, 3},        // 4 dash-dot
    {8, 3, 2, 3, 2, 3},  // 5 dash-dot-dot
};
constexpr int kFirstDashedStyle = 2;
constexpr int kMaxUserCells = 32;

uint16_t StyleWord(const uint8_t* r) { return ReadU16LE(r + kStyleAt); }

// Closure values 1 and 2 close the figure; 0 and 3 leave it open.
bool ClosedByBits(const uint8_t* r) {
  int closure = (StyleWord(r) & kClosureMask) >> kClosureShift;
  return closure == 1 || closure == 2;
}

DPoint PointAt(const uint8_t* r, int offset) {
  return {double(ReadI32LE(r + offset)), double(ReadI32LE(r + offset + 4))};
}

// Segments must come in order, each starting where the one before ended: the start point is added
// only to an empty list, so joints are not doubled.
void AppendCubic(std::vector<DPoint>& out, const Cubic& doc, const Affine& place) {
  Cubic c{
      {place.Apply(doc.p[0]), place.Apply(doc.p[1]), place.Apply(doc.p[2]), place.Apply(doc.p[3])}};
  double length = 0;
  for (int i = 0; i < 3; ++i)
    length += std::hypot(c.p[i + 1].x - c.p[i].x, c.p[i + 1].y - c.p[i].y);
  // The control polygon is at least as long as the curve, so chords average 4 pixels or less until
  // the cap. A polygon of 90 pixels gives ceil(22.5) = 23 steps; the cap is reached at 4096
  // pixels.
  int steps = std::clamp(static_cast<int>(std::ceil(length / kCurveChord)), 1, kMaxCurveSteps);
  if (out.empty()) out.push_back(c.p[0]);
  for (int s = 1; s <= steps; ++s) out.push_back(c.At(double(s) / steps));
}

// The arc of an ellipse record, by the ellipse's own parameter (even steps
// along its outline) between the polar angles of its ends.
std::vector<DPoint> EllipsePoints(const Ellipse& e, const Affine& place, bool* whole) {
  PolarArc arc = PolarArcOf(e);
  *whole = arc.whole;
  double radius = std::max(std::abs(e.rx), std::abs(e.ry)) * place.Stretch();
  int fullSteps = kMinEllipseSteps;
  if (radius > kEllipseTolerance) {
    // A chord spanning angle s strays radius * (1 - cos(s / 2)) from its arc; solved for s at the
    // tolerance. A radius of 100 gives s of about 0.0894 and so 71 steps for a full turn.
    double step = 2 * std::acos(1 - kEllipseTolerance / std::max(radius, kEllipseTolerance));
    fullSteps =
        std::clamp(static_cast<int>(std::ceil(kTwoPi / step)), kMinEllipseSteps, kMaxEllipseSteps);
  }
  auto parameter = [&](int angle) {
    double a = angle * kRadiansPerUnit;
    // Turns a polar angle into the ellipse's parameter. With rx 200 and ry 100, 45 degrees becomes
    // atan2(2, 1), about 63.4 degrees, whose point (89.4, 89.4) does lie on the 45 degree ray.
    return std::atan2(e.rx * std::sin(a), e.ry * std::cos(a));
  };
  double from = 0, to = kTwoPi;
  if (!*whole) {
    if (arc.width == 0) return {};
    from = parameter(arc.first);
    // atan2 answers within half a turn either way, so the end can come out below the start: on a
    // circle, 170 to 190 degrees gives 170 and -170, and the loop lifts the latter back to 190.
    to = parameter(arc.first + arc.width);
    while (to <= from) to += kTwoPi;
  }
  int steps = std::max(2, static_cast<int>(std::ceil(fullSteps * (to - from) / kTwoPi)));
  double t = e.slant * kRadiansPerUnit;
  double c = std::cos(t), s = std::sin(t);
  std::vector<DPoint> points;
  points.reserve(steps + 1);
  int last = *whole ? steps - 1 : steps;  // a whole ellipse closes by itself
  for (int i = 0; i <= last; ++i) {
    double p = from + (to - from) * i / steps;
    double x = e.rx * std::cos(p), y = e.ry * std::sin(p);
    points.push_back(place.Apply({e.centre.x + x * c - y * s, e.centre.y + x * s + y * c}));
  }
  return points;
}

// The Bezier segments a free curve's defining points (its second point
// list) make: handles (P[i+1] - P[i-1]) / 6 and (P[i] - P[i+2]) / 6,
// truncated toward zero.
std::vector<Cubic> FreeCurveSegments(const uint8_t* r, bool closed) {
  // Both the second list's count and its points are checked against the record's size before they
  // are read; a list that does not fit, or has fewer than two points, makes no segments.
  uint32_t whole = WholeSize(r);
  int n = ReadU16LE(r + kCountAt);
  uint32_t listAt = kListPointsAt + 8u * n;
  if (listAt + 2 > whole) return {};
  int m = ReadU16LE(r + listAt);
  if (m < 2 || listAt + 2 + 8u * m > whole) return {};
  auto defining = [&](int i) {
    const uint8_t* at = r + listAt + 2 + 8 * i;
    // Widened to 64 bits so that differences of two 32-bit coordinates cannot overflow.
    return std::pair<int64_t, int64_t>{ReadI32LE(at), ReadI32LE(at + 4)};
  };
  bool repeats = defining(0) == defining(m - 1) && m > 2;
  // Neighbours beyond the ends: an open curve doubles its end points, a closed one wraps round. If
  // the last point repeats the first, the wrap skips the copy: with m = 5, P[3] comes before P[0]
  // and P[1] follows P[4].
  int before = closed ? (repeats ? m - 2 : m - 1) : 0;
  int after = closed ? (repeats ? 1 : 0) : m - 1;
  auto at = [&](int i) {
    return i < 0 ? defining(before) : i >= m ? defining(after) : defining(i);
  };
  std::vector<Cubic> segments;
  for (int i = 0; i + 1 < m; ++i) {
    auto [x0, y0] = at(i);
    auto [x1, y1] = at(i + 1);
    auto [xa, ya] = at(i - 1);
    auto [xb, yb] = at(i + 2);
    DPoint p0{double(x0), double(y0)}, p3{double(x1), double(y1)};
    DPoint p1{p0.x + double((x1 - xa) / 6), p0.y + double((y1 - ya) / 6)};
    DPoint p2{p3.x + double((x0 - xb) / 6), p3.y + double((y0 - yb) / 6)};
    segments.push_back({{p0, p1, p2, p3}});
  }
  return segments;
}

}  // namespace

// The order matters: doubling after a shift of 5 gives 2x + 10, the reverse gives 2x + 5.
Affine Affine::After(const Affine& f) const {
  return {xx * f.xx + xy * f.yx, xx * f.xy + xy * f.yy, xx * f.x0 + xy * f.y0 + x0,
          yx * f.xx + yy * f.yx, yx * f.xy + yy * f.yy, yx * f.x0 + yy * f.y0 + y0};
}

std::optional<Affine> Affine::Inverse() const {
  double det = xx * yy - xy * yx;
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  Affine inv{yy / det, -xy / det, 0, -yx / det, xx / det, 0};
  // The offset is chosen so that (x0, y0) maps back to the origin: x' = 2x + 10 inverts to 0.5x' -
  // 5.
  inv.x0 = -(inv.xx * x0 + inv.xy * y0);
  inv.y0 = -(inv.yx * x0 + inv.yy * y0);
  return inv;
}

// Takes the root of the larger eigenvalue of the transposed matrix times itself. Scales 3 and 2
// give a = 9 and d = 4, so mean 6.5 plus spread 2.5 is 9, and the result is 3.
double Affine::Stretch() const {
  // The larger singular value of the linear part.
  double a = xx * xx + yx * yx, b = xx * xy + yx * yy, d = xy * xy + yy * yy;
  double mean = (a + d) / 2, spread = std::hypot((a - d) / 2, b);
  return std::sqrt(mean + spread);
}

POINT ToPixel(DPoint p) {
  auto held = [](double v) {
    double r = std::floor(v + 0.5);
    // Clamped while still a double, because converting an out-of-range double to LONG is
    // undefined.
    r = std::clamp(r, double(std::numeric_limits<LONG>::min()),
                   double(std::numeric_limits<LONG>::max()));
    return static_cast<LONG>(r);
  };
  return POINT{held(p.x), held(p.y)};
}

std::vector<POINT> ToPixels(const std::vector<DPoint>& points) {
  std::vector<POINT> pixels;
  ToPixels(points, pixels);
  return pixels;
}

void ToPixels(const std::vector<DPoint>& points, std::vector<POINT>& pixels) {
  pixels.resize(points.size());
  std::transform(points.begin(), points.end(), pixels.begin(), ToPixel);
}

DevicePath LinePath(const uint8_t* r, const Affine& place, bool asOutline) {
  DevicePath path;
  LinePath(r, place, asOutline, path);
  return path;
}

void LinePath(const uint8_t* r, const Affine& place, bool asOutline, DevicePath& path) {
  // AppendCubic takes an empty list as the start of a path, so points left from an earlier call
  // would swallow the first point and join the two figures.
  path.points.clear();
  path.closed = false;
  int n = ReadU16LE(r + kCountAt);
  switch (KindOf(r)) {
    case kLine:
      path.points = {place.Apply(PointAt(r, kPointsAt)), place.Apply(PointAt(r, kPointsAt + 8))};
      path.closed = false;
      break;
    case kEllipse: {
      Ellipse e = ReadEllipse(r);
      bool whole = false;
      path.points = EllipsePoints(e, place, &whole);
      path.closed = whole || asOutline;
      bool chord = StyleWord(r) & kArcChord;
      // With the centre as last point, the closing edges run through it and make a pie; without it
      // the closing edge is the chord. For an arc of no width the centre stands alone and is
      // cleared below.
      if (!whole && asOutline && !chord) path.points.push_back(place.Apply(e.centre));
      break;
    }
    case kPolyline:
      for (int i = 0; i < n; ++i)
        path.points.push_back(place.Apply(PointAt(r, kListPointsAt + 8 * i)));
      path.closed = asOutline || ClosedByBits(r);
      break;
    case kFreeCurve: {
      // Set before the segments are made, since it decides which neighbours shape the end handles.
      path.closed = asOutline || ClosedByBits(r);
      for (const Cubic& c : FreeCurveSegments(r, path.closed)) AppendCubic(path.points, c, place);
      break;
    }
    case kBezier:
      path.closed = asOutline || (StyleWord(r) & kBezierClosed);
      for (int i = 0; i + 1 < n; ++i) AppendCubic(path.points, BezierSegment(r, i), place);
      break;
    default:
      break;
  }
  // A closed path repeating its first point ends one point earlier.
  if (path.closed && path.points.size() > 2 &&
      ToPixel(path.points.front()).x == ToPixel(path.points.back()).x &&
      ToPixel(path.points.front()).y == ToPixel(path.points.back()).y) {
    // Compared as pixels, so ends at 9.8 and 10.2 count as the same point.
    path.points.pop_back();
  }
  // Only the points are cleared; closed keeps its value, so emptiness is what tells that there is
  // nothing to draw.
  if (path.points.size() < 2) path.points.clear();
}

std::optional<std::vector<int>> LineCells(const uint8_t* r) {
  uint16_t style = StyleWord(r);
  if (!(style & kStyleUserLine)) {
    // Low bits 1 to 4 select the table's rows; 0 and values above 4 are drawn solid.
    int lineStyle = (style & 0x7F) + 1;
    int index = lineStyle - kFirstDashedStyle;
    if (index < 0 || index >= int(std::size(kStyleCells))) return std::vector<int>{};
    return kStyleCells[index];
  }
  uint32_t attached = ReadU16LE(r + kAttachedOffsetAt);
  uint32_t end = attached ? attached : WholeSize(r);
  // Keeps the block behind the fixed head and inside the record, and the subtraction below from
  // wrapping.
  if (end > WholeSize(r) || end < uint32_t{kListPointsAt} + kUserLineBytes) {
    return std::vector<int>{};
  }
  const uint8_t* block = r + end - kUserLineBytes;
  int cells = std::min<int>(ReadU16LE(block), kMaxUserCells);
  const uint8_t* pattern = block + 2;
  // Cells run from the top bit down: cell 9 is 0x40 of the second byte.
  auto drawn = [&](int i) { return (pattern[i / 8] & (0x80 >> (i % 8))) != 0; };
  // Runs alternate drawn, left out, ..., from a drawn one (empty when the
  // first cell is left out).
  std::vector<int> runs{0};
  bool any = false, all = true;
  for (int i = 0; i < cells; ++i) {
    bool on = drawn(i);
    any |= on;
    all &= on;
    // An odd number of runs means the current one is drawn. Four cells of 0x60 (off, on, on, off)
    // give 0, 1, 2, 1.
    bool runIsDrawn = runs.size() % 2 == 1;
    if (on != runIsDrawn) runs.push_back(0);
    ++runs.back();
  }
  // Tested before the case of no drawn cell, since zero cells also leave any false yet mean a
  // solid line.
  if (cells == 0 || all) return std::vector<int>{};
  if (!any) return std::nullopt;
  // An even count keeps every repetition starting with a drawn run.
  if (runs.size() % 2 == 1) runs.push_back(0);
  return runs;
}

EndTypes ArrowTypes(const uint8_t* r) {
  uint16_t style = StyleWord(r);
  int n = ReadU16LE(r + kCountAt);
  auto bits = [&]() {
    return EndTypes{(style >> kFirstVertexShift) & kVertexTypeMask,
                    (style >> kLastVertexShift) & kVertexTypeMask};
  };
  auto array = [&](int at) {
    // One byte per vertex, so the last type sits n - 1 behind the first; callers rule out n = 0,
    // which would read before the array.
    return EndTypes{r[at] & kVertexTypeMask, r[at + n - 1] & kVertexTypeMask};
  };
  switch (KindOf(r)) {
    case kLine:
      return bits();
    case kPolyline:
      if (ClosedByBits(r) || !(style & kStyleVertexArray) || n < 1) return {};
      return array(kListPointsAt + 8 * n);
    case kBezier:
      if ((style & kBezierClosed) || n < 1) return {};
      return (style & kStyleVertexArray) ? array(24 * n + 2) : bits();
    default:
      return {};
  }
}

}  // namespace fdm
