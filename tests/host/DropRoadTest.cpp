// Drag and drop between two documents of the host, as a user does it: the
// host opens a second document window beside the first (which shows the
// store's sample figures); the user picks the selection tool that moves
// figures, clicks the navy line, clicks the crimson ellipse with Ctrl,
// presses on the line and drags out of the first view onto the second
// document's pane, where the figures arrive centred on the release point;
// the first document gives them up (a plain drag moves). The second
// document's undo (its EC 2031) takes both away again in one step. The
// windows are written as PNGs and read back with libpng.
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

class DropRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hosttest::StartDeliverables(state_));
    state_.Reset(BwResetInput);
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

TEST_F(DropRoad, FiguresDraggedIntoAnotherDocumentArriveThereAndOneUndoTakesThemAway) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  hosttest::PumpMessages();
  // The user opens a second, empty document.
  IScriptObject* documents = core.Root().Property(u"Documents").payload.object;
  shared::OwnedScriptValue added;
  ASSERT_TRUE(shared::CallMethodByName(documents, u"Add", &added, 0, nullptr));
  ASSERT_EQ(core.DocumentWindowCount(), 2u);
  hosttest::PumpMessages();
  const HWND source = hosttest::ControlWindow(core.DocumentControl(0));
  const HWND target = hosttest::ControlWindow(core.DocumentControl(1));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(source, target);
  RECT frame{};
  GetWindowRect(source, &frame);
  ASSERT_TRUE(MoveWindow(target, frame.right + 20, frame.top, frame.right - frame.left,
                         frame.bottom - frame.top, TRUE));
  hosttest::PumpMessages();
  IScriptObject* sourceDrawing = hosttest::Drawing(core.DocumentControl(0));
  IScriptObject* targetDrawing = hosttest::Drawing(core.DocumentControl(1));
  ASSERT_NE(sourceDrawing, nullptr);
  ASSERT_NE(targetDrawing, nullptr);

  const testsupport::Picture shown = hosttest::RedrawnWindowPicture(source, "drop-road-source.png");
  const testsupport::Picture empty =
      hosttest::RedrawnWindowPicture(target, "drop-road-target-before.png");
  ASSERT_TRUE(hosttest::PixelsOf(empty, hosttest::kSampleNavy).empty());
  ASSERT_TRUE(hosttest::PixelsOf(empty, hosttest::kSampleCrimson).empty());
  // The line lies above every other navy pixel (the composite's ellipse is
  // at the page's foot): a point an eighth along the navy pixels is on it.
  std::vector<POINT> navy = hosttest::PixelsOf(shown, hosttest::kSampleNavy);
  const std::vector<POINT> crimson = hosttest::PixelsOf(shown, hosttest::kSampleCrimson);
  ASSERT_GT(navy.size(), 40u);
  ASSERT_GT(crimson.size(), 20u);
  const POINT line = hosttest::OnScreen(source, navy[navy.size() / 8]);
  const POINT ellipse = hosttest::OnScreen(source, crimson.front());

  core.Root().SetObject(u"Document", sourceDrawing);
  SetFocus(GetWindow(source, GW_CHILD));
  hosttest::PumpMessages();
  // The user picks the selection tool that moves figures: the edit
  // setup's macro mode 2 and EC(6011).
  {
    shared::OwnedScriptValue setup;
    ASSERT_TRUE(shared::GetPropertyByName(sourceDrawing, u"EditSetup", &setup));
    const shared::ScriptArg two = shared::ScriptArg::InitLong(2);
    const shared::ScriptArg* args[] = {&two};
    IScriptObject* setupObject = setup.GetObject();
    ASSERT_NE(setupObject, nullptr);
    const BOOL put = shared::PutPropertyByName(setupObject, u"MacroMode", 1, args);
    setupObject->Release();
    ASSERT_TRUE(put);
  }
  hosttest::ComponentCommand(sourceDrawing, 6011);
  Click(line, false);
  ASSERT_EQ(hosttest::SelectedCount(sourceDrawing), 1);
  Click(ellipse, true);
  ASSERT_EQ(hosttest::SelectedCount(sourceDrawing), 2);

  // Press on the line, move a little, leave the first view and release over
  // the middle of the second document's window.
  RECT targetFrame{};
  GetWindowRect(target, &targetFrame);
  const POINT drop{(targetFrame.left + targetFrame.right) / 2,
                   (targetFrame.top + targetFrame.bottom) / 2};
  // The moves inside the view are handled one by one, as the hand is
  // slower than the window system; the drag out of the view then takes
  // the rest of the input into its own loop.
  BwFeedMouseMove(line.x, line.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  hosttest::PumpMessages();
  for (int step = 1; step <= 4; ++step) {
    BwFeedMouseMove(line.x + 4 * step, line.y + 2 * step);
    hosttest::PumpMessages();
  }
  BwFeedMouseMove(drop.x, drop.y);
  BwFeedMouseMove(drop.x + 2, drop.y);
  BwFeedMouseButton(VK_LBUTTON, false);
  hosttest::PumpMessages();

  // Both figures arrive, centred where the pointer let them go.
  const testsupport::Picture dropped =
      hosttest::RedrawnWindowPicture(target, "drop-road-target-dropped.png");
  const std::vector<POINT> droppedNavy = hosttest::PixelsOf(dropped, hosttest::kSampleNavy);
  const std::vector<POINT> droppedCrimson = hosttest::PixelsOf(dropped, hosttest::kSampleCrimson);
  EXPECT_GT(droppedNavy.size(), 40u);
  EXPECT_GT(droppedCrimson.size(), 20u);
  RECT box{dropped.width, dropped.height, -1, -1};
  for (const std::vector<POINT>* pixels : {&droppedNavy, &droppedCrimson}) {
    for (POINT p : *pixels) {
      box = RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                 std::max(box.bottom, p.y)};
    }
  }
  const POINT released{drop.x + 2 - targetFrame.left, drop.y - targetFrame.top};
  EXPECT_NEAR((box.left + box.right) / 2, released.x, 3);
  EXPECT_NEAR((box.top + box.bottom) / 2, released.y, 3);
  core.Root().SetObject(u"Document", targetDrawing);
  EXPECT_EQ(hosttest::SelectedCount(targetDrawing), 2);
  // The first document gave them up; its other figures stay.
  const testsupport::Picture after =
      hosttest::RedrawnWindowPicture(source, "drop-road-source-after.png");
  EXPECT_TRUE(hosttest::PixelsOf(after, hosttest::kSampleCrimson).empty());
  EXPECT_GT(hosttest::PixelsOf(after, hosttest::kSampleGold).size(), 100u);

  // The user clicks into the second document and undoes there: both go
  // in one step, and its page is empty again.
  SetFocus(GetWindow(target, GW_CHILD));
  hosttest::PumpMessages();
  hosttest::ComponentCommand(targetDrawing, 2031);
  EXPECT_EQ(hosttest::SelectAllFigures(targetDrawing), 0);
  const testsupport::Picture undone =
      hosttest::RedrawnWindowPicture(target, "drop-road-target-undone.png");
  EXPECT_TRUE(hosttest::PixelsOf(undone, hosttest::kSampleNavy).empty());
  EXPECT_TRUE(hosttest::PixelsOf(undone, hosttest::kSampleCrimson).empty());
  EXPECT_EQ(testsupport::DifferentPixels(empty, undone), 0u);

  core.Root().SetObject(u"Document", nullptr);
  sourceDrawing->Release();
  targetDrawing->Release();
}

}  // namespace
