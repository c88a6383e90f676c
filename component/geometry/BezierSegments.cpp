#include "BezierSegments.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using shared::PutI32LE;
using shared::PutU16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;

namespace {

constexpr int kHeadCopied = 4;
constexpr uint16_t kCopiedStyleBits = 0x007F;
constexpr uint16_t kFirstTypeBits = 0x0300;
constexpr uint16_t kLastTypeBits = 0x0C00;
constexpr int kBoundsLeft = 6;
constexpr int kBoundsRight = 10;
constexpr int kBoundsTop = 14;
constexpr int kBoundsBottom = 18;

}  // namespace

void ExtractBezierSegment(const uint8_t* record, int s, uint8_t* out) {
  using namespace figures;
  int n = ReadU16LE(record + kCountAt);
  uint16_t style = ReadU16LE(record + kStyleAt);
  std::memset(out, 0, kBezierSegmentRecordBytes);
  std::memcpy(out, record, kHeadCopied);
  std::memcpy(out + kColourAt, record + kColourAt, 4);
  PutU16LE(out + kLengthAt, kBezierSegmentRecordBytes);
  PutU16LE(out + kCountAt, 2);
  std::memcpy(out + kListPointsAt, record + kListPointsAt + 8 * (s - 1), 16);
  std::memcpy(out + kListPointsAt + 16, record + kListPointsAt + 8 * n + 16 * (s - 1), 16);

  const uint8_t* types =
      (style & kStyleVertexArray) ? record + GetNodeRecordLength(record) : nullptr;
  bool closed = style & kBezierClosed;
  uint16_t result = static_cast<uint16_t>((style & kCopiedStyleBits) | kBezierNewStyle);
  if (s == 1 && !closed) {
    uint16_t first = types ? static_cast<uint16_t>((types[0] & 3) << kFirstTypeShift)
                           : static_cast<uint16_t>(style & kFirstTypeBits);
    result |= first;
  }
  if (s == n - 1) {
    uint16_t last = types ? static_cast<uint16_t>((types[n - 1] & 3) << kLastTypeShift)
                          : static_cast<uint16_t>(style & kLastTypeBits);
    result |= last;
  }
  PutU16LE(out + kStyleAt, result);
}

void BezierSegmentBounds(const uint8_t* segment, uint8_t* bounds) {
  using namespace figures;
  int32_t xs[4], ys[4];
  for (int i = 0; i < 2; ++i) {
    xs[i] = ReadI32LE(segment + kListPointsAt + 8 * i);
    ys[i] = ReadI32LE(segment + kListPointsAt + 8 * i + 4);
  }
  // The leaving vector belongs to the first anchor, the entering one to the
  // second.
  xs[2] = xs[0] + ReadI32LE(segment + kListPointsAt + 16);
  ys[2] = ys[0] + ReadI32LE(segment + kListPointsAt + 20);
  xs[3] = xs[1] + ReadI32LE(segment + kListPointsAt + 24);
  ys[3] = ys[1] + ReadI32LE(segment + kListPointsAt + 28);
  PutI32LE(bounds + kBoundsLeft, *std::min_element(xs, xs + 4));
  PutI32LE(bounds + kBoundsRight, *std::max_element(xs, xs + 4));
  PutI32LE(bounds + kBoundsTop, *std::min_element(ys, ys + 4));
  PutI32LE(bounds + kBoundsBottom, *std::max_element(ys, ys + 4));
}

namespace {

constexpr int kBezierCoarseSamples = 16;
constexpr int kBezierFineSteps = 256;
constexpr int kBezierFlattenSteps = 20;

GeoPoint SegmentPointAt(const uint8_t* record, int at) {
  return {ReadI32LE(record + at), ReadI32LE(record + at + 4)};
}

DPoint CubicAt(const CubicSegment& c, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
  return {a * c.start.x + b * c.leave.x + d * c.enter.x + e * c.end.x,
          a * c.start.y + b * c.leave.y + d * c.enter.y + e * c.end.y};
}

double SquaredDistance(DPoint p, GeoPoint q) {
  const double dx = p.x - q.x, dy = p.y - q.y;
  return dx * dx + dy * dy;
}

DPoint Lerp(DPoint a, DPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
DPoint ToDouble(GeoPoint p) { return {double(p.x), double(p.y)}; }
GeoPoint Rounded(DPoint p) {
  return {geometry::SaturatedInt32(geometry::RoundHalfAway(p.x)),
          geometry::SaturatedInt32(geometry::RoundHalfAway(p.y))};
}

}  // namespace

CubicSegment BezierSegmentPoints(const uint8_t* record, int s) {
  using namespace figures;
  const int n = ReadU16LE(record + kCountAt);
  const int anchorAt = kListPointsAt + 8 * (s - 1);
  const int handleAt = kListPointsAt + 8 * n + 16 * (s - 1);
  CubicSegment c;
  c.start = SegmentPointAt(record, anchorAt);
  c.end = SegmentPointAt(record, anchorAt + 8);
  const GeoPoint leave = SegmentPointAt(record, handleAt);
  const GeoPoint enter = SegmentPointAt(record, handleAt + 8);
  c.leave = {c.start.x + leave.x, c.start.y + leave.y};
  c.enter = {c.end.x + enter.x, c.end.y + enter.y};
  return c;
}

CubicSplit BezierSplitAt(const CubicSegment& c, int parameter) {
  const double t = double(parameter) / kBezierParameterOne;
  const DPoint p0 = ToDouble(c.start), p1 = ToDouble(c.leave), p2 = ToDouble(c.enter),
               p3 = ToDouble(c.end);
  const DPoint a = Lerp(p0, p1, t), b = Lerp(p1, p2, t), d = Lerp(p2, p3, t);
  const DPoint ab = Lerp(a, b, t), bd = Lerp(b, d, t);
  const DPoint mid = Lerp(ab, bd, t);
  return {Rounded(a), Rounded(ab), Rounded(mid), Rounded(bd), Rounded(d)};
}

int BezierNearestParameter(const uint8_t* record, int s, GeoPoint point) {
  const CubicSegment c = BezierSegmentPoints(record, s);
  constexpr int kStepsPerSample = kBezierFineSteps / kBezierCoarseSamples;
  int best = 0;
  double bestDistance = SquaredDistance(CubicAt(c, 0), point);
  for (int i = 1; i <= kBezierCoarseSamples; ++i) {
    const double d = SquaredDistance(CubicAt(c, double(i) / kBezierCoarseSamples), point);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  const int from = std::max(0, (best - 1) * kStepsPerSample);
  const int to = std::min(kBezierFineSteps, (best + 1) * kStepsPerSample);
  int bestStep = from;
  bestDistance = SquaredDistance(CubicAt(c, double(from) / kBezierFineSteps), point);
  for (int step = from + 1; step <= to; ++step) {
    const double d = SquaredDistance(CubicAt(c, double(step) / kBezierFineSteps), point);
    if (d < bestDistance) bestDistance = d, bestStep = step;
  }
  return bestStep * (kBezierParameterOne / kBezierFineSteps);
}

int BezierNearestSegment(HFDM store, const uint8_t* record, GeoPoint point) {
  const int n = ReadU16LE(record + figures::kCountAt);
  int best = 0;
  double bestDistance = 0;
  for (int s = 1; s < n; ++s) {
    uint8_t segment[kBezierSegmentRecordBytes];
    ExtractBezierSegment(record, s, segment);
    int32_t points[2 * (kBezierFlattenSteps + 1)];
    const int count = FdmPointListInfo(store, segment, kBezierFlattenSteps + 1, points);
    if (count == 0) return 0;
    for (int i = 0; i < count; ++i) {
      const double d =
          SquaredDistance(DPoint{double(points[2 * i]), double(points[2 * i + 1])}, point);
      if (best == 0 || d < bestDistance) bestDistance = d, best = s;
    }
  }
  return best;
}

void AlignHandleToSegment(GeoPoint* handle, GeoPoint a, GeoPoint b) {
  if (!handle || geometry::SamePoint(a, b)) return;
  const double length = std::hypot(double(handle->x), double(handle->y));
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  const double chord = std::hypot(dx, dy);
  handle->x = geometry::SaturatedInt32(std::trunc(dx * length / chord));
  handle->y = geometry::SaturatedInt32(std::trunc(dy * length / chord));
}
