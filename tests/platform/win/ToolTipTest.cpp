// The least tool-tip window: tools by window and id, text asked for when
// the tip shows, activation and relayed mouse messages.
#include <cstring>

#include "WindowTestSupport.h"
#include "win/Modules.h"
#include "win/MouseTracking.h"
#include "win/ToolTip.h"

namespace {

using wintest::MakeTopLevel;

// Gives each test an owner window and a tip that asks it for texts. AddTool registers a rectangle
// of the owner, Relay hands the tip a mouse message as if the owner had received it, and the tip's
// answer is read from its visibility, its window text and the number of requests.
class ToolTip : public wintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    InitCommonControls();
    owner_ = MakeTopLevel(10, 10, 200, 100);
    // The owner answers each tool's text request with "tool <id>".
    wintest::SetHandler([this](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
      if (hwnd != owner_ || message != WM_NOTIFY) return false;
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
      if (static_cast<int>(info->hdr.code) != TTN_NEEDTEXTA) return false;
      // Lets a test tell a fresh request from a text the tip already had.
      ++requests_;
      std::snprintf(info->szText, sizeof(info->szText), "tool %d",
                    static_cast<int>(info->hdr.idFrom));
      *result = 0;
      return true;
    });
    // The handler holds this, so it must not stay installed once the fixture is gone.
    state_.AtEnd([] { wintest::SetHandler(nullptr); });
    tip_ = CreateWindowExW(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr, nullptr, nullptr);
    ASSERT_NE(tip_, nullptr);
  }

  // LPSTR_TEXTCALLBACKA stands in place of a text and makes the tip ask the owner through
  // WM_NOTIFY. A failed ASSERT here leaves only this helper; the calling test goes on.
  void AddTool(UINT_PTR id, RECT rect) {
    TOOLINFOA info{sizeof(TOOLINFOA), 0, owner_, id, rect, nullptr, LPSTR_TEXTCALLBACKA, 0};
    ASSERT_TRUE(SendMessageW(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
  }
  // The position travels in lParam as client coordinates of the owner; the message's own point
  // stays at (0, 0). The owner itself receives nothing.
  void Relay(UINT message, int x, int y) {
    MSG msg{owner_, message, 0, MAKELPARAM(x, y), 0, POINT{}};
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  std::u16string Text() const {
    WCHAR buffer[64]{};
    GetWindowTextW(tip_, buffer, 64);
    return buffer;
  }

  HWND owner_ = nullptr;
  HWND tip_ = nullptr;
  int requests_ = 0;
};

TEST_F(ToolTip, AMoveOntoAToolShowsItsTextAndAMoveOffHidesIt) {
  AddTool(7, RECT{0, 0, 20, 20});
  AddTool(8, RECT{20, 0, 40, 20});
  EXPECT_EQ(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0), 2);
  Relay(WM_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(IsWindowVisible(tip_));
  EXPECT_EQ(Text(), u"tool 7");
  Relay(WM_MOUSEMOVE, 6, 6);  // the same tool: not asked again
  EXPECT_EQ(requests_, 1);
  Relay(WM_MOUSEMOVE, 25, 5);
  EXPECT_EQ(Text(), u"tool 8");
  EXPECT_EQ(BwToolTipShownTool(tip_), 8u);
  // Still inside the owner, but in neither tool's rectangle.
  Relay(WM_MOUSEMOVE, 100, 50);
  EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(ToolTip, AButtonPressDeactivationAndDeletionHideTheTip) {
  AddTool(7, RECT{0, 0, 20, 20});
  Relay(WM_MOUSEMOVE, 5, 5);
  // The pointer stays over the tool, so it is the press alone that hides the tip.
  Relay(WM_LBUTTONDOWN, 5, 5);
  EXPECT_FALSE(IsWindowVisible(tip_));

  SendMessageW(tip_, TTM_ACTIVATE, FALSE, 0);
  // The point lies in tool 7, yet an inactive tip neither shows nor asks: the one request is from
  // the first move.
  Relay(WM_MOUSEMOVE, 6, 6);
  EXPECT_FALSE(IsWindowVisible(tip_));
  EXPECT_EQ(requests_, 1);

  SendMessageW(tip_, TTM_ACTIVATE, TRUE, 0);
  Relay(WM_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(IsWindowVisible(tip_));
  // Window and id are enough to find the tool; its rectangle and text are left empty.
  TOOLINFOA info{sizeof(TOOLINFOA), 0, owner_, 7, {}, nullptr, nullptr, 0};
  SendMessageW(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_FALSE(IsWindowVisible(tip_));
  EXPECT_EQ(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(ToolTip, AToolFollowsItsNewRectangleAndIsAddedOnce) {
  AddTool(7, RECT{0, 0, 20, 20});
  // The same window and id make it the same tool, even with another rectangle, so the second add
  // is refused.
  TOOLINFOA again{sizeof(TOOLINFOA), 0, owner_, 7, RECT{}, nullptr, LPSTR_TEXTCALLBACKA, 0};
  EXPECT_FALSE(SendMessageW(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&again)));
  TOOLINFOA moved{sizeof(TOOLINFOA), 0, owner_, 7, RECT{50, 50, 70, 70}, nullptr, nullptr, 0};
  SendMessageW(tip_, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&moved));
  // The old place no longer hits the tool; (55, 55) in the new rectangle does.
  Relay(WM_MOUSEMOVE, 5, 5);
  EXPECT_FALSE(IsWindowVisible(tip_));
  Relay(WM_MOUSEMOVE, 55, 55);
  EXPECT_TRUE(IsWindowVisible(tip_));
}

class MouseLeave : public wintest::WindowTest {};

TEST_F(MouseLeave, ATrackedWindowHearsOnceWhenTheMouseGoesElsewhere) {
  HWND a = MakeTopLevel(0, 0, 50, 50);
  HWND b = MakeTopLevel(60, 0, 50, 50);
  // Looked up by name at run time, so this also checks that the module offers the entry.
  auto track = reinterpret_cast<TrackMouseEventProc>(
      GetProcAddress(GetModuleHandleA("USER32.DLL"), "TrackMouseEvent"));
  ASSERT_NE(track, nullptr);
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, a, 0};
  BwFeedMouseMove(10, 10);
  ASSERT_TRUE(track(&request));
  // Still inside the tracked window, which spans 0 to 50 both ways, so nothing is posted.
  BwFeedMouseMove(20, 20);
  wintest::Pump();
  EXPECT_TRUE(wintest::LogOf(WM_MOUSELEAVE).empty());
  // x = 70 lies in the second window, which spans 60 to 110. The leave uses up the request, and
  // coming back does not renew it, so one message is logged.
  BwFeedMouseMove(70, 10);
  BwFeedMouseMove(10, 10);
  wintest::Pump();
  auto leaves = wintest::LogOf(WM_MOUSELEAVE);
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0].hwnd, a);
  (void)b;
}

TEST_F(MouseLeave, ACancelledOrBadRequestPostsNothing) {
  HWND a = MakeTopLevel(0, 0, 50, 50);
  MakeTopLevel(60, 0, 50, 50);
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&request));
  // TME_CANCEL together with TME_LEAVE withdraws the request made above; the call itself still
  // succeeds.
  request.dwFlags = TME_LEAVE | TME_CANCEL;
  ASSERT_TRUE(TrackMouseEvent(&request));
  EXPECT_EQ(BwMouseLeaveWindow(), nullptr);
  TRACKMOUSEEVENT hover{sizeof(TRACKMOUSEEVENT), TME_HOVER, a, 0};
  EXPECT_FALSE(TrackMouseEvent(&hover));
  // A size of 8 is less than the structure needs, so the request is refused although its flags and
  // window are good.
  TRACKMOUSEEVENT small{8, TME_LEAVE, a, 0};
  EXPECT_FALSE(TrackMouseEvent(&small));
  // Moves onto the second window, which would post a leave if any of the requests were still in
  // force.
  BwFeedMouseMove(70, 10);
  wintest::Pump();
  EXPECT_TRUE(wintest::LogOf(WM_MOUSELEAVE).empty());
}

TEST_F(MouseLeave, AWithdrawnEntryIsNotFoundByName) {
  // Registered before the entry is withdrawn, so that later tests find it again even if the check
  // below fails.
  state_.AtEnd([] { BwRestoreWindowLibraryEntries(); });
  BwWithdrawWindowLibraryEntry("TrackMouseEvent");
  EXPECT_EQ(GetProcAddress(GetModuleHandleA("USER32.DLL"), "TrackMouseEvent"), nullptr);
}

}  // namespace
