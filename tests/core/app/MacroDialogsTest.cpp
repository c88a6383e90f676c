// The macro dialogs as macros and the application library reach them by
// name: opening with options, the data records and the saved data, the
// dialog names and the dialog groups.
#include <gtest/gtest.h>

#include "DialogManager.h"
#include "FrameTestSupport.h"
#include "MacroDialogService.h"
#include "MacroDialogs.h"

namespace macrodialogstest {

using frametest::AnswerLong;
using frametest::BooleanValue;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextOf;
using frametest::TextValue;
using shared::ScriptArg;

using coretest::MemberOf;

// Puts a fake in place of the global "Dialogs" object, so that a native opening a dialog ends in
// the handler set in SetUp. The handler notes what arrived, lets fillRecord act as the user and
// gives back `answer`; the tests then compare these notes with what the native returned.
class MacroDialogs : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    dialogs = &Global(u"Dialogs");
    // The library's Open gets the index, the data by reference, the options record and the value,
    // in this order. fillRecord runs before the result is given, so it sees the state that holds
    // while the dialog is open and can change the record the core reads afterwards.
    dialogs->On(u"Open", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      opened.push_back({SprToInteger(args.at(0)), args.at(1)->tag});
      if (SprTypeOf(args.at(1)->tag) == kSprTypeByRef && fillRecord) {
        fillRecord(*args.at(1)->payload.ref);
      }
      // Only the options of the latest opening are kept, whereas `opened` and `values` grow with
      // each one.
      options.Clear();
      options.Copy(*args.at(2));
      values.push_back(SprToInteger(args.at(3)));
      AnswerLong(result, answer);
    });
  }
  void TearDown() override {
    // The copied options and the core's dialog records are let go first, while the base fixture is
    // still set up.
    options.Clear();
    options.SetEmpty();
    core::ReleaseMacroDialogRecords();
    FrameTest::TearDown();
  }

  // DRAV_OPENDIALOG(index, data by reference, switches in order, value).
  int32_t Open(int32_t index, shared::ScriptValue& data, std::vector<bool> switches,
               int32_t value = 0) {
    // The native takes its arguments by position: index, data, nine switches, value. Switches the
    // caller leaves out are filled with False up to eleven arguments, so {true, true} means
    // loadSavedData and Modal with seven False after them, and the value stays twelfth.
    std::vector<ScriptArg> args = {ScriptArg::InitLong(index), ScriptArg::InitByRef(&data)};
    for (bool on : switches) args.push_back(ScriptArg::InitBool(on));
    while (args.size() < 11) args.push_back(ScriptArg::InitBool(false));
    args.push_back(ScriptArg::InitLong(value));
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"DRAV_OPENDIALOG", args, &result), 0);
    return result.ToLong();
  }
  // A key missing from the options fails the test here. Without that check a missing key would
  // read as false and satisfy an EXPECT_FALSE.
  bool Option(const char16_t* key) {
    const SprValue* value = coretest::MemberOf(options, key);
    EXPECT_NE(value, nullptr) << std::u16string(key).size();
    return value && SprToBoolean(value) != 0;
  }

  FakeScriptObject* dialogs = nullptr;
  struct Opening {
    int32_t index;
    uint32_t dataTag;
  };
  std::vector<Opening> opened;
  std::vector<int32_t> values;
  shared::OwnedScriptValue options;
  int32_t answer = 0;
  // Stands for the user's work in the open dialog: it gets the record behind the data argument.
  // When it is empty the record is left as the core made it.
  std::function<void(SprValue&)> fillRecord;
};

TEST_F(MacroDialogs, TheOptionsNeverCarryAHelpButtonAndTheResultIsMapped) {
  shared::OwnedScriptValue data;
  // loadSavedData, Modal, Lock, Resize, HelpButton, MinButton, MaxButton,
  // NoCaption, ToolWindow.
  EXPECT_EQ(Open(12, data, {false, false, true, false, true, true, false, true, false}, 9), 1);
  // The fifth switch was passed as true, yet the option arrives as false; the other eight switches
  // are not overridden like this.
  EXPECT_FALSE(Option(u"HelpButton"));
  EXPECT_TRUE(Option(u"Lock"));
  EXPECT_TRUE(Option(u"MinButton"));
  EXPECT_TRUE(Option(u"NoCaption"));
  EXPECT_FALSE(Option(u"Modal"));
  EXPECT_FALSE(Option(u"Resize"));
  EXPECT_FALSE(Option(u"MaxButton"));
  EXPECT_FALSE(Option(u"ToolWindow"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].index, 12);
  EXPECT_EQ(values, std::vector<int32_t>{9});
  // A locked dialog is a modal interval of the component.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
  // The data argument received the working record.
  EXPECT_EQ(SprTypeOf(data.tag), kSprTypeRecord);

  struct Case {
    int32_t library;
    int32_t result;
  };
  // The library's 0 becomes 1 and its 1 becomes 2, while 2, 5 and -1 come back as they are. An
  // accepted run is therefore answered with 1 and a cancelled one with 2.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{5, 5}, Case{-1, -1}}) {
    answer = c.library;
    EXPECT_EQ(Open(12, data, {}), c.result) << c.library;
  }
}

// Follows one text through row 5: "before" is stored by the native, loaded into member 2 of the
// record, replaced by "after" during the run, and stored again because the run was modal and
// accepted.
TEST_F(MacroDialogs, SavedDataIsLoadedIntoTheRecordAndSavedAfterAnAcceptedModalRun) {
  shared::OwnedScriptValue saved;
  saved.InitFromScriptString(shared::CScriptString(u"before"));
  shared::OwnedScriptValue setResult;
  EXPECT_EQ(Run(u"DRAV_SETDIALOGDATA", {ScriptArg::InitLong(5), ScriptArg::InitByRef(&saved)},
                &setResult),
            0);
  EXPECT_EQ(setResult.ToLong(), 1);

  std::u16string seen;
  // Reads member 2 before overwriting it, so `seen` holds what was loaded from the saved data and
  // not what this handler writes.
  fillRecord = [&seen](SprValue& record) {
    const SprValue* element = MemberOf(record, 2);
    seen = element ? TextOf(*element) : u"";
    shared::ScriptValue after = TextValue(u"after");
    shared::AssignRuntimeSlot(record, 2, after);
  };
  shared::OwnedScriptValue data;
  // loadSavedData and Modal.
  EXPECT_EQ(Open(5, data, {true, true}), 1);
  EXPECT_EQ(seen, u"before");
  ASSERT_NE(MemberOf(data, 2), nullptr);
  EXPECT_EQ(TextOf(*MemberOf(data, 2)), u"after");

  shared::OwnedScriptValue loaded;
  EXPECT_EQ(Run(u"DRAV_GETDIALOGDATA", {ScriptArg::InitLong(5), ScriptArg::InitByRef(&loaded)}), 0);
  EXPECT_EQ(TextOf(loaded), u"after");

  // A cancelled run saves nothing.
  answer = 1;
  // The record is changed here too, so the saved text staying "after" shows that the answer
  // decides about saving, not whether the record changed.
  fillRecord = [](SprValue& record) {
    shared::ScriptValue other = TextValue(u"cancelled");
    shared::AssignRuntimeSlot(record, 2, other);
  };
  EXPECT_EQ(Open(5, data, {true, true}), 2);
  EXPECT_EQ(Run(u"DRAV_GETDIALOGDATA", {ScriptArg::InitLong(5), ScriptArg::InitByRef(&loaded)}), 0);
  EXPECT_EQ(TextOf(loaded), u"after");
}

TEST_F(MacroDialogs, AModalOrLockedDialogCountsAsOpenModalWorkWhileItRuns) {
  std::vector<bool> openDuringRun;
  // The state has to be read from inside Open, because it is given up again before the native
  // returns; the loop checks that as well.
  fillRecord = [&openDuringRun](SprValue&) { openDuringRun.push_back(core::HasOpenModalDialog()); };
  shared::OwnedScriptValue data;
  struct Case {
    std::vector<bool> switches;
    bool modalWork;
  };
  // loadSavedData, Modal, Lock.
  const Case cases[] = {{{false, true}, true}, {{false, false, true}, true}, {{}, false}};
  for (const Case& c : cases) {
    openDuringRun.clear();
    Open(12, data, c.switches);
    // Comparing with a list of one element also checks that each call opened the dialog exactly
    // once.
    EXPECT_EQ(openDuringRun, std::vector<bool>{c.modalWork});
    EXPECT_FALSE(core::HasOpenModalDialog());
  }
}

TEST_F(MacroDialogs, ADialogIsActivatedByItsDisplayNameOrTheLibrarysName) {
  FakeScriptObject& chart = Object();
  chart.Property(u"Name", TextValue(u"凡例"));
  FakeScriptObject& colours = Object();
  colours.Property(u"Name", TextValue(u"APL_COLPAL"));
  dialogs->Property(u"Count", LongValue(2));
  dialogs->Property(u"Current", shared::ScriptValue());
  // Items are counted from 1: item 1 is the chart dialog and item 2 the colour dialog, matching
  // the Count of 2 above.
  dialogs->On(u"Item", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    frametest::AnswerObject(result, SprToInteger(args.at(0)) == 1 ? &chart : &colours);
  });
  auto current = [this]() -> IScriptObject* {
    const shared::ScriptValue& value = dialogs->Get(u"Current");
    return SprTypeOf(value.tag) == kSprTypeObject ? value.payload.object : nullptr;
  };
  // Row 11 is shown as "凡例"; row 83 is the library's dialog 103.
  EXPECT_EQ(core::ActivateMacroDialog(11, true), 1);
  // With true as the second argument the open dialog is found and 1 is answered, but Current stays
  // unset.
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(core::ActivateMacroDialog(83, false), 1);
  EXPECT_EQ(current(), &colours);
  // No open dialog carries the name of row 10, so the answer is 0 and Current keeps the dialog set
  // before.
  EXPECT_EQ(core::ActivateMacroDialog(10, false), 0);
  EXPECT_EQ(current(), &colours);
  // Item would still answer the chart dialog, so the 0 below shows that the search is bounded by
  // Count.
  dialogs->Property(u"Count", LongValue(0));
  EXPECT_EQ(core::ActivateMacroDialog(11, false), 0);
}

TEST_F(MacroDialogs, ARectangleIsCentredOnTheApplicationWindow) {
  FakeScriptObject& application = Global(u"Application");
  application.Property(u"Left", LongValue(100));
  application.Property(u"Top", LongValue(50));
  application.Property(u"Width", LongValue(800));
  application.Property(u"Height", LongValue(600));
  RECT rect{0, 0, 200, 100};
  core::CenterRectOnApplicationWindow(rect);
  // The size of 200 by 100 is kept and half the spare room goes before it: 100 + (800 - 200) / 2 =
  // 400 from the left and 50 + (600 - 100) / 2 = 300 from the top.
  EXPECT_EQ(rect.left, 400);
  EXPECT_EQ(rect.top, 300);
  EXPECT_EQ(rect.right, 600);
  EXPECT_EQ(rect.bottom, 400);
}

TEST_F(MacroDialogs, ARowWithoutANameHasNoSavedData) {
  shared::OwnedScriptValue saved;
  saved.InitFromScriptString(shared::CScriptString(u"x"));
  shared::OwnedScriptValue result;
  // The native itself succeeds with 0; that nothing was stored is told by the answer value, which
  // is 0 here and 1 for row 5.
  EXPECT_EQ(
      Run(u"DRAV_SETDIALOGDATA", {ScriptArg::InitLong(77), ScriptArg::InitByRef(&saved)}, &result),
      0);
  EXPECT_EQ(result.ToLong(), 0);
  shared::OwnedScriptValue loaded;
  // The variable starts with a text so that the check below proves the native overwrites it with
  // the missing value.
  loaded.InitFromScriptString(shared::CScriptString(u"kept?"));
  EXPECT_EQ(Run(u"DRAV_GETDIALOGDATA", {ScriptArg::InitLong(77), ScriptArg::InitByRef(&loaded)}),
            0);
  EXPECT_TRUE(loaded.IsMissing());
}

TEST_F(MacroDialogs, DialogNamesAreTheDisplayNamesOrTheLibrarysNames) {
  struct Case {
    int32_t row;
    const char16_t* name;
  };
  // Rows -1 and 87 have no name and answer an empty text; the native still returns 0 for them.
  const Case cases[] = {{0, u"DummyDialog"},
                        {12, u"貼付"},
                        {75, u"sdDraw"},
                        {76, u"APL_FILEOPEN"},
                        {77, u"APL_CSTMTBXDISP"},
                        {78, u"APL_CSTMTBX"},
                        {84, u"APL_FILESELECT"},
                        {86, u"APL_GREDT"},
                        {87, u""},
                        {-1, u""}};
  for (const Case& c : cases) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"DRAV_CB_CONVERTDIALOGNAME", {ScriptArg::InitLong(c.row)}, &result), 0);
    EXPECT_EQ(TextOf(result), c.name) << c.row;
  }
}

TEST_F(MacroDialogs, TheLibrarysModalCallbacksAndTheEmptyPositionCallbacks) {
  EXPECT_EQ(Run(u"DRAV_CB_OPENDIALOGINIT", {}), 0);
  EXPECT_EQ(Run(u"DRAV_CB_OPENDIALOGEND", {}), 0);
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
  EXPECT_EQ(Run(u"DRAV_CB_SETREGDIALOGPOS",
                {ScriptArg::InitLong(1), ScriptArg::InitLong(2), ScriptArg::InitLong(3)}),
            0);
  // The position callbacks succeed without adding a code, so the list below is the same as after
  // the modal pair.
  EXPECT_EQ(Run(u"DRAV_CB_GETREGDIALOGPOS", {}), 0);
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
}

TEST_F(MacroDialogs, AnUnknownDialogGroupAnswersZeroAndWritesTheDataBack) {
  shared::OwnedScriptValue data;
  data.InitFromScriptString(shared::CScriptString(u"data"));
  shared::OwnedScriptValue result;
  EXPECT_EQ(
      Run(u"DRAV_CB_COMMUNICATEDIALOG",
          {ScriptArg::InitLong(65), ScriptArg::InitLong(1), ScriptArg::InitByRef(&data)}, &result),
      0);
  EXPECT_EQ(result.ToLong(), 0);
  EXPECT_EQ(TextOf(data), u"data");
}

// Walks dialog group 77 through message 1, which enters two grey-out modes, turns the queue mode
// on and sends code 2, and then through messages 4 and 5, which undo it.
TEST_F(MacroDialogs, AMacroDialogOpeningHoldsTheCommandsAndItsClosingLetsThemGo) {
  FakeScriptObject& status = Global(u"DravStatus");
  std::vector<std::pair<std::u16string, int32_t>> modes;
  for (const char16_t* name : {u"SetGrayoutMode", u"ResetGrayoutMode"}) {
    status.On(name, [&modes, name](const auto& args, SprValue*) {
      modes.emplace_back(name, SprToInteger(args.at(0)));
    });
  }
  FakeScriptObject& workPlace = Object();
  root.ObjectProperty(u"WorkPlace", &workPlace);
  workPlace.Property(u"QueueMode", BooleanValue(false));
  auto communicate = [this](int32_t message, shared::ScriptValue& data) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(
        Run(u"DRAV_CB_COMMUNICATEDIALOG",
            {ScriptArg::InitLong(77), ScriptArg::InitLong(message), ScriptArg::InitByRef(&data)},
            &result),
        0);
    return result.ToLong();
  };
  shared::OwnedScriptValue id;
  id.SetLong(5001);

  EXPECT_EQ(communicate(1, id), -1);
  EXPECT_EQ(id.ToLong(), 5001);
  EXPECT_EQ(modes, (std::vector<std::pair<std::u16string, int32_t>>{
                       {u"SetGrayoutMode", 0x02020083}, {u"SetGrayoutMode", 0x02020084}}));
  EXPECT_TRUE(workPlace.Get(u"QueueMode").ToBoolean());
  EXPECT_EQ(access.Codes(), std::vector<LONG>{2});

  // Cleared before each message so that its mode calls are compared alone; the access codes keep
  // adding up.
  modes.clear();
  EXPECT_EQ(communicate(4, id), -1);
  EXPECT_EQ(modes, (std::vector<std::pair<std::u16string, int32_t>>{
                       {u"ResetGrayoutMode", 0x02020083}, {u"ResetGrayoutMode", 0x02020084}}));
  EXPECT_FALSE(workPlace.Get(u"QueueMode").ToBoolean());
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));

  modes.clear();
  // Message 5 resets both modes again but sends no second code 3: the count of codes stays at 2,
  // since the modal interval already ended with message 4.
  EXPECT_EQ(communicate(5, id), -1);
  EXPECT_EQ(modes.size(), 2u);
  EXPECT_EQ(access.Codes().size(), 2u);
}

}  // namespace macrodialogstest
