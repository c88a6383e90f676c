/*
 * Checks taking one segment out of a Bezier curve record, bounding that segment, and turning a
 * handle into line with a neighbouring segment. Curve() builds the three-anchor input, the
 * extraction writes the chosen segment, counted from 1, as a two-anchor record of its own, and the
 * bounds are computed from that record. Results are read back at fixed byte offsets, so the tests
 * also pin the record layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/BezierSegments.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

using shared::ReadI32LE;
using shared::ReadU16LE;

// An open three-anchor curve with control vectors and a vertex-type array.
std::vector<uint8_t> Curve(uint16_t styleExtra, bool withArray) {
  std::vector<uint8_t> r(6500, 0);
  InitFigureRecordHeader(9, r.data(), 3);
  shared::PutU32LE(r.data() + 10, 0x00112233);
  shared::PutU16LE(r.data() + 8, 12);
  const FDMPOINT anchors[] = {{0, 0}, {100, 0}, {100, 100}};
  BuildBezierFromPoints(r.data(), anchors, 3, false, nullptr);
  // Vectors: segment 0 leaves (10, -20), enters (-30, 5); segment 1 leaves
  // (0, 40), enters (7, -8).
  const int32_t vectors[] = {10, -20, -30, 5, 0, 40, 7, -8};
  // The vectors follow the three anchors, at 18 + 3 * 8 = 42, and take 16 bytes per segment, so
  // they end at 74, where the type array goes.
  for (int i = 0; i < 8; ++i) shared::PutI32LE(r.data() + 42 + 4 * i, vectors[i]);
  shared::PutU16LE(r.data() + 6, static_cast<uint16_t>(ReadU16LE(r.data() + 6) | styleExtra));
  if (withArray) {
    const uint8_t types[] = {1, 2, 3, 0};
    std::copy(types, types + 4, r.begin() + 74);
    shared::PutU16LE(r.data() + 6, static_cast<uint16_t>(ReadU16LE(r.data() + 6) | 0x8000));
    shared::PutU16LE(r.data() + 4, 78);
  }
  return r;
}

TEST(BezierSegmentsTest, ExtractsOneSegmentWithItsEndTypes) {
  auto curve = Curve(0x0003 | 0x0900, false);  // style 4, first type 1, last type 2
  uint8_t out[kBezierSegmentRecordBytes];
  ExtractBezierSegment(curve.data(), 1, out);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(ReadU16LE(out + 2), 0x6009);
  EXPECT_EQ(ReadU16LE(out + 4), 50);
  EXPECT_EQ(ReadU16LE(out + 8), 0);  // the weight is not copied
  EXPECT_EQ(shared::ReadU32LE(out + 10), 0x00112233u);
  EXPECT_EQ(ReadU16LE(out + 14), 0);
  EXPECT_EQ(ReadU16LE(out + 16), 2);
  EXPECT_EQ(ReadI32LE(out + 18 + 8), 100);                  // second anchor x
  EXPECT_EQ(ReadI32LE(out + 34), 10);                       // leaving vector
  EXPECT_EQ(ReadI32LE(out + 46), 5);                        // entering vector y
  EXPECT_EQ(ReadU16LE(out + 6), 0x2000 | 0x0100 | 0x0003);  // first type only

  ExtractBezierSegment(curve.data(), 2, out);
  EXPECT_EQ(ReadU16LE(out + 6), 0x2000 | 0x0800 | 0x0003);  // last type only
  EXPECT_EQ(ReadI32LE(out + 34), 0);
  EXPECT_EQ(ReadI32LE(out + 38), 40);

  auto typed = Curve(0, true);
  ExtractBezierSegment(typed.data(), 1, out);
  EXPECT_EQ(ReadU16LE(out + 6), 0x2000 | 0x0100);
  ExtractBezierSegment(typed.data(), 2, out);
  // Vertex 3 has type 3 in the array, which lands in bits 10-11; the type 2 of the vertex shared
  // by both segments is not written as a first type.
  EXPECT_EQ(ReadU16LE(out + 6), 0x2000 | (3 << 10));
  auto closed = Curve(0x4100, false);
  ExtractBezierSegment(closed.data(), 1, out);
  EXPECT_EQ(ReadU16LE(out + 6) & 0x0300, 0);  // no first type on a closed curve
}

TEST(BezierSegmentsTest, SegmentBoundsHoldAnchorsAndControlPoints) {
  auto curve = Curve(0, false);
  uint8_t segment[kBezierSegmentRecordBytes];
  ExtractBezierSegment(curve.data(), 1, segment);
  uint8_t bounds[24] = {};
  BezierSegmentBounds(segment, bounds);
  EXPECT_EQ(ReadI32LE(bounds + 6), 0);     // min x
  EXPECT_EQ(ReadI32LE(bounds + 10), 100);  // max x
  // The bounds enclose the control points, so they can be larger than the curve itself, which does
  // not get as far as -20.
  EXPECT_EQ(ReadI32LE(bounds + 14), -20);  // min y: 0 + (-20)
  EXPECT_EQ(ReadI32LE(bounds + 18), 5);    // max y: 0 + 5
}

TEST(BezierSegmentsTest, AlignHandleKeepsItsLengthAndPointsAwayFromB) {
  // The handle is an offset from a. It takes the direction from b to a and keeps its length: with
  // a = (100, 0) and b = (0, 100), a length of 50 gives 50 / sqrt(2) = 35.36 on both axes, 35 in
  // whole units. When a equals b there is no direction and the handle stays as it is.
  struct Case {
    GeoPoint handle, a, b, expected;
  } cases[] = {{{0, 50}, {100, 0}, {0, 0}, {50, 0}},
               {{30, 40}, {0, 0}, {0, 10}, {0, -50}},
               {{0, 50}, {100, 0}, {0, 100}, {35, -35}},
               {{7, 9}, {5, 5}, {5, 5}, {7, 9}}};
  for (const Case& c : cases) {
    GeoPoint handle = c.handle;
    AlignHandleToSegment(&handle, c.a, c.b);
    EXPECT_EQ(handle.x, c.expected.x);
    EXPECT_EQ(handle.y, c.expected.y);
  }
}

}  // namespace
