#include <gtest/gtest.h>

#include <vector>

#include "CommandLayer.h"
#include "FakeScriptObject.h"

namespace {

using coretest::FakeScriptObject;
using coretest::RegisteredGlobal;

std::vector<uint32_t> ran;

int RecordDone(uint32_t command) {
  ran.push_back(command);
  return shared::kCommandDone;
}

int RecordCancelled(uint32_t command) {
  ran.push_back(command);
  return shared::kCommandCancelled;
}

class CommandLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ran.clear();
    const shared::CommandTableEntry entries[] = {{10, &RecordDone}, {12, &RecordCancelled}};
    core::AddStandInCommandHandlers(entries);
  }
  void TearDown() override { core::CommandLayerCleanup(); }
};

// A status object that greys the commands listed.
void GreyCommands(FakeScriptObject& status, std::vector<int32_t> greyed) {
  status.On(u"GetGrayoutStatus", [greyed](const std::vector<const SprValue*>& args, SprValue* r) {
    const int32_t command = SprToInteger(args[0]);
    r->tag = kSprLongTag;
    r->payload.i32 = std::find(greyed.begin(), greyed.end(), command) == greyed.end() ? 1 : 0;
  });
}

TEST_F(CommandLayer, GrayOutStatusComesFromTheStatusObject) {
  EXPECT_EQ(core::GetCommandGrayoutStatus(10), core::kGrayoutStatusNoStatusObject);
  FakeScriptObject status;
  GreyCommands(status, {10});
  RegisteredGlobal global(u"DravStatus", &status);
  EXPECT_EQ(core::GetCommandGrayoutStatus(10), 0);
  EXPECT_EQ(core::GetCommandGrayoutStatus(11), 1);
  ASSERT_EQ(status.CallsOf(u"GetGrayoutStatus").size(), 2u);
  EXPECT_EQ(status.CallsOf(u"GetGrayoutStatus")[1]->args[0].payload.i32, 11);
}

TEST_F(CommandLayer, RunCommandRunsTheHandlerUnlessGreyedOrUnknown) {
  EXPECT_EQ(core::RunCommand(10), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(12), shared::kCommandCancelled);
  EXPECT_EQ(core::RunCommand(99), shared::kCommandCancelled);
  FakeScriptObject status;
  GreyCommands(status, {10});
  RegisteredGlobal global(u"DravStatus", &status);
  EXPECT_EQ(core::RunCommand(10), shared::kCommandCancelled);
  EXPECT_EQ(ran, (std::vector<uint32_t>{10, 12}));
  ASSERT_NE(core::FindCommandTableEntry(12), nullptr);
  EXPECT_EQ(core::FindCommandTableEntry(12)->handler, &RecordCancelled);
  core::CommandLayerCleanup();
  EXPECT_EQ(core::FindCommandTableEntry(12), nullptr);
}

// A handler sees the argument its runner gave: 1 from the commands, the
// caller's own otherwise, and the outer command's again once an inner one
// (run with another argument) has ended, even by an exception.
std::vector<int32_t> argumentsSeen;

int RecordArgumentAroundInnerCommand(uint32_t) {
  argumentsSeen.push_back(core::RunningCommandArgument());
  core::RunCommand(21, 7);
  argumentsSeen.push_back(core::RunningCommandArgument());
  try {
    core::RunCommand(22, 9);
  } catch (int) {
  }
  argumentsSeen.push_back(core::RunningCommandArgument());
  return shared::kCommandDone;
}

int RecordArgument(uint32_t) {
  argumentsSeen.push_back(core::RunningCommandArgument());
  return shared::kCommandDone;
}

int ThrowOut(uint32_t) { throw 1; }

TEST_F(CommandLayer, TheHandlerRunsWithTheArgumentItsCallerGave) {
  argumentsSeen.clear();
  const shared::CommandTableEntry entries[] = {
      {20, &RecordArgumentAroundInnerCommand}, {21, &RecordArgument}, {22, &ThrowOut}};
  core::AddStandInCommandHandlers(entries);
  EXPECT_EQ(core::RunCommand(21), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(20, 2), shared::kCommandDone);
  EXPECT_EQ(argumentsSeen, (std::vector<int32_t>{1, 2, 7, 2, 2}));
  EXPECT_EQ(core::RunningCommandArgument(), core::kCommandArgumentOfCommands);
}

TEST_F(CommandLayer, PrintOutPassesItsNineArgumentsAndLetsErrorsThrough) {
  FakeScriptObject control;
  control.On(u"PrintOut", [](const std::vector<const SprValue*>&, SprValue*) {});
  core::PrintOutArguments args;
  args.lastPage = 4;
  args.pageNumbers = true;
  args.firstPageNumber = 3;
  args.printToFile = true;
  core::PrintOut(&control, args);
  ASSERT_EQ(control.CallsOf(u"PrintOut").size(), 1u);
  const auto& passed = control.CallsOf(u"PrintOut")[0]->args;
  ASSERT_EQ(passed.size(), 9u);
  const int32_t expected[] = {1, 1, 4, 1, 1, 3, 0, 1, 1};
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SprToInteger(&passed[i]), expected[i]);
  }
  EXPECT_EQ(passed[2].tag, kSprShortTag);
  EXPECT_EQ(passed[4].tag, kSprBooleanTag);

  control.On(u"PrintOut", [](const std::vector<const SprValue*>&, SprValue*) {
    SprRaiseError(SprErrIllegalCall);
  });
  EXPECT_THROW(core::PrintOut(&control, args), CSprException);
  EXPECT_THROW(core::PrintOut(nullptr, args), CSprException);
  SprClearErrorState();
}

}  // namespace
