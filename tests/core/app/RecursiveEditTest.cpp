// Macros that run an interactive command and wait: the recursive edits and
// the standard-function call, run by name as a macro runs them, with the
// host's nested loop ("Revolve" of "WorkPlace") answered by the test as the
// user would end it.
#include <gtest/gtest.h>

#include <functional>

#include "AxControlWrapper.h"
#include "CommandLayer.h"
#include "DialogManager.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "MacroCommandLine.h"
#include "RecursiveEdit.h"
#include "StdFunctionWait.h"
#include "SystemServices.h"
#include "outside/RecordingControl.h"
#include "win/Window.h"

namespace recursiveedittest {

using coretest::FakeCall;
using frametest::AnswerLong;
using frametest::BooleanValue;
using frametest::FakeScriptObject;
using frametest::LongValue;
using shared::ScriptArg;

// Runs macro functions by name against a scripted host and checks what they answer, what they grey
// out or disable, and how their wait ends. A call goes from the macro function to Handler, the one
// handler registered for the command ids, and, if the function decides to wait, on to a read of
// the fake "Revolve", which runs onWait inside that read. Whatever a test does in onWait therefore
// happens in the middle of the wait. A value put to "Revolve" by then becomes the wait's answer;
// otherwise waitAnswer does. The handler and the fakes share their records through the fixture, so
// onCommand, onWait and handlerResult must be set before the call that uses them.
constexpr uint32_t kCommand = 4000;
constexpr uint32_t kDialogCommand = 4001;
// A handler result other than shared::kCommandDone. The recursive edit answers it with 0x02040A5E
// and does not wait.
constexpr int32_t kCommandNotDone = 2;

class RecursiveEdit : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Handler is a plain function without an object, so it finds the fixture through this pointer.
    // It must be set before a command can run.
    current = this;
    status = &Global(u"DravStatus");
    // One recorder serves both methods and tells them apart by the first letter: "SetGrayoutMode"
    // is logged as 'S', "ResetGrayoutMode" as 'R'. Keeping both in one list preserves their order
    // relative to each other.
    for (const char16_t* name : {u"SetGrayoutMode", u"ResetGrayoutMode"}) {
      const char kind = name[0] == u'S' ? 'S' : 'R';
      status->On(name, [this, kind](const std::vector<const SprValue*>& args, SprValue*) {
        modes.push_back({kind, static_cast<uint32_t>(SprToInteger(args.at(0)))});
      });
    }
    status->On(u"GetGrayoutStatus", [](const auto&, SprValue* result) { AnswerLong(result, 1); });
    workPlace = &Object();
    workPlace->Property(u"RevolveDepth", LongValue(0));
    // Reading "Revolve" is the nested loop: the user acts (onWait), then the
    // loop ends with the value "Revolve" was put with, or waitAnswer.
    workPlace->On(u"Revolve", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      // A put arrives with the value as its last argument, a read with no arguments. Only a read
      // counts as a wait.
      if (!args.empty()) {
        putValues.push_back(SprToInteger(args.back()));
        return;
      }
      ++waits;
      // The depth is 1 exactly while onWait runs, so code that looks at it can tell a running loop
      // from an idle one.
      workPlace->Property(u"RevolveDepth", LongValue(1));
      if (onWait) onWait();
      workPlace->Property(u"RevolveDepth", LongValue(0));
      // The latest put wins over waitAnswer. putValues is not emptied here, so a test that waits
      // again after a put must clear it, or the old value answers the next wait too.
      shared::ScriptValue answer = putValues.empty() ? waitAnswer : LongValue(putValues.back());
      SprValueCopy(result, &answer);
    });
    workPlace->On(u"Dispel", [](const auto&, SprValue*) {});
    root.ObjectProperty(u"WorkPlace", workPlace);
    const shared::CommandTableEntry entries[] = {{kCommand, &Handler}, {kDialogCommand, &Handler}};
    core::AddStandInCommandHandlers(entries);
    // These are the ids that the tests below pass besides the two constants. They need a handler
    // because an id without one, such as 9999, is answered with an error code before any wait.
    for (uint32_t command : {1717u, 1728u, 180u, 2371u, 1729u, 179u, 1812u, 2748u, 2u}) {
      const shared::CommandTableEntry entry[] = {{command, &Handler}};
      core::AddStandInCommandHandlers(entry);
    }
  }
  // The automatic answer outlives a test, so it is set back to 0 here. The fixture pointer is
  // dropped only after the dialogs and the command layer are cleaned up, so a handler called
  // during that cleanup would still find its fixture.
  void TearDown() override {
    core::SetMessageBoxAutoAnswer(0);
    core::DestroyAllDialogs();
    core::DestroyFactoryDialogs();
    core::CommandLayerCleanup();
    current = nullptr;
    FrameTest::TearDown();
  }

  // Records the command first, then runs onCommand, and reads handlerResult last, so onCommand may
  // still change what the command answers.
  static int Handler(uint32_t command) {
    current->handled.push_back(command);
    // Sampled while the command runs, because the setting may be different again by the time the
    // macro function returns.
    current->autoAnswerInCommand = core::GetMessageBoxAutoAnswer();
    if (current->onCommand) current->onCommand();
    return current->handlerResult;
  }

  // Checks both that the call itself succeeded (0) and that its answer is tagged as a long. A
  // wrong tag fails the test but does not stop it.
  int32_t RunLong(const char16_t* native, std::vector<ScriptArg> args) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(native, std::move(args), &result), 0);
    EXPECT_EQ(result.tag, kSprLongTag);
    return result.ToLong();
  }
  int32_t EnterRecursiveEdit(uint32_t command) {
    return RunLong(u"DRAV_ENTERRECURSIVEEDIT",
                   {ScriptArg::InitLong(static_cast<int32_t>(command))});
  }

  static HWND Window(uint32_t id) { return core::FindDialogWindow(id)->GetSafeHwnd(); }
  static constexpr uint32_t kPartsWindows[] = {172, 209, 369};
  static bool IsPartsWindow(uint32_t id) { return id == 172 || id == 209 || id == 369; }
  // The cast yields null both for a null window and for a dialog of another class, so callers can
  // ask about any id.
  static CBWparts* PartsControl(uint32_t id) {
    auto* window = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(id));
    return window ? window->PartsControl() : nullptr;
  }
  // The id must be that of a parts window that has its control, as the pointer is used unchecked.
  // The palette test asserts this before its first call.
  static void SetControlEnabled(uint32_t id, bool enabled) {
    PartsControl(id)->SetEnabled(enabled ? TRUE : FALSE);
  }
  // A parts window is usable while its window and its control are enabled.
  static bool Enabled(uint32_t id) {
    // For an ordinary dialog, or a parts window without a control, the window's own state decides
    // alone.
    const bool window = IsWindowEnabled(Window(id)) != FALSE;
    if (!IsPartsWindow(id) || !PartsControl(id)) return window;
    return window && PartsControl(id)->GetEnabled() != FALSE;
  }

  static inline RecursiveEdit* current = nullptr;
  FakeScriptObject* status = nullptr;
  FakeScriptObject* workPlace = nullptr;
  // The grey-out calls in the order they came, each with its mode value. Tests compare the whole
  // list, so order and repeats matter.
  std::vector<std::pair<char, uint32_t>> modes;
  std::vector<uint32_t> handled;
  // Every value put to "Revolve". It is both the record that tests check and the source of the
  // wait's answer.
  std::vector<int32_t> putValues;
  shared::ScriptValue waitAnswer = LongValue(0);
  int waits = 0;
  int handlerResult = shared::kCommandDone;
  // Starts at -1, which differs from the 0 and 1 that tests expect, so a handler that did not run
  // cannot pass for either.
  int32_t autoAnswerInCommand = -1;
  std::function<void()> onCommand;
  std::function<void()> onWait;
};

TEST_F(RecursiveEdit, UnknownCommandAndRefusedCommandAnswerTheirCodesWithoutWaiting) {
  // The two codes differ: 0x02040A59 for an id that has no handler, 0x02040A5E for a handler that
  // ran but did not report the command done.
  EXPECT_EQ(EnterRecursiveEdit(9999), 0x02040A59);
  handlerResult = kCommandNotDone;
  EXPECT_EQ(EnterRecursiveEdit(kCommand), 0x02040A5E);
  // Only kCommand reached the handler. Neither call got as far as greying out or waiting.
  EXPECT_EQ(handled, std::vector<uint32_t>{kCommand});
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(modes.empty());
}

TEST_F(RecursiveEdit, TheWaitsAnswerDecidesTheResult) {
  EXPECT_EQ(EnterRecursiveEdit(kCommand), 0);
  // No value is put here, so waitAnswer decides: 0 gives 0, while 3 gives the same code as a
  // refused command, although this command ran and waited.
  waitAnswer = LongValue(3);
  EXPECT_EQ(EnterRecursiveEdit(kCommand), 0x02040A5E);
  EXPECT_EQ(waits, 2);
}

TEST_F(RecursiveEdit, DimensionCommandsWaitUnderTheirOwnGreyOutPair) {
  struct Case {
    uint32_t command;
    // The second grey-out mode, set after 0x02020084 and reset before it.
    uint32_t second;
  };
  for (const Case& c : {Case{1717, 0x0202006D}, Case{1728, 0x0202006D}, Case{180, 0x0202006D},
                        Case{2371, 0x0202006D}, Case{1729, 0x02020083}, Case{179, 0x02020083},
                        Case{kCommand, 0x02020083}}) {
    SCOPED_TRACE(c.command);
    modes.clear();
    std::vector<std::pair<char, uint32_t>> duringWait;
    // Copying the list inside the wait separates the modes set before it from the resets after it,
    // which the final list alone could not do.
    onWait = [&] { duringWait = modes; };
    EXPECT_EQ(EnterRecursiveEdit(c.command), 0);
    const std::vector<std::pair<char, uint32_t>> on = {{'S', 0x02020084}, {'S', c.second}};
    EXPECT_EQ(duringWait, on);
    // The modes nest. For 1717 the calls are set 84, set 6D, wait, reset 6D, reset 84 (last digits
    // of the values).
    const std::vector<std::pair<char, uint32_t>> all = {
        {'S', 0x02020084}, {'S', c.second}, {'R', c.second}, {'R', 0x02020084}};
    EXPECT_EQ(modes, all);
    EXPECT_FALSE(core::RecursiveGreyoutOn());
  }
}

// The parts windows (172, 209, 369) are switched through their parts
// control's "Enabled", their windows staying enabled; the other palettes
// as windows.
TEST_F(RecursiveEdit, FloatingDialogsAreDisabledDuringTheWaitAndGetTheirOwnStatesBack) {
  // Stands in for the parts control's class, so it has to exist before the dialogs below are run.
  // The assertions then confirm that each parts window got a control.
  outside::RecordingControlClass partsControls(CBWparts::kClsid);
  for (uint32_t id : core::kFloatingDialogIds) core::RunDialogById(id, nullptr, nullptr);
  for (uint32_t id : kPartsWindows) {
    ASSERT_NE(PartsControl(id), nullptr) << id;
    SetControlEnabled(id, true);
  }
  // Two palettes the user had disabled before: they must stay so.
  EnableWindow(Window(350), FALSE);
  // One palette of each kind is switched off beforehand: 350 through its window, 172 through its
  // control. Both ways of restoring are thus covered.
  SetControlEnabled(172, false);
  struct Case {
    uint32_t command;
    // The palette that the command must not disable while it waits.
    uint32_t leftAlone;  // 0: none
  };
  for (const Case& c : {Case{kCommand, 0}, Case{1812, 172}, Case{2748, 209}}) {
    SCOPED_TRACE(c.command);
    std::vector<uint32_t> enabledDuringWait;
    std::vector<uint32_t> partsWindowsDisabledDuringWait;
    // The states are collected inside the wait and compared afterwards, since by then the palettes
    // have been switched back.
    onWait = [&] {
      for (uint32_t id : core::kFloatingDialogIds) {
        if (Enabled(id)) enabledDuringWait.push_back(id);
      }
      for (uint32_t id : kPartsWindows) {
        if (!IsWindowEnabled(Window(id))) partsWindowsDisabledDuringWait.push_back(id);
      }
    };
    EXPECT_EQ(EnterRecursiveEdit(c.command), 0);
    // 172 was disabled by the user, so 1812 leaves it as it is: disabled.
    const std::vector<uint32_t> expected =
        c.leftAlone == 209 ? std::vector<uint32_t>{209} : std::vector<uint32_t>{};
    // With 2748 palette 209 is the only usable one during the wait. With the other two commands
    // the list is empty.
    EXPECT_EQ(enabledDuringWait, expected);
    EXPECT_TRUE(partsWindowsDisabledDuringWait.empty()) << "only their controls are disabled";
    for (uint32_t id : core::kFloatingDialogIds) {
      SCOPED_TRACE(id);
      // Nothing is reset by hand between the cases, so a state restored wrongly after one command
      // would also upset the next.
      EXPECT_EQ(Enabled(id), id != 350 && id != 172);
    }
    for (uint32_t id : kPartsWindows) EXPECT_TRUE(IsWindowEnabled(Window(id))) << id;
  }
  // The counterpart of the 1812 case above: now that 172 is enabled, leaving it alone means that
  // it stays usable during the wait.
  SetControlEnabled(172, true);
  bool partsPaletteEnabled = false;
  onWait = [&] { partsPaletteEnabled = Enabled(172); };
  EnterRecursiveEdit(1812);
  EXPECT_TRUE(partsPaletteEnabled);
}

TEST_F(RecursiveEdit, APaletteOpenedDuringTheWaitIsNotDisabledAfterIt) {
  // 354 is first opened inside the wait, so it had no state that could be noted beforehand. It
  // must not come out disabled for that reason.
  onWait = [] { core::RunDialogById(354, nullptr, nullptr); };
  EnterRecursiveEdit(kCommand);
  EXPECT_TRUE(Enabled(354));
}

TEST_F(RecursiveEdit, TheFirstDialogOpenedOtherThan122IsWatchedAndItsCloseEndsTheWait) {
  std::vector<int32_t> watched;
  onWait = [&] {
    // 122 leaves the watched id at 0, 227 is then taken, and 224 does not replace it, so the
    // second reading is 227.
    core::RunDialogById(122, nullptr, nullptr);
    watched.push_back(core::WatchedDialog());
    core::RunDialogById(227, nullptr, nullptr);
    core::RunDialogById(224, nullptr, nullptr);
    watched.push_back(core::WatchedDialog());
    core::CloseDialog(122);
    core::CloseDialog(224);
    // Checked between the closes: closing 122 and 224 has put nothing, so the single 0 found later
    // comes from closing 227.
    EXPECT_TRUE(putValues.empty());
    core::CloseDialog(227);
    watched.push_back(core::WatchedDialog());
  };
  EXPECT_EQ(EnterRecursiveEdit(kCommand), 0);
  EXPECT_EQ(watched, (std::vector<int32_t>{0, 227, 0}));
  EXPECT_EQ(putValues, std::vector<int32_t>{0});
  // Outside a recursive edit no dialog is watched.
  core::RunDialogById(224, nullptr, nullptr);
  EXPECT_EQ(core::WatchedDialog(), 0);
}

// The end of drawing ends a wait on nothing with its flag, and a wait on
// the parts or reference-figure palette only when drawing was done (1),
// with 0; a wait on any other dialog goes on.
TEST_F(RecursiveEdit, EndOfDrawingEndsTheWaitOnNoDialogOrOnTheDrawingPalettes) {
  struct Case {
    uint32_t dialog;  // 0: none opened
    int32_t flag;
    std::vector<int32_t> puts;
  };
  const Case cases[] = {{0, 5, {5}}, {172, 1, {0}}, {209, 1, {0}}, {172, 2, {}}, {224, 1, {}}};
  for (const Case& c : cases) {
    // Gives each case its own trace number, for example 172 with flag 1 becomes 1721, and no
    // dialog with flag 5 becomes 5.
    SCOPED_TRACE(c.dialog * 10 + c.flag);
    // Without this the put of the previous case would answer this case's wait and spoil the
    // comparison.
    putValues.clear();
    int32_t watchedAfter = -1;
    onWait = [&] {
      // The dialog has to be opened inside the wait, because one opened outside a recursive edit
      // is not watched.
      if (c.dialog != 0) core::RunDialogById(c.dialog, nullptr, nullptr);
      FakeScriptObject& arguments = EventArguments({LongValue(c.flag)});
      Dispatch(nullptr, u"xbwEndDrawing", 1, &arguments);
      watchedAfter = core::WatchedDialog();
    };
    EnterRecursiveEdit(kCommand);
    EXPECT_EQ(putValues, c.puts);
    // A put also ends the watching, so 0 is expected. Without a put the dialog stays watched: 172
    // with flag 2 still reads 172.
    EXPECT_EQ(watchedAfter, c.puts.empty() ? static_cast<int32_t>(c.dialog) : 0);
    // 172 occurs in two cases, so its window must be gone before the next one opens it. This
    // happens after the wait, when putValues has already been checked.
    core::DestroyAllDialogs();
  }
}

TEST_F(RecursiveEdit, AutomaticAnsweringIsOffForTheCommandAndRestoredAfter) {
  core::SetMessageBoxAutoAnswer(1);
  EnterRecursiveEdit(kCommand);
  // The command saw 0 although 1 was set before the call, and 1 is back afterwards.
  EXPECT_EQ(autoAnswerInCommand, 0);
  EXPECT_EQ(core::GetMessageBoxAutoAnswer(), 1);
}

TEST_F(RecursiveEdit, StdFunctionWhoseDialogReportsNothingAnswersTheHandlersResultAtOnce) {
  // The handler reports no result through ReportStdFunctionResult, so no wait begins and its 7
  // comes back unchanged.
  handlerResult = 7;
  EXPECT_EQ(RunLong(u"DRAV_STDFUNCTIONMACRO", {ScriptArg::InitLong(kCommand)}), 7);
  EXPECT_EQ(waits, 0);
  // An id without a handler answers a plain 2 here, not one of the recursive edit's error codes.
  EXPECT_EQ(RunLong(u"DRAV_STDFUNCTIONMACRO", {ScriptArg::InitLong(9999)}), 2);
}

TEST_F(RecursiveEdit, StdFunctionWaitsWhenItsDialogReportedAndAnswersTheWaitsValue) {
  onCommand = [] {
    // 12 is the second macro argument, which the command can read while it runs. Reporting a
    // result is what makes the call wait, but the reported 5 is not the answer.
    EXPECT_EQ(core::GetStdFunctionValue(), 12);
    core::ReportStdFunctionResult(5);
  };
  // The 9 given here becomes the macro's answer, ahead of the reported 5 and the handler's own
  // result.
  onWait = [] { core::EndStdFunctionWait(9); };
  EXPECT_EQ(
      RunLong(u"DRAV_STDFUNCTIONMACRO", {ScriptArg::InitLong(kCommand), ScriptArg::InitLong(12)}),
      9);
  EXPECT_EQ(waits, 1);
  // The argument does not outlive the call: the value is -1 again, so a later command cannot pick
  // up the 12.
  EXPECT_EQ(core::GetStdFunctionValue(), -1);
}

TEST_F(RecursiveEdit, StdFunctionKeepsAutomaticAnsweringOnlyForItsListedCommands) {
  core::SetMessageBoxAutoAnswer(1);
  for (uint32_t command : {2u, kCommand}) {
    SCOPED_TRACE(command);
    RunLong(u"DRAV_STDFUNCTIONMACRO", {ScriptArg::InitLong(static_cast<int32_t>(command))});
    // Command 2 runs with the setting still at 1, kCommand with 0. After either call it is 1
    // again.
    EXPECT_EQ(autoAnswerInCommand, command == 2 ? 1 : 0);
    EXPECT_EQ(core::GetMessageBoxAutoAnswer(), 1);
  }
}

TEST_F(RecursiveEdit, ExPassesItsArgumentsToTheComponentAndAnswersTheInputEventsValue) {
  FakeScriptObject& document = Global(u"Document");
  // An "EC" that returns without an error counts as accepting the command, and only then does the
  // wait begin.
  document.On(u"EC", [](const auto&, SprValue*) {});
  // The user drags a range: the component's event ends the wait.
  onWait = [&] {
    FakeScriptObject& arguments = EventArguments({LongValue(1)});
    Dispatch(nullptr, u"xbwRange", 1, &arguments);
  };
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_ENTERRECURSIVEEDITEX",
                {ScriptArg::InitLong(1716), ScriptArg::InitWideString(u"寸法"),
                 ScriptArg::InitDouble(2.5)},
                &result),
            0);
  // Asserted rather than expected, as the next line takes the first call by index.
  ASSERT_EQ(document.CallsOf(u"EC").size(), 1u);
  const FakeCall& call = *document.CallsOf(u"EC")[0];
  ASSERT_EQ(call.args.size(), 3u);
  EXPECT_EQ(call.args[0].ToLong(), 1716);
  EXPECT_EQ(frametest::TextOf(call.args[1]), u"寸法");
  EXPECT_EQ(call.args[2].ToReal(), 2.5);
  // The event's 1 is put to "Revolve" as a long, yet the macro receives a boolean true.
  EXPECT_EQ(putValues, std::vector<int32_t>{1});
  EXPECT_EQ(result.tag, kSprBooleanTag);
  EXPECT_TRUE(result.ToBoolean());
  // The result held for the wait is released when the call ends, so nothing is left for a later
  // one.
  EXPECT_EQ(core::RecursiveEditResult(), nullptr);
}

TEST_F(RecursiveEdit, ExWithoutDocumentOrWithoutDecisionAnswersEmpty) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_ENTERRECURSIVEEDITEX", {ScriptArg::InitLong(1716)}, &result), 0);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(result.tag, kSprEmptyTag);

  // A component without "EC", or one that refuses the command, asks for
  // no input: nothing would end the wait, so none begins.
  FakeScriptObject& document = Global(u"Document");
  // Two refusals in a row: first the document has no "EC", then its "EC" raises an error. Both
  // calls still succeed with an empty answer, and neither greys anything out.
  ASSERT_EQ(Run(u"DRAV_ENTERRECURSIVEEDITEX", {ScriptArg::InitLong(1716)}, &result), 0);
  document.On(u"EC", [](const auto&, SprValue*) { SprRaiseError(0x2020BE9); });
  ASSERT_EQ(Run(u"DRAV_ENTERRECURSIVEEDITEX", {ScriptArg::InitLong(1716)}, &result), 0);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(result.tag, kSprEmptyTag);
  EXPECT_TRUE(modes.empty());

  document.On(u"EC", [](const auto&, SprValue*) {});
  // The wait does take place this time, but it ends with false, which is answered as empty rather
  // than as a boolean.
  waitAnswer = BooleanValue(false);
  ASSERT_EQ(Run(u"DRAV_ENTERRECURSIVEEDITEX", {ScriptArg::InitLong(1716)}, &result), 0);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(result.tag, kSprEmptyTag);
}

TEST_F(RecursiveEdit, SetEnterFunctionCidNamesTheCommandRunAfterTheMacro) {
  // The call only notes the command and answers 0. RunPendingCommands then plays the moment after
  // the macro, when the command reaches its handler once.
  EXPECT_EQ(RunLong(u"DRAV_SETENTERFUNCTIONCID", {ScriptArg::InitLong(kDialogCommand)}), 0);
  core::RunPendingCommands();
  EXPECT_EQ(handled, std::vector<uint32_t>{kDialogCommand});
}

}  // namespace recursiveedittest
