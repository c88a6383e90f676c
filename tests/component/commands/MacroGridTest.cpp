// The grid, unit and pane display commands of the macros.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "MacroPaneFixture.h"
#include "view/PaneSplitter.h"
#include "RouteEventSink.h"
#include "bwpre/Record.h"

namespace {

using MacroGridTest = MacroPaneCommandTest;

// Origins are stored as whole internal units, 1016 to the inch and 40 to the millimetre (25.4 * 40
// = 1016). The cast cuts towards zero, so 999.99 inches become 1015989 and not 1015990.
TEST_F(MacroGridTest, InchOriginsReachTo999Point99) {
  ASSERT_EQ(Run(113, {int16_t{2}, 999.99, -999.99}), 0u);
  EXPECT_EQ(Doc()->Coordinates().unit, DocumentUserUnit::kInch);
  EXPECT_EQ(Doc()->Coordinates().originX, static_cast<int32_t>(999.99 * 1016));
  EXPECT_EQ(Doc()->Coordinates().originY, static_cast<int32_t>(-999.99 * 1016));
  EXPECT_EQ(Run(113, {int16_t{2}, 1000.0}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(113, {int16_t{1}, 10000.0}), kPaneCmdBadArgument) << "millimetres: 9999.9";
  // Only the X origin is given here. The Y origin left by the inch call stays as the same stored
  // integer, although the unit has changed to millimetres, because the stored values do not depend
  // on the unit.
  ASSERT_EQ(Run(113, {int16_t{1}, 9999.9}), 0u);
  EXPECT_EQ(Doc()->Coordinates().originX, static_cast<int32_t>(9999.9 * 40));
  EXPECT_EQ(Doc()->Coordinates().originY, static_cast<int32_t>(-999.99 * 1016)) << "kept";
}

// A user unit's origin has as many digits as the unit shows.
TEST_F(MacroGridTest, UserUnitOriginsFollowTheUnitsDigits) {
  // The largest origin is the largest number the digits can show, 10^integer - 10^-fraction: two
  // integer digits and one fraction digit give 100 - 0.1 = 99.9.
  const struct {
    int integer, fraction;
    double largest;
  } table[] = {{2, 1, 99.9}, {3, 2, 999.99}, {4, 1, 9999.9}, {4, 0, 9999}};
  for (const auto& t : table) {
    EXPECT_DOUBLE_EQ(CMacroCommandSet::LargestUserOrigin(t.integer, t.fraction), t.largest);
  }
  // A unit of 20 mm shows three integer digits and two fraction digits.
  const std::vector<MacroArgValue> base = {int16_t{3}, 999.99, 0.0, int16_t{1},
                                           int16_t{1}, u"u",   20.0};
  // The arguments are, in order, the unit, the X and Y origins, the two directions, the unit's
  // name and its length in millimetres.
  ASSERT_EQ(Run(113, base), 0u);
  EXPECT_EQ(Doc()->Coordinates().unit, DocumentUserUnit::kCustom);
  // A user unit of 20 mm is 20 * 40 = 800 internal units, which is the factor for the origin.
  EXPECT_EQ(Doc()->Coordinates().originX, static_cast<int32_t>(999.99 * 800));
  EXPECT_EQ(Doc()->Coordinates().unitName, u"u");
  std::vector<MacroArgValue> over = base;
  over[1] = 1000.0;
  EXPECT_EQ(Run(113, over), kPaneCmdBadArgument);
  ASSERT_EQ(Run(332), 0u);
  const auto& params = Result().ParamValues();
  ASSERT_EQ(params.size(), 8u);
  EXPECT_EQ(std::get<int32_t>(params[0].value), 3);
  // Reading back divides a truncated integer by 800, so up to 1/800 = 0.00125 of a user unit may
  // be lost. The tolerance of 0.01 leaves room for that.
  EXPECT_NEAR(std::get<double>(params[1].value), 999.99, 0.01);
  EXPECT_NEAR(std::get<double>(params[6].value), 20.0, 1e-9);
}

TEST_F(MacroGridTest, SplittingNeedsAPercentBetween10And90AndJoinsBack) {
  // Both refusals come while the pane may not split at all, so 687 checks its arguments before it
  // looks for a pane to split. The valid call below then gets the other error code.
  EXPECT_EQ(Run(687, {int16_t{1}, int16_t{1}, int16_t{95}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(687, {int16_t{1}, int16_t{3}, int16_t{50}}), kPaneCmdBadArgument);
  EXPECT_EQ(view->GetPaneCount(), 1);
  EXPECT_EQ(Run(687, {int16_t{1}, int16_t{2}, int16_t{40}}), kPaneCmdNoTarget)
      << "an embedded pane without full editing may not split";
  // The container grants full editing: the pane may split both ways.
  Doc()->SetContainerFlag26(true);
  pane->SetSplitBoxes(1, 1);
  // Side by side: the view is wide enough for two panes, not high enough.
  ASSERT_EQ(Run(687, {int16_t{1}, int16_t{1}, int16_t{50}}), 0u);
  EXPECT_EQ(view->GetPaneCount(), 2);
  // A first argument of 0 takes the split away again and needs no direction or percentage.
  ASSERT_EQ(Run(687, {int16_t{0}}), 0u);
  EXPECT_EQ(view->GetPaneCount(), 1);
}

TEST_F(MacroGridTest, FigurePositionOfAnEmptyPageIsItsTopLeftCorner) {
  // At 400 % the pane shows only part of the page. After the scroll towards the far corner the
  // page's origin is out of view, and the ASSERT_GT makes sure of it; otherwise 535 could pass
  // without moving anything.
  ASSERT_EQ(Run(179, {4.0}), 0u);
  const FDMRECT page = pane->GetPageArea();
  pane->ShowPoint(pane->GetCurrentPage(), page.right - 100, page.bottom - 100, 0, pane->GetZoom());
  ASSERT_GT(pane->GetVisibleRect().left, CDravDoc::kPageOrigin);
  ASSERT_EQ(Run(535, {int16_t{0}, int16_t{5}}), 0u);
  const RECT visible = pane->GetVisibleRect();
  // The origin only has to lie somewhere inside the visible rectangle, since the scroll range may
  // keep the pane from centring a corner of the page.
  EXPECT_LE(visible.left, CDravDoc::kPageOrigin);
  EXPECT_LE(visible.top, CDravDoc::kPageOrigin);
  EXPECT_GE(visible.right, CDravDoc::kPageOrigin);
  EXPECT_GE(visible.bottom, CDravDoc::kPageOrigin);
  // Positions end at 9. A position out of range and a position left out have different error
  // codes.
  EXPECT_EQ(Run(535, {int16_t{0}, int16_t{10}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(535, {int16_t{0}}), kPaneCmdMissing);
}

TEST_F(MacroGridTest, RulersStayWhileTheDisplayIsLocked) {
  const int32_t rulers = pane->GetDisplayScale();
  // The lock is a setting of the one application object, so it must be put back to 0 before the
  // toggle can be tried.
  TheDravApp().MutableSettings().displayLock = 1;
  EXPECT_EQ(Run(639), 0u);
  EXPECT_EQ(Run(639, {int16_t{7}}), 0u) << "not even checked";
  EXPECT_EQ(pane->GetDisplayScale(), rulers);
  TheDravApp().MutableSettings().displayLock = 0;
  ASSERT_EQ(Run(639), 0u);
  // Without a value 639 flips the state. The expectation is built from the state read at the
  // start, so the test does not depend on the default.
  EXPECT_EQ(pane->GetDisplayScale(), rulers ? 0 : 1);
  ASSERT_EQ(Run(442), 0u);
  EXPECT_EQ(ReturnedNumber(), rulers ? 0 : 1);
  EXPECT_EQ(Run(639, {int16_t{2}}), kPaneCmdBadArgument);
}

TEST_F(MacroGridTest, DesktopExtentsChangeOnlyWhereGiven) {
  Doc()->SetContainerFlag26(true);
  const std::array<int32_t, 4> before = Doc()->GetWorkSpaceLengths();
  // The first argument is the display state, followed by the extents up, down, left and right in
  // millimetres. Only the upward one is given, and it is element 1 of the work space lengths.
  ASSERT_EQ(Run(1441, {int16_t{2}, 10.0}), 0u);
  const std::array<int32_t, 4> after = Doc()->GetWorkSpaceLengths();
  EXPECT_EQ(after[1], 400) << "up: 10 mm";
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(after[3], before[3]);
  // Display state 2 stands for both switches on, the margin and the desktop.
  EXPECT_EQ(pane->GetDisplayMargin(), 1);
  EXPECT_EQ(pane->GetDisplayDeskTop(), 1);
  ASSERT_EQ(Run(746), 0u);
  const auto& members = Result().ArrayElements();
  // 746 answers an array keyed by member names and not by numbers, so each member is looked up by
  // its subscript.
  const auto shown = members.find({MacroSubscript(std::u16string(u"表示"))});
  ASSERT_NE(shown, members.end());
  EXPECT_EQ(std::get<int32_t>(shown->second.value), 2);
  const auto up = members.find({MacroSubscript(std::u16string(u"上方向"))});
  ASSERT_NE(up, members.end());
  EXPECT_DOUBLE_EQ(std::get<double>(up->second.value), 10.0);
  // 1201 mm are 1201 * 40 = 48040 units, so 1200 mm is the longest extent within the limit.
  EXPECT_EQ(Run(1441, {int16_t{2}, 1201.0}), kPaneCmdBadArgument) << "past 48000";
  // NaN compares false with both bounds, so a range check that only asks whether a value is too
  // small or too large would let it pass.
  EXPECT_EQ(Run(1441, {int16_t{2}, std::nan("")}), kPaneCmdBadArgument) << "no number";
  // The panes' reset after the change puts their display back to the
  // defaults; with screen updating off the switch shows as set.
  TheDravApp().SetAutoRedraw(0);
  ASSERT_EQ(Run(1441, {int16_t{0}}), 0u);
  EXPECT_EQ(pane->GetDisplayMargin(), 0);
  TheDravApp().SetAutoRedraw(1);
}

TEST_F(MacroGridTest, GridAndSnapSettingsGoToThePaneAndTheCore) {
  // The empty third argument is the grid's origin, which is left as it is. The intervals of 5 and
  // 10 mm become 200 and 400 units.
  ASSERT_EQ(Run(398, {int16_t{1}, int16_t{2}, MacroArgValue(), 5.0, 10.0}), 0u);
  EXPECT_EQ(pane->GetDisplayGrid(), 1);
  EXPECT_EQ(pane->GetGridPattern(), 2);
  EXPECT_EQ(pane->GetGridInterval().cx, 200);
  EXPECT_EQ(pane->GetGridInterval().cy, 400);
  // One settings command makes two calls to the host: 64 fetches the record of settings, then 63
  // hands it back with the changes.
  ASSERT_EQ(hostSettings.size(), 2u);
  EXPECT_EQ(hostSettings[0].code, 64);
  EXPECT_EQ(hostSettings[1].code, 63);
  EXPECT_EQ(Run(398, {int16_t{1}, int16_t{4}}), kPaneCmdBadArgument);
  // 1e12 mm would be 4e13 units. The range has to be checked on the real number, before it is
  // turned into a 32-bit integer.
  EXPECT_EQ(Run(398, {int16_t{1}, int16_t{1}, MacroArgValue(), 1e12}), kPaneCmdBadArgument)
      << "a length past 32 bits";
  ASSERT_EQ(Run(578, {int16_t{1}, int16_t{4}, int16_t{5}}), 0u);
  ASSERT_EQ(Run(382), 0u);
  const auto& params = Result().ParamValues();
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(std::get<int32_t>(params[1].value), 4);
  EXPECT_EQ(std::get<int32_t>(params[2].value), 5);
  EXPECT_EQ(Run(578, {int16_t{1}, int16_t{11}}), kPaneCmdBadArgument);
}

// Link switch 1 joins the panes vertically, switch 2 horizontally; without
// a value the links go on while none is on and off while one is.
TEST_F(MacroGridTest, PaneLinksFollowTheirValueAndTheChosenPaneMustExist) {
  // A second pane is needed for the cases that name pane 2.
  ASSERT_NE(view->SplitPane(pane), nullptr);
  ASSERT_EQ(view->GetPaneCount(), 2);
  // The cases run in order and each starts from the links the one before it left. The first empty
  // case finds both links on and clears them; the second finds none and sets the vertical one
  // only.
  const struct {
    std::vector<MacroArgValue> args;
    bool vertical, horizontal;
  } cases[] = {
      {{int16_t{1}}, true, false},
      {{int16_t{2}, int16_t{2}}, false, true},
      {{int16_t{3}, int16_t{1}}, true, true},
      {{}, false, false},
      {{}, true, false},
      {{int16_t{0}}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << view->GetJointV() << view->GetJointH() << " -> " << c.vertical << c.horizontal);
    // The value replaces both links instead of adding to them: after 1, the value 2 leaves only
    // the horizontal link on.
    ASSERT_EQ(Run(471, c.args), 0u);
    EXPECT_EQ(view->GetJointV(), c.vertical);
    EXPECT_EQ(view->GetJointH(), c.horizontal);
    EXPECT_EQ(commands->GetTargetPane(), pane) << "the active pane is restored";
  }
  EXPECT_EQ(Run(471, {int16_t{4}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(471, {int16_t{1}, int16_t{3}}), kPaneCmdBadArgument) << "two panes only";
  // Panes are numbered from 1, so 0 is refused like a number past the last pane.
  EXPECT_EQ(Run(471, {int16_t{1}, int16_t{0}}), kPaneCmdBadArgument);
  // The last case switched the links off, and the refused calls, some with a value that would set
  // the vertical link, must not have changed that.
  EXPECT_FALSE(view->GetJointV());
}

TEST_F(MacroGridTest, TheCoordinateWindowSwitchTogglesWithoutAValue) {
  // The switch belongs to the application object, so the test reads its state first and expects
  // the opposite after the toggle.
  const bool shown = TheDravApp().IsCoordinateWindowShown();
  ASSERT_EQ(Run(115), 0u);
  EXPECT_EQ(TheDravApp().IsCoordinateWindowShown(), !shown);
  ASSERT_EQ(Run(435), 0u);
  EXPECT_EQ(ReturnedNumber(), shown ? 0 : 1);
  ASSERT_EQ(Run(115, {int16_t{1}}), 0u);
  EXPECT_TRUE(TheDravApp().IsCoordinateWindowShown());
  ASSERT_EQ(Run(115, {int16_t{0}}), 0u);
  EXPECT_FALSE(TheDravApp().IsCoordinateWindowShown());
  EXPECT_EQ(Run(115, {int16_t{2}}), kPaneCmdBadArgument);
}

// The layout sub-mode is the host's to change: 459 asks for it with the
// standard function 3368 (on) or 3512 (off).
TEST_F(MacroGridTest, TheLayoutSubModeIsAskedOfTheHostByItsStandardFunction) {
  IOleObject* object = nullptr;
  // The interface comes with a reference of its own, which is given back at the end of the test.
  Doc()->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_NE(object, nullptr);
  auto* events = new RouteEventSink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, events, &cookie), S_OK);
  ASSERT_EQ(Run(437), 0u);
  ASSERT_EQ(ReturnedNumber(), 0);
  // The sub-mode has just been read as 0, so a call without a value asks for the opposite, which
  // is on.
  ASSERT_EQ(Run(459), 0u) << "off: asks for on";
  ASSERT_EQ(Run(459, {int16_t{0}}), 0u);
  ASSERT_EQ(Run(459, {int16_t{1}}), 0u);
  EXPECT_EQ(Run(459, {int16_t{2}}), kPaneCmdBadArgument);
  std::vector<LONG> functions;
  // The sink records other events as well. Only the standard function events count here, and their
  // first argument is the function's number.
  for (const RouteEvent& e : events->events) {
    if (e.id == kEventXbwStdFunction) functions.push_back(e.args[0].lVal);
  }
  // The first 3368 comes from the toggle, then 3512 and 3368 from the values 0 and 1. The refused
  // value 2 asks the host for nothing.
  EXPECT_EQ(functions, (std::vector<LONG>{3368, 3512, 3368}));
  // The sink is disconnected while the test still holds both objects; only then are its references
  // released.
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  events->Release();
}

TEST_F(MacroGridTest, GridSettingsReadBackAsUserLengthsAndAnAbsolutePoint) {
  // The origin lies 800 units (20 mm) right of and 1200 units (30 mm) below the page's origin.
  const FDMPOINT origin{CDravDoc::kPageOrigin + 800, CDravDoc::kPageOrigin + 1200};
  const std::vector<MacroArgValue> points = {
      At(origin), At({CDravDoc::kPageOrigin + Doc()->GetPageWidth(), origin.y})};
  ASSERT_EQ(Run(398, {int16_t{1}, int16_t{3}, points[0], 5.0, 10.0}), 0u);
  EXPECT_EQ(pane->GetGridOrigin().x, origin.x);
  EXPECT_EQ(pane->GetGridOrigin().y, origin.y);
  ASSERT_EQ(Run(359), 0u);
  const auto& params = Result().ParamValues();
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(std::get<int32_t>(params[0].value), 1);
  EXPECT_EQ(std::get<int32_t>(params[1].value), 3);
  EXPECT_DOUBLE_EQ(std::get<double>(params[3].value), 5.0);
  EXPECT_DOUBLE_EQ(std::get<double>(params[4].value), 10.0);
  // get_if answers null when the parameter holds another type, so both the variant's alternative
  // and the object pointer are checked before use.
  auto* const* point = std::get_if<IUnknown*>(&params[2].value);
  ASSERT_TRUE(point && *point);
  auto* object = static_cast<IScriptObject*>(*point);
  shared::OwnedScriptValue member;
  ASSERT_TRUE(shared::GetPropertyByName(object, u"X", &member));
  // The point's members are in user coordinates, so they are compared with the document's own
  // conversion and not with the raw units.
  EXPECT_DOUBLE_EQ(member.ToReal(), Doc()->ToUserXReal(origin.x));
  ASSERT_TRUE(shared::GetPropertyByName(object, u"Y", &member));
  EXPECT_DOUBLE_EQ(member.ToReal(), Doc()->ToUserYReal(origin.y));
  ASSERT_TRUE(shared::GetPropertyByName(object, u"IsRelative", &member));
  EXPECT_FALSE(member.ToBoolean());
  // An origin more than half a page from the coordinate origin is refused.
  EXPECT_EQ(Run(398, {MacroArgValue(), MacroArgValue(), points[1]}), 0x2020C04u);
  // The point objects made for the arguments carry references that this test owns and must
  // release.
  ReleaseMade(points);
}

TEST_F(MacroGridTest, TheDesktopReportsItsFourExtentsByName) {
  // All four extents are given, and each has a different length, so two extents swapped on the way
  // in or out would show.
  ASSERT_EQ(Run(1441, {int16_t{1}, 10.0, 20.0, 30.0, 40.0}), 0u);
  ASSERT_EQ(Run(746), 0u);
  const auto& members = Result().ArrayElements();
  const struct {
    const char16_t* member;
    double mm;
  } extents[] = {{u"上方向", 10}, {u"下方向", 20}, {u"左方向", 30}, {u"右方向", 40}};
  for (const auto& e : extents) {
    const auto found = members.find({MacroSubscript(std::u16string(e.member))});
    ASSERT_NE(found, members.end());
    EXPECT_DOUBLE_EQ(std::get<double>(found->second.value), e.mm);
  }
}

// A refused argument of 113 leaves the document's coordinate settings as
// they were; the limits themselves are taken and read back by 332.
TEST_F(MacroGridTest, CoordinateUnitArgumentsKeepToTheirRanges) {
  // A default value stands for an argument left out, which lets a case reach a later argument
  // without setting those before it.
  const MacroArgValue none;
  const struct {
    const char* what;
    std::vector<MacroArgValue> args;
  } refused[] = {
      {"Mode 0", {int16_t{0}}},
      {"Mode 4", {int16_t{4}}},
      {"DirectionX 0", {int16_t{1}, none, none, int16_t{0}}},
      {"DirectionY 3", {int16_t{1}, none, none, none, int16_t{3}}},
      {"Mantissa below 0.025", {int16_t{3}, none, none, none, none, u"u", 0.02}},
      {"Mantissa past 100", {int16_t{3}, none, none, none, none, u"u", 100.5}},
      {"Exponent 100", {int16_t{1}, none, none, none, none, none, none, int16_t{100}}},
      {"Exponent -100", {int16_t{1}, none, none, none, none, none, none, int16_t{-100}}},
      {"millimetre origin past 9999.9", {int16_t{1}, none, -10000.0}},
  };
  // This is a copy, while now in the loop is a reference to the live settings. With a reference
  // here too, the comparison would hold whatever 113 did.
  const DocumentCoordinateState before = Doc()->Coordinates();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(113, c.args), kPaneCmdBadArgument);
    const DocumentCoordinateState& now = Doc()->Coordinates();
    EXPECT_EQ(now.unit, before.unit);
    EXPECT_EQ(now.originX, before.originX);
    EXPECT_EQ(now.originY, before.originY);
    EXPECT_EQ(now.xReversed, before.xReversed);
    EXPECT_EQ(now.unitSubMode, before.unitSubMode);
  }

  // The limits themselves count as inside: 0.025 for the length, which is one internal unit in
  // millimetres (1/40), and -99 for the exponent.
  ASSERT_EQ(Run(113, {int16_t{3}, 0.0, 0.0, int16_t{2}, int16_t{2}, u"ft", 0.025, int16_t{-99}}),
            0u);
  ASSERT_EQ(Run(332), 0u);
  const auto& params = Result().ParamValues();
  ASSERT_EQ(params.size(), 8u);
  EXPECT_EQ(std::get<int32_t>(params[0].value), 3);
  EXPECT_DOUBLE_EQ(std::get<double>(params[1].value), 0.0);
  EXPECT_EQ(std::get<int32_t>(params[3].value), 2);
  EXPECT_EQ(std::get<int32_t>(params[4].value), 2);
  EXPECT_EQ(std::get<std::u16string>(params[5].value), u"ft");
  EXPECT_DOUBLE_EQ(std::get<double>(params[6].value), 0.025);
  EXPECT_EQ(std::get<int32_t>(params[7].value), -99);
}

TEST_F(MacroGridTest, GridArgumentsKeepToTheirRanges) {
  // The interval's upper limit depends on the page, so it is taken from the document in user units
  // instead of being written as a number.
  const double pageWidth = Doc()->LengthToUser(Doc()->GetPageWidth());
  const MacroArgValue none;
  const std::vector<MacroArgValue> outside = {At({CDravDoc::kPageOrigin - 100000, 0})};
  const struct {
    const char* what;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } refused[] = {
      {"DisplayGrid 2", {int16_t{2}}, kPaneCmdBadArgument},
      {"pattern 0", {none, int16_t{0}}, kPaneCmdBadArgument},
      {"origin outside the document", {none, none, outside[0]}, 0x2020C04},
      {"IntervalX below 0", {none, none, none, -1.0}, kPaneCmdBadArgument},
      {"IntervalX past the page", {none, none, none, pageWidth + 1}, kPaneCmdBadArgument},
  };
  // One interval serves for all the cases, as no refused call may change it, whichever argument
  // was at fault.
  const SIZE interval = pane->GetGridInterval();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(398, c.args), c.code);
    EXPECT_EQ(pane->GetGridInterval().cx, interval.cx);
  }
  // An interval of exactly the page's width is still taken and converts back to the same number of
  // units.
  ASSERT_EQ(Run(398, {none, none, none, pageWidth}), 0u);
  EXPECT_EQ(pane->GetGridInterval().cx, Doc()->GetPageWidth());
  ReleaseMade(outside);
}

// Key key of a record of number keys the host's settings function sees.
shared::ScriptValue* CoreRecordKey(SprValue* record, int32_t key) {
  // The pointer leads into the record itself, so a value set through it is what the command then
  // reads.
  return static_cast<shared::ScriptValue*>(SprArraySlotAt(record, key));
}

// What the core keeps for new windows fills the arguments left out, and the
// settings go back to it with the values given.
TEST_F(MacroGridTest, MissingGridAndSnapArgumentsComeFromTheCoresRecord) {
  // Only the query, code 64, is answered. The record of code 63 is the command's own output and
  // has to stay untouched for the checks below.
  answerHost = [](int32_t code, SprValue* value) {
    if (code != 64) return;
    CoreRecordKey(value, 1)->SetLong(3);
    CoreRecordKey(value, 8)->SetLong(7);
    CoreRecordKey(value, 9)->SetLong(2);
  };
  ASSERT_EQ(Run(398, {int16_t{1}}), 0u);
  EXPECT_EQ(pane->GetGridPattern(), 3);
  // The X division is left out and comes from the record as 7. The Y division is given, so 9 wins
  // over the record's 2.
  ASSERT_EQ(Run(578, {int16_t{1}, MacroArgValue(), int16_t{9}}), 0u);
  EXPECT_EQ(pane->GetSnapDivideX(), 7);
  EXPECT_EQ(pane->GetSnapDivideY(), 9);
  // Two commands with two host calls each make four entries, and the last is the record 578 wrote
  // back.
  ASSERT_EQ(hostSettings.size(), 4u);
  ASSERT_EQ(hostSettings[3].code, 63);
  SprValue* written = &hostSettings[3].value;
  EXPECT_EQ(CoreRecordKey(written, 3)->ToLong(), 1) << "SnapMode";
  EXPECT_EQ(CoreRecordKey(written, 8)->ToLong(), 7);
  EXPECT_EQ(CoreRecordKey(written, 9)->ToLong(), 9);
}

// The display argument changes only what differs from the current state:
// turning the margin off keeps the desktop switch for the next time.
TEST_F(MacroGridTest, DesktopDisplayStepsBetweenItsThreeStates) {
  Doc()->SetContainerFlag26(true);
  // Screen updating off: the panes' reset does not put their display back.
  TheDravApp().SetAutoRedraw(0);
  // A desktop of -1 means it is not checked, as the first step does not touch that switch. In the
  // fifth step the margin goes off and the desktop stays at 1, which tells it apart from the state
  // after step three.
  const struct {
    int16_t display;
    int32_t margin, desktop;
  } steps[] = {{0, 0, -1}, {2, 1, 1}, {1, 1, 0}, {2, 1, 1}, {0, 0, 1}, {1, 1, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.display);
    ASSERT_EQ(Run(1441, {step.display}), 0u);
    EXPECT_EQ(pane->GetDisplayMargin(), step.margin);
    if (step.desktop >= 0) EXPECT_EQ(pane->GetDisplayDeskTop(), step.desktop);
    ASSERT_EQ(Run(746), 0u);
    const auto& members = Result().ArrayElements();
    const auto shown = members.find({MacroSubscript(std::u16string(u"表示"))});
    ASSERT_NE(shown, members.end());
    // The reported state follows from the two switches: 0 with the margin off, whatever the
    // desktop switch says, 1 with the margin alone and 2 with both.
    EXPECT_EQ(std::get<int32_t>(shown->second.value), step.display);
  }
  EXPECT_EQ(Run(1441, {int16_t{3}}), kPaneCmdBadArgument);
  TheDravApp().SetAutoRedraw(1);
}

// 535 goes to the first or the last page holding figures and shows the
// chosen point of their extent: position 1 its top-left, 9 its bottom-right.
TEST_F(MacroGridTest, FigurePositionFindsTheFirstAndLastPagesWithFigures) {
  // A line on plane 1 from (x, y) to (x + 4000, y + 4000), more than the
  // pane shows at 400 %.
  ASSERT_EQ(Run(179, {4.0}), 0u);
  // The record is 32 bytes long, with its length at offset 4 and the two end points as four
  // little-endian integers from offset 16. A failed ASSERT inside the lambda leaves only the
  // lambda, not the test.
  auto line = [this](int slot, int32_t x, int32_t y) {
    std::array<uint8_t, 32> r{};
    r[0] = 1;
    shared::PutU16LE(r.data() + 2, 0x6001);
    shared::PutU16LE(r.data() + 4, 32);
    shared::PutI32LE(r.data() + 16, x);
    shared::PutI32LE(r.data() + 20, y);
    shared::PutI32LE(r.data() + 24, x + 4000);
    shared::PutI32LE(r.data() + 28, y + 4000);
    ASSERT_EQ(Doc()->AppendFigure(slot, r.data()), 1);
  };
  const int32_t left = CDravDoc::kPageOrigin + 2000;
  const int32_t top = CDravDoc::kPageOrigin + 3000;
  line(PageSlot(3), left, top);
  line(PageSlot(5), left + 400, top + 400);
  // The pane starts on a page without figures, so the first case has to change the page to
  // succeed.
  ASSERT_EQ(pane->SetCurrentPage(PageSlot(1)), 1);
  // The line on page 5 runs from left + 400 to left + 4400, so its centre is at left + 2400. The
  // case with page 0 relies on the one before it, which left the pane on that page.
  const struct {
    int16_t page, position;
    int slot;
    int32_t x, y;
  } cases[] = {
      {1, 1, PageSlot(3), left, top},
      {2, 9, PageSlot(5), left + 4400, top + 4400},
      {0, 5, PageSlot(5), left + 2400, top + 2400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << ", " << c.position);
    ASSERT_EQ(Run(535, {c.page, c.position}), 0u);
    EXPECT_EQ(pane->GetCurrentPage(), c.slot);
    const RECT visible = pane->GetVisibleRect();
    EXPECT_LE(visible.left, c.x);
    EXPECT_GE(visible.right, c.x);
    EXPECT_LE(visible.top, c.y);
    EXPECT_GE(visible.bottom, c.y);
    // A view narrower than the 4000 units of the line cannot show both its ends, so containing the
    // expected point proves that the right position was chosen.
    EXPECT_LT(visible.right - visible.left, 4000);
  }
}

}  // namespace
