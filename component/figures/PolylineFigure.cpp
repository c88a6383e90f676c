/*
 * Reads, edits and converts polylines kept as packed byte records: a head, a style word, a count,
 * the points and, where the style says so, one mark byte per vertex. The helpers at the top decode
 * the style and points, and the methods build on them. Edits that keep the size write into the
 * record directly. Conversions such as joining and rotating gather points and marks in vectors and
 * pass them to WritePolylineRecord, which checks the room and has FigureRecordTool finish the
 * record. Count, style bits, mark bytes and length describe one layout, so a change to one must be
 * matched in the others.
 */
#include "figures/PolylineFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "figures/BezierFigure.h"
#include "figures/ClosedRotation.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "shell/services/DocumentError.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/FigureSplitter.h"
#include "geometry/LineGeometry.h"
#include "geometry/PolylineGeometry.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "geometry/TraceSmoother.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using namespace figures;
using shared::FigureKind;

namespace {

// These two bits form one field, not two flags: 0x0400 and 0x0800 both mean closed, while both
// bits together mean a trace. Testing a single bit would take a trace for a closed polyline.
constexpr uint16_t kPolylineShapeMask = 0x0C00;
constexpr uint16_t kPolylineShapeClosed = 0x0400;
constexpr uint16_t kPolylineShapeClosedToo = 0x0800;
constexpr uint16_t kPolylineShapeTrace = 0x0C00;
// The mark shared by the vertices of a record without per-vertex bytes. PolylineCommonMark shifts
// it down by kFirstTypeShift, so the mask and that shift have to stay in step.
constexpr uint16_t kPolylineMarkMask = 0x0300;
constexpr uint16_t kPolylineLineStyleBits = kStyleLineMask | kStyleUserLine;
// Also the highest mark SetVertexMark accepts.
constexpr uint8_t kPolylineInsertedMark = 2;
// Two control points of 8 bytes for the segment between two neighbouring vertices.
constexpr int kBezierControlPairBytes = 16;
constexpr int32_t kPolylineSameSpotTolerance = 0;

uint16_t PolylineStyle(const uint8_t* r) { return shared::ReadU16LE(r + kStyleAt); }
void PutPolylineStyle(uint8_t* r, uint16_t s) { shared::PutU16LE(r + kStyleAt, s); }
int PolylineCount(const uint8_t* r) { return shared::ReadU16LE(r + kCountAt); }
uint16_t PolylineLength(const uint8_t* r) { return shared::ReadU16LE(r + kLengthAt); }
// Tells whether mark bytes follow the points. Their place depends on the count, so code that
// changes the count must move them as well.
bool PolylineHasBytes(const uint8_t* r) { return (PolylineStyle(r) & kStyleVertexArray) != 0; }
uint8_t PolylineCommonMark(const uint8_t* r) {
  return static_cast<uint8_t>((PolylineStyle(r) & kPolylineMarkMask) >> kFirstTypeShift);
}
// Compares the whole field, because a trace (0x0C00) contains both closed bits.
bool PolylineShapeClosed(const uint8_t* r) {
  const uint16_t shape = PolylineStyle(r) & kPolylineShapeMask;
  return shape == kPolylineShapeClosed || shape == kPolylineShapeClosedToo;
}
bool PolylineShapeTrace(const uint8_t* r) {
  return (PolylineStyle(r) & kPolylineShapeMask) == kPolylineShapeTrace;
}
bool IsPolylineRecord(const uint8_t* r) { return figures::RecordKindOf(r) == FigureKind::Polyline; }

FDMPOINT ReadPolylinePoint(const uint8_t* r, int i) {
  return ReadRecordPoint(r + kListPointsAt + kRecordPointBytes * i);
}
void PutPolylinePoint(uint8_t* r, int i, FDMPOINT p) {
  PutRecordPoint(r + kListPointsAt + kRecordPointBytes * i, p);
}
bool SamePolylinePoint(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }
std::vector<FDMPOINT> ReadPolylinePoints(const uint8_t* r) {
  std::vector<FDMPOINT> points(static_cast<size_t>(PolylineCount(r)));
  for (size_t i = 0; i < points.size(); ++i) points[i] = ReadPolylinePoint(r, static_cast<int>(i));
  return points;
}

// The per-vertex bytes, or the bytes the common mark stands for.
std::vector<uint8_t> PolylineMarks(const uint8_t* r) {
  const int n = PolylineCount(r);
  if (PolylineHasBytes(r)) {
    // The bytes start right behind the last point, without a gap.
    const uint8_t* bytes = r + kListPointsAt + kRecordPointBytes * n;
    return std::vector<uint8_t>(bytes, bytes + n);
  }
  std::vector<uint8_t> marks(static_cast<size_t>(n), PolylineCommonMark(r));
  if (n == 0) return marks;
  // The common mark does not reach the ends: the last vertex reads as 0, and so does the first of
  // a polyline that is not closed. With common mark 1 and five vertices, a closed record gives 1 1
  // 1 1 0 and an open one 0 1 1 1 0.
  if (!PolylineShapeClosed(r)) marks.front() = 0;
  marks.back() = 0;
  return marks;
}

// Writes a polyline into out: the 16-byte head of headSource with the
// given style, the points, the per-vertex bytes (when marks is not null)
// with their pad byte, then the conversion finish from finishSource (user
// line style, length, attached data).
bool WritePolylineRecord(HFDM store, const uint8_t* headSource, uint16_t style,
                         const std::vector<FDMPOINT>& points, const std::vector<uint8_t>* marks,
                         const uint8_t* finishSource, uint8_t* out) {
  // marks, when given, must have one entry per point, since the size check and the pad position
  // are both worked out from the number of points.
  const size_t n = points.size();
  const size_t geometry = kListPointsAt + kRecordPointBytes * n;
  // The mark bytes are padded to an even number: five points take 6 bytes, four take 4.
  const size_t bytes = marks ? n + (n & 1) : 0;
  // Covers the points and marks before anything is written. The tail comes later, so the answer of
  // FinishConvertedRecord has to be passed on too.
  if (geometry + bytes > kSimpleRecordCapacity) return false;
  std::memmove(out, headSource, kAttributeHeadBytes);
  // The style bit follows marks, whatever the caller's style says, so a style copied from a record
  // of the other form still matches what is written.
  style = marks ? (style | kStyleVertexArray) : (style & ~kStyleVertexArray);
  PutPolylineStyle(out, style);
  shared::PutU16LE(out + kCountAt, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) PutPolylinePoint(out, static_cast<int>(i), points[i]);
  if (marks) {
    std::copy(marks->begin(), marks->end(), out + geometry);
    if (n & 1) out[geometry + n] = 0;
  }
  return FigureRecordTool(store).FinishConvertedRecord(out, finishSource);
}

// Inserts point as vertex k (byte 2 where the record has bytes), moving the
// tail (user line style, attached data) by the growth. The caller checked
// the room.
void InsertPolylinePoint(uint8_t* r, int k, FDMPOINT point, int growth) {
  // Count, length and tail offset are taken from the old layout before anything moves. The parts
  // are then shifted from the back forward (tail, mark bytes, points), so no part overwrites one
  // that has yet to move.
  const int n = PolylineCount(r);
  const uint16_t length = PolylineLength(r);
  const int pointsEnd = kListPointsAt + kRecordPointBytes * n;
  const int tailAt = UserLineStyleOffset(r);
  FigureRecordTool::ShiftBytes(r + tailAt, growth, length - tailAt);
  if (PolylineHasBytes(r)) {
    uint8_t* bytes = r + pointsEnd;
    FigureRecordTool::ShiftBytes(bytes, kRecordPointBytes, n);
    bytes += kRecordPointBytes;
    // The mark bytes have already made room for the new point; now those from k on move one
    // further to open the gap for the new mark.
    FigureRecordTool::ShiftBytes(bytes + k, 1, n - k);
    bytes[k] = kPolylineInsertedMark;
    // A pad byte is needed when the new count is odd. Going from 4 to 5 vertices writes it at
    // bytes[5]; going from 5 to 6 uses the old pad byte for a mark.
    if (((n + 1) & 1) != 0) bytes[n + 1] = 0;
  }
  uint8_t* at = r + kListPointsAt + kRecordPointBytes * k;
  FigureRecordTool::ShiftBytes(at, kRecordPointBytes, kRecordPointBytes * (n - k));
  PutPolylinePoint(r, k, point);
  shared::PutU16LE(r + kLengthAt, static_cast<uint16_t>(length + growth));
  shared::PutU16LE(r + kCountAt, static_cast<uint16_t>(n + 1));
  // An offset of 0 means there is no attached data and must stay 0; another value has to follow
  // the shifted tail.
  const uint16_t attached = shared::ReadU16LE(r + kAttachedOffsetAt);
  if (attached != 0)
    shared::PutU16LE(r + kAttachedOffsetAt, static_cast<uint16_t>(attached + growth));
}

// The bytes a new vertex adds: 8 for its point and, with per-vertex bytes,
// 2 more when the count is even (its byte and a new pad byte).
int PolylineInsertGrowth(const uint8_t* r) {
  if (!PolylineHasBytes(r)) return kRecordPointBytes;
  // With 4 vertices the growth is 10 bytes; with 5 it is 8, because the pad byte already there
  // makes room for the new mark.
  return (PolylineCount(r) & 1) == 0 ? kRecordPointBytes + 2 : kRecordPointBytes;
}

// The smoothing limits of a document's trace settings; false when the
// document keeps none or cannot convert them.
bool PolylineTraceLimits(const IFigureDocument* document, TraceLimits* limits) {
  TraceSettingsRecord settings;
  if (!document || !document->GetTraceSettings(&settings)) return false;
  return TraceSmoother::LimitsFrom(
      settings,
      [document](double mm, int32_t* out) { return document->ScreenMmToDocLength(mm, out); },
      limits);
}

}  // namespace

IMPLEMENT_DYNAMIC(CPolylineFigure, CFigureObject)

CPolylineFigure::CPolylineFigure() { InitRecord(static_cast<int>(FigureKind::Polyline)); }

bool CPolylineFigure::IsClosed() const { return PolylineShapeClosed(GetRecord()); }
bool CPolylineFigure::IsTrace() const { return PolylineShapeTrace(GetRecord()); }
// Moves the one vertex named and ignores an index out of range. A closed polyline can store its
// start point twice, so keeping both copies together takes a call for index 0 and one for the last
// index.
void CPolylineFigure::MovePoint(FDMPOINT delta, int16_t index) {
  if (index < 0 || index >= AnchorCount()) return;
  const FDMPOINT p = AnchorAt(index);
  PutPolylinePoint(GetRecord(), index, FDMPOINT{p.x + delta.x, p.y + delta.y});
}

// Copies the range together with the neighbour on either side where there is one, and adds to list
// where the range sits inside the copy. With ten points, first 3 and count 2, points 2 to 5 are
// copied and the entry is first 1, count 2. Just the points and the count are written to out; its
// head, style and length are the caller's business.
bool CPolylineFigure::ExtractPointRange(const PointRange& range, uint8_t* out,
                                        PointRangeList* list) {
  const int n = AnchorCount();
  if (!out || !list || range.first < 0 || range.count < 1 || range.first + range.count > n) {
    return false;
  }
  const int from = range.first >= 1 ? range.first - 1 : 0;
  // first + count is the index just behind the range, so it names the following neighbour. The
  // minimum drops that neighbour when the range reaches the last point.
  const int to = std::min(n - 1, range.first + range.count);
  for (int i = from; i <= to; ++i) PutPolylinePoint(out, i - from, AnchorAt(i));
  shared::PutU16LE(out + kCountAt, static_cast<uint16_t>(to - from + 1));
  auto place = std::make_unique<PointRange>();
  place->first = static_cast<int16_t>(range.first >= 1 ? 1 : 0);
  place->count = range.count;
  // release() hands the range over to the list, which holds it from here on.
  list->push_back(place.release());
  return true;
}

// The base class fills the outputs first, and they are overwritten where this polyline has a
// better answer. At the ends of an open polyline the direction without a neighbour keeps the
// base's value.
void CPolylineFigure::GetVertexDirections(const CSelectionItem* item, FDMPOINT* position,
                                          double* toPrevious, double* toNext) {
  CFigureObject::GetVertexDirections(item, position, toPrevious, toNext);
  const int n = AnchorCount();
  const int k = item ? item->GetCurrentVertex() : -1;
  if (k < 0 || k >= n) return;
  const FDMPOINT vertex = AnchorAt(k);
  if (position) *position = vertex;
  int previous = k - 1;
  int next = k + 1;
  // In a closed polyline the last point repeats the first, so the neighbour lies one step past the
  // copy. With five points, vertex 0 looks back to 3 and vertex 4 looks on to 1; the copy itself
  // would give a segment of no length.
  if (IsClosed() && k == 0) previous = n - 2;
  if (IsClosed() && k == n - 1) next = 1;
  if (toPrevious && previous >= 0 && previous < n) {
    *toPrevious = SegmentDirection(vertex, AnchorAt(previous));
  }
  if (toNext && next >= 0 && next < n) *toNext = SegmentDirection(vertex, AnchorAt(next));
}

// Puts a new vertex before the item's current one, at the place on the polyline nearest to at. A
// full record is reported through ThrowDocumentError before anything is changed.
bool CPolylineFigure::InsertVertex(FDMPOINT at, CSelectionItem* item) {
  uint8_t* r = GetRecord();
  const int growth = PolylineInsertGrowth(r);
  if (AnchorCount() >= kMaxEditedPoints ||
      PolylineLength(r) + growth >= static_cast<int>(kSimpleRecordCapacity)) {
    ThrowDocumentError(kPolylineFullError);
  }
  // A missing item gives 0 and leaves through the next test, so item can be used below without
  // another check. An index equal to the count appends behind the last vertex.
  const int k = item ? item->GetCurrentVertex() : 0;
  if (k <= 0 || k > AnchorCount()) return false;
  FDMPOINT point;
  if (!GetNearestPoint(&point, at)) return false;
  // The item is asked before the record is touched, so a refusal leaves the polyline as it was.
  if (!item->TakeInsertedVertex(static_cast<int16_t>(k))) return false;
  InsertPolylinePoint(r, k, point, growth);
  return true;
}

// Decodes the points into a list for the geometry routine. The callers here take a negative answer
// to mean that no segment was found and then leave a and b unread.
int CPolylineFigure::NearestSegment(FDMPOINT near, FDMPOINT* a, FDMPOINT* b) const {
  const std::vector<FDMPOINT> points = ReadPolylinePoints(GetRecord());
  return NearestPolygonSegment(near, a, b, static_cast<int>(points.size()), points.data());
}

// The search runs over the complete vertex list, so an inner vertex can be the answer as well as
// the first or last.
bool CPolylineFigure::GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) {
  const std::vector<FDMPOINT> points = ReadPolylinePoints(GetRecord());
  const int index = NearestPointInList(near, static_cast<int>(points.size()), points.data());
  if (!out || index < 0) return false;
  *out = points[index];
  return true;
}

bool CPolylineFigure::GetMidPoint(FDMPOINT* out, FDMPOINT near) {
  FDMPOINT a, b;
  if (!out || NearestSegment(near, &a, &b) < 0) return false;
  // Added in 64 bits because two coordinates of 2,000,000,000 exceed 32 bits as a sum, though
  // their middle fits. The division truncates toward zero, so -3 and 0 give -1.
  out->x = static_cast<int32_t>((int64_t{a.x} + b.x) / 2);
  out->y = static_cast<int32_t>((int64_t{a.y} + b.y) / 2);
  return true;
}

// Projects near onto the line through its nearest segment. When the foot falls beyond the
// segment's ends, the nearest vertex is given instead, so the answer stays on the polyline.
bool CPolylineFigure::GetNearestPoint(FDMPOINT* out, FDMPOINT near) {
  FDMPOINT a, b, foot;
  if (!out || NearestSegment(near, &a, &b) < 0) return false;
  if (FootOfPerpendicular(a, b, near, &foot) != 0) return false;
  if (!PointWithinSegmentBox(foot, a, b)) return GetNearestEndPoint(out, near);
  *out = foot;
  return true;
}

// Drops a perpendicular from the point from onto the segment nearest to near; the two points play
// different parts. It fails when from already hits the figure within kHitTolerance. limit is a
// switch, not a distance: nonzero demands a foot inside the segment, 0 also accepts one on its
// extension.
bool CPolylineFigure::GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from, int limit) {
  int part = 0;
  if (!out || FdmHitPoint(StoreOrNull(), GetRecord(), from.x, from.y, kHitTolerance, &part) !=
                  FDM_HIT_NONE) {
    return false;
  }
  FDMPOINT a, b, foot;
  if (NearestSegment(near, &a, &b) < 0) return false;
  if (FootOfPerpendicular(a, b, from, &foot) != 0) return false;
  if (limit && !PointWithinSegmentBox(foot, a, b)) return false;
  *out = foot;
  return true;
}

// Appends other to r, dropping other's first point as the shared one without comparing it, so the
// caller must see that the records meet there. Style, line style and attached data come from r.
bool CPolylineFigure::JoinRecords(HFDM store, const uint8_t* r, const uint8_t* other,
                                  uint8_t* out) {
  if (!r || !other || !out || !IsPolylineRecord(r) || !IsPolylineRecord(other)) return false;
  const int n = PolylineCount(r);
  const int m = PolylineCount(other);
  // The result has n + m - 1 points, so this test allows up to kMaxJoinedPoints of them.
  if (n < 1 || m < 1 || n + m >= kMaxJoinedPoints + 2) return false;
  std::vector<FDMPOINT> points = ReadPolylinePoints(r);
  const std::vector<FDMPOINT> tail = ReadPolylinePoints(other);
  points.insert(points.end(), tail.begin() + 1, tail.end());

  // One common mark can describe the result if neither record has bytes and their common marks
  // agree. Otherwise both are expanded to bytes.
  const bool withBytes = PolylineHasBytes(r) || PolylineHasBytes(other) ||
                         PolylineCommonMark(r) != PolylineCommonMark(other);
  if (!withBytes) {
    return WritePolylineRecord(store, r, PolylineStyle(r), points, nullptr, r, out);
  }
  std::vector<uint8_t> marks = PolylineMarks(r);
  // The shared vertex is written once, with mark 0 in place of what either record had there. Marks
  // 0 1 0 joined to 0 2 2 0 give 0 1 0 2 2 0, six marks for six points.
  marks.back() = 0;  // the joining vertex
  const std::vector<uint8_t> otherMarks = PolylineMarks(other);
  marks.insert(marks.end(), otherMarks.begin() + 1, otherMarks.end());
  return WritePolylineRecord(store, r, PolylineStyle(r), points, &marks, r, out);
}

// Copies the record to out and closes the copy when its ends lie within tolerance. True means that
// out holds a usable record, not that it was closed; traces and records of fewer than two points
// are copied unchanged.
bool CPolylineFigure::CloseRecordIfEndsMeet(const uint8_t* record, int32_t tolerance,
                                            uint8_t* out) {
  if (!record || !out || !IsPolylineRecord(record)) return false;
  std::memmove(out, record, RecordCopyBytes(record));
  const int n = PolylineCount(out);
  if (n < 2 || PolylineShapeTrace(out)) return true;
  const FDMPOINT first = ReadPolylinePoint(out, 0);
  const FDMPOINT last = ReadPolylinePoint(out, n - 1);
  // The distance is taken per axis, with the tolerance itself still accepted. Widening to 64 bits
  // first keeps the difference of far apart coordinates from overflowing.
  if (std::abs(int64_t{last.x} - first.x) > tolerance ||
      std::abs(int64_t{last.y} - first.y) > tolerance) {
    return true;
  }
  // The last point is set exactly onto the first, because RepeatsFirstPoint and the rotation
  // compare coordinates for equality.
  PutPolylinePoint(out, n - 1, first);
  PutPolylineStyle(out, static_cast<uint16_t>((PolylineStyle(out) & ~kPolylineShapeMask) |
                                              kPolylineShapeClosed));
  if (!PolylineHasBytes(out)) {
    // With common mark 0 the vertices read as 0 whether open or closed, so no bytes are needed.
    if (PolylineCommonMark(out) == 0) return true;
    if (!AddVertexBytesInPlace(out)) return false;
  }
  // An open record without bytes reads its first mark as 0, a closed one as the common mark.
  // Writing 0 keeps closing from changing the start vertex.
  FigureRecordTool::GetPointTypeBytes(out)[0] = 0;
  // The answer is ignored on purpose: the record is complete with or without its bytes.
  CompactVertexBytes(out);
  return true;
}

bool CPolylineFigure::CompactVertexBytes(uint8_t* record) {
  if (!record || !PolylineHasBytes(record)) return false;
  return CompactPolylineVertexTypes(record);
}

// Grows the record where it lies, so its buffer must have kSimpleRecordCapacity bytes, whatever
// the present length. Five vertices need 6 more bytes, pad included. A record that already has
// bytes counts as success.
bool CPolylineFigure::AddVertexBytesInPlace(uint8_t* record) {
  if (!record) return false;
  if (PolylineHasBytes(record)) return true;
  const int n = PolylineCount(record);
  if (PolylineLength(record) + n + (n & 1) > static_cast<int>(kSimpleRecordCapacity)) {
    return false;
  }
  ExpandPolylineVertexTypes(record);
  return true;
}

// Leaves source alone and writes the expanded form to out, which needs room for
// kSimpleRecordCapacity bytes. The marks come from PolylineMarks, so the ends get 0 by the same
// rule.
bool CPolylineFigure::AddVertexBytesInto(const uint8_t* source, uint8_t* out) {
  if (!source || !out) return false;
  if (PolylineHasBytes(source)) {
    std::memmove(out, source, RecordCopyBytes(source));
    return true;
  }
  std::vector<uint8_t> marks = PolylineMarks(source);
  return WritePolylineRecord(StoreOrNull(), source, PolylineStyle(source),
                             ReadPolylinePoints(source), &marks, source, out);
}

// Gives the caller a new record of its own; the figure's record is not changed. Null means the
// expanded form did not fit.
std::unique_ptr<uint8_t[]> CPolylineFigure::AddVertexBytes() {
  auto record = std::make_unique<uint8_t[]>(kSimpleRecordCapacity);
  if (!AddVertexBytesInto(GetRecord(), record.get())) return nullptr;
  return record;
}

// Setting one mark first gives the whole record per-vertex bytes, so the record may grow and needs
// a buffer of full capacity. Values outside 0 to 2 and bad indices are refused before that.
bool CPolylineFigure::SetVertexMark(uint8_t* record, int16_t index, int16_t value) {
  if (!record || value < 0 || value > 2 || index < 0 || index >= PolylineCount(record)) {
    return false;
  }
  if (!AddVertexBytesInPlace(record)) return false;
  FigureRecordTool::GetPointTypeBytes(record)[index] = static_cast<uint8_t>(value);
  return true;
}

bool CPolylineFigure::Reverse(uint8_t* record) {
  if (!record) return false;
  std::vector<FDMPOINT> points = ReadPolylinePoints(record);
  std::reverse(points.begin(), points.end());
  for (size_t i = 0; i < points.size(); ++i)
    PutPolylinePoint(record, static_cast<int>(i), points[i]);
  uint8_t* bytes = FigureRecordTool::GetPointTypeBytes(record);
  const int n = static_cast<int>(points.size());
  if (bytes && n > 0) {
    if (PolylineShapeClosed(record)) {
      // The first and last vertex of a closed polyline are one spot and keep their marks while the
      // inner ones swap. Points A B C D A become A D C B A, and marks 0 1 2 1 0 would stay matched
      // to them. The test for more than two keeps the range valid for a single point.
      if (n > 2) std::reverse(bytes + 1, bytes + n - 1);
    } else {
      std::reverse(bytes, bytes + n);
    }
  }
  return true;
}

// Writes this polyline as a Bezier record with the same vertices, zeroed control points and a node
// byte for each vertex. intoForm decides the node bytes: with it the ends are treated like the
// other vertices, without it the ends follow rules of their own.
bool CPolylineFigure::WriteBezier(uint8_t* out, HFDM store, bool intoForm) const {
  const uint8_t* r = GetRecord();
  const int n = PolylineCount(r);
  const uint8_t common = PolylineCommonMark(r);
  const bool closed = PolylineShapeClosed(r);
  const uint8_t* bytes = PolylineHasBytes(r) ? r + kListPointsAt + kRecordPointBytes * n : nullptr;

  std::memmove(out, r, kAttributeHeadBytes);
  const uint16_t kindWord = shared::ReadU16LE(r + kKindWordAt);
  shared::PutU16LE(out + kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(FigureKind::Bezier)));
  // The shape and mark bits are dropped and set anew below, because a Bezier record keeps its
  // closed flag and its first, last and interior types in fields of its own.
  uint16_t style = PolylineStyle(r) & kPolylineLineStyleBits;
  style |= static_cast<uint16_t>(common << kFirstTypeShift | common << kLastTypeShift |
                                 common << kInteriorTypeShift);
  if (closed) style |= kBezierClosed;
  style |= kStyleVertexArray;
  PutPolylineStyle(out, style);
  shared::PutU16LE(out + kCountAt, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) PutPolylinePoint(out, i, ReadPolylinePoint(r, i));
  uint8_t* controls = out + kListPointsAt + kRecordPointBytes * n;
  // There is one pair fewer than there are vertices, so four vertices take 48 bytes. The maximum
  // keeps an empty polyline from giving a negative size.
  std::fill_n(controls, kBezierControlPairBytes * std::max(n - 1, 0), uint8_t{0});

  // The offset is worked out from out itself, so kind, style and count must already be in place.
  uint8_t* nodes = out + GetNodeRecordLength(out);
  for (int i = 0; i < n; ++i) {
    // With intoForm each node takes its mark plus the corner flag. Otherwise the last node is 0,
    // an open start has its mark without the flag, and the rest are flagged. An open polyline of
    // four vertices without bytes gives 0, corner, corner, 0.
    if (intoForm) {
      nodes[i] = static_cast<uint8_t>((bytes ? bytes[i] : common) | CBezierFigure::kCornerNode);
    } else if (i == n - 1) {
      nodes[i] = 0;
    } else if (i == 0 && !closed) {
      nodes[i] = bytes ? bytes[i] : 0;
    } else if (i == 0) {
      nodes[i] = static_cast<uint8_t>((bytes ? bytes[i] : common) | CBezierFigure::kCornerNode);
    } else {
      nodes[i] = static_cast<uint8_t>((bytes ? bytes[i] : 0) | CBezierFigure::kCornerNode);
    }
  }
  if (n & 1) nodes[n] = 0;
  return FigureRecordTool(store).FinishConvertedRecord(out, r);
}

// A trace is smoothed into a curve, while other polylines keep their vertices. error is set here
// for too many points; missing trace limits return false and leave it as it was.
bool CPolylineFigure::ToBezierInto(uint8_t* out, int* error) {
  if (!out) return false;
  if (IsTrace()) {
    TraceLimits limits;
    // Also the null check for Document(), as the helper fails without a document; the next line
    // relies on that.
    if (!PolylineTraceLimits(Document(), &limits)) return false;
    return TraceSmoother(Document()->FigureStore(), limits).SmoothInto(GetRecord(), out, error);
  }
  if (AnchorCount() > kMaxEditedPoints) {
    if (error) *error = static_cast<int>(kTooManyPointsForBezier);
    return false;
  }
  return WriteBezier(out, StoreOrNull(), true);
}

// Works with the document passed in, not the figure's own, and returns a new record that the
// caller owns.
std::unique_ptr<uint8_t[]> CPolylineFigure::ToBezier(IFigureDocument* document) {
  if (!document) return nullptr;
  if (IsTrace()) {
    TraceLimits limits;
    if (!PolylineTraceLimits(document, &limits)) return nullptr;
    return TraceSmoother(document->FigureStore(), limits).Smooth(GetRecord());
  }
  // Here the count must stay below kMaxEditedPoints; reaching it already gives null.
  if (AnchorCount() >= kMaxEditedPoints) return nullptr;
  auto record = std::make_unique<uint8_t[]>(kSimpleRecordCapacity);
  if (!WriteBezier(record.get(), document->FigureStore(), false)) return nullptr;
  return record;
}

// Rewrites a closed polyline into out so that it starts at point, and returns the number of points
// written, 0 on failure. The start is sought in order: the given vertex, the given segment, a
// vertex at point, then a segment through it. If none fits, nothing is written.
int CPolylineFigure::RotateClosedToPoint(uint8_t* out, FDMPOINT point, int16_t vertex,
                                         int16_t segment) {
  const uint8_t* r = GetRecord();
  const int n = PolylineCount(r);
  if (!out || n < 2) return 0;
  // The given vertex counts only if it lies exactly at point. It then overrules the segment;
  // otherwise it is dropped.
  if (vertex >= 0 && vertex < n && SamePolylinePoint(AnchorAt(vertex), point)) {
    segment = 0;
  } else {
    vertex = -1;
  }
  if (vertex < 0 && segment <= 0) {
    for (int i = 0; i < n && vertex < 0; ++i) {
      if (SamePolylinePoint(AnchorAt(i), point)) vertex = static_cast<int16_t>(i);
    }
    int part = 0;
    if (vertex < 0 && FdmHitPoint(StoreOrNull(), r, point.x, point.y, kPolylineSameSpotTolerance,
                                  &part) == FDM_HIT_SEGMENT) {
      // Segments count from 1: segment s joins vertices s - 1 and s, so a point inserted at index
      // s falls between them.
      segment = static_cast<int16_t>(part);
    }
  }
  const std::vector<FDMPOINT> points = ReadPolylinePoints(r);
  const std::vector<uint8_t> marks = PolylineMarks(r);
  // Marks are rotated in every case but written just for a record that had bytes, so the result
  // keeps the form of the source.
  const std::vector<uint8_t>* withMarks = PolylineHasBytes(r) ? &marks : nullptr;
  std::vector<FDMPOINT> rotated;
  std::vector<uint8_t> rotatedMarks;
  if (vertex == 0) {
    rotated = points;
    rotatedMarks = marks;
  } else if (vertex > 0) {
    rotated = OpenClosedListAt(points, static_cast<size_t>(vertex));
    rotatedMarks = OpenClosedListAt(marks, static_cast<size_t>(vertex));
  } else if (segment >= 1 && segment < n) {
    // The inserted point adds one to the list, so a polyline already at the limit is refused.
    if (n >= kMaxJoinedPoints) return 0;
    std::vector<FDMPOINT> grown = points;
    std::vector<uint8_t> grownMarks = marks;
    grown.insert(grown.begin() + segment, point);
    grownMarks.insert(grownMarks.begin() + segment, kPolylineInsertedMark);
    rotated = OpenClosedListAt(grown, static_cast<size_t>(segment));
    rotatedMarks = OpenClosedListAt(grownMarks, static_cast<size_t>(segment));
    // Set after the rotation, when the inserted vertex has become the start and end of the list;
    // its mark of 2 does not stay there.
    rotatedMarks.front() = 0;
    rotatedMarks.back() = 0;
  } else {
    return 0;
  }
  if (!WritePolylineRecord(StoreOrNull(), r, PolylineStyle(r), rotated,
                           withMarks ? &rotatedMarks : nullptr, r, out)) {
    return 0;
  }
  return PolylineCount(out);
}

// Adds one line record per pair of neighbouring points, so five points give four lines. The
// repeated end point of a closed polyline supplies its closing side. With fewer than two points
// the composite is started, stays without lines, and the answer is still true.
bool CPolylineFigure::ExplodeToComposite(CCompositeFigure* target) {
  const uint8_t* r = GetRecord();
  if (!target) return false;
  StartExplodedComposite(r, target);
  const int n = PolylineCount(r);
  if (n < 2) return true;
  HFDM store = StoreOrNull();
  const uint16_t kindWord = shared::ReadU16LE(r + kKindWordAt);
  const uint16_t lineStyle = PolylineStyle(r) & kPolylineLineStyleBits;
  for (int i = 0; i + 1 < n; ++i) {
    // Cleared for each segment, so nothing of the previous line is left behind the new one.
    uint8_t line[kSimpleRecordCapacity] = {};
    std::memcpy(line, r, kAttributeHeadBytes);
    shared::PutU16LE(line + kKindWordAt,
                     static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                           static_cast<uint16_t>(FigureKind::Line)));
    // The user line bit is taken out of the draft; FinishConvertedRecord is given r as the source
    // of the user line style.
    PutPolylineStyle(line, lineStyle & ~kStyleUserLine);
    const FDMPOINT a = ReadPolylinePoint(r, i), b = ReadPolylinePoint(r, i + 1);
    shared::PutI32LE(line + kPointXAt, a.x);
    shared::PutI32LE(line + kPointYAt, a.y);
    shared::PutI32LE(line + kPointYAt + 4, b.x);
    shared::PutI32LE(line + kPointYAt + 8, b.y);
    if (!FigureRecordTool(store).FinishConvertedRecord(line, r)) return false;
    // A failure here or in the finish leaves the earlier lines in target, so the caller has to
    // discard it.
    if (!AppendExplodedPart(target, line)) return false;
  }
  return true;
}

// The closed style alone is not enough, the end points must match exactly; the vertex list relies
// on this to leave out the copy.
bool CPolylineFigure::RepeatsFirstPoint() const {
  const int n = AnchorCount();
  return IsClosed() && n > 1 && SamePolylinePoint(AnchorAt(0), AnchorAt(n - 1));
}

// Splits first and commits second, so a failed split leaves both composites untouched. Either
// composite may be null, and its list is then committed with a null record.
bool CPolylineFigure::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                                const FDMRECT* area, int16_t mode) {
  if (!area) return false;
  FigureSplitter splitter(Store());
  return splitter.SplitPolyline(GetRecord(), *area, mode) &&
         splitter.CommitLists(inside ? inside->GetRecord() : nullptr,
                              outside ? outside->GetRecord() : nullptr);
}

int CPolylineFigure::ListedVertexCount() const {
  const int n = AnchorCount();
  // A closed square is stored with five points and listed with four. Vertices beyond kMaxVertices
  // are left out.
  return std::min(RepeatsFirstPoint() ? n - 1 : n, CShapeInfo::kMaxVertices);
}

int CPolylineFigure::FillInfo(CShapeInfo* info, int16_t part) {
  const int answer = CFigureObject::FillInfo(info, part);
  // The vertices are added when everything or the geometry is asked for; for other parts the
  // base's answer stands.
  if (answer == 0 || (part != kInfoAll && part != kInfoGeometry)) return answer;
  const int count = ListedVertexCount();
  info->m_vertexCount = count;
  for (int i = 0; i < count; ++i) {
    const FDMPOINT p = AnchorAt(i);
    info->m_vertices[i] = {Document()->ToUserXReal(p.x), Document()->ToUserYReal(p.y)};
  }
  return answer;
}

// Compares the values from before the edit with the current ones and writes back what differs. A
// changed overall geometry goes first: ApplyGeometry then handles the call, and edits to single
// vertices are not looked at.
bool CPolylineFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  if (HasGeometryChanged(snapshot, current)) return ApplyGeometry(snapshot, current);
  const int n = AnchorCount();
  const int count = ListedVertexCount();
  const bool repeatsFirst = RepeatsFirstPoint();
  uint8_t* r = GetRecord();
  for (int i = 0; i < count; ++i) {
    FDMPOINT p = AnchorAt(i);
    // An unchanged coordinate is not converted back from user units, so rounding cannot shift a
    // vertex nobody edited.
    if (current.m_vertices[i].x != snapshot.m_vertices[i].x) {
      p.x = Document()->FromUserX(current.m_vertices[i].x);
    }
    if (current.m_vertices[i].y != snapshot.m_vertices[i].y) {
      p.y = Document()->FromUserY(current.m_vertices[i].y);
    }
    PutPolylinePoint(r, i, p);
    // The repeated end point is not in the list, so it has to follow the first vertex here;
    // otherwise the polyline would come apart at its start.
    if (i == 0 && repeatsFirst) PutPolylinePoint(r, n - 1, p);
  }
  return true;
}
