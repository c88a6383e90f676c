#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "geometry/LineGeometry.h"

namespace {

TEST(LineGeometryTest, LineFormsFollowTheirFormulas) {
  LineCoeffs l = LineThroughPoints({1, 2}, {4, 6});
  EXPECT_DOUBLE_EQ(l.a, -4);
  EXPECT_DOUBLE_EQ(l.b, 3);
  EXPECT_DOUBLE_EQ(l.c, -(3 * 2 + -4 * 1));
  LineCoeffs n = NormalizedLineThroughPoints(GeoPoint{4, 6}, GeoPoint{1, 2});
  EXPECT_DOUBLE_EQ(n.a, 4);  // dy < 0: b = dx, c = -(p.y dx - p.x dy)
  EXPECT_DOUBLE_EQ(n.b, -3);
  EXPECT_DOUBLE_EQ(n.c, -(6 * -3 - 4 * -4));
  EXPECT_DOUBLE_EQ(n.a * 1 + n.b * 2 + n.c, 0);
  LineCoeffs bisector = PerpendicularBisector({0, 0}, {10, 0});
  EXPECT_DOUBLE_EQ(bisector.a * 5 + bisector.b * 77 + bisector.c, 0);
  LineCoeffs vertical = LineThroughPointAtAngle({7, 3}, 5760);
  EXPECT_DOUBLE_EQ(vertical.a, -1);
  EXPECT_DOUBLE_EQ(vertical.b, 0);
  EXPECT_DOUBLE_EQ(vertical.c, 7);
}

TEST(LineGeometryTest, SolveLineIntersectionRoundsAndRefusesParallels) {
  IntersectionResult out{};
  const LineCoeffs l1{1, 1, 0}, l2{1, -1, -5};  // crossing at (2.5, -2.5)
  ASSERT_TRUE(SolveLineIntersection(l1, l2, &out));
  EXPECT_EQ(out.found, 1);
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(out.y, -3);
  ASSERT_TRUE(SolveLineIntersectionTruncated(l1, l2, &out));
  EXPECT_EQ(out.x, 2);
  EXPECT_EQ(out.y, -2);
  EXPECT_FALSE(SolveLineIntersection({1, 1, 0}, {2, 2, 5}, &out));
  EXPECT_EQ(out.found, 0);
  EXPECT_FALSE(SolveLineIntersection({1, 0, -3e9}, {0, 1, 0}, &out));  // x = 3e9
  ASSERT_TRUE(IntersectLinesThroughPointPairs({0, 0}, {10, 10}, {0, 10}, {10, 0}, &out));
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, 5);
}

TEST(LineGeometryTest, LinearPairAndSegmentIntersection) {
  GeoPoint out{};
  EXPECT_EQ(SolveLinearPair({1, 1, 0}, {1, -1, -5}, &out), 1);
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(out.y, -3);
  EXPECT_EQ(SolveLinearPair({1, 1, 0}, {2, 2, 1}, &out), 0);
  EXPECT_EQ(SegmentIntersection(&out, {0, 0}, {10, 10}, {0, 10}, {10, 0}), 1);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, 5);
  EXPECT_EQ(SegmentIntersection(&out, {0, 0}, {4, 4}, {6, 0}, {10, -4}), 0);
  // Segments that touch only at their second ends give that point.
  EXPECT_EQ(SharedEndPoint(&out, {0, 0}, {9, 9}, {5, 5}, {5, 5}), 1);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(SegmentIntersection(&out, {0, 0}, {5, 5}, {9, 1}, {5, 5}), 1);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, 5);
  GeoPoint none{-1, -1};
  EXPECT_EQ(SharedEndPoint(&none, {0, 0}, {1, 1}, {2, 2}, {3, 3}), 0);
}

TEST(LineGeometryTest, IntersectionsAnInt32CannotHoldAreNotFound) {
  // Refused: a rounded value past 2147483647 in magnitude (-2147483648
  // included) and a NaN, from a NaN coefficient or from inf - inf.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    LineCoeffs l1, l2;
    bool found;
  };
  const Case cases[] = {
      {{1, 0, -2147483647.0}, {0, 1, 0}, true}, {{1, 0, 2147483648.0}, {0, 1, 0}, false},
      {{1, 0, nan}, {0, 1, 0}, false},          {{1, 2, 1e308}, {-1, 2, 1e308}, false},
      {{0, 1, nan}, {1, 0, -5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.l1.c << " " << c.l2.c);
    for (auto solve : {SolveLineIntersection, SolveLineIntersectionTruncated}) {
      IntersectionResult out{7, 7, 7};
      EXPECT_EQ(solve(c.l1, c.l2, &out), c.found);
      EXPECT_EQ(out.found, c.found ? 1 : 0);
      if (c.found) {
        EXPECT_EQ(out.x, INT32_MAX);
      }
    }
  }
}

TEST(LineGeometryTest, FarOffResultsSaturateAtTheInt32Range) {
  // These routines report no failure: a result past the i32 range is held at
  // its nearest end, NaN gives 0.
  EXPECT_EQ(LineYAtX(0, {1, 1e-9, -3e9}), INT32_MAX);
  EXPECT_EQ(LineYAtX(0, {1, 1e-9, 3e9}), INT32_MIN);
  EXPECT_EQ(LineXAtY(0, {1e-9, 1, -3e9}), INT32_MAX);
  EXPECT_EQ(LineYAtX(5, {1, 0, 0}), INT32_MIN);  // -5 / 0
  EXPECT_EQ(LineYAtX(0, {0, 0, 0}), 0);          // 0 / 0
  EXPECT_EQ(LineXAtY(0, {0, 0, 0}), 0);

  // A shallow direction from far left, projected far right.
  GeoPoint r{2000000000, 0};
  ProjectOntoDirection({-2000000000, 0}, {-1999999000, 999}, &r);
  EXPECT_EQ(r.x, 2000000000);
  EXPECT_EQ(r.y, INT32_MAX);

  struct FootCase {
    GeoPoint p, q, pt, expected;
  };
  const FootCase feet[] = {
      {{0, 0}, {2, 1}, {INT32_MAX, INT32_MAX}, {INT32_MAX, 1288490188}},
      {{0, 0}, {-2, -1}, {INT32_MIN, INT32_MIN}, {INT32_MIN, -1288490188}},
  };
  for (const FootCase& c : feet) {
    SCOPED_TRACE(c.q.x);
    GeoPoint foot{};
    EXPECT_EQ(FootOfPerpendicular(c.p, c.q, c.pt, &foot), 0);
    EXPECT_EQ(foot.x, c.expected.x);
    EXPECT_EQ(foot.y, c.expected.y);
  }

  GeoPoint out{};
  EXPECT_EQ(SolveLinearPair({1, 0, -3e9}, {0, 1, 5e9}, &out), 1);
  EXPECT_EQ(out.x, INT32_MAX);
  EXPECT_EQ(out.y, INT32_MIN);
  // Nearly parallel lines through i32 points crossing at (3e9, 3).
  EXPECT_EQ(IntersectLines({0, 0}, {1000000000, 1}, {0, -3}, {1000000000, -1}, &out), 1);
  EXPECT_EQ(out.x, INT32_MAX);
  EXPECT_EQ(out.y, 3);
}

TEST(LineGeometryTest, BoxTestsAndNearness) {
  EXPECT_TRUE(BoxesOverlap({0, 0}, {10, 10}, {10, 10}, {20, 20}));
  EXPECT_FALSE(BoxesOverlap({0, 0}, {10, 10}, {11, 0}, {20, 20}));
  EXPECT_TRUE(PointInBoxTolerance({12, 5}, {10, 0}, {0, 10}));
  EXPECT_FALSE(PointInBoxTolerance({13, 5}, {10, 0}, {0, 10}));
  EXPECT_TRUE(PointInRect({10, 10}, {10, 0}, {0, 10}));
  EXPECT_FALSE(PointWithinSegmentBox({11, 5}, {10, 0}, {0, 10}));
  EXPECT_TRUE(PointNearSegment({500, 539}, {0, 0}, {1000, 1000}));
  EXPECT_FALSE(PointNearSegment({500, 541}, {0, 0}, {1000, 1000}));
  EXPECT_TRUE(PointNearSegment({500, 30}, {0, 0}, {1000, 10}));  // nearly horizontal
  GeoPoint foot{};
  EXPECT_EQ(FootOfPerpendicular({0, 0}, {10, 0}, {3, 7}, &foot), 0);
  EXPECT_EQ(foot.x, 3);
  EXPECT_EQ(foot.y, 0);
  EXPECT_EQ(FootOfPerpendicular({1, 1}, {1, 1}, {3, 7}, &foot), 1);
  EXPECT_EQ(LineYAtX(5, {1, 2, -3}), -1);  // -(5 - 3) / 2
}

TEST(LineGeometryTest, ProjectionAndSnaps) {
  GeoPoint r{7, 9};
  ProjectOntoDirection({0, 0}, {10, 0}, &r);
  EXPECT_EQ(r.y, 0);
  r = {7, 9};
  ProjectOntoDirection({0, 0}, {10, 20}, &r);  // steep: y kept
  EXPECT_EQ(r.x, 4);
  EXPECT_EQ(r.y, 9);
  r = {9, 0};
  ProjectOntoDirection({0, 0}, {20, 10}, &r);  // shallow: x kept
  EXPECT_EQ(r.y, 4);
  GeoPoint pt{3, 10};
  SnapToAxis(&pt, {0, 0});
  EXPECT_EQ(pt.x, 0);
  pt = {10, 3};
  SnapToDiagonal(&pt, {0, 0});
  EXPECT_EQ(pt.y, 10);
}

// The 45-degree snap turns the point about the origin to the nearest eighth
// of a turn, keeping the coordinate of the longer axis.
TEST(LineGeometryTest, SnapPointTo45DegreesKeepsTheLongerAxis) {
  struct Case {
    GeoPoint pt;
    GeoPoint snapped;
  };
  const Case cases[] = {
      {{1100, 1030}, {1100, 1000}},  // 3 degrees off the x axis
      {{1100, 1090}, {1100, 1100}},  // near the diagonal
      {{970, 1100}, {1000, 1100}},   // steep: x follows
      {{910, 900}, {900, 900}},      // up and left, on the diagonal
      {{1000, 1000}, {1000, 1000}},  // the origin itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << ", " << c.pt.y);
    GeoPoint pt = c.pt;
    SnapPointTo45Degrees(&pt, {1000, 1000});
    EXPECT_EQ(pt.x, c.snapped.x);
    EXPECT_EQ(pt.y, c.snapped.y);
  }
}

}  // namespace
