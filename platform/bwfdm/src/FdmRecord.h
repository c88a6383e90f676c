// The figure record layouts the store works on, and the store's internal
// failure signal.
#pragma once

#include <cstdint>

#include "FdmBytes.h"
#include "bwfdm/FdmTypes.h"

namespace fdm {

// Thrown inside the store, caught at its entries, which record the code.
struct Failure {
  int32_t code;
};
[[noreturn]] void Fail(int32_t code);

enum Kind : int {
  kPoint = 0,
  kLine = 1,
  kEllipse = 4,
  kPointSet = 5,
  kPolyline = 6,
  kFreeCurve = 8,
  kBezier = 9,
  kFill = 10,
  kComposite = 11,
  kReference = 12,
  kPasteFrame = 13,
  kPasteLink = 14,
  kImageFrame = 15,
  kTextFrame = 20,
  kLargeImageFrame = 21,
  kOwnTextFrame = 22,
};

// Head and attribute head.
constexpr int kPlaneAt = 0;
constexpr int kKindWordAt = 2;
constexpr int kLengthAt = 4;
constexpr int kStyleAt = 6;
constexpr int kWeightAt = 8;
constexpr int kColourAt = 10;
constexpr uint32_t kColourMask = 0xFFFFFF;  // colours are 0x00BBGGRR
constexpr int kAttachedOffsetAt = 14;
constexpr int kPointsAt = 16;  // point, line, ellipse centre
constexpr int kCountAt = 16;   // point lists and Bezier curves
constexpr int kListPointsAt = 18;
constexpr uint16_t kStyleUserLine = 0x0080;
constexpr uint16_t kStyleVertexArray = 0x8000;
constexpr int kUserLineBytes = 6;

// Ellipse.
constexpr int kRadiusXAt = 24;
constexpr int kRadiusYAt = 26;
constexpr int kArcStartAt = 28;
constexpr int kArcEndAt = 30;
constexpr int kSlantAt = 32;

// Fill and composite.
constexpr int kContainerCountAt = 6;
constexpr int kContainerBoundsAt = 20;
constexpr int kFillTableAt = 44;
constexpr int kFillExtraCountAt = 13;  // u8: user pattern blocks, or 1 gradation block
constexpr int kCompositeAttachedOffsetAt = 14;
constexpr int kCompositeAttachedSizeAt = 16;
constexpr int kCompositeAttachedKeysAt = 18;
constexpr int kCompositeTableAt = 52;

// Reference figure.
constexpr int kReferenceBytes = 42;
constexpr int kReferenceDxAt = 10;
constexpr int kReferenceDyAt = 14;
constexpr int kReferenceBoundsAt = 26;  // after the u16 0 at 24

// Frames.
constexpr int kFrameRectAt = 6;  // image frames
// Paste frames keep their frame rectangle at 14 and their bounding
// rectangle at 30 (bytes 4 to 13 hold their lengths).
constexpr int kPasteFrameRectAt = 14;
constexpr int kPasteFrameBoundsAt = 30;
constexpr int kTextFrameRectAt = 8;
constexpr int kTextFrameRotationAt = 38;
constexpr int kTextFrameBytes = 72;
constexpr int kLargeImageSizeAt = 22;

// Attached data chain: entries {u16 key 1-6, u16 entry size with its head,
// data}.
constexpr int kFirstAttachedKey = 1;
constexpr int kLastAttachedKey = 6;
constexpr uint32_t kAttachedEntryHead = 4;

// Limits.
constexpr uint32_t kMaxSimpleBytes = 6500;
constexpr uint32_t kMaxCompositeBytes = 28000;

inline int KindOf(const uint8_t* r) { return ReadU16LE(r + kKindWordAt) & 0x1F; }
inline bool IsPointList(int kind) {
  return kind == kPointSet || kind == kPolyline || kind == kFreeCurve;
}
inline bool IsLineKind(int kind) {
  return kind == kLine || kind == kEllipse || kind == kPolyline || kind == kFreeCurve ||
         kind == kBezier;
}
inline bool IsFrame(int kind) {
  return kind == kPasteFrame || kind == kPasteLink || kind == kImageFrame ||
         kind == kLargeImageFrame;
}
inline bool IsTextFrame(int kind) { return kind == kTextFrame || kind == kOwnTextFrame; }

// The fixed fields of a figure kind (the shortest record of it); 0 for the
// codes that name no figure.
uint32_t FixedBytes(int kind);
// Where the fields that give a kind's whole length end.
uint32_t LengthFieldEnd(int kind);
// Whole byte size of a record as its kind's length field gives it (kinds
// 0-15 the u16 at 4, a text frame 72, a large image frame the i32 at 22,
// kind 22 the u32 at 4, or 72 when its text lies in the text block); a
// reference figure is always 42 bytes.
uint32_t WholeSize(const uint8_t* r);
// Whether a kind-22 frame keeps its text in the page set's text block (its
// record then is its 72-byte head).
bool TextInTextBlock(const uint8_t* r);
// Length of a record of kinds 0-9 before its attached data area.
uint32_t ContentLength(const uint8_t* r);
// The largest whole size a record of the kind may have.
uint32_t SizeLimit(int kind);

// Children of a fill (its outlines) or composite; count 0 for other kinds.
// The table of a fill lists its extra blocks behind its outlines.
int ChildCount(const uint8_t* r);
uint32_t ChildTableEnd(const uint8_t* r, uint32_t entries);
uint32_t ChildOffset(const uint8_t* r, int i);
uint8_t* ChildAt(uint8_t* r, int i);
const uint8_t* ChildAt(const uint8_t* r, int i);

// Fails with FDM_ERROR_BAD_RECORD unless the record is one of a figure kind
// whose length holds its kind's fixed fields and stays within the kind's
// limit, and whose counts (points, children, outlines and extra blocks, the
// attached chain) lie within that length, children checked alike. Nothing
// behind the record's length field is read before that length is known to
// hold it.
void CheckLayout(const uint8_t* r);
// A caller's record, checked as above; a null record fails with
// FDM_ERROR_BAD_ARGUMENT. Every entry that takes a record calls this first.
const uint8_t* CheckedRecord(const void* record);
uint8_t* CheckedRecord(void* record);
// A record that comes in an entry of length bytes, checked as above in one
// walk: its own fields must give exactly that length.
void CheckEntryRecord(const uint8_t* r, uint32_t length);
// The whole size of a caller's record, checked as above as far as its own
// fields go (length, counts, its table and where its children begin): the
// children of a container are not walked, so a caller may size a container
// whose children are still in an older form or being built.
uint32_t CheckedWholeSize(const void* record);
// The length of a caller's record computed from its content (the content
// length above). A record of kinds 0-9 may be one being built, whose length
// field is 0 or that of the record it was made from: only its kind, style
// word and count are read, and it fails with FDM_ERROR_BAD_RECORD for a code
// that names no figure, a length field set below the kind's fixed fields or
// a content past the kind's limit. Other kinds are checked whole.
uint32_t CheckedContentLength(const void* record);
// Fails with FDM_ERROR_BAD_RECORD unless the attached area of a checked
// record of kinds 0-9 is a chain of entries of keys 1-6 that fills it
// exactly (composites have their chain checked with the record).
void CheckAttachedChain(const uint8_t* r);

// Half away from zero, checked against the i32 range.
int32_t RoundCoordinate(double v);

}  // namespace fdm
