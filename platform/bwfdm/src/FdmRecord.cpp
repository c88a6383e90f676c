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
      return GetU32(r + kLengthAt);
    case kLargeImageFrame:
      return GetU32(r + kLargeImageSizeAt);
    default:
      return GetU16(r + kLengthAt);
  }
}

namespace {

uint32_t VertexArrayBytes(const uint8_t* r, uint32_t n) {
  if (!(GetU16(r + kStyleAt) & kStyleVertexArray)) return 0;
  return n + (n & 1);
}

}  // namespace

uint32_t ContentLength(const uint8_t* r) {
  int kind = KindOf(r);
  uint32_t n = GetU16(r + kCountAt);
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
      uint16_t attached = GetU16(r + kCompositeAttachedOffsetAt);
      return attached ? attached : WholeSize(r);
    }
    default:
      return WholeSize(r);
  }
  if (GetU16(r + kStyleAt) & kStyleUserLine) length += kUserLineBytes;
  return length;
}

uint32_t SizeLimit(int kind) {
  if (kind <= kFill) return kMaxSimpleBytes;
  if (kind == kComposite) return kMaxCompositeBytes;
  return 0;
}

int ChildCount(const uint8_t* r) {
  int kind = KindOf(r);
  return (kind == kFill || kind == kComposite) ? GetU16(r + kContainerCountAt) : 0;
}

namespace {
int TableAt(const uint8_t* r) { return KindOf(r) == kFill ? kFillTableAt : kCompositeTableAt; }
}  // namespace

uint8_t* ChildAt(uint8_t* r, int i) { return r + GetU16(r + TableAt(r) + 2 * i); }
const uint8_t* ChildAt(const uint8_t* r, int i) { return r + GetU16(r + TableAt(r) + 2 * i); }

int32_t RoundCoordinate(double v) {
  double rounded = std::round(v);
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max())) {
    Fail(FDM_ERROR_OUT_OF_RANGE);
  }
  return static_cast<int32_t>(rounded);
}

}  // namespace fdm
