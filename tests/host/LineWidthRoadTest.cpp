// The line-width commands' road through both deliverables: a host document
// with the store's sample figures on its first page; the user picks the
// selection tool and clicks the navy line and, holding Ctrl, the forest
// curve; command 3730 reached by the macro request DRAV_STDFUNCTION puts
// 2.0 mm on the document's change set for the selection ("ChangeBorder"),
// which the component applies to both figures (its method 6022), leaving
// the new figures' width ("Border") as it was. One undo gives both figures
// their width back: the page shows exactly what it showed before. The
// component reports the change of the selection's lines (colour, style and
// width) to the core although the summary of the widened lines matches the
// change set, and the core's refresh, reading the change set through the
// host's document, shows the new width on the toolbar: the line-width box
// (1756) its seventh entry, 2.0 mm, and the 2.0 mm button (3730) checked in
// place of the 1 mm one.
#include <gtest/gtest.h>

#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "bwfdm/FdmSample.h"
#include "shared/ByNameCalls.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

using hosttest::Click;

class LineWidthRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hosttest::StartDeliverables(state_));
    state_.Reset(BwResetInput);
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

// The weight of one of the document's attribute sets; -2 when the set
// cannot be had.
double Weight(IScriptObject* drawing, const char16_t* set) {
  shared::OwnedScriptValue setValue;
  EXPECT_TRUE(shared::GetPropertyByName(drawing, set, &setValue));
  IScriptObject* border = setValue.GetObject();
  if (!border) return -2;
  shared::OwnedScriptValue weight;
  EXPECT_TRUE(shared::GetPropertyByName(border, u"Weight", &weight));
  border->Release();
  return weight.ToReal();
}

// The width the selected figures share, read from the figures themselves
// (the range's "GetLineWidth"); -1 when they differ; -2 without a range.
double SelectedFiguresWidth(IScriptObject* drawing) {
  shared::OwnedScriptValue width;
  return hosttest::CallRange(drawing, u"GetLineWidth", width) ? width.ToReal() : -2;
}

TEST_F(LineWidthRoad, CommandThreeSevenThirtyWidensBothSelectedLinesInOneUndoStep) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  // The line-width box and the buttons of the line-weight group, the 1 mm
  // button checked.
  hosttest::RoadToolbar toolbar(core, {1756}, {3728, 3729, 3730, 3731, 3732, 3748, 3749, 3794});
  toolbar.Item(3728).SetBoolean(u"Value", true);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;

  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "width-road-before.png");
  // The sample's line lies above every other navy pixel; the forest pixels
  // are all the curve's.
  const std::vector<POINT> navy = hosttest::PixelsOf(before, hosttest::kSampleNavy);
  const std::vector<POINT> forest = hosttest::PixelsOf(before, hosttest::kSampleForest);
  ASSERT_GT(navy.size(), 40u);
  ASSERT_GT(forest.size(), 40u);
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();
  hosttest::ComponentCommand(drawing, 6011);
  Click(hosttest::OnScreen(window, navy[navy.size() / 8]));
  Click(hosttest::OnScreen(window, forest[forest.size() / 2]), true);
  ASSERT_EQ(hosttest::SelectedCount(drawing), 2);
  // The sample draws every figure 1 mm wide.
  EXPECT_DOUBLE_EQ(SelectedFiguresWidth(drawing), 1.0);
  const double newFigures = Weight(drawing, u"Border");

  // The component reports the selection's lines as changed to the core.
  std::vector<bool> lineFlags;
  core.ObserveComponentEvents([&lineFlags](auto&, std::u16string_view event, DISPPARAMS& params) {
    if (event != u"xbwAttributeChanged" || params.cArgs != 10) return;
    // The arguments come last first.
    lineFlags.clear();
    for (UINT i = 0; i < 3; ++i) {
      const VARIANT& flag = params.rgvarg[params.cArgs - 1 - i];
      lineFlags.push_back((flag.vt == (VT_VARIANT | VT_BYREF) ? flag.pvarVal->boolVal
                                                              : flag.boolVal) != VARIANT_FALSE);
    }
  });
  EXPECT_EQ(hosttest::StandardFunction(3730), 1);
  core.ObserveComponentEvents(nullptr);
  EXPECT_EQ(lineFlags, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(toolbar.Value(1756), 7);
  EXPECT_TRUE(toolbar.Checked(3730));
  EXPECT_FALSE(toolbar.Checked(3728));
  EXPECT_DOUBLE_EQ(Weight(drawing, u"ChangeBorder"), 2.0);
  EXPECT_DOUBLE_EQ(Weight(drawing, u"Border"), newFigures);
  EXPECT_EQ(hosttest::SelectedCount(drawing), 2);
  EXPECT_DOUBLE_EQ(SelectedFiguresWidth(drawing), 2.0);
  const testsupport::Picture widened =
      hosttest::RedrawnWindowPicture(window, "width-road-widened.png");
  EXPECT_GT(hosttest::PixelsOf(widened, hosttest::kSampleNavy).size(), navy.size());
  EXPECT_GT(hosttest::PixelsOf(widened, hosttest::kSampleForest).size(), forest.size());

  // One undo step gives both figures their width back.
  hosttest::ComponentCommand(drawing, 2031);
  hosttest::ExpectWindowShows(window, before, "width-road-undone.png");

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
