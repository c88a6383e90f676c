// NotifyWinEvent found by name in the window library, and its record.
#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "win/Modules.h"
#include "win/WinEvents.h"

namespace {

class WinEvents : public ::testing::Test {
 protected:
  // The entries are restored at the end because one test withdraws NotifyWinEvent, and a later
  // lookup by name in the same process would otherwise get null.
  void SetUp() override { state_.Reset(BwClearWinEventLog).AtEnd(BwRestoreWindowLibraryEntries); }
  testsupport::ProcessStateGuard state_;
};

TEST_F(WinEvents, NotifyWinEventIsFoundByNameAndRecordsEachEvent) {
  auto notify = reinterpret_cast<NotifyWinEventProc>(
      GetProcAddress(GetModuleHandleA("USER32.DLL"), "NotifyWinEvent"));
  ASSERT_NE(notify, nullptr);
  HWND window = reinterpret_cast<HWND>(0x1230);
  notify(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, 104);
  notify(EVENT_OBJECT_DESTROY, window, OBJID_CLIENT, CHILDID_SELF);
  // This is a copy, so clearing the log further down does not change the records checked here.
  const std::vector<BwWinEvent> log = BwWinEventLog();
  ASSERT_EQ(log.size(), 2u);
  // The expected events and object id are written as numbers, so a wrong value in the header's
  // constants fails here too.
  EXPECT_EQ(log[0].event, 0x8005u);
  EXPECT_EQ(log[0].hwnd, window);
  EXPECT_EQ(log[0].idObject, -4);
  EXPECT_EQ(log[0].idChild, 104);
  EXPECT_EQ(log[1].event, 0x8001u);
  BwClearWinEventLog();
  EXPECT_TRUE(BwWinEventLog().empty());
}

TEST_F(WinEvents, AnOlderSystemWithoutTheEntryAnswersNull) {
  BwWithdrawWindowLibraryEntry("NotifyWinEvent");
  EXPECT_EQ(GetProcAddress(GetModuleHandleA("USER32.DLL"), "NotifyWinEvent"), nullptr);
}

}  // namespace
