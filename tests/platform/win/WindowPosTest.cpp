// Moving and sizing a window: the proposal a procedure may change before it
// takes effect, the tracking sizes of windows the user may size, the outcome
// told afterwards, and display changes.
#include <algorithm>
#include <vector>

#include "WindowTestSupport.h"
#include "win/Menu.h"
#include "win/SystemInfo.h"

namespace {

using wintest::Log;
using wintest::LogOf;
using wintest::MakeChild;
using wintest::MakeTopLevel;

// Adds a reset of the system metrics to the base fixture, because tests here change the screen
// size and the menu height, which belong to the process and not to one window. The base SetUp runs
// first, before its guard is given the further reset.
class WindowPosTest : public wintest::WindowTest {
 protected:
  void SetUp() override {
    wintest::WindowTest::SetUp();
    state_.Reset(BwResetSystemMetrics);
  }
  // Filters the shared log down to one window and keeps the order of arrival, so a test can
  // compare a whole message sequence without entries from other windows.
  static std::vector<UINT> MessagesOf(HWND hwnd) {
    std::vector<UINT> order;
    for (const auto& l : Log()) {
      if (l.hwnd == hwnd) order.push_back(l.message);
    }
    return order;
  }
};

TEST_F(WindowPosTest, TheProposalComesFirstAndTheOutcomeBeforeSizeAndMove) {
  HWND w = MakeTopLevel(10, 20, 200, 100, WS_POPUP);
  WINDOWPOS proposed{};
  WINDOWPOS outcome{};
  // The WINDOWPOS is copied out because the pointer in lParam is only good while the message is
  // being handled. Returning false leaves the message unanswered, so the usual processing still
  // follows.
  wintest::SetHandler([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m == WM_WINDOWPOSCHANGING) proposed = *reinterpret_cast<WINDOWPOS*>(lp);
    if (m == WM_WINDOWPOSCHANGED) outcome = *reinterpret_cast<WINDOWPOS*>(lp);
    return false;
  });
  // Creating the window has already logged messages, which would otherwise stand in front of the
  // sequence compared below.
  Log().clear();
  ASSERT_TRUE(MoveWindow(w, 30, 40, 250, 120, TRUE));
  // Both position and size differ from the 10, 20, 200, 100 given at creation, so WM_SIZE and
  // WM_MOVE are both due.
  EXPECT_EQ(MessagesOf(w), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE,
                                              WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(proposed.hwnd, w);
  EXPECT_EQ(proposed.x, 30);
  EXPECT_EQ(proposed.cx, 250);
  EXPECT_EQ(outcome.y, 40);
  EXPECT_EQ(outcome.cy, 120);
  // Under SWP_NOSIZE the proposal holds the current size; SWP_NOSENDCHANGING
  // asks no procedure.
  ASSERT_TRUE(SetWindowPos(w, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  // The call passed 0 for both sizes, so 250 and 120 can only come from the window's size after
  // the MoveWindow above.
  EXPECT_EQ(proposed.cx, 250);
  EXPECT_EQ(proposed.cy, 120);
  Log().clear();
  ASSERT_TRUE(SetWindowPos(w, nullptr, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING));
  EXPECT_TRUE(LogOf(WM_WINDOWPOSCHANGING).empty());
  EXPECT_EQ(LogOf(WM_WINDOWPOSCHANGED).size(), 1u);
}

// A procedure that changes the proposal decides where the window goes.
TEST_F(WindowPosTest, AChangedProposalTakesEffect) {
  HWND w = MakeTopLevel(0, 0, 100, 100, WS_POPUP);
  wintest::SetHandler([](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (m != WM_WINDOWPOSCHANGING) return false;
    auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
    pos->cx = 300;
    // The caller passed SWP_NOSIZE, so the new width counts only once the procedure clears that
    // flag. The height was not touched and stays at the 100 the proposal already held.
    pos->flags &= ~SWP_NOSIZE;
    return false;
  });
  ASSERT_TRUE(SetWindowPos(w, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 100);
}

// The default processing keeps a sizable or overlapped window within the
// tracking sizes its procedure gives; other pop-ups and children are not
// asked.
TEST_F(WindowPosTest, SizableWindowsKeepTheirMinimumTrackingSize) {
  // Answers for whichever window asks, with limits of 120 by 80 and 400 by 300. A window that
  // still ends up at 50 by 20 therefore shows that the limits were not applied to it. Returning
  // true with a result marks the message as answered.
  wintest::SetHandler([](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* result) {
    if (m != WM_GETMINMAXINFO) return false;
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize = POINT{120, 80};
    info->ptMaxTrackSize = POINT{400, 300};
    *result = 0;
    return true;
  });
  HWND parent = MakeTopLevel(0, 0, 800, 600, WS_POPUP);
  struct Case {
    const char* name;
    HWND hwnd;
    SIZE asked;
    SIZE got;
  };
  // The first two rows reach the lower and the upper limit: 50 by 20 grows to 120 by 80, and 900
  // by 900 shrinks to 400 by 300. Style 0 is WS_OVERLAPPED, which is limited even without a sizing
  // frame.
  const Case cases[] = {
      {"sizable pop-up small",
       MakeTopLevel(0, 0, 200, 200, WS_POPUP | WS_THICKFRAME),
       {50, 20},
       {120, 80}},
      {"sizable pop-up large",
       MakeTopLevel(0, 0, 200, 200, WS_POPUP | WS_THICKFRAME),
       {900, 900},
       {400, 300}},
      {"overlapped", MakeTopLevel(0, 0, 200, 200, 0), {50, 20}, {120, 80}},
      {"plain pop-up", MakeTopLevel(0, 0, 200, 200, WS_POPUP), {50, 20}, {50, 20}},
      {"child", MakeChild(parent, 0, 0, 200, 200, WS_CHILD), {50, 20}, {50, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log().clear();
    ASSERT_TRUE(MoveWindow(c.hwnd, 0, 0, c.asked.cx, c.asked.cy, TRUE));
    RECT r{};
    GetWindowRect(c.hwnd, &r);
    EXPECT_EQ(r.right - r.left, c.got.cx);
    EXPECT_EQ(r.bottom - r.top, c.got.cy);
  }
  // A move alone asks for no tracking size.
  Log().clear();
  ASSERT_TRUE(SetWindowPos(cases[0].hwnd, nullptr, 9, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_TRUE(LogOf(WM_GETMINMAXINFO).empty());
}

TEST_F(WindowPosTest, ADisplayChangeTellsEveryTopLevelWindowTheNewScreen) {
  HWND first = MakeTopLevel(0, 0, 100, 100, WS_POPUP);
  HWND second = MakeTopLevel(0, 0, 100, 100, 0);
  HWND child = MakeChild(first, 0, 0, 10, 10, WS_CHILD);
  Log().clear();
  BwChangeDisplay(800, 600, 16);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  std::vector<HWND> told;
  for (const auto& l : LogOf(WM_DISPLAYCHANGE)) {
    told.push_back(l.hwnd);
    EXPECT_EQ(l.wParam, 16u);
    // The width is in the low word and the height in the high word, while wParam carries the 16
    // bits per pixel.
    EXPECT_EQ(l.lParam, MAKELPARAM(800, 600));
  }
  // A count of two together with finding both top-level windows means each was told exactly once.
  EXPECT_EQ(told.size(), 2u);
  EXPECT_NE(std::find(told.begin(), told.end(), first), told.end());
  EXPECT_NE(std::find(told.begin(), told.end(), second), told.end());
  EXPECT_EQ(std::find(told.begin(), told.end(), child), told.end());
}

// The frame a style adds is the difference between the window and client
// rectangles of a window of that style, also for one smaller than its frame.
TEST_F(WindowPosTest, AdjustWindowRectAddsTheFrameOfTheStyle) {
  constexpr DWORD kStyles[] = {WS_POPUP, WS_POPUP | WS_THICKFRAME, WS_POPUP | WS_CAPTION,
                               WS_POPUP | WS_BORDER | WS_VSCROLL};
  for (DWORD style : kStyles) {
    SCOPED_TRACE(style);
    HWND w = MakeTopLevel(0, 0, 300, 200, style);
    RECT outer{};
    RECT client{};
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are its width and height.
    // Adjusting may move the left and top below zero, which is why sizes are compared and not
    // corners.
    RECT adjusted{0, 0, client.right, client.bottom};
    ASSERT_TRUE(AdjustWindowRectEx(&adjusted, style, FALSE, 0));
    EXPECT_EQ(adjusted.right - adjusted.left, outer.right - outer.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, outer.bottom - outer.top);
  }
}

// A menu bar takes SM_CYMENU pixels from the client area inside the
// window's unchanged rectangle, and gives them back when it goes.
TEST_F(WindowPosTest, AMenuBarTakesItsHeightFromTheClientArea) {
  // A fixed height makes the expected loss of 21 pixels independent of the default metric.
  BwSetSystemMetric(SM_CYMENU, 21);
  HWND w = MakeTopLevel(10, 20, 300, 200, WS_POPUP | WS_CAPTION);
  RECT outer{}, before{}, with{}, after{};
  GetWindowRect(w, &outer);
  GetClientRect(w, &before);
  HMENU menu = CreateMenu();
  ASSERT_TRUE(SetMenu(w, menu));
  EXPECT_EQ(GetMenu(w), menu);
  GetClientRect(w, &with);
  EXPECT_EQ(with.bottom, before.bottom - 21);
  EXPECT_EQ(with.right, before.right);
  RECT now{};
  GetWindowRect(w, &now);
  EXPECT_TRUE(EqualRect(&now, &outer));
  // The frame with a menu, as AdjustWindowRectEx tells it.
  RECT adjusted{0, 0, with.right, with.bottom};
  // The client area is now 21 pixels shorter, so the result matches the unchanged outer height
  // only if the TRUE argument adds the menu bar back.
  AdjustWindowRectEx(&adjusted, WS_POPUP | WS_CAPTION, TRUE, 0);
  EXPECT_EQ(adjusted.bottom - adjusted.top, outer.bottom - outer.top);
  ASSERT_TRUE(SetMenu(w, nullptr));
  EXPECT_EQ(GetMenu(w), nullptr);
  GetClientRect(w, &after);
  EXPECT_EQ(after.bottom, before.bottom);
  // A child window has no menu bar.
  HWND child = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, w, nullptr, nullptr,
                               nullptr);
  EXPECT_FALSE(SetMenu(child, menu));
  // The menu was taken off the window and refused by the child, so no window will destroy it and
  // the test has to.
  DestroyMenu(menu);
}

}  // namespace

namespace {

// The length must be filled in before the call, or the record is refused. The check is an EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value.
WINDOWPLACEMENT PlacementOf(HWND hwnd) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  EXPECT_TRUE(GetWindowPlacement(hwnd, &placement));
  return placement;
}

// Takes edges, not sizes: a window made at 10, 20 with size 300 by 200 is expected as 10, 20, 310,
// 220.
void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

class WindowPlacementTest : public wintest::WindowTest {};

TEST_F(WindowPlacementTest, MaximisingTakesTheWorkAreaAndKeepsTheNormalRectangle) {
  HWND w = MakeTopLevel(10, 20, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(PlacementOf(w).showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_FALSE(IsIconic(w));
  RECT work{};
  // The work area is read at run time, so the test does not depend on a particular screen size.
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  RECT now{};
  GetWindowRect(w, &now);
  ExpectRect(now, work.left, work.top, work.right, work.bottom);
  const WINDOWPLACEMENT p = PlacementOf(w);
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(p.ptMaxPosition.x, 0);
  ExpectRect(p.rcNormalPosition, 10, 20, 310, 220);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &now);
  ExpectRect(now, 10, 20, 310, 220);
}

TEST_F(WindowPlacementTest, TheMaximisedPlaceComesFromGetMinMaxInfo) {
  wintest::SetHandler([](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* result) {
    if (m != WM_GETMINMAXINFO) return false;
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    // Position and size combine into the maximised rectangle: 40 + 500 gives the right edge 540,
    // and 30 + 400 gives the bottom edge 430.
    info->ptMaxPosition = POINT{40, 30};
    info->ptMaxSize = POINT{500, 400};
    *result = 0;
    return true;
  });
  HWND w = MakeTopLevel(10, 20, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ShowWindow(w, SW_MAXIMIZE);
  RECT now{};
  GetWindowRect(w, &now);
  ExpectRect(now, 40, 30, 540, 430);
  EXPECT_EQ(PlacementOf(w).ptMaxPosition.x, 40);
}

TEST_F(WindowPlacementTest, MinimisingParksTheWindowAndRestoringBringsItBack) {
  HWND w = MakeTopLevel(10, 20, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  WINDOWPLACEMENT p = PlacementOf(w);
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(p.ptMinPosition.x, -32000);
  // The parked position must not leak into the normal rectangle, since restoring uses it to bring
  // the window back.
  ExpectRect(p.rcNormalPosition, 10, 20, 310, 220);
  // From minimised to maximised and back to normal keeps the first rectangle.
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_FALSE(IsIconic(w));
  ExpectRect(PlacementOf(w).rcNormalPosition, 10, 20, 310, 220);
  ShowWindow(w, SW_SHOWNORMAL);
  RECT now{};
  GetWindowRect(w, &now);
  ExpectRect(now, 10, 20, 310, 220);
}

TEST_F(WindowPlacementTest, SetWindowPlacementTakesTheRectangleAndTheShowState) {
  HWND w = MakeTopLevel(10, 20, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  WINDOWPLACEMENT p = PlacementOf(w);
  // The window goes straight to maximised, so this rectangle is only stored at first and shows
  // once SW_RESTORE is applied.
  p.rcNormalPosition = RECT{50, 60, 250, 160};
  p.showCmd = SW_SHOWMAXIMIZED;
  ASSERT_TRUE(SetWindowPlacement(w, &p));
  EXPECT_TRUE(IsZoomed(w));
  ShowWindow(w, SW_RESTORE);
  RECT now{};
  GetWindowRect(w, &now);
  ExpectRect(now, 50, 60, 250, 160);
  // A record of another length is refused.
  p.length = 0;
  // The same record was accepted above with its proper length, so the zero length alone accounts
  // for both refusals.
  EXPECT_FALSE(GetWindowPlacement(w, &p));
  EXPECT_FALSE(SetWindowPlacement(w, &p));
}

}  // namespace
