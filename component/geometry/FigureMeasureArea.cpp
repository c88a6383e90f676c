/*
 * Computes the area of a figure record, choosing the method by its kind: formulas for circles and
 * ellipses, a cross-product sum for polylines and free curves, and scanlines for Bezier curves and
 * fills. For scanlines, curves and the outlines of a fill are first turned into closed polylines
 * or ellipse tables; ScanArea then walks the integer rows of the record's bounds and adds up
 * inside lengths. Failures travel back as false or kAreaError. The helpers allocate without checks
 * of their own and depend on GetFigureArea to turn exhausted memory into kAreaError, so they are
 * meant to run beneath it.
 */
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "geometry/EllipseRecord.h"
#include "geometry/FigureMeasure.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace {

using shared::FigureKind;

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr int kMeasureFullTurn = shared::kFullTurn;
constexpr int kMeasureQuarterTurn = shared::kFullTurn / 4;
constexpr int kMeasureHalfTurn = shared::kFullTurn / 2;

// A Bezier curve is flattened to 64 points a segment; a Bezier outline of
// a fill to 35 points a segment, at most 700 points in all.
constexpr int kBezierAreaPointsPerSegment = 64;
constexpr int kFillBezierPointsPerSegment = 35;
constexpr int kFillBezierMaxPoints = 700;
constexpr int kFillBezierFewNodes = 20;

constexpr int kFillOutlineTableAt = figures::kFillTableAt;
constexpr int kRecordHeadBytes = 6;
// The fill flag that measures the union of the outlines instead of the
// even-odd rule.
constexpr uint16_t kFillUnionMethod = figures::kFillStyle2;

uint16_t RecordLength(const uint8_t* record) {
  return shared::ReadU16LE(record + figures::kLengthAt);
}

// Reads as many points as the count says without looking at the record's length, so PointListFits
// has to pass first.
std::vector<GeoPoint> RecordPoints(const uint8_t* record) {
  const int n = shared::ReadU16LE(record + figures::kCountAt);
  std::vector<GeoPoint> points(n);
  for (int i = 0; i < n; ++i) {
    points[i] =
        figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i);
  }
  return points;
}

// |sum of x_i y_(i+1) - y_i x_(i+1)| / 2 around the closed outline; the
// closing term is 0 when the last point repeats the first. The sum is exact.
long double PolygonArea(const std::vector<GeoPoint>& points) {
  // One product of two 32-bit coordinates can reach 2^62 and a term 2^63, too much for a 64-bit
  // sum. The corners (0,0), (10,0), (10,10), (0,10) add up to 200, area 100. The sign only tells
  // the direction and is dropped.
  __int128 sum = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const GeoPoint p = points[i];
    const GeoPoint q = points[(i + 1) % points.size()];
    sum += static_cast<__int128>(p.x) * q.y - static_cast<__int128>(p.y) * q.x;
  }
  if (sum < 0) sum = -sum;
  return static_cast<long double>(sum) / 2;
}

// The part of an ellipse of semi-axes a and b swept by a vertical line that
// starts at its rightmost point and follows the outline from angle 0 to
// angle, x being the outline point's offset from the centre at angle.
long double SweptEllipseArea(int angle, long double x, long double a, long double b) {
  const long double half = kPi * a * b / 2;
  // Multiples of a quarter turn are taken as exact quarters of the ellipse, so the rounding of x
  // does not enter.
  if (angle % kMeasureQuarterTurn == 0 && angle >= 0 && angle <= 7 * kMeasureQuarterTurn) {
    return half / 2 * (angle / kMeasureQuarterTurn);
  }
  // x comes from a point in whole units and may lie slightly beyond the radius, where the arcsine
  // and the root have no value.
  x = std::clamp(x, -a, a);
  // The area between the vertical line at x and the rightmost point, on one side of the horizontal
  // axis: 0 at x = a, a quarter of the ellipse at x = 0, half at x = -a. In the second half turn x
  // runs back, so it is subtracted from the whole; a second turn adds one whole ellipse.
  const long double outside =
      (kPi * a * a - 2 * (a * a * std::asin(x / a) + x * std::sqrt(a * a - x * x))) * b / a / 4;
  if (angle <= kMeasureHalfTurn) return outside;
  if (angle < kMeasureFullTurn) return 2 * half - outside;
  if (angle <= kMeasureFullTurn + kMeasureHalfTurn) return 2 * half + outside;
  return 4 * half - outside;
}

}  // namespace

bool CFigureMeasure::PointListFits(const uint8_t* record, int bytesPerPoint, int fixedBytes) {
  // The length must reach past the count before the count is read. The product below stays far
  // within an int, as the count has 16 bits.
  if (RecordLength(record) < figures::kListPointsAt) return false;
  const int n = shared::ReadU16LE(record + figures::kCountAt);
  return fixedBytes + bytesPerPoint * n <= RecordLength(record);
}

bool CFigureMeasure::IsFullEllipse(const uint8_t* record) {
  const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
  return e.start % shared::kFullTurn == e.end % shared::kFullTurn;
}

long double CFigureMeasure::GetFigureArea(const uint8_t* record) const {
  try {
    switch (figures::RecordKindOf(record)) {
      case FigureKind::Circle: {
        if (RecordLength(record) < kEllipseRecordBytes) return kAreaError;
        const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
        if (e.rx != e.ry) return GetEllipseArcArea(record);
        // An arc that passes angle 0 has an end below its start and is unrolled by a turn: from
        // three quarters to one quarter becomes half a turn.
        const int end = e.end < e.start ? e.end + shared::kFullTurn : e.end;
        const long double r = e.rx;
        if (end - e.start == shared::kFullTurn) return kPi * r * r;
        return AngleToRadians(static_cast<uint16_t>(end - e.start)) * r * r / 2;
      }
      case FigureKind::Polyline:
      case FigureKind::FreeCurve:
        if (!PointListFits(record, figures::kRecordPointBytes, figures::kListPointsAt)) {
          return kAreaError;
        }
        return PolygonArea(RecordPoints(record));
      case FigureKind::Bezier:
        return GetBezierArea(record);
      case FigureKind::Fill:
        return GetFillArea(record);
      default:
        return 0;
    }
  } catch (const std::bad_alloc&) {
    return kAreaError;
  }
}

long double CFigureMeasure::GetEllipseArcArea(const uint8_t* record) const {
  const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
  if (e.rx <= 0 || e.ry <= 0) return 0;
  const long double a = e.rx;
  const long double b = e.ry;
  if (e.start == 0 && e.end == shared::kFullTurn) return kPi * a * b;
  if (e.end - e.start == shared::kHalfTurn) return kPi * a * b / 2;
  // The end points are taken on the upright ellipse.
  std::vector<uint8_t> upright(record, record + kEllipseRecordBytes);
  // The slant is cleared in a copy, leaving the caller's record alone. Turning an ellipse does not
  // change its area, and without slant the x offsets run along rx as SweptEllipseArea expects.
  shared::PutU16LE(upright.data() + figures::kSlantAt, 0);
  FDMPOINT start{};
  FDMPOINT end{};
  if (!FdmArcPointAt(store_, &start, upright.data(), e.start) ||
      !FdmArcPointAt(store_, &end, upright.data(), e.end)) {
    return kAreaError;
  }
  return SweptEllipseArea(e.end, static_cast<long double>(end.x) - e.cx, a, b) -
         SweptEllipseArea(e.start, static_cast<long double>(start.x) - e.cx, a, b);
}

long double CFigureMeasure::GetBezierArea(const uint8_t* record) const {
  if (!PointListFits(record, kBezierPointBytes, kBezierFixedBytes)) return kAreaError;
  const int n = shared::ReadU16LE(record + figures::kCountAt);
  std::vector<ScanOutline> outlines(1);
  // Room for 64 points a segment plus the final one: 4 anchors give 193. With fewer than 2 anchors
  // the capacity falls below 2, which FlattenBezier refuses.
  if (!FlattenBezier(record, kBezierAreaPointsPerSegment * (n - 1) + 1, &outlines[0])) {
    return kAreaError;
  }
  return ScanArea(record, outlines, false);
}

long double CFigureMeasure::GetFillArea(const uint8_t* fill) const {
  const uint32_t size = figures::RecordByteSize(store_, fill);
  const int count = shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
  if (count == 0) return 0;
  if (size < kFillOutlineTableAt + 2u * count) return kAreaError;
  std::vector<const uint8_t*> children;
  for (int i = 0; i < count; ++i) {
    const uint32_t at = shared::ReadU16LE(fill + kFillOutlineTableAt + 2 * i);
    // The table holds 16-bit offsets from the start of the fill. The child's head must lie inside
    // the fill before its length is read, and that length must then end inside it too.
    if (at + kRecordHeadBytes > size) return kAreaError;
    const uint8_t* child = fill + at;
    if (RecordLength(child) < kRecordHeadBytes || at + RecordLength(child) > size) {
      return kAreaError;
    }
    children.push_back(child);
  }
  // A circle or ellipse standing alone is measured by formula instead of by scanlines.
  if (count == 1 && figures::RecordKindOf(children[0]) == FigureKind::Circle) {
    return GetFigureArea(children[0]);
  }

  std::vector<ScanOutline> outlines;
  for (const uint8_t* child : children) {
    ScanOutline outline;
    switch (figures::RecordKindOf(child)) {
      case FigureKind::Polyline:
        if (!PointListFits(child, figures::kRecordPointBytes, figures::kListPointsAt)) {
          return kAreaError;
        }
        outline = PolylineOutline(RecordPoints(child));
        break;
      case FigureKind::Circle:
        if (RecordLength(child) < kEllipseRecordBytes || !BuildEllipseTable(child, &outline)) {
          return kAreaError;
        }
        break;
      case FigureKind::Bezier: {
        if (!PointListFits(child, kBezierPointBytes, kBezierFixedBytes)) return kAreaError;
        const int n = shared::ReadU16LE(child + figures::kCountAt);
        // Up to 20 nodes the room grows with the segments, 19 * 35 = 665 points at 20 nodes; from
        // 21 nodes on it stays at 700.
        const int capacity =
            n <= kFillBezierFewNodes ? kFillBezierPointsPerSegment * (n - 1) : kFillBezierMaxPoints;
        if (!FlattenBezier(child, capacity, &outline)) return kAreaError;
        break;
      }
      default:
        // Continues the loop over the children, so an outline of another kind is left out of the
        // sum without failing the fill.
        continue;
    }
    outlines.push_back(std::move(outline));
  }
  const bool unionMethod =
      (shared::ReadU16LE(fill + figures::kFillFlagsAt) & kFillUnionMethod) != 0;
  return ScanArea(fill, outlines, unionMethod);
}

bool CFigureMeasure::FlattenBezier(const uint8_t* record, int capacity, ScanOutline* out) const {
  if (capacity < 2) return false;
  std::vector<int32_t> flat(2 * static_cast<size_t>(capacity));
  const int count = FdmPointListInfo(store_, record, capacity, flat.data());
  if (count == 0) return false;
  std::vector<GeoPoint> points(count);
  for (int i = 0; i < count; ++i) points[i] = {flat[2 * i], flat[2 * i + 1]};
  *out = PolylineOutline(std::move(points));
  return true;
}

// A rotated ellipse about its centre: a x^2 + 2 b x dy + c dy^2 = rx^2 ry^2
// with a = rx^2 sin^2 + ry^2 cos^2, b = (ry^2 - rx^2) sin cos and
// c = ry^2 sin^2 + rx^2 cos^2 of its rotation.
bool CFigureMeasure::BuildEllipseTable(const uint8_t* record, ScanOutline* out) const {
  const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
  if (e.rx <= 0 || e.ry <= 0) return false;
  EllipseTableEntry& t = out->ellipse;
  const double sine = FdmSin(e.slant) * geometry::kInverseTrigOne;
  const double cosine = FdmCos(e.slant) * geometry::kInverseTrigOne;
  t.cx = e.cx;
  t.cy = e.cy;
  t.rx = e.rx;
  t.ry = e.ry;
  const double rx2 = t.rx * t.rx;
  const double ry2 = t.ry * t.ry;
  // With radii 20 and 10 and no rotation, a = 100, b = 0, c = 400 and the right side is 40000, so
  // the row through the centre crosses at x = -20 and 20.
  t.a = rx2 * sine * sine + ry2 * cosine * cosine;
  t.b = (ry2 - rx2) * sine * cosine;
  t.c = ry2 * sine * sine + rx2 * cosine * cosine;
  t.start = e.start;
  t.end = e.end;
  t.rotation = e.slant;
  t.full = IsFullEllipse(record);
  FDMPOINT endPoint{};
  if (!FdmArcPointAt(store_, &t.startPoint, record, e.start) ||
      !FdmArcPointAt(store_, &endPoint, record, e.end)) {
    return false;
  }
  // The path that closes the arc runs from its end to its start, straight for a chord and by way
  // of the centre for a sector. Unlike in GetEllipseArcArea, the end points are those of the
  // rotated ellipse.
  if (figures::ArcClosesByChord(record)) {
    t.closing = {endPoint, t.startPoint};
  } else {
    t.closing = {endPoint, {e.cx, e.cy}, t.startPoint};
  }
  out->isEllipse = true;
  // The larger radius covers the ellipse at any rotation. The range may be too tall, which is
  // harmless because it only lets ScanArea skip rows.
  const int32_t reach = std::max(e.rx, e.ry);
  out->top = geometry::SaturatedInt32(static_cast<double>(e.cy) - reach);
  out->bottom = geometry::SaturatedInt32(static_cast<double>(e.cy) + reach);
  return true;
}

long double CFigureMeasure::ScanArea(const uint8_t* record,
                                     const std::vector<ScanOutline>& outlines,
                                     bool unionMethod) const {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(store_, record, bounds, FDM_BOUNDS_WITH_LINE)) return kAreaError;
  const int32_t top = shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
  const int32_t bottom = shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM);
  ScanSums sums;
  std::vector<ScanlineCrossing> list;
  std::vector<Span> spans;
  // The row is counted in 64 bits so that the loop also ends when bottom is the largest 32-bit
  // value.
  for (int64_t row = top; row <= bottom; ++row) {
    const auto y = static_cast<int32_t>(row);
    list.clear();
    spans.clear();
    for (const ScanOutline& outline : outlines) {
      if (y < outline.top || y > outline.bottom) continue;
      if (!AddCrossings(outline, y, &list)) return kAreaError;
      // For the union each outline is evaluated alone and the list emptied, so its crossings do
      // not pair with those of the next; the spans are merged once per row. Otherwise the
      // crossings of all outlines are sorted together: crossings at 0, 10, 20, 30 from an outer
      // and an inner outline count 20 by even-odd and 30 as a union.
      if (unionMethod) {
        SortCrossings(&list);
        ScanUnion(&list, &spans, &sums);
        list.clear();
      }
    }
    if (unionMethod) {
      sums.inside += MergeChildSpans(&spans);
    } else {
      SortCrossings(&list);
      SumScanline(&list, &sums);
    }
  }
  // Pieces on a scanline are summed at full length and halved once here, so at most half a unit is
  // lost over the whole figure.
  return static_cast<long double>(sums.inside) + static_cast<long double>(sums.half / 2);
}
