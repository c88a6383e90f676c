/*
 * Builds CTime values from local date and time parts, reads the parts back, and checks that times
 * compare and subtract in whole seconds.
 */
#include <gtest/gtest.h>

#include "zidu/Time.h"

namespace {

TEST(TimeTest, PartsRoundTripThroughLocalTime) {
  const struct {
    // Weekdays count from Sunday as 1: 29 February 2000 was a Tuesday, hence 3.
    int y, mo, d, h, mi, s, weekday;
  } cases[] = {
      {2000, 2, 29, 12, 30, 15, 3}, {1999, 12, 31, 23, 59, 59, 6}, {2026, 1, 1, 0, 0, 0, 5}};
  for (const auto& c : cases) {
    CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.GetYear(), c.y);
    EXPECT_EQ(t.GetMonth(), c.mo);
    EXPECT_EQ(t.GetDay(), c.d);
    EXPECT_EQ(t.GetHour(), c.h);
    EXPECT_EQ(t.GetMinute(), c.mi);
    EXPECT_EQ(t.GetSecond(), c.s);
    EXPECT_EQ(t.GetDayOfWeek(), c.weekday) << c.y;
  }
  EXPECT_TRUE(CTime(2000, 1, 1, 0, 0, 0) < CTime(2000, 1, 1, 0, 0, 1));
  EXPECT_EQ(CTime(2000, 1, 1, 0, 0, 1).GetTime() - CTime(2000, 1, 1, 0, 0, 0).GetTime(), 1);
}

}  // namespace
