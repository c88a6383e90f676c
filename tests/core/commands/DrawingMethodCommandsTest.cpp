// The drawing-method command (2154) and its kin through the command
// runner: the dialog each edit mode opens (and the id it runs under), the
// input-setup values it is given and written back in order, the clamped
// lengths, the modes that beep or do nothing, the guidance shown after OK
// (and after a cancel only for the rounded and chamfered boxes), and the
// round and chamfer settings commands outside their modes. The dialogs are
// answered for the user through the class library's responder.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ArrowAddDialog.h"
#include "BoxBalloonMethodDialog.h"
#include "BridgeMethodDialog.h"
#include "CircleMethodDialog.h"
#include "CommandLayer.h"
#include "DrawingMethodCommands.h"
#include "EditModeTable.h"
#include "FrameTestSupport.h"
#include "InputGuidance.h"
#include "ParallelLineMethodDialog.h"
#include "PrivateRailwayCircleMethodDialog.h"
#include "RailLineMethodDialog.h"
#include "RailwayCircleMethodDialog.h"
#include "RoundedBoxMethodDialog.h"
#include "SelectionDialog.h"
#include "SolidMethodDialog.h"
#include "StarMethodDialog.h"
#include "TextFrameStyleDialog.h"
#include "TraceMethodDialog.h"
#include "win/Input.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;

using Put = std::pair<std::u16string, double>;

// Puts the names in the upper-case form in which they are compared with the recorded member names
// from Puts(), so the tables below can keep the readable spelling: "BoxMode" is compared as
// "BOXMODE". The list is taken by value, so the caller's copy stays as it was, and the order of
// the puts is kept because the tests check it.
std::vector<Put> Expected(std::vector<Put> puts) {
  for (Put& put : puts) {
    for (char16_t& c : put.first) {
      // Just the letters a to z are shifted; digits pass through, so "ParallelAngle1" becomes
      // "PARALLELANGLE1".
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
  }
  return puts;
}

// The input-setup members given as whole numbers. SetUp starts each at 1, and the last test
// numbers them in this order, so a member added here shifts the value of every numbered one after
// it. A member that a mode is expected to write must stand in this list or the next, or that test
// fails to find its stored value.
constexpr const char16_t* kWholeMembers[] = {u"LineMode",
                                             u"BoxMode",
                                             u"CircleMode",
                                             u"CircleData",
                                             u"EllipseMode",
                                             u"EllipseData",
                                             u"EllipseRotate",
                                             u"TraceDrawingData",
                                             u"TraceDrawingPrecise",
                                             u"TraceDrawingSmooth",
                                             u"TraceDrawingLength",
                                             u"PolygonSide",
                                             u"RoundRectangleData",
                                             u"TrapezoidRatio",
                                             u"CrossRatioX",
                                             u"CrossRatioY",
                                             u"SpArrowLength",
                                             u"SpArrowWidth",
                                             u"StarPointNum",
                                             u"StarType",
                                             u"StarRange",
                                             u"ParaLineNum",
                                             u"RailLineInterval",
                                             u"SpiralCount",
                                             u"SpiralWay",
                                             u"PrismSide",
                                             u"LineHVMode",
                                             u"BracketType",
                                             u"BracketWidth",
                                             u"BracketRatio",
                                             u"BraceRatio",
                                             u"BraceBreath",
                                             u"ParenthesisRatio",
                                             u"ECallOutJetDeg",
                                             u"RCallOutJetWidth",
                                             u"RCallOutJetRatio",
                                             u"RRCallOutJetWidth",
                                             u"RRCallOutJetRatio",
                                             u"CircleRoadMode",
                                             u"HalfCircleRoadMode",
                                             u"QuarterEllipseRoadMode",
                                             u"FreeCircleRoadMode",
                                             u"CircleRoadData",
                                             u"EllipseRoadRotate",
                                             u"LineRoadMode",
                                             u"TraceRoadData",
                                             u"TraceRoadPrecise",
                                             u"TraceRoadSmooth",
                                             u"TraceRoadLength",
                                             u"SpFigIsText"};
// The input-setup members given as reals. The last test goes on counting here where the whole
// members end, so HatchWidth gets 68 and SpFigTextMargin 83. A longer list above raises these
// numbers, and the lengths among them must stay inside the limits the dialogs apply, such as 5 to
// 1000 for the text margin.
constexpr const char16_t* kRealMembers[] = {
    u"HatchWidth",       u"RoundCornerLength",   u"ChamferLength",          u"ParaLineWidth",
    u"RailLineWidth",    u"ParallelAngle1",      u"ParallelAngle2",         u"AzimuthalAngle",
    u"DepressionAngle",  u"InclinationAngle",    u"CubeRightAngle",         u"CubeLeftAngle",
    u"PrivateRailWidth", u"PrivateRailInterval", u"RRCallOutChamferLength", u"SpFigTextMargin",
    u"BridgeLineWidth"};

// Builds a fake document whose setup objects answer the reads of the commands and record their
// writes. A test picks the edit mode through editMode, installs a responder that plays the user,
// runs the command and then compares Puts(), the status caption or the beep count.
class DrawingMethodCommands : public frametest::FrameTest {
 protected:
  // The base set-up comes first because the status bar, the document and the fake objects are made
  // through it. The document has to exist before the setup objects can be hung on it as
  // properties.
  void SetUp() override {
    FrameTest::SetUp();
    MakeStatusBar({u"InputMode", u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4", u"Func1_5"});
    document = &OpenDocument();
    // The handler captures the fixture and reads editMode at each call, so a test can change the
    // mode between two commands without registering the handler again.
    document->On(u"GetEditMode", [this](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetShort(editMode);
    });
    document->On(u"EC", [](const auto&, SprValue* result) { AnswerLong(result, 1); });
    // RoundUserUnitValue(value, kind, decimals) answers value + kind / 1000,
    // so the test sees which rounding each limit took.
    document->On(u"RoundUserUnitValue", [](const std::vector<const SprValue*>& args, SprValue* r) {
      // A limit of 5 rounded with kind 1 comes out as 5.001 and one of 1000 with kind 2 as
      // 1000.002, while kind 0 leaves the value unchanged. The third argument, the decimals, is
      // ignored.
      static_cast<shared::ScriptValue*>(r)->SetDouble(SprToReal(args.at(0)) +
                                                      SprToInteger(args.at(1)) / 1000.0);
    });
    input = &Object();
    // A starting value of 1 for every member lets a test set just the ones it is about.
    for (const char16_t* name : kWholeMembers) input->Property(name, LongValue(1));
    for (const char16_t* name : kRealMembers) input->Property(name, bindingtest::DoubleValue(1));
    document->ObjectProperty(u"InputSetup", input);
    unit = &Object();
    unit->Property(u"Mode", LongValue(1));
    unit->Property(u"ScaleFloatNum", LongValue(2));
    // The unit value of a length: ten times the millimetres.
    unit->On(u"ConvertUnit_LengthX", [](const std::vector<const SprValue*>& args, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(SprToReal(args.at(0)) * 10);
    });
    document->ObjectProperty(u"CoordinateUnit", unit);
    // The edit setup the selection, round, chamfer, space and join
    // settings read.
    edit = &Object();
    for (const char16_t* name :
         {u"ChamferWay", u"SpaceMode", u"SpaceDirection", u"SpaceRegion", u"FilletMode",
          u"SelectMode", u"SelectOneObject", u"SelectPriority", u"SelectAperture",
          u"SelectMovePlane", u"SelectRestriction", u"SelectRestrictionFigure"}) {
      edit->Property(name, LongValue(1));
    }
    for (const char16_t* name : {u"ChamferSize", u"FilletLen1", u"FilletLen2", u"FilletLen3"}) {
      edit->Property(name, bindingtest::DoubleValue(1));
    }
    document->ObjectProperty(u"EditSetup", edit);
    style = &Object();
    // This default reports success but leaves the caller's value unfilled, which is enough for
    // tests that just open the sheet. The text frame test registers its own handler under the same
    // name.
    style->On(u"GetTextFrameAttr", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
    });
    document->ObjectProperty(u"TextFrameStyle", style);
    arrows = &Object();
    arrows->Property(u"ArrowInsWay", LongValue(1));
    document->ObjectProperty(u"ChangeArrowStyle", arrows);
    // The word "before" is a marker: a caption that still reads so after a command shows that no
    // guidance was put up.
    core::ShowStatusText(u"InputMode", u"before");
  }
  void TearDown() override {
    // Responders often capture locals of the test body by reference, and those are gone by the
    // time TearDown runs. The responder is dropped before the base tears down so that it can't be
    // called with dead references.
    BwSetDialogResponder(nullptr);
    FrameTest::TearDown();
  }

  // Picks the property writes out of the calls recorded on the input setup, in the order they were
  // made. The value is the last argument of the put, read as a real whatever its type, so one list
  // can hold both whole and real members. Writes to the other setup objects don't appear here, and
  // a test that runs several commands has to clear input->calls between them.
  std::vector<Put> Puts() const {
    std::vector<Put> puts;
    for (const coretest::FakeCall& call : input->calls) {
      if (call.flags == kSprInvokePut) puts.emplace_back(call.member, call.args.back().ToReal());
    }
    return puts;
  }
  // Installs the function that stands in for the user: it is handed the dialog, may read or change
  // its fields, and returns the id the dialog ends with. It stays in force until the next one is
  // set or TearDown removes it.
  void Answer(std::function<INT_PTR(CDialog&)> responder) {
    BwSetDialogResponder(std::move(responder));
  }
  void CancelEveryDialog() {
    BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  }

  // These point at fakes obtained from the base fixture through OpenDocument() and Object();
  // nothing here deletes them.
  FakeScriptObject* document = nullptr;
  FakeScriptObject* input = nullptr;
  FakeScriptObject* unit = nullptr;
  FakeScriptObject* edit = nullptr;
  FakeScriptObject* style = nullptr;
  FakeScriptObject* arrows = nullptr;
  // The mode the fake document reports. It is 16 bits wide to match the SetShort answer, and 0
  // stands until a test sets another.
  int16_t editMode = 0;
};

// Each case cancels the dialog at once, so the test looks just at which dialog came up and under
// which id, and checks that a cancel writes nothing to the input setup.
TEST_F(DrawingMethodCommands, EachEditModeOpensItsDialogUnderItsId) {
  struct Case {
    int16_t mode;
    UINT templateId;
    UINT runId;
  };
  // Mode 226 is the one row where the two ids differ: its dialog uses template 253 but runs under
  // 278, the id that mode 240 uses as well. A lookup by template id would therefore miss it.
  const Case cases[] = {
      {130, 245, 245}, {132, 245, 245},  {140, 255, 255},  {143, 255, 255}, {221, 255, 255},
      {141, 249, 249}, {145, 249, 249},  {150, 154, 154},  {161, 246, 246}, {192, 247, 247},
      {207, 363, 363}, {208, 365, 365},  {209, 364, 364},  {220, 250, 250}, {222, 251, 251},
      {223, 248, 248}, {224, 252, 252},  {225, 254, 254},  {226, 253, 278}, {227, 401, 401},
      {240, 278, 278}, {241, 279, 279},  {400, 245, 245},  {402, 154, 154}, {403, 246, 246},
      {405, 247, 247}, {410, 390, 390},  {412, 396, 396},  {413, 392, 392}, {415, 394, 394},
      {420, 391, 391}, {422, 397, 397},  {423, 393, 393},  {425, 395, 395}, {195, 361, 361},
      {204, 361, 361}, {200, 362, 362},  {210, 276, 276},  {216, 277, 277}, {230, 273, 273},
      {242, 370, 370}, {246, 370, 370},  {244, 382, 382},  {120, 167, 167}, {291, 109, 109},
      {292, 117, 117}, {1002, 275, 275}, {1005, 293, 293}, {320, 125, 125}, {350, 145, 145},
      {101, 145, 145}, {1010, 145, 145}, {255, 155, 155},  {266, 155, 155}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    editMode = c.mode;
    // A list rather than a single value, so that a command opening no dialog or a second one fails
    // the comparison too.
    std::vector<std::pair<UINT, bool>> runs;
    Answer([&](CDialog& dialog) -> INT_PTR {
      // The lookup by run id has to happen inside the responder, while the dialog is up. The cast
      // relies on each dialog this command opens being a CBxDialog.
      runs.emplace_back(static_cast<CBxDialog&>(dialog).TemplateId(),
                        core::FindDialogWindow(c.runId) == &dialog);
      return IDCANCEL;
    });
    input->calls.clear();
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    EXPECT_EQ(runs, (std::vector<std::pair<UINT, bool>>{{c.templateId, true}}));
    EXPECT_TRUE(Puts().empty());
  }
}

// Separates two ways of having no dialog: modes that answer with one beep and modes that pass
// silently. In both the command still reports that it is done.
TEST_F(DrawingMethodCommands, ModesWithoutADrawingMethodBeepOrDoNothing) {
  struct Case {
    int16_t mode;
    bool beeps;
  };
  const Case cases[] = {{110, true},  {280, false}, {293, true},  {294, false}, {131, true},
                        {152, true},  {271, true},  {300, true},  {312, true},  {321, true},
                        {331, true},  {1001, true}, {1003, true}, {272, false}, {299, false},
                        {322, false}, {329, false}, {999, false}};
  int runs = 0;
  // Answers OK instead of cancelling, so that a dialog opened by mistake would not only be counted
  // but could also write its members or show guidance, which the checks after the loop would
  // catch.
  Answer([&](CDialog&) -> INT_PTR {
    ++runs;
    return IDOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    editMode = c.mode;
    // The beep count keeps growing across the cases, so each one is measured against the count
    // taken just before its command.
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    EXPECT_EQ(BwMessageBeepCount(), beeps + (c.beeps ? 1 : 0));
  }
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(Puts().empty());
  EXPECT_EQ(Caption(u"InputMode"), u"before");
}

// The stored star type 3 and box mode 2 show in the dialog as 2 and 1, because both are counted
// from zero there, while the point count 5 and the range 40 are shown as stored. On the way back
// nothing is added: the answers 1 and 2 are written as 1 and 2.
TEST_F(DrawingMethodCommands, TheStarDialogCountsFromZeroAndItsAnswerIsWrittenAsItComes) {
  editMode = 225;
  input->Property(u"StarType", LongValue(3));
  input->Property(u"BoxMode", LongValue(2));
  input->Property(u"StarPointNum", LongValue(5));
  input->Property(u"StarRange", LongValue(40));
  // Used as a plain holder for the values the dialog opened with and never run itself. They are
  // copied out because the responder overwrites the fields of the real dialog before the checks
  // are made.
  core::CStarMethodDialog seen;
  Answer([&](CDialog& dialog) -> INT_PTR {
    auto* star = dynamic_cast<core::CStarMethodDialog*>(&dialog);
    // A dialog of another type is cancelled, so nothing is written and the check of the puts below
    // fails instead of the cast going wrong. The other responders that cast use the same pattern.
    if (!star) return IDCANCEL;
    seen.m_boxMode = star->m_boxMode;
    seen.m_starType = star->m_starType;
    seen.m_pointCount = star->m_pointCount;
    seen.m_range = star->m_range;
    star->m_boxMode = 1;
    star->m_starType = 2;
    star->m_pointCount = 8;
    star->m_range = 55;
    return IDOK;
  });
  EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
  EXPECT_EQ(seen.m_boxMode, 1);
  EXPECT_EQ(seen.m_starType, 2);
  EXPECT_EQ(seen.m_pointCount, 5);
  EXPECT_EQ(seen.m_range, 40);
  EXPECT_EQ(
      Puts(),
      Expected({{u"BoxMode", 1}, {u"StarType", 2}, {u"StarPointNum", 8}, {u"StarRange", 55}}));
  EXPECT_NE(Caption(u"InputMode"), u"before");
}

// The stored width of 1 has to reach the dialog as it is. The 5.001 lower limit that the text
// margin and corner length take in the same unit is not applied to it.
TEST_F(DrawingMethodCommands, TheBridgeWritesItsWidthAndShowsNoGuidance) {
  editMode = 227;
  Answer([](CDialog& dialog) -> INT_PTR {
    auto* bridge = dynamic_cast<core::CBridgeMethodDialog*>(&dialog);
    // Checking the opening width in the responder turns a wrong value into a cancel, which then
    // shows up as missing puts.
    if (!bridge || bridge->m_lineWidth != 1) return IDCANCEL;
    bridge->m_boxMode = 2;
    bridge->m_lineWidth = 3.5;
    return IDOK;
  });
  // Cleared first so that the last check means something: a handler found after the command could
  // have come only from the command itself.
  core::SetFunctionKeyHandler(nullptr);
  EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
  EXPECT_EQ(Puts(), Expected({{u"BoxMode", 2}, {u"BridgeLineWidth", 3.5}}));
  EXPECT_EQ(Caption(u"InputMode"), u"before");
  EXPECT_EQ(core::CurrentFunctionKeyHandler(), nullptr);
}

TEST_F(DrawingMethodCommands, LengthsOpenWithinTheirConvertedLimits) {
  // The unit is ten times the millimetre: 0.5 and 100 mm are 5 and 1000,
  // rounded up (kind 1) and down (kind 2); a length is rounded to the
  // nearest (kind 0). The rail width's limits are 1 and 10 mm.
  struct Case {
    int16_t mode;
    const char16_t* member;
    double stored;
    double shown;
  };
  // For the text margin, 0.5 mm becomes 5 and is rounded up to 5.001, so the stored 3 opens as
  // 5.001; 2000 is above the upper limit and opens as 1000.002; 40 lies between and is kept. NaN
  // compares false with everything, so the result depends on how the clamp is written: a test for
  // "greater than the upper limit" would let it through.
  const Case cases[] = {
      {207, u"SpFigTextMargin", 3, 5.001},
      {207, u"SpFigTextMargin", 2000, 1000.002},
      {207, u"SpFigTextMargin", 40, 40},
      {241, u"RailLineWidth", 5, 10.001},
      {241, u"RailLineWidth", 150, 100.002},
      {241, u"RailLineWidth", 50, 50},
      {240, u"ParaLineWidth", 4000, 1000.002},
      {141, u"RoundCornerLength", 1, 5.001},
      // A length that is not a number is no length at most the upper limit.
      {207, u"SpFigTextMargin", std::numeric_limits<double>::quiet_NaN(), 1000.002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.stored));
    editMode = c.mode;
    input->Property(c.member, bindingtest::DoubleValue(c.stored));
    // Stays at -1, a value no case expects, if the dialog that opens is none of the four types
    // below.
    double shown = -1;
    Answer([&](CDialog& dialog) -> INT_PTR {
      // Each dialog keeps its length in a field of its own, so the type of the dialog that came up
      // decides which one is read.
      if (auto* balloon = dynamic_cast<core::CBoxBalloonMethodDialog*>(&dialog)) {
        shown = balloon->m_textMargin;
      } else if (auto* rail = dynamic_cast<core::CRailLineMethodDialog*>(&dialog)) {
        shown = rail->m_lineWidth;
      } else if (auto* parallel = dynamic_cast<core::CParallelLineMethodDialog*>(&dialog)) {
        shown = parallel->m_lineWidth;
      } else if (auto* rounded = dynamic_cast<core::CRoundedBoxMethodDialog*>(&dialog)) {
        shown = rounded->m_length;
      }
      return IDCANCEL;
    });
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    EXPECT_DOUBLE_EQ(shown, c.shown);
    // Puts the member back to its starting value so that an out-of-range length doesn't carry over
    // into the next case.
    input->Property(c.member, bindingtest::DoubleValue(1));
  }
}

// Guidance after a cancel doesn't mean that anything was saved: the check of the puts at the end
// covers both loops, so modes 141, 142, 144 and 145 write nothing either.
TEST_F(DrawingMethodCommands, OnlyTheRoundedAndChamferedBoxesShowTheirGuidanceAfterACancel) {
  CancelEveryDialog();
  for (int16_t mode : {141, 142, 144, 145}) {
    SCOPED_TRACE(mode);
    editMode = mode;
    // The caption is reset for each mode, since the guidance left by the previous one would
    // satisfy the check below.
    core::ShowStatusText(u"InputMode", u"before");
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    EXPECT_NE(Caption(u"InputMode"), u"before");
  }
  for (int16_t mode : {130, 140, 150, 160, 207, 225, 226, 240, 400, 403, 412, 195, 210}) {
    SCOPED_TRACE(mode);
    editMode = mode;
    core::ShowStatusText(u"InputMode", u"before");
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    EXPECT_EQ(Caption(u"InputMode"), u"before");
  }
  EXPECT_TRUE(Puts().empty());
}

// The responder fills in the same length and corner data each time and varies just the flag. Mode
// 141 flagged gives the box mode, length 30 and the corner data 2, in that order; mode 142
// unflagged gives the box mode alone.
TEST_F(DrawingMethodCommands, TheRoundedBoxWritesItsLengthOnlyWhenTheDialogFlagsIt) {
  for (const bool flagged : {false, true}) {
    for (int16_t mode : {141, 142}) {
      SCOPED_TRACE(std::to_string(mode) + (flagged ? " flagged" : ""));
      editMode = mode;
      input->calls.clear();
      Answer([&](CDialog& dialog) -> INT_PTR {
        auto* box = dynamic_cast<core::CRoundedBoxMethodDialog*>(&dialog);
        if (!box) return IDCANCEL;
        box->m_boxMode = 2;
        box->m_length = 30;
        box->m_roundRectangleData = 2;
        box->m_lengthFlag = flagged;
        return IDOK;
      });
      EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
      std::vector<Put> expected{{u"BoxMode", 2}};
      // The corner data is expected for mode 141 alone, although the responder sets it for 142 as
      // well: a chamfered box drops it. The flagged length also goes to a different member,
      // ChamferLength instead of RoundCornerLength.
      if (mode == 141) {
        if (flagged) expected.emplace_back(u"RoundCornerLength", 30);
        expected.emplace_back(u"RoundRectangleData", 2);
      } else if (flagged) {
        expected.emplace_back(u"ChamferLength", 30);
      }
      EXPECT_EQ(Puts(), Expected(expected));
    }
  }
}

// The three details are filled in both times, so data 1 yielding a single put shows that they were
// left out on purpose, not because they were empty. With data 2 they follow it, making four puts.
TEST_F(DrawingMethodCommands, TraceDetailsAreWrittenOnlyWithTheirData) {
  for (const int16_t data : {1, 2}) {
    SCOPED_TRACE(data);
    editMode = 150;
    input->calls.clear();
    Answer([&](CDialog& dialog) -> INT_PTR {
      auto* trace = dynamic_cast<core::CTraceMethodDialog*>(&dialog);
      // One dialog class serves drawn traces and roads. For mode 150 the road flag must be clear,
      // in line with the TraceDrawing members it writes.
      if (!trace || trace->m_road) return IDCANCEL;
      trace->m_data = data;
      trace->m_precise = 3;
      trace->m_smooth = 4;
      trace->m_length = 5;
      return IDOK;
    });
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    std::vector<Put> expected{{u"TraceDrawingData", data}};
    if (data == 2) {
      expected.insert(
          expected.end(),
          {{u"TraceDrawingPrecise", 3}, {u"TraceDrawingSmooth", 4}, {u"TraceDrawingLength", 5}});
    }
    EXPECT_EQ(Puts(), Expected(expected));
  }
}

// Three dialog classes share one scheme: the circle data first, then any railway values, then the
// mode. The member that takes the mode depends on the edit mode, so 3 lands in CircleRoadMode for
// 403 but in HalfCircleRoadMode for 404 and 424.
TEST_F(DrawingMethodCommands, RoadCirclesWriteTheirDataThenTheModeMemberOfTheirEditMode) {
  struct Case {
    int16_t mode;
    std::vector<Put> puts;
  };
  const Case cases[] = {
      {403, Expected({{u"CircleRoadData", 2}, {u"CircleRoadMode", 3}})},
      {404, Expected({{u"CircleRoadData", 2}, {u"HalfCircleRoadMode", 3}})},
      {406, Expected({{u"CircleRoadData", 2}, {u"FreeCircleRoadMode", 3}})},
      {416,
       Expected({{u"CircleRoadData", 2}, {u"RailLineInterval", 7}, {u"FreeCircleRoadMode", 3}})},
      {424, Expected({{u"CircleRoadData", 2},
                      {u"PrivateRailInterval", 8},
                      {u"PrivateRailWidth", 9},
                      {u"HalfCircleRoadMode", 3}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    for (const char16_t* member : {u"CircleRoadMode", u"FreeCircleRoadMode"}) {
      input->Property(member, LongValue(1));
    }
    // The half-circle member holds 6 while the other two hold 1, so the mode shown in the dialog
    // tells whether it was read from the half-circle member. The three are stored again for each
    // case because the previous one wrote a 3.
    input->Property(u"HalfCircleRoadMode", LongValue(6));
    editMode = c.mode;
    input->calls.clear();
    int16_t shownMode = 0;
    Answer([&](CDialog& dialog) -> INT_PTR {
      if (auto* road = dynamic_cast<core::CCircleMethodDialog*>(&dialog)) {
        // The same circle dialog class also has a non-road form, so the flag is checked before its
        // answer is counted.
        if (!road->m_road) return IDCANCEL;
        shownMode = road->m_circleMode;
        road->m_circleMode = 3;
        road->m_circleData = 2;
      } else if (auto* rail = dynamic_cast<core::CRailwayCircleMethodDialog*>(&dialog)) {
        shownMode = rail->m_circleMode;
        rail->m_circleMode = 3;
        rail->m_circleData = 2;
        rail->m_railInterval = 7;
      } else if (auto* rail = dynamic_cast<core::CPrivateRailwayCircleMethodDialog*>(&dialog)) {
        shownMode = rail->m_circleMode;
        rail->m_circleMode = 3;
        rail->m_circleData = 2;
        rail->m_privateInterval = 8;
        rail->m_privateWidth = 9;
      } else {
        return IDCANCEL;
      }
      return IDOK;
    });
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    // Modes 404 and 424 end in 4 and read the half-circle member, hence 6. Modes 403, 406 and 416
    // read one of the members that hold 1.
    EXPECT_EQ(shownMode, c.mode % 10 == 4 ? 6 : 1);
    EXPECT_EQ(Puts(), c.puts);
  }
}

// The dialogs hold whole angles, cut toward zero: 30.9 shows as 30, 20.7 as 20 and -15.5 as -15,
// where rounding down would give -16. The stored box mode 2 shows as 1, since the solids count it
// from zero, and the answer 0 is written back unchanged.
TEST_F(DrawingMethodCommands, SolidsShowWholeAnglesAndTakeThemBackAsReals) {
  struct Case {
    int16_t mode;
    std::vector<int32_t> shown;  // box mode, two angles, side count
    std::vector<Put> puts;
  };
  // The side count reaches the dialog just for mode 213; the other two modes show 0 although 6 is
  // stored. In these three modes the angles are written before the box mode.
  const Case cases[] = {
      {211,
       {1, 30, -15, 0},
       Expected({{u"CubeRightAngle", 11}, {u"CubeLeftAngle", 12}, {u"BoxMode", 0}})},
      {213,
       {1, 45, 20, 6},
       Expected({{u"AzimuthalAngle", 11}, {u"DepressionAngle", 12}, {u"BoxMode", 0}})},
      {210,
       {1, 45, 20, 0},
       Expected({{u"AzimuthalAngle", 11}, {u"DepressionAngle", 12}, {u"BoxMode", 0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    input->Property(u"CubeRightAngle", bindingtest::DoubleValue(30.9));
    input->Property(u"CubeLeftAngle", bindingtest::DoubleValue(-15.5));
    input->Property(u"AzimuthalAngle", bindingtest::DoubleValue(45.2));
    input->Property(u"DepressionAngle", bindingtest::DoubleValue(20.7));
    input->Property(u"PrismSide", LongValue(6));
    input->Property(u"BoxMode", LongValue(2));
    editMode = c.mode;
    input->calls.clear();
    std::vector<int32_t> shown;
    Answer([&](CDialog& dialog) -> INT_PTR {
      auto* solid = dynamic_cast<core::CSolidMethodDialog*>(&dialog);
      if (!solid) return IDCANCEL;
      // Type 2 is the one that mode 211 opens with, and it works on the cube angles; the other two
      // modes use the azimuthal and depression angles.
      const bool cube = solid->m_type == 2;
      shown = {solid->m_boxMode, cube ? solid->m_cubeRightAngle : solid->m_azimuthalAngle,
               cube ? solid->m_cubeLeftAngle : solid->m_depressionAngle, solid->m_prismSide};
      // Both pairs of angles are set alike, so the expected puts also show that the pair not
      // belonging to the mode is left unwritten.
      solid->m_cubeRightAngle = solid->m_azimuthalAngle = 11;
      solid->m_cubeLeftAngle = solid->m_depressionAngle = 12;
      solid->m_boxMode = 0;
      return IDOK;
    });
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Puts(), c.puts);
  }
}

// Follows the attributes through a full round: the style's getter supplies 42, the sheet shows it,
// the user changes it to 43 and the setter receives that. Neither number touches the input setup,
// so the test reads the setter's argument instead of Puts().
TEST_F(DrawingMethodCommands, TheTextFrameSheetTakesTheStylesAttributesAndGivesThemBack) {
  editMode = 120;
  // The getter returns its data through its first argument, a by-reference value, and uses its
  // result just to report success. The handler therefore has to write through the reference;
  // setting the result alone would leave the sheet without the 42.
  style->On(u"GetTextFrameAttr", [](const std::vector<const SprValue*>& args, SprValue* result) {
    // Fills the caller's value through the reference it was given.
    auto* target = static_cast<shared::ScriptValue*>(args.at(0)->payload.ref);
    target->SetLong(42);
    static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
  });
  // Starts at 0, which is neither 42 nor 43, so a setter that is not called fails the check.
  int32_t givenBack = 0;
  style->On(u"SetTextFrameAttr", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    givenBack = SprToInteger(args.at(0));
    static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
  });
  int32_t shown = 0;
  Answer([&](CDialog& dialog) -> INT_PTR {
    auto* sheet = dynamic_cast<core::CTextFrameStyleDialog*>(&dialog);
    // The sheet must have been opened with its input flag set; otherwise it is cancelled and the
    // setter gets no 43.
    if (!sheet || !sheet->m_forInput) return IDCANCEL;
    shown = sheet->m_attributes.ToLong();
    sheet->m_attributes.SetLong(43);
    return IDOK;
  });
  EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
  EXPECT_EQ(shown, 42);
  EXPECT_EQ(givenBack, 43);
  EXPECT_EQ(Caption(u"InputMode"), u"文字");
}

// The dialog receives the edit mode itself as its starting point. The start of 0 remains if
// another dialog, or none, comes up.
TEST_F(DrawingMethodCommands, TheSelectionModesOpenTheSelectionDialogWithTheirMode) {
  editMode = 350;
  int16_t start = 0;
  Answer([&](CDialog& dialog) -> INT_PTR {
    if (auto* selection = dynamic_cast<core::CSelectionDialog*>(&dialog))
      start = selection->m_start;
    return IDCANCEL;
  });
  EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
  EXPECT_EQ(start, 350);
}

// Each settings command has a single mode that it serves here: 3568 opens dialog 109 in mode 291,
// and 3689 opens dialog 117 in mode 292. Swapping the two modes gives a beep and no dialog, as do
// the unrelated modes 140 and 0.
TEST_F(DrawingMethodCommands, RoundAndChamferSettingsBeepOutsideTheirModes) {
  struct Case {
    uint32_t command;
    int16_t mode;
    UINT dialog;  // 0: none, a beep
  };
  const Case cases[] = {{3568, 291, 109}, {3568, 292, 0}, {3568, 140, 0},
                        {3689, 292, 117}, {3689, 291, 0}, {3689, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " in " + std::to_string(c.mode));
    editMode = c.mode;
    std::vector<UINT> runs;
    Answer([&](CDialog& dialog) -> INT_PTR {
      runs.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return IDCANCEL;
    });
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    // A case with dialog 0 expects an empty list, so a dialog that opens along with the beep would
    // fail as well.
    EXPECT_EQ(runs, c.dialog ? std::vector<UINT>{c.dialog} : std::vector<UINT>{});
    EXPECT_EQ(BwMessageBeepCount(), beeps + (c.dialog ? 0 : 1));
  }
}

// The insert way travels from ArrowInsWay to the dialog and back. It is read from the change-arrow
// style object and not from the input setup, so the result is checked on that fake. Opening with
// type 0 and the stored 1 is a condition for the OK.
TEST_F(DrawingMethodCommands, TheArrowAdditionSettingsWorkOnTheSelectionsArrows) {
  Answer([](CDialog& dialog) -> INT_PTR {
    auto* add = dynamic_cast<core::CArrowAddDialog*>(&dialog);
    if (!add || add->m_type != 0 || add->m_insertWay != 1) return IDCANCEL;
    add->m_insertWay = 2;
    return IDOK;
  });
  EXPECT_EQ(core::RunCommand(3548), shared::kCommandDone);
  EXPECT_EQ(arrows->Get(u"ArrowInsWay").ToLong(), 2);
}

// Two checks of the caption after OK: the figure modes are compared with what ShowInputGuidance
// puts up for their command, the roads and railways with fixed names.
TEST_F(DrawingMethodCommands, AfterOkTheGuidanceOfTheModesCommandIsShown) {
  // The figure modes show the guidance of their edit mode's command, as the
  // command itself shows it.
  Answer([](CDialog&) -> INT_PTR { return IDOK; });
  for (const int16_t mode : {130, 132, 140, 221, 150, 161, 192, 207, 208, 220, 223,
                             225, 226, 240, 241, 195, 200, 211, 215, 231, 246, 244}) {
    SCOPED_TRACE(mode);
    core::ShowStatusText(u"InputMode", u"none");
    // The expected text is fetched by showing it once through the mode's own command, so this test
    // needs no copy of the wording.
    core::ShowInputGuidance(static_cast<uint32_t>(core::CommandForEditMode(mode)));
    const std::u16string expected = Caption(u"InputMode");
    // If the lookup had put up no text, the caption would still read "none" and there would be
    // nothing to compare with, so the test stops here.
    ASSERT_NE(expected, u"none");
    editMode = mode;
    // The caption now holds the very text that is expected, so it has to be overwritten before the
    // command runs; otherwise a command that shows nothing would pass.
    core::ShowStatusText(u"InputMode", u"before");
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    EXPECT_EQ(Caption(u"InputMode"), expected);
  }
  // The roads, railways and private railways name their kind.
  const std::pair<int16_t, const char16_t*> roads[] = {
      {400, u"直線道路"},      {402, u"曲線道路"},   {403, u"全円道路"},      {404, u"半円道路"},
      {405, u"1/4楕円道路"},   {406, u"円弧道路"},   {410, u"直線鉄道線"},    {412, u"曲線鉄道線"},
      {413, u"全円鉄道線"},    {414, u"半円鉄道線"}, {415, u"1/4楕円鉄道線"}, {416, u"円弧鉄道線"},
      {420, u"直線私鉄線"},    {422, u"曲線私鉄線"}, {423, u"全円私鉄線"},    {424, u"半円私鉄線"},
      {425, u"1/4楕円私鉄線"}, {426, u"円弧私鉄線"}};
  // The OK responder set at the start of the test is still in force. The tens digit of the mode
  // gives the kind and the last digit the shape: 403, 413 and 423 are the full circle as road,
  // railway and private railway.
  for (const auto& [mode, name] : roads) {
    SCOPED_TRACE(mode);
    editMode = mode;
    core::ShowStatusText(u"InputMode", u"before");
    EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
    EXPECT_EQ(Caption(u"InputMode"), name);
  }
}

}  // namespace

namespace {

// After OK, each edit mode writes exactly its members, in its order, and
// each member gets back the value it was read as (the dialog answers
// unchanged; the length and width flags stay clear, the trace data is 2).
// The star and the solids count their box mode (and the star its type)
// from 0, so those come back one lower.
TEST_F(DrawingMethodCommands, EveryModeWritesItsMembersInItsOrderWithTheValuesItRead) {
  // Modes that share one dialog answer share a row. The names in fromZero are also in written;
  // they mark the members whose value is expected one lower than it was stored.
  struct Case {
    std::vector<int16_t> modes;
    std::vector<const char16_t*> written;
    std::vector<const char16_t*> fromZero;
  };
  // The order differs between near relatives and has to be kept row by row. The quarter ellipse
  // writes its mode before the circle data, the other road circles after it. Modes 210, 211, 213
  // and 214 put the angles before the box mode; 212, 215 and 216 put theirs after it. The text
  // flag comes last for 244 but before the ratio for 242 and 246. The widths of 240 and 241 are
  // absent because their flags stay clear.
  const std::vector<Case> cases = {
      {{130}, {u"LineMode"}, {}},
      {{132}, {u"LineHVMode"}, {}},
      {{140, 143, 221}, {u"BoxMode"}, {}},
      {{141, 144}, {u"BoxMode", u"RoundRectangleData"}, {}},
      {{142, 145}, {u"BoxMode"}, {}},
      {{150},
       {u"TraceDrawingData", u"TraceDrawingPrecise", u"TraceDrawingSmooth", u"TraceDrawingLength"},
       {}},
      {{160, 161, 162, 163}, {u"CircleMode", u"CircleData"}, {}},
      {{190, 191, 192, 193, 194}, {u"EllipseMode", u"EllipseData", u"EllipseRotate"}, {}},
      {{207},
       {u"BoxMode", u"RCallOutJetWidth", u"RCallOutJetRatio", u"SpFigTextMargin", u"SpFigIsText"},
       {}},
      {{208},
       {u"BoxMode", u"RRCallOutJetWidth", u"RRCallOutJetRatio", u"RRCallOutChamferLength",
        u"SpFigTextMargin", u"SpFigIsText"},
       {}},
      {{209}, {u"BoxMode", u"ECallOutJetDeg", u"SpFigTextMargin", u"SpFigIsText"}, {}},
      {{220}, {u"BoxMode", u"ParallelAngle1", u"ParallelAngle2"}, {}},
      {{222}, {u"BoxMode", u"TrapezoidRatio"}, {}},
      {{223}, {u"BoxMode", u"PolygonSide"}, {}},
      {{224}, {u"BoxMode", u"CrossRatioX", u"CrossRatioY"}, {}},
      {{225}, {u"BoxMode", u"StarType", u"StarPointNum", u"StarRange"}, {u"BoxMode", u"StarType"}},
      {{226}, {u"BoxMode", u"SpiralWay", u"SpiralCount"}, {}},
      {{227}, {u"BoxMode", u"BridgeLineWidth"}, {}},
      {{240}, {u"BoxMode", u"ParaLineNum"}, {}},
      {{241}, {u"BoxMode", u"RailLineInterval"}, {}},
      {{400}, {u"LineRoadMode"}, {}},
      {{402}, {u"TraceRoadData", u"TraceRoadPrecise", u"TraceRoadSmooth", u"TraceRoadLength"}, {}},
      {{403}, {u"CircleRoadData", u"CircleRoadMode"}, {}},
      {{404}, {u"CircleRoadData", u"HalfCircleRoadMode"}, {}},
      {{406}, {u"CircleRoadData", u"FreeCircleRoadMode"}, {}},
      {{405}, {u"QuarterEllipseRoadMode", u"CircleRoadData", u"EllipseRoadRotate"}, {}},
      {{410}, {u"LineRoadMode", u"RailLineInterval"}, {}},
      {{412},
       {u"TraceRoadData", u"RailLineInterval", u"TraceRoadPrecise", u"TraceRoadSmooth",
        u"TraceRoadLength"},
       {}},
      {{413}, {u"CircleRoadData", u"RailLineInterval", u"CircleRoadMode"}, {}},
      {{414}, {u"CircleRoadData", u"RailLineInterval", u"HalfCircleRoadMode"}, {}},
      {{416}, {u"CircleRoadData", u"RailLineInterval", u"FreeCircleRoadMode"}, {}},
      {{415},
       {u"QuarterEllipseRoadMode", u"CircleRoadData", u"EllipseRoadRotate", u"RailLineInterval"},
       {}},
      {{420}, {u"LineRoadMode", u"PrivateRailInterval", u"PrivateRailWidth"}, {}},
      {{422},
       {u"TraceRoadData", u"PrivateRailInterval", u"PrivateRailWidth", u"TraceRoadPrecise",
        u"TraceRoadSmooth", u"TraceRoadLength"},
       {}},
      {{423},
       {u"CircleRoadData", u"PrivateRailInterval", u"PrivateRailWidth", u"CircleRoadMode"},
       {}},
      {{424},
       {u"CircleRoadData", u"PrivateRailInterval", u"PrivateRailWidth", u"HalfCircleRoadMode"},
       {}},
      {{426},
       {u"CircleRoadData", u"PrivateRailInterval", u"PrivateRailWidth", u"FreeCircleRoadMode"},
       {}},
      {{425},
       {u"QuarterEllipseRoadMode", u"CircleRoadData", u"EllipseRoadRotate", u"PrivateRailInterval",
        u"PrivateRailWidth"},
       {}},
      {{195, 196}, {u"BoxMode", u"BracketType", u"BracketRatio"}, {}},
      {{203, 204}, {u"BoxMode", u"BracketType", u"ParenthesisRatio"}, {}},
      {{199, 200}, {u"BoxMode", u"BracketType", u"BraceRatio", u"BraceBreath"}, {}},
      {{210, 213, 214}, {u"AzimuthalAngle", u"DepressionAngle", u"BoxMode"}, {u"BoxMode"}},
      {{211}, {u"CubeRightAngle", u"CubeLeftAngle", u"BoxMode"}, {u"BoxMode"}},
      {{212}, {u"BoxMode", u"InclinationAngle"}, {u"BoxMode"}},
      {{215, 216}, {u"BoxMode", u"DepressionAngle"}, {u"BoxMode"}},
      {{230, 231, 232, 233, 234, 235}, {u"BoxMode", u"SpArrowLength", u"SpArrowWidth"}, {}},
      {{242},
       {u"BoxMode", u"BracketType", u"BracketWidth", u"SpFigTextMargin", u"SpFigIsText",
        u"BracketRatio"},
       {}},
      {{246},
       {u"BoxMode", u"BracketType", u"BracketWidth", u"SpFigTextMargin", u"SpFigIsText",
        u"ParenthesisRatio"},
       {}},
      {{244},
       {u"BoxMode", u"BracketType", u"BracketWidth", u"SpFigTextMargin", u"BraceRatio",
        u"BraceBreath", u"SpFigIsText"},
       {}},
  };
  // Every member a value of its own, whole numbers so that the angles the
  // dialogs show as whole numbers come back as they were, and lengths well
  // inside their limits.
  // Written back before each mode: a mode's own puts change them.
  std::vector<Put> stored;
  // Gives each member a number from 20 upward, so a value written to the wrong member is noticed:
  // LineMode gets 20, BoxMode 21, CircleMode 22. The two trace data members are held at 2 and use
  // up no number, because the trace details are written just with that value.
  auto store = [&] {
    stored.clear();
    int next = 20;
    for (const char16_t* name : kWholeMembers) {
      // The names are compared as string views so that the text counts; comparing the bare
      // pointers would depend on how the literals are placed in memory.
      const int value = name == std::u16string_view(u"TraceDrawingData") ||
                                name == std::u16string_view(u"TraceRoadData")
                            ? 2
                            : next++;
      input->Property(name, LongValue(value));
      stored.emplace_back(name, value);
    }
    for (const char16_t* name : kRealMembers) {
      input->Property(name, bindingtest::DoubleValue(next));
      stored.emplace_back(name, next++);
    }
  };
  // Looks up the number a member was given in the last store(). An unknown name is reported
  // without ending the test, since the function has to return a value and gtest's fatal checks
  // work just in functions that return nothing.
  auto storedValue = [&](std::u16string_view name) {
    for (const Put& put : stored) {
      if (put.first == name) return put.second;
    }
    ADD_FAILURE() << "no stored member";
    return 0.0;
  };
  // Leaves the dialog's fields alone, so whatever is written is what the command itself loaded
  // into the dialog.
  Answer([](CDialog&) -> INT_PTR { return IDOK; });
  for (const Case& c : cases) {
    for (const int16_t mode : c.modes) {
      SCOPED_TRACE(mode);
      editMode = mode;
      store();
      // Drops the puts of the previous mode, so that Puts() holds just those of this one.
      input->calls.clear();
      EXPECT_EQ(core::RunCommand(2154), shared::kCommandDone);
      std::vector<Put> expected;
      for (const char16_t* name : c.written) {
        double value = storedValue(name);
        // For the star, BoxMode is stored as 21 and StarType as 38, so 20 and 37 are expected
        // back, while StarPointNum returns as the 37 it was stored with. For mode 211 the angles
        // come back as 78 and 79, followed by the box mode 20.
        for (const char16_t* lower : c.fromZero) {
          if (std::u16string_view(lower) == name) value -= 1;
        }
        expected.emplace_back(name, value);
      }
      EXPECT_EQ(Puts(), Expected(expected));
    }
  }
}

}  // namespace
