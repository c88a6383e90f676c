// The line-weight change of records and the merge of dot attributes.
#include <gtest/gtest.h>

#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "RecordBuilders.h"
#include "bwfdm/FdmStore.h"

namespace {

using namespace figtest;

// Word 8 of a line record is its weight in 1/40 mm.
Bytes LineWeighing(uint16_t weight) {
  Bytes r = Line(0, 0, 10, 10);
  shared::PutU16LE(r.data() + 8, weight);
  return r;
}

uint16_t WeightOf(const uint8_t* record) { return shared::ReadU16LE(record + 8); }

// The sum is truncated, not the change: 10 - 0.01 * 40 = 9.6 becomes 9, and 10.4 becomes 10.
// Results are then held to the limits, so 3990 + 20 = 4010 ends at 4000.
TEST(FigureAttributesTest, AddLineWeightTruncatesAndHoldsTo0Through4000) {
  struct Case {
    uint16_t weight;
    double millimetres;
    uint16_t expected;
  };
  const Case cases[] = {{40, -200, 0},  {40, 200, 4000}, {40, 1, 80},
                        {10, -0.01, 9}, {10, 0.01, 10},  {3990, 0.5, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.millimetres);
    Bytes line = LineWeighing(c.weight);
    figures::AddLineWeightToRecord(line.data(), c.millimetres);
    EXPECT_EQ(WeightOf(line.data()), c.expected);
  }
  // Points carry a dot size there, not a line weight.
  Bytes point = Point(0, 0);
  shared::PutU16LE(point.data() + 8, 77);
  figures::AddLineWeightToRecord(point.data(), 5);
  EXPECT_EQ(WeightOf(point.data()), 77);
}

// The change has to descend into nested records: 2 mm adds 80 units to the line directly in the
// composite (40 to 120) and to the ellipse that is the outline of the fill (400 to 480).
TEST(FigureAttributesTest, AddLineWeightReachesFillOutlinesAndCompositeChildren) {
  HFDM store = FdmCreateStore();
  Bytes composite(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(composite.data());
  Bytes ellipse = Ellipse(0, 0, 10, 10);
  shared::PutU16LE(ellipse.data() + 8, 400);
  ASSERT_TRUE(figures::AppendCompositeChild(store, composite.data(), LineWeighing(40).data()));
  ASSERT_TRUE(figures::AppendCompositeChild(store, composite.data(), FillOf(ellipse).data()));
  figures::AddLineWeightToRecord(composite.data(), 2);
  EXPECT_EQ(WeightOf(CompositeChildAt(composite.data(), 0)), 120);
  EXPECT_EQ(WeightOf(FillOutlineAt(CompositeChildAt(composite.data(), 1), 0)), 480);
  FdmDestroyStore(store);
}

TEST(FigureAttributesTest, MergeDotAttributesMarksDifferencesMixed) {
  figures::DotAttributes a{0x10, 2, 3};
  // The merge works in place and succeeds while some attribute still agrees. The second call finds
  // the style already mixed and both colour and weight different, so nothing common is left and it
  // returns false.
  EXPECT_TRUE(figures::MergeDotAttributes(&a, {0x10, 4, 3}));
  EXPECT_EQ(a.color, 0x10u);
  EXPECT_EQ(a.dotStyle, figures::kMixedDotValue);
  EXPECT_EQ(a.weight, 3);
  EXPECT_FALSE(figures::MergeDotAttributes(&a, {0x20, 4, 5}));
}

}  // namespace
