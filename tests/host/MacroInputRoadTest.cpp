// A macro asks the user for a point and a rectangle, as the host sees it:
// the document control sits in the host's document window, the macro runs
// the document's EC 10005 (a point) and EC 10006 (a rectangle), the user
// clicks and drags in the view, and the container's event sink hears
// InputPoint and InputRegion once each; through the core the document goes
// back to the input mode it had before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "com/OleControl.h"
#include "shared/ByNameCalls.h"
#include "win/Input.h"
#include "win/Timer.h"
#include "win/Window.h"

namespace {

// The select mode's edit mode number, and the component method that starts
// that mode again (the core's table names it for the edit mode).
constexpr int32_t kSelectEditMode = 100;
constexpr int32_t kSelectMethod = 2091;

struct Heard {
  std::u16string name;
  std::vector<double> args;  // booleans as 0/1
};

class MacroInputRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hosttest::StartDeliverables(state_));
    state_.Reset(BwResetInput);
    // The clock stands still between the fed gestures unless moved.
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
  }
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;
};

int32_t EditMode(IScriptObject* drawing) {
  shared::OwnedScriptValue mode;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"GetEditMode", &mode, 0, nullptr));
  return mode.ToLong();
}

TEST_F(MacroInputRoad, ADraggedRectangleReachesTheContainerOnceAndTheModeReturns) {
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();
  const int32_t before = EditMode(drawing);
  ASSERT_EQ(before, kSelectEditMode);

  std::vector<Heard> heard;
  std::vector<int32_t> renewed;
  core.ObserveComponentEvents([&](host::ControlSite&, std::u16string_view name, DISPPARAMS& p) {
    if (name == u"xbwRenewEditMode" && p.cArgs == 1) {
      // The core's command for the select mode is not built yet: the host
      // runs the component method it names itself.
      renewed.push_back(p.rgvarg[0].iVal);
      if (p.rgvarg[0].iVal == kSelectEditMode) hosttest::ComponentCommand(drawing, kSelectMethod);
      return;
    }
    if (name != u"InputPoint" && name != u"InputRegion") return;
    Heard h{std::u16string(name), {}};
    // Arguments arrive last first.
    for (UINT i = p.cArgs; i-- > 0;) {
      const VARIANT& v = p.rgvarg[i];
      if (v.vt == VT_BOOL) h.args.push_back(v.boolVal == VARIANT_TRUE ? 1 : 0);
      if (v.vt == VT_R8) h.args.push_back(v.dblVal);
    }
    heard.push_back(h);
  });

  const POINT a = hosttest::OnScreen(window, POINT{200, 170});
  const POINT b = hosttest::OnScreen(window, POINT{330, 260});

  // Where the two screen points lie on the page, as the point input
  // reports them; each answer returns the document to its mode.
  std::vector<double> corners;
  for (POINT at : {a, b}) {
    hosttest::ComponentCommand(drawing, 10005);
    EXPECT_NE(EditMode(drawing), before);
    BwFeedClick(at.x, at.y);
    hosttest::PumpMessages();
    ASSERT_EQ(heard.size(), corners.size() / 2 + 1);
    ASSERT_EQ(heard.back().name, u"InputPoint");
    ASSERT_EQ(heard.back().args.size(), 3u);
    EXPECT_EQ(heard.back().args[0], 1);
    corners.push_back(heard.back().args[1]);
    corners.push_back(heard.back().args[2]);
    EXPECT_EQ(EditMode(drawing), before);
  }
  heard.clear();

  // The rectangle dragged from b up and left to a arrives normalised, once.
  hosttest::ComponentCommand(drawing, 10006);
  EXPECT_NE(EditMode(drawing), before);
  hosttest::Drag(b, a);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].name, u"InputRegion");
  EXPECT_EQ(heard[0].args,
            (std::vector<double>{1, corners[0], corners[1], corners[2], corners[3]}));
  EXPECT_EQ(EditMode(drawing), before);
  hosttest::PumpMessages();
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(renewed, (std::vector<int32_t>(3, kSelectEditMode)));

  core.ObserveComponentEvents(nullptr);
  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
