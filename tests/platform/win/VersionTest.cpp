/*
 * Checks that GetVersionEx and GetVersion answer from one process-wide version setting, which
 * reads as NT 4.0 until BwSetWindowsVersion changes it. The fixture gives BwResetWindowsVersion to
 * its guard before each test and releases the guard afterwards, since every test relies on that
 * starting value or changes it.
 */
#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "win/Version.h"

namespace {

class Version : public ::testing::Test {
 protected:
  void SetUp() override { state_.Reset(BwResetWindowsVersion); }
  void TearDown() override { state_.Release(); }

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(Version, AnswersNt4UntilSetOtherwise) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwMajorVersion, 4u);
  EXPECT_EQ(info.dwMinorVersion, 0u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);

  BwSetWindowsVersion(5, 1, 2600, VER_PLATFORM_WIN32_NT);
  OSVERSIONINFOW wide{};
  wide.dwOSVersionInfoSize = sizeof wide;
  ASSERT_TRUE(GetVersionExW(&wide));
  EXPECT_EQ(wide.dwMajorVersion, 5u);
  EXPECT_EQ(wide.dwMinorVersion, 1u);
  EXPECT_EQ(wide.dwBuildNumber, 2600u);
}

TEST_F(Version, RefusesARecordOfAnotherSize) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExA(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(info.dwMajorVersion, 0u);
}

TEST_F(Version, GetVersionPacksTheSettingAndMarksWindows9x) {
  EXPECT_EQ(GetVersion(), 0x05650004u) << "NT 4.0 build 1381";
  BwSetWindowsVersion(4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS);
  // Major 4 is the low byte and minor 10 the next, 0x0A; with the top bit set, build 2222 does not
  // appear.
  EXPECT_EQ(GetVersion(), 0x80000A04u);
  BwSetWindowsVersion(5, 1, 2600, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
  EXPECT_EQ(GetVersion(), 0x0A280105u);
}

}  // namespace
