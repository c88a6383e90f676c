// Gradation values and the gradation table's lookups and copies.
#include <gtest/gtest.h>

#include "Gradation.h"
#include "GradationTable.h"

namespace {

TEST(CxbwGradation, OutOfRangeValuesLeaveTheirDefaults) {
  struct Case {
    int32_t given[4];
    int32_t expected[4];
  };
  const Case cases[] = {
      {{7, 120, 30, 400}, {1, 50, 30, 0}},
      {{0, -1, 101, -1}, {1, 50, 50, 0}},
      {{5, 0, 100, 359}, {5, 0, 100, 359}},
      {{1, 100, 0, 360}, {1, 100, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.given[0] << "," << c.given[1] << "," << c.given[2] << "," << c.given[3]);
    const CxbwGradation g(c.given[0], c.given[1], c.given[2], c.given[3]);
    EXPECT_EQ(g.Kind(), c.expected[0]);
    EXPECT_EQ(g.FirstPercentage(), c.expected[1]);
    EXPECT_EQ(g.SecondPercentage(), c.expected[2]);
    EXPECT_EQ(g.Angle(), c.expected[3]);
  }
  CxbwGradation set(3, 20, 30, 40);
  set.SetKind(6);
  set.SetAngle(-5);
  EXPECT_EQ(set.Kind(), 3);
  EXPECT_EQ(set.Angle(), 40);
}

TEST(CxbwGradationTable, IndexOfIgnoresTheAngleOnlyForKindsTwoFourAndFive) {
  core::CxbwGradationTable table;
  table.Add(CxbwGradation(1, 10, 10, 45)).Add(CxbwGradation(2, 40, 60, 90));
  EXPECT_EQ(table.IndexOf(CxbwGradation(2, 40, 60, 0)), 1);
  EXPECT_EQ(table.IndexOf(CxbwGradation(2, 40, 61, 90)), -1);
  EXPECT_EQ(table.IndexOf(CxbwGradation(1, 10, 10, 0)), -1);
  EXPECT_EQ(table.IndexOf(CxbwGradation(1, 10, 10, 45)), 0);
  for (int32_t kind : {3, 4, 5}) {
    core::CxbwGradationTable one;
    one.Add(kind, 50, 50, 90);
    const bool anyAngle = kind != 3;
    EXPECT_EQ(one.IndexOf(CxbwGradation(kind, 50, 50, 0)), anyAngle ? 0 : -1) << kind;
  }
}

TEST(CxbwGradationTable, AddMakesTheGradationAsItsConstructorAndAppendCopiesInOrder) {
  core::CxbwGradationTable table;
  const core::Gradation& added = table.Add(9, 30, 200, 720);
  EXPECT_EQ(added.type, 1);
  EXPECT_EQ(added.centerX, 30);
  EXPECT_EQ(added.centerY, 50);
  EXPECT_EQ(added.slantAngle, 0);
  core::Gradation withStops{2, 10, 20, 0, {{0, 0xFF}, {100, 0xFF00}}};
  table.Add(withStops);
  core::CxbwGradationTable other;
  other.Add(4, 1, 2, 3);
  other.Append(table).Append(other);
  ASSERT_EQ(other.Count(), 6u);
  EXPECT_EQ(other.Entry(1), table.Entry(0));
  EXPECT_EQ(other.Entry(2), withStops);
  EXPECT_EQ(other.Entry(3).type, 4);
  EXPECT_EQ(other.Entry(5), withStops);
}

}  // namespace
