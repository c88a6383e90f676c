/*
 * Checks how a numbered command travels from the command table through the run functions to its
 * handler, with fake script objects standing in for the application. The two table tests look only
 * at which entry and handler a number has. The fixture tests run commands and read back what the
 * fakes recorded: the methods sent to the document, the queue mode puts, the history captions and
 * the message boxes. Since the command layer keeps its last command, help id, source, name table
 * and user bindings between calls, the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ApplicationRecords.h"
#include "ChartCommands.h"
#include "CommandEvents.h"
#include "CommandLayer.h"
#include "CommandTable.h"
#include "CoreErrors.h"
#include "DialogCommands.h"
#include "DocumentCommands.h"
#include "DrawingStyleCommand.h"
#include "EditCommands.h"
#include "FileCommands.h"
#include "FrameTestSupport.h"
#include "HelpCommands.h"
#include "HelpContext.h"
#include "LayoutCommands.h"
#include "MacroCommandLine.h"
#include "MacroCommands.h"
#include "PageCommands.h"
#include "PrintCommands.h"
#include "StartupCommands.h"
#include "SystemServices.h"
#include "ToolboxCommands.h"
#include "TwainScanner.h"
#include "UserCommands.h"
#include "WebPageSaveCommand.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;

// The numbers a document's "EC" was sent, in order, each checked to be
// sent as EC(number as a 16-bit value, omitted, omitted).
std::vector<int32_t> SentMethods(const FakeScriptObject& document) {
  std::vector<int32_t> sent;
  for (const coretest::FakeCall* call : document.CallsOf(u"EC")) {
    EXPECT_EQ(call->args.size(), 3u);
    // The tag is checked before the value is read, because ToLong converts and would hide a number
    // sent in a wider type.
    EXPECT_EQ(call->args[0].tag, kSprShortTag);
    EXPECT_TRUE(call->args[1].IsMissing());
    EXPECT_TRUE(call->args[2].IsMissing());
    sent.push_back(call->args[0].ToLong());
  }
  return sent;
}

// The component raises one of its messages as a run-time error.
[[noreturn]] void RaiseComponentError(uint32_t code) {
  // The first call only records the error information; the second turns the pending error into the
  // exception, so the order matters.
  SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(code), u"", 0, 0);
  SprThrowPendingError();
}

// The names are what the history shows for a number, so running 19 puts the caption "Delete".
// Static storage keeps the entries alive beyond the fixture that hands them to the core.
constexpr core::CommandNameEntry kNames[] = {{u"Copy", 18}, {u"Delete", 19}, {u"Repeat", 16}};

// Gives each test a fake work place, a status bar and a command layer in a known state. The base
// fixture is set up first and torn down last, because the fakes made here are hung on its objects.
class CommandLayer : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The toggle refresh after each command loads the application's records.
    core::ReleaseLibraryRecords();
    // These values live in the core and not in the fixture. Tests rely on the zeros: a greyed
    // command, for instance, is shown to leave no trace by the help id and the remembered command
    // still being 0.
    core::ClearRememberedCommand();
    core::SetCurrentHelpId(0);
    core::SetCommandSource(0);
    core::SetCommandNameTable(kNames);
    workPlace = &Object();
    workPlace->Property(u"QueueMode", LongValue(0));
    root.ObjectProperty(u"WorkPlace", workPlace);
    root.Property(u"DisplayFullScreen", BooleanValue(false));
    // HistoryCaptions reads the calls of the "ComHistory" element made here.
    MakeStatusBar({u"ComHistory", u"BW_MENU_HELP", u"Guidance", u"Guidance2", u"InputMode",
                   u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4", u"Func1_5", u"Func2_Layout",
                   u"RIGHT"});
  }
  void TearDown() override {
    core::CommandLayerCleanup();
    // A binding left behind would change the result of later tests: with 27 bound it answers done,
    // while without a binding it is expected to answer cancelled.
    core::ClearUserCommandBindings();
    core::ClearRememberedCommand();
    core::SetCurrentHelpId(0);
    core::SetCommandSource(0);
    core::SetCommandNameTable({});
    core::ReleaseLibraryRecords();
    FrameTest::TearDown();
  }

  // A document whose "EC" answers 1, unless answer says otherwise.
  FakeScriptObject& DocumentWithMethods() {
    FakeScriptObject& document = OpenDocument();
    document.On(u"EC", [](const auto&, SprValue* result) { AnswerLong(result, 1); });
    return document;
  }

  // A status object that greys the commands listed and counts its asks.
  FakeScriptObject& StatusGreying(std::vector<int32_t> greyed) {
    FakeScriptObject& status = Global(u"DravStatus");
    // The list is captured by copy because the lambda is called after this function has returned
    // and its parameter is gone. An answer of 0 means greyed and 1 available: with {101}, command
    // 101 gets 0 and command 18 gets 1.
    status.On(u"GetGrayoutStatus", [greyed](const std::vector<const SprValue*>& args, SprValue* r) {
      const int32_t command = SprToInteger(args[0]);
      AnswerLong(r, std::find(greyed.begin(), greyed.end(), command) == greyed.end() ? 1 : 0);
    });
    return status;
  }

  // The values put on "QueueMode", in order.
  std::vector<int32_t> QueueModes() const {
    std::vector<int32_t> modes;
    for (const coretest::FakeCall* call : workPlace->CallsOf(u"QueueMode")) {
      // The value put is the last argument; calls without arguments carry no value and are
      // skipped.
      if (!call->args.empty()) modes.push_back(call->args.back().ToLong());
    }
    return modes;
  }

  // The captions put on the history element, in order.
  std::vector<std::u16string> HistoryCaptions() {
    std::vector<std::u16string> captions;
    for (const coretest::FakeCall* call : Element(u"ComHistory").CallsOf(u"Caption")) {
      if (!call->args.empty()) captions.push_back(coretest::TextOf(call->args.back()));
    }
    return captions;
  }

  FakeScriptObject* workPlace = nullptr;
};

// Walks the whole table to show that its numbers are unique, that no entry lacks a handler and
// that the lookup finds each of them.
TEST(CommandTable, Holds878DistinctNumbersFirst17575) {
  const auto table = core::CommandTableEntries();
  ASSERT_EQ(table.size(), 878u);
  EXPECT_EQ(table.front().number, 17575u);
  std::set<uint32_t> numbers;
  for (const shared::CommandTableEntry& entry : table) {
    // The insertion reports false for a number already in the set, which is how a duplicate is
    // caught.
    EXPECT_TRUE(numbers.insert(entry.number).second) << entry.number;
    EXPECT_NE(entry.handler, nullptr) << entry.number;
    // Addresses are compared, so the lookup has to return the table's own entry and not an equal
    // copy.
    EXPECT_EQ(core::FindCommandTableEntry(entry.number), &entry);
  }
  // Numbers of no command have no entry (27: between the edit menu's 26 and
  // 28 of the page commands).
  for (uint32_t none : {0u, 1u, 27u, 1000u, 17576u})
    EXPECT_EQ(core::FindCommandTableEntry(none), nullptr);
}

TEST(CommandTable, EachFamilyIsServedByItsOwnersHandler) {
  struct Case {
    uint32_t command;
    shared::CommandHandler handler;
  };
  // Neighbouring numbers need not share a handler: 169 and 176 go to the help command, but 175
  // between them goes to the version command.
  const Case cases[] = {
      {2, &core::RunFileCommand},
      {3493, &core::RunFileCommand},
      {30, &core::RunDrawingDialogCommand},
      {3848, &core::RunDrawingDialogCommand},
      {106, &core::RunFigureEditDialogCommand},
      {83, &core::RunChartCommand},
      {2388, &core::RunChartCommand},
      {142, &core::RunMacroCommand},
      {2928, &core::RunMacroCommand},
      {1794, &core::ToggleCommandLine},
      {3388, &core::RunTwainCommand},
      {3489, &core::ChooseToolWindow},
      {3490, &core::ChooseToolWindow},
      {15, &core::RunEditMethodCommand},
      {16, &core::RepeatLastCommand},
      {21, &core::PasteSpecialCommand},
      {26, &core::ClearDrawingCommand},
      {2691, &core::ResetDrawingCommand},
      {3550, &core::LeaveModeOnlyCommand},
      {10, &core::PrintCommand},
      {12, &core::DrawingStyleCommand},
      {28, &core::PageDialogCommand},
      {3431, &core::LayoutCommand},
      {3888, &core::InternetDiskIntroductionCommand},
      {169, &core::HelpCommand},
      {176, &core::HelpCommand},
      {175, &core::VersionCommand},
      {3868, &core::WebPageCommand},
      {3708, &core::TipsCommand},
      {7, &core::OnSaveAsWebPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A missing entry ends the test here, before the next line would dereference a null pointer.
    ASSERT_NE(core::FindCommandTableEntry(c.command), nullptr);
    EXPECT_EQ(core::FindCommandTableEntry(c.command)->handler, c.handler);
  }
}

TEST_F(CommandLayer, TheFifteenNoOpCommandsAnswerDoneAndSendNothing) {
  FakeScriptObject& document = DocumentWithMethods();
  const uint32_t noOps[] = {17575, 3307, 3310, 3228, 3291, 3292, 3334, 3295,
                            3296,  3333, 3299, 3300, 3331, 3795, 3148};
  // The handler of 17575 serves as the reference, so the other numbers are shown to share one
  // function without naming it.
  const shared::CommandHandler shared = core::FindCommandTableEntry(17575)->handler;
  for (uint32_t command : noOps) {
    SCOPED_TRACE(command);
    EXPECT_EQ(core::FindCommandTableEntry(command)->handler, shared);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
  }
  EXPECT_TRUE(document.CallsOf(u"EC").empty());
}

// Each case lists the complete sequence sent to the document, so both a missing and an extra
// method fail it. Where the mode is left, its number comes ahead of the handler's own: 3306 sends
// 5005 and then 2029.
TEST_F(CommandLayer, TheInputModeIsLeftBeforeTheCommandsThatNeedIt) {
  FakeScriptObject& document = DocumentWithMethods();
  document.Property(u"Saved", BooleanValue(true));
  struct Case {
    uint32_t command;
    std::vector<int32_t> sent;
  };
  // 26 sends 5008 before its handler empties the drawing (2013); 27 has no
  // handler; 151 has a handler that leaves the mode as it is; 150 is not
  // one of them, but its handler runs the colour palette dialog, whose
  // modal run leaves the mode (5005) once; 101 then brings the selection
  // to the front (6043).
  const Case cases[] = {{26, {5008, 2013}},  {27, {}},      {150, {5005}},
                        {151, {}},           {152, {5005}}, {101, {5005, 6043}},
                        {3306, {5005, 2029}}};
  // The user closes the colour palette dialog at once.
  BwSetDialogResponder([](CDialog&) { return static_cast<INT_PTR>(IDCANCEL); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The fake document is shared by the cases; without this, the numbers sent by earlier commands
    // would be counted in the next one.
    document.calls.clear();
    // The answer is not compared, since the cases include 27, which has no handler and therefore
    // does not answer done.
    core::RunCommand(c.command);
    EXPECT_EQ(SentMethods(document), c.sent);
  }
  BwSetDialogResponder({});
}

TEST_F(CommandLayer, AGreyedCommandLeavesNoTraceButTheQueueIsHeldAndReleased) {
  FakeScriptObject& document = DocumentWithMethods();
  FakeScriptObject& status = StatusGreying({101});
  EXPECT_EQ(core::RunCommand(101), shared::kCommandCancelled);
  EXPECT_TRUE(document.CallsOf(u"EC").empty());
  EXPECT_EQ(core::GetCurrentHelpId(), 0);
  EXPECT_EQ(core::LastRememberedCommand(), 0);
  EXPECT_TRUE(HistoryCaptions().empty());
  // The queue mode is set to 1 and back to 0 even though no handler ran, so refusing a command
  // must not skip the release.
  EXPECT_EQ(QueueModes(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(status.CallsOf(u"GetGrayoutStatus").size(), 1u);

  // Clears the first run's puts so that the same pair can be expected again, this time for a
  // command that is available.
  workPlace->calls.clear();
  EXPECT_EQ(core::RunCommand(18), shared::kCommandDone);
  EXPECT_EQ(QueueModes(), (std::vector<int32_t>{1, 0}));
}

// Runs the same failing command twice, first with errors deferred, where the code can be read and
// no box appears, then normally, where one box is shown. The answer is cancelled both times.
TEST_F(CommandLayer, AHandlersErrorIsReportedOnceAnswersCancelledAndTheRefreshStillRuns) {
  FakeScriptObject& document = OpenDocument();
  document.On(u"EC", [](const auto&, SprValue*) { RaiseComponentError(0x02020BC2); });
  FakeScriptObject& fullScreen = ToolboxElement(76);
  // While errors are deferred the report keeps the code it was given.
  try {
    // The scope closes inside the try block, so an exception leaving it at that point is caught as
    // well, and the error state is cleared before the second run.
    core::ErrorDeferralScope deferred;
    EXPECT_EQ(core::RunCommand(19), shared::kCommandCancelled);
    EXPECT_EQ(core::LastDeferredCode(), 0x02020BC2u);
  } catch (const CSprException&) {
    SprClearErrorState();
  }
  ASSERT_TRUE(boxes.empty());
  workPlace->calls.clear();
  EXPECT_EQ(core::RunCommand(19), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"general"}));
  ASSERT_EQ(boxes.size(), 1u);
  // The low four bits of a message box style select its buttons; masking drops the icon and other
  // flags, so a style of 0x31 would still compare as 1, which is MB_OKCANCEL.
  EXPECT_EQ(boxes[0].style & 0xF, static_cast<UINT>(MB_OKCANCEL));
  // The toggle refresh after the handler put the full-screen check.
  EXPECT_FALSE(fullScreen.CallsOf(u"Value").empty());
  EXPECT_EQ(QueueModes(), (std::vector<int32_t>{1, 0}));
}

TEST_F(CommandLayer, AWindowThatCannotAnswerTheRefreshLeavesTheCommandsAnswer) {
  FakeScriptObject& document = DocumentWithMethods();
  FakeScriptObject& window = Global(u"Window");
  window.ObjectProperty(u"Parent", &document);
  // The fake accepts the call but leaves the result unset, so the refresh gets no panes to work
  // with.
  window.On(u"Panes", [](const auto&, SprValue*) {});
  FakeScriptObject& grid = ToolboxElement(66);
  EXPECT_EQ(core::RunCommand(18), shared::kCommandDone);
  EXPECT_EQ(SentMethods(document), (std::vector<int32_t>{2022}));
  // The missing value shows that the refresh did not get as far as putting this element's state,
  // while the handler's 2022 had already been sent and the answer stayed done.
  EXPECT_TRUE(grid.Get(u"Value").IsMissing());
  EXPECT_EQ(QueueModes(), (std::vector<int32_t>{1, 0}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CommandLayer, ANumberWithoutHandlerRunsItsUserCommandOrAnswersCancelledSilently) {
  FakeScriptObject& commandSet = Object();
  commandSet.On(u"Run", [](const auto&, SprValue*) {});
  root.ObjectProperty(u"CommandSet", &commandSet);
  // The first run must come before the binding is made, as it covers a number that has neither a
  // handler nor a user command.
  EXPECT_EQ(core::RunCommand(27), shared::kCommandCancelled);
  EXPECT_TRUE(commandSet.CallsOf(u"Run").empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(HistoryCaptions().empty());

  core::BindUserCommand(27, u"MyTool");
  EXPECT_EQ(core::RunCommand(27), shared::kCommandDone);
  ASSERT_EQ(commandSet.CallsOf(u"Run").size(), 1u);
  // The bound name is passed on as the first argument of the command set's "Run".
  EXPECT_EQ(coretest::TextOf(commandSet.CallsOf(u"Run")[0]->args.at(0)), u"MyTool");
}

TEST_F(CommandLayer, RepeatIsNeverRememberedAndStandardFunctionsShowInTheHistoryOnly) {
  DocumentWithMethods();
  StatusGreying({});
  EXPECT_EQ(core::RunCommand(18), shared::kCommandDone);
  EXPECT_EQ(core::LastRememberedCommand(), 18);
  // Had 16 been remembered, repeating would next find itself as the last command; 18 has to stay.
  core::RunCommand(16);
  EXPECT_EQ(core::LastRememberedCommand(), 18);

  EXPECT_EQ(core::RunStandardFunction(19), shared::kCommandDone);
  EXPECT_EQ(core::LastRememberedCommand(), 18);
  EXPECT_EQ(core::GetCommandSource(), 0);
  const std::vector<std::u16string> captions = HistoryCaptions();
  ASSERT_FALSE(captions.empty());
  // Commands run earlier in the test may have put captions too, so "Delete" is looked for anywhere
  // in the list and not at a fixed position.
  EXPECT_NE(std::find(captions.begin(), captions.end(), u"Delete"), captions.end());
}

// Zero counts as nothing to run: the status object is not asked and the source stays at 2. A real
// command, 18, then sets the source back to 0.
TEST_F(CommandLayer, RunCommandAndResetSourceWithZeroAnswersDoneWithoutAsking) {
  FakeScriptObject& status = StatusGreying({});
  core::SetCommandSource(2);
  EXPECT_EQ(core::RunCommandAndResetSource(0), shared::kCommandDone);
  EXPECT_TRUE(status.CallsOf(u"GetGrayoutStatus").empty());
  EXPECT_EQ(core::GetCommandSource(), 2);
  EXPECT_EQ(core::RunCommandAndResetSource(18), shared::kCommandDone);
  EXPECT_EQ(core::GetCommandSource(), 0);
}

TEST_F(CommandLayer, OnlyCommandsWithAHelpTopicBecomeTheHelpId) {
  struct Case {
    int32_t command;
    int32_t helpId;
  };
  // The order of the cases matters, because a command without a topic leaves the previous id in
  // place: 27 is expected to show 185 from the case before it, and 3795 to show 3794.
  for (const Case& c : {Case{185, 185}, Case{27, 185}, Case{3794, 3794}, Case{3795, 3794},
                        Case{81, 81}, Case{82, 81}}) {
    SCOPED_TRACE(c.command);
    core::NoteCommandHelpId(c.command);
    EXPECT_EQ(core::GetCurrentHelpId(), c.helpId);
  }
}

TEST_F(CommandLayer, ExecuteCommandNumberSendsNothingWithoutADocumentAndRaisesOnOverflow) {
  FakeScriptObject& documents = Global(u"Documents");
  documents.Property(u"Count", LongValue(0));
  FakeScriptObject& document = Global(u"Document");
  // 70000 fits neither a signed nor an unsigned 16-bit value, which makes the document's answer
  // overflow.
  document.On(u"EC", [](const auto&, SprValue* result) { AnswerLong(result, 70000); });
  EXPECT_EQ(core::ExecuteCommandNumber(5005), 0);
  EXPECT_TRUE(document.CallsOf(u"EC").empty());

  documents.Property(u"Count", LongValue(1));
  EXPECT_THROW(core::ExecuteCommandNumber(5005), CSprException);
  SprClearErrorState();
  // The number is still recorded as sent: the error arises from the answer, after the document has
  // already received 5005.
  EXPECT_EQ(SentMethods(document), (std::vector<int32_t>{5005}));
}

// Covers the script entry point: text that is no number fails before anything reaches the
// document, whereas "18" is converted and run as command 18, with its answer returned as a long.
TEST_F(CommandLayer, CommandSetRunConvertsItsArgumentAndRaisesATypeMismatchForText) {
  FakeScriptObject& document = DocumentWithMethods();
  shared::OwnedScriptValue result;
  EXPECT_EQ(Run(u"DRAV_COMMANDSETRUN", {shared::ScriptArg::InitWideString(u"abc")}, &result),
            static_cast<int32_t>(0x800A0000 | SprErrTypeMismatch));
  EXPECT_TRUE(document.CallsOf(u"EC").empty());

  // A source other than 0 is set first so that the final check can show that the run resets it.
  core::SetCommandSource(2);
  EXPECT_EQ(Run(u"DRAV_COMMANDSETRUN", {shared::ScriptArg::InitWideString(u"18")}, &result), 0);
  EXPECT_EQ(result.tag, kSprLongTag);
  EXPECT_EQ(result.ToLong(), shared::kCommandDone);
  EXPECT_EQ(SentMethods(document), (std::vector<int32_t>{2022}));
  EXPECT_EQ(core::GetCommandSource(), 0);
}

}  // namespace
