/*
 * Keeps a straight line as two points in a fixed-layout record and answers geometry queries by
 * reading them afresh, so no cached copy can go stale. The line can become a polyline or a Bezier
 * curve in a separate buffer, or turn into a three-point polyline in place when a vertex is
 * inserted. Its end marks live in the style word, and each conversion must carry them to where the
 * new kind keeps them. Edits made through the shape information arrive as a snapshot and a current
 * state, and only values that differ between the two are written.
 */
#include "figures/LineFigure.h"

#include <cstring>

#include "figures/CompositeFigure.h"
#include "geometry/EllipseGeometry.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/FigureSplitter.h"
#include "geometry/LineGeometry.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

using namespace figures;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CLineFigure, CFigureObject)

namespace {

constexpr int kFirstAt = 16;
constexpr int kSecondAt = 24;
// Covers the marks of both ends at once, so HasMarks needs a single test; each mark itself is two
// bits wide, a value from 0 to 3.
constexpr uint16_t kMarkBits = 0x0F00;
constexpr uint16_t kMarkMask = 0x3;
constexpr uint16_t kLowStyleByte = 0x00FF;
// Drops the top four style bits but keeps bits 8-11, so a Bezier curve carries the end marks in
// its style word: 0xF123 becomes 0x0123.
constexpr uint16_t kLineBezierStyleKept = 0x0FFF;
// A two-point polyline: count, points, then the two mark bytes.
constexpr int kTwoPointMarksAt = kListPointsAt + 2 * kRecordPointBytes;
// A two-anchor Bezier curve: count, anchors, then the two control points.
constexpr int kBezierHandlesAt = kListPointsAt + 2 * kRecordPointBytes;
constexpr int kBezierHandleBytes = 2 * kRecordPointBytes;
// The three-point polyline of an inserted vertex: count, points, and with
// marks one byte per vertex and a pad byte.
constexpr int kThreePointGeometryBytes = kListPointsAt + 3 * kRecordPointBytes;
constexpr int kThreePointMarkBytes = 4;
constexpr int32_t kLineHitTolerance = 40;
// The sine and cosine values are integers in which 16384 stands for 1.0.
constexpr int kFixedPointOne = 16384;
// InsertVertex grows the record where it lies, so the result must fit the inline storage.
constexpr uint32_t kLineMaxRecordBytes = kSimpleRecordCapacity;

uint8_t FirstMark(uint16_t style) { return (style >> kFirstTypeShift) & kMarkMask; }
uint8_t SecondMark(uint16_t style) { return (style >> kLastTypeShift) & kMarkMask; }

// Replaces the kind bits only; the other bits of the kind word belong to the figure and survive
// the conversion.
void SetLineKindCode(uint8_t* r, FigureKind kind) {
  const uint16_t word = shared::ReadU16LE(r + kKindWordAt);
  shared::PutU16LE(r + kKindWordAt, static_cast<uint16_t>((word & ~shared::kFigureKindMask) |
                                                          static_cast<uint16_t>(kind)));
}

std::unique_ptr<uint8_t[]> NewZeroedRecord(size_t bytes) {
  return std::make_unique<uint8_t[]>(bytes);
}

}  // namespace

CLineFigure::CLineFigure() { InitRecord(static_cast<int>(FigureKind::Line)); }

FDMPOINT CLineFigure::GetFirst() const { return ReadRecordPoint(GetRecord() + kFirstAt); }
FDMPOINT CLineFigure::GetSecond() const { return ReadRecordPoint(GetRecord() + kSecondAt); }

void CLineFigure::SetPoints(FDMPOINT first, FDMPOINT second) {
  PutRecordPoint(GetRecord() + kFirstAt, first);
  PutRecordPoint(GetRecord() + kSecondAt, second);
}

bool CLineFigure::HasMarks() const {
  return (shared::ReadU16LE(GetRecord() + kStyleAt) & kMarkBits) != 0;
}

// The caller gets a pointer into this object, not a copy to free, and the next call overwrites the
// points behind it.
bool CLineFigure::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  handles_ = {GetFirst(), GetSecond()};
  *points = handles_.data();
  *count = 2;
  return true;
}

bool CLineFigure::GetEditPoints(FDMPOINT** points, int16_t* count) {
  return GetHandlePoints(points, count);
}

int CLineFigure::GetEndPoints(FDMPOINT* first, FDMPOINT* last) {
  if (!first || !last) return 0;
  *first = GetFirst();
  *last = GetSecond();
  return 2;
}

// An index other than 0 or 1 is ignored. The delta is added to the stored point, so repeated calls
// accumulate.
void CLineFigure::MovePoint(FDMPOINT delta, int16_t index) {
  if (index != 0 && index != 1) return;
  uint8_t* at = GetRecord() + (index == 0 ? kFirstAt : kSecondAt);
  const FDMPOINT p = ReadRecordPoint(at);
  PutRecordPoint(at, FDMPOINT{p.x + delta.x, p.y + delta.y});
}

// A line has no smaller part than itself, so both points are written whatever the range says. Only
// the points go into out; its head must come from the caller.
bool CLineFigure::ExtractPointRange(const PointRange& range, uint8_t* out, PointRangeList* list) {
  if (!out || !list) return false;
  auto copy = std::make_unique<PointRange>(range);
  // The heap copy is released into the list, so this method no longer owns it.
  list->push_back(copy.release());
  PutRecordPoint(out + kFirstAt, GetFirst());
  PutRecordPoint(out + kSecondAt, GetSecond());
  return true;
}

// A direction of -1 means there is no neighbour on that side: the first point has no previous one,
// the second no next one. Without ranges in the item, the outputs keep the caller's values.
void CLineFigure::GetVertexDirections(const CSelectionItem* item, FDMPOINT* position,
                                      double* toPrevious, double* toNext) {
  if (!item || !position || !toPrevious || !toNext || !item->HasRanges()) return;
  const FDMPOINT first = GetFirst();
  const FDMPOINT second = GetSecond();
  if (item->GetCurrentVertex() != 0) {
    *position = second;
    *toPrevious = VertexDirection(second, first);
    *toNext = -1;
  } else {
    *position = first;
    *toPrevious = -1;
    *toNext = VertexDirection(first, second);
  }
}

// Turns this record into a polyline of first point, inserted point and second point. The size
// check and the other refusals come before the first write, so a throw or a false answer leaves
// the record bytes as they were.
bool CLineFigure::InsertVertex(FDMPOINT at, CSelectionItem* item) {
  uint8_t* r = GetRecord();
  const uint16_t length = shared::ReadU16LE(r + kLengthAt);
  const uint16_t style = shared::ReadU16LE(r + kStyleAt);
  const bool marks = HasMarks();
  const int markArea = marks ? kThreePointMarkBytes : 0;
  // The tail is what follows the line's own fields. With a tail of 10 bytes, the new length is the
  // three-point geometry plus 10, or plus 14 when there are marks.
  const int tail = length > kRecordBytes ? length - kRecordBytes : 0;
  const int newLength = kThreePointGeometryBytes + markArea + tail;
  if (static_cast<uint32_t>(newLength) > kLineMaxRecordBytes)
    ThrowDocumentError(kPolylineFullError);
  FDMPOINT p{};
  // The requested position is pulled onto the segment first, so the new vertex does not bend the
  // line beyond rounding.
  if (!GetNearestPoint(&p, at) || !item || !item->TakeInsertedVertex(1)) return false;

  // Both ends are read out before the longer point list is written over the area they occupy.
  const FDMPOINT first = GetFirst();
  const FDMPOINT second = GetSecond();
  // The tail moves before the points are written, because the longer list would overwrite its
  // start. The old and new places can overlap, which memmove allows and memcpy does not.
  std::memmove(r + kThreePointGeometryBytes + markArea, r + kRecordBytes, tail);
  shared::PutU16LE(r + kCountAt, 3);
  PutRecordPoint(r + kListPointsAt, first);
  PutRecordPoint(r + kListPointsAt + kRecordPointBytes, p);
  PutRecordPoint(r + kListPointsAt + 2 * kRecordPointBytes, second);
  // The high style byte is dropped because the marks it holds move into bytes of their own behind
  // the points.
  uint16_t newStyle = style & kLowStyleByte;
  if (marks) {
    uint8_t* bytes = r + kThreePointGeometryBytes;
    // The ends keep their marks and the new middle vertex gets none; the fourth byte is padding.
    bytes[0] = FirstMark(style);
    bytes[1] = 0;
    bytes[2] = SecondMark(style);
    bytes[3] = 0;
    newStyle |= kStyleVertexArray;
  }
  shared::PutU16LE(r + kStyleAt, newStyle);
  SetLineKindCode(r, FigureKind::Polyline);
  shared::PutU16LE(r + kLengthAt, static_cast<uint16_t>(newLength));
  // An offset of 0 means nothing is attached and must stay 0. Otherwise the attached data now
  // begins behind the points, the mark bytes and, if the style has one, the user line pattern.
  const uint16_t attachedAt = shared::ReadU16LE(r + kAttachedOffsetAt);
  if (attachedAt != 0) {
    const int pattern = (style & kStyleUserLine) ? kUserLineStyleBytes : 0;
    shared::PutU16LE(r + kAttachedOffsetAt,
                     static_cast<uint16_t>(kThreePointGeometryBytes + markArea + pattern));
  }
  return true;
}

// The converted buffers are sized from the record's length, so a record
// shorter than a line's own fields (none loaded yet) converts to nothing.
bool CLineFigure::HoldsWholeLine() const {
  return shared::ReadU16LE(GetRecord() + kLengthAt) >= kRecordBytes;
}

// The caller's buffer must hold the source record's length plus kPolylineGrowth, as ToPolyline
// allocates. The attribute head is copied first, since the kind and style are then adjusted in the
// copy; the line's own record stays unchanged.
bool CLineFigure::ToPolylineInto(uint8_t* out, int*) {
  if (!out) return false;
  const uint8_t* r = GetRecord();
  std::memcpy(out, r, kAttributeHeadBytes);
  SetLineKindCode(out, FigureKind::Polyline);
  const uint16_t style = shared::ReadU16LE(r + kStyleAt);
  uint16_t newStyle = style & kLowStyleByte;
  if (HasMarks()) {
    out[kTwoPointMarksAt] = FirstMark(style);
    out[kTwoPointMarksAt + 1] = SecondMark(style);
    // The flag is set just when the mark bytes were written, so that the two agree.
    newStyle |= kStyleVertexArray;
  }
  shared::PutU16LE(out + kStyleAt, newStyle);
  shared::PutU16LE(out + kCountAt, 2);
  PutRecordPoint(out + kListPointsAt, GetFirst());
  PutRecordPoint(out + kListPointsAt + kRecordPointBytes, GetSecond());
  return FigureRecordTool(Store()).FinishConvertedRecord(out, r);
}

std::unique_ptr<uint8_t[]> CLineFigure::ToPolyline() {
  if (!HoldsWholeLine()) return nullptr;
  auto out = NewZeroedRecord(shared::ReadU16LE(GetRecord() + kLengthAt) + kPolylineGrowth);
  if (!ToPolylineInto(out.get(), nullptr)) return nullptr;
  return out;
}

// Unlike the polyline, the curve needs no mark bytes, because its marks stay in the style word.
// The buffer must hold the source length plus kBezierGrowth.
bool CLineFigure::ToBezierInto(uint8_t* out, int*) {
  if (!out) return false;
  const uint8_t* r = GetRecord();
  std::memcpy(out, r, kAttributeHeadBytes);
  SetLineKindCode(out, FigureKind::Bezier);
  shared::PutU16LE(out + kStyleAt, shared::ReadU16LE(r + kStyleAt) & kLineBezierStyleKept);
  shared::PutU16LE(out + kCountAt, 2);
  PutRecordPoint(out + kListPointsAt, GetFirst());
  PutRecordPoint(out + kListPointsAt + kRecordPointBytes, GetSecond());
  // A buffer handed in by another caller need not be zeroed like the one from ToBezier, so the
  // control points are cleared here.
  std::memset(out + kBezierHandlesAt, 0, kBezierHandleBytes);
  return FigureRecordTool(Store()).FinishConvertedRecord(out, r);
}

std::unique_ptr<uint8_t[]> CLineFigure::ToBezier(IFigureDocument*) {
  if (!HoldsWholeLine()) return nullptr;
  auto out = NewZeroedRecord(shared::ReadU16LE(GetRecord() + kLengthAt) + kBezierGrowth);
  if (!ToBezierInto(out.get(), nullptr)) return nullptr;
  return out;
}

// At equal distances the second point wins, since the comparison is strict.
bool CLineFigure::GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) {
  if (!out) return false;
  const FDMPOINT first = GetFirst();
  const FDMPOINT second = GetSecond();
  *out = Distance(near, first) < Distance(near, second) ? first : second;
  return true;
}

// The sum is taken in 64 bits because two large coordinates of the same sign can leave the 32-bit
// range. Halves are cut toward zero: 3 and 6 give 4, -3 and 0 give -1.
bool CLineFigure::GetMidPoint(FDMPOINT* out, FDMPOINT) {
  if (!out) return false;
  const FDMPOINT a = GetFirst();
  const FDMPOINT b = GetSecond();
  *out = FDMPOINT{static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
                  static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
  return true;
}

bool CLineFigure::GetReferencePoint(FDMPOINT* out) { return GetMidPoint(out, FDMPOINT{}); }

bool CLineFigure::IsWithinSegmentBox(FDMPOINT p) const {
  return PointInRect(p, GetFirst(), GetSecond());
}

// The foot is computed on the endless line through both points. It already lies on that line, so
// the box test is enough to tell whether it falls between the ends; if not, the nearer end is the
// answer.
bool CLineFigure::GetNearestPoint(FDMPOINT* out, FDMPOINT near) {
  if (!out) return false;
  FDMPOINT foot{};
  if (FootOfPerpendicular(GetFirst(), GetSecond(), near, &foot) != 0) return false;
  if (!IsWithinSegmentBox(foot)) return GetNearestEndPoint(out, near);
  *out = foot;
  return true;
}

// Refuses a starting point that already hits the line within the tolerance. With limitToSegment 0,
// a foot on the extension beyond either end is accepted.
bool CLineFigure::GetPerpendicularFoot(FDMPOINT* out, FDMPOINT, FDMPOINT from, int limitToSegment) {
  if (!out) return false;
  int part = 0;
  if (FdmHitPoint(Store(), GetRecord(), from.x, from.y, kLineHitTolerance, &part) != FDM_HIT_NONE) {
    return false;
  }
  FDMPOINT foot{};
  if (FootOfPerpendicular(GetFirst(), GetSecond(), from, &foot) != 0) return false;
  if (limitToSegment && !IsWithinSegmentBox(foot)) return false;
  *out = foot;
  return true;
}

// The first point stays fixed and the second is set from it. For length 1000 and a cosine of 8192,
// dx is 1000 * 8192 / 16384 = 500. The product is 64-bit because a length of 131072 times 16384
// already exceeds 32 bits.
bool CLineFigure::PlaceSecondPoint(int32_t length, int angle) {
  if (length <= 0) return false;
  const FDMPOINT first = GetFirst();
  const int64_t dx = int64_t{length} * FdmCos(angle) / kFixedPointOne;
  const int64_t dy = int64_t{length} * FdmSin(angle) / kFixedPointOne;
  PutRecordPoint(GetRecord() + kSecondAt,
                 FDMPOINT{static_cast<int32_t>(first.x + dx), static_cast<int32_t>(first.y + dy)});
  return true;
}

int CLineFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!CFigureObject::FillInfo(info, part)) return 0;
  if (part == kInfoAll || part == kInfoGeometry) {
    const IFigureDocument* document = Document();
    const FDMPOINT first = GetFirst();
    const FDMPOINT second = GetSecond();
    info->m_pointX1 = document->ToUserXReal(first.x);
    info->m_pointY1 = document->ToUserYReal(first.y);
    info->m_pointX2 = document->ToUserXReal(second.x);
    info->m_pointY2 = document->ToUserYReal(second.y);
    info->m_length =
        document->LengthToUser(FdmVectorLength(first.x - second.x, first.y - second.y));
    info->m_direction = AngleToDegrees(static_cast<uint16_t>(FdmVectorAngle(&first, &second)));
  }
  return 1;
}

int32_t CLineFigure::DocumentLength(const CShapeInfo& current) const {
  return RoundToInt32(Document()->LengthFromUser(current.m_length));
}

// Keeps the direction the record's points have now, so any new points must be stored before this
// runs.
bool CLineFigure::SetLength(const CShapeInfo& current) {
  const FDMPOINT first = GetFirst();
  const FDMPOINT second = GetSecond();
  return PlaceSecondPoint(DocumentLength(current), FdmVectorAngle(&first, &second));
}

// Takes the length from the information rather than from the points, so a length edited in the
// same step is used.
bool CLineFigure::SetDirection(const CShapeInfo& current) {
  return PlaceSecondPoint(DocumentLength(current), DegreesToAngle(current.m_direction));
}

bool CLineFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  // A changed box takes precedence: it is applied alone, and edits to the end points, length or
  // direction are then not looked at.
  if (HasGeometryChanged(snapshot, current)) return ApplyGeometry(snapshot, current);
  const IFigureDocument* document = Document();
  FDMPOINT first = GetFirst();
  FDMPOINT second = GetSecond();
  // Only edited coordinates are converted back, so an untouched one keeps its exact document value
  // instead of passing through the user unit and being rounded.
  if (current.m_pointX1 != snapshot.m_pointX1) first.x = document->FromUserX(current.m_pointX1);
  if (current.m_pointY1 != snapshot.m_pointY1) first.y = document->FromUserY(current.m_pointY1);
  if (current.m_pointX2 != snapshot.m_pointX2) second.x = document->FromUserX(current.m_pointX2);
  if (current.m_pointY2 != snapshot.m_pointY2) second.y = document->FromUserY(current.m_pointY2);
  SetPoints(first, second);
  // Length comes before direction: it moves the second point along the current angle, and a new
  // direction then turns the line at that same length.
  if (current.m_length != snapshot.m_length && !SetLength(current)) return false;
  if (current.m_direction != snapshot.m_direction && !SetDirection(current)) return false;
  return true;
}

bool CLineFigure::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                            const FDMRECT* area, int16_t mode) {
  if (!area) return false;
  FigureSplitter splitter(Store());
  // The lists are committed only after the split succeeded. Either composite may be null, and its
  // record is then passed on as null.
  return splitter.SplitLine(GetRecord(), *area, mode) &&
         splitter.CommitLists(inside ? inside->GetRecord() : nullptr,
                              outside ? outside->GetRecord() : nullptr);
}
