// The clipping transformation of polylines, free curves and Bezier curves,
// and the plain form of a fill's outlines.
#include <cstring>

#include "geometry/BezierSegments.h"
#include "edit/ClipTransformer.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseRecord.h"
#include "geometry/FigureIntersector.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using namespace figures;
using shared::FigureKind;
using shared::PutU16LE;
using shared::ReadU16LE;

namespace {

// Side flips are written as 1 - side, and ClippedSegment::firstSide is compared with these values
// directly, so the two must stay 0 and 1 and agree with the splitter's numbering.
constexpr int kInside = 0;
constexpr int kOutside = 1;
constexpr uint16_t kPolylineKindWord = 0x6006;
constexpr uint16_t kBezierKindWord = 0x6009;
constexpr uint16_t kClosureBits = 0x0C00;
constexpr uint16_t kClosedShape = 0x0400;
constexpr uint16_t kClosedShapeToo = 0x0800;
constexpr uint16_t kFreeCurveDroppedBits = kClosureBits | kStyleVertexArray;
constexpr uint8_t kTypeMask = 0x03;
// A fill's ellipse outline as a polyline: its style's low byte, closed
// (bits 10-11 = 2) with common vertex type 2 (bits 8-9).
constexpr uint16_t kStyleLowByte = 0x00FF;
constexpr uint16_t kClosedOutlineStyle = 0x0A00;
constexpr int kPolygonPointBytes = 6482;
constexpr int kPolygonCountBytes = 4;

// Only points on the inside part move. A crossing point is therefore written once for each side:
// with d = (10, 0) the crossing (100, 50) stays (100, 50) outside and becomes (110, 50) inside.
FDMPOINT Displaced(FDMPOINT p, int side, FDMPOINT d) {
  return side == kInside ? FDMPOINT{p.x + d.x, p.y + d.y} : p;
}
FDMPOINT Offset(FDMPOINT from, FDMPOINT to) { return {to.x - from.x, to.y - from.y}; }
FDMPOINT Sum(FDMPOINT p, FDMPOINT q) { return {p.x + q.x, p.y + q.y}; }

// A polyline record of the points with the head of source (kind word
// 0x6006), before its vertex bytes and trailing blocks.
std::vector<uint8_t> PolylineGeometry(const uint8_t* source, const std::vector<FDMPOINT>& points) {
  // Only the attribute head comes from source, so source may be of another kind, such as the
  // ellipse NormalizeOutline passes. Both callers hold the points to kMaxPolylinePoints, which
  // keeps the count within its 16 bits.
  std::vector<uint8_t> r(kListPointsAt + kRecordPointBytes * points.size());
  std::memcpy(r.data(), source, kAttributeHeadBytes);
  PutU16LE(r.data() + kKindWordAt, kPolylineKindWord);
  PutU16LE(r.data() + kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    PutRecordPoint(r.data() + kListPointsAt + kRecordPointBytes * i, points[i]);
  }
  return r;
}

}  // namespace

// The new record is built in a separate buffer and copied back only when everything succeeded, so
// a failure leaves the free curve as it was.
bool ClipTransformer::FreeCurveToPolyline(uint8_t* record) const {
  const int n = ReadU16LE(record + kCountAt);
  // The copy ends right behind the points and so leaves out any vertex bytes. The style bit
  // announcing them must be cleared too, or the trailing blocks would be read as vertex types.
  std::vector<uint8_t> rebuilt(record, record + kListPointsAt + kRecordPointBytes * n);
  const uint16_t style = ReadU16LE(record + kStyleAt);
  PutU16LE(rebuilt.data() + kStyleAt, static_cast<uint16_t>(style & ~kFreeCurveDroppedBits));
  const uint16_t kindWord = ReadU16LE(record + kKindWordAt);
  PutU16LE(rebuilt.data() + kKindWordAt,
           static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                 static_cast<uint16_t>(FigureKind::Polyline)));
  // The blocks are read from the still unchanged record, so this must come before the copy back.
  // The old length is the only room known to be there, hence a longer result is refused.
  if (!FigureSplitter::AppendTrailingBlocks(Store(), record, &rebuilt) ||
      rebuilt.size() > ReadU16LE(record + kLengthAt)) {
    return false;
  }
  std::memcpy(record, rebuilt.data(), rebuilt.size());
  return true;
}

// Each segment writes its start and its crossings, each crossing twice, and the last vertex
// follows after the loop. With x from 40 to 200, y from 0 to 100 and d = (0, 30), the line (0,
// 50)-(100, 50) becomes (0, 50), (40, 50), (40, 80), (100, 80).
bool ClipTransformer::TransformPolyline(const uint8_t* record, std::vector<uint8_t>* out,
                                        const FDMRECT& area, FDMPOINT d) const {
  const int n = ReadU16LE(record + kCountAt);
  if (n < 2 || !Meets(record, area, FDM_HIT_OUTLINE)) return CopyRecord(record, out);
  const uint16_t style = ReadU16LE(record + kStyleAt);
  const uint16_t shape = style & kClosureBits;
  const bool closed = shape == kClosedShape || shape == kClosedShapeToo;
  const uint8_t* sourceTypes =
      (style & kStyleVertexArray) ? record + kListPointsAt + kRecordPointBytes * n : nullptr;
  const uint8_t common = (style >> kFirstTypeShift) & kTypeMask;
  auto point = [&](int i) {
    return ReadRecordPoint(record + kListPointsAt + kRecordPointBytes * i);
  };
  // The type a vertex keeps where a segment starts at it.
  auto startType = [&](int i) -> uint8_t {
    // Stored vertex bytes win over the style's common type. Without them the first vertex of an
    // open polyline gets 0, while that of a closed one gets the common type like the rest.
    if (sourceTypes) return sourceTypes[i];
    return i == 0 && !closed ? 0 : common;
  };

  std::vector<FDMPOINT> points;
  std::vector<uint8_t> types;
  auto write = [&](FDMPOINT p, int side, uint8_t type) {
    points.push_back(Displaced(p, side, d));
    types.push_back(type);
    // The point is added before the test, so the 701st point is the one that makes the
    // transformation fail.
    return points.size() <= kMaxPolylinePoints;
  };
  int firstSide = kInside;
  int endSide = kInside;
  for (int s = 0; s + 1 < n; ++s) {
    ClippedSegment c;
    FigureSplitter::ClipSegment(point(s), point(s + 1), &c, area);
    int side = c.firstSide;
    if (s == 0) {
      // Kept until the end, where a closed polyline must return to the side it began on.
      firstSide = side;
    } else if (side != endSide) {
      // A change of side at a vertex: its copy on the side left joins its
      // copy on the side entered.
      if (!write(c.points[0], endSide, 0)) return false;
    }
    if (!write(c.points[0], side, startType(s))) return false;
    // The clipped segment holds its start, then the crossings, then its end. The end is left out
    // here because the next segment, or the write after the loop, supplies it.
    for (int k = 1; k + 1 < c.count; ++k) {
      if (!write(c.points[k], side, 0)) return false;
      side = 1 - side;
      if (!write(c.points[k], side, 0)) return false;
    }
    endSide = side;
  }
  if (!write(point(n - 1), endSide, sourceTypes ? sourceTypes[n - 1] : 0)) return false;
  // The sides come from segments, so a start vertex on the border can begin inside and end
  // outside. The last point then lies d away from the first, and one more copy of the first point
  // on its own side closes the ring.
  if (closed && endSide != firstSide) {
    types.front() = 0;
    types.back() = 0;
    if (!write(point(0), firstSide, 0)) return false;
  }

  std::vector<uint8_t> result = PolylineGeometry(record, points);
  // The vertex bytes lie directly behind the points, so they have to be stored before the trailing
  // blocks are appended.
  FigureSplitter::StoreVertexTypes(&result, types);
  if (!FigureSplitter::AppendTrailingBlocks(Store(), record, &result)) return false;
  *out = std::move(result);
  return true;
}

// Rebuilds the curve anchor by anchor, cutting each cubic segment at its border crossings. Handles
// are held as offsets from their anchors, so displacing an anchor carries its handles along and
// only anchors go through Displaced.
bool ClipTransformer::TransformBezier(const uint8_t* record, std::vector<uint8_t>* out,
                                      const FDMRECT& area, FDMPOINT d) const {
  const BezierCurve source = BezierCurve::Read(record);
  const int n = static_cast<int>(source.anchors.size());
  if (n < 2 || !Meets(record, area, FDM_HIT_MEETS)) return CopyRecord(record, out);
  const uint16_t style = source.Style();
  const bool closed = (style & kBezierClosed) != 0;
  // Without node bytes an open curve's ends take the end types, a closed
  // curve's last anchor (its first again) the type the store folds there.
  auto typeOf = [&](int i) -> uint8_t {
    if (source.hasTypes) return source.types[i];
    if (i == 0 && !closed) return (style >> kFirstTypeShift) & kTypeMask;
    if (i == n - 1) return (style >> kLastTypeShift) & kTypeMask;
    return (style >> kInteriorTypeShift) & kTypeMask;
  };

  BezierCurve result;
  std::memcpy(result.head, record, kAttributeHeadBytes);
  PutU16LE(result.head + kKindWordAt, kBezierKindWord);
  // Connector ends need a type of their own, so the result always carries one type byte per
  // anchor, even where the source had none.
  result.SetStyle(style | kStyleVertexArray);
  result.hasTypes = true;
  result.userLine = source.userLine;
  result.attached = source.attached;
  // Writes an anchor displaced by its side, with the handles of the segment
  // that enters it; false at the 251st anchor.
  auto put = [&](FDMPOINT p, int side, uint8_t type, BezierCurve::Handles into) {
    if (result.anchors.size() == kMaxBezierAnchors) return false;
    // There is one pair of handles per segment and so one fewer than there are anchors; what is
    // passed for the first anchor is ignored.
    if (!result.anchors.empty()) result.handles.push_back(into);
    result.anchors.push_back(Displaced(p, side, d));
    result.types.push_back(type);
    return true;
  };

  int firstSide = kInside;
  int endSide = kInside;
  std::vector<FigureSplitter::Crossing> crossings;
  for (int j = 1; j < n; ++j) {
    CubicSegment c = source.Segment(j);
    // This is a first answer from the start point alone. FindSegmentCrossings gets side by
    // pointer, so firstSide and the comparison with endSide must use it only after that call.
    int side = FigureSplitter::PointInRect(c.start, area) ? kInside : kOutside;
    crossings.clear();
    if (FigureSplitter::SegmentBoxMeets(c, area)) {
      FigureSplitter::FindSegmentCrossings(c, &crossings, area, &side, false);
      if (crossings.size() > FigureSplitter::kMaxSegmentCrossings) return false;
    }
    if (j == 1) {
      firstSide = side;
      if (!put(c.start, side, typeOf(0), {})) return false;
    } else if (side != endSide) {
      // The anchor already written becomes one end of a connector and its displaced copy the
      // other. The empty handles make the piece between them straight.
      result.types.back() = kConnectorNodeType;
      if (!put(c.start, side, kConnectorNodeType, {})) return false;
    }
    int previous = 0;
    for (const FigureSplitter::Crossing& crossing : crossings) {
      const FDMPOINT x = crossing.point;
      // The crossing parameters count along the whole segment, but c shrinks to the rest after
      // each cut, so the parameter is converted first. Cuts at 1/2 and 3/4 of the segment mean
      // that the second falls at 1/2 of what is left. The crossings must come in rising order.
      const SegmentHalves halves = FigureIntersector::SplitSegment(
          c, FigureSplitter::SplitParameterAfter(crossing.parameter, previous), &x);
      if (!put(x, side, kConnectorNodeType, halves.first)) return false;
      side = 1 - side;
      if (!put(x, side, kConnectorNodeType, {})) return false;
      // The second half's handles are offsets, while a segment holds absolute control points, so
      // they are added to the ends again.
      c = {x, Sum(x, halves.second.out), Sum(c.end, halves.second.in), c.end};
      previous = crossing.parameter;
    }
    // After cuts c is only the last piece, so its handles are taken from c and not from the source
    // curve.
    if (!put(c.end, side, typeOf(j), {Offset(c.start, c.leave), Offset(c.end, c.enter)})) {
      return false;
    }
    endSide = side;
  }
  if (closed && endSide != firstSide) {
    result.types.back() = kConnectorNodeType;
    if (!put(source.anchors.front(), firstSide, kConnectorNodeType, {})) return false;
  }
  return result.Write(Store(), out);
}

bool ClipTransformer::NormalizeOutline(const uint8_t* outline, std::vector<uint8_t>* out) const {
  switch (RecordKindOf(outline)) {
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
      return FigureSplitter::ClosePolylineOutline(Store(), outline, out);
    case FigureKind::Bezier: {
      BezierCurve curve = BezierCurve::Read(outline);
      FigureSplitter::CloseBezierOutline(&curve);
      return curve.Write(Store(), out);
    }
    case FigureKind::Circle:
      break;
    default:
      return CopyRecord(outline, out);
  }
  std::vector<int32_t> polygon((kPolygonCountBytes + kPolygonPointBytes) / sizeof(int32_t));
  const int count =
      FdmGetPolygonPoints(Store(), outline, polygon.data(), EllipseSegmentCount(outline),
                          kPolygonCountBytes + kPolygonPointBytes);
  if (count < 2) return false;
  std::vector<FDMPOINT> points;
  // The first integer of the buffer is skipped; point 0 is read from elements 1 and 2, point 3
  // from elements 7 and 8.
  for (int i = 0; i < count; ++i) points.push_back({polygon[1 + 2 * i], polygon[2 + 2 * i]});
  const geometry::EllipseFields e = geometry::ReadEllipseFields(outline);
  // Equal angles modulo kFullArc mean a whole ellipse, which gets no extra points. An arc with
  // polygon A, B, C becomes A, B, C, A by its chord, or A, B, C, centre, A otherwise.
  if (e.start % kFullArc != e.end % kFullArc) {
    if (!ArcClosesByChord(outline)) points.push_back({e.cx, e.cy});
    points.push_back(points.front());
  }
  if (points.size() > kMaxPolylinePoints) return false;
  std::vector<uint8_t> polyline = PolylineGeometry(outline, points);
  const uint16_t kindWord = ReadU16LE(outline + kKindWordAt);
  // PolylineGeometry has set the fixed kind word, so the outline's own bits outside the kind mask
  // are put back here.
  PutU16LE(polyline.data() + kKindWordAt,
           static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                 static_cast<uint16_t>(FigureKind::Polyline)));
  // Replacing the whole high byte also clears the vertex array bit, as no vertex bytes are written
  // for this polyline.
  PutU16LE(
      polyline.data() + kStyleAt,
      static_cast<uint16_t>((ReadU16LE(outline + kStyleAt) & kStyleLowByte) | kClosedOutlineStyle));
  if (!FigureSplitter::AppendTrailingBlocks(Store(), outline, &polyline)) return false;
  *out = std::move(polyline);
  return true;
}
