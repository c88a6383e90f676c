/*
 * Checks the points computed along arcs and Bezier curves, rounded to whole units, against values
 * worked out by hand. Each test gets a fresh store, builds its records in memory and passes them
 * straight to the geometry calls. Refused calls return 0, and the reason is then read from the
 * same store.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

class FdmCurvesTest : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }
  HFDM store_ = nullptr;
};

// Reads 2 * count values from xy, so a caller whose buffer starts with a point count must pass the
// address after it.
Points Pairs(const int32_t* xy, int count) {
  Points points;
  for (int i = 0; i < count; ++i) points.emplace_back(xy[2 * i], xy[2 * i + 1]);
  return points;
}

TEST_F(FdmCurvesTest, ArcPointAtIsPolarAndFollowsTheSlant) {
  struct Case {
    fdmtest::Rec record;
    int angle;
    FDMPOINT expected;
  };
  // Angles are in 64ths of a degree: 1920 is 30 degrees, giving 10 + 100 * cos 30 = 96.6, so 97.
  // The third case tells a polar angle from an ellipse parameter, which would give (141, 71).
  const Case cases[] = {
      {fdmtest::Ellipse(10, 10, 100, 100), 1920, {97, 60}},
      {fdmtest::Ellipse(0, 0, 200, 100), 5760, {0, 100}},
      {fdmtest::Ellipse(0, 0, 200, 100), 2880, {89, 89}},  // r = 126.49 along the diagonal
      {fdmtest::Ellipse(0, 0, 200, 100, 0, 23040, 5760), 0, {0, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    FDMPOINT p{};
    ASSERT_EQ(FdmArcPointAt(store_, &p, c.record.data(), c.angle), 1);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
  FDMPOINT p{};
  EXPECT_EQ(FdmArcPointAt(store_, &p, fdmtest::Point(0, 0).data(), 0), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
}

TEST_F(FdmCurvesTest, PolygonPointsSpanTheArcAndCloseAWholeEllipse) {
  int32_t out[1 + 2 * 8] = {};
  fdmtest::Rec circle = fdmtest::Ellipse(0, 0, 100, 100);
  ASSERT_EQ(FdmGetPolygonPoints(store_, circle.data(), out, 5, sizeof out), 5);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(Pairs(out + 1, 5), (Points{{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {100, 0}}));
  fdmtest::Rec quarter = fdmtest::Ellipse(0, 0, 100, 100, 0, 5760);
  // The buffer size limits the result: 28 bytes hold the count and three pairs, so 80 requested
  // points become 3, at 0, 45 and 90 degrees.
  ASSERT_EQ(FdmGetPolygonPoints(store_, quarter.data(), out, 80, 4 + 8 * 3), 3);
  EXPECT_EQ(Pairs(out + 1, 3), (Points{{100, 0}, {71, 71}, {0, 100}}));
  EXPECT_EQ(FdmGetPolygonPoints(store_, quarter.data(), out, 1, sizeof out), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_TOO_MANY_POINTS);
}

TEST_F(FdmCurvesTest, PointListSplitsEverySegmentIntoEqualParameterSteps) {
  // A straight curve with controls at the thirds: equal parameter steps are
  // equal distances.
  fdmtest::Rec straight = fdmtest::Bezier({{0, 0, 40, 0}, {120, 0, 0, 0, -40, 0}});
  int32_t out[2 * 16] = {};
  ASSERT_EQ(FdmPointListInfo(store_, straight.data(), 5, out), 5);
  EXPECT_EQ(Pairs(out, 5), (Points{{0, 0}, {30, 0}, {60, 0}, {90, 0}, {120, 0}}));

  fdmtest::Rec two = fdmtest::Bezier({{0, 0}, {100, 0}, {100, 100}});
  // Adjoining segments share a point, so two segments of 4 steps give 1 + 2 * 4 = 9 points; a
  // tenth would make the steps unequal.
  ASSERT_EQ(FdmPointListInfo(store_, two.data(), 10, out), 9);  // 4 steps per segment
  Points points = Pairs(out, 9);
  EXPECT_EQ(points[0], (std::pair<int32_t, int32_t>{0, 0}));
  EXPECT_EQ(points[4], (std::pair<int32_t, int32_t>{100, 0}));
  EXPECT_EQ(points[8], (std::pair<int32_t, int32_t>{100, 100}));
  EXPECT_EQ(points[2], (std::pair<int32_t, int32_t>{50, 0}));

  // Two segments need at least three points, one for each end and the shared one.
  EXPECT_EQ(FdmPointListInfo(store_, two.data(), 2, out), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_TOO_MANY_POINTS);
}

}  // namespace
