// Opening space through the host, as a user does it: the host's document
// window shows the store's sample figures; the user starts the spacing
// mode (the component's EC 6081) and drags a thin band across the top of
// the page, which pushes the figures below it down by the band's height;
// the document's undo (EC 2031) puts them back. The window is written as
// PNGs and read back with libpng.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "bwfdm/FdmSample.h"
#include "win/Window.h"

namespace {

class SpacingRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hosttest::StartDeliverables(state_));
    state_.Reset(BwResetInput);
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

int TopOf(const std::vector<POINT>& pixels) {
  int top = INT32_MAX;
  for (POINT p : pixels) top = std::min(top, static_cast<int>(p.y));
  return top;
}

TEST_F(SpacingRoad, ABandDraggedAcrossThePagePushesTheFiguresBelowItDown) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;

  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "spacing-road-before.png");
  const std::vector<POINT> navy = hosttest::PixelsOf(before, hosttest::kSampleNavy);
  ASSERT_GT(navy.size(), 40u);
  const int top = TopOf(navy);
  ASSERT_GT(top, 12);
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();
  hosttest::ComponentCommand(drawing, 6081);

  // A band 6 pixels high just above the navy figures, across the page
  // from a quarter to seven tenths of the window, where the page lies.
  constexpr int kBandPixels = 6;
  const POINT from = hosttest::OnScreen(window, POINT{before.width / 4, top - 3});
  const POINT to = hosttest::OnScreen(window, POINT{before.width * 7 / 10, top - 3 + kBandPixels});
  hosttest::Drag(from, to);
  const testsupport::Picture spaced =
      hosttest::RedrawnWindowPicture(window, "spacing-road-spaced.png");
  const int moved = TopOf(hosttest::PixelsOf(spaced, hosttest::kSampleNavy));
  EXPECT_GE(moved, top + kBandPixels - 1);
  EXPECT_LE(moved, top + kBandPixels + 1);

  hosttest::ComponentCommand(drawing, 2031);
  hosttest::ExpectWindowShows(window, before, "spacing-road-undone.png");

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
