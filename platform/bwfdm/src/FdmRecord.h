// The figure record layouts the store works on, and the store's internal
// failure signal.
#pragma once

#include <cstdint>

#include "FdmBytes.h"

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
constexpr int kCompositeAttachedOffsetAt = 14;
constexpr int kCompositeAttachedSizeAt = 16;
constexpr int kCompositeAttachedKeysAt = 18;
constexpr int kCompositeTableAt = 52;

// Reference figure.
constexpr int kReferenceBytes = 42;
constexpr int kReferenceDxAt = 10;
constexpr int kReferenceDyAt = 14;
constexpr int kReferenceBoundsAt = 24;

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

// Limits.
constexpr uint32_t kMaxSimpleBytes = 6500;
constexpr uint32_t kMaxCompositeBytes = 28000;
constexpr int kFullTurn = 23040;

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

// Whole byte size of a record (the kind's own length field).
uint32_t WholeSize(const uint8_t* r);
// Length of a record of kinds 0-9 before its attached data area.
uint32_t ContentLength(const uint8_t* r);
// The largest whole size a record of the kind may have; 0 for no limit.
uint32_t SizeLimit(int kind);

// Children of a fill (its outlines) or composite; count 0 for other kinds.
int ChildCount(const uint8_t* r);
uint8_t* ChildAt(uint8_t* r, int i);
const uint8_t* ChildAt(const uint8_t* r, int i);

// Fails with FDM_ERROR_BAD_RECORD unless the fields of the record (its
// points, a container's children) lie within its own length.
void CheckLayout(const uint8_t* r);

// Half away from zero, checked against the i32 range.
int32_t RoundCoordinate(double v);

}  // namespace fdm
