/*
 * Checks the search for the nearest vertex and the nearest side of an open chain, both of which
 * return an index, or -1 when there are no points.
 */
#include <gtest/gtest.h>

#include "geometry/PolylineGeometry.h"

namespace {

const GeoPoint kChain[] = {{-3, 0}, {0, 0}, {0, 1000}, {1000, 1000}};

TEST(PolylineGeometryTest, NearestPointInListTakesTheFirstOnTies) {
  struct Case {
    GeoPoint point;
    int index;
  } cases[] = {
      // Truncated distances: 5.38 and 5.09 tie at 5; 500.009 and 500 tie at 500.
      {{-1, 5}, 0}, {{0, 500}, 0}, {{-2, 0}, 0}, {{0, 3}, 1}, {{500, 1000}, 2}, {{600, 1000}, 3}};
  for (const Case& c : cases) EXPECT_EQ(NearestPointInList(c.point, 4, kChain), c.index);
  EXPECT_EQ(NearestPointInList({0, 0}, 0, kChain), -1);
}

TEST(PolylineGeometryTest, NearestSideByFootOrStartPoint) {
  struct Case {
    GeoPoint point;
    int index;
  } cases[] = {{{-2, 1}, 0}, {{30, 600}, 1}, {{400, 990}, 2}, {{1500, 1500}, 2}};
  // (30, 600) has its foot on side 1, 30 away. (1500, 1500) has no foot on any side, so start
  // points decide, and (0, 1000) is the closest.
  for (const Case& c : cases) {
    GeoPoint a{}, b{};
    EXPECT_EQ(NearestPolygonSegment(c.point, &a, &b, 4, kChain), c.index) << c.point.x;
    EXPECT_EQ(a.x, kChain[c.index].x);
    EXPECT_EQ(b.y, kChain[c.index + 1].y);
  }
}

TEST(PolylineGeometryTest, NearestSideOfOneOrNoPoints) {
  GeoPoint a{}, b{};
  // A single point serves as both ends of side 0.
  EXPECT_EQ(NearestPolygonSegment({5, 5}, &a, &b, 1, kChain), 0);
  EXPECT_EQ(a.x, -3);
  EXPECT_EQ(b.x, -3);
  EXPECT_EQ(NearestPolygonSegment({5, 5}, &a, &b, 0, kChain), -1);
}

}  // namespace
