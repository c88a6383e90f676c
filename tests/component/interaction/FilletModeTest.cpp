// The fillet mode (type 49) installed by the document's input-mode switch
// and fed clicks: which figures it takes, the marker of the first pick, and
// the fillet command run with both picks snapped onto their figures.
#include <gtest/gtest.h>

#include <vector>

#include "UndoFixture.h"
#include "figures/FigureRecord.h"
#include "interaction/FilletMode.h"
#include "interaction/ModeOverlayManager.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "win/Input.h"

namespace {

using seltest::Bytes;

constexpr UINT kLeft = MK_LBUTTON;
constexpr int kFilletType = 49;

std::vector<int32_t> LineEnds(const Bytes& line) {
  std::vector<int32_t> ends;
  for (int at = figures::kLineFirstAt; at < figures::kLineFirstAt + 16; at += 4) {
    ends.push_back(shared::ReadI32LE(line.data() + at));
  }
  return ends;
}

// An arc about (cx, cy) with the radii, from start to end (1/64 degree).
Bytes Arc(int32_t cx, int32_t cy, int16_t rx, int16_t ry, uint16_t start, uint16_t end) {
  Bytes arc = figtest::Ellipse(cx, cy, rx, ry);
  shared::PutU16LE(arc.data() + figures::kArcStartAt, start);
  shared::PutU16LE(arc.data() + figures::kArcEndAt, end);
  return arc;
}

class FilletModeTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    setup_ = doc->GetEditSetup();
    ASSERT_NE(setup_, nullptr);
    savedMode_ = setup_->m_filletMode;
    // Connect: both figures go to their crossing.
    setup_->m_filletMode = 1;
  }
  void TearDown() override {
    doc->SetInputMode(1);
    setup_->m_filletMode = savedMode_;
    UndoViewTest::TearDown();
  }
  CFilletMode* Start() {
    EXPECT_EQ(doc->SetInputMode(kFilletType), 1);
    return dynamic_cast<CFilletMode*>(doc->GetCurrentMode());
  }
  Bytes Record(int figure) { return PageRecords(page)[static_cast<size_t>(figure)]; }
  // The last guidance message fired; -1 when none.
  LONG LastGuidance() const {
    constexpr DISPID kGuidanceEvent = 38;
    LONG value = -1;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kGuidanceEvent && !event.args.empty()) value = event.args[0].lVal;
    }
    return value;
  }

  // The commands posted to the view, taken off its queue.
  std::vector<WPARAM> DrainViewCommands() {
    std::vector<WPARAM> commands;
    MSG msg{};
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      commands.push_back(msg.wParam);
    }
    return commands;
  }
  static constexpr WPARAM kNextOperation = 32781;

  CEditSetup* setup_ = nullptr;
  int16_t savedMode_ = 0;
};

TEST_F(FilletModeTest, AnEllipseWithUnequalRadiiIsRefusedACircularArcTaken) {
  struct Case {
    const char* name;
    Bytes figure;
    int16_t state;
  };
  const Case cases[] = {
      {"ellipse", Arc(0, 0, 1000, 600, 0, 5760), CFilletMode::kFirst},
      {"circular arc", Arc(0, 0, 1000, 1000, 0, 5760), CFilletMode::kSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(c.figure);
    CFilletMode* mode = Start();
    ASSERT_NE(mode, nullptr);
    const size_t overlays = doc->GetOverlayManager()->GetCount();
    // On the arc's start, (1000, 0) on both.
    mode->OnLButtonDown(kLeft, page, 1000, 0);
    EXPECT_EQ(mode->GetPickState(), c.state);
    EXPECT_EQ(mode->GetMarker() != nullptr, c.state == CFilletMode::kSecond);
    EXPECT_EQ(doc->GetOverlayManager()->GetCount(),
              overlays + (c.state == CFilletMode::kSecond ? 1 : 0));
  }
}

TEST_F(FilletModeTest, TheFirstFigureAgainDoesNothingAndEscDropsTheFirstPick) {
  const int a = Append(figtest::Line(0, 0, 1000, 0));
  Append(figtest::Line(2000, 500, 2000, 2000));
  const std::vector<Bytes> before = PageRecords(page);
  sink->Clear();
  CFilletMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(LastGuidance(), CFilletMode::kGuidance);
  const size_t overlays = doc->GetOverlayManager()->GetCount();
  mode->OnMouseMove(0, page, 500, 3);
  EXPECT_EQ(activePane->GetCursorShape(), CFilletMode::kFigureCursor);
  mode->OnMouseMove(0, page, 500, 3000);
  EXPECT_EQ(activePane->GetCursorShape(), CFilletMode::kCursor);
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, 500, 3), 1);
  ASSERT_EQ(mode->GetPickState(), CFilletMode::kSecond);
  EXPECT_EQ(LastGuidance(), CFilletMode::kSecondGuidance);
  // Between the picks the view takes the gesture's keys and the page stays.
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kTrackingAccelerators);
  EXPECT_EQ(mode->AllowsPageChange(), 0);
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, 800, -2), 0);
  EXPECT_EQ(mode->GetPickState(), CFilletMode::kSecond);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
  EXPECT_EQ(mode->GetPickState(), CFilletMode::kFirst);
  EXPECT_EQ(mode->GetMarker(), nullptr);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays);
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);
  EXPECT_EQ(LastGuidance(), CFilletMode::kGuidance);
  EXPECT_EQ(mode->AllowsPageChange(), 1);
  EXPECT_EQ(Record(a), before[static_cast<size_t>(a)]);
}

// A pick given up ends what the coordinate window was measuring.
TEST_F(FilletModeTest, DroppingThePickEndsTheCoordinateWindowsMeasuring) {
  Append(figtest::Line(0, 0, 1000, 0));
  CDravControlApp* app = doc->GetApp();
  app->ShowCoordinateWindow(1);
  CCoordinateWindow* window = app->GetCoordinateWindow();
  ASSERT_NE(window, nullptr);
  CFilletMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->OnLButtonDown(kLeft, page, 500, 3), 1);
  const Bytes line = Record(0);
  app->ShowCoordinateValue(line.data(), 2, 0);
  ASSERT_TRUE(window->IsMeasuring());
  EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
  EXPECT_FALSE(window->IsMeasuring());
  app->ShowCoordinateWindow(0);
}

TEST_F(FilletModeTest, TheContextMenuIs323) {
  CFilletMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  sink->Clear();
  EXPECT_EQ(mode->OnContextMenu(page, 40, 50), 1);
  ASSERT_EQ(sink->CountOf(kEventShortcutMenuRequired), 1u);
  const RouteEvent& event = sink->events.back();
  ASSERT_EQ(event.args.size(), 4u);
  EXPECT_EQ((std::vector<LONG>{event.args[0].lVal, event.args[1].lVal, event.args[2].lVal,
                               event.args[3].lVal}),
            (std::vector<LONG>{323, 40, 50, 1}));
}

TEST_F(FilletModeTest, TheSecondPickRunsTheFilletWithBothPointsSnappedOntoTheirFigures) {
  const int a = Append(figtest::Line(0, 0, 1000, 0));
  const int b = Append(figtest::Line(2000, 500, 2000, 2000));
  const std::vector<Bytes> before = PageRecords(page);
  CFilletMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, 500, 3), 1);
  DrainViewCommands();
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, 2003, 1500), 1);
  // The view is asked to go on to the next operation.
  EXPECT_EQ(DrainViewCommands(), std::vector<WPARAM>{kNextOperation});
  // Connected at their crossing (2000, 0): the picked parts stay.
  EXPECT_EQ(LineEnds(Record(a)), (std::vector<int32_t>{0, 0, 2000, 0}));
  EXPECT_EQ(LineEnds(Record(b)), (std::vector<int32_t>{2000, 0, 2000, 2000}));
  EXPECT_EQ(mode->GetPickState(), CFilletMode::kFirst);
  EXPECT_EQ(mode->GetMarker(), nullptr);
  // The second point as snapped onto its line is the last input point.
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  EXPECT_EQ(last.x, 2000);
  EXPECT_EQ(last.y, 1500);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace
