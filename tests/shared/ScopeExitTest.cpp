#include <gtest/gtest.h>

#include <stdexcept>

#include "shared/ScopeExit.h"

namespace {

// The action runs once on each way out of the scope: its end, an early
// return and an exception.
int LeaveEarly(bool early, int* runs) {
  shared::ScopeExit count([runs] { ++*runs; });
  if (early) return 1;
  return 2;
}

TEST(ScopeExit, TheActionRunsOnceOnEveryWayOut) {
  int runs = 0;
  EXPECT_EQ(LeaveEarly(true, &runs), 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(LeaveEarly(false, &runs), 2);
  EXPECT_EQ(runs, 2);
  EXPECT_THROW(
      {
        shared::ScopeExit count([&runs] { ++runs; });
        throw std::runtime_error("out");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 3);
}

TEST(ScopeExit, TheActionRunsOnlyWhenTheScopeIsLeft) {
  bool restored = false;
  {
    shared::ScopeExit restore([&restored] { restored = true; });
    EXPECT_FALSE(restored);
  }
  EXPECT_TRUE(restored);
}

}  // namespace
