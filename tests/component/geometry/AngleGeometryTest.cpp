/*
 * Checks the arithmetic on angles, arcs and rotated points, which uses two units: integer angles
 * with 64 steps to the degree, so that 23040 is a full turn and 5760 a quarter, and plain degrees
 * as doubles. Tests of AngleInArc and PointOnArc first build an ellipse record with Ellipse and
 * pass its bytes; the others hand over points and numbers directly. The expected values also fix
 * how results are rounded and how they are held within the int32 range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "geometry/AngleGeometry.h"
#include "shared/ByteOrder.h"

namespace {

// Lays out the fields little-endian at offsets 16 to 33 and leaves the first 16 bytes zero. The
// angles are stored as given, so an end beyond 23040 is kept and describes an arc that runs
// through 0.
std::vector<uint8_t> Ellipse(int cx, int cy, int rx, int ry, int start, int end, int slant) {
  std::vector<uint8_t> r(34, 0);
  shared::PutI32LE(r.data() + 16, cx);
  shared::PutI32LE(r.data() + 20, cy);
  shared::PutI16LE(r.data() + 24, int16_t(rx));
  shared::PutI16LE(r.data() + 26, int16_t(ry));
  shared::PutU16LE(r.data() + 28, uint16_t(start));
  shared::PutU16LE(r.data() + 30, uint16_t(end));
  shared::PutU16LE(r.data() + 32, uint16_t(slant));
  return r;
}

TEST(AngleGeometryTest, AngleDifferenceFoldsToHalfATurn) {
  // The plain difference is 22900, more than half a turn, so the shorter way round is taken: 23040
  // - 22900 = 140. Exactly half a turn stays 11520.
  EXPECT_EQ(AngleDifference(100, 23000), 140);
  EXPECT_EQ(AngleDifference(23000, 100), 140);
  EXPECT_EQ(AngleDifference(0, 11520), 11520);
  EXPECT_EQ(AngleDifference(0, 11521), 11519);
}

TEST(AngleGeometryTest, AngleOfVectorDegreesCoversEveryQuadrant) {
  EXPECT_DOUBLE_EQ(AngleOfVectorDegrees(-1, -1), 225);
  EXPECT_DOUBLE_EQ(AngleOfVectorDegrees(1, -1), 315);
  EXPECT_DOUBLE_EQ(AngleOfVectorDegrees(-1, 1), 135);
  EXPECT_DOUBLE_EQ(AngleOfVectorDegrees(1, 1), 45);
  EXPECT_DOUBLE_EQ(AngleOfVectorDegrees(0, 0), 0);
  // Results run from 0 up towards 360, so straight down is 270 and not -90. The zero vector, which
  // has no direction, gives 0.
  EXPECT_DOUBLE_EQ(AngleOfVectorDegrees(0, -3), 270);
  EXPECT_DOUBLE_EQ(AngleOfVectorDegrees(-3, 0), 180);
}

TEST(AngleGeometryTest, AngleInArcRemovesTheSlantAndWraps) {
  auto quarter = Ellipse(0, 0, 100, 100, 0, 5760, 0);
  EXPECT_EQ(AngleInArc(2880, quarter.data()), 1);
  EXPECT_EQ(AngleInArc(6000, quarter.data()), 0);
  auto slanted = Ellipse(0, 0, 100, 100, 0, 5760, 20000);
  EXPECT_EQ(AngleInArc(100, slanted.data()), 1);  // 100 + 23040 - 20000
  EXPECT_EQ(AngleInArc(19000, slanted.data()), 0);
  auto wrapping = Ellipse(0, 0, 100, 100, 17280, 28800, 0);
  // 1000 is below the start, but a turn later it is 24040, which lies between 17280 and 28800.
  EXPECT_EQ(AngleInArc(1000, wrapping.data()), 1);
  EXPECT_EQ(AngleInArc(11520, wrapping.data()), 0);
  EXPECT_EQ(PointOnArc(0, 100, quarter.data()), 1);
  EXPECT_EQ(PointOnArc(-100, 0, quarter.data()), 0);
}

TEST(AngleGeometryTest, ArcRangeInDegreesIsWidenedByThreeTenthsOfAMillimetre) {
  // rx + ry = 2000: t = 108 / (50 pi) = 0.6875 degrees.
  EXPECT_EQ(AngleWithinArcDegrees(1000, 1000, 100, -1, 0, 90), 0);     // 359.4 degrees
  EXPECT_EQ(AngleWithinArcDegrees(1000, 1000, 1000, 11, 0, 90), 1);    // 0.63 degrees
  EXPECT_EQ(AngleWithinArcDegrees(1000, 1000, -1000, -5, 0, 180), 1);  // 180.29
  EXPECT_EQ(AngleWithinArcDegrees(1000, 1000, 100, -10, 270, 405), 1);
  EXPECT_EQ(AngleWithinArcDegrees(1000, 1000, 100, -10, 0, 360), 1);
  DPoint out[2];
  EXPECT_EQ(IntersectSegmentWithArc(100, 100, {-200, 0}, {200, 0}, 0, 360, out), 2);
  // The segment meets the circle at 0 and at 180 degrees, and only the second lies in this arc.
  // The point that is kept moves to the front of the output.
  EXPECT_EQ(IntersectSegmentWithArc(100, 100, {-200, 0}, {200, 0}, 90, 270, out), 1);
  EXPECT_DOUBLE_EQ(out[0].x, -100);
  // This segment starts at the centre, so it leaves the circle once.
  EXPECT_EQ(IntersectSegmentWithArc(100, 100, {0, 0}, {200, 0}, 0, 360, out), 1);
  EXPECT_DOUBLE_EQ(out[0].x, 100);
}

TEST(AngleGeometryTest, RotationsUseTheStoresFixedPoint) {
  DPoint out{};
  RotateVectorFixed({100.9, 0}, 5760, &out);
  // 100.9 loses its fraction before the turn, and each result then lies half a unit away from
  // zero: 0.5 and 100.5, or -100.5 for the turn the other way.
  EXPECT_DOUBLE_EQ(out.x, 0.5);
  EXPECT_DOUBLE_EQ(out.y, 100.5);
  RotateVectorFixed({100, 0}, -5760, &out);
  EXPECT_DOUBLE_EQ(out.y, -100.5);
  double x = 1, y = 0;
  RotateDegrees(&x, &y, 90);
  // The cosine of 90 degrees is not exactly 0 in doubles, hence the tolerance.
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_DOUBLE_EQ(y, 1);
  GeoPoint pt{110, 50};
  RotatePointAbout(&pt, {100, 50}, 5760);
  EXPECT_EQ(pt.x, 100);
  EXPECT_EQ(pt.y, 60);
  pt = {110, 50};
  // The scales are percentages applied to the offset from the centre: 10 * 2.5 = 25, so x becomes
  // 125.
  ScaleRotatePointAbout(&pt, {100, 50}, 250, 50, 0);
  EXPECT_EQ(pt.x, 125);
  EXPECT_EQ(pt.y, 50);
  pt = {101, 51};
  ScaleRotatePointAbout(&pt, {100, 50}, 100, 100, 0);
  EXPECT_EQ(pt.x, 101);
}

TEST(AngleGeometryTest, FarOffPointsSaturateAtTheInt32Range) {
  // The point is taken at the nearest i32 coordinates, so its direction
  // from the centre survives.
  auto quarter = Ellipse(0, 0, 100, 100, 0, 5760, 0);
  // The ellipse has a radius of 100, so only the direction of the point counts here, not its
  // distance.
  EXPECT_EQ(PointOnArc(3e9, 0, quarter.data()), 1);
  EXPECT_EQ(PointOnArc(0, 1e12, quarter.data()), 1);
  EXPECT_EQ(PointOnArc(-3e9, 0, quarter.data()), 0);
  auto farRight = Ellipse(2147483000, 0, 100, 100, 0, 5760, 0);
  // The point is given relative to the centre. The sum 2147484000 is held at 2147483647, still 647
  // to the right of the centre, so the direction stays 0.
  EXPECT_EQ(PointOnArc(1000, 0, farRight.data()), 1);

  struct Case {
    GeoPoint pt;
    GeoPoint centre;
    double sx;
    int angle;
    GeoPoint expected;
  };
  // The limit applies to the final coordinate. In the third case the scaled offset of 300000000
  // fits, but adding the centre does not; in the last the offset of -4000000000 is already out of
  // range, and after half a turn it must end at the upper limit, not the lower.
  const Case cases[] = {
      {{2000000000, 5}, {0, 0}, 200, 0, {INT32_MAX, 10}},
      {{-2000000000, 5}, {0, 0}, 200, 0, {INT32_MIN, 10}},
      {{2100000000, 0}, {2000000000, 0}, 300, 0, {INT32_MAX, 0}},
      {{0, 2000000000}, {0, 0}, 200, 5760, {INT32_MIN, 0}},
      {{-2000000000, 0}, {2000000000, 0}, 100, 11520, {INT32_MAX, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pt.x << "," << c.pt.y << " angle " << c.angle);
    GeoPoint pt = c.pt;
    ScaleRotatePointAbout(&pt, c.centre, c.sx, c.sx, c.angle);
    EXPECT_EQ(pt.x, c.expected.x);
    EXPECT_EQ(pt.y, c.expected.y);
  }
}

}  // namespace
