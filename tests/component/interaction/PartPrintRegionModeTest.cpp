// The partial print region mode: a source rectangle, then its placement on
// the paper; the host hears StartPartPrint exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ModeFixture.h"
#include "bwpre/Errors.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/PartPrintRegionMode.h"
#include "shell/DravEvents.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"

namespace {

using modetest::ModeTest;

constexpr int32_t kCorner = -16384;

class PartPrintRegionModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    SprClearErrorState();
    ASSERT_EQ(doc->SetInputMode(1), 1);
    before = doc->GetInputModeType();
  }
  void TearDown() override {
    SprClearErrorState();
    ModeTest::TearDown();
  }
  CPartPrintRegionMode* Start() {
    auto* mode = dynamic_cast<CPartPrintRegionMode*>(Switch(96));
    EXPECT_NE(mode, nullptr);
    return mode;
  }
  // Drags the source from a to b (document units); the placement then
  // starts where the source ended, as the posted press does.
  void ChooseSource(CPartPrintRegionMode* mode, FDMPOINT a, FDMPOINT b) {
    mode->OnLButtonDown(modetest::kLeft, page, a.x, a.y);
    mode->OnMouseMove(modetest::kLeft, page, b.x, b.y);
    mode->OnLButtonUp(0, page, b.x, b.y);
    DropPosted();
    if (mode->GetPhase() == CPartPrintRegionMode::kPlacing) {
      mode->OnLButtonDown(modetest::kLeft, page, b.x, b.y);
      DropPosted();
    }
  }
  // The mouse messages the mode posted to the pane, which the test feeds
  // itself.
  void DropPosted() {
    MSG msg;
    while (PeekMessageW(&msg, activePane->m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
  }
  std::vector<std::vector<double>> Heard() const {
    std::vector<std::vector<double>> heard;
    for (const RouteEvent& event : sink->events) {
      if (event.id != kEventStartPartPrint) continue;
      std::vector<double> values;
      for (const VARIANT& v : event.args) values.push_back(v.dblVal);
      heard.push_back(values);
    }
    return heard;
  }
  // What the host hears for values in the user's unit.
  std::vector<double> Expected(double x1, double y1, double x2, double y2, double x3,
                               double y3) const {
    const PartPrintRegion r = doc->ToPartPrintRegion(x1, y1, x2, y2, x3, y3);
    return {r.sx, r.sy, r.ex, r.ey, r.x, r.y};
  }
  int32_t PaperRight() const { return kCorner + doc->GetPageWidth(); }

  int before = 0;
};

// A source less than one user unit wide or high starts the choice again.
TEST_F(PartPrintRegionModeTest, ATooSmallSourceRestarts) {
  CPartPrintRegionMode* mode = Start();
  const int32_t unit = doc->FromUserX(1.0) - doc->FromUserX(0.0);
  ASSERT_GT(unit, 1);
  for (FDMPOINT end : {FDMPOINT{kCorner + 1000 + unit - 1, kCorner + 3000},
                       FDMPOINT{kCorner + 3000, kCorner + 1000 + unit - 1}}) {
    ChooseSource(mode, {kCorner + 1000, kCorner + 1000}, end);
    EXPECT_EQ(mode->GetPhase(), CPartPrintRegionMode::kChoosingSource);
    EXPECT_EQ(mode->GetDragState(), CPartPrintRegionMode::kIdle);
  }
  ChooseSource(mode, {kCorner + 1000, kCorner + 1000}, {kCorner + 1000 + unit, kCorner + 3000});
  EXPECT_EQ(mode->GetPhase(), CPartPrintRegionMode::kPlacing);
  EXPECT_TRUE(Heard().empty());
}

// Released exactly on the paper's right edge the placement is taken; one
// unit outside it raises 0x2020C8C and the drag goes on.
TEST_F(PartPrintRegionModeTest, ThePlacementIsTakenUpToThePapersEdge) {
  CPartPrintRegionMode* mode = Start();
  const FDMPOINT a{kCorner + 400, kCorner + 800};
  const FDMPOINT b{kCorner + 2400, kCorner + 2000};
  ChooseSource(mode, a, b);
  ASSERT_EQ(mode->GetPhase(), CPartPrintRegionMode::kPlacing);
  const FDMPOINT outside{PaperRight() + 1, kCorner + 5000};
  mode->OnMouseMove(modetest::kLeft, page, outside.x, outside.y);
  EXPECT_EQ(Cursor(), CPartPrintRegionMode::kOutsidePaperCursor);
  mode->OnLButtonUp(0, page, outside.x, outside.y);
  EXPECT_EQ(SprGetLastError()->number, CPartPrintRegionMode::kErrOutsidePaper);
  EXPECT_EQ(mode->GetDragState(), CPartPrintRegionMode::kDragging);
  EXPECT_TRUE(Heard().empty());

  const FDMPOINT edge{PaperRight(), kCorner + 5000};
  mode->OnMouseMove(modetest::kLeft, page, edge.x, edge.y);
  EXPECT_EQ(Cursor(), CPartPrintRegionMode::kInPaperCursor);
  mode->OnLButtonUp(0, page, edge.x, edge.y);
  const double w = doc->ToUserXReal(b.x) - doc->ToUserXReal(a.x);
  const double h = doc->ToUserYReal(b.y) - doc->ToUserYReal(a.y);
  ASSERT_EQ(Heard().size(), 1u);
  EXPECT_EQ(Heard()[0], Expected(doc->ToUserXReal(a.x), doc->ToUserYReal(a.y),
                                 doc->ToUserXReal(b.x), doc->ToUserYReal(b.y),
                                 doc->ToUserXReal(edge.x) - std::abs(w),
                                 doc->ToUserYReal(edge.y) - std::abs(h)));
  ViewTest::PumpMessages();
  ExpectReturnTo(before);
  EXPECT_EQ(Heard().size(), 1u) << "the end fires nothing more";
}

// The placement's corner lies back from the cursor against the axes'
// directions: with a reversed y axis it lies the other way in the user's
// unit, so that on the page the placement still covers the same place.
TEST_F(PartPrintRegionModeTest, AReversedYAxisTurnsThePlacementOver) {
  struct Case {
    bool reversed;
    double ySide;  // where the placement's y lies from the cursor's
  };
  for (const Case& c : {Case{false, -1.0}, Case{true, 1.0}}) {
    SCOPED_TRACE(c.reversed);
    sink->Clear();
    doc->Coordinates().yReversed = c.reversed;
    CPartPrintRegionMode* mode = Start();
    const FDMPOINT a{kCorner + 400, kCorner + 400};
    const FDMPOINT b{kCorner + 1200, kCorner + 1000};
    const FDMPOINT at{kCorner + 3000, kCorner + 3000};
    ChooseSource(mode, a, b);
    mode->OnMouseMove(modetest::kLeft, page, at.x, at.y);
    const uint8_t* record = mode->GetRectangle(CPartPrintRegionMode::kPlacing)->GetRecord();
    const FDMPOINT first = figures::ReadRecordPoint(record + figures::kListPointsAt);
    const FDMPOINT third = figures::ReadRecordPoint(record + figures::kListPointsAt + 16);
    EXPECT_EQ(first.x, at.x - 800);
    EXPECT_EQ(first.y, at.y - 600);
    EXPECT_EQ(third.x, at.x);
    EXPECT_EQ(third.y, at.y);
    mode->OnLButtonUp(0, page, at.x, at.y);
    const double h = std::abs(doc->ToUserYReal(b.y) - doc->ToUserYReal(a.y));
    const double w = std::abs(doc->ToUserXReal(b.x) - doc->ToUserXReal(a.x));
    EXPECT_EQ(Heard(), (std::vector<std::vector<double>>{Expected(
                           doc->ToUserXReal(a.x), doc->ToUserYReal(a.y), doc->ToUserXReal(b.x),
                           doc->ToUserYReal(b.y), doc->ToUserXReal(at.x) - w,
                           doc->ToUserYReal(at.y) + c.ySide * h)}));
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
  doc->Coordinates().yReversed = false;
}

// Esc, a right click before the first rectangle, or another mode chosen:
// the end fires StartPartPrint with six zeros, once.
TEST_F(PartPrintRegionModeTest, EndingWithoutAPlacementFiresZerosOnce) {
  enum class Way { kEscape, kRightClick, kOtherMode };
  for (Way way : {Way::kEscape, Way::kRightClick, Way::kOtherMode}) {
    SCOPED_TRACE(static_cast<int>(way));
    CPartPrintRegionMode* mode = Start();
    if (way == Way::kEscape) mode->OnEscapeKey(0, page, 0, 0);
    if (way == Way::kRightClick) mode->OnRButtonDown(MK_RBUTTON, page, 0, 0);
    ViewTest::PumpMessages();
    EXPECT_TRUE(Heard().empty()) << "heard as the mode ends";
    if (way == Way::kOtherMode) {
      ASSERT_EQ(doc->SetInputMode(2), 1);
    } else {
      ExpectReturnTo(before);
    }
    EXPECT_EQ(Heard(), (std::vector<std::vector<double>>{Expected(0, 0, 0, 0, 0, 0)}));
    ASSERT_EQ(doc->SetInputMode(1), 1);
    EXPECT_EQ(Heard().size(), 1u);
    sink->Clear();
  }
}

// A right click while a rectangle is being dragged starts over instead.
TEST_F(PartPrintRegionModeTest, ARightClickWhileDraggingStartsOver) {
  CPartPrintRegionMode* mode = Start();
  ChooseSource(mode, {kCorner + 400, kCorner + 400}, {kCorner + 1200, kCorner + 1000});
  ASSERT_EQ(mode->GetPhase(), CPartPrintRegionMode::kPlacing);
  mode->OnRButtonDown(MK_RBUTTON, page, 0, 0);
  EXPECT_EQ(mode->GetPhase(), CPartPrintRegionMode::kChoosingSource);
  ViewTest::PumpMessages();
  EXPECT_EQ(doc->GetCurrentMode(), mode);
  EXPECT_TRUE(Heard().empty());
}

// The controls over paste frames would cover the rectangles: they hide
// while the mode runs and come back at its end when the view showed them.
// A private zoom in the pane activates the mode again and must not take
// the hidden state for the view's own.
TEST_F(PartPrintRegionModeTest, TheViewsControlsHideWhileTheModeRunsAndComeBackAtItsEnd) {
  enum class End { kPlaced, kOtherMode, kOtherModeAfterPrivateZoom };
  struct Case {
    int32_t shownBefore;
    End end;
  };
  CDravItemContainer* container = doc->GetItemContainer();
  ASSERT_NE(container, nullptr);
  for (const Case& c : {Case{1, End::kPlaced}, Case{1, End::kOtherModeAfterPrivateZoom},
                        Case{0, End::kOtherMode}}) {
    SCOPED_TRACE(static_cast<int>(c.end));
    modetest::ShownControl control(page);
    container->AddItem(&control);
    view->SetEmbeddedControlsWord(c.shownBefore);
    doc->UpdateEmbeddedControls(1);
    ASSERT_TRUE(control.shown);
    CPartPrintRegionMode* mode = Start();
    EXPECT_FALSE(control.shown);
    EXPECT_EQ(view->GetEmbeddedControlsWord(), 0);
    if (c.end == End::kOtherModeAfterPrivateZoom) {
      ASSERT_EQ(activePane->StartPrivateZoomPan(1, 0), 1);
      activePane->EndPrivateZoomPan();
      EXPECT_FALSE(control.shown);
      EXPECT_EQ(view->GetEmbeddedControlsWord(), 0);
    }
    if (c.end == End::kPlaced) {
      ChooseSource(mode, {kCorner + 400, kCorner + 400}, {kCorner + 1200, kCorner + 1000});
      mode->OnLButtonUp(0, page, kCorner + 3000, kCorner + 3000);
      ASSERT_EQ(Heard().size(), 1u);
      EXPECT_FALSE(control.shown) << "hidden until the mode ends";
      ViewTest::PumpMessages();
      ExpectReturnTo(before);
    } else {
      ASSERT_EQ(doc->SetInputMode(1), 1);
    }
    EXPECT_EQ(view->GetEmbeddedControlsWord(), c.shownBefore);
    EXPECT_EQ(control.shown, c.shownBefore != 0);
    container->RemoveItem(&control);
    view->SetEmbeddedControlsWord(0);
    ASSERT_EQ(doc->SetInputMode(1), 1);
    sink->Clear();
  }
}

}  // namespace
