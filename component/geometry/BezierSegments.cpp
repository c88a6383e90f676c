/*
 * Cuts one segment out of a Bezier record as a small record of its own, boxes such a record, and
 * lines up a handle with a chord. In the records the anchors are absolute and the handles are
 * offsets from them, so the bounds are taken after adding each offset to its anchor. Records are
 * read and written as little-endian bytes.
 */
#include "geometry/BezierSegments.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "figures/FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using shared::PutI32LE;
using shared::PutU16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;

namespace {

constexpr int kHeadCopied = 4;
constexpr uint16_t kCopiedStyleBits = 0x007F;
constexpr uint16_t kFirstTypeBits = 0x0300;
constexpr uint16_t kLastTypeBits = 0x0C00;
constexpr int kBoundsLeft = 6;
constexpr int kBoundsRight = 10;
constexpr int kBoundsTop = 14;
constexpr int kBoundsBottom = 18;

}  // namespace

void ExtractBezierSegment(const uint8_t* record, int s, uint8_t* out) {
  using namespace figures;
  int n = ReadU16LE(record + kCountAt);
  uint16_t style = ReadU16LE(record + kStyleAt);
  std::memset(out, 0, kBezierSegmentRecordBytes);
  std::memcpy(out, record, kHeadCopied);
  std::memcpy(out + kColourAt, record + kColourAt, 4);
  PutU16LE(out + kLengthAt, kBezierSegmentRecordBytes);
  PutU16LE(out + kCountAt, 2);
  std::memcpy(out + kListPointsAt, record + kListPointsAt + 8 * (s - 1), 16);
  // All n anchors come first, 8 bytes each, then a pair of handles per segment, 16 bytes each.
  // With n = 4 and s = 2 the handles start 32 + 16 = 48 bytes into the point list.
  std::memcpy(out + kListPointsAt + 16, record + kListPointsAt + 8 * n + 16 * (s - 1), 16);

  const uint8_t* types =
      (style & kStyleVertexArray) ? record + GetNodeRecordLength(record) : nullptr;
  bool closed = style & kBezierClosed;
  uint16_t result = static_cast<uint16_t>((style & kCopiedStyleBits) | kBezierNewStyle);
  // An end type belongs to an end of the whole curve, so an inner segment gets none. The
  // per-vertex array, where present, takes precedence over the style bits.
  if (s == 1 && !closed) {
    uint16_t first = types ? static_cast<uint16_t>((types[0] & 3) << kFirstTypeShift)
                           : static_cast<uint16_t>(style & kFirstTypeBits);
    result |= first;
  }
  if (s == n - 1) {
    uint16_t last = types ? static_cast<uint16_t>((types[n - 1] & 3) << kLastTypeShift)
                          : static_cast<uint16_t>(style & kLastTypeBits);
    result |= last;
  }
  PutU16LE(out + kStyleAt, result);
}

// A cubic stays within the hull of its four points, so the box holds the curve but may be larger
// than it.
void BezierSegmentBounds(const uint8_t* segment, uint8_t* bounds) {
  using namespace figures;
  int32_t xs[4], ys[4];
  for (int i = 0; i < 2; ++i) {
    xs[i] = ReadI32LE(segment + kListPointsAt + 8 * i);
    ys[i] = ReadI32LE(segment + kListPointsAt + 8 * i + 4);
  }
  // The leaving vector belongs to the first anchor, the entering one to the
  // second.
  xs[2] = xs[0] + ReadI32LE(segment + kListPointsAt + 16);
  ys[2] = ys[0] + ReadI32LE(segment + kListPointsAt + 20);
  xs[3] = xs[1] + ReadI32LE(segment + kListPointsAt + 24);
  ys[3] = ys[1] + ReadI32LE(segment + kListPointsAt + 28);
  PutI32LE(bounds + kBoundsLeft, *std::min_element(xs, xs + 4));
  PutI32LE(bounds + kBoundsRight, *std::max_element(xs, xs + 4));
  PutI32LE(bounds + kBoundsTop, *std::min_element(ys, ys + 4));
  PutI32LE(bounds + kBoundsBottom, *std::max_element(ys, ys + 4));
}

// Handle (0, 10) with a = (30, 40) and b = (0, 0) has length 10 against a chord of 50 and becomes
// (6, 8).
void AlignHandleToSegment(GeoPoint* handle, GeoPoint a, GeoPoint b) {
  if (!handle || geometry::SamePoint(a, b)) return;
  const double length = std::hypot(double(handle->x), double(handle->y));
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  const double chord = std::hypot(dx, dy);
  handle->x = geometry::SaturatedInt32(std::trunc(dx * length / chord));
  handle->y = geometry::SaturatedInt32(std::trunc(dy * length / chord));
}
