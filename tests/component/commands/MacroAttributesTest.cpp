// Attributes from macros: the change objects the selection commands fill,
// the current attributes new figures take, and the attributes of figure
// data values, with the macro's user line styles, patterns and gradations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/AttributeDocument.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravEvents.h"
#include "bwfdm/FdmStore.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "interaction/SelectionRecords.h"
#include "shared/FigureKind.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "MacroViewFixture.h"
#include "RecordingScriptObject.h"
#include "RouteEventSink.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/UserPattern.h"
#include "bwoleutl/OleUtlSinks.h"
#include "shared/ByteOrder.h"

namespace {

using Kind = MacroCommandArgs::UserObjectKind;
// Many tests run a command with nothing selected and expect this code. It tells nothing about what
// was written before the refusal, so the change objects are checked separately.
constexpr uint32_t kNoSelection = 0x2020B21;
constexpr uint32_t kBadArgument = 0x2020BE9;
constexpr uint32_t kMissingArgument = 0x2020BEC;

// A macro's user object with text or number members.
IScriptObject* UserObject(
    std::initializer_list<std::pair<const char16_t*, MacroArgValue>> members) {
  // The caller gets the one reference to this object. Passing it to WithUser gives that reference
  // up.
  IScriptObject* object = NewScriptRecordObject();
  for (const auto& [name, value] : members) {
    // A member that is not a text has to be an int32_t; for another type, such as a real, std::get
    // throws.
    if (auto* text = std::get_if<std::u16string>(&value.value)) {
      MacroViewTest::PutMember(object, name, shared::ScriptArg::InitWideString(text->c_str()));
    } else {
      MacroViewTest::PutMember(object, name,
                               shared::ScriptArg::InitLong(std::get<int32_t>(value.value)));
    }
  }
  return object;
}

// Gives the argument object a user object of kind and number.
auto WithUser(Kind kind, int16_t n, IScriptObject* object) {
  // Run calls this with the command's arguments before the command works on them. It drops the
  // test's reference after handing the object over, so the callable serves one run, and a further
  // run needs a new object.
  return [kind, n, object](MacroCommandArgs* args, MacroCommandResult*) {
    args->SetUserObject(kind, n, object);
    object->Release();
  };
}

// The application's attribute objects as they were, put back after a test
// (the application keeps them for every document).
template <class T>
struct KeptAttributes {
  // Points to the application's own object, which is not owned here and has to outlive this one.
  T* live;
  HeldObject<T> kept;
  // The copy passed in serves as storage: kept takes charge of it and is then filled with the
  // present values.
  KeptAttributes(T* object, T* copy) : live(object), kept(copy) { kept->CopyFrom(*object); }
  // Writes the values back through live, so it has to run while the object behind that pointer
  // still exists.
  ~KeptAttributes() { live->CopyFrom(*kept); }
};

// Fixture for the attribute commands. It saves the eight current and change attribute objects
// before a test and restores them afterwards, and can stand in for the core's settings function.
class MacroAttributesTest : public MacroViewTest {
 protected:
  void SetUp() override {
    MacroViewTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone. Going on would use a
    // document that may not be there.
    if (HasFatalFailure()) return;
    CDravDoc* d = Doc();
    // Each kind is saved twice: the current object that new figures take, and the change object
    // that the selection commands fill.
    borders_.emplace_back(d->GetBorder(1), CreateBorderObject(d));
    borders_.emplace_back(d->GetChangeBorder(), CreateBorderObject(d));
    interiors_.emplace_back(d->GetInterior(), CreateInteriorObject(d));
    interiors_.emplace_back(d->GetChangeInterior(), CreateInteriorObject(d));
    dots_.emplace_back(d->GetDotAppearance(), CreateDotAppearanceObject(d));
    dots_.emplace_back(d->GetChangeDotAppearance(), CreateDotAppearanceObject(d));
    arrows_.emplace_back(d->GetArrowStyle(), new CArrowStyle);
    arrows_.emplace_back(d->GetChangeArrowStyle(), new CArrowStyle);
  }
  // The order matters: the application must drop its pointer to host, a member of this fixture,
  // and the saved values must be written back before the base class takes the document down.
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    borders_.clear();
    interiors_.clear();
    dots_.clear();
    arrows_.clear();
    MacroViewTest::TearDown();
  }
  // The core's old-macro settings function: answers request 19 with
  // weight and records every request.
  void HostWithDefaultWeight(double weight) {
    // The application gets a bare pointer to the fixture's member, which TearDown takes away
    // again.
    TheDravApp().SetHostScriptObject(&host);
    host.handlers[u"Drav_OldMacIF"] = [this, weight](const bindingtest::RecordedCall& call,
                                                     SprValue*) {
      // The answer goes back through the request's second argument. It may refer to another value,
      // so it is resolved first, and the const is cast off to write into it.
      auto* value = const_cast<SprValue*>(SprValueResolve(&call.args[1]));
      // Noted before the answer is written, so sentReals holds what the command sent and not the
      // weight sent back.
      sentReals.push_back(SprToReal(value));
      // Other requests, such as 77 and 80 in the tests below, are recorded and left unanswered.
      if (call.args[0].ToLong() == 19) static_cast<shared::ScriptValue*>(value)->SetDouble(weight);
    };
  }
  // The request codes in the order they were made, so a test can check that the core was asked and
  // also that it was not asked more often.
  std::vector<int32_t> HostRequests() const {
    std::vector<int32_t> codes;
    for (const auto& call : host.calls) codes.push_back(call.args[0].ToLong());
    return codes;
  }
  // A line on the page, its record.
  std::vector<uint8_t> NewLineRecord() {
    // The line runs 400 units to the right from middle. A new figure is the last on its page,
    // which is why its index is the count minus 1.
    EXPECT_EQ(Run(461, {At(middle), At({middle.x + 400, middle.y})}), 0u);
    return Figure(FiguresOnPage() - 1);
  }

  bindingtest::RecordingScriptObject host;
  // The real each request carried when it was made.
  std::vector<double> sentReals;
  // Lists, because their elements stay where they are. A growing vector would copy its elements
  // and destroy the old ones, and each destructor writes attributes back.
  std::list<KeptAttributes<CBorder>> borders_;
  std::list<KeptAttributes<CInterior>> interiors_;
  std::list<KeptAttributes<CDotAppearance>> dots_;
  std::list<KeptAttributes<CArrowStyle>> arrows_;
};

// -- Changing the selection's attributes --------------------------------

TEST_F(MacroAttributesTest, ChangeFillRefusesPattern95AndReadsUserPattern2For1001) {
  CInterior* change = Doc()->GetChangeInterior();
  // Known values, so that a write made before the argument checks would show.
  change->m_fillStyle = 7;
  change->m_interiorType = 0;
  // 95 and 999 lie between the preset patterns and the user patterns, which start at 1000: user
  // pattern n has the number 999 + n.
  EXPECT_EQ(Run(56, {int32_t{1}, int32_t{95}}), kBadArgument);
  EXPECT_EQ(change->m_fillStyle, 7) << "nothing written before the checks pass";
  EXPECT_EQ(Run(56, {int32_t{1}, int32_t{999}}), kBadArgument);

  // Eight hexadecimal bytes, one for each row of the 8-dot bitmap.
  IScriptObject* pattern = UserObject({{u"Pattern8", u"FF,81,81,81,81,81,81,FF"}});
  // Nothing is selected: the fill command refuses once the change interior
  // is written.
  EXPECT_EQ(Run(56, {int32_t{2}, int32_t{1001}}, WithUser(Kind::kPattern, 2, pattern)),
            kNoSelection);
  // A user pattern leaves the preset number at 0; its dots lie in UserPattern.
  EXPECT_EQ(change->Pattern().m_patternStyle, 0);
  // The first argument is the fill style, stored as given, here 2.
  EXPECT_EQ(change->m_fillStyle, 2);
  const CUserPattern& user = change->Pattern().UserPattern();
  EXPECT_EQ(user.m_flags, 1) << "only the 8-dot bitmap";
  EXPECT_EQ(user.m_pattern8[0], 0xFF);
  EXPECT_EQ(user.m_pattern8[1], 0x81);
  EXPECT_EQ(change->m_interiorType, CInterior::kPatternInterior)
      << "a pattern without a kind fills with it";

  // 1002 - 999 = 3, and no user object of that number was handed over, so the pattern is a bad
  // argument.
  EXPECT_EQ(Run(56, {int32_t{1}, int32_t{1002}}), kBadArgument) << "no user pattern 3";
}

TEST_F(MacroAttributesTest, AUserPatternTextTooShortForItsRowsIsRefusedAndNothingCopied) {
  CInterior* change = Doc()->GetChangeInterior();
  // Markers for the old contents: preset 5 and a first row of 0x3C that none of the texts below
  // contains.
  change->Pattern().m_patternStyle = 5;
  change->Pattern().UserPattern().m_pattern8[0] = 0x3C;
  // The 16-dot text ends one row early: reading on would pass its end.
  IScriptObject* pattern =
      UserObject({{u"Pattern8", u"FF,81,81,81,81,81,81,FF"}, {u"Pattern16", u"FFFF,8001,8001"}});
  // The 8-dot text would be accepted by itself. The short 16-dot text refuses the pattern as a
  // whole, so all texts are checked before a row is copied.
  EXPECT_EQ(Run(56, {int32_t{1}, int32_t{1001}}, WithUser(Kind::kPattern, 2, pattern)),
            kBadArgument);
  EXPECT_EQ(change->Pattern().UserPattern().m_pattern8[0], 0x3C) << "not even the 8-dot rows";

  // The same rule for 406, which writes the current interior and not the change interior.
  CInterior* current = Doc()->GetInterior();
  current->Pattern().m_patternStyle = 5;
  current->Pattern().UserPattern().m_pattern8[0] = 0x3C;
  // A new object, as the callback of the run before gave up the reference to the first one.
  pattern = UserObject({{u"Pattern8", u"FF,81,81,81,81,81,81,FF"}, {u"Pattern24", u"FF"}});
  EXPECT_EQ(Run(406, {int32_t{1001}}, WithUser(Kind::kPattern, 2, pattern)), kBadArgument);
  EXPECT_EQ(current->Pattern().UserPattern().m_pattern8[0], 0x3C);
  // The preset number is kept along with the rows, so the refused pattern leaves no half-changed
  // state.
  EXPECT_EQ(current->Pattern().m_patternStyle, 5);
}

TEST_F(MacroAttributesTest, HidingTheFrameAppliesTheInvisibleLineBeforeTheFill) {
  CBorder* border = Doc()->GetChangeBorder();
  CInterior* change = Doc()->GetChangeInterior();
  // Stays 7 through the first two runs and shows in which of them the fill is reached. The three
  // runs build on each other, as each finds the border the one before left.
  change->m_fillStyle = 7;
  // Frame 0: the line command runs first and refuses the empty selection,
  // before the fill is written.
  EXPECT_EQ(Run(56, {int32_t{1}, int32_t{4}, MacroArgValue(), MacroArgValue(), int32_t{0}}),
            kNoSelection);
  EXPECT_EQ(border->m_lineStyle, 0);
  // The invisible line is style 0 with a user line style of length 1 and no dot set: two bytes of
  // length followed by four of dots.
  EXPECT_EQ(shared::ReadU16LE(border->m_userLineStyle), 1);
  EXPECT_EQ(shared::ReadU32LE(border->m_userLineStyle + 2), 0u);
  EXPECT_EQ(border->m_color, 0xFFFFFFFFu);
  // -1 marks a weight that is to stay as it is, and the colour of all ones beside it does the
  // same, so hiding the frame alters neither.
  EXPECT_EQ(border->m_weight, -1.0);
  EXPECT_EQ(change->m_fillStyle, 7) << "the fill is not written yet";
  // Frame 1 over the invisible line gives it a visible line, again first.
  EXPECT_EQ(Run(56, {int32_t{1}, int32_t{4}, MacroArgValue(), MacroArgValue(), int32_t{1}}),
            kNoSelection);
  // The border was still the invisible line of the first run, so frame 1 had a line to apply, and
  // that step was refused before the fill.
  EXPECT_EQ(border->m_lineStyle, 1);
  EXPECT_EQ(change->m_fillStyle, 7);
  // With a visible frame the fill is written and its command refuses.
  EXPECT_EQ(Run(56, {int32_t{1}, int32_t{4}, MacroArgValue(), MacroArgValue(), int32_t{1}}),
            kNoSelection);
  // Same arguments as the second run, but the border now has style 1. No line has to be applied,
  // and the command reaches the fill.
  EXPECT_EQ(change->m_fillStyle, 1);
  EXPECT_EQ(change->Pattern().m_patternStyle, 4);
  EXPECT_EQ(change->m_displayFrame, 1);
}

TEST_F(MacroAttributesTest, TheCommandSetsGradationTakesTransitionArraysOfEqualLength) {
  using Array = MacroArgValue::Array;
  // The six required values in order: type, centre x, centre y, angle, centre colour and border
  // colour.
  const std::vector<MacroArgValue> six = {int32_t{2}, int32_t{30},   int32_t{40},
                                          45.9,       int32_t{0xFF}, int32_t{0xFF00}};
  // Puts the optional position and colour arrays behind the six required values.
  auto with = [&](std::vector<MacroArgValue> more) {
    std::vector<MacroArgValue> all = six;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  EXPECT_EQ(Run(55, {int32_t{2}, int32_t{30}}), kMissingArgument);
  // Three positions against four colours: the arrays are read in pairs, so their lengths have to
  // match.
  EXPECT_EQ(Run(55, with({Array{int32_t{10}, int32_t{20}, int32_t{30}},
                          Array{int32_t{1}, int32_t{2}, int32_t{3}, int32_t{4}}})),
            kBadArgument);
  EXPECT_EQ(Run(55, with({Array{int32_t{10}}})), kMissingArgument) << "a lone array";
  // Leaves one stop in the command set's gradation, which the run with six arguments below has to
  // clear.
  EXPECT_EQ(Run(55, with({Array{int32_t{10}}, Array{int32_t{5}}})), 0u);
  ASSERT_EQ(Run(55, six), 0u);
  // Fill gradation 0 takes the command set's gradation.
  CGradation& taken = Doc()->GetChangeInterior()->Gradation();
  // A stop planted in the target. Finding the list empty afterwards shows that the gradation was
  // replaced and not merged.
  taken.m_colorList = {{50, 7}};
  EXPECT_EQ(Run(56, {int32_t{1}, MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(),
                     int32_t{1}, int32_t{0}}),
            kNoSelection);
  EXPECT_TRUE(taken.m_colorList.empty()) << "six arguments leave no transition colours";
  EXPECT_EQ(taken.m_gradationType, 2);
  EXPECT_EQ(taken.m_centerX, 30);
  EXPECT_EQ(taken.m_centerY, 40);
  // The angle 45.9 is cut to 45, not rounded to 46.
  EXPECT_EQ(taken.m_slantAngle, 45);
  EXPECT_EQ(taken.m_centerColor, 0xFFu);
  EXPECT_EQ(taken.m_borderColor, 0xFF00u);
  EXPECT_EQ(Doc()->GetChangeInterior()->m_interiorType, CInterior::kGradationInterior);
}

TEST_F(MacroAttributesTest, ChangeLineTakesTheCoresDefaultWeightForIndex5WithoutMillimetres) {
  // 1.3 is not one of the preset weights, so finding it in the border shows that it came from the
  // core.
  HostWithDefaultWeight(1.3);
  CBorder* border = Doc()->GetChangeBorder();
  // 6 and -2 are refused as line styles, before the core is asked for anything, as the single
  // request below shows.
  EXPECT_EQ(Run(58, {int32_t{6}}), kBadArgument);
  EXPECT_EQ(Run(58, {int32_t{-2}}), kBadArgument);
  EXPECT_EQ(Run(58, {int32_t{2}, int32_t{5}}), kNoSelection) << "the apply command's refusal";
  EXPECT_EQ(border->m_weight, 1.3);
  EXPECT_EQ(border->m_lineStyle, 2);
  EXPECT_EQ(HostRequests(), std::vector<int32_t>{19});
  // Millimetres given with index 5 take the place of the core's 1.3.
  EXPECT_EQ(Run(58, {int32_t{2}, int32_t{5}, 2.5, int32_t{0x123}}), kNoSelection);
  EXPECT_EQ(border->m_weight, 2.5);
  EXPECT_EQ(border->m_color, 0x123u);
  // A user line style: its length and its dots, every character but "0".
  IScriptObject* style = UserObject({{u"Length", int32_t{6}}, {u"Pattern", u"110x00"}});
  // User line style n has the number 99 + n, so 101 asks for the object handed over as number 2.
  EXPECT_EQ(Run(58, {int32_t{101}}, WithUser(Kind::kLineStyle, 2, style)), kNoSelection);
  // Style 0 means that the user line style counts: its length is in the first two bytes, and the
  // dots start at the third.
  EXPECT_EQ(border->m_lineStyle, 0);
  EXPECT_EQ(shared::ReadU16LE(border->m_userLineStyle), 6);
  EXPECT_EQ(border->m_userLineStyle[2], 0xD0);
  EXPECT_EQ(Run(58, {int32_t{102}}), kBadArgument) << "no user line style 3";
}

TEST_F(MacroAttributesTest, ChangeDotAppearanceWritesLeftOutValuesAsUnchanged) {
  CDotAppearance* dot = Doc()->GetChangeDotAppearance();
  // 10 is one past the highest dot style, 9, which 187 accepts further down.
  EXPECT_EQ(Run(53, {int32_t{10}}), kBadArgument);
  EXPECT_EQ(Run(53, {int32_t{3}, MacroArgValue(), int32_t{0xFF}}), kNoSelection);
  EXPECT_EQ(dot->m_dotStyle, 3);
  // The weight was left out of the call. -1 tells the apply step to keep each figure's own weight.
  EXPECT_EQ(dot->m_weight, -1);
  EXPECT_EQ(dot->m_color, 0xFFu);
}

TEST_F(MacroAttributesTest, ArrowsNeedAVertexOrAPointAndOneSelectedFigure) {
  // Two lines, so that selecting everything at the end gives more than the one figure that 5
  // accepts.
  NewLineRecord();
  NewLineRecord();
  EXPECT_EQ(commands->GetArrowSide(), 1);
  EXPECT_EQ(Run(5, {int32_t{5}, int32_t{1}}), kBadArgument) << "side 1 to 4";
  // Side 3 is valid and is stored before the missing vertex is noticed, so a refused run can still
  // change the side. The refused side 5 above is not stored.
  EXPECT_EQ(Run(5, {int32_t{3}}), kBadArgument) << "neither vertex nor point";
  EXPECT_EQ(commands->GetArrowSide(), 3) << "the side is kept";
  // A left-out side falls back on the one kept from the run before, here 3.
  EXPECT_EQ(Run(5, {}), kBadArgument) << "the kept side, still no vertex";
  EXPECT_EQ(Run(5, {MacroArgValue(), int32_t{1}}), kBadArgument) << "nothing selected";
  ASSERT_GT(Doc()->GetSelectionManager()->SelectAll(), 0);
  // Too many figures has a code of its own, unlike an empty selection, which 5 reports as a bad
  // argument.
  EXPECT_EQ(Run(5, {MacroArgValue(), int32_t{1}}), 0x2020FC1u) << "two figures selected";
  EXPECT_EQ(commands->GetArrowSide(), 3);
}

// A line drawn by the macro line command and moved to plane 3; in the
// figure-edit marking mode the page's leading figure carries the
// figure-edit mark (display-flags bit 6), which the arrow keeps.
TEST_F(MacroAttributesTest, ArrowsAtAVertexMakeTheLineAnArrowWithItsPlaneAndFigureEditMark) {
  constexpr uint8_t kPlane = 3;
  constexpr uint8_t kDisplayBit6 = 0x40;
  constexpr int32_t kFigureEditMarking = 2;
  const int page = pane->GetCurrentPage();
  ASSERT_EQ(page, Doc()->GetFirstPageIndex());
  // Two passes, without and with the mark, so the last check shows both that the mark is carried
  // over and that the arrow does not set it by itself.
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked);
    while (FiguresOnPage() > 0) Doc()->DeleteFigure(page, 0);
    // The page has just been emptied, so this line is figure 0, the number used in the calls
    // below.
    std::vector<uint8_t> line = NewLineRecord();
    line[figures::kPlaneAt] = kPlane;
    // line is a copy of the stored record, so the new plane counts only once the record is put
    // back.
    ASSERT_EQ(Doc()->ReplaceFigure(page, 0, line.data()), 1);
    if (marked) {
      // The store call gets a writable copy of the page set blocks and not the document's own.
      FDMPAGESET set;
      std::copy(std::begin(Doc()->GetPageSet().blocks), std::end(Doc()->GetPageSet().blocks),
                set.blocks);
      FdmSelectEditPage(Doc()->GetStore(), &set, page);
      ASSERT_TRUE(FdmSetFigureMark(Doc()->GetStore(), 0, 1));
      // Turns the marking mode on for this pass. It has to be set while 5 runs.
      Doc()->SetFigureEditExecution(kFigureEditMarking);
    }
    CSelectionManager* selection = Doc()->GetSelectionManager();
    ASSERT_EQ(selection->ToggleFigureAndCommit(1, static_cast<int16_t>(page), 0, 0), 1);
    // Side 1 at the line's second point.
    const uint32_t raised = Run(5, {int32_t{1}, int32_t{2}});
    // Switched off before the result is asserted: a failing ASSERT leaves the test at once and
    // would leave the mode on.
    Doc()->SetFigureEditExecution(0);
    ASSERT_EQ(raised, 0u);
    // The arrow takes the line's place: the page still holds one figure, now a unit group of two
    // children.
    ASSERT_EQ(FiguresOnPage(), 1);
    const std::vector<uint8_t> arrow = Figure(0);
    ASSERT_EQ(figures::RecordKindOf(arrow.data()), shared::FigureKind::Composite);
    EXPECT_EQ(arrow[figures::kCompositeSubtypeAt], figures::kUnitGroup);
    EXPECT_EQ(ContainerChildCount(arrow.data()), 2);
    // The plane was set on the line's record and is found on the group's, so it passes from the
    // replaced figure to the new one.
    EXPECT_EQ(arrow[figures::kPlaneAt], kPlane);
    EXPECT_EQ((arrow[figures::kDisplayFlagsAt] & kDisplayBit6) != 0, marked);
  }
}

TEST_F(MacroAttributesTest, FillAtIntersectionsWritesTheInputFillAndTheGap) {
  CInputSetup* setup = Doc()->GetInputSetup();
  // The input setup is not among the objects the fixture saves, so the test keeps the gap and puts
  // it back itself.
  const int32_t gap = setup->m_hatchWidth;
  CInterior* input = Doc()->GetInterior();
  // Known input values: 1 is to be replaced by the run with code 3, while fill style 2 is to
  // survive it.
  input->m_arcFillMode = 1;
  input->m_fillStyle = 2;
  // A gap of 100.5 and the code 4 are both out of range. The gap check after them shows that
  // neither run wrote anything.
  EXPECT_EQ(Run(403, {int32_t{3}, 100.5}), kBadArgument);
  EXPECT_EQ(Run(403, {int32_t{4}}), kBadArgument);
  EXPECT_EQ(setup->m_hatchWidth, gap) << "nothing before the checks pass";
  Run(403, {int32_t{3}, 2.5, int32_t{2}, int32_t{12}, int32_t{0x55}});
  // Lengths are stored at 40 units to the millimetre: 2.5 * 40 = 100.
  EXPECT_EQ(setup->m_hatchWidth, 100) << "2.5 mm";
  EXPECT_EQ(input->m_arcFillMode, 2);
  EXPECT_EQ(input->m_fillStyle, 2) << "code 3 is no fill style";
  EXPECT_EQ(input->Pattern().m_patternStyle, 12);
  EXPECT_EQ(input->Pattern().m_color, 0x55u);
  setup->m_hatchWidth = gap;

  // Other codes fill the change interior, taking what is left out from the
  // input fill.
  input->Pattern().m_patternStyle = 33;
  input->Pattern().m_backgroundColor = 0x66;
  CInterior* change = Doc()->GetChangeInterior();
  // The pattern, background and arc fill mode are left out, so the change interior takes 33, 0x66
  // and 2 from the input fill.
  EXPECT_EQ(Run(403, {int32_t{2}}), kNoSelection);
  EXPECT_EQ(change->m_fillStyle, 2);
  EXPECT_EQ(change->Pattern().m_patternStyle, 33);
  EXPECT_EQ(change->Pattern().m_backgroundColor, 0x66u);
  EXPECT_EQ(change->m_arcFillMode, 2);
}

TEST_F(MacroAttributesTest, PointAttributesOfAFigureDataValue) {
  // Draws a point to work on. 141 then sets attributes on a figure data value and 335 reads them
  // back.
  ASSERT_EQ(Run(184, {At(middle)}), 0u);
  const std::vector<uint8_t> point = Figure(FiguresOnPage() - 1);
  Outcome set;
  Run(&set, 141, {Data(point), int32_t{7}, int32_t{3}, int32_t{0x0A0B0C}, u"D"});
  ASSERT_EQ(set.code, 0u);
  const std::vector<uint8_t> r = set.Figure();
  // Numbers are stored less 1: style 7 as 6 in the low seven bits at 6, and weight 3 as 2 at 8.
  // The colour at 10 is stored as given.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 6) & 0x7F, 6);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 8), 2);
  EXPECT_EQ(shared::ReadU32LE(r.data() + 10), 0x0A0B0Cu);
  // Byte 0 is the plane, counted from 1, so the letter D gives 4.
  EXPECT_EQ(r[0], 4);
  Outcome report;
  Run(&report, 335, {Data(r)});
  ASSERT_EQ(report.code, 0u);
  // The query adds the 1 back, so it reports the numbers the setter was given.
  EXPECT_EQ(report.Number(0), 7);
  EXPECT_EQ(report.Number(1), 3);
  EXPECT_EQ(report.Number(2), 0x0A0B0C);
  EXPECT_EQ(std::get<std::u16string>(report.Member(3)->value), u"D");
  EXPECT_EQ(Run(141, {Data(point), int32_t{10}}), kBadArgument);
  // The weight of a point is a number from 1 to 4, so 5 is refused.
  EXPECT_EQ(Run(141, {Data(point), MacroArgValue(), int32_t{5}}), kBadArgument);
  // A line record given to the point query raises the code for a figure of the wrong kind, not for
  // a bad argument.
  EXPECT_EQ(Run(335, {Data(NewLineRecord())}), 0x2020CF9u);
}

// -- The current attributes ------------------------------------------------

TEST_F(MacroAttributesTest, TheSecondHeadAngleDependsOnTheHeadStyleAndTheFirstAngle) {
  CArrowStyle* arrow = Doc()->GetArrowStyle();
  // The limits of the second angle move with the first. With style 2 and a first angle of 60, 31
  // and 150 pass while 30 and 151 are refused; with 180 and style 1, 179 passes and 180 does not.
  const struct {
    int32_t style;
    double first, second;
    uint32_t code;
  } cases[] = {{1, 180, 179, 0},
               {1, 180, 180, kBadArgument},
               {1, 180, 0.5, kBadArgument},
               {2, 60, 31, 0},
               {2, 60, 30, kBadArgument},
               {2, 60, 150, 0},
               {2, 60, 151, kBadArgument},
               {1, 60, 31, 0},
               {1, 10, 10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.first << " " << c.second);
    // 77 is no angle of the table, so finding it afterwards means that the second angle was not
    // written.
    arrow->m_headAngle2 = 77;
    // The head style is the sixth argument and the angles are the ninth and tenth; the rest are
    // left out.
    const std::vector<MacroArgValue> args = {
        MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(),
        c.style,         MacroArgValue(), MacroArgValue(), c.first,         c.second};
    EXPECT_EQ(Run(462, args), c.code);
    EXPECT_EQ(arrow->m_headAngle2, c.code ? 77 : c.second);
    // Holds for the refused rows too: 462 stores each argument as it goes, so one refused late
    // does not undo those before it.
    EXPECT_EQ(arrow->m_headAngle1, c.first) << "earlier arguments stay set";
  }
}

TEST_F(MacroAttributesTest, InputLineAttributesAreReportedWithTheArgumentsThatSetThem) {
  ASSERT_EQ(Run(462, {int32_t{3}, int32_t{4}, MacroArgValue(), int32_t{0x0000FF}, int32_t{2},
                      int32_t{2}, 5.5, 2.25, 40.0, 60.0}),
            0u);
  // 2.25 * 10 = 22.5 is cut to 22, which is why the query below reports 2.2 and not 2.25.
  EXPECT_EQ(Doc()->GetArrowStyle()->m_dotSize, 22) << "tenths, truncated";
  Outcome out;
  Run(&out, 367, {});
  ASSERT_EQ(out.code, 0u);
  // In argument order. The third value was left out of the call: 0.8 is the millimetre weight of
  // index 4.
  const double expected[] = {3, 4, 0.8, 0x0000FF, 2, 2, 5.5, 2.2, 40, 60};
  for (int16_t i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(out.Number(i), expected[i]) << i;
  EXPECT_EQ(
      Run(462, {MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(), int32_t{3}}),
      kBadArgument)
      << "arrow side 0 to 2";
}

TEST_F(MacroAttributesTest, WeightIndex5AsksTheCoreOnlyWithoutMillimetresAndTellsItOtherwise) {
  HostWithDefaultWeight(0.7);
  CBorder* border = Doc()->GetBorder(1);
  // Index 5 stands for a weight without a preset. With no millimetres given, the core supplies it
  // through request 19.
  ASSERT_EQ(Run(467, {int32_t{5}}), 0u);
  EXPECT_EQ(border->m_weight, 0.7);
  EXPECT_EQ(HostRequests(), std::vector<int32_t>{19}) << "no 77";
  ASSERT_EQ(Run(467, {int32_t{5}, 1.5}), 0u);
  EXPECT_EQ(border->m_weight, 1.5);
  // With millimetres the core is not asked again; request 77 passes it the new weight instead.
  EXPECT_EQ(HostRequests(), (std::vector<int32_t>{19, 77}));
  // The last value recorded belongs to request 77, so the core was told the 1.5 that went into the
  // border.
  EXPECT_EQ(sentReals.back(), 1.5);
  EXPECT_EQ(Run(467, {int32_t{5}, 100.5}), kBadArgument);
  EXPECT_EQ(Run(467, {int32_t{6}}), kBadArgument);
  EXPECT_EQ(Run(467, {}), kMissingArgument);
  // Indexes below 5 have fixed weights: 3 gives 0.4 without a new value in the call.
  ASSERT_EQ(Run(467, {int32_t{3}}), 0u);
  EXPECT_EQ(border->m_weight, 0.4);
}

TEST_F(MacroAttributesTest, GradationStopsKeepAscendingPositionsTheLaterOfTwoWinning) {
  using Array = MacroArgValue::Array;
  // The weight plays no part here; the host is set up so that the request made by 397 is recorded.
  HostWithDefaultWeight(0);
  CGradation& g = Doc()->GetInterior()->Gradation();
  // The stops (50, 0xA), (20, 0xB) and (50, 0xC) come out as (20, 0xB) and (50, 0xC): sorted by
  // position, with the later colour at 50 replacing the earlier one.
  ASSERT_EQ(Run(397, {int32_t{3}, 20.5, int32_t{80}, 30.0, int32_t{0x11}, int32_t{0x22},
                      Array{int32_t{50}, int32_t{20}, int32_t{50}},
                      Array{int32_t{0xA}, int32_t{0xB}, int32_t{0xC}}}),
            0u);
  ASSERT_EQ(g.m_colorList.size(), 2u);
  EXPECT_EQ(g.m_colorList[0], (TransitionColorEntry{20, 0xB}));
  EXPECT_EQ(g.m_colorList[1], (TransitionColorEntry{50, 0xC}));
  EXPECT_EQ(g.m_centerX, 21) << "rounded half away from zero";
  EXPECT_EQ(g.m_slantAngle, 30);
  EXPECT_EQ(g.m_centerColor, 0x11u);
  // One request, 80, for the whole gradation.
  EXPECT_EQ(HostRequests(), std::vector<int32_t>{80});
  // Every stop is checked before anything is stored.
  EXPECT_EQ(Run(397, {int32_t{1}, int32_t{0}, int32_t{0}, 0.0, int32_t{0}, int32_t{0},
                      Array{int32_t{10}, int32_t{100}}, Array{int32_t{1}, int32_t{2}}}),
            kBadArgument);
  // Position 10 was valid and 100 was not. The type still being 3 shows that the valid values
  // before the bad stop were not stored either.
  EXPECT_EQ(g.m_gradationType, 3);
  EXPECT_EQ(Run(397, {int32_t{1}, int32_t{0}, int32_t{0}, 0.0, int32_t{0}, int32_t{0},
                      Array{int32_t{10}}}),
            kBadArgument)
      << "one array alone";
  Outcome out;
  Run(&out, 358, {});
  ASSERT_EQ(out.code, 0u);
  EXPECT_EQ(out.Number(0), 3);
  EXPECT_EQ(out.Number(3), 30);
  const auto& elements = out.result->ArrayElements();
  // Member 6 is the position array, the seventh value of 397 counted from 0, while its elements
  // are counted from 1. Its second element is 50 after sorting.
  const std::vector<MacroSubscript> secondPosition = {int32_t{6}, int32_t{2}};
  ASSERT_EQ(elements.count(secondPosition), 1u);
  EXPECT_EQ(std::get<int32_t>(elements.at(secondPosition).value), 50);
}

TEST_F(MacroAttributesTest, InteriorPattern0TurnsTheFillOffWithoutReadingTheColour) {
  CInterior* interior = Doc()->GetInterior();
  interior->m_interiorType = CInterior::kPatternInterior;
  // A marker: pattern 0 has to leave this colour alone.
  interior->Pattern().m_color = 0x42;
  // The colour is a text: read, it would raise.
  ASSERT_EQ(Run(406, {int32_t{0}, MacroArgValue(u"red")}), 0u);
  EXPECT_EQ(interior->m_interiorType, 0);
  EXPECT_EQ(interior->Pattern().m_color, 0x42u);
  // Pattern 12 is stored, but the fifth argument, 1, makes the interior a gradation. The third
  // argument, 2, is stored as 1 and the query below adds the 1 back.
  ASSERT_EQ(Run(406, {int32_t{12}, int32_t{0x99}, int32_t{2}, int32_t{0}, int32_t{1}}), 0u);
  EXPECT_EQ(interior->m_interiorType, CInterior::kGradationInterior);
  EXPECT_EQ(interior->Pattern().m_patternStyle, 12);
  EXPECT_EQ(interior->Pattern().m_transparent, 1);
  CBorder* border = Doc()->GetBorder(1);
  // The outline argument of a fill command works on the current border, a different object from
  // the interior.
  EXPECT_EQ(border->m_lineStyle, 0) << "outline 0: no line";
  Outcome out;
  Run(&out, 361, {});
  ASSERT_EQ(out.code, 0u);
  EXPECT_EQ(out.Number(0), 12);
  EXPECT_EQ(out.Number(1), 0x99);
  EXPECT_EQ(out.Number(2), 2);
  EXPECT_EQ(out.Number(3), 0);
  EXPECT_EQ(out.Number(4), 1);
  EXPECT_TRUE(out.IsEmpty(5));
  EXPECT_EQ(Run(406, {int32_t{91}}), kBadArgument);
}

TEST_F(MacroAttributesTest, DotAppearanceRoundTripsThroughItsQuery) {
  // 9 and 4 are the highest style and weight accepted. The two refused runs after it must not
  // disturb them, as the query shows.
  ASSERT_EQ(Run(187, {int32_t{9}, int32_t{4}, int32_t{0x10}}), 0u);
  EXPECT_EQ(Run(187, {int32_t{10}}), kBadArgument);
  EXPECT_EQ(Run(187, {MacroArgValue(), int32_t{0}}), kBadArgument);
  Outcome out;
  Run(&out, 344, {});
  EXPECT_EQ(out.Number(0), 9);
  EXPECT_EQ(out.Number(1), 4);
  EXPECT_EQ(out.Number(2), 0x10);
}

TEST_F(MacroAttributesTest, EachCurrentAttributeCommandMarksItsGroupInTheAttributeNotices) {
  using Array = MacroArgValue::Array;
  // Lets the commands that talk to the core, such as 467 with index 5, find an answer.
  HostWithDefaultWeight(0.5);
  const MacroArgValue none;
  // The marks are bits: 0x1 for line, 0x2 for fill, 0x4 for dot and 0x8 for arrow attributes. 462
  // sets two of them because it covers line and arrow values.
  const struct {
    int32_t number;
    std::vector<MacroArgValue> values;
    uint16_t notices;
  } cases[] = {
      {466, {int32_t{2}}, 0x1},
      {467, {int32_t{5}}, 0x1},
      {568, {int32_t{0xFF}}, 0x1},
      {462, {none, none, none, none, int32_t{1}}, 0x1 | 0x8},
      {406, {int32_t{4}}, 0x2},
      {406, {int32_t{0}}, 0x2},
      {397,
       {int32_t{1}, int32_t{50}, int32_t{50}, 0.0, int32_t{0}, int32_t{0xFFFFFF}, Array{int32_t{5}},
        Array{int32_t{7}}},
       0x2},
      {187, {int32_t{2}}, 0x4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // Both words are emptied first, as they gather marks over several commands and would otherwise
    // show those of the row before.
    Doc()->SetAttributeNotices(0);
    Doc()->TakePendingAttributeChanges();
    ASSERT_EQ(Run(c.number, c.values), 0u);
    EXPECT_EQ(Doc()->GetAttributeNotices(), c.notices);
    EXPECT_EQ(Doc()->GetPendingAttributeChanges(), 0u) << "not the object puts' word";
  }
  // A command that fails at its last argument marks nothing.
  Doc()->SetAttributeNotices(0);
  // Line style 1 is valid, and the arrow side 3 at the end is not. The notices are marked after
  // the last argument has passed, so none is seen.
  EXPECT_EQ(Run(462, {int32_t{1}, none, none, none, int32_t{3}}), kBadArgument);
  EXPECT_EQ(Doc()->GetAttributeNotices(), 0);
}

TEST_F(MacroAttributesTest, TakingFromTheChangeSetNeedsOneSelectedFigureOfTheCommandsKind) {
  CSelectionManager* selection = Doc()->GetSelectionManager();
  const int16_t page = static_cast<int16_t>(pane->GetCurrentPage());
  // An ASSERT that fails in here leaves the lambda alone; the test itself goes on.
  auto selectOnly = [&](int figure) {
    ASSERT_EQ(selection->ToggleFigureAndCommit(1, page, figure, 0), 1);
  };
  // Three refusals have codes of their own: nothing selected here, several figures just below, and
  // a figure of another kind in the loop at the end.
  EXPECT_EQ(Run(300, {}), 0x2020E94u) << "nothing selected";
  ASSERT_EQ(Run(184, {At(middle)}), 0u);
  // Each index is noted right after drawing and stays valid because later figures are appended
  // behind it.
  const int point = FiguresOnPage() - 1;
  NewLineRecord();
  const int line = FiguresOnPage() - 1;
  ASSERT_EQ(
      Run(38, {At({middle.x, middle.y + 800}), At({middle.x + 400, middle.y + 1200}), int32_t{1}}),
      0u);
  const int fill = FiguresOnPage() - 1;
  ASSERT_GT(selection->SelectAll(), 1);
  for (int32_t number : {300, 1336, 298}) {
    EXPECT_EQ(Run(number, {}), 0x2020B35u) << number << ": more than one figure";
  }

  // The change set as the selection summary leaves it for each selected
  // figure is replaced by values of the test's own before each command.
  const auto setLine = [](CDravDoc* d) {
    CBorder* change = d->GetChangeBorder();
    change->m_lineStyle = 4;
    change->m_weight = 0.6;
    change->m_color = 0x123456;
  };
  const auto lineTaken = [](CDravDoc* d) {
    const CBorder* current = d->GetBorder(1);
    EXPECT_EQ(current->m_lineStyle, 4);
    EXPECT_EQ(current->m_weight, 0.6);
    EXPECT_EQ(current->m_color, 0x123456u);
  };
  const auto setFill = [](CDravDoc* d) {
    CInterior* change = d->GetChangeInterior();
    change->m_interiorType = CInterior::kGradationInterior;
    change->Pattern().m_patternStyle = 17;
    change->Gradation().m_centerX = 33;
  };
  const auto fillTaken = [](CDravDoc* d) {
    const CInterior* current = d->GetInterior();
    EXPECT_EQ(current->m_interiorType, CInterior::kGradationInterior);
    EXPECT_EQ(current->Pattern().m_patternStyle, 17);
    EXPECT_EQ(current->Gradation().m_centerX, 33);
  };
  const auto setDot = [](CDravDoc* d) {
    CDotAppearance* change = d->GetChangeDotAppearance();
    change->m_dotStyle = 8;
    change->m_color = 0x654321;
  };
  const auto dotTaken = [](CDravDoc* d) {
    const CDotAppearance* current = d->GetDotAppearance();
    EXPECT_EQ(current->m_dotStyle, 8);
    EXPECT_EQ(current->m_color, 0x654321u);
  };
  // One row for each figure kind: the command that takes its attributes, the two that must refuse
  // it, the notice bit expected and the values to plant and to find again.
  const struct {
    int figure;
    int32_t taking;
    std::vector<int32_t> refusing;
    uint16_t notices;
    std::function<void(CDravDoc*)> set;
    std::function<void(CDravDoc*)> taken;
  } cases[] = {{line, 300, {1336, 298}, 0x1, setLine, lineTaken},
               {fill, 1336, {300, 298}, 0x2, setFill, fillTaken},
               {point, 298, {300, 1336}, 0x4, setDot, dotTaken}};
  // The test holds this reference until the end, so the sink can still be read after the document
  // has called it.
  RouteEventSink* sink = new RouteEventSink;
  IOleObject* object = nullptr;
  // The document's events are reached through its outer object. The reference returned here is
  // released at the end.
  Doc()->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taking);
    selectOnly(c.figure);
    // Refused with the code for a wrong kind, since one figure is selected but it does not suit
    // the command.
    for (int32_t number : c.refusing) EXPECT_EQ(Run(number, {}), 0x2020CF9u) << number;
    // Has to follow the selection, which fills the change set from the figure and would overwrite
    // these values.
    c.set(Doc());
    Doc()->SetAttributeNotices(0);
    // Drops whatever events the selection and the refused commands raised, so the count below
    // belongs to the next run.
    sink->Clear();
    ASSERT_EQ(Run(c.taking, {}), 0u);
    c.taken(Doc());
    EXPECT_EQ(Doc()->GetAttributeNotices(), c.notices);
    // Of the three, only the fill command raises this event, once and with 4 as its first
    // argument.
    ASSERT_EQ(sink->CountOf(kEventXbwApplyFigProp), c.taking == 1336 ? 1u : 0u);
    if (c.taking == 1336) EXPECT_EQ(sink->events.back().args[0].lVal, 4);
  }
  // Disconnected while object and sink are both still held; the cookie from the connection is what
  // identifies the sink.
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
}

// -- Figure data values ------------------------------------------------------

TEST_F(MacroAttributesTest, NoLineOverAUserLineStyleKeepsTheLengthAndReportsStyle0) {
  const std::vector<uint8_t> line = NewLineRecord();
  IScriptObject* style = UserObject({{u"Length", int32_t{4}}, {u"Pattern", u"1100"}});
  Outcome first;
  // Style 100 is user line style 1, the number given to the object.
  Run(&first, 143, {Data(line), int32_t{100}}, WithUser(Kind::kLineStyle, 1, style));
  ASSERT_EQ(first.code, 0u);
  const std::vector<uint8_t> styled = first.Figure();
  // The user line style is attached as an item of 6 bytes: two for the length and four for the
  // dots.
  ASSERT_EQ(styled.size(), line.size() + 6);
  // Bit 0x80 of the style word tells that an item is attached; the low seven bits keep the style
  // number less 1.
  EXPECT_NE(shared::ReadU16LE(styled.data() + 6) & 0x80, 0);
  EXPECT_EQ(shared::ReadU16LE(styled.data() + 6) & 0x7F, 99) << "(100 - 1) mod 128";
  // The same style again replaces the item.
  style = UserObject({{u"Length", int32_t{4}}, {u"Pattern", u"1100"}});
  Outcome again;
  Run(&again, 143, {Data(styled), int32_t{100}}, WithUser(Kind::kLineStyle, 1, style));
  ASSERT_EQ(again.code, 0u);
  // The same size as before: a record holds one such item, and a second user style writes over it.
  EXPECT_EQ(again.Figure().size(), styled.size());

  Outcome none;
  Run(&none, 143, {Data(styled), int32_t{0}});
  ASSERT_EQ(none.code, 0u);
  const std::vector<uint8_t> hidden = none.Figure();
  ASSERT_EQ(hidden.size(), styled.size()) << "the item is overwritten";
  // The last six bytes are the item, now length 1 and no dots. Style 0 needs this item to say that
  // no line is drawn.
  EXPECT_EQ(shared::ReadU16LE(hidden.data() + hidden.size() - 6), 1);
  EXPECT_EQ(shared::ReadU32LE(hidden.data() + hidden.size() - 4), 0u);
  Outcome report;
  Run(&report, 337, {Data(hidden)});
  ASSERT_EQ(report.code, 0u);
  // The query recognises that item as no line, so it reports 0 and needs no user number for it.
  EXPECT_EQ(report.Number(0), 0);

  // A style the macro environment numbers is reported above 99.
  Outcome numbered;
  Run(&numbered, 337, {Data(styled)},
      [](MacroCommandArgs*, MacroCommandResult* result) { result->SetUserNumbers(7, 0); });
  // The number 7 set through the result becomes 99 + 7 = 106.
  EXPECT_EQ(numbered.Number(0), 106);
  EXPECT_EQ(Run(337, {Data(styled)}), 0x2020ECDu) << "a style it cannot number";
  // A preset drops the item again.
  Outcome preset;
  Run(&preset, 143, {Data(styled), int32_t{3}});
  EXPECT_EQ(preset.Figure().size(), line.size());
  // With the item gone its flag bit is clear too: the low byte is 3 - 1 = 2.
  EXPECT_EQ(shared::ReadU16LE(preset.Figure().data() + 6) & 0xFF, 2);
}

TEST_F(MacroAttributesTest, AWeightGivenInMillimetresThatIsAPresetIsReportedAsThePreset) {
  const std::vector<uint8_t> line = NewLineRecord();
  Outcome set;
  // Index 5 with 0.8 mm, although preset 4 has exactly that weight.
  Run(&set, 143, {Data(line), MacroArgValue(), int32_t{5}, 0.8, int32_t{0xAB}, u"C"});
  ASSERT_EQ(set.code, 0u);
  const std::vector<uint8_t> r = set.Figure();
  // 0.8 mm * 40 units = 32. The record keeps the weight alone and not the index it was given by.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 8), 32);
  EXPECT_EQ(shared::ReadU32LE(r.data() + 10), 0xABu);
  EXPECT_EQ(r[0], 3) << "plane C";
  Outcome report;
  Run(&report, 337, {Data(r)});
  // 32 units match preset 4, so the index is 4 and the millimetres are 0, not the 5 and 0.8 of the
  // call.
  EXPECT_EQ(report.Number(1), 4);
  EXPECT_EQ(report.Number(2), 0);
  EXPECT_EQ(std::get<std::u16string>(report.Member(4)->value), u"C");
  Outcome odd;
  Run(&odd, 143, {Data(line), MacroArgValue(), int32_t{5}, 1.3});
  Outcome oddReport;
  Run(&oddReport, 337, {Data(odd.Figure())});
  // 1.3 mm matches no preset, so the query falls back on index 5 and gives the millimetres.
  EXPECT_EQ(oddReport.Number(1), 5);
  EXPECT_DOUBLE_EQ(oddReport.Number(2), 1.3);

  // The row with index 2 and 100.5 shows that millimetres are checked even when the index does not
  // call for them. A1 is refused because a plane is given by letters.
  const struct {
    std::vector<MacroArgValue> args;
    uint32_t code;
  } refusals[] = {
      {{}, kMissingArgument},
      {{int32_t{4}}, kBadArgument},
      {{Data(line), int32_t{6}}, kBadArgument},
      {{Data(line), MacroArgValue(), int32_t{2}, 100.5}, kBadArgument},
      {{Data(line), MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(), u"A1"},
       kBadArgument}};
  for (const auto& c : refusals) EXPECT_EQ(Run(143, c.args), c.code);
  EXPECT_EQ(Run(142, {Data(line)}), 0x2020CF9u) << "a line is no fill";
}

TEST_F(MacroAttributesTest, TheArgumentsOwnRecordNeverChanges) {
  const std::vector<uint8_t> line = NewLineRecord();
  IScriptObject* data = nullptr;
  {
    MacroArgValue value = Data(line);
    // A bare pointer to the object inside value. The extra reference keeps it alive after value
    // has gone at the end of the block.
    data = static_cast<IScriptObject*>(std::get<IUnknown*>(value.value));
    data->AddRef();
    Outcome out;
    Run(&out, 143, {value, int32_t{0}, int32_t{4}, MacroArgValue(), int32_t{0xFF}});
    ASSERT_EQ(out.code, 0u);
    // The result has to differ, or the comparison after the block would prove nothing.
    EXPECT_NE(out.Figure(), line);
  }
  // The setter worked on a copy: the object passed in still holds the line as it was drawn.
  EXPECT_EQ(RecordOf(data), line);
  data->Release();
}

TEST_F(MacroAttributesTest, FillAttributesOfPatternsGradationsAndUserPatterns) {
  ASSERT_EQ(Run(38, {At(middle), At({middle.x + 400, middle.y + 400}), int32_t{1}}), 0u);
  const std::vector<uint8_t> fill = Figure(FiguresOnPage() - 1);
  ASSERT_EQ(fill[2] & 0x1F, 10);
  // Pattern 0 is no pattern for a figure data value, whereas 406 takes it as turning the fill off.
  EXPECT_EQ(Run(142, {Data(fill), int32_t{0}}), kBadArgument);

  // Four empty texts: no block, no mask bit.
  IScriptObject* empty = UserObject({{u"Pattern8", u""}});
  Outcome none;
  Run(&none, 142, {Data(fill), int32_t{1001}}, WithUser(Kind::kPattern, 2, empty));
  ASSERT_EQ(none.code, 0u);
  EXPECT_EQ(none.Figure()[13], 0) << "no attached block";

  IScriptObject* pattern = UserObject({{u"Pattern8", u"FF,81,81,81,81,81,81,FF"}});
  Outcome user;
  Run(&user, 142, {Data(fill), int32_t{1001}}, WithUser(Kind::kPattern, 2, pattern));
  ASSERT_EQ(user.code, 0u);
  // Byte 13 has a bit for each attached bitmap block; bit 0 is the 8-dot one.
  EXPECT_EQ(user.Figure()[13], 1) << "one 8-dot block";
  Outcome userReport;
  Run(&userReport, 336, {Data(user.Figure())},
      [](MacroCommandArgs*, MacroCommandResult* result) { result->SetUserNumbers(0, 4); });
  ASSERT_EQ(userReport.code, 0u);
  // The environment's number 4 is reported as 999 + 4 = 1003, the same numbering the setter takes.
  EXPECT_EQ(userReport.Number(0), 1003);
  EXPECT_NE(userReport.result->LastUserPattern(), nullptr) << "the blocks as a user pattern";

  // A short text attaches nothing and raises.
  IScriptObject* shortText = UserObject({{u"Pattern8", u"FF,81"}});
  EXPECT_EQ(Run(142, {Data(fill), int32_t{1001}}, WithUser(Kind::kPattern, 2, shortText)),
            kBadArgument);

  Outcome hatch;
  Run(&hatch, 142, {Data(fill), int32_t{12}, int32_t{0x77}, int32_t{2}});
  ASSERT_EQ(hatch.code, 0u);
  Outcome hatchReport;
  Run(&hatchReport, 336, {Data(hatch.Figure())});
  EXPECT_EQ(hatchReport.Number(0), 12);
  EXPECT_EQ(hatchReport.Number(1), 0x77);
  EXPECT_EQ(hatchReport.Number(2), 2);
  EXPECT_EQ(hatchReport.Number(4), 0);

  Outcome graded;
  // The sixth argument turns the gradation on. Number 0 means the current one, so no user object
  // is handed over.
  Run(&graded, 142,
      {Data(fill), MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(), int32_t{1},
       int32_t{0}});
  ASSERT_EQ(graded.code, 0u);
  Outcome gradedReport;
  Run(&gradedReport, 336, {Data(graded.Figure())});
  ASSERT_EQ(gradedReport.code, 0u);
  EXPECT_TRUE(gradedReport.IsEmpty(0)) << "a gradation has no pattern";
  EXPECT_EQ(gradedReport.Number(4), 1);

  Outcome hidden;
  Run(&hidden, 142, {Data(fill), MacroArgValue(), MacroArgValue(), MacroArgValue(), int32_t{0}});
  ASSERT_EQ(hidden.code, 0u);
  Outcome hiddenReport;
  Run(&hiddenReport, 336, {Data(hidden.Figure())});
  EXPECT_EQ(hiddenReport.Number(3), 0) << "an outline with the no-line item";
}

// The plane of a figure data value is a plane of the masks: a query refuses
// a record whose plane byte names none (0, or above 16), and a setter a
// plane given as a number where it takes plane letters.
TEST_F(MacroAttributesTest, PlanesThatNameNoMaskBitAndPlanesGivenAsNumbersAreRefused) {
  ASSERT_EQ(Run(184, {At(middle)}), 0u);
  // Taken at once, because the index of the newest figure changes with the next one drawn.
  const std::vector<uint8_t> point = Figure(FiguresOnPage() - 1);
  ASSERT_EQ(Run(38, {At(middle), At({middle.x + 400, middle.y + 400}), int32_t{1}}), 0u);
  const std::vector<uint8_t> fill = Figure(FiguresOnPage() - 1);
  const std::vector<uint8_t> line = NewLineRecord();
  // planeArg is the position of the plane in the setter's arguments, which differs by figure kind.
  // The records are held by reference and have to outlive the table.
  const struct {
    const char* what;
    int32_t query;
    int32_t set;
    size_t planeArg;
    const std::vector<uint8_t>& record;
  } cases[] = {
      {"point", 335, 141, 4, point}, {"fill", 336, 142, 9, fill}, {"line", 337, 143, 5, line}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> r = c.record;
    // 17 is the first plane above 16. 32 and 33 would pass for 0 and 1 if only the low five bits
    // were looked at.
    for (uint8_t plane : {0, 17, 32, 33, 255}) {
      SCOPED_TRACE(int{plane});
      r[0] = plane;
      EXPECT_EQ(Run(c.query, {Data(r)}), kBadArgument);
    }
    // The same record with a valid plane byte is accepted, so the refusals above are due to that
    // byte.
    for (uint8_t plane : {1, 14}) {
      SCOPED_TRACE(int{plane});
      r[0] = plane;
      EXPECT_EQ(Run(c.query, {Data(r)}), 0u);
    }
    for (const MacroArgValue& number : {MacroArgValue(int32_t{3}), MacroArgValue(2.5)}) {
      // Everything between the record and the plane is left out, so the plane is the one argument
      // that can be refused.
      std::vector<MacroArgValue> args(c.planeArg + 1);
      args[0] = Data(c.record);
      args[c.planeArg] = number;
      EXPECT_EQ(Run(c.set, args), kBadArgument);
    }
  }
}

TEST_F(MacroAttributesTest, AUserGradationGivesItsFourValuesAndATypeOutside1To5IsRefused) {
  ASSERT_EQ(Run(38, {At(middle), At({middle.x + 400, middle.y + 400}), int32_t{1}}), 0u);
  const std::vector<uint8_t> fill = Figure(FiguresOnPage() - 1);
  // Given a known shape first, so the test can tell whether 142 leaves it alone and 406 changes
  // it.
  CGradation& current = Doc()->GetInterior()->Gradation();
  current.m_gradationType = 1;
  current.m_centerX = 50;
  current.m_centerY = 50;
  current.m_slantAngle = 0;
  const MacroArgValue none;
  // Builds a new object at each call, because WithUser uses up the one it gets.
  auto gradation = [](int32_t type) {
    return UserObject({{u"GradationType", type},
                       {u"CenterX", int32_t{20}},
                       {u"CenterY", int32_t{70}},
                       {u"SlantAngle", int32_t{45}}});
  };
  // 142: the record's gradation is built from the four values; the current
  // gradation lends its colours and keeps its own shape.
  Outcome graded;
  Run(&graded, 142, {Data(fill), none, none, none, none, int32_t{1}, int32_t{2}},
      WithUser(Kind::kGradation, 2, gradation(3)));
  ASSERT_EQ(graded.code, 0u);
  const std::vector<uint8_t> r = graded.Figure();
  const auto shape = CFillFigure::GetGradationParameters(r.data());
  // Asserted before use: a record without gradation parameters would give an empty optional.
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(shape->type, 3);
  EXPECT_EQ(shape->centerX, 20);
  EXPECT_EQ(shape->centerY, 70);
  EXPECT_EQ(shape->slantAngle, 45);
  EXPECT_EQ(current.m_gradationType, 1) << "the current gradation is put back";
  EXPECT_EQ(current.m_centerX, 50);

  // 406 copies the values into the current gradation.
  ASSERT_EQ(Run(406, {none, none, none, none, none, int32_t{1}},
                WithUser(Kind::kGradation, 1, gradation(4))),
            0u);
  // Here the change is meant to last: all four values replace the 1, 50, 50 and 0 set at the
  // start.
  EXPECT_EQ(current.m_gradationType, 4);
  EXPECT_EQ(current.m_centerX, 20);
  EXPECT_EQ(current.m_centerY, 70);
  EXPECT_EQ(current.m_slantAngle, 45);

  // A type of 6 has its own code, while a number with no gradation behind it, or a negative one,
  // is a bad argument.
  const struct {
    int32_t number;
    std::vector<MacroArgValue> values;
    int32_t type;  // 0: no user gradation of that number
    uint32_t code;
  } refusals[] = {
      {142, {Data(fill), none, none, none, none, int32_t{1}, int32_t{1}}, 6, 0x2020BC2},
      {142, {Data(fill), none, none, none, none, int32_t{1}, int32_t{1}}, 0, kBadArgument},
      {142, {Data(fill), none, none, none, none, int32_t{1}, int32_t{-1}}, 3, kBadArgument},
      {406, {none, none, none, none, none, int32_t{1}}, 0, kBadArgument},
      {406, {none, none, none, none, none, int32_t{1}}, 6, 0x2020BC2},
      {56, {int32_t{1}, none, none, none, none, none, int32_t{1}}, 0, kBadArgument},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(testing::Message() << c.number << " type " << c.type);
    IScriptObject* object = c.type ? gradation(c.type) : nullptr;
    // Both branches need one common type, so the empty one is spelled out as a std::function, and
    // the callable from WithUser is converted to it.
    EXPECT_EQ(Run(c.number, c.values,
                  object ? WithUser(Kind::kGradation, 1, object)
                         : std::function<void(MacroCommandArgs*, MacroCommandResult*)>{}),
              c.code);
  }
  EXPECT_EQ(current.m_gradationType, 4) << "a refused type is not copied";

  // 56 takes them into the change interior.
  CGradation& change = Doc()->GetChangeInterior()->Gradation();
  // Differs from the type 5 handed over next, so the check after the run can see the write.
  change.m_gradationType = 1;
  EXPECT_EQ(Run(56, {int32_t{1}, none, none, none, none, none, int32_t{1}},
                WithUser(Kind::kGradation, 1, gradation(5))),
            kNoSelection)
      << "written, then refused by the fill command for the empty selection";
  // As with patterns, the change interior is filled before the selection is looked at, so the
  // values are there in spite of the refusal.
  EXPECT_EQ(change.m_gradationType, 5);
  EXPECT_EQ(change.m_centerY, 70);
}

}  // namespace
