#include "FdmRecord.h"

#include <cmath>
#include <limits>

#include "bwfdm/FdmError.h"

namespace fdm {

void Fail(int32_t code) { throw Failure{code}; }

uint32_t WholeSize(const uint8_t* r) {
  switch (KindOf(r)) {
    case kReference:
      return kReferenceBytes;
    case kTextFrame:
      return kTextFrameBytes;
    case kOwnTextFrame:
      return ReadU32LE(r + kLengthAt);
    case kLargeImageFrame:
      return ReadU32LE(r + kLargeImageSizeAt);
    default:
      return ReadU16LE(r + kLengthAt);
  }
}

namespace {

uint32_t VertexArrayBytes(const uint8_t* r, uint32_t n) {
  if (!(ReadU16LE(r + kStyleAt) & kStyleVertexArray)) return 0;
  return n + (n & 1);
}

}  // namespace

uint32_t ContentLength(const uint8_t* r) {
  int kind = KindOf(r);
  uint32_t n = ReadU16LE(r + kCountAt);
  uint32_t length;
  switch (kind) {
    case kPoint:
      length = 24;
      break;
    case kLine:
      length = 32;
      break;
    case kEllipse:
      length = 34;
      break;
    case kPointSet:
      length = kListPointsAt + 8 * n;
      break;
    case kPolyline:
    case kFreeCurve:
      length = kListPointsAt + 8 * n + VertexArrayBytes(r, n);
      break;
    case kBezier:
      length = 24 * n + 2 + VertexArrayBytes(r, n);
      break;
    case kComposite: {
      uint16_t attached = ReadU16LE(r + kCompositeAttachedOffsetAt);
      return attached ? attached : WholeSize(r);
    }
    default:
      return WholeSize(r);
  }
  if (ReadU16LE(r + kStyleAt) & kStyleUserLine) length += kUserLineBytes;
  return length;
}

uint32_t SizeLimit(int kind) {
  if (kind <= kFill) return kMaxSimpleBytes;
  if (kind == kComposite) return kMaxCompositeBytes;
  return 0;
}

int ChildCount(const uint8_t* r) {
  int kind = KindOf(r);
  return (kind == kFill || kind == kComposite) ? ReadU16LE(r + kContainerCountAt) : 0;
}

namespace {
int TableAt(const uint8_t* r) { return KindOf(r) == kFill ? kFillTableAt : kCompositeTableAt; }

// A child lies behind the container's table and starts inside its length; a
// table that names any other place is a damaged record (following it would
// walk into the container itself or past its end).
uint32_t ChildOffset(const uint8_t* r, int i) {
  uint32_t offset = ReadU16LE(r + TableAt(r) + 2 * i);
  uint32_t tableEnd = TableAt(r) + 2 * static_cast<uint32_t>(ChildCount(r));
  if (offset < tableEnd || offset >= WholeSize(r)) Fail(FDM_ERROR_BAD_RECORD);
  return offset;
}
}  // namespace

uint8_t* ChildAt(uint8_t* r, int i) { return r + ChildOffset(r, i); }
const uint8_t* ChildAt(const uint8_t* r, int i) { return r + ChildOffset(r, i); }

namespace {

constexpr uint32_t kHeadBytes = 6;

// The record, read in room bytes, must hold its own fields: its length
// within the room, the content of kinds 0-9 within its length, a
// container's table and each child within the container.
void CheckLaidOutWithin(const uint8_t* r, uint32_t room) {
  bool large = room >= kHeadBytes && KindOf(r) == kLargeImageFrame;
  if (room < kHeadBytes || (large && room < uint32_t{kLargeImageSizeAt} + 4)) {
    Fail(FDM_ERROR_BAD_RECORD);
  }
  uint32_t whole = WholeSize(r);
  int kind = KindOf(r);
  if (whole > room) Fail(FDM_ERROR_BAD_RECORD);
  if (kind <= kBezier) {
    if (whole < uint32_t{kListPointsAt} || ContentLength(r) > whole) Fail(FDM_ERROR_BAD_RECORD);
    return;
  }
  if (kind != kFill && kind != kComposite) return;
  if (TableAt(r) + 2 * static_cast<uint32_t>(ChildCount(r)) > whole) Fail(FDM_ERROR_BAD_RECORD);
  for (int i = 0; i < ChildCount(r); ++i) {
    uint32_t offset = ChildOffset(r, i);
    CheckLaidOutWithin(r + offset, whole - offset);
  }
}

}  // namespace

void CheckLayout(const uint8_t* r) { CheckLaidOutWithin(r, WholeSize(r)); }

int32_t RoundCoordinate(double v) {
  double rounded = std::round(v);
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max())) {
    Fail(FDM_ERROR_OUT_OF_RANGE);
  }
  return static_cast<int32_t>(rounded);
}

}  // namespace fdm
