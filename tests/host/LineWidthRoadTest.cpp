// The line-width commands' road through both deliverables: a host document
// with the store's sample figures on its first page, all selected; command
// 3730 reached by the macro request DRAV_STDFUNCTION puts 2.0 mm on the
// document's change set for the selection ("ChangeBorder") and leaves the
// new figures' width ("Border") as it was.
//
// Not built yet: waits for the component's applying of the change set to
// the selected figures, so the figures' own widths are not looked at.
#include <gtest/gtest.h>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "bwfdm/FdmSample.h"
#include "shared/ByNameCalls.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace {

class LineWidthRoad : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(hosttest::StartDeliverables(state_)); }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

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

TEST_F(LineWidthRoad, CommandThreeSevenThirtyPutsTwoMillimetresOnTheSelectionsChangeSet) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(core.Start());
  hosttest::PumpMessages();
  IOleObject* control = core.DocumentControl(0);
  ASSERT_NE(control, nullptr);
  IScriptObject* drawing = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing)), S_OK);
  core.Root().SetObject(u"Document", drawing);
  // The document's view (the window's first child) takes the focus.
  shared::OwnedScriptValue handle;
  IScriptObject* windowObject = core.Root().Property(u"Window").payload.object;
  ASSERT_TRUE(shared::GetPropertyByName(windowObject, u"xbwWindowHandle", &handle));
  const HWND window = BwHandleFromValue<HWND>(static_cast<DWORD>(handle.ToLong()));
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();
  ASSERT_GT(hosttest::SelectAllFigures(drawing), 1);
  const double newFigures = Weight(drawing, u"Border");

  const shared::ScriptArg number = shared::ScriptArg::InitLong(3730);
  const shared::ScriptArg* args[] = {&number};
  shared::OwnedScriptValue result;
  ASSERT_EQ(shared::RunNamedFunction(u"DRAV_STDFUNCTION", &result, 1, args), shared::kCallDone);
  EXPECT_EQ(result.ToLong(), 1);
  EXPECT_DOUBLE_EQ(Weight(drawing, u"ChangeBorder"), 2.0);
  EXPECT_DOUBLE_EQ(Weight(drawing, u"Border"), newFigures);

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
