/*
 * Checks integer rectangle operations and a few vector helpers on doubles. The functions are pure:
 * they take values and return a new rectangle, vector, angle or relation, so every test is a set
 * of inputs with expected results. Degenerate inputs, such as a null vector or two equal points,
 * have defined results that are checked as well.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "geometry/RectGeometry.h"

namespace {

void ExpectRect(const GeoRect& r, int32_t l, int32_t t, int32_t rt, int32_t b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

TEST(RectGeometry, EdgesCountAsInside) {
  const GeoRect r{0, 0, 10, 20};
  EXPECT_TRUE(PointInRectInclusive(r, {10, 20}));
  EXPECT_TRUE(PointInRectInclusive(r, {0, 0}));
  EXPECT_FALSE(PointInRectInclusive(r, {11, 5}));
  EXPECT_FALSE(PointInRectInclusive(r, {5, -1}));
}

TEST(RectGeometry, RelationOfTwoRectangles) {
  const GeoRect outer{0, 0, 100, 100};
  struct Case {
    GeoRect inner;
    RectRelation relation;
  } cases[] = {
      {{10, 10, 20, 20}, RectRelation::kInside},
      {{0, 0, 100, 100}, RectRelation::kInside},
      {{90, 90, 120, 120}, RectRelation::kOverlapping},
      {{-10, -10, 200, 200}, RectRelation::kOverlapping},  // outer's corners lie in it
      {{101, 0, 120, 10}, RectRelation::kApart},
  };
  // The relation is not symmetric: only the second rectangle can be inside the first, and shared
  // edges still count as inside.
  for (const Case& c : cases) EXPECT_EQ(RelateRects(outer, c.inner), c.relation);
}

TEST(RectGeometry, EdgeWiseOperations) {
  // Each axis is put in order by itself: 10 and 0 swap, and so do 20 and 5.
  ExpectRect(NormalizeRectEdges({10, 20, 0, 5}), 0, 5, 10, 20);
  ExpectRect(InflateRectBy({0, 0, 10, 10}, 2, 3), -2, -3, 12, 13);
  ExpectRect(IntersectRectEdges({0, 0, 10, 10}, {5, -5, 20, 8}), 5, 0, 10, 8);
  ExpectRect(UnionRectEdges({0, 0, 10, 10}, {5, -5, 20, 8}), 0, -5, 20, 10);
}

TEST(RectGeometry, FitKeepsTheAspectRatioAndCentres) {
  // A wide rectangle takes the frame's width, a tall one its height.
  ExpectRect(FitRectInto({0, 0, 200, 100}, {0, 0, 100, 100}), 0, 25, 100, 75);
  // The height already fits, so the scale is 1 and the spare width of 50 is split into 25 on each
  // side.
  ExpectRect(FitRectInto({0, 0, 50, 100}, {0, 0, 100, 100}), 25, 0, 75, 100);
}

TEST(RectGeometry, VectorDirectionCoversTheFullTurn) {
  EXPECT_DOUBLE_EQ(VectorDirection({1, 0}), 0);
  EXPECT_DOUBLE_EQ(VectorDirection({0, 1}), std::numbers::pi / 2);
  // Angles run from 0 up to a full turn, so straight up in y is 3/2 pi and not -pi/2.
  EXPECT_DOUBLE_EQ(VectorDirection({0, -1}), 3 * std::numbers::pi / 2);
  // A null vector has no direction; -1 lies outside the range of angles and marks that case.
  EXPECT_DOUBLE_EQ(VectorDirection({0, 0}), -1);
}

TEST(RectGeometry, OpposedVectorHasTheLengthOfVAndPointsBackAlongPQ) {
  // The length of (3, 4) is 5 and P to Q runs along +x, so the result is (-5, 0).
  const DPoint r = OpposeVector({3, 4}, {0, 0}, {10, 0});
  EXPECT_DOUBLE_EQ(r.x, -5);
  EXPECT_DOUBLE_EQ(r.y, 0);
  // Equal points give no direction, and the vector comes back unchanged.
  const DPoint same = OpposeVector({3, 4}, {1, 1}, {1, 1});
  EXPECT_DOUBLE_EQ(same.x, 3);
  EXPECT_DOUBLE_EQ(same.y, 4);
}

TEST(RectGeometry, ProjectionKeepsTheDominantAxisOnlyWhenItPointsBack) {
  struct Case {
    DPoint target, reference, expected;
  };
  const Case cases[] = {
      {{-7, 3}, {10, 2}, {-7, 0}},  // x dominates, target behind: kept
      {{7, 3}, {10, 2}, {0, 0}},    // same side: zero
      {{4, -9}, {1, 5}, {0, -9}},   // y dominates, target behind
      {{4, 9}, {1, 5}, {0, 0}},
      {{-3, -3}, {0, 0}, {0, 0}},  // null reference: nothing points back
  };
  for (const Case& c : cases) {
    const DPoint r = ProjectAgainstDominantAxis({0, 0}, c.target, c.reference);
    EXPECT_DOUBLE_EQ(r.x, c.expected.x);
    EXPECT_DOUBLE_EQ(r.y, c.expected.y);
  }
  // The target is measured from the origin, (2, 6) - (5, 5) = (-3, 1), while the reference is
  // already a vector and is not shifted. Its x dominates and is opposed to -3, so -3 is kept.
  const DPoint moved = ProjectAgainstDominantAxis({5, 5}, {2, 6}, {1, 0});
  EXPECT_DOUBLE_EQ(moved.x, -3);
  EXPECT_DOUBLE_EQ(moved.y, 0);
}

}  // namespace
