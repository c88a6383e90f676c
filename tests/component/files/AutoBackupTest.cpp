/*
 * Drives the nested sections that hold the automatic backup off and the idle time counted after
 * them. The busy count and the last activity time outlive a single test, so the fixture drains the
 * count. Time moves by hand-made advances of the clock, which makes the expected tenths and
 * seconds exact.
 */
#include <gtest/gtest.h>

#include "files/AutoBackup.h"
#include "ProcessStateGuard.h"
#include "win/Timer.h"

namespace {

class AutoBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
    // No work holds the backup off in a fresh program.
    state_.Reset([] {
      while (GetAutoBackupBusyCount() > 0) ReleaseAutoBackup();
    });
  }
  void TearDown() override { state_.Release(); }

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(AutoBackupTest, OnlyTheOutermostReleaseRecordsTheActivityTimeInTenthsOfASecond) {
  ProhibitAutoBackup();
  ProhibitAutoBackup();
  EXPECT_EQ(GetAutoBackupBusyCount(), 2);
  BwAdvanceClock(1000);
  ReleaseAutoBackup();
  EXPECT_EQ(GetAutoBackupBusyCount(), 1);
  // Entering cleared the time, and the inner release must leave it at 0 while one section is still
  // open.
  EXPECT_EQ(GetLastActivityTime(), 0u);
  BwAdvanceClock(250);
  ReleaseAutoBackup();
  EXPECT_EQ(GetAutoBackupBusyCount(), 0);
  EXPECT_EQ(GetLastActivityTime(), GetTickCount() / 100);
  EXPECT_NE(GetLastActivityTime(), 0u);
}

TEST_F(AutoBackupTest, EnteringClearsTheActivityTime) {
  BwAdvanceClock(500);
  ProhibitAutoBackup();
  ReleaseAutoBackup();
  ASSERT_NE(GetLastActivityTime(), 0u);
  ProhibitAutoBackup();
  EXPECT_EQ(GetLastActivityTime(), 0u);
  ReleaseAutoBackup();
}

TEST_F(AutoBackupTest, ReleaseWithoutOpenSectionChangesNothing) {
  BwAdvanceClock(300);
  ProhibitAutoBackup();
  ReleaseAutoBackup();
  const DWORD recorded = GetLastActivityTime();
  // The clock moved 700 ms since the recording, so a wrongly repeated one would show as a time 7
  // tenths later.
  BwAdvanceClock(700);
  ReleaseAutoBackup();
  EXPECT_EQ(GetAutoBackupBusyCount(), 0);
  EXPECT_EQ(GetLastActivityTime(), recorded);
  ProhibitAutoBackup();
  EXPECT_EQ(GetAutoBackupBusyCount(), 1);
  ReleaseAutoBackup();
}

TEST_F(AutoBackupTest, IdleSecondsAreRoundedAndZeroWhileBusy) {
  BwAdvanceClock(1000);
  ProhibitAutoBackup();
  EXPECT_EQ(GetIdleSeconds(), 0);
  ReleaseAutoBackup();
  struct Step {
    DWORD advance;  // milliseconds
    LONG seconds;
  };
  // The advances add up: 1.4 s gives 1, 1.5 s gives 2 and 3.9 s gives 4.
  for (const Step& step : {Step{1400, 1}, Step{100, 2}, Step{2400, 4}}) {
    BwAdvanceClock(step.advance);
    EXPECT_EQ(GetIdleSeconds(), step.seconds) << step.advance;
  }
  ProhibitAutoBackup();
  EXPECT_EQ(GetIdleSeconds(), 0);
  ReleaseAutoBackup();
}

TEST_F(AutoBackupTest, ALastActivityAfterNowRestartsTheIdleClock) {
  BwAdvanceClock(1000);
  // 50 tenths put the activity 5 seconds ahead; reading the idle time then sets it back to now.
  SetLastActivityTime(GetTickCount() / 100 + 50);
  EXPECT_EQ(GetIdleSeconds(), 0);
  EXPECT_EQ(GetLastActivityTime(), GetTickCount() / 100);
}

}  // namespace
