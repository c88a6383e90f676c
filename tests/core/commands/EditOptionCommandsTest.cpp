// The figure edit option commands run through the command runner: the
// options each dialog shows and puts back on the edit or input setup (in
// order), the component method sent after OK and nothing after Cancel;
// the alignments without a dialog, the trace command with its window and
// record, the shadow, and the commands that only send their method. The
// dialogs are answered for the user through the class library's responder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AlignDialog.h"
#include "AttributeReplaceDialog.h"
#include "BrightnessDialog.h"
#include "CommandLayer.h"
#include "DialogRunners.h"
#include "DivideDialog.h"
#include "EditOptionCommands.h"
#include "EndShapeDialog.h"
#include "FigureInfoDialog.h"
#include "FillWidthDialog.h"
#include "FrameTestSupport.h"
#include "HelpContext.h"
#include "JoinOptionsDialog.h"
#include "OneFigureDialog.h"
#include "ProcessStateGuard.h"
#include "RecordStoreSupport.h"
#include "ShadowDialog.h"
#include "TraceDialog.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;

// A put on a setup: the member (as the fake keeps it, upper case) and the
// value as a real.
using Put = std::pair<std::u16string, double>;

// Changes the letters a to z and lets other characters through, which suffices for the member
// names used here: DivideMode becomes DIVIDEMODE.
std::u16string Upper(std::u16string name) {
  for (char16_t& c : name) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return name;
}

// Lets the tests write member names in their usual spelling. The list is taken by value, so the
// caller's own is not altered.
std::vector<Put> Expected(std::vector<Put> puts) {
  for (Put& put : puts) put.first = Upper(put.first);
  return puts;
}

// Runs the commands against a faked document with an edit setup, an input setup and a coordinate
// unit. The options reach a dialog from these fakes, and the responder's answers are then looked
// for as puts on them and as methods in sent.
class EditOptionCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The trace window's record starts as a fresh profile has it.
    state_.Reset([] { RegDeleteTreeW(HKEY_CURRENT_USER, coretest::RecordKey(22).c_str()); });
    MakeStatusBar({u"InputMode", u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4", u"Func1_5"});
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      // The command runner leaves the input mode before some commands.
      const int32_t method = SprToInteger(args.at(0));
      // Method 5005 is the leaving of the input mode. It is left out by default so that the
      // expected lists hold just the command's own method.
      if (method != 5005 || recordLeave) sent.push_back(method);
      AnswerLong(result, 1);
    });
    // RoundUserUnitValue answers the value as it is: the unit is the
    // millimetre (ConvertUnit_LengthX too answers the length).
    document->On(u"RoundUserUnitValue", [](const std::vector<const SprValue*>& args, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(SprToReal(args.at(0)));
    });
    edit = &Object();
    for (const char16_t* name :
         {u"JoinMode",   u"JoinArea",     u"JoinPrecise",    u"JoinSmooth",     u"JoinLength",
          u"DivideMode", u"DivideCount",  u"DivideMarkKind", u"DivideMarkSize", u"DivideMarkColor",
          u"AdjustMode", u"AdjustRegion", u"AdjustHMode",    u"AdjustHPos",     u"AdjustVMode",
          u"AdjustVPos", u"ChangeCap",    u"ChangeJoin",     u"TracePlane",     u"FilletMode"}) {
      // The numeric options start at 1. Where a test expects another value on a put, it must have
      // come from the dialog, the command or the record.
      edit->Property(name, LongValue(1));
    }
    edit->Property(u"DivideSideMark", coretest::BooleanValue(false));
    // The text the figure information dialog is expected to open with.
    edit->Property(u"GroupName", coretest::TextValue(u"柱"));
    for (const char16_t* name : {u"FilletLen1", u"FilletLen2", u"FilletLen3"}) {
      edit->Property(name, bindingtest::DoubleValue(1));
    }
    document->ObjectProperty(u"EditSetup", edit);
    input = &Object();
    input->Property(u"HatchWidth", bindingtest::DoubleValue(5));
    document->ObjectProperty(u"InputSetup", input);
    unit = &Object();
    unit->Property(u"Mode", LongValue(1));
    unit->Property(u"ScaleFloatNum", LongValue(2));
    unit->On(u"ConvertUnit_LengthX", [](const std::vector<const SprValue*>& args, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(SprToReal(args.at(0)));
    });
    document->ObjectProperty(u"CoordinateUnit", unit);
  }
  void TearDown() override {
    // The responders mostly capture locals of the test, so none may stay installed once the test
    // body is done.
    BwSetDialogResponder(nullptr);
    FrameTest::TearDown();
    state_.Release();
  }

  // The puts on a setup since the last clear, in order.
  static std::vector<Put> PutsOn(const FakeScriptObject& setup) {
    // Walks through the calls of the whole setup, not member by member, so the result also shows
    // the order in which different members were put. Reads are passed over by their flag.
    std::vector<Put> puts;
    for (const coretest::FakeCall& call : setup.calls) {
      if (call.flags == kSprInvokePut) puts.emplace_back(call.member, call.args.back().ToReal());
    }
    return puts;
  }
  // The arguments after the method number of each EC the document got,
  // but for the command runner's leaving of the input mode.
  std::vector<std::vector<shared::ScriptValue>> ECArguments() const {
    std::vector<std::vector<shared::ScriptValue>> all;
    for (const coretest::FakeCall* call : document->CallsOf(u"EC")) {
      // Skipped whatever recordLeave says, so entry 0 is the first method that the command itself
      // sent.
      if (call->args.at(0).ToLong() == 5005) continue;
      std::vector<shared::ScriptValue> rest;
      for (size_t i = 1; i < call->args.size(); ++i) {
        // Copies the arguments into values of their own, so that the result does not depend on the
        // recorded calls being kept.
        shared::ScriptValue copy;
        copy.Copy(call->args[i]);
        rest.push_back(copy);
      }
      all.push_back(rest);
    }
    return all;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* edit = nullptr;
  FakeScriptObject* input = nullptr;
  FakeScriptObject* unit = nullptr;
  std::vector<int32_t> sent;
  // Set by the shadow test, which has to see method 5005 as well.
  bool recordLeave = false;
  // Guards the trace window's record in the registry: it is reset on the way in and released at
  // the very end, after the base fixture has been torn down.
  testsupport::ProcessStateGuard state_;
};

TEST_F(EditOptionCommands, TheAlignmentsPutTheirAxisTheMethodAndNoChangeAcrossThenSend6091) {
  struct Case {
    uint32_t command;
    std::vector<Put> puts;
  };
  // The axis concerned comes first, then the method 1, then 0 for the other axis. Thus across(1,
  // 2) expects AdjustHMode 1, AdjustHPos 2, AdjustMode 1 and AdjustVMode 0, in this order; the
  // position of the other axis is not put.
  const auto across = [](int mode, int position) {
    return Expected({{u"AdjustHMode", mode},
                     {u"AdjustHPos", position},
                     {u"AdjustMode", 1},
                     {u"AdjustVMode", 0}});
  };
  const auto down = [](int mode, int position) {
    return Expected({{u"AdjustVMode", mode},
                     {u"AdjustVPos", position},
                     {u"AdjustMode", 1},
                     {u"AdjustHMode", 0}});
  };
  // The numbers do not run evenly: 2058 belongs to the vertical axis although 2055 to 2057 are
  // horizontal, and the fourth horizontal one is 2062. Replacing the table by a calculation over
  // the range would mix these two up. Command 3532 sets both axes and uses the method 4.
  const Case cases[] = {
      {2047, across(1, 1)},
      {2048, across(1, 2)},
      {2049, across(1, 3)},
      {2050, across(1, 4)},
      {2051, down(1, 1)},
      {2052, down(1, 2)},
      {2053, down(1, 3)},
      {2054, down(1, 4)},
      {2055, across(2, 1)},
      {2056, across(2, 2)},
      {2057, across(2, 3)},
      {2058, down(2, 4)},
      {2059, down(2, 1)},
      {2060, down(2, 2)},
      {2061, down(2, 3)},
      {2062, across(2, 4)},
      {3532, Expected({{u"AdjustHMode", 1},
                       {u"AdjustHPos", 2},
                       {u"AdjustVMode", 1},
                       {u"AdjustVPos", 2},
                       {u"AdjustMode", 4}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Clears the puts of the case before, as the whole list is compared.
    edit->calls.clear();
    sent.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(PutsOn(*edit), c.puts);
    EXPECT_EQ(sent, std::vector<int32_t>{6091});
  }
}

// A colour of -1 stands for mixed colours. If it is still -1 after OK, the member is not put, so
// the figures keep their different colours; a chosen colour such as 0x0000FF is put last.
TEST_F(EditOptionCommands, DivideWritesTheMarkColourOnlyWhenTheColoursAreNotMixed) {
  for (const int32_t colour : {-1, 0x0000FF}) {
    SCOPED_TRACE(colour);
    // Replaces the fixture's 1, so that the dialog opens with the mixed state in both rounds.
    edit->Property(u"DivideMarkColor", LongValue(-1));
    edit->calls.clear();
    sent.clear();
    // Drops a flag left from before, and the help id is set to 0 next, so that both checks at the
    // end see what this command did.
    core::TakeRefreshFlag();
    core::SetCurrentHelpId(0);
    int32_t shownColour = 0;
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      auto* divide = dynamic_cast<core::CDivideDialog*>(&dialog);
      if (!divide) return IDCANCEL;
      shownColour = divide->m_divideMarkColor;
      divide->m_divideMode = 2;
      divide->m_divideCount = 7;
      divide->m_divideSideMark = true;
      divide->m_divideMarkKind = 3;
      divide->m_divideMarkSize = 4;
      divide->m_divideMarkColor = colour;
      return IDOK;
    });
    // The command runner's own refresh takes the flag: the handler is
    // called alone to see it.
    EXPECT_EQ(core::DivideCommand(1760), shared::kCommandDone);
    EXPECT_EQ(shownColour, -1);
    // The side mark is a boolean on the setup, but the list holds reals: true appears as 1.
    std::vector<Put> puts = Expected({{u"DivideMode", 2},
                                      {u"DivideCount", 7},
                                      {u"DivideSideMark", 1},
                                      {u"DivideMarkKind", 3},
                                      {u"DivideMarkSize", 4}});
    if (colour != -1) puts.emplace_back(Upper(u"DivideMarkColor"), colour);
    EXPECT_EQ(PutsOn(*edit), puts);
    EXPECT_EQ(sent, std::vector<int32_t>{6082});
    EXPECT_TRUE(core::TakeRefreshFlag());
    EXPECT_EQ(core::GetCurrentHelpId(), 1760);
  }
}

TEST_F(EditOptionCommands, ACancelledOptionDialogPutsAndSendsNothingAndAnswersCancelled) {
  // Cancels whatever dialog comes up, so one responder serves the whole list of commands.
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  for (uint32_t command : {91u, 1760u, 105u, 100u, 1762u, 3569u, 3408u, 3409u, 3410u, 3390u}) {
    SCOPED_TRACE(command);
    edit->calls.clear();
    input->calls.clear();
    sent.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
    EXPECT_TRUE(PutsOn(*edit).empty());
    EXPECT_TRUE(PutsOn(*input).empty());
    // The runner may still have left the input mode, which sent does not show. The claim is that
    // no editing method went out.
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(EditOptionCommands, OneFigureAndTheAlignmentDialogPutBackWhatTheUserSetThenSendTheirMethod) {
  // One responder for both dialogs: the type decides which values are filled in, and a dialog of
  // another type is cancelled.
  BwSetDialogResponder([](CDialog& dialog) -> INT_PTR {
    if (auto* one = dynamic_cast<core::COneFigureDialog*>(&dialog)) {
      // Cancels unless the dialog opened with the area 1 of the setup, so the done expected below
      // also shows that the options were loaded.
      if (one->m_joinArea != 1) return IDCANCEL;
      one->m_joinMode = 3;
      one->m_joinArea = 5;
      one->m_joinPrecise = 2;
      one->m_joinSmooth = 4;
      one->m_joinLength = 1;
      return IDOK;
    }
    if (auto* align = dynamic_cast<core::CAlignDialog*>(&dialog)) {
      align->m_adjustMode = 3;
      align->m_adjustRegion = 2;
      align->m_adjustHMode = 2;
      align->m_adjustHPos = 4;
      align->m_adjustVMode = 0;
      align->m_adjustVPos = 3;
      return IDOK;
    }
    return IDCANCEL;
  });
  EXPECT_EQ(core::RunCommand(91), shared::kCommandDone);
  EXPECT_EQ(PutsOn(*edit), Expected({{u"JoinMode", 3},
                                     {u"JoinArea", 5},
                                     {u"JoinPrecise", 2},
                                     {u"JoinSmooth", 4},
                                     {u"JoinLength", 1}}));
  EXPECT_EQ(sent, std::vector<int32_t>{6074});
  edit->calls.clear();
  sent.clear();
  core::SetCurrentHelpId(0);
  // Called without the runner, whose own refresh would take the flag checked below.
  EXPECT_EQ(core::AlignDialogCommand(105), shared::kCommandDone);
  EXPECT_EQ(PutsOn(*edit), Expected({{u"AdjustMode", 3},
                                     {u"AdjustRegion", 2},
                                     {u"AdjustHMode", 2},
                                     {u"AdjustHPos", 4},
                                     {u"AdjustVMode", 0},
                                     {u"AdjustVPos", 3}}));
  EXPECT_EQ(sent, std::vector<int32_t>{6091});
  EXPECT_TRUE(core::TakeRefreshFlag());
  EXPECT_EQ(core::GetCurrentHelpId(), 105);
}

TEST_F(EditOptionCommands, EndShapesPutMinusOneForEachSwitchLeftOffAndStillSend6055) {
  struct Case {
    int16_t capSwitch, joinSwitch;
    double cap, join;
  };
  // The switch decides, not the value beside it: {1, 0} puts the cap 2 and -1 for the join,
  // although the dialog holds 3 for the join. With both switches off two -1 are put and the method
  // is still sent.
  const Case cases[] = {{0, 0, -1, -1}, {1, 0, 2, -1}, {0, 1, -1, 3}, {1, 1, 2, 3}};
  for (const Case& c : cases) {
    // Gives the switches as two digits: 10 means cap on and join off.
    SCOPED_TRACE(c.capSwitch * 10 + c.joinSwitch);
    edit->calls.clear();
    sent.clear();
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      auto* shape = dynamic_cast<core::CEndShapeDialog*>(&dialog);
      if (!shape) return IDCANCEL;
      shape->m_capSwitch = c.capSwitch;
      shape->m_cap = 2;
      shape->m_joinSwitch = c.joinSwitch;
      shape->m_join = 3;
      return IDOK;
    });
    EXPECT_EQ(core::RunCommand(100), shared::kCommandDone);
    EXPECT_EQ(PutsOn(*edit), Expected({{u"ChangeCap", c.cap}, {u"ChangeJoin", c.join}}));
    EXPECT_EQ(sent, std::vector<int32_t>{6055});
  }
}

TEST_F(EditOptionCommands, TheFillWidthOpensWithinTwoAndTwentyMillimetresAndPutsOnlyAChange) {
  struct Case {
    double stored;
    double shown;
    bool changed;
  };
  // The stored width is held within the limits for showing: 1 opens as 2, 25 opens as 20, and 7.5
  // stays. Raising 1 to 2 is not a change by the user, so in the first case nothing is put.
  const Case cases[] = {{1, 2, false}, {25, 20, true}, {7.5, 7.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    input->Property(u"HatchWidth", bindingtest::DoubleValue(c.stored));
    input->calls.clear();
    sent.clear();
    core::CFillWidthDialog seen;
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      auto* fill = dynamic_cast<core::CFillWidthDialog*>(&dialog);
      if (!fill) return IDCANCEL;
      seen.m_width = fill->m_width;
      seen.m_lowerLimit = fill->m_lowerLimit;
      seen.m_upperLimit = fill->m_upperLimit;
      // The dialog holds 12 in each case, so the flag on the next line alone decides whether it is
      // put on the input setup. The method is sent either way.
      fill->m_width = 12;
      fill->m_widthChanged = c.changed;
      return IDOK;
    });
    EXPECT_EQ(core::RunCommand(1762), shared::kCommandDone);
    EXPECT_DOUBLE_EQ(seen.m_width, c.shown);
    EXPECT_DOUBLE_EQ(seen.m_lowerLimit, 2);
    EXPECT_DOUBLE_EQ(seen.m_upperLimit, 20);
    EXPECT_EQ(PutsOn(*input), c.changed ? Expected({{u"HatchWidth", 12}}) : std::vector<Put>{});
    EXPECT_EQ(sent, std::vector<int32_t>{2034});
  }
}

TEST_F(EditOptionCommands, BrightnessAndTheAttributeReplacementsSendTheDialogsValues) {
  BwSetDialogResponder([](CDialog& dialog) -> INT_PTR {
    if (auto* brightness = dynamic_cast<core::CBrightnessDialog*>(&dialog)) {
      brightness->m_brightness = -35;
      return IDOK;
    }
    if (auto* replace = dynamic_cast<core::CAttributeReplaceDialog*>(&dialog)) {
      // The commands are expected to open these dialogs with the start 0. Another start cancels,
      // which makes the expected done fail.
      if (replace->Start() != 0) return IDCANCEL;
      // Sends the dialog's own id back as the first value, so the argument recorded by the
      // document tells which dialog the command had opened.
      replace->m_first = static_cast<int16_t>(replace->DialogId());
      replace->m_second = 9;
      return IDOK;
    }
    return IDCANCEL;
  });
  EXPECT_EQ(core::RunCommand(3569), shared::kCommandDone);
  ASSERT_EQ(sent, std::vector<int32_t>{6066});
  std::vector<std::vector<shared::ScriptValue>> args = ECArguments();
  ASSERT_EQ(args.at(0).size(), 2u);
  EXPECT_EQ(args[0][0].ToLong(), -35);
  // The second argument is passed but marked as missing, so the call has two arguments after the
  // method number.
  EXPECT_TRUE(args[0][1].IsMissing());
  // The methods do not follow the order of the commands: 3409 sends 2082 and 3410 sends 2081.
  const std::pair<uint32_t, int32_t> replacements[] = {{3408, 2080}, {3409, 2082}, {3410, 2081}};
  for (const auto& [command, method] : replacements) {
    SCOPED_TRACE(command);
    // Without this, entry 0 of the arguments would still be the one of an earlier command.
    document->calls.clear();
    sent.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    ASSERT_EQ(sent, std::vector<int32_t>{method});
    args = ECArguments();
    ASSERT_EQ(args.at(0).size(), 2u);
    // Dialogs 375, 376 and 377 in the command order.
    EXPECT_EQ(args[0][0].ToLong(), 375 + static_cast<int32_t>(command - 3408));
    EXPECT_EQ(args[0][1].ToLong(), 9);
  }
}

TEST_F(EditOptionCommands, TheReplaceRunnersTakeTheirCallersStartAndSendOnlyAfterOk) {
  // The component's requests run the same dialogs with their own start.
  int32_t start = -1;
  INT_PTR answer = IDOK;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* replace = dynamic_cast<core::CAttributeReplaceDialog*>(&dialog);
    if (!replace) return IDCANCEL;
    start = replace->Start();
    replace->m_first = 4;
    replace->m_second = 5;
    return answer;
  });
  EXPECT_EQ(core::RunReplaceFillDialog(1), IDOK);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(sent, std::vector<int32_t>{2081});
  // An answer that is neither OK nor Cancel. The runner hands it back as it is and sends nothing,
  // so the sending hangs on IDOK and not merely on the absence of a cancel.
  answer = 6;
  sent.clear();
  EXPECT_EQ(core::RunReplaceDotDialog(3), 6);
  EXPECT_EQ(start, 3);
  EXPECT_TRUE(sent.empty());
}

TEST_F(EditOptionCommands, FigureInfoSelectsFirstAndOpensWithTheFigureName) {
  std::u16string shown;
  size_t sentBeforeDialog = 0;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* info = dynamic_cast<core::CFigureInfoDialog*>(&dialog);
    if (!info) return IDCANCEL;
    shown = info->m_figureName;
    // Notes how many methods had gone out by the time the dialog opened. One shows that 6069 was
    // sent before it, not after OK.
    sentBeforeDialog = sent.size();
    return IDOK;
  });
  EXPECT_EQ(core::RunCommand(99), shared::kCommandDone);
  EXPECT_EQ(sent, std::vector<int32_t>{6069});
  EXPECT_EQ(sentBeforeDialog, 1u);
  EXPECT_EQ(shown, u"柱");
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  // The cancel changes the answer of the command, though its selecting method goes out before the
  // dialog opens.
  EXPECT_EQ(core::RunCommand(99), shared::kCommandCancelled);
}

TEST_F(EditOptionCommands, TheDirectCommandsSendTheirMethodAndTheJoinShowsItsGuidance) {
  // Commands 104 and 3513 share the method 6042. Command 92 is the one row that also sets a text,
  // which is why the caption is checked for each row.
  const std::pair<uint32_t, int32_t> rows[] = {
      {94, 6073},   {97, 6071},   {98, 6072},   {101, 6043},  {102, 6041},  {103, 6044},
      {104, 6042},  {3513, 6042}, {2318, 6056}, {2319, 6057}, {3608, 6062}, {2868, 6011},
      {2869, 6012}, {2870, 6013}, {2909, 6039}, {2910, 6040}, {3308, 6064}, {3309, 6065},
      {3533, 6017}, {3534, 6060}, {3535, 6061}, {3609, 6063}, {92, 6076}};
  for (const auto& [command, method] : rows) {
    SCOPED_TRACE(command);
    sent.clear();
    core::ShowStatusText(u"InputMode", u"before");
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_EQ(sent, std::vector<int32_t>{method});
    EXPECT_EQ(Caption(u"InputMode"), command == 92 ? u"結合" : u"before");
  }
}

TEST_F(EditOptionCommands, TraceStartsOnTheRecordsPlaneOpensItsWindowAndThenOnlyActivatesIt) {
  // Saved before the command runs, with a plane other than the setup's 1: the 6 put below can then
  // only have come from the record.
  core::CTraceValueRecord record;
  record.Load();
  record.Plane() = 6;
  record.Save();
  EXPECT_EQ(core::RunCommand(110), shared::kCommandDone);
  EXPECT_EQ(PutsOn(*edit), Expected({{u"TracePlane", 6}}));
  EXPECT_EQ(sent, std::vector<int32_t>{6049});
  EXPECT_EQ(Caption(u"InputMode"), u"ﾄﾚｰｽ");
  CBxDialog* window = core::FindDialogWindow(core::kTraceDialogId);
  // Stops here without a window, since the comparisons further down would otherwise match one null
  // with another.
  ASSERT_NE(window, nullptr);
  // Open: the command neither starts the mode again nor opens a second one.
  edit->calls.clear();
  sent.clear();
  EXPECT_EQ(core::RunCommand(110), shared::kCommandDone);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(PutsOn(*edit).empty());
  EXPECT_EQ(core::FindDialogWindow(core::kTraceDialogId), window);
  // With 1 the call gives the window that is already open, with 0 it closes it and gives null.
  // Closing it comes last, as the checks before need the window open.
  EXPECT_EQ(core::ShowModelessDialog(1, core::kTraceDialogId), window);
  EXPECT_EQ(core::ShowModelessDialog(0, core::kTraceDialogId), nullptr);
  EXPECT_EQ(core::FindDialogWindow(core::kTraceDialogId), nullptr);
}

TEST_F(EditOptionCommands, TheShadowIsAddedAfterOkOnAnInitialisedShadowObjectOnly) {
  FakeScriptObject& shadow = Object();
  // Captured by reference in the handler below, so changing it in the middle of the test changes
  // what the same shadow object answers next.
  bool initialises = false;
  shadow.On(u"Initialize", [&](const auto&, SprValue* result) {
    static_cast<shared::ScriptValue*>(result)->SetBoolean(initialises);
  });
  shadow.On(u"AddShadow", [](const auto&, SprValue* result) {
    static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
  });
  document->On(u"GetCreateShadow",
               [&](const auto&, SprValue* result) { frametest::AnswerObject(result, &shadow); });
  int runs = 0;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* shadowDialog = dynamic_cast<core::CShadowDialog*>(&dialog);
    // Besides the type, the dialog must hold the very object that the document handed out, not
    // another one.
    if (!shadowDialog || shadowDialog->m_shadow.Object() != &shadow) return IDCANCEL;
    // It runs under the id 358 from template 381.
    if (core::FindDialogWindow(core::kShadowDialogId) != shadowDialog) return IDCANCEL;
    // Counted after the checks, so a dialog with the wrong object or id does not pass for a run.
    ++runs;
    return shadowDialog->TemplateId() == 381 ? IDOK : IDCANCEL;
  });
  // The command is called without the runner here, so the 5005 seen below is sent by the command
  // itself. It goes out even when the shadow object fails to initialise and no dialog opens.
  recordLeave = true;
  EXPECT_EQ(core::ShadowCommand(3551), shared::kCommandCancelled);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(sent, std::vector<int32_t>{5005});
  initialises = true;
  EXPECT_EQ(core::ShadowCommand(3551), shared::kCommandDone);
  EXPECT_EQ(runs, 1);
  // The first attempt ended before the dialog, so the one call belongs to the second, after its
  // OK.
  EXPECT_EQ(shadow.CallsOf(u"AddShadow").size(), 1u);
}

TEST_F(EditOptionCommands, TheJoinDialogHoldsItsLengthsAndPutsOnlyTheChangedOnes) {
  // Limits 0.5 and 100: a cut length is only held below the upper limit,
  // the radius at both.
  edit->Property(u"FilletLen1", bindingtest::DoubleValue(150));
  // The same 0.2 for a cut length and for the radius: the cut length is shown as 0.2, below the
  // lower limit, while the radius is raised to 0.5. The 150 above is brought down to 100.
  edit->Property(u"FilletLen2", bindingtest::DoubleValue(0.2));
  edit->Property(u"FilletLen3", bindingtest::DoubleValue(0.2));
  // Not run, but used to keep what the running dialog showed.
  core::CJoinOptionsDialog seen;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* join = dynamic_cast<core::CJoinOptionsDialog*>(&dialog);
    if (!join) return IDCANCEL;
    seen.m_lengths = join->m_lengths;
    seen.m_lowerLimit = join->m_lowerLimit;
    seen.m_upperLimit = join->m_upperLimit;
    join->m_filletMode = 3;
    join->m_lengths = {10, 20, 30};
    // The three lengths all differ from the stored ones, but one is marked as changed. It is these
    // marks that count: 20 is put on FilletLen2 and the other two stay as they were.
    join->m_lengthChanged = {false, true, false};
    return IDOK;
  });
  // A marker, so that the guidance text read afterwards must have been set by this call. The
  // cancelled run below sets it anew for the same reason.
  core::ShowStatusText(u"InputMode", u"before");
  EXPECT_EQ(core::RunJoinOptionsDialog(), IDOK);
  EXPECT_DOUBLE_EQ(seen.m_lowerLimit, 0.5);
  EXPECT_DOUBLE_EQ(seen.m_upperLimit, 100);
  EXPECT_DOUBLE_EQ(seen.m_lengths[0], 100);
  EXPECT_DOUBLE_EQ(seen.m_lengths[1], 0.2);
  EXPECT_DOUBLE_EQ(seen.m_lengths[2], 0.5);
  EXPECT_EQ(PutsOn(*edit), Expected({{u"FilletMode", 3}, {u"FilletLen2", 20}}));
  EXPECT_EQ(Caption(u"InputMode"), u"結合");
  // A cancel puts nothing but shows the guidance all the same.
  edit->calls.clear();
  core::ShowStatusText(u"InputMode", u"before");
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  EXPECT_EQ(core::RunJoinOptionsDialog(), IDCANCEL);
  EXPECT_TRUE(PutsOn(*edit).empty());
  EXPECT_EQ(Caption(u"InputMode"), u"結合");
}

TEST_F(EditOptionCommands, TheFigureAttributeAndBlendDialogsAnswerByTheirEnd) {
  std::vector<UINT> runs;
  INT_PTR answer = IDOK;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    // Notes the template of each dialog as it runs: 194 for command 220 and 378 for command 3390.
    // The cast is unchecked and relies on both being CBxDialog types.
    runs.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
    return answer;
  });
  EXPECT_EQ(core::RunCommand(220), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(3390), shared::kCommandDone);
  // Neither OK nor Cancel, yet both commands answer cancelled: what counts for them is whether the
  // dialog ended with IDOK.
  answer = 6;
  EXPECT_EQ(core::RunCommand(220), shared::kCommandCancelled);
  EXPECT_EQ(core::RunCommand(3390), shared::kCommandCancelled);
  EXPECT_EQ(runs, (std::vector<UINT>{194, 378, 194, 378}));
  EXPECT_TRUE(sent.empty());
}

}  // namespace
