/*
 * Sets up window scroll bars and a size grip through the Win32 calls, then checks what a program
 * can observe: style bits, client size, logged messages, pixels and the size of the window. Mouse
 * input is fed by the Bw functions and followed by Pump, and only then are the results read.
 * Messages come from the shared log through LogOf, so a test that counts messages clears the log
 * right before the input it cares about. A window's scroll range, page and position decide whether
 * the bar is there and what a press at a given height means.
 */
#include "WindowTestSupport.h"
#include "win/Input.h"
#include "win/SizeGrip.h"

namespace {

using wintest::LogOf;
using wintest::MakeTopLevel;
using wintest::Pump;

class ScrollBars : public wintest::WindowTest {};

TEST_F(ScrollBars, ARangeThatCanScrollShowsTheBarAndNarrowsTheClient) {
  HWND w = MakeTopLevel(0, 0, 200, 100);
  Pump();
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 200, 0};
  // The call returns the position really set. The greatest one is nMax - nPage + 1, here 99 - 10 +
  // 1 = 90, so the 200 asked for is cut to 90.
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &info, TRUE), 90);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL));
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  // WM_SIZE carries the new client width in the low word and the height in the high word. No Pump
  // runs after SetScrollInfo, so the message must have arrived during that call.
  EXPECT_EQ(LogOf(WM_SIZE).back().lParam, MAKELPARAM(client.right, 100));
  SCROLLINFO back{sizeof back, SIF_ALL};
  GetScrollInfo(w, SB_VERT, &back);
  EXPECT_EQ(back.nMax, 99);
  EXPECT_EQ(back.nPage, 10u);
  EXPECT_EQ(back.nPos, 90);
  // SetScrollPos returns the position before the call, 90; the -5 is raised to the range's lower
  // end, as the next line reads.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, -5, TRUE), 90);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
  // A page as large as the range cannot scroll: the bar goes.
  SCROLLINFO all{sizeof all, SIF_PAGE, 0, 0, 100, 0, 0};
  SetScrollInfo(w, SB_VERT, &all, TRUE);
  EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL));
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 200);
  // SIF_DISABLENOSCROLL keeps a bar that has nothing to scroll. The call before took the bar away,
  // so ShowScrollBar brings it back first.
  SCROLLINFO keep{sizeof keep, SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 100, 0, 0};
  ShowScrollBar(w, SB_VERT, TRUE);
  SetScrollInfo(w, SB_VERT, &keep, TRUE);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL));
}

TEST_F(ScrollBars, PressesOnTheBarSendScrollCodes) {
  HWND w = MakeTopLevel(0, 0, 200, 200);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 0, 0};
  SetScrollInfo(w, SB_VERT, &info, TRUE);
  Pump();
  int barX = 200 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  struct Case {
    int y;
    int code;
  };
  // The bar is 200 high: 5 and 195 hit the end arrows. At position 0 the thumb sits right below
  // the top arrow, so 20 is on it and 150 is in the shaft beneath. A press only reports its code;
  // the thumb is still found at 20 after the page down, as nothing here sets a new position.
  const Case cases[] = {
      {5, SB_LINEUP}, {195, SB_LINEDOWN}, {150, SB_PAGEDOWN}, {20, SB_THUMBPOSITION}};
  for (const Case& c : cases) {
    wintest::Log().clear();
    BwFeedClick(barX, c.y);
    Pump();
    auto scrolls = LogOf(WM_VSCROLL);
    // One click gives two messages: the code for the part pressed, then SB_ENDSCROLL.
    ASSERT_EQ(scrolls.size(), 2u) << c.y;
    EXPECT_EQ(LOWORD(scrolls[0].wParam), c.code) << c.y;
    EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_ENDSCROLL);
  }
  // 900 is the last position (999 - 100 + 1) and puts the thumb at the bottom, so 30 now falls in
  // the shaft above it.
  SetScrollPos(w, SB_VERT, 900, TRUE);
  wintest::Log().clear();
  BwFeedClick(barX, 30);
  Pump();
  EXPECT_EQ(LOWORD(LogOf(WM_VSCROLL)[0].wParam), SB_PAGEUP);
}

TEST_F(ScrollBars, TheBarIsDrawnInTheWindowPicture) {
  HWND w = MakeTopLevel(0, 0, 100, 100);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
  SetScrollInfo(w, SB_HORZ, &info, TRUE);
  Pump();
  HDC dc = GetWindowDC(w);
  EXPECT_EQ(GetPixel(dc, 1, 99), GetSysColor(COLOR_BTNSHADOW));  // arrow frame
  // The window DC counts from the window's corner, so the bar fills the bottom rows. The thumb
  // covers a tenth of the shaft at its left end, which leaves x 50 on bare shaft.
  EXPECT_EQ(GetPixel(dc, 50, 92), GetSysColor(COLOR_SCROLLBAR));
  ReleaseDC(w, dc);
}

// Redrawing the bar of a framed window (a new position) draws the frame
// and the bar only: the client area keeps what the window painted.
TEST_F(ScrollBars, RedrawingTheBarLeavesTheClientAreaAlone) {
  HWND w = MakeTopLevel(0, 0, 100, 100, WS_VISIBLE | WS_BORDER);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
  SetScrollInfo(w, SB_VERT, &info, TRUE);
  Pump();
  HDC dc = GetDC(w);
  RECT client{};
  GetClientRect(w, &client);
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  FillRect(dc, &client, red);
  DeleteObject(red);
  SetScrollPos(w, SB_VERT, 40, TRUE);
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(200, 0, 0));
  // The last client pixel touches the bar, so a redraw even one pixel too wide would show here.
  EXPECT_EQ(GetPixel(dc, client.right - 1, client.bottom - 1), RGB(200, 0, 0));
  ReleaseDC(w, dc);
  HDC window = GetWindowDC(w);
  EXPECT_EQ(GetPixel(window, 0, 50), GetSysColor(COLOR_WINDOWFRAME));
  ReleaseDC(w, window);
}

TEST_F(ScrollBars, ADisabledBarStaysShownAndIgnoresPresses) {
  HWND w = MakeTopLevel(0, 0, 200, 200);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 0, 0};
  SetScrollInfo(w, SB_VERT, &info, TRUE);
  Pump();
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH));
  // The result tells whether anything changed, so repeating the same state gives FALSE.
  EXPECT_FALSE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH));  // already so
  EXPECT_EQ(BwScrollBarDisabledArrows(w, SB_VERT), ESB_DISABLE_BOTH);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
  const int barX = 200 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  wintest::Log().clear();
  // This is the top arrow, which sends SB_LINEUP when the bar is enabled.
  BwFeedClick(barX, 5);
  Pump();
  EXPECT_TRUE(LogOf(WM_VSCROLL).empty());
  // Enabled again (a press far from the first, so no double click).
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_ENABLE_BOTH));
  BwFeedClick(barX, 195);
  Pump();
  ASSERT_FALSE(LogOf(WM_VSCROLL).empty());
  EXPECT_EQ(LOWORD(LogOf(WM_VSCROLL)[0].wParam), SB_LINEDOWN);
  EXPECT_FALSE(EnableScrollBar(nullptr, SB_VERT, ESB_DISABLE_BOTH));
}

}  // namespace

namespace {

// Dragging a size grip sizes the window it sits in by the mouse's move,
// top-left corner kept; the button going up ends the drag.
TEST_F(ScrollBars, DraggingASizeGripSizesItsWindow) {
  HWND w = MakeTopLevel(10, 20, 200, 150, WS_VISIBLE | WS_THICKFRAME);
  RECT client{};
  GetClientRect(w, &client);
  // With this alignment style the grip takes its own size in the bottom right corner of the
  // rectangle given, so the whole client area is passed.
  HWND grip = CreateWindowExW(0, WC_SCROLLBARW, u"",
                              WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 0,
                              0, client.right, client.bottom, w, nullptr, nullptr, nullptr);
  ASSERT_NE(grip, nullptr);
  Pump();
  RECT g{};
  GetWindowRect(grip, &g);
  RECT before{};
  GetWindowRect(w, &before);
  const POINT press{g.left + 5, g.top + 5};
  BwFeedMouseMove(press.x, press.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  Pump();
  struct Step {
    int dx, dy;
    int width, height;
  };
  // Each step is measured from the press point, not from the step before: 30, 10 gives 200 + 30 by
  // 150 + 10, then -20, 40 gives 180 by 190, and 0, 0 brings back the first size.
  const Step steps[] = {{30, 10, 230, 160}, {-20, 40, 180, 190}, {0, 0, 200, 150}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dx);
    BwFeedMouseMove(press.x + s.dx, press.y + s.dy);
    Pump();
    RECT now{};
    GetWindowRect(w, &now);
    EXPECT_EQ(now.left, before.left);
    EXPECT_EQ(now.top, before.top);
    EXPECT_EQ(now.right - now.left, s.width);
    EXPECT_EQ(now.bottom - now.top, s.height);
  }
  // The move and the release are queued together, so the last move must still count before the
  // drag ends: 210 by 160.
  BwFeedMouseMove(press.x + 10, press.y + 10);
  BwFeedMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_NE(GetCapture(), grip);
  // After the release the mouse moves nothing.
  BwFeedMouseMove(press.x + 100, press.y + 100);
  Pump();
  RECT after{};
  GetWindowRect(w, &after);
  EXPECT_EQ(after.right - after.left, 210);
  EXPECT_EQ(after.bottom - after.top, 160);
}

}  // namespace
