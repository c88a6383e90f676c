// The record tool's plane geometry: the intersection threshold, the segment
// and arc pick tolerances, and the fixed-point rotation.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "figures/FigureRecordTool.h"
#include "geometry/GeometryTypes.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"

namespace {

// Builds a 34-byte little-endian arc record: kind word at 2, length at 4, centre at 16 and 20, the
// same radius twice at 24 and 26, start and end angle at 28 and 30. Angles count 64 to the degree,
// so 5760 is 90 degrees and 23040 a full turn. The slant at 32 stays 0.
std::vector<uint8_t> ArcRecord(int32_t cx, int32_t cy, int16_t r, uint16_t start, uint16_t end) {
  std::vector<uint8_t> rec(34, 0);
  rec[0] = 1;
  shared::PutU16LE(rec.data() + 2, 0x6004);
  shared::PutU16LE(rec.data() + 4, 34);
  shared::PutI32LE(rec.data() + 16, cx);
  shared::PutI32LE(rec.data() + 20, cy);
  shared::PutI16LE(rec.data() + 24, r);
  shared::PutI16LE(rec.data() + 26, r);
  shared::PutU16LE(rec.data() + 28, start);
  shared::PutU16LE(rec.data() + 30, end);
  return rec;
}

// A line is a*x + b*y + c = 0. Against l1 the determinant is simply b of the second line, and y is
// -c / b. For b = 0.0002 and c = -0.0005 that gives 2.5, stored as 3; for b = 0.001 and c =
// -3,000,000 it gives 3,000,000,000, more than an int32_t holds, so no point is reported.
TEST(FigureRecordToolGeometry, IntersectLinesNeedsADeterminantAbove00001) {
  struct Case {
    LineCoeffs l2;
    uint16_t found;
    int32_t x, y;
  };
  const LineCoeffs l1{1, 0, -10};  // x = 10
  const Case cases[] = {
      {{0, 0.00005, -1}, 0, 0, 0},       // determinant 0.00005: no point
      {{0, 0.0002, -0.0005}, 1, 10, 3},  // y = 2.5 rounds away from zero
      {{0, 1, 2.5}, 1, 10, -3},          // y = -2.5
      {{1, 0, 0}, 0, 0, 0},              // parallel
      {{0, 1e-3, -3e6}, 0, 0, 0},        // y = 3e9 leaves the 32-bit range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l2.b);
    // Starts with found = 9, so a call that returned without writing its result would fail the
    // rows that expect 0.
    IntersectionResult out{9, 9, 9};
    FigureRecordTool::IntersectLines(l1, c.l2, &out);
    EXPECT_EQ(out.found, c.found);
    if (c.found) {
      EXPECT_EQ(out.x, c.x);
      EXPECT_EQ(out.y, c.y);
    }
  }
  IntersectionResult pair{};
  FigureRecordTool::IntersectPointPairs({0, 0}, {100, 100}, {0, 100}, {100, 0}, &pair);
  EXPECT_EQ(pair.found, 1);
  EXPECT_EQ(pair.x, 50);
  EXPECT_EQ(pair.y, 50);
}

// The deviation is taken along one axis, not at right angles to the segment: (500, 505) is about
// 3.5 from the diagonal but 5 away in y, and is refused. On the steep segment x is 100 at y = 500,
// so 104 passes and 105 does not.
TEST(FigureRecordToolGeometry, IsPointOnSegmentAllowsFourUnits) {
  struct Case {
    FDMPOINT point, a, b;
    int result;
  };
  const Case cases[] = {
      {{500, 4}, {0, 0}, {1000, 0}, 1},       // 4 above a horizontal segment
      {{500, 5}, {0, 0}, {1000, 0}, 0},       // 5 above
      {{1004, 0}, {0, 0}, {1000, 0}, 1},      // past the end by 4
      {{1005, 0}, {0, 0}, {1000, 0}, 0},      // past the end by 5
      {{500, 504}, {0, 0}, {1000, 1000}, 1},  // 4 off a diagonal, measured vertically
      {{500, 505}, {0, 0}, {1000, 1000}, 0},
      {{104, 500}, {0, 0}, {200, 1000}, 1},  // steep: measured horizontally
      {{105, 500}, {0, 0}, {200, 1000}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(FigureRecordTool::IsPointOnSegment(c.point, c.a, c.b), c.result);
  }
  // The box includes its border: x = 10 belongs to a box from 0 to 10, x = 11 does not.
  EXPECT_EQ(FigureRecordTool::IsPointInBox({10, 0}, {0, 0}, {10, 10}), 1);
  EXPECT_EQ(FigureRecordTool::IsPointInBox({11, 0}, {0, 0}, {10, 10}), 0);
}

TEST(FigureRecordToolGeometry, IsPointOnArcAllows40OffTheRadius) {
  std::vector<uint8_t> circle = ArcRecord(100, 100, 1000, 0, 23040);
  struct Case {
    FDMPOINT point;
    int result;
  };
  // Measured from the centre (100, 100) against the radius 1000, the distances 1040 and 960 still
  // count, 1041 and 959 do not.
  const Case cases[] = {{{1140, 100}, 1}, {{1141, 100}, 0}, {{1060, 100}, 1},
                        {{1059, 100}, 0}, {{100, 1140}, 1}, {{100, 1141}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(FigureRecordTool::IsPointOnArc(c.point, circle.data()), c.result);
  }
  // A quarter arc from 0 to 90 degrees: its ends count, the opposite side not.
  std::vector<uint8_t> quarter = ArcRecord(0, 0, 1000, 0, 5760);
  EXPECT_EQ(FigureRecordTool::IsPointOnArc({1000, 0}, quarter.data()), 1);
  EXPECT_EQ(FigureRecordTool::IsPointOnArc({0, 1000}, quarter.data()), 1);
  EXPECT_EQ(FigureRecordTool::IsPointOnArc({707, 707}, quarter.data()), 1);
  // This point lies exactly on the radius, at 180 degrees, so it is the angle range that refuses
  // it.
  EXPECT_EQ(FigureRecordTool::IsPointOnArc({-1000, 0}, quarter.data()), 0);
}

TEST(FigureRecordToolGeometry, RotatePointUsesTheStoreTrigAndRounds) {
  struct Case {
    FDMPOINT point;
    int angle;
    FDMPOINT expected;
  };
  // The turn is about the origin, and 5760 takes the positive x axis to the positive y axis. The
  // angle -5760 becomes 17280, three quarters of a turn, which ends at (0, -1000).
  const Case cases[] = {
      {{1000, 0}, 5760, {0, 1000}},
      {{1000, 0}, 11520, {-1000, 0}},
      {{1000, 0}, -5760, {0, -1000}},  // a negative angle counts + 23040
      {{3, 7}, 0, {3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    FDMPOINT out{};
    FigureRecordTool::RotatePoint(c.point, c.angle, &out);
    EXPECT_EQ(out.x, c.expected.x);
    EXPECT_EQ(out.y, c.expected.y);
  }
  // The span is the shorter way round: from 100 to 23000 is 22900 one way and 23040 - 22900 = 140
  // the other. At half a turn both ways are 11520.
  EXPECT_EQ(FigureRecordTool::AngleSpan(100, 23000), 140);
  EXPECT_EQ(FigureRecordTool::AngleSpan(0, 11520), 11520);
}

}  // namespace

namespace {

TEST(FigureRecordToolGeometry, LineValuesFootDistanceAndSameLine) {
  LineCoeffs line{};
  FDMPOINT p{0, 10}, q{100, 60};
  FigureRecordTool::LineThroughPoints(&p, &q, &line);
  // The line through (0, 10) and (100, 60) is y = 10 + x / 2, so x = 50 and y = 35 belong together
  // in both directions. A null line answers 0.
  EXPECT_EQ(FigureRecordTool::LineYAt(50, &line), 35);
  EXPECT_EQ(FigureRecordTool::LineXAt(35, &line), 50);
  EXPECT_EQ(FigureRecordTool::LineYAt(50, nullptr), 0);
  EXPECT_EQ(FigureRecordTool::LineXAt(35, nullptr), 0);

  FDMPOINT foot{};
  // The line is given by a point on it and an angle. At angle 0 it is the x axis, so (30, 70)
  // drops to (30, 0); at 2880 it is y = x and (0, 100) drops to (50, 50).
  ASSERT_EQ(FigureRecordTool::FootOnLine({30, 70}, {0, 0}, 0, &foot), 1);
  EXPECT_EQ(foot.x, 30);
  EXPECT_EQ(foot.y, 0);
  ASSERT_EQ(FigureRecordTool::FootOnLine({0, 100}, {0, 0}, 2880, &foot), 1);  // 45 degrees
  EXPECT_EQ(foot.x, 50);
  EXPECT_EQ(foot.y, 50);
  EXPECT_EQ(FigureRecordTool::Distance({0, 0}, {30, 40}), 50);

  // Coefficients that differ by a common factor, even a negative one, describe the same line;
  // adding 1 to c alone gives a parallel one.
  LineCoeffs scaled{-2 * line.a, -2 * line.b, -2 * line.c};
  EXPECT_EQ(FigureRecordTool::IsSameLine(line, scaled), 1);
  LineCoeffs shifted{line.a, line.b, line.c + 1};
  EXPECT_EQ(FigureRecordTool::IsSameLine(line, shifted), 0);
}

}  // namespace

namespace {

std::vector<uint8_t> EllipseRecordOf(int32_t cx, int32_t cy, int16_t rx, int16_t ry,
                                     uint16_t slant) {
  // Starts from a full circle of radius rx and overwrites the second radius and the slant, so with
  // rx equal to ry the result is still a circle.
  std::vector<uint8_t> rec = ArcRecord(cx, cy, rx, 0, 23040);
  shared::PutI16LE(rec.data() + 26, ry);
  shared::PutU16LE(rec.data() + 32, slant);
  return rec;
}

TEST(FigureRecordToolGeometry, NearestPointOnEllipseByQuadrantSearch) {
  struct Case {
    uint16_t slant;
    FDMPOINT point;
    uint16_t found;
    FDMPOINT expected;
    int tolerance;
  };
  // At 45 degrees the ellipse passes through 1000 + 200 * 0.7071 = 1141 and 1000 + 100 * 0.7071 =
  // 1071. The normal there has the direction (1, 2), so 30 units out is about (1155, 1098). Such
  // inputs are rounded, hence the tolerance of 1.
  const Case cases[] = {
      {0, {1300, 1000}, 1, {1200, 1000}, 0},     // on the x axis
      {0, {1000, 850}, 1, {1000, 900}, 0},       // on the y axis, above
      {0, {1000, 1000}, 0, {0, 0}, 0},           // the centre
      {0, {1155, 1098}, 1, {1141, 1071}, 1},     // 30 out along the normal at 45 degrees
      {0, {845, 902}, 1, {859, 929}, 1},         // the same in the opposite quadrant
      {5760, {1000, 1300}, 1, {1000, 1200}, 1},  // turned 90 degrees: rx along y
  };
  std::vector<uint8_t> rec;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " slant " << c.slant);
    rec = EllipseRecordOf(1000, 1000, 200, 100, c.slant);
    IntersectionResult out{9, 0, 0};
    FigureRecordTool::NearestPointOnEllipse(rec.data(), c.point, &out);
    ASSERT_EQ(out.found, c.found);
    if (!c.found) continue;
    EXPECT_NEAR(out.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(out.y, c.expected.y, c.tolerance);
  }
}

TEST(FigureRecordToolGeometry, IsPointOnEllipseAllows40Units) {
  std::vector<uint8_t> rec = EllipseRecordOf(0, 0, 200, 100, 0);
  EXPECT_EQ(FigureRecordTool::IsPointOnEllipse({240, 0}, rec.data()), 1);
  EXPECT_EQ(FigureRecordTool::IsPointOnEllipse({241, 0}, rec.data()), 0);
  EXPECT_EQ(FigureRecordTool::IsPointOnEllipse({0, -60}, rec.data()), 1);
  EXPECT_EQ(FigureRecordTool::IsPointOnEllipse({0, -59}, rec.data()), 0);
  // A circle goes through the arc test (41 refused).
  std::vector<uint8_t> circle = EllipseRecordOf(0, 0, 100, 100, 0);
  EXPECT_EQ(FigureRecordTool::IsPointOnEllipse({140, 0}, circle.data()), 1);
  EXPECT_EQ(FigureRecordTool::IsPointOnEllipse({141, 0}, circle.data()), 0);
}

}  // namespace

namespace {

std::vector<uint8_t> LineOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  const int32_t v[] = {x1, y1, x2, y2};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 16 + 4 * i, v[i]);
  return r;
}

TEST(FigureRecordToolGeometry, PageFiguresBoundsUnitesTheHeaders) {
  HFDM store = FdmCreateStore();
  FDMPAGESET set{};
  ASSERT_TRUE(FdmCreatePageSet(store, &set, 3, 0));
  FigureRecordTool tool(store);
  // Filled with ones, so the zeros expected from the empty page must have been written by the
  // call.
  FDMRECT bounds{1, 1, 1, 1};
  tool.GetPageFiguresBounds(set, 2, &bounds);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.right, 0);
  ASSERT_TRUE(FdmSelectEditPage(store, &set, 2));
  ASSERT_TRUE(FdmAppendFigure(store, LineOf(10, 20, 30, 40).data()));
  ASSERT_TRUE(FdmAppendFigure(store, LineOf(-5, 25, 15, 90).data()));
  // Each side is taken separately: left -5 and bottom 90 come from the second line, top 20 and
  // right 30 from the first.
  tool.GetPageFiguresBounds(set, 2, &bounds);
  EXPECT_EQ(bounds.left, -5);
  EXPECT_EQ(bounds.top, 20);
  EXPECT_EQ(bounds.right, 30);
  EXPECT_EQ(bounds.bottom, 90);
  EXPECT_ANY_THROW(tool.GetPageFiguresBounds(set, 99, &bounds));
  // The set is a struct held by the caller, so it is refreshed after the appends and before its
  // block handles are read and freed.
  FdmRefreshPageInfo(store, &set);
  for (uint32_t block : set.blocks) MiscBlockFree(block);
  FdmDestroyStore(store);
}

}  // namespace
