// The free-capacity queries: measured answers and fixed ones.
#include <gtest/gtest.h>

#include "bwmisc32/MiscSystemInfo.h"

namespace {

TEST(MiscSystemInfo, FixedAnswersHoldUntilReleased) {
  EXPECT_EQ(MiscGetFreeResources(0), 100);
  EXPECT_GT(MiscGetFreeVirtualMemory(), 0u);
  MiscSetFreeResources(14);
  MiscSetFreeVirtualMemory(0x1FFFFF);
  EXPECT_EQ(MiscGetFreeResources(0), 14);
  EXPECT_EQ(MiscGetFreeVirtualMemory(), 0x1FFFFFu);
  MiscSetFreeResources(std::nullopt);
  MiscSetFreeVirtualMemory(std::nullopt);
  EXPECT_EQ(MiscGetFreeResources(0), 100);
  EXPECT_NE(MiscGetFreeVirtualMemory(), 0x1FFFFFu);
}

TEST(MiscSystemInfo, EnvironmentQueryAnswersZeroUnlessAKindIsFixed) {
  EXPECT_EQ(MiscEnvQuery(4), 0);
  MiscSetEnvQueryAnswer(4, 8);
  EXPECT_EQ(MiscEnvQuery(4), 8);
  EXPECT_EQ(MiscEnvQuery(3), 0);
  MiscSetEnvQueryAnswer(4, std::nullopt);
  EXPECT_EQ(MiscEnvQuery(4), 0);
}

}  // namespace
