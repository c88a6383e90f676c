// The drawing aid commands run through the command runner: the settings
// dialogs of the grid, scale guide, work space, units, angle and figure
// snap (answered for the user) and what they put back, in order and only
// where the dialog's changed mask says so; the snap switches, the figure
// snap kinds, the assist-line groups and the registration of an assist
// line, refused with a message when the document holds 32.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AngleSnapDialog.h"
#include "AssistLineDialog.h"
#include "AssistLineEditDialog.h"
#include "CommandLayer.h"
#include "FigureSnapDialog.h"
#include "FrameTestSupport.h"
#include "GridDialog.h"
#include "ScaleGuideDialog.h"
#include "UnitSystemDialog.h"
#include "WorkSpaceDialog.h"
#include "bwpre/Errors.h"
#include "zidu/Dialog.h"

namespace {

using bindingtest::DoubleValue;
using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::IntegersOf;
using coretest::LongValue;
using coretest::TextValue;
using frametest::AnswerObject;

using Names = std::vector<std::u16string>;

// Folds just the ASCII letters a to z, leaving other characters as they are. The put and call logs
// of the fake objects hold member names in capitals, so expected names have to pass through here
// before a comparison.
std::u16string UpperName(std::u16string name) {
  for (char16_t& c : name) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return name;
}

// Keeps order and duplicates, so comparing the result with a put log checks the sequence of the
// puts and their number as well as the names.
Names Upper(const Names& names) {
  Names upper;
  for (const std::u16string& name : names) upper.push_back(UpperName(name));
  return upper;
}

// Builds a tree of fake script objects (window, panes, current pane, grid and border; document,
// input setup, unit, pages and assist lines) that the commands read from and write to. A test sets
// properties on it, chooses a dialog answer through Reply or reply, runs a command by number, then
// reads the put and call logs and the values left behind.
class DrawingAidCommands : public frametest::FrameTest {
 protected:
  // The base fixture is set up first, since the objects below are made through it. A new command
  // that reaches another object or switch needs it added here.
  void SetUp() override {
    FrameTest::SetUp();
    // The text given here is what the test of the 32-line limit expects to find among the reported
    // messages.
    const core::MessageRecord records[] = {
        {core::kTooManyAssistLinesMessage, 4, u"Error", u"32 lines", 0xB71, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    document->On(u"EC", [](const auto&, SprValue* result) { frametest::AnswerLong(result, 1); });
    input = &Object();
    document->ObjectProperty(u"InputSetup", input);
    for (const char16_t* setup : {u"MLineSetup", u"EditSetup"}) {
      document->ObjectProperty(setup, &Object());
    }
    unit = &Object();
    document->ObjectProperty(u"CoordinateUnit", unit);
    window = &Global(u"Window");
    panes = &Object();
    pane = &Object();
    grid = &Object();
    border = &Object();
    window->ObjectProperty(u"Parent", document);
    // The handlers capture the fixture and read the pointer when called, not now, so it matters
    // little that panes gets its own handlers later.
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    pane->ObjectProperty(u"GridSetup", grid);
    pane->ObjectProperty(u"BorderScaleGuide", border);
    document->On(u"GetEditMode",
                 [](const auto&, SprValue* result) { frametest::AnswerLong(result, 1010); });
    // Every switch the refresh of the toggle checks reads, off.
    for (FakeScriptObject* part : {window, document, pane, grid, input}) {
      // The whole list goes on all five objects, so no one has to track which object a switch is
      // read from. Tests overwrite the few they care about afterwards.
      for (const char16_t* name :
           {u"DisplayAssistLine",     u"DisplayCoordinate", u"DisplayCoordinateWindowTytle",
            u"DisplayDeskTop",        u"DisplayGrid",       u"DisplayMargin",
            u"DisplayScale",          u"DisplayScaleGuide", u"DisplaySimpleCoordinate",
            u"DisplayView",           u"DraftMode",         u"ForePageOutline",
            u"PopupCommand",          u"SmartMouseSnap",    u"SnapAngle",
            u"SnapAssistLine",        u"SnapMode",          u"SnapRegionCorner",
            u"SnapRulerGuideToRuler", u"SnapScale",         u"SnapScaleGuide",
            u"TearContinue",          u"ValueAutoChange",   u"xbwIsDisplaySnapshot",
            u"xbwRunAnimation",       u"WindowMode"}) {
        part->Property(name, LongValue(0));
      }
    }
    // The shown page and its assist-line groups.
    pages = &Object();
    page = &Object();
    document->On(u"Pages", [this](const auto&, SprValue* result) { AnswerObject(result, pages); });
    pages->ObjectProperty(u"Current", page);
    // A 32-bit mask with one bit for each group: group 1 is bit 0 and group 32 is bit 31, the sign
    // bit of the stored long.
    page->Property(u"DrawAssistLineGroup", LongValue(0));
    // Plays the page's part: argument 0 says show or hide, argument 1 is the group number from 1.
    // Writing the new mask back to the property is what lets a second run of a command see the
    // result of the first.
    page->On(u"DrawAssistLineGroupNumber",
             [this](const std::vector<const SprValue*>& args, SprValue*) {
               const bool show = SprToBoolean(args.at(0));
               // The shift is made on an unsigned one, so group 32 gives 0x80000000 without
               // overflowing a signed integer. Group 13 gives 0x1000. A group number of 0 would
               // shift by a negative amount, so callers must count from 1.
               const uint32_t bit = 1u << (SprToInteger(args.at(1)) - 1);
               uint32_t groups = static_cast<uint32_t>(page->Get(u"DrawAssistLineGroup").ToLong());
               groups = show ? groups | bit : groups & ~bit;
               page->Property(u"DrawAssistLineGroup", LongValue(static_cast<int32_t>(groups)));
             });
    // The document's assist lines: a count and Add.
    lines = &Object();
    lines->Property(u"Count", LongValue(0));
    // Adding succeeds unless a test installs another handler for Add.
    lines->On(u"Add", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
    });
    document->On(u"AssistLines",
                 [this](const auto&, SprValue* result) { AnswerObject(result, lines); });
    // Answers each dialog in place of the user. The template id is noted before the reply runs, so
    // cancelled dialogs are listed too, and a test that sets no reply cancels whatever it opens.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  // The responder captures this fixture, so it is removed before anything is taken apart; the base
  // teardown comes last, mirroring SetUp.
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // Wraps fill into a reply that ends in OK. The reply stays in force until replaced, and
  // variables that fill captures by reference must outlive the last command run with it.
  template <typename Dialog>
  void Reply(std::function<void(Dialog&)> fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      // The cast is to a reference, so a command that opens a different dialog raises bad_cast
      // instead of letting fill work on the wrong type.
      fill(dynamic_cast<Dialog&>(dialog));
      return IDOK;
    };
  }
  // Empties the logs but leaves property values and handlers alone. A test that needs the old
  // values back between cases has to set them again itself.
  static void ClearCalls(std::initializer_list<FakeScriptObject*> objects) {
    for (FakeScriptObject* object : objects) {
      // The calls' arguments are owned copies (texts among them).
      for (coretest::FakeCall& call : object->calls) {
        for (shared::ScriptValue& arg : call.args) arg.Clear();
      }
      object->calls.clear();
      object->puts.clear();
    }
  }
  static Names PutsOn(const FakeScriptObject& object) { return object.puts; }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* input = nullptr;
  FakeScriptObject* unit = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  FakeScriptObject* grid = nullptr;
  FakeScriptObject* border = nullptr;
  FakeScriptObject* pages = nullptr;
  FakeScriptObject* page = nullptr;
  FakeScriptObject* lines = nullptr;
  // Empty until a test sets it, which the responder takes as cancel.
  std::function<INT_PTR(CDialog&)> reply;
  // Grows over the whole test and is not touched by ClearCalls, so the ids stand in the order the
  // dialogs were opened.
  std::vector<UINT> shownIds;
};

TEST_F(DrawingAidCommands, TheGridDialogShowsTheGridAndWritesTheOriginAndIntervalsOnlyWhenChanged) {
  pane->Property(u"DisplayGrid", BooleanValue(true));
  grid->Property(u"SnapMode", BooleanValue(true));
  grid->Property(u"Pattern", LongValue(2));
  grid->Property(u"OriginalPointX", DoubleValue(1.5));
  grid->Property(u"OriginalPointY", DoubleValue(-2.5));
  grid->Property(u"IntervalX", DoubleValue(10));
  grid->Property(u"IntervalY", DoubleValue(20));
  grid->Property(u"Color", LongValue(0x112233));
  grid->Property(u"SnapDivideX", LongValue(4));
  grid->Property(u"SnapDivideY", LongValue(5));
  grid->Property(u"DivideColor", LongValue(0x445566));
  struct Case {
    // The mask the reply leaves in the dialog: 1 is the origin's X, 2 its Y, 4 the X interval and
    // 8 the Y interval.
    uint32_t changed;
    Names guarded;
  };
  const Case cases[] = {
      {0, {}},
      {1, {u"OriginalPointX"}},
      {2, {u"OriginalPointY"}},
      {4, {u"IntervalX"}},
      {8, {u"IntervalY"}},
      {15, {u"OriginalPointX", u"OriginalPointY", u"IntervalX", u"IntervalY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changed);
    ClearCalls({pane, grid});
    // The expectations run while the dialog is open and before the edits, so they check what the
    // command loaded into it.
    Reply<core::CGridDialog>([&](core::CGridDialog& d) {
      EXPECT_TRUE(d.m_displayGrid);
      EXPECT_TRUE(d.m_snapMode);
      EXPECT_EQ(d.m_pattern, 2);
      EXPECT_EQ(d.m_originalPointX, 1.5);
      EXPECT_EQ(d.m_originalPointY, -2.5);
      EXPECT_EQ(d.m_intervalX, 10);
      EXPECT_EQ(d.m_intervalY, 20);
      EXPECT_EQ(d.m_color, 0x112233);
      EXPECT_EQ(d.m_snapDivideX, 4);
      EXPECT_EQ(d.m_snapDivideY, 5);
      EXPECT_EQ(d.m_divideColor, 0x445566);
      d.m_color = 0x0000FF;
      // All four guarded values are edited in every case, whatever the mask says, so a value that
      // stays as it was can be put down to its missing bit.
      d.m_originalPointX = 7;
      d.m_originalPointY = 8;
      d.m_intervalX = 30;
      d.m_intervalY = 40;
      d.m_changed = c.changed;
    });
    EXPECT_EQ(core::RunCommand(2488), shared::kCommandDone);
    EXPECT_EQ(PutsOn(*pane), Upper(Names{u"DisplayGrid"}));
    // The guarded names stand between Pattern and Color. Mask 4 gives SnapMode, Pattern,
    // IntervalX, Color, SnapDivideX, SnapDivideY, DivideColor; mask 15 gives ten names.
    Names expected = {u"SnapMode", u"Pattern"};
    expected.insert(expected.end(), c.guarded.begin(), c.guarded.end());
    expected.insert(expected.end(), {u"Color", u"SnapDivideX", u"SnapDivideY", u"DivideColor"});
    EXPECT_EQ(PutsOn(*grid), Upper(expected));
    EXPECT_EQ(grid->Get(u"Color").ToLong(), 0x0000FF);
    // The origin and the intervals put back are the values the user set,
    // the others keep their own.
    EXPECT_EQ(grid->Get(u"OriginalPointX").ToReal(), (c.changed & 1) ? 7 : 1.5);
    EXPECT_EQ(grid->Get(u"IntervalY").ToReal(), (c.changed & 8) ? 40 : 20);
    // The fake grid keeps what was put, and the next case expects the opening values again. The
    // members not reset here were put back just as they were loaded.
    grid->Property(u"OriginalPointX", DoubleValue(1.5));
    grid->Property(u"OriginalPointY", DoubleValue(-2.5));
    grid->Property(u"IntervalX", DoubleValue(10));
    grid->Property(u"IntervalY", DoubleValue(20));
    grid->Property(u"Color", LongValue(0x112233));
  }
  EXPECT_EQ(shownIds.back(), core::kGridDialogId);
}

// No reply is set, so the responder cancels all eight dialogs.
TEST_F(DrawingAidCommands, ACancelledSettingsDialogPutsNothingAndAnswersCancelled) {
  // The order matters: the ids compared at the end pair up with these commands one to one, 2488
  // with 123 through to 2515 with 160. Command 2515 gets as far as its dialog because the line
  // count is 0.
  for (uint32_t command : {2488u, 2489u, 2651u, 73u, 2308u, 2015u, 75u, 2515u}) {
    SCOPED_TRACE(command);
    ClearCalls({pane, grid, border, document, unit, input, lines});
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
    for (FakeScriptObject* object : {pane, grid, border, document, unit, input}) {
      EXPECT_TRUE(object->puts.empty());
    }
    EXPECT_TRUE(lines->CallsOf(u"Add").empty());
  }
  EXPECT_EQ(shownIds, (std::vector<UINT>{123, 256, 284, 110, 221, 222, 263, 160}));
}

TEST_F(DrawingAidCommands, TheScaleGuideDialogPutsTheSnapTheBorderThenTheDisplay) {
  pane->Property(u"DisplayScaleGuide", BooleanValue(true));
  pane->Property(u"SnapScaleGuide", BooleanValue(false));
  border->Property(u"LineStyle", LongValue(3));
  border->Property(u"Color", LongValue(0xABCDEF));
  ClearCalls({pane, border});
  // Starts at a value other than the border's 3, so finding 3 afterwards shows that the reply ran
  // and saw the loaded style.
  int16_t shownStyle = 0;
  Reply<core::CScaleGuideDialog>([&](core::CScaleGuideDialog& d) {
    EXPECT_TRUE(d.m_displayScaleGuide);
    EXPECT_FALSE(d.m_snapScaleGuide);
    EXPECT_EQ(d.m_color, 0xABCDEF);
    shownStyle = d.m_lineStyle;
    d.m_snapScaleGuide = true;
    d.m_lineStyle = 5;
    d.m_displayScaleGuide = false;
  });
  EXPECT_EQ(core::RunCommand(2489), shared::kCommandDone);
  EXPECT_EQ(shownStyle, 3);
  // Each object keeps its own log, so the order is compared within the pane here and within the
  // border below.
  EXPECT_EQ(PutsOn(*pane), Upper(Names{u"SnapScaleGuide", u"DisplayScaleGuide"}));
  // Color is put back although the reply leaves it alone.
  EXPECT_EQ(PutsOn(*border), Upper(Names{u"LineStyle", u"Color"}));
  EXPECT_EQ(border->Get(u"LineStyle").ToLong(), 5);
  EXPECT_TRUE(pane->Get(u"SnapScaleGuide").ToBoolean());
  EXPECT_FALSE(pane->Get(u"DisplayScaleGuide").ToBoolean());
}

TEST_F(DrawingAidCommands, TheWorkSpaceDialogWritesOnlyTheEditedLengths) {
  const char16_t* const kLengths[] = {u"WorkSpaceTopLength", u"WorkSpaceBottomLength",
                                      u"WorkSpaceLeftLength", u"WorkSpaceRightLength"};
  for (uint32_t changed : {0u, 1u, 2u, 4u, 8u, 5u, 15u}) {
    SCOPED_TRACE(changed);
    // Set back to 10 for each mask, because the fake document keeps the lengths the previous round
    // put.
    for (const char16_t* name : kLengths) document->Property(name, DoubleValue(10));
    ClearCalls({document});
    // 99 cannot be mistaken for an opening mask of 0, so the later check also proves that the
    // dialog was shown.
    uint32_t opened = 99;
    Reply<core::CWorkSpaceDialog>([&](core::CWorkSpaceDialog& d) {
      opened = d.m_changed;
      EXPECT_EQ(d.m_top, 10);
      d.m_top = 1;
      d.m_bottom = 2;
      d.m_left = 3;
      d.m_right = 4;
      d.m_changed = changed;
    });
    EXPECT_EQ(core::RunCommand(2651), shared::kCommandDone);
    EXPECT_EQ(opened, 0u);
    Names expected;
    for (int i = 0; i < 4; ++i) {
      // Bit i belongs to the length at index i, and the reply enters i + 1 for it. With mask 5,
      // bits 0 and 2 are set: top becomes 1 and left becomes 3, while bottom and right stay 10.
      const bool put = (changed >> i & 1) != 0;
      if (put) expected.push_back(kLengths[i]);
      EXPECT_EQ(document->Get(kLengths[i]).ToReal(), put ? i + 1 : 10);
    }
    EXPECT_EQ(PutsOn(*document), Upper(expected));
  }
}

TEST_F(DrawingAidCommands, TheUnitsDialogWritesTheMantissaOnlyWithItsChangedBit) {
  unit->Property(u"Mode", LongValue(2));
  unit->Property(u"OriginalPointX", DoubleValue(5));
  unit->Property(u"DirectionX", BooleanValue(true));
  unit->Property(u"OriginalPointY", DoubleValue(6));
  unit->Property(u"DirectionY", BooleanValue(false));
  unit->Property(u"Name", TextValue(u"ｍｍ"));
  unit->Property(u"Mantissa", DoubleValue(2.5));
  unit->Property(u"Exponent", LongValue(-1));
  struct Case {
    // Bit 1 guards the mantissa, 2 the origin's X and 4 its Y. The mantissa goes between the name
    // and the exponent, whereas the origin follows the exponent, so the expected lists are not in
    // bit order.
    uint32_t changed;
    Names puts;
  };
  const Case cases[] = {
      {0, {u"Mode", u"DirectionX", u"DirectionY", u"Name", u"Exponent"}},
      {1, {u"Mode", u"DirectionX", u"DirectionY", u"Name", u"Mantissa", u"Exponent"}},
      {2, {u"Mode", u"DirectionX", u"DirectionY", u"Name", u"Exponent", u"OriginalPointX"}},
      {4, {u"Mode", u"DirectionX", u"DirectionY", u"Name", u"Exponent", u"OriginalPointY"}},
      {7,
       {u"Mode", u"DirectionX", u"DirectionY", u"Name", u"Mantissa", u"Exponent", u"OriginalPointX",
        u"OriginalPointY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changed);
    // Mantissa and name are the two members the reply edits; the others go back as loaded and need
    // no reset.
    unit->Property(u"Mantissa", DoubleValue(2.5));
    unit->Property(u"Name", TextValue(u"ｍｍ"));
    ClearCalls({unit});
    std::u16string shownName;
    Reply<core::CUnitSystemDialog>([&](core::CUnitSystemDialog& d) {
      shownName = d.m_name.Text();
      EXPECT_EQ(d.m_mode, 2);
      EXPECT_EQ(d.m_mantissa, 2.5);
      EXPECT_EQ(d.m_exponent, -1);
      EXPECT_TRUE(d.m_directionX);
      EXPECT_EQ(d.m_originalPointY, 6);
      // The name has no bit in the mask, so the new text is expected in all five cases, even with
      // mask 0. The mantissa below is edited each time too, but reaches the unit just for masks 1
      // and 7.
      d.m_name = shared::CScriptString(u"尺");
      d.m_mantissa = 30.3;
      d.m_changed = c.changed;
    });
    EXPECT_EQ(core::RunCommand(73), shared::kCommandDone);
    EXPECT_EQ(shownName, u"ｍｍ");
    EXPECT_EQ(PutsOn(*unit), Upper(c.puts));
    EXPECT_EQ(coretest::TextOf(unit->Get(u"Name")), u"尺");
    EXPECT_EQ(unit->Get(u"Mantissa").ToReal(), (c.changed & 1) ? 30.3 : 2.5);
  }
}

TEST_F(DrawingAidCommands, TheSnapDialogsPutBackWhatTheUserChose) {
  input->Property(u"SnapAngleDegree", LongValue(15));
  input->Property(u"SnapAngle", LongValue(1));
  // The top bit is set to show that it survives loading. As a long the value is negative, hence
  // the unsigned cast where the dialog's copy is compared.
  input->Property(u"SmartMouseSnap", LongValue(0x80000021));
  ClearCalls({input});
  Reply<core::CAngleSnapDialog>([](core::CAngleSnapDialog& d) {
    EXPECT_EQ(d.m_snapAngleDegree, 15);
    EXPECT_EQ(d.m_snapAngle, 1);
    d.m_snapAngleDegree = 45;
    d.m_snapAngle = 0;
  });
  EXPECT_EQ(core::RunCommand(2308), shared::kCommandDone);
  EXPECT_EQ(PutsOn(*input), Upper(Names{u"SnapAngleDegree", u"SnapAngle"}));
  EXPECT_EQ(input->Get(u"SnapAngleDegree").ToLong(), 45);
  EXPECT_EQ(input->Get(u"SnapAngle").ToLong(), 0);
  ClearCalls({input});
  Reply<core::CFigureSnapDialog>([](core::CFigureSnapDialog& d) {
    EXPECT_EQ(static_cast<uint32_t>(d.m_smartMouseSnap), 0x80000021u);
    // The choice replaces the loaded set and is not merged into it: the two kinds make 18 (16 +
    // 2), and nothing of 0x80000021 remains.
    d.m_smartMouseSnap = core::kSnapMidpoint | core::kSnapTangent;
  });
  EXPECT_EQ(core::RunCommand(2015), shared::kCommandDone);
  EXPECT_EQ(PutsOn(*input), Upper(Names{u"SmartMouseSnap"}));
  EXPECT_EQ(input->Get(u"SmartMouseSnap").ToLong(), 18);
  // The assist-line editor exchanges nothing: OK alone answers done.
  ClearCalls({input, pane, document});
  // Set directly and not through Reply, since no dialog type is needed when nothing is filled in.
  reply = [](CDialog&) -> INT_PTR { return IDOK; };
  EXPECT_EQ(core::RunCommand(75), shared::kCommandDone);
  EXPECT_TRUE(input->puts.empty() && pane->puts.empty() && document->puts.empty());
}

TEST_F(DrawingAidCommands, TheAngleSnapSwitchPutsOneOnlyWhenItWasZero) {
  struct Case {
    int32_t before, after;
  };
  // The values 5 and -1 tell this switch apart from a bit flip or a negation: anything other than
  // zero goes to 0, and zero goes to 1.
  for (const Case& c : {Case{5, 0}, Case{0, 1}, Case{1, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.before);
    input->Property(u"SnapAngle", LongValue(c.before));
    ClearCalls({input});
    EXPECT_EQ(core::RunCommand(1783), shared::kCommandDone);
    // Stops the case unless there was exactly one put, so the value checked next is known to come
    // from the command.
    ASSERT_EQ(PutsOn(*input), Upper(Names{u"SnapAngle"}));
    EXPECT_EQ(input->Get(u"SnapAngle").ToLong(), c.after);
  }
}

TEST_F(DrawingAidCommands, EachSnapSwitchInvertsItsOwnMemberAndASecondRunRestoresIt) {
  struct Case {
    uint32_t command;
    FakeScriptObject* object;
    const char16_t* member;
  };
  const Case cases[] = {
      {1779, grid, u"SnapMode"},          {1780, pane, u"SnapScale"},
      {1781, pane, u"SnapScaleGuide"},    {1782, pane, u"SnapAssistLine"},
      {3172, input, u"SnapRegionCorner"}, {3710, input, u"SnapRulerGuideToRuler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Both starting states are tried, so a command that merely set or merely cleared its member
    // would fail one of them.
    for (bool start : {false, true}) {
      c.object->Property(c.member, BooleanValue(start));
      ClearCalls({grid, pane, input});
      EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
      EXPECT_EQ(c.object->Get(c.member).ToBoolean(), !start);
      // Checked before the second run, which adds another put of the same member to the log.
      EXPECT_EQ(PutsOn(*c.object), Upper(Names{c.member}));
      EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
      EXPECT_EQ(c.object->Get(c.member).ToBoolean(), start);
    }
  }
}

TEST_F(DrawingAidCommands, AutomaticFigureSnapTwiceRestoresTheSnapSetWhateverElseIsSet) {
  // The values cover bit 0 set and clear, with the other low bits and the top bit in both states.
  // Just bit 0 may flip: 0x1FE becomes 0x1FF and then 0x1FE again.
  for (uint32_t start : {0u, 1u, 0x1FEu, 0x80000001u, 0x800001FFu}) {
    SCOPED_TRACE(start);
    input->Property(u"SmartMouseSnap", LongValue(static_cast<int32_t>(start)));
    EXPECT_EQ(core::RunCommand(2013), shared::kCommandDone);
    EXPECT_EQ(static_cast<uint32_t>(input->Get(u"SmartMouseSnap").ToLong()), start ^ 1u);
    EXPECT_EQ(core::RunCommand(2013), shared::kCommandDone);
    EXPECT_EQ(static_cast<uint32_t>(input->Get(u"SmartMouseSnap").ToLong()), start);
  }
}

TEST_F(DrawingAidCommands, EachFigureSnapKindCommandCallsFuncMouseSnapWithTheAutomaticBit) {
  struct Case {
    uint32_t command;
    // The bit of one kind plus 1 for automatic snap, for example 33 = 32 + 1 and 513 = 512 + 1.
    int32_t mask;
  };
  const Case cases[] = {{2145, 33},  {2146, 17},  {2147, 9}, {2148, 65}, {2149, 257},
                        {2150, 129}, {2151, 513}, {2152, 5}, {2153, 3}};
  // The handler accepts the call and changes nothing, so the test judges the argument passed and
  // not a resulting snap set.
  input->On(u"FuncMouseSnap", [](const auto&, SprValue*) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ClearCalls({input});
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    // The call is all the handler does on the input setup: nothing is read
    // first. The refresh of the checks reads afterwards.
    ASSERT_FALSE(input->calls.empty());
    EXPECT_EQ(input->calls.front().member, u"FUNCMOUSESNAP");
    ASSERT_EQ(input->CallsOf(u"FuncMouseSnap").size(), 1u);
    EXPECT_EQ(IntegersOf(*input->CallsOf(u"FuncMouseSnap")[0]), std::vector<int32_t>{c.mask});
  }
}

TEST_F(DrawingAidCommands, AnAssistLineGroupCommandTogglesItsGroupAndASecondRunRestoresIt) {
  struct Case {
    uint32_t command;
    int32_t group;
  };
  // Two separate runs of command numbers are sampled at both ends: 2063 to 2072 fit groups 1 to 10
  // (command less 2062), and 2112 to 2133 fit groups 11 to 32 (command less 2101).
  const Case cases[] = {{2114, 13}, {2063, 1}, {2072, 10}, {2112, 11}, {2133, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The mixed pattern has some of the tested groups on and others off. For group 13 bit 12 is
    // clear in 0x5555AAAA, so the command asks to show it and the mask becomes 0x5555BAAA.
    for (uint32_t start : {0u, 0x5555AAAAu, 0xFFFFFFFFu}) {
      page->Property(u"DrawAssistLineGroup", LongValue(static_cast<int32_t>(start)));
      ClearCalls({page});
      EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
      const uint32_t bit = 1u << (c.group - 1);
      const auto& calls = page->CallsOf(u"DrawAssistLineGroupNumber");
      ASSERT_EQ(calls.size(), 1u);
      // The first argument is the new state, not the old one: true when the group's bit was clear
      // at the start.
      EXPECT_EQ(calls[0]->args.at(0).ToBoolean(), (start & bit) == 0);
      EXPECT_EQ(calls[0]->args.at(1).ToLong(), c.group);
      EXPECT_EQ(static_cast<uint32_t>(page->Get(u"DrawAssistLineGroup").ToLong()), start ^ bit);
      EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
      EXPECT_EQ(static_cast<uint32_t>(page->Get(u"DrawAssistLineGroup").ToLong()), start);
    }
  }
}

TEST_F(DrawingAidCommands, RegisteringAnAssistLineWith32LinesReportsAndAnswersCancelled) {
  lines->Property(u"Count", LongValue(32));
  // The reply would confirm a dialog if one opened, so the empty id list and the missing Add show
  // that the limit is tested before the dialog.
  reply = [](CDialog&) -> INT_PTR { return IDOK; };
  EXPECT_EQ(core::RunCommand(2515), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"32 lines"});
  EXPECT_TRUE(shownIds.empty());
  EXPECT_TRUE(lines->CallsOf(u"Add").empty());
}

TEST_F(DrawingAidCommands, ARegisteredAssistLineIsAddedWithTheDialogsValues) {
  // One below the limit, the highest count at which a line can still be registered.
  lines->Property(u"Count", LongValue(31));
  int32_t mode = 0;
  Reply<core::CAssistLineDialog>([&](core::CAssistLineDialog& d) {
    mode = d.m_mode;
    d.m_name = shared::CScriptString(u"柱芯");
    d.m_axes = 3;
    d.m_visible = true;
    d.m_form = 1;
    // Nearly all values differ from one another, so two arguments swapped in the call to Add would
    // show up in the comparison below.
    d.m_angleX = 10;
    d.m_angleY = 100;
    d.m_colorX = 0xFF;
    d.m_colorY = 0xFF00;
    d.m_lineStyleX = 2;
    d.m_lineStyleY = 3;
    d.m_intervalX = 5;
    d.m_intervalY = 6;
    d.m_divideX = 7;
    d.m_divideY = 8;
    d.m_regionValid = true;
    d.m_left = -1;
    d.m_top = -2;
    d.m_right = 3;
    d.m_bottom = 4;
  });
  EXPECT_EQ(core::RunCommand(2515), shared::kCommandDone);
  EXPECT_EQ(mode, core::CAssistLineDialog::kRegistrationMode);
  EXPECT_TRUE(Texts().empty());
  const auto& added = lines->CallsOf(u"Add");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(coretest::TextOf(added[0]->args.at(0)), u"柱芯");
  // Argument 0 is the name, so the numbers are read from argument 1 on, in the order axes,
  // visible, form, angles, colors, styles, intervals, divisions, region flag and the region's four
  // sides. The two flags arrive as 1.
  EXPECT_EQ(IntegersOf(*added[0], 1), (std::vector<int32_t>{3, 1, 1, 10, 100, 0xFF, 0xFF00, 2, 3, 5,
                                                            6, 7, 8, 1, -1, -2, 3, 4}));
  // A line the document refuses answers cancelled.
  lines->On(u"Add", [](const auto&, SprValue* result) {
    // The earlier reply is still in force and confirms the dialog again, so the cancelled answer
    // comes from the result of Add alone.
    static_cast<shared::ScriptValue*>(result)->SetBoolean(false);
  });
  EXPECT_EQ(core::RunCommand(2515), shared::kCommandCancelled);
}

TEST_F(DrawingAidCommands, WithoutADocumentTheProxyErrorIsReportedOnceAndTheCommandCancelled) {
  // The document's objects are gone: the current page's and the input
  // setup's proxies are empty.
  document->ObjectProperty(u"InputSetup", nullptr);
  // The handler leaves the result unset, so asking for the pages yields no object.
  document->On(u"Pages", [](const auto&, SprValue*) {});
  // Command 2114 works through the current page, the other three through the input setup, so both
  // missing objects are covered.
  for (uint32_t command : {2013u, 2151u, 2114u, 1783u}) {
    SCOPED_TRACE(command);
    // Emptied for each command, so the count of one below holds for each command by itself.
    boxes.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
    EXPECT_EQ(boxes.size(), 1u);
  }
}

}  // namespace
