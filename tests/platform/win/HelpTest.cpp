// The help engine records what it is asked to show.
#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "win/Help.h"

namespace {

TEST(WinHelp, RecordsEachCallAndRefusesACallWithoutFile) {
  testsupport::ProcessStateGuard guard;
  guard.Reset(BwClearWinHelpCalls);
  EXPECT_TRUE(WinHelpA(nullptr, "COMDLG.HLP>main", HELP_CONTEXT, 0x1234));
  EXPECT_FALSE(WinHelpA(nullptr, "", HELP_CONTEXT, 1));
  EXPECT_FALSE(WinHelpA(nullptr, nullptr, HELP_CONTEXT, 1));
  EXPECT_TRUE(WinHelpA(nullptr, nullptr, HELP_QUIT, 0));
  auto calls = BwWinHelpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].helpFile, "COMDLG.HLP>main");
  EXPECT_EQ(calls[0].command, HELP_CONTEXT);
  EXPECT_EQ(calls[0].data, 0x1234u);
  EXPECT_EQ(calls[1].command, HELP_QUIT);
}

}  // namespace

namespace {

// Without its help program the engine refuses every call, which is still
// recorded; made available again it answers as before.
TEST(WinHelp, AnEngineThatCannotBeStartedRefusesTheCall) {
  testsupport::ProcessStateGuard guard;
  guard.Reset(BwClearWinHelpCalls);
  const bool was = BwSetWinHelpAvailable(false);
  guard.AtEnd([was] { BwSetWinHelpAvailable(was); });
  EXPECT_TRUE(was);
  EXPECT_FALSE(WinHelpA(nullptr, "COMDLG.HLP", HELP_CONTEXT, 7));
  EXPECT_EQ(BwWinHelpCalls().size(), 1u);
  EXPECT_FALSE(BwSetWinHelpAvailable(true));
  EXPECT_TRUE(WinHelpA(nullptr, "COMDLG.HLP", HELP_CONTEXT, 7));
}

}  // namespace
