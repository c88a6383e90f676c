// The delete mode: a click deletes the figure under it, or opens a
// rectangle whose figures a second click deletes.
#include <gtest/gtest.h>

#include "interaction/DeleteMode.h"
#include "ModeFixture.h"

namespace {

using modetest::ModeTest;

class DeleteModeTest : public ModeTest {
 protected:
  // Only these two settings vary; the others keep the defaults of SelectionSettings.
  void UseSettings(int16_t method, int32_t oneObject) {
    seltest::SelectionSettings settings;
    settings.method = method;
    settings.oneObject = oneObject;
    seltest::ApplySelectionSettings(settings);
  }
};

TEST_F(DeleteModeTest, WithSelectOneObjectAClickDeletesTheFigureUnderIt) {
  UseSettings(4, 1);
  Append(figtest::Line(-1000, 0, 1000, 0));
  Append(figtest::Line(-1000, 500, 1000, 500));
  CMouseMode* mode = Switch(4);
  // y 1200 is 700 units from the nearer line, so the pointer is over no figure and the mode's
  // plain cursor shows.
  mode->OnMouseMove(0, page, 0, 1200);
  EXPECT_EQ(Cursor(), CDeleteMode::kCursor);
  mode->OnMouseMove(0, page, 0, 500);
  EXPECT_EQ(Cursor(), CDeleteMode::kFigureCursor);
  Click(mode, 0, 500);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  std::vector<uint8_t> left(32);
  ASSERT_GT(doc->ReadFigure(page, 0, left.data(), 32, FDM_PART_WHOLE), 0);
  // The value at offset 20 is a y coordinate of the line; 500 here would mean the wrong line was
  // deleted.
  EXPECT_EQ(shared::ReadI32LE(left.data() + 20), 0);  // the line at y 0 stays
  // The mode fires the repeat event when it goes.
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 0u);
  doc->SetInputMode(1);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
}

TEST_F(DeleteModeTest, WithoutSelectOneObjectASecondClickDeletesWhatTheRectangleSelects) {
  struct Case {
    int16_t method;
    int32_t right;  // the rectangle from (-2000, -100)
    int deleted;
  };
  // The line runs from -1000 to 1000 at y 0: enclosed by a rectangle up to
  // 1500, only touched by one up to 500.
  const Case cases[] = {{4, 1500, 1}, {4, 500, 0}, {2, 500, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " " << c.right);
    UseSettings(c.method, 0);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(figtest::Line(-1000, 0, 1000, 0));
    CMouseMode* mode = Switch(4);
    const unsigned beeps = BwMessageBeepCount();
    Click(mode, -2000, -100);
    EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
    // Opening the rectangle fires the guidance event with 3.
    EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{3});
    mode->OnMouseMove(0, page, c.right, 100);
    Click(mode, c.right, 100);
    EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
    EXPECT_EQ(doc->GetFigureCount(page), 1 - c.deleted);
    // The count is taken before the first click, so neither click may beep when a figure is
    // deleted. A rectangle that selects nothing beeps once.
    EXPECT_EQ(BwMessageBeepCount() - beeps, c.deleted ? 0u : 1u);
  }
}

TEST_F(DeleteModeTest, ARightClickCancelsTheRectangleAndADragDeletesOnRelease) {
  UseSettings(4, 0);
  Append(figtest::Line(-1000, 0, 1000, 0));
  CMouseMode* mode = Switch(4);
  // The left button stays down while the right one cancels, so its release is still to come.
  mode->OnLButtonDown(modetest::kLeft, page, -2000, -100);
  ASSERT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 2000, 100), 1);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  // From (-2000, -100) to this point the rectangle would enclose the line. The late release must
  // not delete it, as the rectangle is already gone.
  mode->OnLButtonUp(0, page, 2000, 100);
  EXPECT_EQ(doc->GetFigureCount(page), 1);

  // The same two corners again, now without the cancel: a single drag deletes on release and needs
  // no second click.
  mode->OnLButtonDown(modetest::kLeft, page, -2000, -100);
  mode->OnMouseMove(modetest::kLeft, page, 2000, 100);
  mode->OnLButtonUp(0, page, 2000, 100);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

TEST_F(DeleteModeTest, SelectMethodNineIgnoresClicks) {
  UseSettings(9, 0);
  Append(figtest::Line(-1000, 0, 1000, 0));
  CMouseMode* mode = Switch(4);
  const unsigned beeps = BwMessageBeepCount();
  // One click is on the line and one is on empty space. Neither deletes, opens a rectangle or
  // beeps.
  Click(mode, 0, 0);
  Click(mode, 0, 3000);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(BwMessageBeepCount(), beeps);
}

TEST_F(DeleteModeTest, TheContextMenuWhileIdleIsKind304AndEscapeClosesTheRectangle) {
  UseSettings(4, 0);
  CMouseMode* mode = Switch(4);
  mode->OnContextMenu(page, 40, 50);
  EXPECT_EQ(Args(kEventShortcutMenuRequired), std::vector<LONG>{304});
  Click(mode, 0, 0);
  ASSERT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  mode->OnContextMenu(page, 40, 50);
  // The count is still 1 from the idle call, so no menu is offered while the rectangle is open.
  EXPECT_EQ(sink->CountOf(kEventShortcutMenuRequired), 1u);
  mode->OnEscapeKey(0, page, 0, 0);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
}

}  // namespace
