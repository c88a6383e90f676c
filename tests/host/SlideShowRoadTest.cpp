// The slide show's road through both deliverables: a host document whose
// second page holds the store's sample figures (the first page copied over
// it by command 3611, then emptied) and shows that page; command 1786
// through the macro request DRAV_STDFUNCTION starts the show there and
// makes its top-level window "スライド" the active window, whose picture,
// written as a PNG and read back with libpng, shows the sample; command
// 2271 ends the show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRoad.h"
#include "shared/ByNameCalls.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

class SlideShowRoad : public hosttest::RoadTest {};

using hosttest::ComponentCommand;
using hosttest::StandardFunction;

// A member of an object reached by name: the object answer, AddRef'd.
IScriptObject* ObjectMember(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(object, name, &value));
  return value.GetObject();
}

bool IsSlideMode(IScriptObject* drawing) {
  IScriptObject* slide = ObjectMember(drawing, u"SlideSetup");
  if (!slide) return false;
  shared::OwnedScriptValue running;
  EXPECT_TRUE(shared::GetPropertyByName(slide, u"IsSlideMode", &running));
  slide->Release();
  return running.ToBoolean();
}

// Shows a page in the current pane of the run time's window.
void ShowPage(host::HostCore& core, int32_t page) {
  IScriptObject* window = core.Root().Property(u"Window").payload.object;
  ASSERT_NE(window, nullptr);
  const shared::ScriptArg omitted = shared::GetMissingArg();
  const shared::ScriptArg* omittedArgs[] = {&omitted};
  shared::OwnedScriptValue panes;
  ASSERT_TRUE(shared::CallMethodByName(window, u"Panes", &panes, 1, omittedArgs));
  IScriptObject* panesObject = panes.GetObject();
  ASSERT_NE(panesObject, nullptr);
  shared::OwnedScriptValue current;
  EXPECT_TRUE(shared::CallMethodByName(panesObject, u"Current", &current, 0, nullptr));
  panesObject->Release();
  IScriptObject* pane = current.GetObject();
  ASSERT_NE(pane, nullptr);
  const shared::ScriptArg number = shared::ScriptArg::InitLong(page);
  const shared::ScriptArg* args[] = {&number};
  EXPECT_TRUE(shared::PutPropertyByName(pane, u"ViewPage", 1, args));
  pane->Release();
  hosttest::PumpMessages();
}

// Lets the road's document go on every way out of the test, a failed
// assertion's too, so that no reference outlives the host.
class EndsRoad {
 public:
  EndsRoad(host::HostCore& core, IScriptObject* drawing) : core_(core), drawing_(drawing) {}
  ~EndsRoad() { hosttest::EndRoadDocument(core_, drawing_); }
  EndsRoad(const EndsRoad&) = delete;
  EndsRoad& operator=(const EndsRoad&) = delete;

 private:
  host::HostCore& core_;
  IScriptObject* drawing_;
};

TEST_F(SlideShowRoad, TheShowStartsAtTheShownSecondPageInItsOwnActiveWindowAndEnds) {
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartSampleRoad(core);
  ASSERT_NE(road.drawing, nullptr);
  IScriptObject* drawing = road.drawing;
  const EndsRoad ends(core, drawing);

  // The sample goes from page 1 to page 2: the page is copied over the
  // page after it (which is then shown) and page 1 is emptied.
  EXPECT_EQ(StandardFunction(3611), 1);
  ShowPage(core, 1);
  ASSERT_GT(hosttest::SelectAllFigures(drawing), 1);
  ComponentCommand(drawing, 2011);
  ASSERT_EQ(hosttest::SelectAllFigures(drawing), 0);
  ShowPage(core, 2);
  ASSERT_GT(hosttest::SelectAllFigures(drawing), 1);
  ComponentCommand(drawing, 6011);
  hosttest::PumpMessages();

  ASSERT_FALSE(IsSlideMode(drawing));
  EXPECT_EQ(StandardFunction(1786), 1);
  hosttest::PumpMessages();
  EXPECT_TRUE(IsSlideMode(drawing));
  const HWND slide = FindWindowW(nullptr, u"スライド");
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(GetActiveWindow(), slide);
  const testsupport::Picture shown = hosttest::RedrawnWindowPicture(slide, "slide-road.png");
  EXPECT_GT(hosttest::PixelsOf(shown, hosttest::kSampleCrimson).size(), 20u);
  EXPECT_GT(hosttest::PixelsOf(shown, hosttest::kSampleNavy).size(), 20u);

  EXPECT_EQ(StandardFunction(2271), 1);
  hosttest::PumpMessages();
  EXPECT_FALSE(IsSlideMode(drawing));
}

}  // namespace
