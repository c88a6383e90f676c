// The zoom and pan mode: zoom in and out by clicks and drags, the frame
// tool, panning, and the return to the select mode after each operation.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ModeFixture.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ZoomPanMode.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "view/PaneSplitter.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace {

using modetest::ModeTest;

constexpr UINT kCtrlKey = 8;

class ZoomPanModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    savedEditContinue_ = TheDravApp().Settings().editContinue;
    TheDravApp().MutableSettings().editContinue = 1;
    // The view places its panes at their first paint: paint once, so that
    // the zooms and scrolls below are not undone by it.
    ::InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
    ::UpdateWindow(activePane->m_hWnd);
  }
  void TearDown() override {
    doc->SetInputMode(1);
    TheDravApp().MutableSettings().editContinue = savedEditContinue_;
    ViewCommands();
    ModeTest::TearDown();
  }

  CZoomPanMode* Start(int16_t tool) {
    doc->GetEditSetup()->m_zoomMode = tool;
    auto* mode = dynamic_cast<CZoomPanMode*>(Switch(77));
    EXPECT_NE(mode, nullptr);
    if (mode) EXPECT_EQ(mode->GetTool(), tool);
    return mode;
  }
  // Zooms the pane to zoom with its view centred on the document point.
  void ZoomTo(int zoom, int32_t x, int32_t y) {
    activePane->ZoomAtPoint(zoom, ClientOf(x, y));
    ASSERT_EQ(activePane->GetZoom(), zoom);
  }
  // The page's centre: the view can centre on points near it at every zoom.
  POINT Mid() const {
    const FDMRECT area = activePane->GetPageArea();
    return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  }
  POINT ClientOf(int32_t x, int32_t y) const {
    return POINT{activePane->DocToClientX(x), activePane->DocToClientY(y)};
  }
  // The view commands posted since the last call.
  std::vector<WPARAM> ViewCommands() {
    std::vector<WPARAM> commands;
    MSG msg;
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      commands.push_back(msg.wParam);
    }
    return commands;
  }
  // The pointer at a screen point or a button pressed or let go, as the
  // window system delivers them.
  void FeedMove(POINT screen) {
    BwFeedMouseMove(screen.x, screen.y);
    PumpMessages();
  }
  // A press comes long enough after the last one not to make a double click.
  void FeedButton(BYTE button, bool down) {
    if (down) BwAdvanceClock(GetDoubleClickTime() + 1);
    BwFeedMouseButton(button, down);
    PumpMessages();
  }
  void FeedKey(BYTE key) {
    BwFeedKey(key, true);
    PumpMessages();
    BwFeedKey(key, false);
    PumpMessages();
  }
  // The screen point of a document point of the pane.
  POINT ScreenOf(int32_t x, int32_t y) const {
    POINT p = ClientOf(x, y);
    ClientToScreen(activePane->m_hWnd, &p);
    return p;
  }
  // The host asks for the shortcut menu at the screen point, as after a
  // right click on the pane; the menus fired, each (kind, x, y, flag).
  std::vector<std::vector<LONG>> AskForMenu(POINT screen) {
    sink->Clear();
    SendMessageW(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(activePane->m_hWnd),
                 MAKELPARAM(screen.x, screen.y));
    std::vector<std::vector<LONG>> menus;
    for (const RouteEvent& event : sink->events) {
      if (event.id != kEventShortcutMenuRequired) continue;
      menus.push_back(
          {event.args[0].lVal, event.args[1].lVal, event.args[2].lVal, event.args[3].lVal});
    }
    return menus;
  }
  // The visible rectangle's centre is within a pixel's length of the point.
  void ExpectCentredOn(int32_t x, int32_t y) {
    const POINT centre = activePane->GetVisibleCentre();
    const int32_t pixel = activePane->ClientToDocLengthX(1) + 1;
    EXPECT_NEAR(centre.x, x, pixel);
    EXPECT_NEAR(centre.y, y, pixel);
  }

 private:
  int32_t savedEditContinue_ = 1;
};

TEST_F(ZoomPanModeTest, AZoomInClickZoomsByHalfUpTo800PercentCentredOnThePoint) {
  struct Case {
    int from;
    int expected;
  };
  for (const Case c : {Case{1000, 1500}, Case{7000, 8000}, Case{8000, 8000}}) {
    SCOPED_TRACE(c.from);
    const POINT mid = Mid();
    ZoomTo(c.from, mid.x, mid.y);
    CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
    Click(mode, mid.x + 400, mid.y + 300);
    EXPECT_EQ(activePane->GetZoom(), c.expected);
    ExpectCentredOn(mid.x + 400, mid.y + 300);
    EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
  }
}

TEST_F(ZoomPanModeTest, AZoomOutClickZoomsByAThirdDownTo5Percent) {
  struct Case {
    int from;
    int expected;
  };
  for (const Case c : {Case{1500, 1000}, Case{60, 50}, Case{50, 50}}) {
    SCOPED_TRACE(c.from);
    ZoomTo(c.from, 0, 0);
    CZoomPanMode* mode = Start(CZoomPanMode::kZoomOutTool);
    Click(mode, 1000, -500);
    EXPECT_EQ(activePane->GetZoom(), c.expected);
  }
}

TEST_F(ZoomPanModeTest, CtrlTurnsAZoomInClickIntoZoomOutAndHidesTheBandMidDrag) {
  ZoomTo(1500, 0, 0);
  CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
  mode->OnLButtonDown(modetest::kLeft, page, 0, 0);
  mode->OnMouseMove(modetest::kLeft, page, 500, 400);
  CModeOverlay* band = mode->GetFrameOverlay();
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->IsShown());
  EXPECT_EQ(Cursor(), CZoomPanMode::kZoomInCursor);
  mode->OnKeyDown(VK_CONTROL, 1, 0, page, 500, 400);
  EXPECT_FALSE(band->IsShown());
  EXPECT_EQ(mode->GetEffectiveTool(), CZoomPanMode::kZoomOutTool);
  EXPECT_EQ(Cursor(), CZoomPanMode::kZoomOutCursor);
  mode->OnKeyUp(VK_CONTROL, 1, 0, page, 500, 400);
  EXPECT_TRUE(band->IsShown());
  mode->OnEscapeKey(0, page, 500, 400);
  EXPECT_EQ(mode->GetFrameOverlay(), nullptr);
  EXPECT_EQ(activePane->GetZoom(), 1500);

  // A click with Ctrl held zooms out.
  Click(mode, 0, 0);
  mode->OnLButtonDown(modetest::kLeft | kCtrlKey, page, 0, 0);
  EXPECT_EQ(mode->GetFrameOverlay(), nullptr);  // no band for zooming out
  mode->OnLButtonUp(kCtrlKey, page, 0, 0);
  EXPECT_EQ(activePane->GetZoom(), 1500);  // 2250 rounded, then two thirds
}

TEST_F(ZoomPanModeTest, AZoomInDragFitsTheRectangleAndOneWithoutHeightZoomsByHalfAtTheRelease) {
  const POINT mid = Mid();
  ZoomTo(1000, mid.x, mid.y);
  CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
  const RECT visible = activePane->GetVisibleRect();
  const int32_t width = visible.right - visible.left;
  const int32_t height = visible.bottom - visible.top;
  // A rectangle a quarter of the client area's size in both directions.
  mode->OnLButtonDown(modetest::kLeft, page, mid.x, mid.y);
  mode->OnMouseMove(modetest::kLeft, page, mid.x + width / 4, mid.y + height / 4);
  mode->OnLButtonUp(0, page, mid.x + width / 4, mid.y + height / 4);
  EXPECT_NEAR(activePane->GetZoom(), 4000, 10);
  ExpectCentredOn(mid.x + width / 8, mid.y + height / 8);

  ZoomTo(1000, mid.x, mid.y);
  mode->OnLButtonDown(modetest::kLeft, page, mid.x - 2000, mid.y + 500);
  mode->OnMouseMove(modetest::kLeft, page, mid.x + 1000, mid.y + 500);
  mode->OnLButtonUp(0, page, mid.x + 1000, mid.y + 500);
  EXPECT_EQ(activePane->GetZoom(), 1500);
  ExpectCentredOn(mid.x + 1000, mid.y + 500);
}

// Released near any edge of the page area, the frame's zoom shows only
// what lies inside the area.
TEST_F(ZoomPanModeTest, TheFrameReleasedNearAnEdgeOfThePageStaysInsideThePageArea) {
  const FDMRECT area = activePane->GetPageArea();
  const int32_t midX = (area.left + area.right) / 2;
  const int32_t midY = (area.top + area.bottom) / 2;
  struct Case {
    const char* edge;
    FDMPOINT release;
  };
  const Case cases[] = {{"right", {area.right - 10, midY}},
                        {"left", {area.left + 10, midY}},
                        {"top", {midX, area.top + 10}},
                        {"bottom", {midX, area.bottom - 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    ZoomTo(1000, 0, 0);
    CZoomPanMode* mode = Start(CZoomPanMode::kFrameTool);
    // The frame shows at the view's centre at once, for the target zoom,
    // and the pointer is taken there.
    EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kLeftDrag);
    ASSERT_NE(mode->GetFrameOverlay(), nullptr);
    const POINT centre = activePane->GetVisibleCentre();
    POINT cursor{};
    GetCursorPos(&cursor);
    const POINT expected = ScreenOf(centre.x, centre.y);
    EXPECT_NEAR(cursor.x, expected.x, 1);
    EXPECT_NEAR(cursor.y, expected.y, 1);
    mode->SetFrameZoom(2000);
    const RECT shown = activePane->GetVisibleRect();
    EXPECT_EQ(mode->GetFrameWidth(), (shown.right - shown.left) / 2);
    mode->OnMouseMove(0, page, c.release.x, c.release.y);
    mode->OnLButtonUp(0, page, c.release.x, c.release.y);
    EXPECT_EQ(activePane->GetZoom(), 2000);
    const RECT visible = activePane->GetVisibleRect();
    const int32_t pixel = activePane->ClientToDocLengthX(1);
    EXPECT_LE(visible.right, area.right + pixel);
    EXPECT_GE(visible.left, area.left);
    EXPECT_LE(visible.bottom, area.bottom + pixel);
    EXPECT_GE(visible.top, area.top);
    EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
    // The frame tool ends the pane-local mode as well.
    const std::vector<WPARAM> commands = ViewCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), 32787u), commands.end());
  }
}

TEST_F(ZoomPanModeTest, APanDragKeepsTheAnchorUnderThePointer) {
  const POINT mid = Mid();
  // At 800 % the view shows a part of the work area and can scroll.
  ZoomTo(8000, mid.x, mid.y);
  CZoomPanMode* mode = Start(CZoomPanMode::kPanTool);
  const RECT before = activePane->GetVisibleRect();
  mode->OnLButtonDown(modetest::kLeft, page, mid.x, mid.y);
  EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kLeftDrag);
  mode->OnMouseMove(modetest::kLeft, page, mid.x - 200, mid.y - 120);
  EXPECT_EQ(Cursor(), CZoomPanMode::kDragCursor);
  const RECT after = activePane->GetVisibleRect();
  const int32_t pixel = activePane->ClientToDocLengthX(1) + 1;
  EXPECT_NEAR(after.left - before.left, 200, pixel);
  EXPECT_NEAR(after.top - before.top, 120, pixel);
  sink->Clear();
  mode->OnLButtonUp(0, page, mid.x - 200, mid.y - 120);
  EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
  // The host redraws its scroll palette for the new position.
  EXPECT_EQ(sink->CountOf(kEventXbwRedrawScrollPallet), 1u);
  mode->OnMouseMove(0, page, mid.x, mid.y);
  EXPECT_EQ(Cursor(), CZoomPanMode::kIdleCursor);
}

TEST_F(ZoomPanModeTest, WithoutEditContinueEveryOperationReturnsToTheSelectMode) {
  for (const int16_t tool : {CZoomPanMode::kFrameTool, CZoomPanMode::kZoomInTool,
                             CZoomPanMode::kZoomOutTool, CZoomPanMode::kPanTool}) {
    SCOPED_TRACE(tool);
    for (const int32_t editContinue : {1, 0}) {
      TheDravApp().MutableSettings().editContinue = editContinue;
      ZoomTo(1000, 0, 0);
      CZoomPanMode* mode = Start(tool);
      ViewCommands();
      Click(mode, 100, 100);
      const std::vector<WPARAM> commands = ViewCommands();
      const bool returned = std::find(commands.begin(), commands.end(), 32781u) != commands.end();
      EXPECT_EQ(returned, editContinue == 0);
    }
  }
}

TEST_F(ZoomPanModeTest, EachStartRebuildsTheModeAndRereadsTheTool) {
  CZoomPanMode* first = Start(CZoomPanMode::kZoomOutTool);
  CZoomPanMode* second = Start(CZoomPanMode::kZoomOutTool);
  EXPECT_NE(first, second);
  // The zoom-out tool's edit mode.
  EXPECT_EQ(doc->GetEditMode(), 111);
}

TEST_F(ZoomPanModeTest, TheModeFiresRepeatOnlyAfterAZoom) {
  ZoomTo(1000, 0, 0);
  CZoomPanMode* mode = Start(CZoomPanMode::kZoomOutTool);
  mode->OnMouseMove(0, page, 0, 0);
  EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{38});
  // Ctrl (the other tool) fires no guidance.
  mode->OnMouseMove(kCtrlKey, page, 0, 0);
  EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{38});
  doc->SetInputMode(1);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 0u);

  mode = Start(CZoomPanMode::kZoomOutTool);
  Click(mode, 0, 0);
  doc->SetInputMode(1);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
}

// A band or frame dragged past the pane's bottom edge scrolls the pane
// while the pointer stays outside; a pan drag does not, and back over the
// pane the scrolling stops.
TEST_F(ZoomPanModeTest, ADragPastThePanesEdgeScrollsThePaneExceptForPanning) {
  struct Case {
    int16_t tool;
    bool scrolls;
  };
  TheDravApp().MutableSettings().autoScroll = 1;
  for (const Case c :
       {Case{CZoomPanMode::kFrameTool, true}, Case{CZoomPanMode::kZoomInTool, true},
        Case{CZoomPanMode::kZoomOutTool, true}, Case{CZoomPanMode::kPanTool, false}}) {
    SCOPED_TRACE(c.tool);
    const POINT mid = Mid();
    ZoomTo(4000, mid.x, mid.y);
    CZoomPanMode* mode = Start(c.tool);
    RECT frame{};
    GetWindowRect(activePane->m_hWnd, &frame);
    const POINT centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    FeedMove(centre);
    FeedButton(VK_LBUTTON, true);
    ASSERT_EQ(mode->GetModeState(), CZoomPanMode::kLeftDrag);
    const RECT before = activePane->GetVisibleRect();
    FeedMove(POINT{centre.x, frame.bottom + 5});
    EXPECT_EQ(activePane->IsAutoScrolling(), c.scrolls);
    EXPECT_EQ(activePane->GetVisibleRect().top > before.top, c.scrolls);
    EXPECT_EQ(activePane->GetVisibleRect().left, before.left);
    FeedMove(centre);
    EXPECT_FALSE(activePane->IsAutoScrolling());
    FeedButton(VK_LBUTTON, false);
    EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
  }
}

// Without full screen the right button drags with the other zoom tool; in
// full screen a right press starts nothing and the host is asked for the
// mode's menu 346 instead.
TEST_F(ZoomPanModeTest, TheRightButtonZoomsTheOtherWayExceptInFullScreen) {
  struct Case {
    int16_t tool;
    bool fullScreen;
    int zoom;  // after a right click at 1500
  };
  const Case cases[] = {{CZoomPanMode::kZoomInTool, false, 1000},
                        {CZoomPanMode::kZoomOutTool, false, 2250},
                        {CZoomPanMode::kZoomInTool, true, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tool << " " << c.fullScreen);
    container->SetFullScreen(c.fullScreen);
    const POINT mid = Mid();
    ZoomTo(1500, mid.x, mid.y);
    CZoomPanMode* mode = Start(c.tool);
    const POINT screen = ScreenOf(mid.x, mid.y);
    FeedMove(screen);
    FeedButton(VK_RBUTTON, true);
    EXPECT_EQ(mode->GetModeState(), c.fullScreen ? CZoomPanMode::kIdle : CZoomPanMode::kRightDrag);
    FeedButton(VK_RBUTTON, false);
    EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
    EXPECT_EQ(activePane->GetZoom(), c.zoom);
    using Menus = std::vector<std::vector<LONG>>;
    const Menus expected = c.fullScreen ? Menus{{346, screen.x, screen.y, 1}} : Menus{};
    EXPECT_EQ(AskForMenu(screen), expected);
  }
  container->SetFullScreen(false);
}

// A right press during a left drag ends the drag without a zoom and keeps
// the shortcut menu back; idle again, the menu is asked for.
TEST_F(ZoomPanModeTest, ARightPressDuringALeftDragEndsItAndHoldsTheMenuBack) {
  container->SetFullScreen(true);
  const POINT mid = Mid();
  ZoomTo(1500, mid.x, mid.y);
  CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
  const POINT screen = ScreenOf(mid.x, mid.y);
  FeedMove(screen);
  FeedButton(VK_LBUTTON, true);
  FeedMove(POINT{screen.x + 30, screen.y + 20});
  ASSERT_NE(mode->GetFrameOverlay(), nullptr);
  FeedButton(VK_RBUTTON, true);
  EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
  EXPECT_EQ(mode->GetFrameOverlay(), nullptr);
  EXPECT_TRUE(AskForMenu(screen).empty());
  FeedButton(VK_RBUTTON, false);
  FeedButton(VK_LBUTTON, false);
  EXPECT_EQ(activePane->GetZoom(), 1500);
  const std::vector<std::vector<LONG>> menus = AskForMenu(screen);
  EXPECT_EQ(menus, (std::vector<std::vector<LONG>>{{346, screen.x, screen.y, 1}}));
  container->SetFullScreen(false);
}

// Enter zooms about the cursor at once; Space starts a drag there and a
// second Space zooms like Enter; neither does anything for the pan tool.
TEST_F(ZoomPanModeTest, EnterAndSpaceZoomAboutTheCursorExceptForPanning) {
  struct Case {
    int16_t tool;
    std::vector<BYTE> keys;
    int zoom;  // from 1500
  };
  const Case cases[] = {{CZoomPanMode::kZoomInTool, {VK_RETURN}, 2250},
                        {CZoomPanMode::kZoomInTool, {VK_SPACE, VK_SPACE}, 2250},
                        {CZoomPanMode::kZoomOutTool, {VK_RETURN}, 1000},
                        {CZoomPanMode::kPanTool, {VK_RETURN}, 1500},
                        {CZoomPanMode::kPanTool, {VK_SPACE}, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tool << " " << c.keys.size());
    const POINT mid = Mid();
    ZoomTo(1500, mid.x, mid.y);
    CZoomPanMode* mode = Start(c.tool);
    const POINT at{mid.x + 300, mid.y + 200};
    FeedMove(ScreenOf(at.x, at.y));
    FeedKey(c.keys.front());
    if (c.keys.size() > 1) {
      EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kLeftDrag);
      FeedKey(c.keys[1]);
    }
    EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
    EXPECT_EQ(activePane->GetZoom(), c.zoom);
    if (c.zoom != 1500) ExpectCentredOn(at.x, at.y);
  }
}

// Each tool's guidance and cursor as the pointer moves over the pane and
// while it drags.
TEST_F(ZoomPanModeTest, EachToolShowsItsGuidanceAndCursor) {
  struct Case {
    int16_t tool;
    DISPID guidanceEvent;
    LONG guidance;
    int cursor;
    int dragCursor;
  };
  const Case cases[] = {{CZoomPanMode::kFrameTool, kEventGuidance, 3, 105, 105},
                        {CZoomPanMode::kZoomInTool, kEventOperationGuidance, 39, 106, 106},
                        {CZoomPanMode::kZoomOutTool, kEventOperationGuidance, 38, 107, 107},
                        {CZoomPanMode::kPanTool, kEventOperationGuidance, 0, 104, 105}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const POINT mid = Mid();
    ZoomTo(4000, mid.x, mid.y);
    Start(c.tool);
    const POINT screen = ScreenOf(mid.x, mid.y);
    FeedMove(screen);
    const std::vector<LONG> shown = Args(c.guidanceEvent);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.guidance);
    EXPECT_EQ(Cursor(), c.cursor);
    FeedButton(VK_LBUTTON, true);
    FeedMove(POINT{screen.x + 10, screen.y + 10});
    EXPECT_EQ(Cursor(), c.dragCursor);
    FeedButton(VK_LBUTTON, false);
  }
  // The frame tool after its zoom, idle: 104.
  const POINT mid = Mid();
  ZoomTo(1000, mid.x, mid.y);
  CZoomPanMode* mode = Start(CZoomPanMode::kFrameTool);
  Click(mode, mid.x, mid.y);
  ASSERT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
  mode->OnMouseMove(0, page, mid.x, mid.y);
  EXPECT_EQ(Cursor(), 104);
}

// Over a thumbnail of the layout display no drag starts: nothing zooms and
// the mode does not count as having zoomed.
TEST_F(ZoomPanModeTest, NoDragStartsOverTheLayoutDisplay) {
  view->SetLayoutSubMode(1);
  CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
  ASSERT_NE(mode->GetPane(), nullptr);
  ASSERT_TRUE(mode->GetPane()->IsLayoutPane());
  const int zoom = mode->GetPane()->GetZoom();
  mode->OnLButtonDown(modetest::kLeft, page, 0, 0);
  EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
  EXPECT_EQ(mode->GetFrameOverlay(), nullptr);
  mode->OnLButtonUp(0, page, 0, 0);
  EXPECT_EQ(mode->GetPane()->GetZoom(), zoom);
  doc->SetInputMode(1);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 0u);
  view->SetLayoutSubMode(0);
}

// A dragged rectangle is fitted at most at 800 %; one too large for 5 %
// zooms to 5 % about the release point.
TEST_F(ZoomPanModeTest, AZoomInDragStaysWithinTheZoomLimits) {
  struct Case {
    int from;
    int widthQuarters;  // the rectangle's width in quarters of the view
    int zoom;
  };
  const Case cases[] = {{7000, 1, 8000}, {60, 8, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const POINT mid = Mid();
    ZoomTo(c.from, mid.x, mid.y);
    CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
    const RECT visible = activePane->GetVisibleRect();
    const int32_t width = (visible.right - visible.left) * c.widthQuarters / 4;
    const int32_t height = (visible.bottom - visible.top) * c.widthQuarters / 4;
    mode->OnLButtonDown(modetest::kLeft, page, mid.x - width / 2, mid.y - height / 2);
    mode->OnMouseMove(modetest::kLeft, page, mid.x + width / 2, mid.y + height / 2);
    mode->OnLButtonUp(0, page, mid.x + width / 2, mid.y + height / 2);
    EXPECT_EQ(activePane->GetZoom(), c.zoom);
  }
}

// Esc and Backspace end a zoom drag, and a left press a right-button drag,
// without a zoom; the view gets the idle accelerators (203) back from the
// drag's (202).
TEST_F(ZoomPanModeTest, EscBackspaceAndTheOtherButtonEndADragWithoutAZoom) {
  struct Case {
    const char* what;
    BYTE startButton;
    BYTE endKey;  // 0: the left button ends it
  };
  const Case cases[] = {{"Esc", VK_LBUTTON, VK_ESCAPE},
                        {"Backspace", VK_LBUTTON, VK_BACK},
                        {"left press", VK_RBUTTON, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const POINT mid = Mid();
    ZoomTo(1500, mid.x, mid.y);
    CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
    const POINT screen = ScreenOf(mid.x, mid.y);
    FeedMove(screen);
    FeedButton(c.startButton, true);
    FeedMove(POINT{screen.x + 30, screen.y + 20});
    ASSERT_NE(mode->GetModeState(), CZoomPanMode::kIdle);
    EXPECT_EQ(view->GetAcceleratorId(), 202u);
    if (c.endKey) {
      FeedKey(c.endKey);
    } else {
      FeedButton(VK_LBUTTON, true);
    }
    EXPECT_EQ(mode->GetModeState(), CZoomPanMode::kIdle);
    EXPECT_EQ(mode->GetFrameOverlay(), nullptr);
    EXPECT_EQ(view->GetAcceleratorId(), 203u);
    if (!c.endKey) FeedButton(VK_LBUTTON, false);
    FeedButton(c.startButton, false);
    EXPECT_EQ(activePane->GetZoom(), 1500);
  }
}

// The mode lets a closed pane go and works in the next pane activated.
TEST_F(ZoomPanModeTest, TheModeLetsAClosedPaneGoAndTakesTheNextActivated) {
  CEditPane* first = activePane;
  CPaneSplitter* splitter = view->SplitPane(first);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ASSERT_NE(second, nullptr);
  view->SetActivePane(second);
  ASSERT_EQ(view->SetFocusPane(second), 0);
  ASSERT_EQ(doc->GetActiveViewPane(), second);
  CZoomPanMode* mode = Start(CZoomPanMode::kZoomOutTool);
  ASSERT_EQ(mode->GetPane(), second);
  ASSERT_EQ(view->RemovePane(second), 1);
  EXPECT_EQ(mode->GetPane(), nullptr);
  view->SetActivePane(first);
  view->SetFocusPane(first);
  EXPECT_EQ(mode->GetPane(), first);
  first->ZoomAtPoint(1500, POINT{10, 10});
  Click(mode, 0, 0);
  EXPECT_EQ(first->GetZoom(), 1000);
}

// Ending the mode ends a running drag without a zoom and withdraws the
// mode's guidance (the frame tool's Guidance is left to the next mode).
TEST_F(ZoomPanModeTest, EndingTheModeWithdrawsItsGuidanceAndEndsADrag) {
  struct Case {
    int16_t tool;
    bool guidanceWithdrawn;
  };
  const Case cases[] = {{CZoomPanMode::kFrameTool, false},
                        {CZoomPanMode::kZoomInTool, true},
                        {CZoomPanMode::kPanTool, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const POINT mid = Mid();
    ZoomTo(1500, mid.x, mid.y);
    CZoomPanMode* mode = Start(c.tool);
    mode->OnLButtonDown(modetest::kLeft, page, mid.x, mid.y);
    mode->OnMouseMove(modetest::kLeft, page, mid.x + 300, mid.y + 300);
    ASSERT_NE(mode->GetModeState(), CZoomPanMode::kIdle);
    sink->Clear();
    doc->SetInputMode(1);
    // The drag's accelerators are given back.
    EXPECT_EQ(view->GetAcceleratorId(), 203u);
    // The mode's guidance events come before the select mode's one of each.
    const std::vector<LONG> guidance = Args(kEventGuidance);
    const std::vector<LONG> operation = Args(kEventOperationGuidance);
    ASSERT_EQ(guidance.size(), c.guidanceWithdrawn ? 2u : 1u);
    if (c.guidanceWithdrawn) EXPECT_EQ(guidance.front(), 0);
    ASSERT_EQ(operation.size(), 2u);
    EXPECT_EQ(operation.front(), 0);
    EXPECT_EQ(activePane->GetZoom(), 1500);
  }
}

// Ctrl switches the zoom tool only as it goes down or up: not as a held key
// repeats, and not while the right button drags.
TEST_F(ZoomPanModeTest, CtrlIsTakenOnlyUnrepeatedAndWithoutTheRightButton) {
  ZoomTo(1500, 0, 0);
  CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
  constexpr UINT kRepeatFlag = 0x4000;
  mode->OnKeyDown(VK_CONTROL, 1, kRepeatFlag, page, 0, 0);
  EXPECT_EQ(mode->GetEffectiveTool(), CZoomPanMode::kZoomInTool);
  mode->OnKeyDown(VK_CONTROL, 1, 0, page, 0, 0);
  EXPECT_EQ(mode->GetEffectiveTool(), CZoomPanMode::kZoomOutTool);
  mode->OnKeyUp(VK_CONTROL, 1, 0, page, 0, 0);
  EXPECT_EQ(mode->GetEffectiveTool(), CZoomPanMode::kZoomInTool);
  // A right drag zooms out; Ctrl leaves it so.
  mode->OnRButtonDown(MK_RBUTTON, page, 0, 0);
  ASSERT_EQ(mode->GetModeState(), CZoomPanMode::kRightDrag);
  mode->OnKeyDown(VK_CONTROL, 1, 0, page, 0, 0);
  EXPECT_EQ(mode->GetEffectiveTool(), CZoomPanMode::kZoomOutTool);
  mode->OnKeyUp(VK_CONTROL, 1, 0, page, 0, 0);
  EXPECT_EQ(mode->GetEffectiveTool(), CZoomPanMode::kZoomOutTool);
  mode->OnRButtonUp(0, page, 0, 0);
  EXPECT_EQ(activePane->GetZoom(), 1000);
}

// The pane may turn its page while the mode runs.
TEST_F(ZoomPanModeTest, ThePaneMayTurnItsPage) {
  ASSERT_GT(doc->GetLastPageIndex(), page);
  Start(CZoomPanMode::kZoomInTool);
  EXPECT_EQ(activePane->SetCurrentPage(page + 1, 0), 1);
  EXPECT_EQ(activePane->GetCurrentPage(), page + 1);
  activePane->SetCurrentPage(page, 0);
}

using Point = std::pair<int32_t, int32_t>;

Point P(FDMPOINT p) { return {p.x, p.y}; }

// The points of an overlay's figure: a polyline's list or a line's ends.
std::vector<Point> PointsOf(CModeOverlay* overlay) {
  std::vector<Point> points;
  if (!overlay || !overlay->GetFigure()) return points;
  const uint8_t* record = overlay->GetFigure()->GetRecord();
  if (shared::KindOfWord(shared::ReadU16LE(record + figures::kKindWordAt)) ==
      shared::FigureKind::Line) {
    return {P(figures::ReadRecordPoint(record + figures::kLineFirstAt)),
            P(figures::ReadRecordPoint(record + figures::kLineSecondAt))};
  }
  const uint16_t count = shared::ReadU16LE(record + figures::kCountAt);
  for (uint16_t i = 0; i < count; ++i) {
    points.push_back(P(figures::ReadRecordPoint(record + figures::kListPointsAt +
                                                figures::kRecordPointBytes * i)));
  }
  return points;
}

// The band runs from the anchor along the x axis to the point, back along
// the y axis to the anchor and on to the point; the diagonal joins the two
// other corners, whichever way the drag goes.
TEST_F(ZoomPanModeTest, TheBandRunsAroundFromTheAnchorAndEndsOnThePoint) {
  const POINT mid = Mid();
  ZoomTo(1000, mid.x, mid.y);
  CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
  const FDMPOINT anchor{mid.x, mid.y};
  struct Case {
    const char* way;
    int32_t dx, dy;
  };
  for (const Case c : {Case{"down right", 700, 300}, Case{"up left", -500, -900},
                       Case{"up right", 400, -200}, Case{"down left", -300, 600}}) {
    SCOPED_TRACE(c.way);
    const FDMPOINT point{anchor.x + c.dx, anchor.y + c.dy};
    mode->OnLButtonDown(modetest::kLeft, page, anchor.x, anchor.y);
    mode->OnMouseMove(modetest::kLeft, page, point.x, point.y);
    const Point a = P(anchor);
    const Point p = P(point);
    const Point across{point.x, anchor.y};
    const Point down{anchor.x, point.y};
    EXPECT_EQ(PointsOf(mode->GetFrameOverlay()), (std::vector<Point>{a, across, p, down, a, p}));
    EXPECT_EQ(PointsOf(mode->GetDiagonalOverlay()), (std::vector<Point>{across, down}));
    mode->OnEscapeKey(0, page, point.x, point.y);
  }
}

// The frame is centred on the pointer: the left and top lie half the size
// (rounded down) before it, the right and bottom the other half after it.
TEST_F(ZoomPanModeTest, TheFrameTakesTheRoundedDownHalfBeforeThePointer) {
  const POINT mid = Mid();
  ZoomTo(1000, mid.x, mid.y);
  CZoomPanMode* mode = Start(CZoomPanMode::kFrameTool);
  bool oddWidth = false;
  bool oddHeight = false;
  for (int32_t target = 1500; target <= 1530; ++target) {
    SCOPED_TRACE(target);
    mode->SetFrameZoom(target);
    const int32_t w = mode->GetFrameWidth();
    const int32_t h = mode->GetFrameHeight();
    oddWidth = oddWidth || w % 2 != 0;
    oddHeight = oddHeight || h % 2 != 0;
    const int32_t x = mid.x + 11;
    const int32_t y = mid.y - 7;
    mode->OnMouseMove(0, page, x, y);
    const Point lt{x - w / 2, y - h / 2};
    const Point rb{x + (w - w / 2), y + (h - h / 2)};
    const Point rt{rb.first, lt.second};
    const Point lb{lt.first, rb.second};
    EXPECT_EQ(PointsOf(mode->GetFrameOverlay()), (std::vector<Point>{lt, rt, rb, lb, lt, rb}));
    EXPECT_EQ(PointsOf(mode->GetDiagonalOverlay()), (std::vector<Point>{rt, lb}));
  }
  // The targets gave frames of odd sizes, whose halves differ.
  EXPECT_TRUE(oddWidth);
  EXPECT_TRUE(oddHeight);
}

// A zoom-in drag, whichever zoom it ends in, resets the view's
// layout states: every joining code is prohibited on a single pane.
TEST_F(ZoomPanModeTest, AZoomInDragPostsTheLayoutUpdates) {
  const uint32_t joints[] = {CDravView::kJointVOnCode,    CDravView::kJointHOnCode,
                             CDravView::kJointBothOnCode, CDravView::kJointVOffCode,
                             CDravView::kJointHOffCode,   CDravView::kJointBothOffCode};
  const POINT mid = Mid();
  struct Case {
    const char* what;
    int from;
    int32_t dx, dy;  // the drag in client widths and heights, in 1/4
  };
  for (const Case c : {Case{"fitted", 1000, 1, 1}, Case{"below 5 %", 60, 12, 12},
                       Case{"without area", 1000, 2, 0}}) {
    SCOPED_TRACE(c.what);
    ZoomTo(c.from, mid.x, mid.y);
    CZoomPanMode* mode = Start(CZoomPanMode::kZoomInTool);
    for (uint32_t code : joints) view->AllowOperation(code);
    const RECT visible = activePane->GetVisibleRect();
    const int32_t x = mid.x + (visible.right - visible.left) * c.dx / 4;
    const int32_t y = mid.y + (visible.bottom - visible.top) * c.dy / 4;
    mode->OnLButtonDown(modetest::kLeft, page, mid.x, mid.y);
    mode->OnMouseMove(modetest::kLeft, page, x, y);
    mode->OnLButtonUp(0, page, x, y);
    EXPECT_NE(activePane->GetZoom(), c.from);
    for (uint32_t code : joints) EXPECT_TRUE(view->IsCommandProhibited(code)) << std::hex << code;
  }
}

// A zoom chosen with the frame or a zoom-in band is the user's own: the
// pane leaves its fitting zoom, so that a resize keeps the new zoom.
TEST_F(ZoomPanModeTest, AZoomByTheFrameOrTheBandLeavesTheFittingZoom) {
  const POINT mid = Mid();
  for (const int16_t tool : {CZoomPanMode::kFrameTool, CZoomPanMode::kZoomInTool}) {
    SCOPED_TRACE(tool);
    ZoomTo(1000, mid.x, mid.y);
    activePane->SetZoomSpecial(CEditPane::kSpecialZoomWholePaper);
    CZoomPanMode* mode = Start(tool);
    const RECT visible = activePane->GetVisibleRect();
    const int32_t x = mid.x + (visible.right - visible.left) / 4;
    const int32_t y = mid.y + (visible.bottom - visible.top) / 4;
    if (tool == CZoomPanMode::kFrameTool) mode->SetFrameZoom(2000);
    mode->OnLButtonDown(modetest::kLeft, page, mid.x, mid.y);
    mode->OnMouseMove(modetest::kLeft, page, x, y);
    mode->OnLButtonUp(0, page, x, y);
    const int zoom = activePane->GetZoom();
    EXPECT_GT(zoom, 1000);
    EXPECT_FALSE(activePane->GetZoomSpecial() >= CEditPane::kSpecialZoomSelection &&
                 activePane->GetZoomSpecial() <= CEditPane::kSpecialZoomLastFit)
        << int{activePane->GetZoomSpecial()};
    RECT client{};
    GetClientRect(activePane->m_hWnd, &client);
    SendMessageW(activePane->m_hWnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(client.right - 10, client.bottom - 10));
    EXPECT_EQ(activePane->GetZoom(), zoom);
    SendMessageW(activePane->m_hWnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(client.right, client.bottom));
  }
}

}  // namespace
