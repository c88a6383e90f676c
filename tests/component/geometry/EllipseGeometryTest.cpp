/*
 * Checks the plane geometry around ellipses and point lists: distances, nearest points and
 * segments, tangent points, conic coefficients and line crossings. Some functions work in doubles
 * on an ellipse about the origin given by its radii; the record forms read centre, radii and slant
 * from a figure record and answer in whole document units. The expected values are worked out by
 * hand from small right triangles and circles, so a changed rounding rule shows up as a difference
 * of one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/EllipseGeometry.h"
#include "shared/ByteOrder.h"

namespace {

// Fills in the centre, radii, end angle and slant and leaves the rest zero, including the header
// and the start angle. Angles count 64 to the degree, so the end angle 23040 is a full turn and a
// slant of 5760 is 90 degrees.
std::vector<uint8_t> Ellipse(int cx, int cy, int rx, int ry, int slant = 0) {
  std::vector<uint8_t> r(34, 0);
  shared::PutI32LE(r.data() + 16, cx);
  shared::PutI32LE(r.data() + 20, cy);
  shared::PutI16LE(r.data() + 24, int16_t(rx));
  shared::PutI16LE(r.data() + 26, int16_t(ry));
  shared::PutU16LE(r.data() + 30, 23040);
  shared::PutU16LE(r.data() + 32, uint16_t(slant));
  return r;
}

TEST(EllipseGeometryTest, DistancesAndPointListLength) {
  EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5);
  EXPECT_EQ(PointDistance({0, 0}, {2, 2}), 3);  // the store rounds 2.83
  EXPECT_EQ(Distance({0, 0}, {2, 2}), 2);       // truncated
  EXPECT_EQ(SquaredDistance({0, 0}, {-3, 4}), 25);
  std::vector<uint8_t> list(18 + 24, 0);
  shared::PutU16LE(list.data() + 16, 3);
  const int32_t xy[] = {0, 0, 3, 4, 3, 10};
  for (int i = 0; i < 6; ++i) shared::PutI32LE(list.data() + 18 + 4 * i, xy[i]);
  // The sides are 5 and 6 long; the way back from the last point to the first is not counted.
  EXPECT_EQ(PointListLength(list.data()), 11);
  shared::PutU16LE(list.data() + 16, 1);
  EXPECT_EQ(PointListLength(list.data()), 0);
}

TEST(EllipseGeometryTest, NearestPointAndSegment) {
  const GeoPoint points[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  GeoPoint out{-1, -1};
  EXPECT_EQ(NearestPoint({90, 95}, points, 4, &out), 2);
  EXPECT_EQ(out.x, 100);
  EXPECT_EQ(NearestPoint({50, 0}, points, 4, &out), 0);  // first of equals
  GeoPoint kept{7, 7};
  // With no points the answer is still 0 and the output is left alone, so a caller cannot tell
  // this from a hit on point 0 and has to check the count itself.
  EXPECT_EQ(NearestPoint({1, 1}, points, 0, &kept), 0);
  EXPECT_EQ(kept.x, 7);
  GeoPoint a{}, b{};
  EXPECT_EQ(NearestSegment({50, 90}, &a, &b, 4, points), 2);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(b.x, 0);
  // Here an empty list does have an answer of its own, -1.
  EXPECT_EQ(NearestSegment({50, 90}, &a, &b, 0, points), -1);
  EXPECT_EQ(NearestSegment({50, 90}, &a, &b, 2, points), 0);
  EXPECT_EQ(b.x, 100);
  // Segments 0 and 1 end on the point: the avoiding form skips them; the
  // last segment is never skipped.
  EXPECT_EQ(NearestSegmentAvoidingPoint({100, 0}, &a, &b, 4, points), 2);
  EXPECT_EQ(NearestSegmentAvoidingPoint({0, 100}, &a, &b, 4, points), 2);
  // The point lies inside segment 1, not on one of its ends, so that segment is not skipped.
  EXPECT_EQ(NearestSegmentAvoidingPoint({100, 50}, &a, &b, 4, points), 1);
  EXPECT_EQ(NearestSegment({100, 0}, &a, &b, 4, points), 0);
}

TEST(EllipseGeometryTest, NearestPointOnAnEllipse) {
  DPoint out{};
  // A point at the centre has no direction to go in, and the call reports failure.
  EXPECT_FALSE(NearestPointOnEllipse(200, 100, {0, 0}, &out, {0, 0}));
  ASSERT_TRUE(NearestPointOnEllipse(200, 100, {-50, 0}, &out, {0, 0}));
  EXPECT_DOUBLE_EQ(out.x, -200);
  ASSERT_TRUE(NearestPointOnEllipse(200, 100, {0, 300}, &out, {0, 0}));
  EXPECT_DOUBLE_EQ(out.y, 100);
  ASSERT_TRUE(NearestPointOnEllipse(100, 100, {300, 400}, &out, {0, 0}));
  EXPECT_NEAR(out.x, 60, 0.01);  // on a circle: along the ray
  EXPECT_NEAR(out.y, 80, 0.01);
  IntersectionResult r =
      NearestPointOnEllipseRecord(Ellipse(1000, 1000, 100, 100).data(), {1300, 1000}, {1000, 1000});
  EXPECT_EQ(r.found, 1);
  EXPECT_EQ(r.x, 1100);
  EXPECT_EQ(r.y, 1000);
  // A slant of 90 degrees: the long axis points along y.
  r = NearestPointOnEllipseRecord(Ellipse(0, 0, 200, 100, 5760).data(), {0, 500}, {0, 0});
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 200);
  r = NearestPointOnEllipseRecord(Ellipse(1000, 1000, 100, 100).data(), {1300, 1400}, {1000, 1000});
  EXPECT_NEAR(r.x, 1060, 1);
  EXPECT_NEAR(r.y, 1080, 1);
}

TEST(EllipseGeometryTest, TangentPointsFromOutsideOnly) {
  DPoint t1{}, t2{};
  EXPECT_EQ(EllipseTangentPoints(100, 100, {50, 0}, &t1, &t2), 0);
  ASSERT_EQ(EllipseTangentPoints(100, 100, {200, 0}, &t1, &t2), 1);
  // On a circle the tangent points lie at r * r / d = 10000 / 200 = 50 along the line to the
  // point, and sqrt(10000 - 2500) = 86.6 to either side of it.
  EXPECT_DOUBLE_EQ(t1.x, 50);
  EXPECT_NEAR(t1.y, 86.6025, 1e-4);
  EXPECT_NEAR(t2.y, -86.6025, 1e-4);
  ASSERT_EQ(EllipseTangentPoints(100, 100, {0, 200}, &t1, &t2), 1);
  // The sign is dropped because the test does not fix which of the two points comes first.
  EXPECT_NEAR(std::fabs(t1.x), 86.6025, 1e-4);
  EXPECT_NEAR(t1.y, 50, 1e-9);
  TangentResult r = EllipseTangentPointsFromRecord(Ellipse(10, 10, 100, 100).data(), {210, 10});
  EXPECT_EQ(r.found, 2);
  EXPECT_EQ(r.x1, 60);
  // 10 + 86.6 = 96.6 and 10 - 86.6 = -76.6 are rounded to the nearest unit, giving 97 and -77.
  EXPECT_EQ(r.y1, 97);
  EXPECT_EQ(r.y2, -77);
  EXPECT_EQ(EllipseTangentPointsFromRecord(Ellipse(0, 0, 100, 100).data(), {1, 1}).found, 0);
}

TEST(EllipseGeometryTest, FarOffPointsOnEllipsesSaturateAtTheInt32Range) {
  // An ellipse whose right end lies past the i32 range: the points found
  // there are held at its end.
  auto farRight = Ellipse(2147483000, 0, 1000, 1000);
  IntersectionResult nearest =
      NearestPointOnEllipseRecord(farRight.data(), {2147484000.0, 0}, {2147483000.0, 0});
  EXPECT_EQ(nearest.found, 1);
  EXPECT_EQ(nearest.x, INT32_MAX);
  EXPECT_EQ(nearest.y, 0);
  auto farLeft = Ellipse(-2147483000, 0, 1000, 1000);
  nearest = NearestPointOnEllipseRecord(farLeft.data(), {-2147484000.0, 0}, {-2147483000.0, 0});
  EXPECT_EQ(nearest.x, INT32_MIN);

  // Seen from 1001 right of the centre, the tangent points lie at x = 999
  // (1000^2 / 1001), y = +-44.71.
  TangentResult tangents = EllipseTangentPointsFromRecord(farRight.data(), {2147484001.0, 0});
  EXPECT_EQ(tangents.found, 2);
  EXPECT_EQ(tangents.x1, INT32_MAX);
  EXPECT_EQ(tangents.y1, 45);
  EXPECT_EQ(tangents.x2, INT32_MAX);
  EXPECT_EQ(tangents.y2, -45);
}

TEST(EllipseGeometryTest, SegmentCountConicAndLineCrossings) {
  // One unit more of radius takes the count from 80 down to 71, so the two lines pin both sides of
  // a step.
  EXPECT_EQ(EllipseSegmentCount(Ellipse(0, 0, 8000, 7999).data()), 80);
  EXPECT_EQ(EllipseSegmentCount(Ellipse(0, 0, 8000, 8000).data()), 71);
  double conic[6];
  EllipseConic(Ellipse(0, 0, 200, 100, 5760).data(), conic);  // slant 90 degrees
  // Turned by 90 degrees the equation is 40000 x^2 + 10000 y^2 = 40000 * 10000, which meets the x
  // axis at 100 and the y axis at 200.
  EXPECT_NEAR(conic[0], 40000, 1e-9);
  EXPECT_NEAR(conic[1], 0, 1e-9);
  EXPECT_NEAR(conic[2], 10000, 1e-9);
  EXPECT_DOUBLE_EQ(conic[5], -40000.0 * 10000);
  double x1, y1, x2, y2;
  // The three numbers are the A, B and C of Ax + By + C = 0. With A and B both zero there is no
  // line and no crossing; y = 100 just touches the top and counts once.
  EXPECT_EQ(IntersectLineWithEllipse(200, 100, {0, 0, 5}, &x1, &y1, &x2, &y2), 0);
  EXPECT_EQ(IntersectLineWithEllipse(200, 100, {0, 1, -100}, &x1, &y1, &x2, &y2), 1);
  EXPECT_DOUBLE_EQ(y1, 100);
  EXPECT_EQ(IntersectLineWithEllipse(200, 100, {1, 0, 0}, &x1, &y1, &x2, &y2), 2);
  EXPECT_DOUBLE_EQ(std::fabs(y1), 100);
  ASSERT_EQ(IntersectLineWithEllipse(100, 100, {1, -1, 0}, &x1, &y1, &x2, &y2), 2);
  EXPECT_NEAR(x1, 70.7107, 1e-4);
  EXPECT_NEAR(y1, 70.7107, 1e-4);
  EXPECT_NEAR(x2, -70.7107, 1e-4);
}

TEST(EllipseGeometryTest, EllipsesMayIntersectUnlessApartOrEqual) {
  EXPECT_EQ(EllipsesMayIntersect(Ellipse(0, 0, 10, 10).data(), Ellipse(30, 30, 10, 10).data()), 0);
  // The gap in x alone, 30 against radii adding up to 20, is not enough for a refusal. An answer
  // of 1 therefore does not promise that the two meet.
  EXPECT_EQ(EllipsesMayIntersect(Ellipse(0, 0, 10, 10).data(), Ellipse(30, 5, 10, 10).data()), 1);
  EXPECT_EQ(EllipsesMayIntersect(Ellipse(0, 0, 10, 10).data(), Ellipse(0, 0, 10, 10).data()), 0);
}

}  // namespace
