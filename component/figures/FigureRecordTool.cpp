/*
 * Does the arithmetic on points and angles, measures Bezier curves, and rebuilds records when a
 * figure changes kind. Point transforms and curve flattening are handed to the store by wrapping
 * the data in temporary records. In a converted record the geometry comes first, then the vertex
 * types, the user line style and the attached data, so each part can be placed only once
 * everything before it is fixed. A composite's attached blocks travel separately: they are read
 * into a buffer before a change and written back from that same buffer afterwards.
 */
#include "figures/FigureRecordTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace {

constexpr double kRadiansPerStoreUnit = 3.14159265358979323846 / shared::kHalfTurn;
constexpr int kPolylinePointsAt = 18;
// Head and count take 18 bytes, two anchors 16 and one pair of handles 16, together 50.
constexpr int kSegmentBytes = 50;
constexpr int kSizesBytes = 2 * figures::kLastAttachedKey;

// Segment s of a Bezier record as a two-anchor record, geometry only.
void CopySegment(const uint8_t* record, int s, uint8_t* out) {
  int n = shared::ReadU16LE(record + figures::kCountAt);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Bezier), out);
  shared::PutU16LE(out + figures::kLengthAt, kSegmentBytes);
  shared::PutU16LE(out + figures::kCountAt, 2);
  const uint8_t* anchors = record + figures::kListPointsAt + 8 * s;
  // The handles start behind all n anchors, 16 bytes for each segment. With n = 4 and s = 1 the
  // anchors are read from 18 + 8 = 26 and the handles from 18 + 32 + 16 = 66. s must stay below n
  // - 1, since two anchors are copied.
  const uint8_t* vectors = record + figures::kListPointsAt + 8 * n + 16 * s;
  std::memcpy(out + figures::kListPointsAt, anchors, 16);
  std::memcpy(out + figures::kListPointsAt + 16, vectors, 16);
}

// The store's length of a flattened step; a coordinate difference past the
// i32 range is held at its end, where the length stops anyway.
int StepLength(const int32_t* from, const int32_t* to) {
  const auto difference = [](int32_t a, int32_t b) {
    // The subtraction is done in 64 bits, and the lower limit is -INT32_MAX rather than INT32_MIN
    // so that the result can still be negated as an int.
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} - b, -INT32_MAX, INT32_MAX));
  };
  return FdmVectorLength(difference(to[0], from[0]), difference(to[1], from[1]));
}

}  // namespace

// Gives the line through both points as a*x + b*y + c = 0. For (1, 1) and (3, 2) that is a = -1, b
// = 2, c = -1, and (3, 2) checks as -3 + 4 - 1 = 0. Equal points make all three zero, which
// describes no line.
void LineCoefficients(const FDMPOINT* pa, const FDMPOINT* pb, double* a, double* b, double* c) {
  if (!pa || !pb || !a || !b || !c) return;
  *a = double(pa->y) - pb->y;
  *b = double(pb->x) - pa->x;
  *c = -(*b * pa->y + *a * pa->x);
}

// Answers -1 on either limit, 1 strictly inside and 0 outside, so a plain truth test counts the
// limits as hits. A start above the end means the range runs through zero: from 300 to 20, both
// 310 and 10 are inside and 100 is not. With equal limits only that one angle is hit.
int FigureRecordTool::IsAngleBetween(uint16_t start, uint16_t end, uint16_t angle) {
  if (angle == start || angle == end) return -1;
  bool inside = start <= end ? (angle > start && angle < end) : (angle > start || angle < end);
  return inside ? 1 : 0;
}

uint8_t* FigureRecordTool::GetLineStyleData(uint8_t* record) {
  if (!record) return nullptr;
  switch (figures::RecordKindOf(record)) {
    case shared::FigureKind::Line:
    case shared::FigureKind::Circle:
    case shared::FigureKind::Polyline:
    case shared::FigureKind::FreeCurve:
    case shared::FigureKind::Bezier:
      break;
    default:
      return nullptr;
  }
  // UserLineStyleOffset also gives a position when there is no block, so the style bit has to be
  // tested first. The pointer leads into the record itself and goes stale when bytes before it
  // move.
  if (!(shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleUserLine)) return nullptr;
  return record + figures::UserLineStyleOffset(record);
}

int FigureRecordTool::MakeRotation(FDMMATRIX* matrix, int angle, FDMPOINT centre) {
  if (!matrix) return 0;
  FdmMatrixIdentity(matrix);
  double t = angle * kRadiansPerStoreUnit;
  double c = std::cos(t), s = std::sin(t);
  matrix->m00 = c;
  matrix->m01 = -s;
  matrix->m10 = s;
  matrix->m11 = c;
  // The translation keeps the centre in place. A quarter turn about (10, 0) has c = 0 and s = 1,
  // giving m02 = 10 and m12 = -10, so (20, 0) goes to (10, 10).
  matrix->m02 = s * centre.y + (1 - c) * centre.x;
  matrix->m12 = (1 - c) * centre.y - s * centre.x;
  matrix->rotation = angle / 64.0;
  return 1;
}

int FigureRecordTool::GetAngle(FDMPOINT from, FDMPOINT to) { return FdmVectorAngle(&from, &to); }

double FigureRecordTool::AngleToRadians(int angle) { return angle * kRadiansPerStoreUnit; }

int FigureRecordTool::RadiansToAngle(double radians) {
  // Cuts toward zero for both signs: 2.9 units become 2 and -2.9 become -2.
  return static_cast<int>(std::trunc(radians / kRadiansPerStoreUnit));
}

// The larger distance is used on both axes and each axis keeps its own direction, a zero distance
// counting as positive. From (0, 0) the point (3, -7) becomes (7, -7), and 7 is returned.
int32_t FigureRecordTool::SnapToDiagonal(FDMPOINT start, FDMPOINT* point) {
  int32_t dx = point->x - start.x;
  int32_t dy = point->y - start.y;
  const int32_t side = std::max(std::abs(dx), std::abs(dy));
  dx = dx < 0 ? -side : side;
  dy = dy < 0 ? -side : side;
  point->x = start.x + dx;
  point->y = start.y + dy;
  return side;
}

// Unlike SnapToDiagonal, this copies the larger distance to the other axis with its sign, so the
// result lies on the diagonal where both differences are equal: from (0, 0), (10, -4) becomes (10,
// 10).
void FigureRecordTool::ConstrainToDiagonal(FDMPOINT anchor, FDMPOINT* point) {
  const int64_t dx = int64_t{point->x} - anchor.x;
  const int64_t dy = int64_t{point->y} - anchor.y;
  if (std::abs(dy) < std::abs(dx)) {
    point->y = static_cast<int32_t>(anchor.y + dx);
  } else {
    point->x = static_cast<int32_t>(anchor.x + dy);
  }
}

int FigureRecordTool::TransformPoints(FDMPOINT* points, int count, const FDMMATRIX* matrix) const {
  if (count < 0 || count > kMaxTransformPoints || !points || !matrix) return 0;
  std::vector<uint8_t> record(kPolylinePointsAt + 8 * size_t(count), 0);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Polyline), record.data());
  // The length field has 16 bits, and 18 + 8 * count fits it up to 8189 points. A
  // kMaxTransformPoints above that would make the stored length wrap.
  shared::PutU16LE(record.data() + figures::kLengthAt, static_cast<uint16_t>(record.size()));
  shared::PutU16LE(record.data() + figures::kCountAt, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    shared::PutI32LE(record.data() + kPolylinePointsAt + 8 * i, points[i].x);
    shared::PutI32LE(record.data() + kPolylinePointsAt + 8 * i + 4, points[i].y);
  }
  // The points are copied back only after the store succeeds, so a failure leaves the caller's
  // array as it was.
  if (!FdmTransformFigure(store_, record.data(), matrix)) return 0;
  for (int i = 0; i < count; ++i) {
    points[i].x = shared::ReadI32LE(record.data() + kPolylinePointsAt + 8 * i);
    points[i].y = shared::ReadI32LE(record.data() + kPolylinePointsAt + 8 * i + 4);
  }
  return 1;
}

// The values are running totals, not single lengths: segments of 30 and 50 fill in 30 and 80, and
// 80 is returned. values needs n - 1 places. After a -1 from a segment that could not be
// flattened, the earlier places are already written. Fewer than two anchors give 0.
int FigureRecordTool::SumSegmentValues(const uint8_t* bezier, int32_t* values, int fill) const {
  if (!bezier) return -1;
  int n = shared::ReadU16LE(bezier + figures::kCountAt);
  int64_t total = 0;
  for (int s = 0; s + 1 < n; ++s) {
    uint8_t segment[kSegmentBytes] = {};
    CopySegment(bezier, s, segment);
    int32_t points[2 * kBezierLengthPoints];
    int count = FdmPointListInfo(store_, segment, kBezierLengthPoints, points);
    if (count == 0) return -1;
    for (int i = 1; i < count; ++i) {
      // points holds x, y pairs, so point i starts at 2 * i and the one before it at 2 * i - 2.
      // Capping at each step keeps the total within the int32_t casts below.
      total = std::min<int64_t>(total + StepLength(points + 2 * i - 2, points + 2 * i), INT32_MAX);
    }
    if (fill && values) values[s] = static_cast<int32_t>(total);
  }
  return static_cast<int>(total);
}

int FigureRecordTool::PolylineToLine(uint8_t* record) {
  // The leading :: is needed: without it the name finds this member, which would call itself
  // without end.
  return record && ::PolylineToLine(record) ? 1 : 0;
}

// Fills saved with a table of 16-bit lengths, one for each key, followed by the blocks in key
// order. The result is the size of the record's attached area, not of the buffer. When it is 0
// saved is left untouched, so hand in an empty buffer if WriteTextBlocks is to find nothing.
int FigureRecordTool::ReadTextBlocks(const uint8_t* record, std::vector<uint8_t>* saved) const {
  bool composite = figures::RecordKindOf(record) == shared::FigureKind::Composite;
  if (!composite || shared::ReadU16LE(record + figures::kCompositeAttachedOffsetAt) == 0) return 0;
  int areaSize = shared::ReadU16LE(record + figures::kCompositeAttachedSizeAt);
  if (areaSize == 0 || shared::ReadU16LE(record + figures::kCompositeAttachedKeysAt) == 0) return 0;
  saved->assign(kSizesBytes, 0);
  for (int key = 1; key <= figures::kLastAttachedKey; ++key) {
    int length = FdmGetFigureData(store_, record, key, nullptr, 0);
    if (length <= 0) continue;
    // The position is kept as an offset because resize may move the buffer.
    size_t at = saved->size();
    saved->resize(at + length);
    FdmGetFigureData(store_, record, key, saved->data() + at, length);
    shared::PutU16LE(saved->data() + 2 * (key - 1), static_cast<uint16_t>(length));
  }
  return areaSize;
}

// An empty buffer counts as success. Keys with length 0 are passed on too, with null data. If a
// key fails, those before it stay written, and the buffer is emptied either way, so a second
// attempt needs a fresh read.
int FigureRecordTool::WriteTextBlocks(uint8_t* record, std::vector<uint8_t>* saved) const {
  if (!saved || saved->empty()) return 1;
  int result = 1;
  if (figures::RecordKindOf(record) == shared::FigureKind::Composite) {
    // A buffer too short for the lengths it gives is refused like a store
    // refusal.
    if (saved->size() < kSizesBytes) result = 0;
    // Blocks lie back to back behind the table. With lengths 4, 0 and 6, key 1 starts at
    // kSizesBytes and key 3 at kSizesBytes + 4.
    size_t at = kSizesBytes;
    for (int key = 1; key <= figures::kLastAttachedKey && result; ++key) {
      const int length = shared::ReadU16LE(saved->data() + 2 * (key - 1));
      if (at + length > saved->size()) {
        result = 0;
        break;
      }
      result = FdmSetFigureData(store_, record, key, length ? saved->data() + at : nullptr, length);
      at += length;
    }
  }
  saved->clear();
  return result;
}

namespace {

constexpr int kSplineMinPoints = 2;
constexpr int kSplineMaxPoints = 40;
constexpr int kHeaderBytes = 16;
constexpr int kHandleDivisor = 6;
// The closure is a two-bit value in bits 10-11: 1 and 2 mean closed, 0 and 3 are treated as open.
constexpr uint16_t kSplineClosureMask = 0x0C00;
constexpr uint16_t kSplineClosedA = 0x0400;
constexpr uint16_t kSplineClosedB = 0x0800;
constexpr uint16_t kKeepLowByte = 0x00FF;

int ToolCount(const uint8_t* record) { return shared::ReadU16LE(record + figures::kCountAt); }

}  // namespace

uint8_t* FigureRecordTool::GetPointTypeBytes(uint8_t* record) {
  if (!record || !(shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleVertexArray)) {
    return nullptr;
  }
  int n = ToolCount(record);
  switch (figures::RecordKindOf(record)) {
    case shared::FigureKind::Polyline:
      return record + figures::kListPointsAt + 8 * n;
    case shared::FigureKind::Bezier:
      // This is 18 bytes of head and count, 8n of anchors and 16(n - 1) of handles: for n = 3, 18
      // + 24 + 32 = 74 = 24 * 3 + 2.
      return record + 24 * n + 2;
    default:
      return nullptr;
  }
}

// A positive shift moves the bytes toward the end, a negative one toward the front. The ranges may
// overlap, hence memmove, and the buffer must have room on the side moved to.
void FigureRecordTool::ShiftBytes(uint8_t* buffer, int shift, int count) {
  if (!buffer || count <= 0 || shift == 0) return;
  std::memmove(buffer + shift, buffer, static_cast<size_t>(count));
}

// The spline's defining points are its second list; the handles follow the
// Catmull-Rom rule (a sixth of the chord between the two neighbours), with
// the ends of an open spline repeated and a closed one wrapped around (its
// repeated closing point skipped).
int FigureRecordTool::SplineToBezier(const uint8_t* spline, uint8_t* bezier) const {
  // The two buffers must not overlap, because the spline's line style is still read after the
  // Bezier record has been written. Attached data is not carried over and its offset is set to 0.
  if (!spline || !bezier) return 0;
  int n1 = ToolCount(spline);
  const uint8_t* second = spline + figures::kListPointsAt + 8 * n1;
  // The second list has its own count directly behind the first list: with n1 = 5 the count is at
  // 18 + 40 = 58 and the points start at 60.
  int m = shared::ReadU16LE(second);
  if (m < kSplineMinPoints || m > kSplineMaxPoints) return 0;
  std::vector<FDMPOINT> p(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) p[i] = figures::ReadRecordPoint(second + 2 + 8 * i);

  uint16_t flags = shared::ReadU16LE(spline + figures::kStyleAt);
  uint16_t closure = flags & kSplineClosureMask;
  bool closed = closure == kSplineClosedA || closure == kSplineClosedB;
  std::memcpy(bezier, spline, kHeaderBytes);
  uint16_t kindWord = shared::ReadU16LE(spline + figures::kKindWordAt);
  shared::PutU16LE(bezier + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(shared::FigureKind::Bezier)));
  // The low byte keeps the line style and the user-style bit, while the spline's closure and
  // vertex-array bits are dropped, since the new record has no type array.
  uint16_t out = static_cast<uint16_t>((flags & kKeepLowByte) | figures::kBezierNewStyle |
                                       (closed ? figures::kBezierClosed : 0));
  shared::PutU16LE(bezier + figures::kStyleAt, out);
  shared::PutU16LE(bezier + figures::kAttachedOffsetAt, 0);
  shared::PutU16LE(bezier + figures::kCountAt, static_cast<uint16_t>(m));
  for (int i = 0; i < m; ++i)
    figures::PutRecordPoint(bezier + figures::kListPointsAt + 8 * i, p[i]);

  // With five points and p[4] equal to p[0], a closed spline takes p[3] before the start and p[1]
  // after the end. Taking the repeated point itself would give a neighbour at distance zero and
  // bend the curve at the join.
  bool repeatedEnd = p.front().x == p.back().x && p.front().y == p.back().y && m > 2;
  int before = !closed ? 0 : repeatedEnd ? m - 2 : m - 1;
  int after = !closed ? m - 1 : repeatedEnd ? 1 : 0;
  auto at = [&](int i) { return i < 0 ? p[before] : i >= m ? p[after] : p[i]; };
  uint8_t* handles = bezier + figures::kListPointsAt + 8 * m;
  // Handles are stored as offsets from their own anchors. For x values 0, 60, 120, 180 the middle
  // segment gets (120 - 0) / 6 = 20 and (60 - 180) / 6 = -20, so its control points are at 80 and
  // 100.
  for (int i = 0; i + 1 < m; ++i, handles += 16) {
    FDMPOINT prev = at(i - 1), next = at(i + 1), far = at(i + 2);
    figures::PutRecordPoint(
        handles, {(next.x - prev.x) / kHandleDivisor, (next.y - prev.y) / kHandleDivisor});
    figures::PutRecordPoint(handles + 8,
                            {(p[i].x - far.x) / kHandleDivisor, (p[i].y - far.y) / kHandleDivisor});
  }
  if (flags & figures::kStyleUserLine) {
    // The source block lies behind both lists and the type array, which is padded to an even
    // length. With n1 = 5 and m = 4 it is at 18 + 40 + 2 + 32 = 92, or at 98 with the array.
    int at8 = figures::kListPointsAt + 8 * n1 + 2 + 8 * m;
    if (flags & figures::kStyleVertexArray) at8 += n1 + (n1 & 1);
    std::memcpy(bezier + 24 * m + 2, spline + at8, figures::kUserLineStyleBytes);
  }
  int size = FdmGetRecordSize(store_, bezier, 0);
  shared::PutU16LE(bezier + figures::kLengthAt, static_cast<uint16_t>(size));
  return size > 0 ? 1 : 0;
}

// Only kinds 0-9 have the attached offset at this place, so both records must be simple. With 20
// attached bytes and a target of 74 bytes of its own, the data goes to 74 and the length becomes
// 94. Data already attached to the target is overwritten, and its buffer must have room for the
// sum.
int FigureRecordTool::CopyTextData(const uint8_t* source, uint8_t* target) const {
  if (!source || !target) return 0;
  uint16_t from = shared::ReadU16LE(source + figures::kAttachedOffsetAt);
  uint16_t sourceLength = shared::ReadU16LE(source + figures::kLengthAt);
  auto simple = [](const uint8_t* r) {
    return static_cast<int>(figures::RecordKindOf(r)) < static_cast<int>(shared::FigureKind::Fill);
  };
  if (from == 0 || from >= sourceLength || !simple(source) || !simple(target)) return 0;
  int at = FdmGetRecordSize(store_, target, 0);
  if (at <= 0) return 0;
  int bytes = sourceLength - from;
  std::memmove(target + at, source + from, static_cast<size_t>(bytes));
  shared::PutU16LE(target + figures::kAttachedOffsetAt, static_cast<uint16_t>(at));
  shared::PutU16LE(target + figures::kLengthAt, static_cast<uint16_t>(at + bytes));
  return 1;
}

// Widens the target's box to take in the source's. A zeroed target is not an empty box, as it
// would pull in the origin, so start from a copy of the first box.
void FigureRecordTool::UnionBoundsHeader(uint8_t* target, const uint8_t* source) {
  if (!target || !source) return;
  constexpr int kLeftAt = 6, kRightAt = 10, kTopAt = 14, kBottomAt = 18;
  for (int at : {kLeftAt, kTopAt}) {
    shared::PutI32LE(target + at,
                     std::min(shared::ReadI32LE(target + at), shared::ReadI32LE(source + at)));
  }
  for (int at : {kRightAt, kBottomAt}) {
    shared::PutI32LE(target + at,
                     std::max(shared::ReadI32LE(target + at), shared::ReadI32LE(source + at)));
  }
}

// Expects newRecord to have its kind, style word and geometry already. When the answer is false,
// discard newRecord, since its user-style bit may have been set by then.
bool FigureRecordTool::FinishConvertedRecord(uint8_t* newRecord, const uint8_t* source) const {
  if (!newRecord || !source) return false;
  // Attached data starting inside the source's own fields (a damaged stored
  // record) would be larger than the buffers callers size from the source.
  const uint16_t attachedAt = shared::ReadU16LE(source + figures::kAttachedOffsetAt);
  if (attachedAt != 0) {
    const int own = FdmGetRecordSize(store_, source, 0);
    if (own <= 0 || attachedAt < static_cast<uint32_t>(own)) return false;
  }
  // The style place of the new record lies behind its own geometry, so the
  // bit goes in first: the store's size then counts the 6-byte block.
  const uint8_t* userStyle = GetLineStyleData(const_cast<uint8_t*>(source));
  if (userStyle) {
    uint16_t style = shared::ReadU16LE(newRecord + figures::kStyleAt);
    shared::PutU16LE(newRecord + figures::kStyleAt,
                     static_cast<uint16_t>(style | figures::kStyleUserLine));
    const uint32_t end = figures::UserLineStyleOffset(newRecord) + figures::kUserLineStyleBytes;
    if (end > shared::kMaxSimpleFigureBytes) {
      return false;
    }
    std::memmove(newRecord + figures::UserLineStyleOffset(newRecord), userStyle,
                 figures::kUserLineStyleBytes);
  }
  // This size leaves attached data out and is therefore also the place where that data goes: 40
  // bytes of its own and 20 attached give offset 40 and length 60.
  int size = FdmGetRecordSize(store_, newRecord, 0);
  if (size <= 0 || static_cast<uint32_t>(size) > shared::kMaxSimpleFigureBytes) return false;
  uint16_t from = shared::ReadU16LE(source + figures::kAttachedOffsetAt);
  uint16_t sourceLength = shared::ReadU16LE(source + figures::kLengthAt);
  int attached = (from != 0 && from < sourceLength) ? sourceLength - from : 0;
  if (static_cast<uint32_t>(size + attached) > shared::kMaxSimpleFigureBytes) return false;
  if (attached > 0) {
    std::memmove(newRecord + size, source + from, static_cast<size_t>(attached));
    shared::PutU16LE(newRecord + figures::kAttachedOffsetAt, static_cast<uint16_t>(size));
  } else {
    shared::PutU16LE(newRecord + figures::kAttachedOffsetAt, 0);
  }
  shared::PutU16LE(newRecord + figures::kLengthAt, static_cast<uint16_t>(size + attached));
  return true;
}
