// The macro command line: its history, its keys as the edit control reports
// them to DRAV_CMDLINEKEYDOWN, command 1794 and the statements run through
// the line's project item.
#include <gtest/gtest.h>

#include <cstring>

#include "KeyAssignment.h"
#include "MacroCommandLine.h"
#include "MacroHostingTestSupport.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace commandlinetest {

using coretest::FakeScriptObject;
using macrotest::MacroHostingTest;
using shared::ScriptArg;

// Checks the history by itself first, then the whole command line with a fake toolbar, edit
// control and project item. Keys are sent through the DRAV_CMDLINEKEYDOWN handler, which reads and
// writes the edit control's text, fills the history and prepares the script; the statement itself
// runs later, from a timer. Showing the line changes several things together, among them the
// toolbar, the grayout mode and the current key set, and hiding it has to restore them.
constexpr int32_t kEnter = 0x0D;
constexpr int32_t kUp = 0x26;
constexpr int32_t kDown = 0x28;
constexpr int32_t kEscape = 0x1B;

TEST(CommandLineHistory, AStatementTwiceInARowIsKeptOnce) {
  core::CommandLineHistory history;
  history.Add(u"a");
  history.Add(u"a");
  // Once something has been added, Count is one more than the number of statements kept: 2 here
  // for the single "a", and 4 below for a, b, a. Only a repeat directly after itself is dropped,
  // so the last "a" counts again.
  EXPECT_EQ(history.Count(), 2u);
  history.Add(u"b");
  history.Add(u"a");
  EXPECT_EQ(history.Count(), 4u);
}

TEST(CommandLineHistory, The101stStatementDropsTheOldest) {
  core::CommandLineHistory history;
  for (int i = 1; i <= 101; ++i) {
    std::u16string statement = u"s";
    // std::to_string gives narrow characters; digits can be widened one by one.
    for (char c : std::to_string(i)) statement += static_cast<char16_t>(c);
    history.Add(statement);
  }
  // One hundred statements are kept, and Count is one more.
  EXPECT_EQ(history.Count(), 101u);
  std::u16string oldest;
  // The 120 steps are more than there are statements, and Back stays at the oldest, so the loop
  // ends there whatever the exact number. "s1" was dropped, which leaves "s2".
  for (int i = 0; i < 120; ++i) oldest = history.Back();
  EXPECT_EQ(oldest, u"s2");
}

// An empty history answers with an empty text in both directions. After two statements, Back gives
// "second", "first" and "first" again; Forward then gives "second" and after that stays at the
// empty text.
TEST(CommandLineHistory, UpStaysAtTheOldestAndDownPastTheNewestIsEmpty) {
  core::CommandLineHistory history;
  EXPECT_EQ(history.Back(), u"");
  EXPECT_EQ(history.Forward(), u"");
  history.Add(u"first");
  history.Add(u"second");
  EXPECT_EQ(history.Back(), u"second");
  EXPECT_EQ(history.Back(), u"first");
  EXPECT_EQ(history.Back(), u"first");
  EXPECT_EQ(history.Forward(), u"second");
  EXPECT_EQ(history.Forward(), u"");
  EXPECT_EQ(history.Forward(), u"");
}

// The toolbar "コマンドライン" with its edit control, and the line's
// project item.
class MacroCommandLine : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    UseSystemMacroFile({});
    FakeScriptObject& toolBars = Global(u"ToolBars");
    toolbar = &Object();
    toolbar->Property(u"Visible", coretest::BooleanValue(false));
    toolBars.On(u"Item", [this](const auto& args, SprValue* result) {
      // Only the command line's toolbar is found, so a handler that asks for another name gets
      // nothing.
      if (coretest::TextOf(*args.at(0)) == core::kCommandLineToolbar) {
        frametest::AnswerObject(result, toolbar);
      }
    });
    FakeScriptObject& controls = Object();
    toolbar->ObjectProperty(u"Controls", &controls);
    edit = &Object();
    for (const char16_t* name : {u"Text", u"MultiLine", u"Ambient"}) {
      edit->Property(name, shared::ScriptValue());
    }
    font = &Object();
    // Starts at a size other than the 13 the command sets, so the change can be seen.
    font->Property(u"Size", coretest::LongValue(9));
    edit->ObjectProperty(u"Font", font);
    edit->On(u"SetFocus", [](const auto&, SprValue*) {});
    edit->On(u"SetCaretPosition", [](const auto&, SprValue*) {});
    controls.On(u"Item",
                [this](const auto&, SprValue* result) { frametest::AnswerObject(result, edit); });
    item = &Outside(u"item");
    FakeScriptObject& elements = Object();
    main = &Object();
    main->Property(u"Script", shared::ScriptValue());
    main->Property(u"Type", shared::ScriptValue());
    // Add and Item give the same element, so the script is found in main whether the handler
    // creates the element or fetches an existing one.
    elements.On(u"Add",
                [this](const auto&, SprValue* result) { frametest::AnswerObject(result, main); });
    elements.On(u"Item",
                [this](const auto&, SprValue* result) { frametest::AnswerObject(result, main); });
    item->ObjectProperty(u"Elements", &elements);
    item->Property(u"Name", shared::ScriptValue());
    item->Property(u"StartMacro", shared::ScriptValue());
    // The line's project item is asked for by this ProgID, and the tests look at the fake entered
    // here.
    made[u"BW.ProjectItem.1"] = item;
    // Both sets must be installed before the line can switch between them; set 1 is made current
    // as the one to return to.
    core::InstallKeyAssignmentSet(1, {});
    core::InstallKeyAssignmentSet(core::kCommandLineKeySet, {});
    core::SetKeyAssignmentSetNumber(1, 0);
  }
  void TearDown() override {
    core::RemoveKeyAssignmentSets();
    MacroHostingTest::TearDown();
  }

  void Key(int32_t key) {
    ASSERT_EQ(Run(u"DRAV_CMDLINEKEYDOWN", {ScriptArg::InitLong(key), ScriptArg::InitLong(0)}), 0);
  }
  // Puts the text in place first, because the key event carries only the key code and the handler
  // has to read the statement from the control.
  void Type(const char16_t* text) {
    edit->Property(u"Text", coretest::TextValue(text));
    Key(kEnter);
  }
  // Text starts as a missing value, which is shown as empty too; an empty result therefore does
  // not prove that the handler wrote it.
  std::u16string Shown() {
    const shared::ScriptValue& text = edit->Get(u"Text");
    return text.Type() == shared::ScriptType::String ? coretest::TextOf(text) : u"";
  }
  // Keeps only the calls for the command line's own mode, in their order, so grayout changes for
  // other modes do not disturb the comparison.
  std::vector<std::pair<std::u16string, uint32_t>> LineGrayouts() const {
    std::vector<std::pair<std::u16string, uint32_t>> found;
    for (const auto& entry : grayout) {
      if (entry.second == core::kCommandLineGrayoutMode) found.push_back(entry);
    }
    return found;
  }
  std::vector<LONG> ShownCodes() {
    std::vector<LONG> values;
    for (const auto& set : access.sets) {
      // Other codes are set through the same access, so the code and the size are both checked
      // before the bytes are read as a LONG.
      if (set.code == core::kCommandLineShownCode && set.bytes.size() == sizeof(LONG)) {
        LONG value = 0;
        // The value is stored as raw bytes; copying it avoids reading them through a pointer of
        // another type.
        std::memcpy(&value, set.bytes.data(), sizeof value);
        values.push_back(value);
      }
    }
    return values;
  }

  FakeScriptObject* toolbar = nullptr;
  FakeScriptObject* edit = nullptr;
  FakeScriptObject* font = nullptr;
  FakeScriptObject* item = nullptr;
  FakeScriptObject* main = nullptr;
};

TEST_F(MacroCommandLine, Command1794ShowsTheLineAndEscapeUndoesAllThree) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_STDFUNCTION", {ScriptArg::InitLong(1794)}, &result), 0);
  EXPECT_TRUE(toolbar->Get(u"Visible").ToBoolean());
  EXPECT_TRUE(edit->Get(u"MultiLine").ToBoolean());
  EXPECT_EQ(font->Get(u"Size").ToLong(), 13);
  EXPECT_EQ(LineGrayouts(), (std::vector<std::pair<std::u16string, uint32_t>>{
                                {u"SetGrayoutMode", core::kCommandLineGrayoutMode}}));
  EXPECT_EQ(ShownCodes(), std::vector<LONG>{1});
  EXPECT_EQ(core::GetKeyAssignmentSetNumber(), core::kCommandLineKeySet);

  // Escape must undo what the command did: the toolbar is hidden, the same grayout mode is reset,
  // the shown code goes from 1 to 0 and key set 1 is current again.
  Key(kEscape);
  EXPECT_FALSE(toolbar->Get(u"Visible").ToBoolean());
  EXPECT_EQ(LineGrayouts(), (std::vector<std::pair<std::u16string, uint32_t>>{
                                {u"SetGrayoutMode", core::kCommandLineGrayoutMode},
                                {u"ResetGrayoutMode", core::kCommandLineGrayoutMode}}));
  EXPECT_EQ(ShownCodes(), (std::vector<LONG>{1, 0}));
  EXPECT_EQ(core::GetKeyAssignmentSetNumber(), 1);
}

TEST_F(MacroCommandLine, Command1794TwiceRestoresTheKeySetThatWasCurrentBefore) {
  // Set 3 is used in place of the fixture's set 1, so a return to a fixed set would be noticed.
  // The second round shows that the earlier set is remembered anew each time the line is shown.
  core::InstallKeyAssignmentSet(3, {});
  core::SetKeyAssignmentSetNumber(3, 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Run(u"DRAV_STDFUNCTION", {ScriptArg::InitLong(1794)}), 0);
    EXPECT_TRUE(toolbar->Get(u"Visible").ToBoolean());
    EXPECT_EQ(core::GetKeyAssignmentSetNumber(), core::kCommandLineKeySet);
    ASSERT_EQ(Run(u"DRAV_STDFUNCTION", {ScriptArg::InitLong(1794)}), 0);
    EXPECT_FALSE(toolbar->Get(u"Visible").ToBoolean());
    EXPECT_EQ(core::GetKeyAssignmentSetNumber(), 3);
  }
}

TEST_F(MacroCommandLine, ANameAndAnArgumentRunAsACallWhileTheHistoryKeepsTheText) {
  // The line break at the end is cut off. The script gets the call "name(a)", while the history
  // keeps "name a" as typed, so Up offers the user's own text.
  Type(u"name a\r\n");
  EXPECT_EQ(Shown(), u"");
  EXPECT_EQ(coretest::TextOf(main->Get(u"Script")), u"name(a)");
  EXPECT_EQ(coretest::TextOf(item->Get(u"StartMacro")), u"Main");
  Key(kUp);
  EXPECT_EQ(Shown(), u"name a");
  // The statement runs once the key handler has returned.
  EXPECT_TRUE(library->CallsOf(u"MACLIB_RunProjectObject").empty());
  // Moving the clock lets the pending timer fire. Afterwards the item has been run once, the
  // running mark is back at 0 and no DebugPost timer is left over.
  BwAdvanceClock(10);
  const auto runs = library->CallsOf(u"MACLIB_RunProjectObject");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]->args.at(0).payload.object, item);
  EXPECT_EQ(runs[0]->args.at(1).ToLong(), 1);
  EXPECT_EQ(core::GetMacroEngineHost().commandLineRunning, 0);
  EXPECT_EQ(RunTimeTimerCount(u"DebugPost"), 0);
}

TEST_F(MacroCommandLine, EnterTwiceKeepsTheStatementOnceAndDownPastTheNewestIsEmpty) {
  // The same statement twice in a row makes one entry, so the second Up finds nothing older and
  // stays, and a single Down already leads past the newest. The count of 2 is that one statement
  // plus one.
  Type(u"x = 1");
  Type(u"x = 1");
  Key(kUp);
  EXPECT_EQ(Shown(), u"x = 1");
  Key(kUp);
  EXPECT_EQ(Shown(), u"x = 1");
  Key(kDown);
  EXPECT_EQ(Shown(), u"");
  EXPECT_EQ(core::GetCommandLineHistory().Count(), 2u);
}

TEST_F(MacroCommandLine, WhileAMacroRunsEveryKeyOnlyBeeps) {
  FakeScriptObject& context = Outside(u"context");
  // Reports a macro as started, with no matching end, so it counts as running for all the keys
  // below.
  ASSERT_EQ(
      Run(u"DRAV_CB_BEFORERUNMACRO", {ScriptArg::InitObject(&context), ScriptArg::InitLong(2)}), 0);
  const unsigned beeps = BwMessageBeepCount();
  // Gives Enter a statement it could run; an empty line would prove nothing.
  edit->Property(u"Text", coretest::TextValue(u"x = 2"));
  for (int32_t key : {kEnter, kUp, kDown, kEscape}) Key(key);
  // One beep for each of the four keys. The history stays at 0 and the script is never written, so
  // Enter was not merely delayed.
  EXPECT_EQ(BwMessageBeepCount(), beeps + 4);
  EXPECT_EQ(core::GetCommandLineHistory().Count(), 0u);
  EXPECT_TRUE(main->Get(u"Script").IsMissing());
}

}  // namespace commandlinetest
