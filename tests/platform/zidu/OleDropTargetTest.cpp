/*
 * Runs whole drags from a COleDataSource to a target registered on a real window, using mouse and
 * key input queued in advance. DoDragDrop works through that input before it returns, so a test
 * feeds the gesture up to the button's release and only then makes the call. The target logs its
 * callbacks as strings, and the tests compare that log and the returned effect. Where no full drag
 * is needed, the registration, the IDropTarget interface or the drop source is called directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "win/Windows.h"
#include "zidu/OleDataSource.h"
#include "zidu/OleDropSource.h"
#include "zidu/OleDropTarget.h"

namespace {

// Takes text: copies with Ctrl held, moves otherwise.
class TextDropTarget : public COleDropTarget {
 public:
  // One entry for each callback in the order they came, so a single comparison checks order,
  // number and coordinates.
  std::vector<std::string> calls;
  std::string dropped;

  DROPEFFECT OnDragEnter(HWND, COleDataObject* data, DWORD keyState, POINT point) override {
    calls.push_back("enter " + Where(point));
    return Effect(data, keyState);
  }
  DROPEFFECT OnDragOver(HWND, COleDataObject* data, DWORD keyState, POINT point) override {
    calls.push_back("over " + Where(point));
    return Effect(data, keyState);
  }
  void OnDragLeave(HWND) override { calls.push_back("leave"); }
  // The effect is logged as a number: 1 is a copy and 2 is a move. Without text the drop is
  // refused and dropped keeps its old value.
  BOOL OnDrop(HWND, COleDataObject* data, DROPEFFECT effect, POINT point) override {
    calls.push_back("drop " + Where(point) + " effect " + std::to_string(effect));
    HGLOBAL text = data->GetGlobalData(CF_TEXT);
    if (!text) return FALSE;
    // Reading up to the null is possible because the fixture caches the text with its terminator.
    dropped = static_cast<const char*>(GlobalLock(text));
    GlobalUnlock(text);
    GlobalFree(text);
    return TRUE;
  }

 private:
  static std::string Where(POINT p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  }
  // The keys are looked at afresh on every call, so pressing Ctrl in the middle of a drag turns a
  // move into a copy.
  static DROPEFFECT Effect(COleDataObject* data, DWORD keyState) {
    if (!data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
};

LRESULT DropWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class OleDropTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Reset(BwResetWindows).Reset(BwResetInput);
    // Arranged before anything that can fail, so the source is released even if SetUp stops at the
    // assertion below.
    state_.AtEnd([this] { source->InternalRelease(); });
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DropWindowProc;
    wc.lpszClassName = u"BwOleDropTargetTestWindow";
    RegisterClassExW(&wc);
    // The popup has no border and its corner is at (100,100), so client coordinates are screen
    // coordinates less 100: (120,130) becomes (20,30).
    window = CreateWindowExW(0, u"BwOleDropTargetTestWindow", u"", WS_POPUP | WS_VISIBLE, 100, 100,
                             100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(target.Register(window));
    // Added only after the registration has succeeded, because a failed assertion leaves SetUp
    // before this line.
    state_.AtEnd([this] { target.Revoke(); });
    const char text[] = "DragDrop Test!";
    // sizeof counts the terminator, so the block has 14 + 1 = 15 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, sizeof text);
    std::memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);
    source->CacheGlobalData(CF_TEXT, block);
  }
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;

  // Feeds the press and dispatches it at once, leaving the button down. Input fed after this call
  // stays queued for the drag itself.
  static void PressAt(int x, int y) {
    BwFeedMouseMove(x, y);
    BwFeedMouseButton(VK_LBUTTON, true);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  HWND window = nullptr;
  TextDropTarget target;
  COleDataSource* source = new COleDataSource;
};

TEST_F(OleDropTargetTest, DropsTextWithTheEffectOfTheKeysInClientCoordinates) {
  PressAt(120, 130);
  BwFeedMouseMove(150, 160);
  BwFeedKey(VK_CONTROL, true);
  BwFeedMouseButton(VK_LBUTTON, false);
  EXPECT_EQ(source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
  // The drag enters where the press was, at (20,30). The move to (150,160) gives the first "over",
  // the Ctrl key the second at the same point, and the release the drop, with effect 1 for a copy.
  const std::vector<std::string> expected = {"enter (20,30)", "over (50,60)", "over (50,60)",
                                             "drop (50,60) effect 1"};
  EXPECT_EQ(target.calls, expected);
  EXPECT_EQ(target.dropped, "DragDrop Test!");
}

TEST_F(OleDropTargetTest, EffectsTheSourceDoesNotAllowAreRefused) {
  PressAt(120, 130);
  BwFeedMouseButton(VK_LBUTTON, false);
  // The target wants to move; the drag allows copying only.
  EXPECT_EQ(source->DoDragDrop(DROPEFFECT_COPY), DROPEFFECT_NONE);
  // No effect is left between a target that wants a move and a drag that allows a copy, so the
  // release ends in "leave" instead of a drop.
  const std::vector<std::string> expected = {"enter (20,30)", "leave"};
  EXPECT_EQ(target.calls, expected);
  EXPECT_EQ(target.dropped, "");
}

TEST_F(OleDropTargetTest, OtherButtonCancelsTheDrag) {
  PressAt(120, 130);
  // The second button goes down before the first is released, so the cancel comes first and the
  // release cannot drop.
  BwFeedMouseButton(VK_RBUTTON, true);
  BwFeedMouseButton(VK_LBUTTON, false);
  EXPECT_EQ(source->DoDragDrop(), DROPEFFECT_NONE);
  const std::vector<std::string> expected = {"enter (20,30)", "leave"};
  EXPECT_EQ(target.calls, expected);
}

TEST_F(OleDropTargetTest, DragStartsOnlyOnceTheMouseLeavesTheStartRectangle) {
  // The rectangle lies around the press at (120,130). A point such as (122,132) is inside it and
  // does not start the drag.
  const RECT start{115, 125, 125, 135};
  PressAt(120, 130);
  BwFeedMouseMove(122, 132);
  BwFeedMouseButton(VK_LBUTTON, false);
  // The button comes up while the mouse is still inside, so no drag begins and the target hears
  // nothing.
  EXPECT_EQ(source->DoDragDrop(DROPEFFECT_MOVE, &start), DROPEFFECT_NONE);
  EXPECT_TRUE(target.calls.empty());

  PressAt(120, 130);
  BwFeedMouseMove(122, 132);
  BwFeedMouseMove(140, 150);
  BwFeedMouseButton(VK_LBUTTON, false);
  EXPECT_EQ(source->DoDragDrop(DROPEFFECT_MOVE, &start), DROPEFFECT_MOVE);
  // The drag starts at the first point outside, (140,150), so the target is entered at (40,50) and
  // not where the button went down.
  const std::vector<std::string> expected = {"enter (40,50)", "drop (40,50) effect 2"};
  EXPECT_EQ(target.calls, expected);
}

TEST_F(OleDropTargetTest, RegistrationEndsWithRevokeOrDestruction) {
  TextDropTarget other;
  EXPECT_FALSE(other.Register(window));  // the window has its target
  // The fixture revokes this target once more at the end, so a second Revoke must do no harm.
  target.Revoke();
  EXPECT_EQ(target.GetWindow(), nullptr);
  {
    // Never revoked by hand: the destructor must end the registration, or the window would still
    // be taken when the next target registers.
    TextDropTarget shortLived;
    EXPECT_TRUE(shortLived.Register(window));
  }
  EXPECT_TRUE(other.Register(window));
  other.Revoke();
}

class ThrowingDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(HWND, COleDataObject*, DWORD, POINT) override {
    throw std::runtime_error("refused");
  }
};

// Calls the interface directly, as the system would. A C++ exception must not pass through a COM
// call, so it has to come back as a result code.
TEST_F(OleDropTargetTest, HandlerExceptionsEndTheCallWithUnexpected) {
  ThrowingDropTarget throwing;
  auto* dropTarget = static_cast<IDropTarget*>(throwing.GetInterface(&IID_IDropTarget));
  auto* data = static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
  // Starts as a copy so that the check for DROPEFFECT_NONE shows the failed call really wrote it.
  DWORD effect = DROPEFFECT_COPY;
  EXPECT_EQ(dropTarget->DragEnter(data, 0, POINTL{120, 130}, &effect), E_UNEXPECTED);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  // Leaving must still work after an entry that failed.
  EXPECT_EQ(dropTarget->DragLeave(), S_OK);
}

TEST_F(OleDropTargetTest, DropSourceDropsOnItsButtonAndCancelsOnTheOtherOrEscape) {
  // The keys are the state given to QueryContinueDrag. S_OK goes on while the start button is
  // down, its absence drops, and Escape or the other button cancels even with the start button
  // still held. Ctrl makes no difference.
  struct Case {
    BYTE startButton;
    BOOL escape;
    DWORD keys;
    HRESULT answer;
  } cases[] = {
      {VK_LBUTTON, FALSE, MK_LBUTTON, S_OK},
      {VK_LBUTTON, FALSE, MK_LBUTTON | MK_CONTROL, S_OK},
      {VK_LBUTTON, FALSE, 0, DRAGDROP_S_DROP},
      {VK_LBUTTON, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {VK_LBUTTON, FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
      {VK_RBUTTON, FALSE, MK_RBUTTON, S_OK},
      {VK_RBUTTON, FALSE, 0, DRAGDROP_S_DROP},
      {VK_RBUTTON, FALSE, MK_RBUTTON | MK_LBUTTON, DRAGDROP_S_CANCEL},
  };
  for (const auto& c : cases) {
    // Otherwise a button pressed in the previous case would still count as down.
    BwResetInput();
    BwFeedMouseMove(150, 150);  // over the window, which gets the press
    BwFeedMouseButton(c.startButton, true);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    COleDropSource dropSource;
    // The drop source is not told the start button. It can learn it only from the input state, so
    // the press has to be dispatched before this call.
    ASSERT_TRUE(dropSource.OnBeginDrag(nullptr));
    EXPECT_EQ(dropSource.QueryContinueDrag(c.escape, c.keys), c.answer)
        << "start " << int{c.startButton} << " keys " << c.keys;
  }
}

}  // namespace

namespace {

TEST(OleDropTargetWnd, RegistersOnAClassLibraryWindow) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"drop", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, 0));
  COleDropTarget target;
  EXPECT_TRUE(target.Register(&wnd));
  EXPECT_EQ(target.GetWindow(), wnd.GetSafeHwnd());
  // The cast chooses the overload for class-library windows. A null window is refused.
  EXPECT_FALSE(COleDropTarget().Register(static_cast<CWnd*>(nullptr)));
  // Revoked while the window still exists.
  target.Revoke();
  wnd.DestroyWindow();
}

}  // namespace
