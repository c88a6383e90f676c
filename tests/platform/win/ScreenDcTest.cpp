// The desktop window's device context: drawing that lands in the top-level
// windows it covers (the topmost where they overlap) and in the desktop's
// background elsewhere, reading what the screen shows, and an inversion
// done twice leaving every window as it was, unrepainted.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "win/Windows.h"

namespace screen_dc_test {

using wintest::WindowTest;

constexpr COLORREF kLower = RGB(10, 120, 200);
constexpr COLORREF kUpper = RGB(230, 40, 90);

class ScreenDc : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    wintest::SetHandler([](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
      if (message != WM_PAINT) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client{};
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      *result = 0;
      return true;
    });
    lower_ = Make(kLower, 10, 10);
    upper_ = Make(kUpper, 40, 30);
  }
  HWND Make(COLORREF colour, int x, int y) {
    HWND hwnd = wintest::MakeTopLevel(x, y, 60, 50, WS_POPUP | WS_VISIBLE);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    return hwnd;
  }
  // A pixel of a window's own surface (window coordinates).
  static COLORREF WindowPixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
  }
  HWND lower_ = nullptr;
  HWND upper_ = nullptr;
};

// Read through the desktop's DC, the screen shows the upper window over the
// lower one and the desktop's colour around them.
TEST_F(ScreenDc, ItReadsWhatTheScreenShows) {
  HDC screen = GetDC(GetDesktopWindow());
  ASSERT_TRUE(screen);
  struct Case {
    POINT at;
    COLORREF colour;
  };
  const Case cases[] = {{{15, 15}, kLower},
                        {{45, 35}, kUpper},
                        {{65, 55}, kUpper},  // where both are, the upper
                        {{95, 75}, kUpper},
                        {{5, 5}, GetSysColor(COLOR_BACKGROUND)},
                        {{200, 200}, GetSysColor(COLOR_BACKGROUND)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    EXPECT_EQ(GetPixel(screen, c.at.x, c.at.y), c.colour);
  }
  ReleaseDC(GetDesktopWindow(), screen);
}

// An inversion over both windows and the background changes each window
// only where it shows, and a second one restores everything; nothing is
// invalidated. GetDCEx of the desktop draws on the same screen.
TEST_F(ScreenDc, AnInversionTwiceLeavesTheScreenAsItWas) {
  HDC screen = GetDCEx(GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  ASSERT_TRUE(screen);
  PatBlt(screen, 0, 0, 120, 100, DSTINVERT);
  EXPECT_EQ(WindowPixel(lower_, 5, 5), kLower ^ 0xFFFFFF);
  // The part of the lower window under the upper one is not shown.
  EXPECT_EQ(WindowPixel(lower_, 55, 45), kLower);
  EXPECT_EQ(WindowPixel(upper_, 25, 25), kUpper ^ 0xFFFFFF);
  EXPECT_EQ(GetPixel(screen, 5, 5), GetSysColor(COLOR_BACKGROUND) ^ 0xFFFFFF);
  // Past the inverted area nothing changed.
  EXPECT_EQ(WindowPixel(upper_, 59, 49), kUpper ^ 0xFFFFFF);
  EXPECT_EQ(GetPixel(screen, 130, 50), GetSysColor(COLOR_BACKGROUND));
  PatBlt(screen, 0, 0, 120, 100, DSTINVERT);
  EXPECT_EQ(WindowPixel(lower_, 5, 5), kLower);
  EXPECT_EQ(WindowPixel(upper_, 25, 25), kUpper);
  EXPECT_EQ(GetPixel(screen, 5, 5), GetSysColor(COLOR_BACKGROUND));
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(lower_, &update, FALSE));
  EXPECT_FALSE(GetUpdateRect(upper_, &update, FALSE));
  ReleaseDC(GetDesktopWindow(), screen);
}

// A hidden window is not on the screen: the drawing passes it by.
TEST_F(ScreenDc, AHiddenWindowIsPassedBy) {
  ShowWindow(upper_, SW_HIDE);
  HDC screen = GetDC(GetDesktopWindow());
  EXPECT_EQ(GetPixel(screen, 65, 55), kLower);
  PatBlt(screen, 40, 30, 60, 50, DSTINVERT);
  EXPECT_EQ(WindowPixel(upper_, 10, 10), kUpper);
  EXPECT_EQ(WindowPixel(lower_, 35, 25), kLower ^ 0xFFFFFF);
  PatBlt(screen, 40, 30, 60, 50, DSTINVERT);
  ReleaseDC(GetDesktopWindow(), screen);
}

}  // namespace screen_dc_test
