// The line band through the host, as a user does it: the host's document
// window shows the store's sample figures; the user picks the selection
// tool, clicks the navy line and runs the line band (the component's EC
// 2034), which turns the line into a band fill; the document's undo (EC
// 2031) gives the line back. The window is written as PNGs and read back
// with libpng.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "com/ComApi.h"
#include "com/OleControl.h"
#include "shared/ByNameCalls.h"
#include "win/Handles.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace {

using hosttest::Click;

class LineBandRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hosttest::StartDeliverables(state_));
    state_.Reset(BwResetInput);
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

TEST_F(LineBandRoad, AClickedLineBecomesABandFillAndUndoGivesTheLineBack) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;

  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "band-road-before.png");
  // The sample's line lies above every other navy pixel: a point an eighth
  // along the navy pixels is on it.
  const std::vector<POINT> navy = hosttest::PixelsOf(before, hosttest::kSampleNavy);
  ASSERT_GT(navy.size(), 40u);
  const POINT onLine = navy[navy.size() / 8];
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();
  hosttest::ComponentCommand(drawing, 6011);
  Click(hosttest::OnScreen(window, onLine));
  ASSERT_EQ(hosttest::SelectedCount(drawing), 1);

  // The band (of the input setup's 5 mm) replaces the line in place and
  // stays selected; its outline is drawn around where the line was.
  hosttest::ComponentCommand(drawing, 2034);
  EXPECT_EQ(hosttest::SelectedCount(drawing), 1);
  const testsupport::Picture banded =
      hosttest::RedrawnWindowPicture(window, "band-road-banded.png");
  ASSERT_EQ(banded.pixels.size(), before.pixels.size());
  size_t changedNearLine = 0;
  for (int dy = -6; dy <= 6; ++dy) {
    for (int dx = -6; dx <= 6; ++dx) {
      const int x = onLine.x + dx, y = onLine.y + dy;
      if (x < 0 || y < 0 || x >= before.width || y >= before.height) continue;
      const size_t at = static_cast<size_t>(y) * before.width + x;
      if (before.pixels[at] != banded.pixels[at]) ++changedNearLine;
    }
  }
  EXPECT_GT(changedNearLine, 20u) << "the band is drawn beside the line";
  EXPECT_GT(testsupport::DifferentPixels(before, banded), 200u);

  // The document's undo gives the line back: the same picture again.
  hosttest::ComponentCommand(drawing, 2031);
  hosttest::ExpectWindowShows(window, before, "band-road-undone.png");

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
