// Point ranges and child items of a selection item.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "interaction/items/SelectionItem.h"

namespace {

// Flattens the range pointers into (first, count) pairs, so one comparison checks the values, the
// number of ranges and their order.
std::vector<std::pair<int, int>> Ranges(const CSelectionItem& item) {
  std::vector<std::pair<int, int>> out;
  for (const PointRange* r : item.GetRanges()) out.emplace_back(r->first, r->count);
  return out;
}

using RangeVector = std::vector<std::pair<int, int>>;

TEST(SelectionItem, TogglingPointsMergesAndSplitsRanges) {
  CSelectionItem item(7);
  for (int16_t i : {3, 4, 5}) item.TogglePoint(i);
  EXPECT_EQ(Ranges(item), (RangeVector{{3, 3}}));
  // Taking 4 out of 3..5 has to turn one range into two, (3,1) and (5,1). Toggling it again closes
  // the gap, and both neighbours must join into (3,3).
  item.TogglePoint(4);
  EXPECT_EQ(Ranges(item), (RangeVector{{3, 1}, {5, 1}}));
  item.TogglePoint(4);
  EXPECT_EQ(Ranges(item), (RangeVector{{3, 3}}));
  // Point 0 touches no range and gets its own; dropping 3 and 5 trims (3,3) from both ends to
  // (4,1).
  item.TogglePoint(0);
  item.TogglePoint(3);
  item.TogglePoint(5);
  EXPECT_EQ(Ranges(item), (RangeVector{{0, 1}, {4, 1}}));
  item.TogglePoint(9);
  // Point 8 lies just before the range at 9, so that range must grow downwards to (8,2).
  item.TogglePoint(8);
  EXPECT_EQ(Ranges(item), (RangeVector{{0, 1}, {4, 1}, {8, 2}}));
  // The current vertex is 0, the lowest selected point, although 8 was toggled last.
  EXPECT_EQ(item.GetCurrentVertex(), 0);
  item.TogglePoint(-1);
  EXPECT_EQ(Ranges(item), (RangeVector{{0, 1}, {4, 1}, {8, 2}}));
}

TEST(SelectionItem, InsertedVertexShiftsLaterIndexesAndGrowsACrossingRange) {
  struct Case {
    int at;
    RangeVector expected;
  };
  const Case cases[] = {
      {0, {{3, 2}, {8, 2}}},  // everything moves up
      {3, {{2, 3}, {8, 2}}},  // inside the first range: it grows
      {4, {{2, 2}, {8, 2}}},  // just past the first range: only the second moves
      {8, {{2, 2}, {7, 3}}}, {20, {{2, 2}, {7, 2}}},
  };
  for (const Case& c : cases) {
    CSelectionItem item(1);
    // Each case starts from (2,2) and (7,2). Inserting at 3 falls between the selected points 2
    // and 3, so the new vertex joins them as (2,3) and 7 moves to 8.
    for (int16_t i : {2, 3, 7, 8}) item.TogglePoint(i);
    // The answer is true even for 20, where no range changes; only an item without points answers
    // false.
    ASSERT_TRUE(item.TakeInsertedVertex(c.at));
    EXPECT_EQ(Ranges(item), c.expected) << c.at;
  }
  CSelectionItem empty(1);
  EXPECT_FALSE(empty.TakeInsertedVertex(0));
  EXPECT_EQ(empty.GetCurrentVertex(), -1);
}

TEST(SelectionItem, ChildrenAreFoundByIndexAndNegativeIndexesRefused) {
  CSelectionItem item(2);
  EXPECT_EQ(item.FirstChild(), nullptr);
  CSelectionItem* child = item.AddChild(4, 17);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetNumber(), 4);
  EXPECT_EQ(child->GetHitValue(), 17);
  // A number already present gives back the existing child instead of a second one.
  EXPECT_EQ(item.AddChild(4, 99), child);
  EXPECT_EQ(item.GetChildCount(), 1u);
  item.AddChild(1, 0);
  EXPECT_EQ(item.FindChild(1)->GetNumber(), 1);
  // Children stay in the order they were added, not sorted by number: 4 remains ahead of 1.
  EXPECT_EQ(item.FirstChild(), child);
  EXPECT_EQ(item.AddChild(-1, 0), nullptr);
  EXPECT_EQ(item.FindChild(5), nullptr);
}

// An item takes over what its own child addressed (the child's ranges, hit
// value and grandchildren) and keeps its number; the copies are deep.
TEST(SelectionItem, TakingAChildsContentKeepsTheNumber) {
  CSelectionItem item(9);
  item.TogglePoint(0);
  CSelectionItem* child = item.AddChild(0, 31);
  child->TogglePoint(2);
  child->TogglePoint(3);
  child->AddChild(5, 6)->TogglePoint(1);
  item.AddChild(1, 0);
  // The source is one of the children being replaced, so its content must be secured before they
  // go. Point 0 and child 1 disappear, as the call replaces and does not merge.
  item.TakeContentOf(*child);
  EXPECT_EQ(item.GetNumber(), 9);
  EXPECT_EQ(item.GetHitValue(), 31);
  EXPECT_EQ(Ranges(item), (RangeVector{{2, 2}}));
  ASSERT_EQ(item.GetChildCount(), 1u);
  CSelectionItem* grandchild = item.FindChild(5);
  ASSERT_NE(grandchild, nullptr);
  EXPECT_EQ(Ranges(*grandchild), (RangeVector{{1, 1}}));

  CSelectionItem copy(4);
  copy.TakeContentOf(item);
  copy.TogglePoint(7);
  copy.FindChild(5)->TogglePoint(1);
  EXPECT_EQ(Ranges(item), (RangeVector{{2, 2}}));
  EXPECT_EQ(Ranges(*item.FindChild(5)), (RangeVector{{1, 1}}));
  // Taking its own content must leave the item as it was; clearing before copying would empty it.
  item.TakeContentOf(item);
  EXPECT_EQ(Ranges(item), (RangeVector{{2, 2}}));
}

// Children go to the head or the tail; containment compares numbers, the
// first point and the first child's path; the deep operations reach every
// child.
TEST(SelectionItem, ChildrenPointsAndContainment) {
  CSelectionItem item(3);
  item.AddChild(1, 0);
  item.AddChild(2, 0, kItemAtHead);
  EXPECT_EQ(item.FirstChild()->GetNumber(), 2);
  EXPECT_EQ(item.GetOrAddChild(1, kItemAtHead), item.FindChild(1));
  EXPECT_EQ(item.GetChildCount(), 2u);
  EXPECT_EQ(item.AddChild(-1, 0), nullptr);
  item.FindChild(1)->SelectAllPoints(4);
  EXPECT_EQ(Ranges(*item.FindChild(1)), (RangeVector{{0, 4}}));
  // Only child 1 has points, so the deep question answers true and the item's own answers false.
  EXPECT_TRUE(item.HasPointsDeep());
  EXPECT_FALSE(item.HasRanges());

  CSelectionItem other(3);
  other.AddChild(1, 0)->TogglePoint(2);
  EXPECT_TRUE(item.Contains(other));
  // Toggling 2 again removes it, which leaves 5 as the first point, outside the 0..3 selected in
  // item.
  other.FindChild(1)->TogglePoint(2);
  other.FindChild(1)->TogglePoint(5);
  EXPECT_FALSE(item.Contains(other));
  EXPECT_FALSE(item.Contains(CSelectionItem(4)));
  EXPECT_TRUE(item.Contains(CSelectionItem(3)));

  CSelectionItem copy;
  // Unlike TakeContentOf, CopyFrom also takes over the number.
  copy.CopyFrom(item);
  EXPECT_EQ(copy.GetNumber(), 3);
  item.ClearRangesDeep();
  EXPECT_FALSE(item.HasPointsDeep());
  EXPECT_TRUE(copy.HasPointsDeep());
  // RemoveChild answers how many children went: 1, then 0 once the number is gone.
  EXPECT_EQ(copy.RemoveChild(1), 1);
  EXPECT_EQ(copy.RemoveChild(1), 0);
  EXPECT_FALSE(copy.HasPointsDeep());
  copy.ClearChildren();
  EXPECT_EQ(copy.GetChildCount(), 0u);
}

}  // namespace
