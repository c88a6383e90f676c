// The view, display and cursor commands of the macros.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DravView.h"
#include "MacroPaneFixture.h"
#include "PaneLayout.h"
#include "bwpre/Record.h"
#include "win/Image.h"
#include "win/Input.h"

namespace {

using MacroViewsTest = MacroPaneCommandTest;

// The member key of a record the host received.
double MemberOf(const shared::ScriptValue& record, int32_t key) {
  SprValue* slot = SprArraySlotAt(const_cast<shared::ScriptValue*>(&record), key);
  return static_cast<shared::ScriptValue*>(slot)->ToReal();
}

TEST_F(MacroViewsTest, ZoomRatiosAreClampedAndAnswered) {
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
}

TEST_F(MacroViewsTest, ZoomingKeepsThePointAtTheCentre) {
  ASSERT_EQ(Run(179, {2.0}), 0u);
  const POINT before = pane->GetVisibleCentre();
  ASSERT_EQ(Run(179, {4.0}), 0u);
  const POINT after = pane->GetVisibleCentre();
  EXPECT_NEAR(after.x, before.x, 40);
  EXPECT_NEAR(after.y, before.y, 40);
}

TEST_F(MacroViewsTest, DisplayDefaultsGoToTheHost) {
  ASSERT_EQ(Run(555, {MacroArgValue(), 0.0}), 0u);
  ASSERT_EQ(hostSettings.size(), 1u);
  EXPECT_EQ(hostSettings[0].code, 5);
  const auto* zoom = &hostSettings[0].value;
  EXPECT_DOUBLE_EQ(MemberOf(*zoom, 1), 1);
  EXPECT_DOUBLE_EQ(MemberOf(*zoom, 2), 5) << "0.05 x 1000 x 0.1";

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
  ASSERT_EQ(Run(135, {int16_t{2}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().cursorShape, 1);
  ASSERT_EQ(hostSettings.size(), 1u);
  EXPECT_EQ(hostSettings[0].code, 8);
  EXPECT_EQ(Run(135, {int16_t{3}}), kPaneCmdBadArgument);
}

TEST_F(MacroViewsTest, APaneNumberAboveThePaneCountIsRefused) {
  ASSERT_NE(view->SplitPane(pane), nullptr);
  ASSERT_EQ(view->GetPaneCount(), 2);
  EXPECT_EQ(Run(3, {int16_t{4}}), 0x2020C05u);
  ASSERT_EQ(Run(315), 0u);
  EXPECT_EQ(ReturnedNumber(), 1);
  ASSERT_EQ(Run(3, {int16_t{2}}), 0u);
  ASSERT_EQ(Run(315), 0u);
  EXPECT_EQ(ReturnedNumber(), 2);
}

TEST_F(MacroViewsTest, MouseButtonsReadTheSystemState) {
  EXPECT_EQ(Run(438, {int16_t{3}}), kPaneCmdBadArgument);
  RECT window{};
  GetWindowRect(pane->m_hWnd, &window);
  BwFeedMouseMove(window.left + 5, window.top + 5);
  BwFeedMouseButton(VK_RBUTTON, true);
  ASSERT_EQ(Run(438, {int16_t{2}}), 0u);
  EXPECT_EQ(ReturnedNumber(), 1);
  ASSERT_EQ(Run(438), 0u);
  EXPECT_EQ(ReturnedNumber(), 0) << "the left button by default";
  BwFeedMouseButton(VK_RBUTTON, false);
  PumpMessages();
}

TEST_F(MacroViewsTest, ThePaneUnderTheMouse) {
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  POINT inside{client.right / 2, client.bottom / 2};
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
  const int count = BwCursorShowCount();
  ASSERT_EQ(Run(522), 0u);
  EXPECT_EQ(BwCursorShowCount(), count) << "hidden already";
  ASSERT_EQ(Run(523), 0u);
  EXPECT_EQ(BwCursorShowCount(), count + 1);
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
  ASSERT_EQ(Run(526, {int16_t{1}, point}), 0u);
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(pane->m_hWnd, &cursor);
  pane->ClientToDocPoint(&cursor);
  EXPECT_NEAR(cursor.x, centre.x, 40);
  EXPECT_NEAR(cursor.y, centre.y, 40);
  point->Release();
  IScriptObject* far = commands->NewPointObject(POINT{visible.right + 4000, visible.top});
  EXPECT_EQ(Run(526, {int16_t{1}, far}), 0x2020C04u);
  far->Release();
  EXPECT_EQ(Run(526, {int16_t{1}}), 0x2020BECu);
  PumpMessages();
}

TEST_F(MacroViewsTest, PaneBackgroundChoices) {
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
  ASSERT_EQ(Run(640, {int16_t{2}}), 0u);
  EXPECT_EQ(Doc()->GetDraftMode(), 1);
  ASSERT_EQ(Run(385), 0u);
  EXPECT_EQ(ReturnedNumber(), 2);
  EXPECT_EQ(Run(640, {int16_t{0}}), kPaneCmdBadArgument);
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
  Tag(PageSlot(3), 3);
  Tag(PageSlot(7), 7);
  ASSERT_EQ(Run(450), 0u);
  EXPECT_EQ(pane->GetCurrentPage(), PageSlot(7));
  ASSERT_EQ(Run(452), 0u);
  EXPECT_EQ(pane->GetCurrentPage(), PageSlot(3));
}

}  // namespace
