/*
 * Reads, converts and rewrites figure records as raw little-endian bytes. Behind a record's
 * geometry may follow vertex types, a user line pattern and attached data; edits that add, drop or
 * resize a part mostly load the record into RecordParts, change its vectors and call Write, which
 * recomputes the dependent header fields. Vertex types have two forms, one byte per vertex or
 * two-bit fields in the style word, and the Compact and Expand functions convert between them.
 * Results go into the caller's buffer, which needs room for any growth. Simple attribute setters
 * change the header in place.
 */
#include "figures/FigureRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/services/DocumentError.h"
#include "figures/FillRecord.h"
#include "figures/FrameRecord.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using shared::PutU16LE;
using shared::ReadI16LE;
using shared::ReadU16LE;

namespace figures {
namespace {

struct KindRow {
  int kind;
  KindInfo info;
};

// FigureKindInfo searches the rows by kind, so their order is free and gaps are allowed: a kind
// without a row gets an empty name and 0, the same answer as the row for kind 8.
constexpr KindRow kKindTable[] = {
    {0, {u"点", 5}},         {1, {u"直線", 1}},        {4, {u"円･楕円", 4}},
    {5, {u"点集合", 6}},     {6, {u"連続直線", 2}},    {8, {u"", 0}},
    {9, {u"ﾍﾞｼﾞｴ曲線", 3}},  {10, {u"塗りつぶし", 7}}, {11, {u"合成図形", 8}},
    {12, {u"参照図形", 11}}, {13, {u"貼付枠", 12}},    {14, {u"貼付枠", 12}},
    {15, {u"ｲﾒｰｼﾞ枠", 10}},  {20, {u"文字枠", 9}},     {21, {u"ｲﾒｰｼﾞ枠", 10}},
    {22, {u"文字枠", 9}},
};

constexpr std::u16string_view kTraceName = u"連続直線(軌跡)";
constexpr std::u16string_view kSimpleTextFrameName = u"簡易文字枠";
constexpr uint16_t kClosureTrace = 3;
constexpr uint16_t kTypeMask = 3;
constexpr uint32_t kSimpleWorkingBytes = 6500;
constexpr uint32_t kCompositeWorkingBytes = 28000;
constexpr uint32_t kOwnTextFrameWorkingBytes = 72;
constexpr int kNewFillKindsFrom = 10;

int Kind(const uint8_t* r) { return static_cast<int>(RecordKindOf(r)); }
uint16_t Style(const uint8_t* r) { return ReadU16LE(r + kStyleAt); }
void SetStyle(uint8_t* r, uint16_t style) { PutU16LE(r + kStyleAt, style); }
int Count(const uint8_t* r) { return ReadU16LE(r + kCountAt); }
// Only these kinds can carry a type byte per vertex. For other kinds the vertex-array style bit is
// ignored on reading, and Write clears it when there are no types.
bool HasTypeArray(int kind) {
  return kind == static_cast<int>(shared::FigureKind::Polyline) ||
         kind == static_cast<int>(shared::FigureKind::FreeCurve) ||
         kind == static_cast<int>(shared::FigureKind::Bezier);
}

// A record of kinds 0-9 taken apart into its geometry and its trailing
// blocks, and put together again with the length, the attached offset and
// style bits 7 and 15 following the blocks present.
struct RecordParts {
  std::vector<uint8_t> geometry;
  std::vector<uint8_t> types;
  std::vector<uint8_t> userLine;
  std::vector<uint8_t> attached;

  // Walks the blocks in their stored order, with at as the running offset. The type array is
  // padded to an even length, so 5 types move at by 6. Attached data is found through its own
  // offset instead, and counts as absent when that offset is 0 or not below the record length.
  explicit RecordParts(const uint8_t* r) {
    uint16_t at = GeometryLength(r);
    geometry.assign(r, r + at);
    if ((Style(r) & kStyleVertexArray) && HasTypeArray(Kind(r))) {
      int n = Count(r);
      types.assign(r + at, r + at + n);
      at = static_cast<uint16_t>(at + n + (n & 1));
    }
    if (Style(r) & kStyleUserLine) userLine.assign(r + at, r + at + kUserLineStyleBytes);
    uint16_t attachedAt = ReadU16LE(r + kAttachedOffsetAt);
    uint16_t length = ReadU16LE(r + kLengthAt);
    if (attachedAt != 0 && attachedAt < length) attached.assign(r + attachedAt, r + length);
  }

  // The byte length Write gives the record.
  size_t Size() const {
    return geometry.size() + types.size() + (types.size() & 1) + userLine.size() + attached.size();
  }

  // A record grown past the 6500-byte buffer a figure object reserves is
  // refused before a byte is written, so the caller's record stays as it was.
  uint16_t Write(uint8_t* r) const {
    if (Size() > kSimpleWorkingBytes) ThrowDocumentError(kPolylineFullError);
    // The new record is assembled in a separate buffer, and the two block flags are derived from
    // which vectors are filled. A caller therefore adds or removes a block by changing its vector
    // alone.
    std::vector<uint8_t> out(geometry);
    uint16_t style = ReadU16LE(out.data() + kStyleAt);
    style = static_cast<uint16_t>(types.empty() ? style & ~kStyleVertexArray
                                                : style | kStyleVertexArray);
    style =
        static_cast<uint16_t>(userLine.empty() ? style & ~kStyleUserLine : style | kStyleUserLine);
    PutU16LE(out.data() + kStyleAt, style);
    out.insert(out.end(), types.begin(), types.end());
    if (types.size() & 1) out.push_back(0);
    out.insert(out.end(), userLine.begin(), userLine.end());
    // The attached offset must be taken here, after the pattern and before the attached bytes are
    // appended, because out.size() is now exactly where they will start.
    PutU16LE(out.data() + kAttachedOffsetAt,
             static_cast<uint16_t>(attached.empty() ? 0 : out.size()));
    out.insert(out.end(), attached.begin(), attached.end());
    PutU16LE(out.data() + kLengthAt, static_cast<uint16_t>(out.size()));
    std::memcpy(r, out.data(), out.size());
    return static_cast<uint16_t>(out.size());
  }
};

uint16_t TypeBits(uint16_t style, int shift) { return (style >> shift) & kTypeMask; }
// Replaces one two-bit field and keeps the other bits: style 0x0F00 with shift 8 and type 2 is
// first cleared to 0x0C00 and then becomes 0x0E00.
uint16_t WithTypeBits(uint16_t style, int shift, uint16_t type) {
  return static_cast<uint16_t>((style & ~(kTypeMask << shift)) | ((type & kTypeMask) << shift));
}

// Closure values 1 and 2 count as closed; 0 and the trace value 3 count as open.
bool PolylineClosed(uint16_t style) {
  uint16_t closure = TypeBits(style, kClosureShift);
  return closure == 1 || closure == 2;
}

bool IsContainer(int kind) {
  return kind == static_cast<int>(shared::FigureKind::Fill) ||
         kind == static_cast<int>(shared::FigureKind::Composite);
}
// The assertion lets the container code read the child count at one offset for both fills and
// composites; only the start of the offset table differs between them.
int ContainerTableAt(int kind) {
  static_assert(kFillOutlineCountAt == kCompositeCountAt);
  return kind == static_cast<int>(shared::FigureKind::Fill) ? kFillTableAt : kCompositeTableAt;
}

// The figure store's rule for a container read in room bytes: its length
// within the room, its table within its length, and each child starting
// behind the table and inside the container (recursively). An entry of 0 or
// inside the table would lead back into the container, one past its end out
// of the buffer. Records of kinds 0-9 must hold their length in the room.
bool ContainerLaidOutWithin(const uint8_t* r, uint32_t room) {
  // The kind and length words are read next, so the room must reach the end of the length word
  // first.
  if (room < kLengthAt + 2u) return false;
  int kind = Kind(r);
  if (kind > static_cast<int>(shared::FigureKind::Composite)) return true;
  uint32_t length = ReadU16LE(r + kLengthAt);
  if (length > room) return false;
  if (!IsContainer(kind)) return true;
  int count = ReadU16LE(r + kCompositeCountAt);
  uint32_t tableEnd = ContainerTableAt(kind) + 2u * count;
  if (tableEnd > length) return false;
  for (int i = 0; i < count; ++i) {
    uint32_t offset = ReadU16LE(r + ContainerTableAt(kind) + 2 * i);
    if (offset < tableEnd || offset >= length) return false;
    // A child may use only what is left of its parent: a child at 40 in a container of 100 bytes
    // gets 60. Since each offset lies behind the table, the room shrinks at every level and the
    // recursion ends.
    if (!ContainerLaidOutWithin(r + offset, length - offset)) return false;
  }
  return true;
}

}  // namespace

shared::FigureKind RecordKindOf(const uint8_t* record) {
  return shared::KindOfWord(ReadU16LE(record + kKindWordAt));
}

FDMPOINT ReadRecordPoint(const uint8_t* at) {
  return {shared::ReadI32LE(at), shared::ReadI32LE(at + 4)};
}

void PutRecordPoint(uint8_t* at, FDMPOINT point) {
  shared::PutI32LE(at, point.x);
  shared::PutI32LE(at + 4, point.y);
}

uint16_t GeometryLength(const uint8_t* r) {
  switch (static_cast<shared::FigureKind>(Kind(r))) {
    case shared::FigureKind::Point:
      return 24;
    case shared::FigureKind::Line:
      return 32;
    case shared::FigureKind::Circle:
      return 34;
    case shared::FigureKind::Bezier:
      return GetNodeRecordLength(r);
    case shared::FigureKind::PointSet:
    case shared::FigureKind::Polyline:
      return static_cast<uint16_t>(kListPointsAt + 8 * Count(r));
    case shared::FigureKind::FreeCurve: {
      // An old spline's second point list (its defining points) follows the
      // first: a u16 count, then the points.
      const int secondAt = kListPointsAt + 8 * Count(r);
      return static_cast<uint16_t>(secondAt + 2 + 8 * ReadU16LE(r + secondAt));
    }
    default:
      return kAttributeHeadBytes;
  }
}

// Gives the place where the pattern block stands or would be inserted, without checking that there
// is one. It repeats the walk of the RecordParts constructor, so a change to the block order or
// the padding has to be made in both.
uint16_t UserLineStyleOffset(const uint8_t* r) {
  uint16_t at = GeometryLength(r);
  if ((Style(r) & kStyleVertexArray) && HasTypeArray(Kind(r))) {
    at = static_cast<uint16_t>(at + Count(r) + (Count(r) & 1));
  }
  return at;
}

// Kinds up to Bezier carry their full size in the length word; for the others the store has to
// measure, and 0 means that it could not.
uint32_t RecordByteSize(HFDM store, const uint8_t* r) {
  if (Kind(r) <= static_cast<int>(shared::FigureKind::Bezier)) return ReadU16LE(r + kLengthAt);
  int size = FdmGetRecordSize(store, r, 1);
  return size > 0 ? static_cast<uint32_t>(size) : 0;
}

KindInfo FigureKindInfo(int kind) {
  for (const KindRow& row : kKindTable) {
    if (row.kind == kind) return row.info;
  }
  return {u"", 0};
}

std::u16string_view FigureDisplayName(const uint8_t* r) {
  int kind = Kind(r);
  if (kind == static_cast<int>(shared::FigureKind::Polyline) &&
      TypeBits(Style(r), kClosureShift) == kClosureTrace) {
    return kTraceName;
  }
  bool textFrame = kind == static_cast<int>(shared::FigureKind::TextFrame) ||
                   kind == static_cast<int>(shared::FigureKind::LargeTextFrame);
  if (textFrame && IsSimpleTextFrame(r)) return kSimpleTextFrameName;
  return FigureKindInfo(kind).displayName;
}

// The size for kinds up to fill is also the limit RecordParts::Write enforces, so the two must
// change together. A result of 0 means that the kind has no fixed working size here.
uint32_t WorkingRecordSize(int kind) {
  if (kind <= static_cast<int>(shared::FigureKind::Fill)) return kSimpleWorkingBytes;
  if (kind == static_cast<int>(shared::FigureKind::Composite)) return kCompositeWorkingBytes;
  if (kind == static_cast<int>(shared::FigureKind::LargeTextFrame)) {
    return kOwnTextFrameWorkingBytes;
  }
  return 0;
}

// Stored angles count 64 units to a degree and run in the opposite direction: 5760 units are 90
// degrees and come out as 270. Without the first test a stored 0 would come out as 360.
double StoreAngleToDegrees(uint16_t angle) {
  if (angle % kFullArc == 0) return 0;
  return 360.0 - angle / 64.0;
}

// The reverse conversion: 270 degrees give (360 - 270) * 64 = 5760. An input of 0 or 360 gives the
// full turn, 23040, and not 0. One turn at most is taken off, so inputs belong in the range from 0
// to below 720.
int32_t DegreesToStoreAngle(double degrees) {
  if (degrees >= 360) degrees -= 360;
  return RoundToInt32((360 - degrees) * 64);
}

}  // namespace figures

using namespace figures;

void InitFigureRecordHeader(int kind, uint8_t* record, int inputPlane) {
  if (!record) return;
  record[kPlaneAt] = static_cast<uint8_t>(inputPlane);
  record[kDisplayFlagsAt] = 0;
  PutU16LE(record + kKindWordAt,
           static_cast<uint16_t>((kind & shared::kFigureKindMask) | kNewKindBits));
  // Kinds from 10 up get only the plane, display flags and kind word; the bytes behind those are
  // left as they were.
  if ((kind & shared::kFigureKindMask) >= kNewFillKindsFrom) return;
  // This clears the rest of the attribute head, including the length, which stays 0 until the
  // record is written with its geometry. Coordinates behind the head are not cleared.
  std::memset(record + kLengthAt, 0, kAttributeHeadBytes - kLengthAt);
  switch (static_cast<shared::FigureKind>(kind & shared::kFigureKindMask)) {
    // The full arc from 0 makes a new circle record a whole ellipse instead of an empty arc.
    case shared::FigureKind::Circle:
      PutU16LE(record + kArcStartAt, 0);
      PutU16LE(record + kArcEndAt, kFullArc);
      PutU16LE(record + kSlantAt, 0);
      break;
    case shared::FigureKind::PointSet:
    case shared::FigureKind::Polyline:
      PutU16LE(record + kCountAt, 0);
      break;
    case shared::FigureKind::Bezier:
      SetStyle(record, kBezierNewStyle);
      PutU16LE(record + kCountAt, 0);
      break;
    default:
      break;
  }
}

// The size covers an 18-byte head and 3n - 2 points of 8 bytes: n anchors and two control points
// for each segment between them. Four anchors give 98 bytes, 18 + 10 * 8.
uint16_t GetNodeRecordLength(const uint8_t* record) {
  return static_cast<uint16_t>(24 * Count(record) + 2);
}

// The pointer leads to type bytes only when the record's vertex-array bit is set; the caller has
// to check that, as other blocks may start at the same place.
uint8_t* BezierVertexTypes(uint8_t* record) { return record + GetNodeRecordLength(record); }

// Clears only the style flag and moves no bytes, so the lengths and child offsets of enclosing
// containers remain valid. In a simple record the six pattern bytes stay inside the length until
// RecordParts rewrites it.
void DropSolidUserLineStyle(uint8_t* record) {
  int kind = Kind(record);
  if (IsContainer(kind)) {
    // A damaged container is left as it is, as the figure store refuses it.
    if (!ContainerLaidOutWithin(record, ReadU16LE(record + kLengthAt))) return;
    for (int i = 0; i < ReadU16LE(record + kCompositeCountAt); ++i) {
      DropSolidUserLineStyle(record + ReadU16LE(record + ContainerTableAt(kind) + 2 * i));
    }
    return;
  }
  if (kind > static_cast<int>(shared::FigureKind::Bezier)) return;
  static constexpr uint8_t kSolid[kUserLineStyleBytes] = {1, 0, 0, 0, 0, 0};
  uint16_t length = ReadU16LE(record + kLengthAt);
  // A shorter record has no room for a pattern behind its head, and the comparison below would
  // then read header bytes.
  if (length < kAttributeHeadBytes + kUserLineStyleBytes) return;
  if (std::memcmp(record + length - kUserLineStyleBytes, kSolid, kUserLineStyleBytes) == 0) {
    SetStyle(record, static_cast<uint16_t>(Style(record) & ~kStyleUserLine));
  }
}

// Returns false when there is no block to remove. Otherwise attached data moves up by six bytes,
// and Write adjusts its offset and the length.
bool RemoveUserLineStyleBlock(uint8_t* record) {
  if (!record || Kind(record) > static_cast<int>(shared::FigureKind::Bezier) ||
      !(Style(record) & kStyleUserLine)) {
    return false;
  }
  RecordParts parts(record);
  parts.userLine.clear();
  parts.Write(record);
  return true;
}

// Replaces an existing pattern or inserts a new one between the vertex types and the attached
// data. An insertion makes the record six bytes longer, so Write may refuse it.
bool PutUserLineStyleBlock(uint8_t* record, const uint8_t* item) {
  if (!record || !item || Kind(record) > static_cast<int>(shared::FigureKind::Bezier)) {
    return false;
  }
  RecordParts parts(record);
  parts.userLine.assign(item, item + kUserLineStyleBytes);
  parts.Write(record);
  return true;
}

// Folds the type bytes into the style word where that is possible. An open curve with types 1, 2,
// 2, 0 gets first type 1, interior type 2 and last type 0, and the array goes. When the interior
// differs, it returns false before anything is written.
bool CompactBezierVertexTypes(uint8_t* record) {
  RecordParts parts(record);
  if (parts.types.empty()) return false;
  const std::vector<uint8_t>& t = parts.types;
  uint16_t style = ReadU16LE(parts.geometry.data() + kStyleAt);
  const bool closed = (style & kBezierClosed) != 0;
  // The interior bytes (from anchor 0 on a closed curve, where the last
  // anchor repeats the first) fold only when they are plain nodes (node type
  // 0 in the high nibble) of one value: a corner or smooth node would lose
  // its type.
  constexpr uint8_t kNodeType = 0xF0;
  constexpr uint8_t kValue = 0x0F;
  const size_t start = closed ? 0 : 1;
  for (size_t i = start; i + 1 < t.size(); ++i) {
    if ((t[i] & kNodeType) != 0 || (t[i] & kValue) != (t[start] & kValue)) return false;
  }
  if (!closed) style = WithTypeBits(style, kFirstTypeShift, t.front());
  style = WithTypeBits(style, kLastTypeShift, t.back());
  // An open curve with two anchors has no interior, so its interior field keeps its old value.
  if (start + 1 < t.size()) style = WithTypeBits(style, kInteriorTypeShift, t[start]);
  PutU16LE(parts.geometry.data() + kStyleAt, style);
  parts.types.clear();
  parts.Write(record);
  return true;
}

// Rebuilds the array that CompactBezierVertexTypes folded: with four anchors, first type 1,
// interior 2 and last 0 give 1, 2, 2, 0. On a closed curve the first anchor takes the interior
// type. A record that already has an array is left alone.
void ExpandBezierVertexTypes(uint8_t* record) {
  RecordParts parts(record);
  if (!parts.types.empty()) return;
  uint16_t style = Style(record);
  int n = Count(record);
  uint8_t interior = static_cast<uint8_t>(TypeBits(style, kInteriorTypeShift));
  parts.types.assign(n, interior);
  if (n == 0) return;
  parts.types.front() =
      (style & kBezierClosed) ? interior : static_cast<uint8_t>(TypeBits(style, kFirstTypeShift));
  parts.types.back() = static_cast<uint8_t>(TypeBits(style, kLastTypeShift));
  parts.Write(record);
}

// A polyline has one two-bit field for all its types, so only a regular array folds: the last type
// 0, the interior types equal, and the first type 0 when open or equal to the interior when
// closed. Thus 0, 2, 2, 0 folds to 2 on an open polyline, and 2, 2, 2, 0 does on a closed one.
bool CompactPolylineVertexTypes(uint8_t* record) {
  RecordParts parts(record);
  const std::vector<uint8_t>& t = parts.types;
  if (t.empty() || t.back() != 0) return false;
  uint8_t common = t.size() > 2 ? t[1] : t.front();
  for (size_t i = 1; i + 1 < t.size(); ++i) {
    if (t[i] != common) return false;
  }
  uint16_t style = Style(record);
  uint8_t first = PolylineClosed(style) ? common : 0;
  if (t.front() != first) return false;
  PutU16LE(parts.geometry.data() + kStyleAt, WithTypeBits(style, kFirstTypeShift, common));
  parts.types.clear();
  parts.Write(record);
  return true;
}

// The inverse of CompactPolylineVertexTypes: every vertex gets the common type, then the last one,
// and on an open polyline also the first, is set to 0.
void ExpandPolylineVertexTypes(uint8_t* record) {
  RecordParts parts(record);
  if (!parts.types.empty()) return;
  uint16_t style = Style(record);
  int n = Count(record);
  if (n == 0) return;
  uint8_t interior = static_cast<uint8_t>(TypeBits(style, kFirstTypeShift));
  parts.types.assign(n, interior);
  if (!PolylineClosed(style)) parts.types.front() = 0;
  parts.types.back() = 0;
  parts.Write(record);
}

// Drops the array only when every byte is 0. Unlike CompactPolylineVertexTypes it leaves the type
// field in the style word untouched.
bool DropPlainPolylineVertexTypes(uint8_t* record) {
  RecordParts parts(record);
  if (parts.types.empty()) return false;
  for (uint8_t type : parts.types) {
    if (type != 0) return false;
  }
  parts.types.clear();
  parts.Write(record);
  return true;
}

bool PolylineToLine(uint8_t* record) {
  if (Kind(record) != static_cast<int>(shared::FigureKind::Polyline) || Count(record) != 2) {
    return false;
  }
  RecordParts parts(record);
  // Only the low style byte carries over to the line. The types of the two vertices then go into
  // the first and last fields, and Write sets the block flags again from the parts.
  uint16_t style = Style(record) & 0x00FF;
  if (!parts.types.empty()) {
    style = WithTypeBits(style, kFirstTypeShift, parts.types[0]);
    style = WithTypeBits(style, kLastTypeShift, parts.types[1]);
  }
  parts.types.clear();
  std::vector<uint8_t>& g = parts.geometry;
  // A line stores its two points without a count, so removing the count word moves the coordinates
  // up and turns 34 bytes of geometry into the 32 of a line.
  g.erase(g.begin() + kCountAt, g.begin() + kListPointsAt);
  PutU16LE(g.data() + kStyleAt, style);
  uint16_t kindWord = ReadU16LE(g.data() + kKindWordAt);
  PutU16LE(g.data() + kKindWordAt,
           static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                 static_cast<uint16_t>(shared::FigureKind::Line)));
  parts.Write(record);
  return true;
}

void LineToPolyline(const uint8_t* line, uint8_t* polyline) {
  RecordParts parts(line);
  uint16_t style = Style(line);
  uint8_t first = static_cast<uint8_t>(TypeBits(style, kFirstTypeShift));
  uint8_t last = static_cast<uint8_t>(TypeBits(style, kLastTypeShift));
  std::vector<uint8_t>& g = parts.geometry;
  PutU16LE(g.data() + kStyleAt, style & 0x00FF);
  PutU16LE(g.data() + kKindWordAt,
           static_cast<uint16_t>((ReadU16LE(line + kKindWordAt) & ~shared::kFigureKindMask) |
                                 static_cast<uint16_t>(shared::FigureKind::Polyline)));
  const uint8_t count[2] = {2, 0};
  // Inserting the count word pushes both points back to where a point list expects them. The
  // output needs two bytes more than the line, or four when the end types are stored as an array.
  g.insert(g.begin() + kCountAt, count, count + 2);
  if (first != 0 || last != 0) parts.types = {first, last};
  parts.Write(polyline);
}

void PointToPointSet(const uint8_t* point, uint8_t* pointSet) {
  RecordParts parts(point);
  std::vector<uint8_t>& g = parts.geometry;
  const FDMPOINT at = ReadRecordPoint(point + kPointXAt);
  PutU16LE(g.data() + kKindWordAt,
           static_cast<uint16_t>((ReadU16LE(point + kKindWordAt) & ~shared::kFigureKindMask) |
                                 static_cast<uint16_t>(shared::FigureKind::PointSet)));
  // The point is stored twice, so the geometry grows from 24 to 34 bytes. Its coordinates were
  // read from the source beforehand, since the count and the list overwrite that area.
  g.resize(kListPointsAt + 2 * kRecordPointBytes);
  PutU16LE(g.data() + kCountAt, 2);
  PutRecordPoint(g.data() + kListPointsAt, at);
  PutRecordPoint(g.data() + kListPointsAt + kRecordPointBytes, at);
  parts.Write(pointSet);
}

// Adds a point behind the last one. The point and byte limits are tested before any work, and
// Write tests the final size again, so a refused vertex leaves the record unchanged.
void AppendPolylineVertex(uint8_t* record, FDMPOINT point) {
  if (Count(record) >= kMaxPolylinePoints ||
      ReadU16LE(record + kLengthAt) >= kMaxPolylineRecordBytes) {
    ThrowDocumentError(kPolylineFullError);
  }
  RecordParts parts(record);
  int n = Count(record);
  uint8_t bytes[kRecordPointBytes];
  PutRecordPoint(bytes, point);
  parts.geometry.insert(parts.geometry.end(), bytes, bytes + kRecordPointBytes);
  PutU16LE(parts.geometry.data() + kCountAt, static_cast<uint16_t>(n + 1));
  if (!parts.types.empty()) {
    // The new last vertex takes the last type; the old last becomes interior.
    uint8_t interior =
        parts.types.size() > 2 ? parts.types[1] : TypeBits(Style(record), kFirstTypeShift);
    // Inserting before the last byte keeps the array as long as the point list: types 0, 2, 0
    // become 0, 2, 2, 0. With only two types there is no interior to copy, so the type field of
    // the style word is used.
    parts.types.insert(parts.types.end() - 1, interior);
  }
  // A vertex adds 8 bytes of point and, with a type array, a type byte and
  // perhaps a pad byte: a record under 6492 bytes can still outgrow its
  // buffer, which Write refuses.
  parts.Write(record);
}

// Replaces the whole point list and keeps the header, the pattern and the attached data. The old
// type bytes are dropped because they belong to the former vertices and their number would no
// longer match the count.
void SetPolylineVertices(uint8_t* record, const std::vector<FDMPOINT>& points) {
  if (points.size() > static_cast<size_t>(kMaxPolylinePoints)) {
    ThrowDocumentError(kPolylineFullError);
  }
  RecordParts parts(record);
  parts.geometry.resize(kListPointsAt + kRecordPointBytes * points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    PutRecordPoint(parts.geometry.data() + kListPointsAt + kRecordPointBytes * i, points[i]);
  }
  PutU16LE(parts.geometry.data() + kCountAt, static_cast<uint16_t>(points.size()));
  parts.types.clear();
  parts.Write(record);
}

// Builds the geometry directly in record, without the size check of RecordParts::Write, so the
// caller must provide 24n + 2 bytes, plus six for a pattern, where n includes a repeated closing
// anchor. Only the anchors are filled in; the control points behind them stay zero. Three distinct
// points with closed set give four anchors and 98 bytes.
void BuildBezierFromPoints(uint8_t* record, const FDMPOINT* points, int count, bool closed,
                           const uint8_t* userLineStyle) {
  std::vector<FDMPOINT> anchors(points, points + count);
  auto same = [](FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; };
  if (closed && count > 1 && !same(anchors.front(), anchors.back())) {
    anchors.push_back(anchors.front());
  }
  int n = static_cast<int>(anchors.size());
  uint16_t geometry = static_cast<uint16_t>(24 * n + 2);
  std::memset(record + kCountAt, 0, geometry - kCountAt);
  PutU16LE(record + kCountAt, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    PutRecordPoint(record + kListPointsAt + kRecordPointBytes * i, anchors[i]);
  }
  uint16_t style = static_cast<uint16_t>((Style(record) & kStyleLineMask) | kBezierNewStyle);
  // The closed bit follows from the end points, not from the argument: an open request whose first
  // and last points coincide is marked closed too.
  if (n > 1 && same(anchors.front(), anchors.back())) style |= kBezierClosed;
  // Attached data is not carried over; its offset is reset because the new geometry may cover the
  // place where it stood.
  PutU16LE(record + kAttachedOffsetAt, 0);
  PutU16LE(record + kLengthAt, geometry);
  if (userLineStyle) {
    std::memcpy(record + geometry, userLineStyle, kUserLineStyleBytes);
    style |= kStyleUserLine;
    PutU16LE(record + kLengthAt, static_cast<uint16_t>(geometry + kUserLineStyleBytes));
  }
  SetStyle(record, style);
}

void SetRecordColour(uint8_t* record, uint32_t colour) {
  if (Kind(record) >= kNewFillKindsFrom) return;
  shared::PutU32LE(record + kColourAt, colour);
}

// Line styles count from 1 but are stored from 0, so style 1 is stored as 0. Style 0 wraps around
// and sets all bits of the field. Records of kind 10 and above are left unchanged, as in the
// colour and weight setters.
void SetRecordLineStyle(uint8_t* record, int style) {
  if (Kind(record) >= kNewFillKindsFrom) return;
  SetStyle(record, static_cast<uint16_t>((Style(record) & ~kStyleLineMask) |
                                         ((style - 1) & kStyleLineMask)));
}

void SetRecordWeight(uint8_t* record, uint16_t weight) {
  if (Kind(record) >= kNewFillKindsFrom) return;
  PutU16LE(record + kWeightAt, weight);
}

// Sets the node type in the high nibble and keeps the value in the low one: byte 0x02 with nibble
// 1 becomes 0x12. An index out of range is ignored.
void SetPointTypeNibble(uint8_t* types, int count, int index, uint8_t nibble, bool closed) {
  if (!types || index < 0 || index >= count) return;
  auto set = [&](int at) {
    types[at] = static_cast<uint8_t>((types[at] & 0x0F) | ((nibble & 0x0F) << 4));
  };
  set(index);
  // On a closed curve the last anchor repeats the first, so a change to either end is written to
  // both; otherwise one node would have two types.
  if (closed && count > 1 && (index == 0 || index == count - 1)) set(index == 0 ? count - 1 : 0);
}
