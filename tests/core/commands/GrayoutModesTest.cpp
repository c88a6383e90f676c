// The gray-out modes asked of the run time's status object, and the command
// source reset after a command run for the start.
#include <gtest/gtest.h>

#include "CommandLayer.h"
#include "FakeScriptObject.h"
#include "GrayoutModes.h"
#include "HelpContext.h"
#include "StartupCommands.h"

namespace {

using coretest::FakeScriptObject;
using coretest::RegisteredGlobal;

// With no status object registered, the mode check answers false instead of failing.
TEST(GrayoutModes, TheStatusObjectAnswersTheModes) {
  EXPECT_FALSE(core::CheckGrayoutMode(core::kGrayoutStartDialogMode));
  FakeScriptObject status;
  status.On(u"CheckGrayoutMode", [](const std::vector<const SprValue*>& args, SprValue* r) {
    r->tag = kSprBooleanTag;
    // The fake answers true for one number only, so the two checks below show that the mode's
    // number reaches the object: kGrayoutStartDialogMode has to arrive as 0x0203002D and
    // kGrayoutMacroRunRefused as something else.
    r->payload.u8 = SprToInteger(args[0]) == 0x0203002D ? 1 : 0;
  });
  status.On(u"SetGrayoutMode", [](const auto&, SprValue*) {});
  status.On(u"ResetGrayoutMode", [](const auto&, SprValue*) {});
  RegisteredGlobal global(u"DravStatus", &status);
  EXPECT_TRUE(core::CheckGrayoutMode(core::kGrayoutStartDialogMode));
  EXPECT_FALSE(core::CheckGrayoutMode(core::kGrayoutMacroRunRefused));
  core::SetGrayoutMode(0x0203002C);
  core::ResetGrayoutMode(0x0203002C);
  ASSERT_EQ(status.CallsOf(u"SetGrayoutMode").size(), 1u);
  EXPECT_EQ(status.CallsOf(u"ResetGrayoutMode")[0]->args.at(0).ToLong(), 0x0203002C);
}

TEST(GrayoutModes, MacroRunsAreBlockedWhileTheirModeIsGreyedOut) {
  // No status object: not blocked.
  EXPECT_EQ(core::GetMacroRunBlockCode(), 0);
  // The handler captures this flag by reference, so setting it later changes the object's answer
  // without registering the handler again.
  bool greyed = false;
  FakeScriptObject status;
  status.On(u"CheckGrayoutMode", [&greyed](const std::vector<const SprValue*>& args, SprValue* r) {
    r->tag = kSprBooleanTag;
    r->payload.u8 = greyed && SprToInteger(args[0]) == 0x02030028 ? 1 : 0;
  });
  RegisteredGlobal global(u"DravStatus", &status);
  EXPECT_EQ(core::GetMacroRunBlockCode(), 0);
  greyed = true;
  EXPECT_EQ(core::GetMacroRunBlockCode(), 0x0204105C);
  EXPECT_EQ(status.CallsOf(u"CheckGrayoutMode").back()->args.at(0).ToLong(), 0x02030028);
}

TEST(HelpContext, SettingTheHelpIdStoresAndAnswersIt) {
  for (const int32_t id : {10, 1716, -1}) {
    EXPECT_EQ(core::SetCurrentHelpId(id), id);
    EXPECT_EQ(core::GetCurrentHelpId(), id);
  }
}

// A command handler is a plain function pointer and can't capture, so the command it ran with is
// kept at namespace scope.
int lastRun = 0;
int RecordRun(uint32_t command) {
  lastRun = static_cast<int>(command);
  return shared::kCommandDone;
}

TEST(StartupCommands, RunningACommandResetsTheSource) {
  // The entry lives on this test's stack. The checks below are EXPECTs, so the cleanup at the end
  // is reached before the entry goes away even when one of them fails.
  const shared::CommandTableEntry entry{2, &RecordRun};
  core::AddStandInCommandHandlers({&entry, 1});
  core::SetCommandSource(4);
  EXPECT_EQ(core::RunCommandAndResetSource(2), shared::kCommandDone);
  EXPECT_EQ(lastRun, 2);
  EXPECT_EQ(core::GetCommandSource(), 0);
  // Command 0 runs nothing and leaves the source as its caller set it.
  core::SetCommandSource(3);
  EXPECT_EQ(core::RunCommandAndResetSource(0), 1);
  EXPECT_EQ(core::GetCommandSource(), 3);
  // Command 0 left the source at 3, so it is put back to 0 by hand for later tests.
  core::SetCommandSource(0);
  core::CommandLayerCleanup();
}

}  // namespace
