/*
 * Edits, joins, closes, reverses, flattens, rotates and explodes Bezier curves kept as packed
 * records. An edit unpacks the record into CurveData, changes anchors, control offsets and node
 * bytes there, and writes the geometry back in place or into an output record whose trailing data
 * is finished from the source. Node bytes are optional: they are expanded before a single anchor's
 * type is set and folded again where the anchors agree. A closed curve repeats its first anchor as
 * its last, so the distinct anchor before anchor 0 is n - 2.
 */
#include "figures/BezierFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "geometry/AngleGeometry.h"
#include "geometry/BezierSegments.h"
#include "figures/ClosedRotation.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "shell/services/DocumentError.h"
#include "geometry/FigureIntersector.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/FigureSplitter.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using namespace figures;
using shared::FigureKind;

namespace {

constexpr uint16_t kCurveFirstMarkBits = 0x0300;
constexpr uint16_t kCurveLastMarkBits = 0x0C00;
constexpr uint16_t kCurveInteriorBits = 0x3000;
constexpr uint16_t kCurveSegmentKeptBits = 0x0F7F;  // style index and marks, bit 7 cleared
constexpr uint16_t kCurveTraceShape = 0x0E00;       // trace shape with bit 9
constexpr uint16_t kCurveTraceBit9 = 0x0200;
constexpr uint16_t kCurvePolylineShapeMask = 0x0C00;
constexpr uint16_t kCurvePolylineClosed = 0x0800;
constexpr uint16_t kFreeCurveShapeBits = 0x0C00;
constexpr uint8_t kCurveChildPlane = 255;

uint16_t CurveStyle(const uint8_t* r) { return shared::ReadU16LE(r + kStyleAt); }
void PutCurveStyle(uint8_t* r, uint16_t s) { shared::PutU16LE(r + kStyleAt, s); }
int CurveCount(const uint8_t* r) { return shared::ReadU16LE(r + kCountAt); }
uint16_t CurveLength(const uint8_t* r) { return shared::ReadU16LE(r + kLengthAt); }
bool CurveClosed(const uint8_t* r) { return (CurveStyle(r) & kBezierClosed) != 0; }
bool CurveHasNodes(const uint8_t* r) { return (CurveStyle(r) & kStyleVertexArray) != 0; }
uint8_t CurveStyleField(const uint8_t* r, int shift) {
  return static_cast<uint8_t>((CurveStyle(r) >> shift) & 3);
}
bool IsZero(FDMPOINT p) { return p.x == 0 && p.y == 0; }
bool SameCurvePoint(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }
// The geometry of a curve taken apart: anchors, control offsets (two per
// segment) and node bytes (empty without them).
struct CurveData {
  std::vector<FDMPOINT> anchors;
  // Control 2 * s leaves anchor s and control 2 * s + 1 enters anchor s + 1. Both are offsets from
  // their own anchor, so moving an anchor takes its handles along; (0, 0) means there is no handle
  // on that side.
  std::vector<FDMPOINT> controls;
  std::vector<uint8_t> nodes;
};

CurveData ReadCurve(const uint8_t* r) {
  CurveData c;
  const int n = CurveCount(r);
  for (int i = 0; i < n; ++i) c.anchors.push_back(ReadRecordPoint(r + kListPointsAt + 8 * i));
  const uint8_t* controls = r + kListPointsAt + kRecordPointBytes * n;
  // An empty record gives the limit -2, so no control is read; one anchor gives 0.
  for (int i = 0; i < 2 * (n - 1); ++i) c.controls.push_back(ReadRecordPoint(controls + 8 * i));
  if (CurveHasNodes(r)) {
    const uint8_t* nodes = r + GetNodeRecordLength(r);
    c.nodes.assign(nodes, nodes + n);
  }
  return c;
}

size_t CurveGeometryBytes(const CurveData& c) {
  const size_t n = c.anchors.size();
  // The head and count take 18 bytes, the anchors 8 * n and the controls 16 * (n - 1), together 24
  // * n + 2. Node bytes are padded to an even number: 3 anchors take 74 bytes without them and 78
  // with them.
  return 24 * n + 2 + (c.nodes.empty() ? 0 : n + (n & 1));
}

// Writes count, anchors, control points and node bytes (with bit 15 and the
// pad byte) behind the record's head; answers the geometry's end.
size_t WriteCurveGeometry(uint8_t* r, const CurveData& c) {
  const int n = static_cast<int>(c.anchors.size());
  shared::PutU16LE(r + kCountAt, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) PutRecordPoint(r + kListPointsAt + 8 * i, c.anchors[i]);
  uint8_t* controls = r + kListPointsAt + kRecordPointBytes * n;
  for (size_t i = 0; i < c.controls.size(); ++i) PutRecordPoint(controls + 8 * i, c.controls[i]);
  uint16_t style = CurveStyle(r);
  // The style bit follows the vector, so a caller drops or adds node bytes just by emptying or
  // filling c.nodes. The record's length word is left to the caller.
  if (c.nodes.empty()) {
    PutCurveStyle(r, style & ~kStyleVertexArray);
  } else {
    PutCurveStyle(r, style | kStyleVertexArray);
    uint8_t* nodes = r + GetNodeRecordLength(r);
    std::copy(c.nodes.begin(), c.nodes.end(), nodes);
    if (n & 1) nodes[n] = 0;
  }
  return CurveGeometryBytes(c);
}

// Replaces the geometry of a record in place: the tail (user line style and
// attached data) moves behind the new geometry, and the length and the
// attached offset follow. False, the record unchanged, past 6500 bytes.
bool RewriteCurve(uint8_t* r, const CurveData& c) {
  const uint16_t length = CurveLength(r);
  // The tail must be located and copied before the new geometry is written, because its place
  // follows from the old count and the longer geometry would run over it.
  const uint16_t tailAt = UserLineStyleOffset(r);
  // A new record can have length 0, less than its geometry; the maximum then makes the tail empty
  // instead of giving a reversed range.
  const std::vector<uint8_t> tail(r + tailAt, r + std::max(length, tailAt));
  const size_t newTailAt = CurveGeometryBytes(c);
  if (newTailAt + tail.size() > kSimpleRecordCapacity) return false;
  WriteCurveGeometry(r, c);
  std::copy(tail.begin(), tail.end(), r + newTailAt);
  shared::PutU16LE(r + kLengthAt, static_cast<uint16_t>(newTailAt + tail.size()));
  const uint16_t attached = shared::ReadU16LE(r + kAttachedOffsetAt);
  if (attached != 0) {
    // The attached data keeps its distance from the tail's start: offset 60 with the tail moving
    // from 50 to 74 becomes 84. Offset 0 means there is none and stays 0.
    shared::PutU16LE(r + kAttachedOffsetAt, static_cast<uint16_t>(attached - tailAt + newTailAt));
  }
  return true;
}

// Writes a new curve into out: head of source, the geometry, then the
// conversion finish from source (user line style, length, attached data).
bool WriteConvertedCurve(HFDM store, const uint8_t* source, uint16_t style, const CurveData& c,
                         uint8_t* out) {
  if (CurveGeometryBytes(c) > kSimpleRecordCapacity) return false;
  std::memmove(out, source, kAttributeHeadBytes);
  // The user line bit is off while no user line style stands behind the new geometry; the finish
  // step below deals with that style from the source.
  PutCurveStyle(out, style & ~kStyleUserLine);
  WriteCurveGeometry(out, c);
  return FigureRecordTool(store).FinishConvertedRecord(out, source);
}

bool CurveSmooth(const CurveData& c, int i) {
  // Without node bytes no anchor counts as smooth, so the handle alignment below leaves such
  // curves alone.
  return !c.nodes.empty() &&
         (c.nodes[i] & CBezierFigure::kNodeTypeMask) == CBezierFigure::kSmoothType;
}
bool SegmentStraight(const CurveData& c, int s) {
  return IsZero(c.controls[2 * s]) && IsZero(c.controls[2 * s + 1]);
}

FDMPOINT Offset(FDMPOINT p, FDMPOINT from) { return {p.x - from.x, p.y - from.y}; }

// Splits segment s (0-based, anchors s and s + 1) of the curve at the point
// nearest to at: a new anchor s + 1 with node byte 2 and the control points
// of the two halves.
void SplitCurveSegment(const uint8_t* record, CurveData* c, int s, FDMPOINT at) {
  // The intersector numbers segments from 1, hence s + 1. The record must still hold the curve
  // that c was read from, since the split is computed from the record and applied to c.
  const CubicSegment segment = FigureIntersector::GetSegmentControlPoints(record, s + 1);
  const CubicSplit split = FigureIntersector::SubdivideSegment(
      segment, FigureIntersector::NearestBezierParameter(record, s + 1, at));
  // The split gives absolute points; they become offsets from the anchor they belong to: leaving
  // the old start, entering the new anchor, leaving the new anchor, entering the old end.
  const FDMPOINT controls[4] = {
      Offset(split.firstLeave, segment.start), Offset(split.firstEnter, split.anchor),
      Offset(split.secondLeave, split.anchor), Offset(split.secondEnter, segment.end)};
  c->anchors.insert(c->anchors.begin() + s + 1, split.anchor);
  // Two controls go out and four come in, which keeps two per segment. With 4 anchors and s = 1,
  // controls 2 and 3 are replaced by four at 2 to 5, and the 6 controls become 8 for 5 anchors.
  c->controls.erase(c->controls.begin() + 2 * s, c->controls.begin() + 2 * s + 2);
  c->controls.insert(c->controls.begin() + 2 * s, controls, controls + 4);
  if (!c->nodes.empty()) c->nodes.insert(c->nodes.begin() + s + 1, CBezierFigure::kPlainNode);
}

}  // namespace

IMPLEMENT_DYNAMIC(CBezierFigure, CFigureObject)

CBezierFigure::CBezierFigure() { InitRecord(static_cast<int>(FigureKind::Bezier)); }

bool CBezierFigure::IsClosed() const { return CurveClosed(GetRecord()); }
void CBezierFigure::MovePoint(FDMPOINT delta, int16_t index) {
  const int n = AnchorCount();
  // Anchors and control offsets lie back to back, so one index runs over both: with 3 anchors, 0
  // to 2 are anchors and 3 to 6 are control offsets. The repeated end of a closed curve is not
  // moved along; MovePointRanges sees to that.
  if (index < 0 || index >= n + 2 * std::max(n - 1, 0)) return;
  uint8_t* at = GetRecord() + kListPointsAt + kRecordPointBytes * index;
  const FDMPOINT p = ReadRecordPoint(at);
  PutRecordPoint(at, FDMPOINT{p.x + delta.x, p.y + delta.y});
}

bool CBezierFigure::MovePointRanges(FDMPOINT delta, const PointRangeList* ranges) {
  if (!ranges) return false;
  uint8_t* r = GetRecord();
  const int n = CurveCount(r);
  const bool closed = CurveClosed(r);
  CurveData c = ReadCurve(r);
  // On a closed curve whose joint is smooth a range may run past the end. Index n then means
  // anchor 1, because anchor n - 1 already repeats anchor 0: with 5 anchors, index 5 is anchor 1
  // and 6 is anchor 2. On other curves such indexes are skipped.
  const bool wraps = closed && n > 1 && CurveSmooth(c, 0);
  std::set<int> moved;
  for (const PointRange* range : *ranges) {
    if (!range) return false;
    for (int index = range->first; index < range->first + range->count; ++index) {
      const int anchor = index < n ? index : (wraps ? index - n + 1 : -1);
      if (anchor < 0 || anchor >= n) continue;
      MovePoint(delta, static_cast<int16_t>(anchor));
      moved.insert(anchor);
    }
  }
  if (n == 0) return true;
  // MovePoint changed the record and not c, so the curve is read again before the ends and handles
  // are worked on.
  c = ReadCurve(r);
  const bool movedFirst = moved.count(0) != 0, movedLast = moved.count(n - 1) != 0;
  // When one of the two coinciding ends moved alone, the other takes its position, which keeps the
  // curve closed. When both moved, the same delta has already kept them together.
  if (closed && movedFirst != movedLast) {
    if (movedFirst) c.anchors[n - 1] = c.anchors[0];
    if (movedLast) c.anchors[0] = c.anchors[n - 1];
    moved.insert(movedFirst ? n - 1 : 0);
  }
  // The anchors whose handles may need turning: the moved ones and their
  // neighbours; on a closed curve the repeated last anchor stands for 0.
  std::set<int> touched;
  // The last distinct anchor: on a closed curve n - 1 is the repeat, so its neighbours are found
  // through anchor 0.
  const int last = closed ? n - 2 : n - 1;
  for (int a : moved) {
    if (closed && a == n - 1) a = 0;
    touched.insert(a);
    if (a > 0) touched.insert(a - 1);
    if (closed && a == 0 && n > 2) touched.insert(n - 2);
    if (a < last) touched.insert(a + 1);
    if (closed && a == last) touched.insert(0);
  }
  for (int a : touched) {
    if (!CurveSmooth(c, a)) continue;
    const bool hasPrevious = a > 0 || closed;
    const bool hasNext = a < n - 1;
    const int previousSegment = a > 0 ? a - 1 : n - 2;
    const int previousAnchor = a > 0 ? a - 1 : n - 2;
    // A smooth anchor between a straight and a curved segment must have its one handle in line
    // with the straight side. A straight segment ahead therefore turns the incoming handle, a
    // straight segment behind the outgoing one; anchors that are not smooth keep their handles.
    if (hasPrevious && hasNext && SegmentStraight(c, a)) {
      AlignHandleToSegment(&c.controls[2 * previousSegment + 1], c.anchors[a], c.anchors[a + 1]);
    }
    if (hasPrevious && hasNext && SegmentStraight(c, previousSegment)) {
      AlignHandleToSegment(&c.controls[2 * a], c.anchors[a], c.anchors[previousAnchor]);
    }
  }
  WriteCurveGeometry(r, c);
  return true;
}

bool CBezierFigure::ExtractPointRange(const PointRange& range, uint8_t* out, PointRangeList* list) {
  // The extract has to hold whatever a move of the range can change, so the range is widened by
  // its neighbours. The caller must have filled the head of out, because its style word is read
  // below and just the closed bit and the node bit are changed.
  const uint8_t* r = GetRecord();
  const int n = CurveCount(r);
  if (!out || !list || range.first < 0 || range.count < 1 || range.first + range.count > n) {
    return false;
  }
  const CurveData c = ReadCurve(r);
  const bool closed = CurveClosed(r);
  const int first = range.first;
  // s is the first anchor taken and k how many. In an open curve of 8 anchors, range 3 of length 1
  // grows to anchors 2 to 4. If anchor 2 is smooth with no leaving handle, its entering handle may
  // turn, so anchor 1 joins; if anchor 4 is smooth with no entering handle, anchor 5 joins, giving
  // s = 1 and k = 5.
  int s = first;
  int k = range.count;
  if (first >= 1) --s, ++k;
  if (first + range.count < n || CurveSmooth(c, 0)) ++k;
  if (first >= 1) {
    if (CurveSmooth(c, first - 1) && IsZero(c.controls[2 * (first - 1)])) --s, ++k;
  } else if (closed && n > 2 && CurveSmooth(c, n - 2) && IsZero(c.controls[2 * (n - 2)])) {
    s -= 2, k += 2;
  } else if (closed && CurveSmooth(c, 0)) {
    --s, ++k;
  }
  const int e = first + range.count - 1;
  const int next = e + 1 < n ? e + 1 : 0;
  // A single anchor has no control points to look at.
  if (n > 1) {
    const FDMPOINT incoming = e + 1 < n ? c.controls[2 * e + 1] : c.controls[1];
    if (CurveSmooth(c, next) && IsZero(incoming)) ++k;
  }
  // An open curve has nothing beyond its ends, so the widened range is cut back to its anchors. A
  // closed one may keep a start below 0 or an end past n.
  if (!closed) {
    s = std::max(s, 0);
    k = std::min(k, n - s);
  }
  // Once the widened range would cover the whole list, the curve is taken as it is, starting at
  // anchor 0, so that no anchor appears twice.
  if (k >= n) s = 0, k = n;

  auto anchorOf = [&](int index) {
    // With 6 anchors, -1 is anchor 4 and 6 is anchor 1: both skip anchor 5, which repeats anchor
    // 0.
    if (index < 0) return n - 1 + index;
    if (index >= n) return index - n + 1;
    return index;
  };
  CurveData part;
  for (int j = 0; j < k; ++j) {
    const int a = anchorOf(s + j);
    part.anchors.push_back(c.anchors[a]);
    if (j + 1 < k) {
      // The repeated last anchor has no segment of its own; the curve goes on with segment 0.
      const int segment = a < n - 1 ? a : 0;
      part.controls.push_back(c.controls[2 * segment]);
      part.controls.push_back(c.controls[2 * segment + 1]);
    }
    if (!c.nodes.empty()) part.nodes.push_back(c.nodes[a]);
  }
  uint16_t style = static_cast<uint16_t>(shared::ReadU16LE(out + kStyleAt) & ~kBezierClosed);
  // A part of a closed curve is an open one; the closed bit returns when the whole curve was
  // taken.
  if (k == n && closed) style |= kBezierClosed;
  PutCurveStyle(out, style);
  shared::PutU16LE(out + kLengthAt, static_cast<uint16_t>(WriteCurveGeometry(out, part)));
  auto place = std::make_unique<PointRange>();
  // The range's place inside the extract: anchor 3 of an extract starting at 1 is its anchor 2.
  place->first = static_cast<int16_t>(first - s);
  place->count = range.count;
  // The list holds raw pointers, so the new range is released into it and is no longer freed here.
  list->push_back(place.release());
  return true;
}

void CBezierFigure::GetVertexDirections(const CSelectionItem* item, FDMPOINT* position,
                                        double* toPrevious, double* toNext) {
  // The base answer comes first and stands for curved segments; below, a direction is replaced
  // where the segment on that side is straight.
  CFigureObject::GetVertexDirections(item, position, toPrevious, toNext);
  const CurveData c = ReadCurve(GetRecord());
  const int n = static_cast<int>(c.anchors.size());
  const int k = item ? item->GetCurrentVertex() : -1;
  if (k < 0 || k >= n) return;
  if (position) *position = c.anchors[k];
  const bool closed = IsClosed();
  if (toPrevious && k > 0 && SegmentStraight(c, k - 1)) {
    *toPrevious = SegmentDirection(c.anchors[k], c.anchors[k - 1]);
  } else if (toPrevious && k == 0 && closed && n > 2 && SegmentStraight(c, n - 2)) {
    *toPrevious = SegmentDirection(c.anchors[0], c.anchors[n - 2]);
  }
  if (toNext && k < n - 1 && SegmentStraight(c, k)) {
    *toNext = SegmentDirection(c.anchors[k], c.anchors[k + 1]);
  } else if (toNext && k == n - 1 && closed && n > 1 && SegmentStraight(c, 0)) {
    *toNext = SegmentDirection(c.anchors[k], c.anchors[1]);
  }
}

void CBezierFigure::RequireRoomForAnchor(const uint8_t* r) {
  const int n = CurveCount(r);
  // A new anchor needs 8 bytes and its two controls 16. With node bytes an even count also grows
  // by a byte and a pad byte, making 26, while an odd count puts the new byte where the pad was
  // and stays at 24.
  const int growth = CurveHasNodes(r) && (n & 1) == 0 ? 26 : 24;
  if (n >= kMaxAnchors || CurveLength(r) + growth >= static_cast<int>(kSimpleRecordCapacity)) {
    ThrowDocumentError(kPolylineFullError);
  }
}

bool CBezierFigure::InsertVertex(FDMPOINT at, CSelectionItem* item) {
  uint8_t* r = GetRecord();
  const int n = CurveCount(r);
  RequireRoomForAnchor(r);
  const int k = item ? item->GetCurrentVertex() : 0;
  // The new anchor goes on the segment that ends at the current vertex, so vertex 0 has no segment
  // to split. A null item gives k = 0 and is turned away here too, before item is used below.
  if (k <= 0 || k >= n) return false;
  CurveData c = ReadCurve(r);
  SplitCurveSegment(r, &c, k - 1, at);
  if (!RewriteCurve(r, c)) ThrowDocumentError(kPolylineFullError);
  return item->TakeInsertedVertex(static_cast<int16_t>(k));
}

bool CBezierFigure::GetSegmentAsBezier(int16_t segment, uint8_t* out) const {
  const uint8_t* r = GetRecord();
  const int n = CurveCount(r);
  // Segment s joins anchors s - 1 and s, so valid numbers run from 1 to n - 1.
  if (!out || segment < 1 || segment >= n) return false;
  const CurveData c = ReadCurve(r);
  std::memcpy(out, r, kAttributeHeadBytes);
  shared::PutU16LE(out + kLengthAt, kBezierSegmentRecordBytes);
  shared::PutU16LE(out + kAttachedOffsetAt, 0);
  uint16_t style = static_cast<uint16_t>((CurveStyle(r) & kCurveSegmentKeptBits) | kBezierNewStyle);
  // Both end marks are cleared and then set again for the outer segments, so that an inner segment
  // does not show the curve's marks at its own ends. A curve of two anchors gets both.
  style &= static_cast<uint16_t>(~(kCurveFirstMarkBits | kCurveLastMarkBits));
  const bool nodes = !c.nodes.empty();
  if (segment == 1) {
    const uint8_t mark =
        nodes && !CurveClosed(r) ? (c.nodes[0] & kMarkMask) : CurveStyleField(r, kFirstTypeShift);
    style |= static_cast<uint16_t>(mark << kFirstTypeShift);
  }
  if (segment == n - 1) {
    const uint8_t mark = nodes ? (c.nodes[n - 1] & kMarkMask) : CurveStyleField(r, kLastTypeShift);
    style |= static_cast<uint16_t>(mark << kLastTypeShift);
  }
  PutCurveStyle(out, style);
  CurveData one;
  one.anchors = {c.anchors[segment - 1], c.anchors[segment]};
  one.controls = {c.controls[2 * (segment - 1)], c.controls[2 * (segment - 1) + 1]};
  // The piece is written without node bytes, which also clears their style bit; the two marks in
  // the style word are enough for two anchors.
  WriteCurveGeometry(out, one);
  return true;
}

bool CBezierFigure::Flatten(uint8_t* out, bool ordinaryWhenStraight) const {
  const uint8_t* r = GetRecord();
  const int n = CurveCount(r);
  HFDM store = StoreOrNull();
  if (!out || n < 2) return false;
  std::vector<FDMPOINT> points;
  for (int s = 1; s < n; ++s) {
    uint8_t segment[kBezierSegmentRecordBytes];
    GetSegmentAsBezier(static_cast<int16_t>(s), segment);
    int32_t flat[2 * (kFlattenSteps + 1)];
    const int count = FdmPointListInfo(store, segment, kFlattenSteps + 1, flat);
    if (count == 0) return false;
    // Neighbouring segments share an anchor, so later segments leave out their first point: two
    // segments of 5 points each give 9 points and not 10.
    for (int i = s == 1 ? 0 : 1; i < count; ++i) points.push_back({flat[2 * i], flat[2 * i + 1]});
    if (static_cast<int>(points.size()) > kMaxFlattenedPoints) return false;
  }
  std::memcpy(out, r, kAttributeHeadBytes);
  // The other bits of the kind word pass to the polyline; the kind alone is exchanged.
  const uint16_t kindWord = shared::ReadU16LE(r + kKindWordAt);
  shared::PutU16LE(out + kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(FigureKind::Polyline)));
  uint16_t style =
      static_cast<uint16_t>((CurveStyle(r) & 0x00FF & ~kStyleUserLine) | kCurveTraceShape);
  const CurveData c = ReadCurve(r);
  const bool straight =
      std::all_of(c.controls.begin(), c.controls.end(), [](FDMPOINT p) { return IsZero(p); });
  // A curve without handles has lost nothing by flattening, so on request it becomes an ordinary
  // polyline instead of a trace, closed when its first and last points coincide.
  if (ordinaryWhenStraight && straight) {
    style &= static_cast<uint16_t>(~(kCurveTraceBit9 | kCurvePolylineShapeMask));
    if (SameCurvePoint(points.front(), points.back())) style |= kCurvePolylineClosed;
  }
  PutCurveStyle(out, style);
  shared::PutU16LE(out + kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    PutRecordPoint(out + kListPointsAt + kRecordPointBytes * i, points[i]);
  }
  return FigureRecordTool(store).FinishConvertedRecord(out, r);
}

// ToPolylineInto asks for an ordinary polyline from a straight curve, while ToPolyline below gives
// a trace in both cases.
bool CBezierFigure::ToPolylineInto(uint8_t* out, int*) { return Flatten(out, true); }

std::unique_ptr<uint8_t[]> CBezierFigure::ToPolyline() {
  auto record = std::make_unique<uint8_t[]>(kSimpleRecordCapacity);
  if (!Flatten(record.get(), false)) return nullptr;
  return record;
}

bool CBezierFigure::GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) {
  const uint8_t* r = GetRecord();
  if (!out) return false;
  const FigureKind kind = figures::RecordKindOf(r);
  if (kind == FigureKind::FreeCurve) {
    // The curve points are the record's second point list.
    const uint8_t* second = r + kListPointsAt + kRecordPointBytes * CurveCount(r);
    const int m = shared::ReadU16LE(second);
    if (m < 1 || (CurveStyle(r) & kFreeCurveShapeBits) != 0) return false;
    int best = 0;
    double bestDistance = -1;
    for (int i = 0; i < m; ++i) {
      const FDMPOINT p = ReadRecordPoint(second + 2 + kRecordPointBytes * i);
      const double d = std::hypot(double(p.x) - near.x, double(p.y) - near.y);
      if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    // The nearest curve point counts when it is the first or last of the list; a place nearer to
    // an inner point gives no end. Of equally near points the first one found wins.
    if (best != 0 && best != m - 1) return false;
    *out = ReadRecordPoint(second + 2 + kRecordPointBytes * best);
    return true;
  }
  // For a Bezier curve the candidates are the two anchors of the nearest segment, which may be
  // inner anchors of the curve. At equal distance the later anchor is given.
  const int s = FigureIntersector(StoreOrNull()).NearestBezierSegment(r, near);
  if (s < 1) return false;
  const FDMPOINT a = AnchorAt(s - 1), b = AnchorAt(s);
  const int32_t da = FigureRecordTool::Distance(a, near), db = FigureRecordTool::Distance(b, near);
  *out = da < db ? a : b;
  return true;
}

bool CBezierFigure::JoinRecords(HFDM store, const uint8_t* r, const uint8_t* other, uint8_t* out) {
  if (!r || !other || !out || figures::RecordKindOf(r) != FigureKind::Bezier ||
      figures::RecordKindOf(other) != FigureKind::Bezier) {
    return false;
  }
  const int n = CurveCount(r), m = CurveCount(other);
  // The joined curve has n + m - 1 anchors because the meeting point is kept once; the test lets
  // this reach kMaxAnchors exactly.
  if (n < 1 || m < 1 || n + m >= kMaxAnchors + 2) return false;
  const CurveData a = ReadCurve(r), b = ReadCurve(other);
  CurveData joined;
  joined.anchors = a.anchors;
  // The other curve's first anchor is dropped and its controls are taken unchanged. They are
  // offsets, so its first handle now starts at this curve's last anchor and a small gap between
  // the ends closes without distorting the handle.
  joined.anchors.insert(joined.anchors.end(), b.anchors.begin() + 1, b.anchors.end());
  joined.controls = a.controls;
  joined.controls.insert(joined.controls.end(), b.controls.begin(), b.controls.end());
  const FDMPOINT none{0, 0};
  // The joint's type comes from the handles on its two sides; a curve of a single anchor has none
  // and makes it a corner.
  const uint8_t d = ClassifyNode(a.anchors.back(), n > 1 ? a.controls.back() : none,
                                 m > 1 ? b.controls.front() : none);
  const uint8_t interior = CurveStyleField(r, kInteriorTypeShift);
  // The style word has one value for the inner anchors together. Node bytes become necessary when
  // either curve has them, when the two inner values differ, or when the joint differs from them.
  const bool withNodes = !a.nodes.empty() || !b.nodes.empty() ||
                         interior != CurveStyleField(other, kInteriorTypeShift) || d != interior;
  if (withNodes) {
    if (!a.nodes.empty()) {
      // This curve gives its bytes without the last, then comes the joint, then the other curve's
      // bytes without the first. With n = 3 and m = 4 that is 2 + 1 + 3 = 6, one for each joined
      // anchor.
      joined.nodes.assign(a.nodes.begin(), a.nodes.end() - 1);
    } else {
      joined.nodes.assign(static_cast<size_t>(n - 1), interior);
      // Spelled out as bytes, the first anchor of an open curve carries its end mark and not the
      // inner value.
      if (!CurveClosed(r) && n > 1) joined.nodes[0] = CurveStyleField(r, kFirstTypeShift);
    }
    joined.nodes.push_back(d);
    if (!b.nodes.empty()) {
      joined.nodes.insert(joined.nodes.end(), b.nodes.begin() + 1, b.nodes.end());
    } else {
      for (int i = 1; i < m - 1; ++i)
        joined.nodes.push_back(CurveStyleField(other, kInteriorTypeShift));
      if (m > 1) joined.nodes.push_back(CurveStyleField(other, kLastTypeShift));
    }
  }
  return WriteConvertedCurve(store, r, CurveStyle(r), joined, out);
}

// True means that out holds a usable record, not that it was closed: when the ends lie apart, or
// there are fewer than two anchors, out is a plain copy.
bool CBezierFigure::CloseRecordIfEndsMeet(const uint8_t* record, int32_t tolerance, uint8_t* out) {
  if (!record || !out || figures::RecordKindOf(record) != FigureKind::Bezier) return false;
  std::memmove(out, record, RecordCopyBytes(record));
  const int n = CurveCount(out);
  if (n < 2) return true;
  CurveData c = ReadCurve(out);
  // The difference is taken in 64 bits so that far apart coordinates cannot overflow. The
  // tolerance is inclusive: with 83, ends 83 apart close and ends 84 apart stay open.
  if (std::abs(int64_t{c.anchors.back().x} - c.anchors.front().x) > tolerance ||
      std::abs(int64_t{c.anchors.back().y} - c.anchors.front().y) > tolerance) {
    return true;
  }
  // The ends are made to coincide exactly, as the closed form needs. The last handle is an offset
  // and moves with its anchor.
  c.anchors.back() = c.anchors.front();
  WriteCurveGeometry(out, c);
  PutCurveStyle(out, CurveStyle(out) | kBezierClosed);
  const bool hadNodes = CurveHasNodes(out);
  // The joint needs a byte of its own to be marked as a corner, so the bytes are added first.
  // Bytes that were there before are folded again if they now agree.
  if (!hadNodes && !AddNodeBytesInPlace(out)) return false;
  FigureRecordTool::GetPointTypeBytes(out)[0] = kCornerNode;
  if (hadNodes) CompactNodeBytes(out);
  return true;
}

int CBezierFigure::CompactNodeBytes(uint8_t* record) {
  if (!record || !CurveHasNodes(record)) return 0;
  CurveData c = ReadCurve(record);
  const int n = static_cast<int>(c.anchors.size());
  // Byte 0 of an open curve holds its end mark, so the comparison starts at anchor 1; on a closed
  // curve byte 0 describes the joint and takes part. The last byte is left out in both cases.
  const int start = CurveClosed(record) ? 0 : 1;
  int examined = 0;
  for (int i = start; i <= n - 2; ++i) {
    ++examined;
    // Folding keeps one value for the inner anchors, so a typed anchor or a differing low half
    // stops it. The record is then unchanged and the answer is how many anchors were looked at.
    if ((c.nodes[i] & kNodeTypeMask) != 0 || (c.nodes[i] & 0x0F) != (c.nodes[start] & 0x0F)) {
      return examined;
    }
  }
  // The record layer folds by the same rule; the record only shrinks.
  CompactBezierVertexTypes(record);
  return n / 2;
}

bool CBezierFigure::AddNodeBytesInPlace(uint8_t* record) {
  if (!record) return false;
  if (CurveHasNodes(record)) return true;
  const int n = CurveCount(record);
  // The room is tested before the record is expanded in place: 5 anchors need 6 bytes with the
  // pad, 6 anchors also 6.
  if (CurveLength(record) + n + (n & 1) > static_cast<int>(kSimpleRecordCapacity)) return false;
  ExpandBezierVertexTypes(record);
  return true;
}

bool CBezierFigure::AddNodeBytesInto(const uint8_t* source, uint8_t* out) {
  if (!source || !out) return false;
  std::memmove(out, source, RecordCopyBytes(source));
  return AddNodeBytesInPlace(out);
}

std::unique_ptr<uint8_t[]> CBezierFigure::AddNodeBytes() {
  auto record = std::make_unique<uint8_t[]>(kSimpleRecordCapacity);
  if (!AddNodeBytesInto(GetRecord(), record.get())) return nullptr;
  return record;
}

bool CBezierFigure::Reverse(uint8_t* record) {
  if (!record) return false;
  CurveData c = ReadCurve(record);
  std::reverse(c.anchors.begin(), c.anchors.end());
  // Reversing the flat list turns the segments and swaps leaving and entering at once. Leave 0,
  // enter 1, leave 1, enter 2 becomes enter 2, leave 1, enter 1, leave 0, and since each offset
  // still belongs to the same anchor its value stays.
  std::reverse(c.controls.begin(), c.controls.end());
  std::reverse(c.nodes.begin(), c.nodes.end());
  if (CurveClosed(record) && !c.nodes.empty()) {
    const uint8_t mark = c.nodes.front() & kMarkMask;
    PutCurveStyle(record, static_cast<uint16_t>((CurveStyle(record) & ~kCurveFirstMarkBits) |
                                                mark << kFirstTypeShift));
    c.nodes.front() = c.nodes.back();
    c.nodes.back() = mark;
  }
  // The counts are the same as before, so the geometry fills the same bytes and the data behind it
  // need not move.
  WriteCurveGeometry(record, c);
  return true;
}

bool CBezierFigure::ExplodeToComposite(CCompositeFigure* target) {
  const uint8_t* r = GetRecord();
  if (!target) return false;
  // The target is emptied before the parts are added; a curve with fewer than two anchors leaves
  // it empty and still succeeds.
  StartExplodedComposite(r, target);
  HFDM store = StoreOrNull();
  for (int s = 1; s < CurveCount(r); ++s) {
    // The buffer has a whole record's capacity because the finish step below adds the source's
    // trailing data behind the short segment.
    uint8_t segment[kSimpleRecordCapacity] = {};
    GetSegmentAsBezier(static_cast<int16_t>(s), segment);
    segment[kPlaneAt] = kCurveChildPlane;
    shared::PutU16LE(
        segment + kKindWordAt,
        static_cast<uint16_t>(shared::ReadU16LE(segment + kKindWordAt) & ~kContainerKindBits));
    if (!FigureRecordTool(store).FinishConvertedRecord(segment, r)) return false;
    if (!AppendExplodedPart(target, segment)) return false;
  }
  return true;
}

int CBezierFigure::RotateClosedToPoint(uint8_t* out, FDMPOINT point, int16_t anchor,
                                       int16_t segment) {
  // The start is looked for in this order: the given anchor if the point is exactly on it, the
  // given segment, an anchor found at the point, and last a hit test. The answer is the anchor
  // count of the new curve, or 0.
  const uint8_t* r = GetRecord();
  const int n = CurveCount(r);
  if (!out || n < 2) return 0;
  CurveData c = ReadCurve(r);
  if (anchor >= 0 && anchor < n && SameCurvePoint(c.anchors[anchor], point)) {
    segment = 0;
  } else {
    anchor = -1;
  }
  if (anchor < 0 && segment <= 0) {
    for (int i = 0; i < n && anchor < 0; ++i) {
      if (SameCurvePoint(c.anchors[i], point)) anchor = static_cast<int16_t>(i);
    }
    int part = 0;
    if (anchor < 0 &&
        FdmHitPoint(StoreOrNull(), r, point.x, point.y, 0, &part) == FDM_HIT_SEGMENT) {
      segment = static_cast<int16_t>(part);
    }
  }
  int start = anchor;
  int count = n;
  if (anchor < 0) {
    // No anchor and no segment means the point is not on the curve. A split adds an anchor, so a
    // curve at the limit is refused, while starting at an existing anchor works at that size.
    if (segment < 1 || segment >= n || n >= kMaxRotatedAnchors) return 0;
    SplitCurveSegment(r, &c, segment - 1, point);
    // The split anchor is the computed nearest place and can differ slightly from the point; the
    // curve has to start exactly at the point.
    c.anchors[segment] = point;
    start = segment;
    count = n + 1;
  }
  CurveData rotated;
  if (start == 0) {
    rotated = c;
  } else {
    // Anchors and node bytes by the closed figures' rule; each segment's two
    // control points go with their segment.
    rotated.anchors = OpenClosedListAt(c.anchors, static_cast<size_t>(start));
    if (!c.nodes.empty()) rotated.nodes = OpenClosedListAt(c.nodes, static_cast<size_t>(start));
    // The segments from the start to the end come first, then those before it. With 5 anchors and
    // start 2, controls 4 to 7 are followed by 0 to 3, so 4 segments remain 4.
    rotated.controls.assign(c.controls.begin() + 2 * start, c.controls.begin() + 2 * (count - 1));
    rotated.controls.insert(rotated.controls.end(), c.controls.begin(),
                            c.controls.begin() + 2 * start);
  }
  // The opened ends relate no two handles: no node type and no mark.
  if (!rotated.nodes.empty()) rotated.nodes.front() = rotated.nodes.back() = 0;
  if (!WriteConvertedCurve(StoreOrNull(), r, CurveStyle(r), rotated, out)) return 0;
  return CurveCount(out);
}

uint8_t CBezierFigure::ClassifyNode(FDMPOINT anchor, FDMPOINT incoming, FDMPOINT outgoing) {
  // A missing handle has no direction to compare, so the anchor is a corner.
  if (IsZero(incoming) || IsZero(outgoing)) return kCornerNode;
  const FDMPOINT in{anchor.x + incoming.x, anchor.y + incoming.y};
  const FDMPOINT out{anchor.x + outgoing.x, anchor.y + outgoing.y};
  const int difference = AngleDifference(VectorAngle(anchor, in), VectorAngle(anchor, out));
  // Handles in exactly opposite directions make a plain node, whatever their lengths: (-10, 0) and
  // (20, 0) do, (-10, 0) and (0, 20) make a corner.
  return difference == shared::kHalfTurn ? kPlainNode : kCornerNode;
}

bool CBezierFigure::IsTangentJoin(const uint8_t* record, int i) {
  if (!record) return false;
  const CurveData c = ReadCurve(record);
  const int n = static_cast<int>(c.anchors.size());
  const bool closed = CurveClosed(record);
  // The last anchor is left out, as on a closed curve it stands for anchor 0, and anchor 0 has two
  // sides just on a closed curve.
  if (n < 3 || i < 0 || i > n - 2 || (i == 0 && !closed)) return false;
  const int previousSegment = i > 0 ? i - 1 : n - 2;
  const FDMPOINT incoming = c.controls[2 * previousSegment + 1];
  const FDMPOINT outgoing = c.controls[2 * i];
  // A tangent join has a handle on one side and none on the other; with both or neither it is a
  // matter for ClassifyNode.
  if (IsZero(incoming) == IsZero(outgoing)) return false;
  const FDMPOINT anchor = c.anchors[i];
  // The straight side, the far anchor of that segment and the other handle.
  const bool straightBefore = IsZero(incoming);
  const int straightSegment = straightBefore ? previousSegment : i;
  const FDMPOINT far = straightBefore ? c.anchors[previousSegment] : c.anchors[i + 1];
  const FDMPOINT handle = straightBefore ? outgoing : incoming;
  if (!SegmentStraight(c, straightSegment) || SameCurvePoint(anchor, far)) return false;
  // The handle mirrored through the anchor must point at the far end of the straight segment. With
  // the far anchor at (0, 0), the anchor at (10, 0) and an outgoing handle (5, 0), the mirrored
  // point (5, 0) lies in that direction and the join is tangent.
  const FDMPOINT opposite{anchor.x - handle.x, anchor.y - handle.y};
  return AngleDifference(VectorAngle(anchor, far), VectorAngle(anchor, opposite)) <=
         kTangentTolerance;
}

bool CBezierFigure::AlignHandle(FDMPOINT anchor, FDMPOINT through, FDMPOINT* handle) const {
  if (!handle || SameCurvePoint(anchor, through)) return false;
  // The handle, given as an absolute point, is turned about the anchor until it points directly
  // away from through: for anchor (10, 0) and through (0, 0) it aims at (20, 0). Coinciding points
  // give no direction and are refused above.
  const FDMPOINT away{2 * anchor.x - through.x, 2 * anchor.y - through.y};
  const int turn = VectorAngle(anchor, away) - VectorAngle(anchor, *handle);
  FDMMATRIX matrix;
  FigureRecordTool::MakeRotation(&matrix, turn, anchor);
  return FigureRecordTool(StoreOrNull()).TransformPoints(handle, 1, &matrix) != 0;
}

int CBezierFigure::ListedAnchorCount() const {
  const int n = AnchorCount();
  // The repeated anchor is left out of the listing. FillInfo and ApplyInfo both go by this count,
  // so their entries stay matched.
  if (IsClosed() && n > 1 && SameCurvePoint(AnchorAt(0), AnchorAt(n - 1))) return n - 1;
  return n;
}

int32_t CBezierFigure::LengthFromUser(double length) const {
  // The document converts lengths one way only; its scale is read off a
  // long reference length, so that the inverse loses no precision.
  constexpr int32_t kReferenceLength = 1 << 20;
  // The scale is user length per unit: at 0.5, a user length of 10 becomes 20 units.
  const double userPerUnit = Document()->LengthToUser(kReferenceLength) / kReferenceLength;
  return RoundToInt32(length / userPerUnit);
}

int CBezierFigure::FillInfo(CShapeInfo* info, int16_t part) {
  const int answer = CFigureObject::FillInfo(info, part);
  if (answer == 0 || (part != kInfoAll && part != kInfoGeometry)) return answer;
  // The arrays are cleared first so that entries beyond this curve's anchors do not keep older
  // values.
  std::fill(std::begin(info->m_vertices), std::end(info->m_vertices), CShapeInfo::Pair{});
  std::fill(std::begin(info->m_handles), std::end(info->m_handles), CShapeInfo::Pair{});
  const CurveData c = ReadCurve(GetRecord());
  const int n = static_cast<int>(c.anchors.size());
  const int count = ListedAnchorCount();
  info->m_vertexCount = count;
  IFigureDocument* document = Document();
  for (int i = 0; i < count; ++i) {
    info->m_vertices[i] = {document->ToUserXReal(c.anchors[i].x),
                           document->ToUserYReal(c.anchors[i].y)};
  }
  auto asLengths = [document](FDMPOINT p) {
    return CShapeInfo::Pair{document->LengthToUser(p.x), document->LengthToUser(p.y)};
  };
  const bool repeatsFirst = count == n - 1;
  if (repeatsFirst) info->m_handles[0] = asLengths(c.controls.back());
  // Entry 2 * i is the handle entering anchor i and 2 * i + 1 the one leaving it, so control j
  // lands at j + 1 and entry 0 is left for the joint. A closed curve of 5 anchors lists 4, and its
  // last control, entry 8, is moved to entry 0.
  for (size_t i = 0; i < c.controls.size(); ++i) info->m_handles[i + 1] = asLengths(c.controls[i]);
  // The repeated anchor's incoming handle is listed as anchor 0's.
  if (repeatsFirst) info->m_handles[2 * count] = {};
  return answer;
}

bool CBezierFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  IFigureDocument* document = Document();
  const CShapeInfo& current = *document->GetShapeInfo();
  // A change of the overall geometry is applied by itself; the single points are not compared in
  // that case.
  if (HasGeometryChanged(snapshot, current)) return ApplyGeometry(snapshot, current);
  uint8_t* r = GetRecord();
  CurveData c = ReadCurve(r);
  const int n = static_cast<int>(c.anchors.size());
  const int count = ListedAnchorCount();
  const bool repeatsFirst = count == n - 1;
  constexpr int kMoved = 1, kIncomingChanged = 2, kOutgoingChanged = 4;
  std::vector<int> changes(static_cast<size_t>(n), 0);
  auto applyLength = [&](const CShapeInfo::Pair& now, const CShapeInfo::Pair& before,
                         FDMPOINT* control) {
    bool changed = false;
    // Values the user left alone are not converted back, so they do not pick up rounding.
    if (now.x != before.x) control->x = LengthFromUser(now.x), changed = true;
    if (now.y != before.y) control->y = LengthFromUser(now.y), changed = true;
    return changed;
  };
  for (int i = 0; i < count; ++i) {
    const CShapeInfo::Pair& now = current.m_vertices[i];
    const CShapeInfo::Pair& before = snapshot.m_vertices[i];
    if (now.x != before.x) c.anchors[i].x = document->FromUserX(now.x), changes[i] |= kMoved;
    if (now.y != before.y) c.anchors[i].y = document->FromUserY(now.y), changes[i] |= kMoved;
    if (i == 0 && repeatsFirst) c.anchors[n - 1] = c.anchors[0];
    // The entries follow FillInfo's order: for anchor 2, entry 4 goes to control 3 and entry 5 to
    // control 4.
    if (i >= 1 && applyLength(current.m_handles[2 * i], snapshot.m_handles[2 * i],
                              &c.controls[2 * (i - 1) + 1])) {
      changes[i] |= kIncomingChanged;
    }
    if (i == 0 && repeatsFirst) {
      const CShapeInfo::Pair& entry = current.m_handles[0];
      c.controls.back() = {LengthFromUser(entry.x), LengthFromUser(entry.y)};
      changes[0] |= kIncomingChanged;
    }
    if (i < n - 1 && applyLength(current.m_handles[2 * i + 1], snapshot.m_handles[2 * i + 1],
                                 &c.controls[2 * i])) {
      changes[i] |= kOutgoingChanged;
    }
  }
  WriteCurveGeometry(r, c);
  // Types are set per anchor below, which needs a byte for each; CompactNodeBytes folds them again
  // at the end if they agree.
  if (!AddNodeBytesInPlace(r)) return false;
  const int last = repeatsFirst ? n - 1 : n;
  // The types are settled for the changed handles before the moved anchors are treated, because
  // KeepSmoothAfterMove reads them to decide which handles to turn.
  for (int i = 0; i < last; ++i) {
    if (changes[i] & (kIncomingChanged | kOutgoingChanged)) {
      UpdateNodesAfterHandleChange(r, i, changes[i] & kIncomingChanged,
                                   changes[i] & kOutgoingChanged);
    }
  }
  for (int i = 0; i < last; ++i) {
    if ((changes[i] & kMoved) && !KeepSmoothAfterMove(r, i)) return false;
  }
  CompactNodeBytes(r);
  return true;
}

void CBezierFigure::UpdateNodesAfterHandleChange(uint8_t* record, int i, bool incoming,
                                                 bool outgoing) const {
  const CurveData c = ReadCurve(record);
  const int n = static_cast<int>(c.anchors.size());
  const bool closed = CurveClosed(record);
  if (n < 2 || (i == 0 && !closed)) return;
  uint8_t* nodes = FigureRecordTool::GetPointTypeBytes(record);
  const int previous = i > 0 ? i - 1 : n - 2;
  const int next = closed && i + 1 == n - 1 ? 0 : i + 1;  // the repeat stands for 0
  const int previousSegment = i > 0 ? i - 1 : n - 2;
  const FDMPOINT in = c.controls[2 * previousSegment + 1];
  if (i < n - 1) {
    // The tangent test has to come first: such an anchor lacks one handle, and ClassifyNode would
    // call it a corner.
    nodes[i] =
        IsTangentJoin(record, i) ? kSmoothNode : ClassifyNode(c.anchors[i], in, c.controls[2 * i]);
  }
  auto neighbour = [&](int j, FDMPOINT handle) {
    if (j < 0 || j >= n) return;
    // A handle at the far end bends the segment, so a neighbour that was smooth against a straight
    // side becomes a corner. Without the handle the segment may be straight again, and the
    // neighbour becomes smooth if its own handle lines up.
    if (!IsZero(handle)) {
      if (CurveSmooth(c, j)) nodes[j] = kCornerNode;
    } else if (IsTangentJoin(record, j)) {
      nodes[j] = kSmoothNode;
    }
  };
  if (incoming) neighbour(previous, in);
  if (outgoing && i < n - 1) neighbour(next, c.controls[2 * i]);
}

bool CBezierFigure::KeepSmoothAfterMove(uint8_t* record, int i) const {
  CurveData c = ReadCurve(record);
  const int n = static_cast<int>(c.anchors.size());
  const bool closed = CurveClosed(record);
  if (n < 2 || (i == 0 && !closed)) return true;
  const int previous = i > 0 ? i - 1 : n - 2;
  const int previousSegment = previous;  // the segment from previous to i
  const bool hasNext = i < n - 1;
  // Handles as absolute points, turned about their anchors.
  auto turn = [&](int anchor, FDMPOINT through, FDMPOINT* offset) {
    FDMPOINT handle{c.anchors[anchor].x + offset->x, c.anchors[anchor].y + offset->y};
    if (!AlignHandle(c.anchors[anchor], through, &handle)) return false;
    *offset = Offset(handle, c.anchors[anchor]);
    return true;
  };
  FDMPOINT& in = c.controls[2 * previousSegment + 1];
  if (CurveSmooth(c, i) && hasNext) {
    FDMPOINT& out = c.controls[2 * i];
    // A handle is turned when the other side has none, so it continues the line to the neighbour
    // there. If that neighbour has the same position there is no direction; the answer is false
    // and, as writing comes last, the record is unchanged.
    if (IsZero(in) && !IsZero(out) && !turn(i, c.anchors[previous], &out)) return false;
    if (IsZero(out) && !IsZero(in) && !turn(i, c.anchors[i + 1], &in)) return false;
  }
  // The previous anchor's straight outgoing side points at i: its incoming
  // handle continues it; likewise the next anchor's incoming side.
  const int beforePrevious = previous > 0 ? previous - 1 : (closed ? n - 2 : -1);
  if (CurveSmooth(c, previous) && SegmentStraight(c, previousSegment) && beforePrevious >= 0 &&
      !turn(previous, c.anchors[i], &c.controls[2 * beforePrevious + 1])) {
    return false;
  }
  const int next = closed && i + 1 == n - 1 ? 0 : i + 1;  // the repeat stands for 0
  // The end of an open curve has no leaving handle and is left out. In a closed curve of 5
  // anchors, moving anchor 3 gives next 4, which is taken as 0, so the handle leaving the joint is
  // turned.
  if (hasNext && next < n - 1 && CurveSmooth(c, next) && SegmentStraight(c, i) &&
      !turn(next, c.anchors[i], &c.controls[2 * next])) {
    return false;
  }
  WriteCurveGeometry(record, c);
  return true;
}

bool CBezierFigure::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                              const FDMRECT* area, int16_t mode) {
  if (!area) return false;
  FigureSplitter splitter(Store());
  // The lists are committed after the split has succeeded, so a failed split does not reach the
  // composites. A null composite is passed on as a null record.
  return splitter.SplitBezier(GetRecord(), *area, mode) &&
         splitter.CommitLists(inside ? inside->GetRecord() : nullptr,
                              outside ? outside->GetRecord() : nullptr);
}
