// The answers of the edit-command base that every command keeps unless it
// overrides them, the target it holds and its least run.
#include <gtest/gtest.h>

#include "EditCommand.h"

namespace {

// A command that overrides only what the base leaves to every command.
class PlainCommand final : public CEditCommand {
 public:
  using CEditCommand::CEditCommand;
  int Execute(void*) override {
    ++executions;
    return answer;
  }
  int CheckTargets() override { return checks; }
  int CheckTargetsExist() override { return 1; }
  void RedrawChanged(void*) override {}
  void BeginUndoGroup(void*) override {}
  void EndUndoGroup() override {}
  void AbortUndoGroup() override {}
  int PrepareTargets() override { return 0; }

  int answer = 1;
  int checks = 1;
  int executions = 0;
};

TEST(EditCommandTest, TheBaseAnswers) {
  PlainCommand command(nullptr);
  struct Case {
    const char* name;
    int answer;
    int expected;
  };
  const Case cases[] = {
      {"HidesSelectionFirst", command.HidesSelectionFirst(), 1},
      {"ReshowsSelection", command.ReshowsSelection(), 1},
      {"EndsTextEditFirst", command.EndsTextEditFirst(), 1},
      {"PreviewsSpecialFiguresWhole", command.PreviewsSpecialFiguresWhole(), 0},
      {"NeedsSelectionCheck", command.NeedsSelectionCheck(), 1},
      {"GetRedrawMode", command.GetRedrawMode(), 1},
      {"UpdatesDocumentAfter", command.UpdatesDocumentAfter(), 0},
      {"UndoCheckCode", command.UndoCheckCode(), 1},
      {"CancelBeforeCommit", command.CancelBeforeCommit(), 0},
      {"PreviewsTargetsSingly", command.PreviewsTargetsSingly(), 0},
      {"PreviewsSelectedParts", command.PreviewsSelectedParts(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.name;
}

TEST(EditCommandTest, SetTargetRefusesNullAndKeepsTheSelection) {
  PlainCommand command(nullptr);
  EXPECT_EQ(command.SetTarget(nullptr), 0);
  EXPECT_EQ(command.GetTarget(), nullptr);
  auto* selection = reinterpret_cast<CSelection*>(&command);  // only its address is kept
  EXPECT_EQ(command.SetTarget(selection), 1);
  EXPECT_EQ(command.SetTarget(nullptr), 0);
  EXPECT_EQ(command.GetTarget(), selection);
}

TEST(EditCommandTest, RunNeedsATargetAndTheTargetCheckThenKeepsTheChangesAnswer) {
  PlainCommand command(nullptr);
  command.answer = 0x2020B21;
  EXPECT_EQ(command.Run(nullptr), 0);  // no target
  EXPECT_EQ(command.executions, 0);
  auto* selection = reinterpret_cast<CSelection*>(&command);  // only its address is kept
  ASSERT_EQ(command.SetTarget(selection), 1);
  command.checks = 0;
  EXPECT_EQ(command.Run(nullptr), 0);  // the target check refuses
  EXPECT_EQ(command.executions, 0);
  EXPECT_EQ(command.GetResult(), 0);
  command.checks = 1;
  EXPECT_EQ(command.Run(nullptr), 0x2020B21);
  EXPECT_EQ(command.executions, 1);
  EXPECT_EQ(command.GetResult(), 0x2020B21);
}

}  // namespace
