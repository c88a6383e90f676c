// The figure record: the head common to every kind, the attribute head and
// the layouts of the kinds built from points, and the operations that keep
// a record's trailing blocks (vertex types, user line style, attached data)
// consistent when they change.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"

namespace figures {

// Head.
inline constexpr int kPlaneAt = 0;
// The plane a replacement figure takes when the record it replaces cannot
// be read.
inline constexpr uint8_t kFallbackPlane = 1;
inline constexpr int kDisplayFlagsAt = 1;
inline constexpr int kKindWordAt = 2;
inline constexpr int kLengthAt = 4;
// Attribute head of kinds 0-9.
inline constexpr int kStyleAt = 6;
inline constexpr int kWeightAt = 8;
inline constexpr int kColourAt = 10;
inline constexpr int kAttachedOffsetAt = 14;
inline constexpr int kAttributeHeadBytes = 16;
// The fields each kind has of its own.
inline constexpr int kPointXAt = 16;
inline constexpr int kPointYAt = 20;
// A line's two end points.
inline constexpr int kLineFirstAt = 16;
inline constexpr int kLineSecondAt = 24;
inline constexpr int kCountAt = 16;
inline constexpr int kListPointsAt = 18;
inline constexpr int kArcStartAt = 28;
inline constexpr int kArcEndAt = 30;
inline constexpr int kSlantAt = 32;

// Bits of the first word (plane byte and display flags).
inline constexpr uint16_t kFlagLocked = 0x0200;
inline constexpr uint16_t kFlagGeneratedPart = 0x1000;
inline constexpr uint16_t kFlagStoreMark = 0x4000;
// Store bits of a new record's kind word.
inline constexpr uint16_t kNewKindBits = 0x6000;

// Style word.
inline constexpr uint16_t kStyleLineMask = 0x007F;
inline constexpr uint16_t kStyleUserLine = 0x0080;
inline constexpr uint16_t kStyleVertexArray = 0x8000;
inline constexpr uint16_t kBezierClosed = 0x4000;
inline constexpr uint16_t kBezierNewStyle = 0x2000;
inline constexpr int kFirstTypeShift = 8;      // bits 8-9
inline constexpr int kLastTypeShift = 10;      // bits 10-11 (Bezier, line)
inline constexpr int kInteriorTypeShift = 12;  // bits 12-13 (Bezier)
inline constexpr int kClosureShift = 10;       // bits 10-11 (polyline)
inline constexpr uint16_t kUserLineStyleBytes = 6;

// The end angle of a full ellipse; the store counts angles as the document
// does.
inline constexpr uint16_t kFullArc = shared::kFullTurn;
inline constexpr int kMaxPolylinePoints = 250;
inline constexpr int kMaxPolylineRecordBytes = 6492;

inline constexpr shared::DocumentErrorCode kPolylineFullError = 0x2020BB0;

// Byte length of the geometry of a record of kinds 0-9 (head included),
// before any trailing block: the offset of its vertex-type array, or of its
// user line-style block when it has no array. An old spline's geometry
// holds both its point lists.
uint16_t GeometryLength(const uint8_t* record);
// The offset of the user line-style block (where it is or would be).
uint16_t UserLineStyleOffset(const uint8_t* record);

// The figure kind named by a record's kind word.
shared::FigureKind RecordKindOf(const uint8_t* record);

// A point as records hold it: x then y, each a little-endian i32 (8 bytes).
inline constexpr int kRecordPointBytes = 8;
FDMPOINT ReadRecordPoint(const uint8_t* at);
void PutRecordPoint(uint8_t* at, FDMPOINT point);

// The byte size of a whole record: the u16 length of kinds 0-9, the
// store's size (FdmGetRecordSize with flag 1) for the others; 0 when the
// store refuses the record.
uint32_t RecordByteSize(HFDM store, const uint8_t* record);

// Display name and shape type of a kind code.
struct KindInfo {
  std::u16string_view displayName;  // empty for codes that name no figure
  int shapeType;
};
KindInfo FigureKindInfo(int kind);
// The name shown for a record: the kind's, "連続直線(軌跡)" for a trace
// polyline and "簡易文字枠" for a simple text frame.
std::u16string_view FigureDisplayName(const uint8_t* record);
// The buffer size that holds one record of the kind while it is edited; 0
// for kinds read with the large buffers.
uint32_t WorkingRecordSize(int kind);

// A stored angle in the object model's degrees and back.
double StoreAngleToDegrees(uint16_t angle);
int32_t DegreesToStoreAngle(double degrees);

}  // namespace figures

// Fills a record buffer for a new figure of a kind; the plane byte is the
// active pane's input plane (1 without an active pane). Nothing for a null
// buffer.
void InitFigureRecordHeader(int kind, uint8_t* record, int inputPlane = 1);
// 24 n + 2 for a Bezier record of n points.
uint16_t GetNodeRecordLength(const uint8_t* record);
uint8_t* BezierVertexTypes(uint8_t* record);
// Clears bit 7 of the style word when the record ends with a solid user line
// style (1, 0, 0, 0, 0, 0); fills and composites apply it to each child,
// unless a child offset is damaged (the whole container is left unchanged).
// Only kinds 0-9 carry a style word: in the others offset 6 holds a
// coordinate, a length or a position, which is left as it is.
void DropSolidUserLineStyle(uint8_t* record);
// Takes the user line-style block out of a line, ellipse, polyline, free
// curve or Bezier record whose style word has bit 7: the bit is cleared,
// the bytes behind the block move down and the length and the attached
// offset follow. False (nothing changed) for any other record.
bool RemoveUserLineStyleBlock(uint8_t* record);
// Gives a line, ellipse, polyline, free curve or Bezier record the 6-byte
// user line-style block item: written over the one it has, else inserted
// with bit 7 set and the bytes behind it, the length and the attached
// offset following. False (nothing changed) for any other record; a record
// that would pass its 6500-byte buffer raises kPolylineFullError.
bool PutUserLineStyleBlock(uint8_t* record, const uint8_t* item);

// Vertex types: folding the array into the style word when it can be, and
// writing it out again. Compacting answers whether the array was folded.
// Expanding raises kPolylineFullError, the record unchanged, when the record
// would pass the 6500 bytes of its buffer.
bool CompactBezierVertexTypes(uint8_t* record);
void ExpandBezierVertexTypes(uint8_t* record);
bool CompactPolylineVertexTypes(uint8_t* record);
void ExpandPolylineVertexTypes(uint8_t* record);
// Removes a polyline's vertex-type array when every byte of it is 0 (the
// record shrinks); false, nothing changed, when it holds another value or
// there is none.
bool DropPlainPolylineVertexTypes(uint8_t* record);

// A two-point polyline becomes a line in place (false for another count).
bool PolylineToLine(uint8_t* record);
// A line as a two-point polyline, its user line style and attached data
// carried along; raises kPolylineFullError, writing nothing, when the
// polyline would pass 6500 bytes.
void LineToPolyline(const uint8_t* line, uint8_t* polyline);
// A point as a point set of two equal points, its user dot pattern and
// attached data carried behind them; raises kPolylineFullError, writing
// nothing, when the point set would pass 6500 bytes.
void PointToPointSet(const uint8_t* point, uint8_t* pointSet);
// Appends a vertex to a polyline; raises kPolylineFullError at 250 points, a
// record of 6492 bytes, or when the grown record would pass 6500 bytes.
void AppendPolylineVertex(uint8_t* record, FDMPOINT point);
// Replaces the vertices of a polyline that has no vertex-type array, its
// user line style and attached data carried behind them; raises
// kPolylineFullError, the record unchanged, past 250 points or when the
// record would pass 6500 bytes.
void SetPolylineVertices(uint8_t* record, const std::vector<FDMPOINT>& points);
// Sets the high nibble of the point-type byte at index (the low nibble
// kept); in a closed run the first and last bytes stand for one point, so
// setting either sets both. An index outside 0..count-1 changes nothing.
void SetPointTypeNibble(uint8_t* types, int count, int index, uint8_t nibble, bool closed);
// Fills a record begun with InitFigureRecordHeader(9) (its head, colour and
// weight are kept) as a Bezier curve with straight segments through the
// points (closed: the first point is repeated at the end unless it is there
// already); bit 14 when the first and last points coincide; the user line
// style (6 bytes, or null) adds its block and bit 7.
void BuildBezierFromPoints(uint8_t* record, const FDMPOINT* points, int count, bool closed,
                           const uint8_t* userLineStyle);

// Direct attribute changes; records of kinds 10 and above are left alone.
void SetRecordColour(uint8_t* record, uint32_t colour);
void SetRecordLineStyle(uint8_t* record, int style);
void SetRecordWeight(uint8_t* record, uint16_t weight);
