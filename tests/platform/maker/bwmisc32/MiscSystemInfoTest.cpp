// The free-capacity queries: measured answers and fixed ones.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>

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

// The user's name is the effective user's login name unless a test fixes
// another; a name is cut to 96 units.
TEST(MiscSystemInfo, TheUserNameIsTheLoginNameUnlessFixed) {
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr);
  const std::u16string login(entry->pw_name, entry->pw_name + std::strlen(entry->pw_name));
  EXPECT_EQ(MiscGetUserName(), login);
  MiscSetUserName(u"田中");
  EXPECT_EQ(MiscGetUserName(), u"田中");
  MiscSetUserName(std::u16string(100, u'x'));
  EXPECT_EQ(MiscGetUserName(), std::u16string(96, u'x'));
  MiscSetUserName(std::nullopt);
  EXPECT_EQ(MiscGetUserName(), login);
}

}  // namespace
