// The drawing-order replay: EC 6049 starts it, 6050-6054 step it while it
// is the current mode, the figure at the position is selected (never the
// marker), and the pane paints only the figures up to the position.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ModeFixture.h"
#include "bwfdm/FdmStore.h"
#include "ReferencePicture.h"
#include "figures/FigureRecord.h"
#include "interaction/DrawingOrderMode.h"
#include "win/Paint.h"

namespace {

using modetest::ModeTest;

class DrawingOrderModeTest : public ModeTest {
 protected:
  void TearDown() override {
    doc->SetInputMode(1);
    MSG msg;
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    ModeTest::TearDown();
  }
  // Three lines across the page's middle, 1000 units apart.
  void AppendThreeLines() {
    const FDMRECT area = activePane->GetPageArea();
    const int32_t x = (area.left + area.right) / 2;
    const int32_t y = (area.top + area.bottom) / 2;
    for (int k = 0; k < 3; ++k) {
      Append(figtest::Line(x - 2000, y - 1000 + 1000 * k, x + 2000, y - 1000 + 1000 * k));
    }
  }
  CDrawingOrderMode* Start() {
    EXPECT_EQ(doc->RunCommandGroup6000(6049, nullptr), 1);
    EXPECT_EQ(doc->GetInputModeType(), 64);
    return dynamic_cast<CDrawingOrderMode*>(doc->GetCurrentMode());
  }
  // The routed step with its value missing (1).
  int Step(int number) { return doc->RunCommandGroup6000(number, nullptr); }
  // Dark pixels of the pane's window as it paints now.
  int DarkPixels() {
    ::InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
    ::UpdateWindow(activePane->m_hWnd);
    const std::string path = testing::TempDir() + "drawing_order_pane.png";
    EXPECT_TRUE(BwWriteWindowPng(activePane->m_hWnd, path.c_str()));
    testsupport::Picture picture;
    EXPECT_TRUE(testsupport::ReadPng(path, &picture));
    std::remove(path.c_str());
    int dark = 0;
    for (uint32_t pixel : picture.pixels) {
      const int sum = (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
      if (sum < 3 * 64) ++dark;
    }
    return dark;
  }
};

TEST_F(DrawingOrderModeTest, ForwardStopsAtTheLastFigureAndSelectsIt) {
  AppendThreeLines();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetList(), (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(mode->GetPosition(), CDrawingOrderMode::kBeforeFirst);
  EXPECT_EQ(mode->Step(CDrawingOrderMode::kForward, 5), 1);
  EXPECT_EQ(mode->GetPosition(), 2);
  EXPECT_EQ(Current(), std::vector<int>{2});
  // Back past the start: position -1, nothing selected.
  EXPECT_EQ(mode->Step(CDrawingOrderMode::kBack, 7), 1);
  EXPECT_EQ(mode->GetPosition(), CDrawingOrderMode::kBeforeFirst);
  EXPECT_TRUE(Current().empty());
  EXPECT_TRUE(mode->IsRunning());
}

TEST_F(DrawingOrderModeTest, TheRouterHandsStepsOnlyToTheCurrentReplay) {
  AppendThreeLines();
  // Outside the replay the value comes back and nothing is selected.
  EXPECT_EQ(Step(CDrawingOrderMode::kForward), 1);
  EXPECT_TRUE(Current().empty());
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(Step(CDrawingOrderMode::kForward), 1);
  EXPECT_EQ(mode->GetPosition(), 0);
  EXPECT_EQ(Step(CDrawingOrderMode::kShowAll), 1);
  EXPECT_EQ(mode->GetPosition(), 2);
  EXPECT_EQ(Step(CDrawingOrderMode::kShowNone), 1);
  EXPECT_EQ(mode->GetPosition(), CDrawingOrderMode::kBeforeFirst);
  // 6054 stops the replay and asks for the select mode.
  EXPECT_EQ(Step(CDrawingOrderMode::kStop), 1);
  EXPECT_FALSE(mode->IsRunning());
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 32781u);
}

TEST_F(DrawingOrderModeTest, TheMarkerIsSteppedOverAndNeverSelected) {
  AppendThreeLines();
  // Figure 1 carries display-flag bit 0: the marker while view marks show.
  std::vector<uint8_t> record(64);
  ASSERT_GT(doc->ReadFigure(page, 1, record.data(), 64, FDM_PART_WHOLE), 0);
  record[figures::kDisplayFlagsAt] |= 0x01;
  ASSERT_EQ(doc->ReplaceFigure(page, 1, record.data()), 1);
  ASSERT_GT(doc->ReadFigure(page, 1, record.data(), 64, FDM_PART_WHOLE), 0);
  ASSERT_EQ(record[figures::kDisplayFlagsAt] & 0x01, 0x01);
  const int32_t displayView = doc->GetDisplayView();
  doc->SetDisplayView(0);
  CDrawingOrderMode* hidden = Start();
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->GetList(), (std::vector<int16_t>{0, 2}));  // view marks not shown
  doc->SetInputMode(1);
  doc->SetDisplayView(1);
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetMarker(), 1);
  mode->Step(CDrawingOrderMode::kForward, 1);
  EXPECT_EQ(mode->GetPosition(), 0);
  mode->Step(CDrawingOrderMode::kForward, 1);
  EXPECT_EQ(mode->GetPosition(), 2);  // one further than the marker
  EXPECT_EQ(Current(), std::vector<int>{2});
  mode->Step(CDrawingOrderMode::kBack, 1);
  EXPECT_EQ(mode->GetPosition(), 0);
  EXPECT_EQ(Current(), std::vector<int>{0});
  doc->SetDisplayView(displayView);
}

// The area a step redraws is the figure's extent, also for a record longer
// than the part of it a head read gives: all of it, and not more.
TEST_F(DrawingOrderModeTest, AStepRedrawsTheWholeExtentOfTheFigureItShows) {
  const FDMRECT area = activePane->GetPageArea();
  const int32_t x = (area.left + area.right) / 2;
  const int32_t y = (area.top + area.bottom) / 2;
  // Twelve points (114 bytes): the last ones, far to the right and below,
  // lie past the first 92 bytes of the record.
  std::vector<FDMPOINT> points;
  for (int k = 0; k < 10; ++k) points.push_back({x - 3000 + 10 * k, y - 3000});
  points.push_back({x + 3000, y + 3000});
  points.push_back({x + 3000, y + 3100});
  Append(figtest::Polyline(points));
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  ::ValidateRect(activePane->m_hWnd, nullptr);
  mode->Step(CDrawingOrderMode::kForward, 1);
  RECT update{};
  ASSERT_TRUE(::GetUpdateRect(activePane->m_hWnd, &update, FALSE));
  const POINT far{activePane->DocToClientX(x + 3000), activePane->DocToClientY(y + 3100)};
  RECT client{};
  ::GetClientRect(activePane->m_hWnd, &client);
  ASSERT_LT(far.x + 20, client.right);
  ASSERT_LT(far.y + 20, client.bottom);
  EXPECT_GE(update.right, far.x);
  EXPECT_GE(update.bottom, far.y);
  EXPECT_LE(update.right, far.x + 20);
  EXPECT_LE(update.bottom, far.y + 20);
}

TEST_F(DrawingOrderModeTest, APageWithoutListedFiguresBeepsOnEveryStep) {
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  for (const int number : {CDrawingOrderMode::kShowAll, CDrawingOrderMode::kShowNone,
                           CDrawingOrderMode::kForward, CDrawingOrderMode::kBack}) {
    SCOPED_TRACE(number);
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(mode->Step(number, 1), 1);
    EXPECT_EQ(BwMessageBeepCount() - beeps, 1u);
    EXPECT_TRUE(mode->IsRunning());
  }
}

TEST_F(DrawingOrderModeTest, AnUnknownNumberEndsTheReplay) {
  AppendThreeLines();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  mode->Step(CDrawingOrderMode::kShowAll, 1);
  EXPECT_EQ(mode->Step(6055, 1), 0);
  EXPECT_FALSE(mode->IsRunning());
  EXPECT_TRUE(Current().empty());
}

TEST_F(DrawingOrderModeTest, ThePanePaintsOnlyTheFiguresUpToThePosition) {
  AppendThreeLines();
  const int all = DarkPixels();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  const int none = DarkPixels();
  mode->Step(CDrawingOrderMode::kForward, 1);
  const int one = DarkPixels();
  mode->Step(CDrawingOrderMode::kShowAll, 1);
  const int three = DarkPixels();
  EXPECT_LT(none, one);
  EXPECT_LT(one, three);
  // Stopped while still the current mode, the replay leaves the figures to
  // the pane: all of them, as before the replay (the last stays selected).
  mode->Step(CDrawingOrderMode::kStop, 1);
  ASSERT_EQ(doc->GetInputModeType(), 64);
  EXPECT_EQ(DarkPixels(), three);
  EXPECT_GT(all, one);
}

}  // namespace
