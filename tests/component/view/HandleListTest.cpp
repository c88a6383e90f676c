/*
 * Checks how a list of handles finds the one under a point, and how a table hands out such lists
 * by number. The size belongs to the list, so a test sets it first, adds handles made by one
 * helper, and then asks for points around the centres. A table of cases covers the geometry of a
 * single handle, and further tests cover the ends of the coordinate range, overlaps, iteration and
 * emptying. Where several handles share a list, the first entry of a handle's path tells which one
 * was found. The last test works through the table, where a list has to be reset once before it
 * exists.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "view/HandleList.h"

namespace {

std::unique_ptr<HandleItem> Handle(int32_t x, int32_t y, int32_t type, int16_t direction,
                                   int16_t figure = 0) {
  auto item = std::make_unique<HandleItem>();
  item->x = x;
  item->y = y;
  item->type = type;
  // The direction travels in the index field; the corner and oriented cases below depend on it.
  item->index = direction;
  item->path = {figure, -1, -1};
  item->drawn = 1;
  return item;
}

// One list of one handle per case: the handle at (100, 200) of the list's
// size, the point asked and whether it hits.
struct HitCase {
  const char* what;
  int32_t width;
  int32_t height;
  // In these cases types 1 and 2 answer over their whole box, 7 leaves out one quarter of it, and
  // 9 turns the box with its direction.
  int32_t type;
  int16_t direction;
  FDMPOINT point;
  bool hit;
};

// Client-style axes: y grows downwards, so "upper" means the smaller y.
const HitCase kHitCases[] = {
    // An ordinary handle of 10 x 6: [95, 197] to [105, 203], edges in.
    {"centre", 10, 6, 1, 0, {100, 200}, true},
    {"left edge", 10, 6, 1, 0, {95, 200}, true},
    {"right edge", 10, 6, 1, 0, {105, 200}, true},
    {"top edge", 10, 6, 1, 0, {100, 197}, true},
    {"bottom corner", 10, 6, 1, 0, {105, 203}, true},
    {"left of it", 10, 6, 1, 0, {94, 200}, false},
    {"below it", 10, 6, 1, 0, {100, 204}, false},
    // Odd sizes: the halves truncate, 7 / 2 = 3.
    {"odd width edge", 7, 7, 2, 0, {103, 203}, true},
    {"odd width beyond", 7, 7, 2, 0, {104, 200}, false},
    // Size 0: the centre only.
    {"size 0 centre", 0, 0, 1, 0, {100, 200}, true},
    {"size 0 next to it", 0, 0, 1, 0, {101, 200}, false},
    {"size 0 above it", 0, 0, 1, 0, {100, 199}, false},
    // A corner handle of direction 0 leaves out its upper-left quarter
    // [95, 197] to [100, 200], centre lines included.
    {"corner 0 upper left inside", 10, 6, 7, 0, {97, 198}, false},
    {"corner 0 upper left corner", 10, 6, 7, 0, {95, 197}, false},
    {"corner 0 centre", 10, 6, 7, 0, {100, 200}, false},
    {"corner 0 on the vertical centre line", 10, 6, 7, 0, {100, 198}, false},
    {"corner 0 on the horizontal centre line", 10, 6, 7, 0, {96, 200}, false},
    {"corner 0 upper right", 10, 6, 7, 0, {103, 198}, true},
    {"corner 0 lower left", 10, 6, 7, 0, {97, 202}, true},
    {"corner 0 lower right", 10, 6, 7, 0, {103, 202}, true},
    {"corner 0 just right of the quarter", 10, 6, 7, 0, {101, 197}, true},
    {"corner 0 just below the quarter", 10, 6, 7, 0, {95, 201}, true},
    {"corner 0 outside", 10, 6, 7, 0, {106, 202}, false},
    // The other quarters.
    {"corner 1 lower right", 10, 6, 7, 1, {103, 202}, false},
    {"corner 1 upper left", 10, 6, 7, 1, {97, 198}, true},
    {"corner 2 lower left", 10, 6, 7, 2, {97, 202}, false},
    {"corner 2 upper right", 10, 6, 7, 2, {103, 198}, true},
    {"corner 3 upper right", 10, 6, 7, 3, {103, 198}, false},
    {"corner 3 lower left", 10, 6, 7, 3, {97, 202}, true},
    // Direction 4 is never hit.
    {"corner 4 centre", 10, 6, 7, 4, {100, 200}, false},
    {"corner 4 upper right", 10, 6, 7, 4, {103, 198}, false},
    {"corner 4 lower right", 10, 6, 7, 4, {103, 202}, false},
    // An oriented handle of direction 0 or 1 lies across: 6 wide, 10 high.
    {"oriented 0 tall", 10, 6, 9, 0, {100, 205}, true},
    {"oriented 0 narrow", 10, 6, 9, 0, {104, 200}, false},
    {"oriented 1 tall", 10, 6, 9, 1, {103, 195}, true},
    {"oriented 1 narrow", 10, 6, 9, 1, {95, 200}, false},
    {"oriented 2 wide", 10, 6, 9, 2, {104, 200}, true},
    {"oriented 2 short", 10, 6, 9, 2, {100, 205}, false},
    {"oriented 3 wide", 10, 6, 9, 3, {95, 203}, true},
    {"oriented -1", 10, 6, 9, -1, {100, 200}, false},
    {"oriented 4", 10, 6, 9, 4, {100, 200}, false},
};

TEST(HandleListTest, HitTestFollowsTheTypeAndDirection) {
  for (const HitCase& c : kHitCases) {
    SCOPED_TRACE(c.what);
    // A fresh list for each case, so no handle or size carries over from the one before.
    CHandleList list;
    list.SetHandleSize(c.width, c.height);
    list.AddItem(Handle(100, 200, c.type, c.direction));
    HandleItem* found = list.HitTest(c.point);
    EXPECT_EQ(found != nullptr, c.hit);
  }
}

// Handles at the ends of the coordinate range reach past it without
// wrapping: the box is worked out in a wider type.
TEST(HandleListTest, HandlesAtTheEndsOfTheCoordinateRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  CHandleList list;
  list.SetHandleSize(10, 10);
  // The centre lies 2 from the right end and 1 from the top end of the range, so with halves of 5
  // the right edge would be kMax + 3 and the top edge kMin - 4, neither of which fits in 32 bits.
  list.AddItem(Handle(kMax - 2, kMin + 1, 1, 0, 1));
  // A corner handle of direction 1 lacks its lower-right quarter; the point asked below is left of
  // and below the centre, so it still counts.
  list.AddItem(Handle(kMin + 2, kMax - 1, 7, 1, 2));
  HandleItem* found = list.HitTest({kMax, kMin});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->path[0], 1);
  found = list.HitTest({kMin, kMax});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->path[0], 2);
  // Far from both handles, yet a 32-bit difference would wrap: kMin + 2 less the first handle's x
  // of kMax - 2 comes out as 5, just within its half width.
  EXPECT_EQ(list.HitTest({kMin + 2, kMin}), nullptr);
}

TEST(HandleListTest, OfTwoOverlappingHandlesTheLaterWins) {
  CHandleList list;
  list.SetHandleSize(10, 10);
  list.AddItem(Handle(100, 100, 1, 0, 1));
  list.AddItem(Handle(104, 100, 1, 0, 2));
  list.AddItem(Handle(300, 300, 1, 0, 3));
  // The boxes span x 95 to 105 and 99 to 109, so 102 lies in both.
  HandleItem* found = list.HitTest({102, 100});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->path[0], 2);
  // Only the first covers x = 96.
  found = list.HitTest({96, 100});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->path[0], 1);
  // An item put first loses to every later one.
  list.AddItemFirst(Handle(102, 100, 1, 0, 4));
  // The new handle spans 97 to 107 and covers this point too, but it now stands at the front of
  // the list.
  EXPECT_EQ(list.HitTest({102, 100})->path[0], 2);
  EXPECT_EQ(list.HitTest({96, 100})->path[0], 1);
}

TEST(HandleListTest, IterationRunsBothWaysAndRemoveAllEmpties) {
  CHandleList list;
  for (int16_t n = 1; n <= 3; ++n) list.AddItem(Handle(n, n, 1, 0, n));
  // A null item is not stored: the walks below still meet three handles.
  list.AddItem(nullptr);
  std::vector<int> forward;
  // GetNext returns the item at p and moves p on, which is why the loop has no step of its own;
  // GetPrev does the same backwards.
  for (auto p = list.GetFirstPosition(); p != list.End();)
    forward.push_back(list.GetNext(p)->path[0]);
  std::vector<int> backward;
  for (auto p = list.GetLastPosition(); p != list.End();)
    backward.push_back(list.GetPrev(p)->path[0]);
  EXPECT_EQ(forward, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(backward, (std::vector<int>{3, 2, 1}));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetLastPosition(), list.End());
  EXPECT_EQ(list.HitTest({1, 1}), nullptr);
}

TEST(HandleListTest, TheTableCreatesListsOnResetOnly) {
  HandleListTable table;
  // A list never reset: no list, no hit, no size.
  EXPECT_EQ(table.GetHandleList(3), nullptr);
  EXPECT_EQ(table.HitTestHandles(3, {0, 0}), nullptr);
  int32_t width = -1;
  int32_t height = -1;
  EXPECT_EQ(table.GetHandleSize(3, &width, &height), 0);
  // Setting a size does not create the list either.
  table.SetHandleSize(3, 8, 8);
  EXPECT_EQ(table.GetHandleList(3), nullptr);

  ASSERT_EQ(table.ResetHandleList(3), 1);
  CHandleList* list = table.GetHandleList(3);
  ASSERT_NE(list, nullptr);
  table.SetHandleSize(3, 8, 6);
  ASSERT_EQ(table.GetHandleSize(3, &width, &height), 1);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 6);
  list->AddItem(Handle(0, 0, 1, 0, 5));
  // Halves of 4 and 3 put this point on the box's corner, still inside; one pixel further right
  // misses.
  ASSERT_NE(table.HitTestHandles(3, {4, 3}), nullptr);
  EXPECT_EQ(table.HitTestHandles(3, {5, 3}), nullptr);
  EXPECT_EQ(table.HitTestHandles(2, {0, 0}), nullptr);

  // Resetting keeps the list and empties it.
  ASSERT_EQ(table.ResetHandleList(3), 1);
  // A pointer taken before a reset still names the table's list afterwards, though the handles in
  // it are gone.
  EXPECT_EQ(table.GetHandleList(3), list);
  EXPECT_EQ(list->GetCount(), 0u);
  EXPECT_EQ(table.HitTestHandles(3, {0, 0}), nullptr);

  // Numbers the table does not accept are answered with 0 and create nothing.
  EXPECT_EQ(table.ResetHandleList(7), 0);
  EXPECT_EQ(table.ResetHandleList(-1), 0);
  EXPECT_EQ(table.GetHandleList(7), nullptr);
}

}  // namespace
