// The status bar: its place at the bottom of its parent (again after the
// parent's size changed), its parts and their texts.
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

}  // namespace
