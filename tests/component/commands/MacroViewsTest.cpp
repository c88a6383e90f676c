// The view, display and cursor commands of the macros.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/DravView.h"
#include "MacroPaneFixture.h"
#include "view/PaneCrosshair.h"
#include "view/PaneLayout.h"
#include "bwpre/Record.h"
#include "win/Image.h"
#include "win/Input.h"

namespace {

// Runs the view, display and cursor commands by number and checks each one through its raised
// code, its returned value and the state it leaves in the pane, the document, the program settings
// or the host. Run gives the code, with 0 for success, and ReturnedNumber and Result read what the
// latest run left. Settings sent to the host collect in hostSettings, so tests compare its size
// before and after to prove that a call was or was not made. Tests that scroll or place points
// first call ZoomIntoThePageCentre, because the pane needs room to move on every side.
class MacroViewsTest : public MacroPaneCommandTest {
 protected:
  // Zooms to 400 % and centres the pane on the page, which then reaches
  // past the pane on every side.
  void ZoomIntoThePageCentre() {
    ASSERT_EQ(Run(179, {4.0}), 0u);
    FDMRECT page{};
    Doc()->GetPageRect(&page, 0);
    pageCentre = {(page.left + page.right) / 2, (page.top + page.bottom) / 2};
    // Centring comes after the zoom, since the zoom decides how much of the page the pane can
    // show. The four checks below hold the condition the scroll tests rest on: page left over
    // beyond each edge.
    ASSERT_EQ(
        pane->ShowPoint(pane->GetCurrentPage(), pageCentre.x, pageCentre.y, 1, pane->GetZoom()), 1);
    const RECT v = pane->GetVisibleRect();
    ASSERT_GT(v.left, page.left);
    ASSERT_LT(v.right, page.right);
    ASSERT_GT(v.top, page.top);
    ASSERT_LT(v.bottom, page.bottom);
  }
  // Runs a command whose arguments hold objects At made, and lets them go.
  uint32_t RunWithPoints(int32_t number, const std::vector<MacroArgValue>& values) {
    const uint32_t code = Run(number, values);
    // Run leaves the references in values to the caller, so the objects made by At are released
    // here, after the command has finished with them.
    ReleaseMade(values);
    return code;
  }
  // Two pixels of the pane in document units: what a position may be off
  // after the pane scrolls by whole pixels.
  int32_t TwoPixels() const { return pane->ClientToDocLengthX(2) + 1; }
  POINT VisibleTopLeft() const {
    const RECT v = pane->GetVisibleRect();
    return {v.left, v.top};
  }
  POINT VisibleCentre() const {
    const RECT v = pane->GetVisibleRect();
    return {(v.left + v.right) / 2, (v.top + v.bottom) / 2};
  }

  FDMPOINT pageCentre{};
};

// The member key of a record the host received.
double MemberOf(const shared::ScriptValue& record, int32_t key) {
  // The slot lookup takes a non-const array, hence the cast; the record is only read here. Members
  // are found by key, and the tests use keys 1 and 2.
  SprValue* slot = SprArraySlotAt(const_cast<shared::ScriptValue*>(&record), key);
  return static_cast<shared::ScriptValue*>(slot)->ToReal();
}

TEST_F(MacroViewsTest, ZoomRatiosAreClampedAndAnswered) {
  // The ratio is multiplied by 1000 and held between 50 and 8000: 0.01 would be 10 and becomes 50,
  // 10.0 would be 10000 and becomes 8000. Text holding a number is converted, and text that gives
  // none, "nan" included, ends at the lower limit instead of raising.
  const struct {
    MacroArgValue ratio;
    int16_t zoom;
  } cases[] = {{0.01, 50}, {10.0, 8000}, {u"1.5", 1500}, {2.0, 2000}, {u"x", 50}, {u"nan", 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    ASSERT_EQ(Run(179, {c.ratio}), 0u);
    EXPECT_EQ(pane->GetZoom(), c.zoom);
    EXPECT_DOUBLE_EQ(ReturnedNumber(), c.zoom / 1000.0);
    ASSERT_EQ(Run(340), 0u);
    EXPECT_DOUBLE_EQ(ReturnedNumber(), c.zoom / 1000.0);
  }
  ASSERT_EQ(Run(179), 0u);
  EXPECT_EQ(pane->GetZoom(), 1000) << "omitted: 100 %";
  EXPECT_EQ(pane->GetZoomSpecial(), 1);
}

// A zoom set by number ends the linked scrolling of a split view's panes.
TEST_F(MacroViewsTest, ZoomingUnlinksThePanesScrolling) {
  ASSERT_NE(view->SplitPane(pane), nullptr);
  // Both links are switched on first, so finding them off afterwards can only be the work of the
  // zoom command.
  view->SetJointV(true);
  view->SetJointH(true);
  ASSERT_EQ(Run(179, {2.0}), 0u);
  EXPECT_FALSE(view->GetJointV());
  EXPECT_FALSE(view->GetJointH());
}

TEST_F(MacroViewsTest, ZoomingKeepsThePointAtTheCentre) {
  // The first zoom only sets a starting point, so the comparison is between two zoomed states. The
  // 40 units of slack allow for the pane standing on whole pixels.
  ASSERT_EQ(Run(179, {2.0}), 0u);
  const POINT before = pane->GetVisibleCentre();
  ASSERT_EQ(Run(179, {4.0}), 0u);
  const POINT after = pane->GetVisibleCentre();
  EXPECT_NEAR(after.x, before.x, 40);
  EXPECT_NEAR(after.y, before.y, 40);
}

TEST_F(MacroViewsTest, DisplayDefaultsGoToTheHost) {
  // The first argument is omitted and the second is a zoom ratio. The 0.0 is raised to the least
  // ratio, 0.05, which gives 50 thousandths and is sent as 5 in member 2.
  ASSERT_EQ(Run(555, {MacroArgValue(), 0.0}), 0u);
  ASSERT_EQ(hostSettings.size(), 1u);
  EXPECT_EQ(hostSettings[0].code, 5);
  const auto* zoom = &hostSettings[0].value;
  EXPECT_DOUBLE_EQ(MemberOf(*zoom, 1), 1);
  EXPECT_DOUBLE_EQ(MemberOf(*zoom, 2), 5) << "0.05 x 1000 x 0.1";

  // With a choice as first argument the host gets a colour pair under code 3 instead of the zoom
  // under code 5. Choice 5 is refused before the host is called, so the count stays at 2.
  ASSERT_EQ(Run(555, {int32_t{4}}), 0u);
  ASSERT_EQ(hostSettings.size(), 2u);
  EXPECT_EQ(hostSettings[1].code, 3);
  const auto* pair = &hostSettings[1].value;
  EXPECT_DOUBLE_EQ(MemberOf(*pair, 1), 0) << "black";
  EXPECT_DOUBLE_EQ(MemberOf(*pair, 2), 1);
  EXPECT_EQ(Run(555, {int32_t{5}}), kPaneCmdBadArgument);
  EXPECT_EQ(hostSettings.size(), 2u);
}

TEST_F(MacroViewsTest, AutoScrollRatioStoresTheStepAndSendsTheChoice) {
  // The setting and the host get different numbers: choice 2 stores a step of 10, while the host
  // receives the 2 itself. Choice 4 and a missing argument raise different codes, and neither
  // changes the stored step or reaches the host.
  ASSERT_EQ(Run(27, {int32_t{2}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().autoScrollRatio, 10);
  ASSERT_EQ(hostSettings.size(), 1u);
  EXPECT_EQ(hostSettings[0].code, 10);
  EXPECT_EQ(hostSettings[0].value.ToLong(), 2);
  EXPECT_EQ(Run(27, {int32_t{4}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(27), 0x2020BECu);
  EXPECT_EQ(TheDravApp().Settings().autoScrollRatio, 10);
  EXPECT_EQ(hostSettings.size(), 1u);
}

TEST_F(MacroViewsTest, CursorShapeWithoutArgumentCallsNothing) {
  const uint16_t before = TheDravApp().Settings().cursorShape;
  ASSERT_EQ(Run(135), 0u);
  EXPECT_TRUE(hostSettings.empty());
  EXPECT_EQ(TheDravApp().Settings().cursorShape, before);
  // The argument counts from 1 and the setting from 0, so 2 is stored as 1.
  ASSERT_EQ(Run(135, {int16_t{2}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().cursorShape, 1);
  ASSERT_EQ(hostSettings.size(), 1u);
  EXPECT_EQ(hostSettings[0].code, 8);
  EXPECT_EQ(Run(135, {int16_t{3}}), kPaneCmdBadArgument);
}

TEST_F(MacroViewsTest, APaneNumberAboveThePaneCountIsRefused) {
  ASSERT_NE(view->SplitPane(pane), nullptr);
  ASSERT_EQ(view->GetPaneCount(), 2);
  // The split gives two panes, so 4 is refused, and 315 then still answers pane 1: a refused
  // number does not change the target.
  EXPECT_EQ(Run(3, {int16_t{4}}), 0x2020C05u);
  ASSERT_EQ(Run(315), 0u);
  EXPECT_EQ(ReturnedNumber(), 1);
  ASSERT_EQ(Run(3, {int16_t{2}}), 0u);
  ASSERT_EQ(Run(315), 0u);
  EXPECT_EQ(ReturnedNumber(), 2);
  CEditPane* second = commands->GetTargetPane();
  // 315 refuses a pane of the stepping kind with a code of its own. The kind is put back at once
  // so that the pane ends the test as an edit pane.
  second->SetType(CEditPane::kKindFigureStepping);
  EXPECT_EQ(Run(315), 0x2020C06u);
  second->SetType(CEditPane::kKindEdit);
}

TEST_F(MacroViewsTest, MouseButtonsReadTheSystemState) {
  EXPECT_EQ(Run(438, {int16_t{3}}), kPaneCmdBadArgument);
  RECT window{};
  GetWindowRect(pane->m_hWnd, &window);
  // The pointer is placed over the pane before the button goes down, so the press belongs to that
  // window.
  BwFeedMouseMove(window.left + 5, window.top + 5);
  BwFeedMouseButton(VK_RBUTTON, true);
  ASSERT_EQ(Run(438, {int16_t{2}}), 0u);
  EXPECT_EQ(ReturnedNumber(), 1);
  ASSERT_EQ(Run(438), 0u);
  EXPECT_EQ(ReturnedNumber(), 0) << "the left button by default";
  // The button is let go and the queue emptied, so that neither a held button nor a waiting
  // message reaches a later test.
  BwFeedMouseButton(VK_RBUTTON, false);
  PumpMessages();
}

TEST_F(MacroViewsTest, ThePaneUnderTheMouse) {
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  POINT inside{client.right / 2, client.bottom / 2};
  // SetLastMousePoint is given coordinates of the view's window, while the point was worked out in
  // the pane's client area, so it is mapped first. The same holds for the outside point, 50 pixels
  // past the corner, which answers -1.
  MapWindowPoints(pane->m_hWnd, view->m_hWnd, &inside, 1);
  view->SetLastMousePoint(inside);
  ASSERT_EQ(Run(374), 0u);
  EXPECT_EQ(ReturnedNumber(), 1);
  POINT outside{client.right + 50, client.bottom + 50};
  MapWindowPoints(pane->m_hWnd, view->m_hWnd, &outside, 1);
  view->SetLastMousePoint(outside);
  ASSERT_EQ(Run(374), 0u);
  EXPECT_EQ(ReturnedNumber(), -1);
}

TEST_F(MacroViewsTest, ShowingAndHidingTheCursorSwitchItOnceEach) {
  ASSERT_EQ(Run(522), 0u);
  // The show count is taken after the first hide, because its value before depends on what ran
  // earlier. From here a repeated hide or show must leave it alone, and a real change moves it by
  // exactly one.
  const int count = BwCursorShowCount();
  ASSERT_EQ(Run(522), 0u);
  EXPECT_EQ(BwCursorShowCount(), count) << "hidden already";
  ASSERT_EQ(Doc()->SetInputMode(3), 1) << "another mode first";
  ASSERT_EQ(Run(523), 0u);
  EXPECT_EQ(BwCursorShowCount(), count + 1);
  EXPECT_EQ(Doc()->GetInputModeType(), 1) << "back to selecting";
  ASSERT_EQ(Run(373), 0u);
  EXPECT_EQ(ReturnedNumber(), 1);
  ASSERT_EQ(Run(523), 0u);
  EXPECT_EQ(BwCursorShowCount(), count + 1);
  ASSERT_EQ(Run(522), 0u);
  EXPECT_EQ(BwCursorShowCount(), count);
}

TEST_F(MacroViewsTest, TheCursorMovesToAPointOfThePane) {
  const RECT visible = pane->GetVisibleRect();
  const POINT centre{(visible.left + visible.right) / 2, (visible.top + visible.bottom) / 2};
  IScriptObject* point = commands->NewPointObject(centre);
  // Clearing the pane under the mouse first means that the check below can only pass if the
  // command sets it.
  Doc()->SetMousePane(nullptr);
  ASSERT_EQ(Run(526, {int16_t{1}, point}), 0u);
  EXPECT_EQ(TheDravApp().GetMousePane(), pane) << "the pane under the mouse now";
  POINT cursor{};
  GetCursorPos(&cursor);
  // The system reports the cursor in screen pixels, so it goes through client pixels to document
  // units before it is compared with the centre. The slack of 40 covers the rounding to pixels.
  ScreenToClient(pane->m_hWnd, &cursor);
  pane->ClientToDocPoint(&cursor);
  EXPECT_NEAR(cursor.x, centre.x, 40);
  EXPECT_NEAR(cursor.y, centre.y, 40);
  point->Release();
  // A point 4000 units right of the visible area is a valid object in the wrong place, so it
  // raises another code than the missing point further down.
  IScriptObject* far = commands->NewPointObject(POINT{visible.right + 4000, visible.top});
  EXPECT_EQ(Run(526, {int16_t{1}, far}), 0x2020C04u);
  far->Release();
  EXPECT_EQ(Run(526, {int16_t{1}}), 0x2020BECu);
  PumpMessages();
}

TEST_F(MacroViewsTest, PaneBackgroundChoices) {
  // Choices 2 and 3 both read back as kind 2, so 318 does not always return the number given to
  // 28.
  const struct {
    int32_t choice;
    double kind;
  } cases[] = {{1, 1}, {4, 4}, {2, 2}, {3, 2}};
  for (const auto& c : cases) {
    ASSERT_EQ(Run(28, {c.choice}), 0u);
    ASSERT_EQ(Run(318), 0u);
    EXPECT_EQ(ReturnedNumber(), c.kind) << c.choice;
  }
  EXPECT_EQ(Run(28, {int32_t{5}}), kPaneCmdBadArgument);
}

TEST_F(MacroViewsTest, DraftAngleAndJumpSettings) {
  // The second pane is there to show that 640 reaches every pane of the view and not just the
  // target.
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  // The argument is one more than the stored mode: 2 stores 1, and 385 adds the one again and
  // answers 2.
  ASSERT_EQ(Run(640, {int16_t{2}}), 0u);
  EXPECT_EQ(Doc()->GetDraftMode(), 1);
  EXPECT_EQ(pane->GetDraftMode(), 1);
  EXPECT_EQ(splitter->GetSecondPane()->GetDraftMode(), 1) << "every pane";
  ASSERT_EQ(Run(385), 0u);
  EXPECT_EQ(ReturnedNumber(), 2);
  EXPECT_EQ(Run(640, {int16_t{0}}), kPaneCmdBadArgument);
  // This argument is mapped rather than shifted by one: 3 selects angle unit 4. In the same way
  // 558 turns 1 into jump mode 2 but leaves 0 as 0.
  ASSERT_EQ(Run(17, {int16_t{3}}), 0u);
  EXPECT_EQ(Doc()->GetAngleUnit(), 4) << "hundredths of a turn";
  EXPECT_EQ(Run(17, {int16_t{4}}), kPaneCmdBadArgument);
  ASSERT_EQ(Run(558, {int32_t{1}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().pageJumpMode, 2);
  ASSERT_EQ(Run(558, {int32_t{0}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().pageJumpMode, 0);
  EXPECT_EQ(Run(552, {int32_t{7}, u"any"}), 0u);
  EXPECT_EQ(Run(376), 0u);
}

TEST_F(MacroViewsTest, JumpsToThePagesHoldingFigures) {
  // Figures are put on two separate pages, so each jump has to pass over the empty ones between
  // them.
  Tag(PageSlot(3), 3);
  Tag(PageSlot(7), 7);
  ASSERT_EQ(Run(450), 0u);
  EXPECT_EQ(pane->GetCurrentPage(), PageSlot(7));
  ASSERT_EQ(Run(452), 0u);
  EXPECT_EQ(pane->GetCurrentPage(), PageSlot(3));
  // A stepping pane refuses the jump, and the page check below shows that it was refused before
  // the page changed.
  pane->SetType(CEditPane::kKindFigureStepping);
  EXPECT_EQ(Run(450), 0x2020C06u);
  pane->SetType(CEditPane::kKindEdit);
  EXPECT_EQ(pane->GetCurrentPage(), PageSlot(3));
}

// 449 puts its point at the pane's top-left corner unless argument 2 asks
// for the centre.
TEST_F(MacroViewsTest, APageAndPointShowThePointAtTheTopLeftUnlessCentreIsAsked) {
  ZoomIntoThePageCentre();
  // The target lies off the page centre, where the pane starts, so a command that did nothing
  // would not bring it to the corner or the middle.
  const FDMPOINT target{pageCentre.x + 2000, pageCentre.y + 1500};
  const struct {
    const char* name;
    MacroArgValue placement;
    bool centre;
  } cases[] = {{"omitted", MacroArgValue(), false},
               {"1", MacroArgValue(int16_t{1}), false},
               {"2", MacroArgValue(int16_t{2}), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunWithPoints(449, {MacroArgValue(), At(target), c.placement}), 0u);
    const POINT shown = c.centre ? VisibleCentre() : VisibleTopLeft();
    EXPECT_NEAR(shown.x, target.x, TwoPixels());
    EXPECT_NEAR(shown.y, target.y, TwoPixels());
  }
}

TEST_F(MacroViewsTest, ShowingAPointPutsItAtTheTopLeft) {
  ZoomIntoThePageCentre();
  const FDMPOINT target{pageCentre.x - 1000, pageCentre.y - 800};
  ASSERT_EQ(RunWithPoints(178, {At(target)}), 0u);
  EXPECT_NEAR(VisibleTopLeft().x, target.x, TwoPixels());
  EXPECT_NEAR(VisibleTopLeft().y, target.y, TwoPixels());
  // No argument at all and an argument that is not a point object are told apart by their codes.
  EXPECT_EQ(Run(178), kPaneCmdMissing);
  EXPECT_EQ(Run(178, {int32_t{5}}), kPaneCmdBadArgument);
}

TEST_F(MacroViewsTest, TheVisibleRectangleComesAsTwoPointObjects) {
  ZoomIntoThePageCentre();
  ASSERT_EQ(Run(341), 0u);
  // The corners come back as two parameter values, top-left first, and not as the return value.
  // The unit of slack allows for rounding when the points are converted back to document units.
  const auto& corners = Result().ParamValues();
  ASSERT_EQ(corners.size(), 2u);
  const RECT v = pane->GetVisibleRect();
  const FDMPOINT topLeft = PointOf(corners[0]);
  const FDMPOINT bottomRight = PointOf(corners[1]);
  EXPECT_EQ(corners[0].descriptor, nullptr);
  EXPECT_NEAR(topLeft.x, v.left, 1);
  EXPECT_NEAR(topLeft.y, v.top, 1);
  EXPECT_NEAR(bottomRight.x, v.right, 1);
  EXPECT_NEAR(bottomRight.y, v.bottom, 1);
}

// 641 to 645 scroll down, left, right and up; after 642 (home) the pane
// is at its least left and top, so left and up move it no further.
TEST_F(MacroViewsTest, ScrollCommandsMoveThePaneTheirWay) {
  const struct {
    int32_t number;
    int dx;
    int dy;
  } cases[] = {{641, 0, 1}, {643, -1, 0}, {644, 1, 0}, {645, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // The pane is centred again for each row, so one scroll does not add to the next and there is
    // room in the direction tested.
    ZoomIntoThePageCentre();
    const POINT before = VisibleTopLeft();
    ASSERT_EQ(Run(c.number), 0u);
    const POINT after = VisibleTopLeft();
    // The difference of the two comparisons is -1, 0 or 1, so only the direction is checked and
    // not the distance. The axis that should stand still must match exactly.
    EXPECT_EQ((after.x > before.x) - (after.x < before.x), c.dx);
    EXPECT_EQ((after.y > before.y) - (after.y < before.y), c.dy);
  }
  ZoomIntoThePageCentre();
  const POINT centred = VisibleTopLeft();
  ASSERT_EQ(Run(642), 0u);
  const POINT home = VisibleTopLeft();
  EXPECT_LT(home.x, centred.x);
  EXPECT_LT(home.y, centred.y);
  ASSERT_EQ(Run(643), 0u);
  ASSERT_EQ(Run(645), 0u);
  EXPECT_EQ(VisibleTopLeft().x, home.x);
  EXPECT_EQ(VisibleTopLeft().y, home.y);
}

TEST_F(MacroViewsTest, TheMousePositionIsTheDocumentPointUnderTheMouse) {
  ZoomIntoThePageCentre();
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  POINT mouse{client.right / 2, client.bottom / 2};
  // The expected point is copied and converted before the mapping below, which overwrites mouse
  // with view coordinates.
  POINT expected = mouse;
  pane->ClientToDocPoint(&expected);
  MapWindowPoints(pane->m_hWnd, view->m_hWnd, &mouse, 1);
  view->SetLastMousePoint(mouse);
  ASSERT_EQ(Run(375), 0u);
  const FDMPOINT at = PointOf(Result().ReturnValue());
  EXPECT_NEAR(at.x, expected.x, TwoPixels());
  EXPECT_NEAR(at.y, expected.y, TwoPixels());

  POINT snapped{at.x, at.y};
  // Snapping the first answer with the pane's own grid gives the value that 375 with argument 1
  // should return.
  pane->SnapToGrid(&snapped, 0);
  ASSERT_EQ(Run(375, {int16_t{1}}), 0u);
  const FDMPOINT onGrid = PointOf(Result().ReturnValue());
  EXPECT_NEAR(onGrid.x, snapped.x, 1);
  EXPECT_NEAR(onGrid.y, snapped.y, 1);
  EXPECT_EQ(Run(375, {int16_t{2}}), kPaneCmdBadArgument);
}

// The host's old-macro settings receive each program-wide setting under
// its code, 26 as a 16-bit and the others as 32-bit integers; a refused
// value reaches neither the setting nor the host.
TEST_F(MacroViewsTest, ProgramSettingsReachTheHostUnderTheirCodes) {
  using shared::ScriptType;
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
    int32_t code;
    ScriptType type;
    int32_t value;
  } cases[] = {
      {26, {int16_t{0}}, 9, ScriptType::Short, 0}, {26, {}, 9, ScriptType::Short, 1},
      {27, {int32_t{3}}, 10, ScriptType::Long, 3}, {135, {int16_t{1}}, 8, ScriptType::Long, 0},
      {135, {int16_t{2}}, 8, ScriptType::Long, 1}, {640, {int16_t{1}}, 7, ScriptType::Long, 0},
      {640, {int16_t{2}}, 7, ScriptType::Long, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " giving " << c.value);
    // The count is read anew for each row, so a row must add exactly one call. 135 and 640 send
    // their argument less one, 27 sends it unchanged, and 26 without an argument sends 1.
    const size_t calls = hostSettings.size();
    ASSERT_EQ(Run(c.number, c.args), 0u);
    ASSERT_EQ(hostSettings.size(), calls + 1);
    EXPECT_EQ(hostSettings.back().code, c.code);
    EXPECT_EQ(hostSettings.back().value.Type(), c.type);
    EXPECT_EQ(hostSettings.back().value.ToLong(), c.value);
  }
  // These are the values left by the last rows for 26 and 27; choice 3 of 27 stores a step of 5.
  // They are the starting point for the refusals below.
  EXPECT_EQ(TheDravApp().Settings().autoScroll, 1);
  EXPECT_EQ(TheDravApp().Settings().autoScrollRatio, 5);

  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } refused[] = {{26, {int16_t{2}}, kPaneCmdBadArgument},
                 {27, {int32_t{0}}, kPaneCmdBadArgument},
                 {135, {int16_t{0}}, kPaneCmdBadArgument},
                 {640, {}, kPaneCmdMissing},
                 {640, {int16_t{3}}, kPaneCmdBadArgument}};
  const size_t calls = hostSettings.size();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Run(c.number, c.args), c.code);
  }
  EXPECT_EQ(hostSettings.size(), calls);
  EXPECT_EQ(TheDravApp().Settings().autoScroll, 1);
  EXPECT_EQ(Doc()->GetDraftMode(), 1);
}

// CursorShape 1 (argument 2) takes the crosshair away; 0 gives it back.
TEST_F(MacroViewsTest, CursorShapeTwoHidesTheCrosshair) {
  // The crosshair is hidden while reasons are set in a bit mask, so only this bit is tested;
  // others may be set independently.
  constexpr uint16_t kCursorShapeReason = 2;
  ASSERT_EQ(Run(135, {int16_t{2}}), 0u);
  EXPECT_NE(TheCrosshair().hideReasons & kCursorShapeReason, 0);
  ASSERT_EQ(Run(135, {int16_t{1}}), 0u);
  EXPECT_EQ(TheCrosshair().hideReasons & kCursorShapeReason, 0);
  EXPECT_EQ(TheDravApp().Settings().cursorShape, 0);
}

// Without an argument 28 takes the host's start-up pair; 318 tells the
// kinds apart and refuses a colour of its own that is neither black nor
// white.
TEST_F(MacroViewsTest, TheStartUpBackgroundComesFromTheHost) {
  COLORREF colour = 0;
  int16_t mode = 1;
  // The answer reads colour and mode by reference, so assigning them in the loop changes what the
  // next run of 28 receives. Requests under other codes are left as they came.
  answerHost = [&](int32_t code, SprValue* value) {
    if (code != 4) return;
    static_cast<shared::ScriptValue*>(SprArraySlotAt(value, 1))
        ->SetLong(static_cast<int32_t>(colour));
    static_cast<shared::ScriptValue*>(SprArraySlotAt(value, 2))->SetShort(mode);
  };
  // In mode 1 black reads back as kind 4 and white as kind 1, while mode 3 gives kind 2 for a
  // colour that is neither. The same colour in mode 1 is still stored by 28 without a raise; only
  // reading it through 318 is refused.
  const struct {
    COLORREF colour;
    int16_t mode;
    uint32_t code;
    double kind;
  } cases[] = {{0, 1, 0, 4}, {0xFFFFFF, 1, 0, 1}, {0x123456, 3, 0, 2}, {0x123456, 1, 0x20209B9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colour << " mode " << c.mode);
    colour = c.colour;
    mode = c.mode;
    ASSERT_EQ(Run(28), 0u);
    EXPECT_EQ(hostSettings.back().code, 4);
    EXPECT_EQ(pane->GetDisplayState().backColour, c.colour);
    EXPECT_EQ(pane->GetDisplayState().useBackColour, c.mode);
    ASSERT_EQ(Run(318), c.code);
    if (c.code == 0) EXPECT_EQ(ReturnedNumber(), c.kind);
  }
}

TEST_F(MacroViewsTest, RedrawingARegionTakesPointsInsideTheDocument) {
  ASSERT_EQ(Run(602), 0u);
  // Omitting the arguments is allowed, as the line above shows; here a page selector and two
  // opposite corners, 400 units apart, bound the region.
  ASSERT_EQ(RunWithPoints(602, {u"P1", At(middle), At({middle.x + 400, middle.y + 400})}), 0u);
  FDMRECT area{};
  Doc()->GetWorkArea(&area);
  // A point 100 units right of the work area raises the code for a misplaced point, while a number
  // in place of a point, or page 100, counts as a bad argument.
  EXPECT_EQ(RunWithPoints(602, {u"P1", At({area.right + 100, area.top})}), 0x2020C04u);
  EXPECT_EQ(Run(602, {u"P1", int32_t{3}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(602, {u"P100"}), kPaneCmdBadArgument);
}

// A document without a view has no pane for the view commands.
TEST_F(MacroViewsTest, WithoutAPaneTheViewCommandsRaiseNoTarget) {
  // This second document sits in the fixture's container but gets no view. RunOn has to be given
  // its command object, since the fixture's own one has a pane.
  ViewTestDocument unviewed(*container);
  CMacroCommandSet* alone = MacroCommandsOf(unviewed.get());
  ASSERT_NE(alone, nullptr);
  ASSERT_EQ(alone->GetTargetPane(), nullptr);
  // 178 is given a plain number, which is a bad argument when a pane exists. Raising the no-target
  // code here shows that the pane is looked for before the arguments are judged.
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
  } cases[] = {{374, {}}, {375, {}},        {28, {int32_t{1}}}, {318, {}}, {340, {}},
               {179, {}}, {600, {}},        {601, {}},          {602, {}}, {641, {}},
               {642, {}}, {643, {}},        {644, {}},          {645, {}}, {450, {}},
               {452, {}}, {539, {}},        {582, {}},          {341, {}}, {178, {int32_t{1}}},
               {315, {}}, {3, {int16_t{1}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(RunOn(alone, c.number, c.args), kPaneCmdNoTarget);
  }
}

}  // namespace
