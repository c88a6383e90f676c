// Replace editing: commands 3067 and 3068 over the component's edit mode,
// the mode recorded on the way in and the command that leads back out,
// the status text and the toolbox items that show the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../../../core/commands/CommandLayer.h"
#include "../../../core/filefront/ReplaceEditing.h"
#include "OpenPathTestSupport.h"

namespace {

using coretest::BooleanValue;
using coretest::LongValue;
using openpathtest::OpenPathTest;
using openpathtest::Shown;

std::vector<uint32_t> ranCommands;
int RecordCommand(uint32_t command) {
  ranCommands.push_back(command);
  return shared::kCommandDone;
}

class ReplaceEditing : public OpenPathTest {
 protected:
  void SetUp() override {
    OpenPathTest::SetUp();
    state_.AtEnd([] {
      core::RecordModeBeforeReplaceEditing(0);
      core::CommandLayerCleanup();
      ranCommands.clear();
    });
    // The commands that lead out of the mode are recorded, not run.
    const shared::CommandTableEntry standIns[] = {
        {177, &RecordCommand}, {185, &RecordCommand}, {1786, &RecordCommand}};
    core::AddStandInCommandHandlers(standIns);
    MakeStatusBar({u"BW_MENU_HELP", u"InputMode", u"RIGHT"});
    leaveItem = &ToolboxElement(3068);
    leaveItem->Property(u"Value", BooleanValue(true));
    mapItem = &ToolboxElement(3228);
    mapItem->Property(u"Mode", LongValue(0));
  }
  size_t Entries() const {
    return static_cast<size_t>(std::count(methods.begin(), methods.end(), 6088));
  }

  coretest::FakeScriptObject* leaveItem = nullptr;
  coretest::FakeScriptObject* mapItem = nullptr;
};

TEST_F(ReplaceEditing, EnteringTwiceKeepsTheFirstModeAndEntersTheComponentOnce) {
  editMode = 140;  // the rectangle mode, started by command 185
  EXPECT_EQ(core::RunCommand(3067), shared::kCommandDone);
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(Caption(u"InputMode"), u"置換編集");
  EXPECT_FALSE(leaveItem->Get(u"Value").ToBoolean());
  EXPECT_EQ(mapItem->Get(u"Mode").ToLong(), 2);

  elements.at(u"InputMode")->Property(u"Caption", coretest::TextValue(u""));
  EXPECT_EQ(core::RunCommand(3067), shared::kCommandDone);
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(Caption(u"InputMode"), u"置換編集");

  // The way out leads back to the mode before the first entry.
  EXPECT_EQ(core::RunCommand(3068), shared::kCommandDone);
  EXPECT_EQ(ranCommands, std::vector<uint32_t>{185});
  EXPECT_EQ(mapItem->Get(u"Mode").ToLong(), 1);
}

TEST_F(ReplaceEditing, LeavingRunsTheRecordedModesCommandOnlyWhenTheTableGivesItOne) {
  struct Case {
    int32_t recorded;
    uint32_t runs;
  };
  const Case cases[] = {
      {0, 177},     // none recorded: the first selection mode
      {140, 185},   // command 185 and method 4003 in the table
      {1000, 177},  // a command (1786) but no method
      {249, 177},   // a method but no command
  };
  // The toolbox buttons of the commands that lead out: the one run is
  // pressed.
  std::map<uint32_t, coretest::FakeScriptObject*> buttons;
  for (const uint32_t command : {177u, 185u}) {
    buttons[command] = &ToolboxElement(static_cast<int32_t>(command));
    buttons[command]->Property(u"Switch", BooleanValue(true));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    ranCommands.clear();
    mapItem->Property(u"Mode", LongValue(0));
    for (const auto& [command, button] : buttons) button->Property(u"Value", BooleanValue(false));
    core::RecordModeBeforeReplaceEditing(c.recorded);
    editMode = 1010;
    EXPECT_EQ(core::RunCommand(3068), shared::kCommandDone);
    EXPECT_EQ(ranCommands, std::vector<uint32_t>{c.runs});
    EXPECT_EQ(mapItem->Get(u"Mode").ToLong(), 1);
    for (const auto& [command, button] : buttons)
      EXPECT_EQ(button->Get(u"Value").ToBoolean(), command == c.runs) << command;
  }
  // Outside the mode nothing runs; the map items still show mode 1.
  ranCommands.clear();
  mapItem->Property(u"Mode", LongValue(0));
  editMode = 140;
  EXPECT_EQ(core::RunCommand(3068), shared::kCommandDone);
  EXPECT_TRUE(ranCommands.empty());
  EXPECT_EQ(mapItem->Get(u"Mode").ToLong(), 1);
}

// A component that refuses the mode is reported; the mode of the refused
// entry is not taken as the way back.
TEST_F(ReplaceEditing, ARefusedEntryIsReportedAndChangesNothing) {
  AddMessages({0x02020C01});
  document->On(u"EC", [](const std::vector<const SprValue*>& args, SprValue*) {
    if (SprToInteger(args.at(0)) != 6088) return;
    SprSetErrorInfo(0, u"", static_cast<HRESULT>(0x02020C01), 0, 0, nullptr, 0, 0);
    SprThrowPendingError();
  });
  editMode = 140;
  EXPECT_EQ(core::RunCommand(3067), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x02020C01)});
  EXPECT_EQ(Caption(u"InputMode"), u"");
  EXPECT_EQ(mapItem->Get(u"Mode").ToLong(), 0);
  editMode = 1010;
  EXPECT_EQ(core::RunCommand(3068), shared::kCommandDone);
  EXPECT_EQ(ranCommands, std::vector<uint32_t>{177});
}

}  // namespace
