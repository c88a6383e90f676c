// The edit commands' road through both deliverables: a host document with
// the store's sample figures (lines among them) on its first page, all
// selected; the command runner reached by the macro request
// DRAV_STDFUNCTION; the component's delete (command 19, method 2011) and
// undo (command 15, method 2031); the window written as a PNG and read back
// with libpng before, between and after.
#include <gtest/gtest.h>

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
#include "shared/ByNameCalls.h"
#include "win/Handles.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace {

class EditCommandRoad : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(hosttest::StartDeliverables(state_)); }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

using hosttest::StandardFunction;

TEST_F(EditCommandRoad, DeleteThroughTheCommandRunnerEmptiesThePageAndUndoGivesItBack) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  hosttest::PumpMessages();
  IOleObject* control = core.DocumentControl(0);
  ASSERT_NE(control, nullptr);
  IScriptObject* drawing = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing)), S_OK);
  // The run time's current document is the drawing document itself.
  core.Root().SetObject(u"Document", drawing);
  shared::OwnedScriptValue handle;
  IScriptObject* windowObject = core.Root().Property(u"Window").payload.object;
  ASSERT_TRUE(shared::GetPropertyByName(windowObject, u"xbwWindowHandle", &handle));
  const HWND window = BwHandleFromValue<HWND>(static_cast<DWORD>(handle.ToLong()));

  // The user clicks into the document: its view (the container's first
  // child) takes the focus and becomes the active view.
  HWND view = GetWindow(window, GW_CHILD);
  ASSERT_NE(view, nullptr);
  SetFocus(view);
  hosttest::PumpMessages();
  const testsupport::Picture before = hosttest::RedrawnWindowPicture(window, "road-before.png");
  const int32_t figures = hosttest::SelectAllFigures(drawing);
  ASSERT_GT(figures, 1);

  EXPECT_EQ(StandardFunction(19), 1);
  EXPECT_EQ(hosttest::SelectAllFigures(drawing), 0);
  const testsupport::Picture deleted = hosttest::RedrawnWindowPicture(window, "road-deleted.png");
  EXPECT_GT(testsupport::DifferentPixels(before, deleted), 100u);

  // One undo gives every figure back: the delete was one step.
  EXPECT_EQ(StandardFunction(15), 1);
  EXPECT_EQ(hosttest::SelectAllFigures(drawing), figures);
  EXPECT_EQ(StandardFunction(15), 1);
  EXPECT_EQ(hosttest::SelectAllFigures(drawing), figures);
  hosttest::ExpectWindowShows(window, before, "road-undone.png");

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
