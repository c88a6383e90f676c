// The status bar: its place at the bottom of its parent (again after the
// parent's size changed), its parts and their texts, and the simple mode
// with its one text, which leaves the parts' texts as they were.
#include <gtest/gtest.h>

#include <vector>

#include "WindowTestSupport.h"
#include "win/StatusBar.h"
#include "win/ToolTip.h"

namespace {

class StatusBarTest : public wintest::WindowTest {};

TEST_F(StatusBarTest, TheBarLiesAlongTheBottomOfItsParent) {
  InitCommonControls();
  HWND parent = MakeTopLevel(0, 0, 300, 200, WS_POPUP);
  HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                             10, 10, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  RECT r{};
  GetWindowRect(bar, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(r.bottom - r.top, kStatusBarHeight);
  // The parent grows and passes its WM_SIZE on.
  SetWindowPos(parent, nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER);
  SendMessageW(bar, WM_SIZE, 0, MAKELPARAM(400, 250));
  GetWindowRect(bar, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 250);
}

TEST_F(StatusBarTest, PartsAndTheirTextsAreKept) {
  InitCommonControls();
  HWND parent = MakeTopLevel(0, 0, 300, 200, WS_POPUP);
  HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                             nullptr, nullptr, nullptr);
  // One part to the right edge at first.
  int rights[4] = {};
  EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(rights)), 1);
  EXPECT_EQ(rights[0], -1);
  const int three[] = {100, 200, -1};
  EXPECT_TRUE(SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(three)));
  EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(rights)), 3);
  EXPECT_EQ(std::vector<int>(rights, rights + 3), (std::vector<int>{100, 200, -1}));
  // No parts, or too many, are refused.
  EXPECT_FALSE(SendMessageW(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(three)));
  EXPECT_FALSE(
      SendMessageW(bar, SB_SETPARTS, kStatusBarMaxParts + 1, reinterpret_cast<LPARAM>(three)));
  EXPECT_TRUE(SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"3 個")));
  WCHAR text[16] = {};
  EXPECT_EQ(SendMessageW(bar, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_EQ(std::u16string(text), u"3 個");
  EXPECT_FALSE(SendMessageW(bar, SB_SETTEXTW, 3, reinterpret_cast<LPARAM>(u"x")));
  EXPECT_EQ(SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0), 0);
}

// Whether any pixel of the bar's band from left to right (client
// coordinates, away from the edges) is dark: drawn text.
bool HasTextBetween(HWND bar, int left, int right) {
  UpdateWindow(bar);
  RECT client{};
  GetClientRect(bar, &client);
  HDC dc = GetDC(bar);
  bool dark = false;
  for (int y = client.top + 4; y < client.bottom - 2 && !dark; ++y) {
    for (int x = left; x < right && !dark; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      dark = GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96;
    }
  }
  ReleaseDC(bar, dc);
  return dark;
}

TEST_F(StatusBarTest, SimpleModeShowsItsOwnTextAndKeepsTheParts) {
  InitCommonControls();
  HWND parent = MakeTopLevel(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                             nullptr, nullptr, nullptr);
  const int three[] = {100, 200, -1};
  ASSERT_TRUE(SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(three)));
  ASSERT_TRUE(SendMessageW(bar, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(u"WWWW")));
  EXPECT_FALSE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
  // The simple text can be set before the mode starts; it is not a part's.
  EXPECT_TRUE(SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"MMMM")));
  EXPECT_FALSE(HasTextBetween(bar, 4, 96)) << "part 0 has no text";
  EXPECT_TRUE(HasTextBetween(bar, 204, 296)) << "part 2 shows its text";

  SendMessageW(bar, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
  EXPECT_TRUE(HasTextBetween(bar, 4, 96)) << "the simple text starts at the left";
  EXPECT_FALSE(HasTextBetween(bar, 204, 296)) << "the parts are not shown";
  WCHAR text[16] = {};
  EXPECT_EQ(SendMessageW(bar, SB_GETTEXTLENGTHW, SB_SIMPLEID, 0), 4);
  EXPECT_EQ(SendMessageW(bar, SB_GETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_EQ(std::u16string(text), u"MMMM");
  // A part's text written meanwhile is kept for the end of the mode.
  EXPECT_TRUE(SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"ok")));

  SendMessageW(bar, SB_SIMPLE, FALSE, 0);
  EXPECT_FALSE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
  EXPECT_TRUE(HasTextBetween(bar, 204, 296));
  EXPECT_EQ(SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text)), 2);
  EXPECT_EQ(std::u16string(text), u"ok");
  EXPECT_EQ(SendMessageW(bar, SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_EQ(std::u16string(text), u"WWWW");
  // Part numbers between the parts and the simple text stay refused.
  EXPECT_FALSE(SendMessageW(bar, SB_SETTEXTW, 254, reinterpret_cast<LPARAM>(u"x")));
}

}  // namespace
