/*
 * Turns a circle, ellipse or arc record into a Bezier record with one segment per quarter touched.
 * ConvertInto normalises the angles and lets the builder cut the arc at the quarter boundaries.
 * The builder gets the end points from the store and computes the handles itself. The record is
 * then written from the source's head, a new kind and style, the anchors and the handles, and
 * FigureRecordTool completes it. Convert does the same into a buffer it allocates.
 */
#include "geometry/EllipseToBezier.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/EllipseRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/GeometryTypes.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr double kFullQuarterHandle = 0.55228474983079339840;  // 4/3 (sqrt 2 - 1)
constexpr double kRadiansPerStoreAngle = geometry::kPi / shared::kHalfTurn;
// Below this quarter of the extent (1/64 degree) a part keeps zero handles.
constexpr double kSmallestQuarterExtent = kRadiansPerStoreAngle;
constexpr uint16_t kKeptStyleBits = 0x007F;
constexpr uint16_t kNewBezierBit = 0x2000;
constexpr uint16_t kClosedBit = 0x4000;

// Where a quarter's part stands in the run.
enum class QuarterPart { Inner = 0, First = 1, Last = 2, Only = 3 };

// In a run, the to of one segment is the from of the next, so the writer stores each from and just
// the last to.
struct Segment {
  FDMPOINT from, to;
  DPoint leaving;   // offset from `from`
  DPoint entering;  // offset from `to`
};

// A start on a boundary belongs to the quarter it opens, an end to the quarter it closes: 5760
// gives 2 as a start but 1 as an end. This avoids parts without extent.
int StartQuadrant(int s) { return s / shared::kQuarterTurn + 1; }
int EndQuadrant(int e) { return (e - 1) / shared::kQuarterTurn + 1; }

DPoint Turned(DPoint v, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Keeps the pointer to the ellipse record rather than a copy, so the record must outlive the
// builder.
class EllipseBezierBuilder {
 public:
  EllipseBezierBuilder(HFDM store, const uint8_t* ellipse)
      : store_(store), ellipse_(ellipse), fields_(geometry::ReadEllipseFields(ellipse)) {}

  // The segments of the arc from s to e (normalised, e in 1..23040).
  bool Build(int s, int e, std::vector<Segment>* segments) const {
    const int first = StartQuadrant(s);
    int last = EndQuadrant(e);
    // The arc passes through 0, or comes round to where it began. From 19200 to 3840 the quarters
    // are 4 and 1, so last becomes 5 and the parts are 19200 to 23040 and 0 to 3840. Equal angles
    // inside a quarter give five parts, the most there can be.
    if (!(last > first || (last == first && s < e))) last += 4;
    for (int k = first; k <= last; ++k) {
      const int q = (k - 1) % 4 + 1;
      const int low = (q - 1) * shared::kQuarterTurn;
      const int high = q * shared::kQuarterTurn;
      const bool isFirst = k == first, isLast = k == last;
      const int from = isFirst ? s : low;
      const int to = isLast ? e : high;
      Segment segment{};
      const bool whole = from == low && to == high;
      // A failure of the store ends the build, and the segments gathered so far are of no use to
      // the caller.
      if (!(whole ? FullQuarter(low, high, &segment) : PartialQuarter(from, to, &segment))) {
        return false;
      }
      segments->push_back(segment);
    }
    return true;
  }

 private:
  bool PointAt(int angle, FDMPOINT* out) const {
    return FdmArcPointAt(store_, out, ellipse_, angle) != 0;
  }

  // The tangent at one end of a quarter runs parallel to the radius at the other end, which holds
  // for a slanted ellipse too. On a circle of radius 1000 about the origin, from (1000, 0) to (0,
  // 1000), the leaving handle is (0, 552) and the entering one (552, 0).
  bool FullQuarter(int low, int high, Segment* out) const {
    if (!PointAt(low, &out->from) || !PointAt(high, &out->to)) return false;
    const double cx = fields_.cx, cy = fields_.cy;
    out->leaving = {std::trunc(kFullQuarterHandle * (out->to.x - cx)),
                    std::trunc(kFullQuarterHandle * (out->to.y - cy))};
    out->entering = {std::trunc(kFullQuarterHandle * (out->from.x - cx)),
                     std::trunc(kFullQuarterHandle * (out->from.y - cy))};
    return true;
  }

  // The angle on the circle of radius R of the ellipse point at a polar
  // angle (slant removed), the shorter axis stretched to R: the point at
  // eccentric angle t, (a cos t, b sin t), lies in the direction phi.
  double CircleAngle(int polar) const {
    const double phi = polar * kRadiansPerStoreAngle;
    // Equal steps of polar angle are not equal steps of eccentric angle unless the radii match,
    // and the handle formula below needs the latter. atan2 also keeps the quadrant and copes with
    // a zero cosine.
    return std::atan2(fields_.rx * std::sin(phi), fields_.ry * std::cos(phi));
  }

  bool PartialQuarter(int from, int to, Segment* out) const {
    if (!PointAt(from, &out->from) || !PointAt(to, &out->to)) return false;
    const double a = fields_.rx, b = fields_.ry;
    const double radius = std::max(a, b);
    const double t0 = CircleAngle(from);
    const double t1 = CircleAngle(to);
    // A part lies within one quarter: its extent is t1 - t0 within a turn.
    const double d = std::fmod(t1 - t0 + 4 * geometry::kPi, 2 * geometry::kPi);
    // A quarter of the extent below 1/64 degree gives a straight piece. The radius test also
    // guards the divisions by radius below.
    if (d / 4 < kSmallestQuarterExtent || radius <= 0) {
      out->leaving = out->entering = {0, 0};
      return true;
    }
    // The usual handle length for a circular arc of extent d. At 90 degrees it is 4/3 tan(22.5
    // degrees), about 0.5523 of the radius, which agrees with kFullQuarterHandle.
    const double h = std::fabs(4.0 / 3.0 * std::tan(d / 4) * radius);
    // Tangents on the circle, squeezed back onto the ellipse.
    const DPoint leaving{-h * std::sin(t0) * a / radius, h * std::cos(t0) * b / radius};
    const DPoint entering{h * std::sin(t1) * a / radius, -h * std::cos(t1) * b / radius};
    // The tangents were worked out in the ellipse's own frame, so they are turned by the slant
    // before they can serve as offsets in the record.
    const double slant = fields_.slant * kRadiansPerStoreAngle;
    const DPoint l = Turned(leaving, slant), en = Turned(entering, slant);
    out->leaving = {std::trunc(l.x), std::trunc(l.y)};
    out->entering = {std::trunc(en.x), std::trunc(en.y)};
    return true;
  }

  HFDM store_;
  const uint8_t* ellipse_;
  geometry::EllipseFields fields_;
};

void PutBezierPoint(uint8_t* at, int32_t x, int32_t y) {
  shared::PutI32LE(at, x);
  shared::PutI32LE(at + 4, y);
}

}  // namespace

bool EllipseToBezierConverter::ConvertInto(const uint8_t* ellipse, uint8_t* out) const {
  if (!ellipse || !out) return false;
  const geometry::EllipseFields fields = geometry::ReadEllipseFields(ellipse);
  const int s = FdmNormalizeAngle(fields.start);
  int e = FdmNormalizeAngle(fields.end);
  // EndQuadrant needs an end of at least 1, and an end at 0 means the arc runs up to the full
  // turn.
  if (e == 0) e = shared::kFullTurn;
  std::vector<Segment> segments;
  // The segments are built before anything is written, so a failure here leaves out as it was.
  if (!EllipseBezierBuilder(store_, ellipse).Build(s, e, &segments) || segments.empty()) {
    return false;
  }

  // A run of segments has one more anchor than segments. A closed curve also stores its last
  // anchor, at the same angle as its first.
  const int n = static_cast<int>(segments.size()) + 1;
  std::memcpy(out, ellipse, figures::kAttributeHeadBytes);
  const uint16_t kindWord = shared::ReadU16LE(ellipse + figures::kKindWordAt);
  shared::PutU16LE(out + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(shared::FigureKind::Bezier)));
  uint16_t style =
      (shared::ReadU16LE(ellipse + figures::kStyleAt) & kKeptStyleBits) | kNewBezierBit;
  // The remainders make 0 and 23040 equal, so a full ellipse is marked closed.
  if (s % shared::kFullTurn == e % shared::kFullTurn) style |= kClosedBit;
  shared::PutU16LE(out + figures::kStyleAt, style);
  shared::PutU16LE(out + figures::kCountAt, static_cast<uint16_t>(n));
  uint8_t* anchors = out + figures::kListPointsAt;
  // The handles start after all n anchors, so n must be final before the first one is placed. This
  // is the layout ExtractBezierSegment reads.
  uint8_t* handles = anchors + figures::kRecordPointBytes * n;
  for (int i = 0; i < n - 1; ++i) {
    const Segment& segment = segments[i];
    PutBezierPoint(anchors + figures::kRecordPointBytes * i, segment.from.x, segment.from.y);
    PutBezierPoint(handles + 2 * figures::kRecordPointBytes * i,
                   geometry::SaturatedInt32(segment.leaving.x),
                   geometry::SaturatedInt32(segment.leaving.y));
    PutBezierPoint(handles + 2 * figures::kRecordPointBytes * i + figures::kRecordPointBytes,
                   geometry::SaturatedInt32(segment.entering.x),
                   geometry::SaturatedInt32(segment.entering.y));
  }
  PutBezierPoint(anchors + figures::kRecordPointBytes * (n - 1), segments.back().to.x,
                 segments.back().to.y);
  // Failure at this last step returns false with out already written, so its content must not be
  // used then.
  return FigureRecordTool(store_).FinishConvertedRecord(out, ellipse);
}

// The caller owns the buffer; a null result means that the conversion failed.
std::unique_ptr<uint8_t[]> EllipseToBezierConverter::Convert(const uint8_t* ellipse) const {
  auto out = std::make_unique<uint8_t[]>(shared::kMaxSimpleFigureBytes);
  if (!ConvertInto(ellipse, out.get())) return nullptr;
  return out;
}
