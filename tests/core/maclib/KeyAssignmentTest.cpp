/*
 * Installs numbered key assignment sets, makes one current and translates keys through it, which
 * runs the assigned command and answers the entry's third value. The handlers note the commands
 * they ran in a shared list, which the fixture clears before each test. Sets and handlers live
 * outside the fixture, so its end removes both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommandLayer.h"
#include "KeyAssignment.h"

namespace {

std::vector<uint32_t> ran;

int Record(uint32_t command) {
  ran.push_back(command);
  return shared::kCommandDone;
}

class KeyAssignment : public ::testing::Test {
 protected:
  void SetUp() override {
    ran.clear();
    const shared::CommandTableEntry entries[] = {{2568, &Record}};
    core::AddStandInCommandHandlers(entries);
  }
  void TearDown() override {
    core::RemoveKeyAssignmentSets();
    core::CommandLayerCleanup();
  }
};

TEST_F(KeyAssignment, TheCurrentSetTranslatesTheModifiedKey) {
  EXPECT_EQ(core::GetKeyAssignmentSetNumber(), core::kNoKeyAssignmentSet);
  // The modifier sits above the low byte that holds the key: 'S' is 0x53, so modifier 2 gives
  // 0x253.
  core::InstallKeyAssignmentSet(30, {{(2 << 8) | 'S', 2568, 0x41101}});
  core::SetKeyAssignmentSetNumber(30, 1);
  EXPECT_EQ(core::GetKeyAssignmentSetNumber(), 30);

  LONG command = -1;
  EXPECT_EQ(core::TranslateKeyAssignment('S', 2, &command), 0x41101);
  EXPECT_EQ(command, 2568);
  EXPECT_EQ(ran, std::vector<uint32_t>{2568});

  command = -1;
  // Modifier 1 makes 0x153, which has no entry: the caller's variable keeps its -1 and no handler
  // runs.
  EXPECT_EQ(core::TranslateKeyAssignment('S', 1, &command), core::kNoKeyAssignment);
  EXPECT_EQ(command, -1);
  EXPECT_EQ(ran.size(), 1u);
}

// A command run by a key may switch the key sets (a macro that installs
// its own); the translation still answers the entry it found.
int ReplaceSets(uint32_t command) {
  ran.push_back(command);
  // This removes the set whose entry is being translated, so the translation must have copied the
  // command and the answer out before it runs the handler.
  core::RemoveKeyAssignmentSets();
  core::InstallKeyAssignmentSet(30, {{'Q', 1, 7}});
  return shared::kCommandDone;
}

TEST_F(KeyAssignment, ACommandThatReplacesTheSetsLeavesTheAnswerIntact) {
  const shared::CommandTableEntry entries[] = {{2569, &ReplaceSets}};
  core::AddStandInCommandHandlers(entries);
  core::InstallKeyAssignmentSet(30, {{(4 << 8) | 'R', 2569, 0x41102}});
  core::SetKeyAssignmentSetNumber(30, 1);
  LONG command = -1;
  EXPECT_EQ(core::TranslateKeyAssignment('R', 4, &command), 0x41102);
  EXPECT_EQ(command, 2569);
  EXPECT_EQ(ran, std::vector<uint32_t>{2569});
}

TEST_F(KeyAssignment, ASetNotInstalledIsNoCurrentSet) {
  core::InstallKeyAssignmentSet(10, {{'A', 2568, 0x41101}});
  // Set 10 is installed but 20 is asked for; the request does not fall back to the installed set.
  core::SetKeyAssignmentSetNumber(20, 1);
  EXPECT_EQ(core::GetKeyAssignmentSetNumber(), core::kNoKeyAssignmentSet);
  LONG command = -1;
  EXPECT_EQ(core::TranslateKeyAssignment('A', 0, &command), core::kNoKeyAssignment);
}

}  // namespace
