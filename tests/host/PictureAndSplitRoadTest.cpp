// Pictures from figures and split fills through the host, as a user does
// it: the host's document window shows the store's sample figures. The
// user ungroups the sample's composite and makes one fill of three
// outlines (the crimson ellipse, the purple rectangle and the navy circle,
// EC 6072 and EC 6056); then clicks the navy line and Ctrl-clicks the
// gold fill and the forest curve and turns them into one picture (EC
// 4019), which puts one image frame at the lowest of their numbers; clicks
// the fill and splits it (EC 6057). The document's undo (EC 2031) twice
// gives the page's records back byte for byte and shows the page as it
// was before the picture. The window is
// written as PNGs and read back with libpng.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "com/OleControl.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

using hosttest::Click;

// The store's kind word of a figure record.
constexpr int kKindWordAt = 2;
constexpr uint32_t kSamplePurple = 0x800080;
constexpr uint32_t kSampleForest = 0x228B22;

class PictureAndSplitRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hosttest::StartDeliverables(state_));
    state_.Reset(BwResetInput);
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

// The pixel of the colour that comes first by the order.
template <typename Less>
POINT FirstOf(const testsupport::Picture& picture, uint32_t colour, Less less) {
  const std::vector<POINT> found = hosttest::PixelsOf(picture, colour);
  EXPECT_FALSE(found.empty()) << std::hex << colour;
  return found.empty() ? POINT{} : *std::min_element(found.begin(), found.end(), less);
}

bool Lowest(POINT a, POINT b) { return a.y > b.y || (a.y == b.y && a.x < b.x); }
bool TopLeft(POINT a, POINT b) { return a.y + a.x < b.y + b.x; }

TEST_F(PictureAndSplitRoad, ThreeFiguresBecomeOnePictureAFillSplitsAndUndoGivesThePageBack) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();
  hosttest::ComponentCommand(drawing, 6011);

  // The composite at the page's foot comes apart; its rectangle and circle
  // and the crimson ellipse become one fill of three outlines.
  const testsupport::Picture sample =
      hosttest::RedrawnWindowPicture(window, "split-road-sample.png");
  const POINT circle = FirstOf(sample, hosttest::kSampleNavy, Lowest);
  Click(hosttest::OnScreen(window, circle), false);
  ASSERT_EQ(hosttest::SelectedCount(drawing), 1);
  hosttest::ComponentCommand(drawing, 6072);
  const POINT corner = FirstOf(sample, kSamplePurple, TopLeft);
  const POINT ellipse = FirstOf(sample, hosttest::kSampleCrimson, TopLeft);
  Click(hosttest::OnScreen(window, circle), false);
  Click(hosttest::OnScreen(window, corner), true);
  Click(hosttest::OnScreen(window, ellipse), true);
  ASSERT_EQ(hosttest::SelectedCount(drawing), 3);
  hosttest::ComponentCommand(drawing, 6056);
  ASSERT_EQ(hosttest::SelectedCount(drawing), 1);

  // The line, the gold fill and the forest curve become one picture: a
  // click selects the line, Ctrl-clicks add the fill and the curve (each
  // in the fill of three outlines' bounds, outside its filled region).
  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "split-road-before.png");
  const std::vector<POINT> navy = hosttest::PixelsOf(before, hosttest::kSampleNavy);
  ASSERT_GT(navy.size(), 40u);
  const POINT line = navy[navy.size() / 8];
  const std::vector<POINT> gold = hosttest::PixelsOf(before, hosttest::kSampleGold);
  const std::vector<POINT> forest = hosttest::PixelsOf(before, kSampleForest);
  ASSERT_GT(gold.size(), 100u);
  ASSERT_GT(forest.size(), 20u);
  Click(hosttest::OnScreen(window, line), false);
  Click(hosttest::OnScreen(window, gold[gold.size() / 2]), true);
  Click(hosttest::OnScreen(window, forest[forest.size() / 2]), true);
  ASSERT_EQ(hosttest::SelectedCount(drawing), 3);
  const std::vector<std::vector<uint8_t>> records = hosttest::PageFigures();
  hosttest::ComponentCommand(drawing, 4019);
  EXPECT_EQ(hosttest::SelectedCount(drawing), 1) << "the picture is selected";
  // The picture stands at the lowest of the three numbers: the figures
  // below it are as they were, and the page holds two figures fewer.
  const std::vector<std::vector<uint8_t>> pictured = hosttest::PageFigures();
  ASSERT_EQ(pictured.size() + 2, records.size());
  size_t lowest = 0;
  while (lowest < pictured.size() && pictured[lowest] == records[lowest]) ++lowest;
  ASSERT_LT(lowest, pictured.size());
  EXPECT_EQ(shared::KindOfWord(shared::ReadU16LE(pictured[lowest].data() + kKindWordAt)),
            shared::FigureKind::ImageFrame);

  // The fill of three outlines splits into three selected fills.
  Click(hosttest::OnScreen(window, circle), false);
  ASSERT_EQ(hosttest::SelectedCount(drawing), 1);
  hosttest::ComponentCommand(drawing, 6057);
  EXPECT_EQ(hosttest::SelectedCount(drawing), 3);

  // The picture shows the three figures where they were, and the three
  // fills their outlines.
  const testsupport::Picture after = hosttest::RedrawnWindowPicture(window, "split-road-after.png");
  ASSERT_EQ(after.pixels.size(), before.pixels.size());
  const auto shown = [&](uint32_t colour) { return hosttest::PixelsOf(after, colour).size(); };
  EXPECT_GT(shown(hosttest::kSampleGold), gold.size() / 2) << "the gold fill in the picture";
  EXPECT_GT(shown(kSampleForest), forest.size() / 2) << "the curve in the picture";
  EXPECT_GT(shown(hosttest::kSampleCrimson), 20u) << "the ellipse's fill";
  EXPECT_GT(shown(kSamplePurple), 20u) << "the rectangle's fill";
  EXPECT_GT(shown(hosttest::kSampleNavy), 20u);

  // Undo twice: the page as it was before the picture.
  hosttest::ComponentCommand(drawing, 2031);
  hosttest::ComponentCommand(drawing, 2031);
  EXPECT_EQ(hosttest::PageFigures(), records) << "the page's records byte for byte";
  hosttest::ExpectWindowShows(window, before, "split-road-undone.png");

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
