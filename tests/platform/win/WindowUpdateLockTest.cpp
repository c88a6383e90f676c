/*
 * Checks how LockWindowUpdate holds back painting, then how each window's system menu lives as a
 * copy of its own. The painting tests create windows, pump the messages, empty the shared log and
 * count the WM_PAINT entries that arrive after that. The lock covers one window at a time and
 * would carry over into the next test, so the fixture gives it up at teardown. The menu tests need
 * no painting: they compare handles and item states before and after a revert or a destroyed
 * window.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "win/Menu.h"

namespace {

using wintest::Log;
using wintest::LogOf;
using wintest::MakeChild;
using wintest::MakeTopLevel;
using wintest::Pump;

class WindowUpdateLock : public wintest::WindowTest {
 protected:
  // An ASSERT may end a test while its window is still locked, so the lock goes first, before the
  // base class tears down.
  void TearDown() override {
    LockWindowUpdate(nullptr);
    wintest::WindowTest::TearDown();
  }
};

// Adds the comparison result, 0 or 1, for each logged WM_PAINT.
int PaintsOf(HWND hwnd) {
  int n = 0;
  for (const auto& entry : LogOf(WM_PAINT)) n += entry.hwnd == hwnd;
  return n;
}

TEST_F(WindowUpdateLock, LockedWindowAndChildrenAreDrawnOnlyAfterTheUnlock) {
  HWND top = MakeTopLevel(0, 0, 200, 200);
  HWND child = MakeChild(top, 10, 10, 50, 50);
  Pump();
  // Drops the paints of the creation, so the counts below start from zero.
  Log().clear();
  ASSERT_TRUE(LockWindowUpdate(top));
  InvalidateRect(top, nullptr, TRUE);
  // UpdateWindow asks for the paint at once and Pump for any pending one; the lock must hold back
  // both.
  UpdateWindow(top);
  Pump();
  EXPECT_EQ(PaintsOf(top), 0);
  EXPECT_EQ(PaintsOf(child), 0);
  ASSERT_TRUE(LockWindowUpdate(nullptr));
  Pump();
  EXPECT_EQ(PaintsOf(top), 1);
  EXPECT_EQ(PaintsOf(child), 1);
}

TEST_F(WindowUpdateLock, OneWindowAtATimeAndADestroyedWindowGivesItUp) {
  HWND first = MakeTopLevel(0, 0, 100, 100);
  HWND second = MakeTopLevel(120, 0, 100, 100);
  ASSERT_TRUE(LockWindowUpdate(first));
  EXPECT_FALSE(LockWindowUpdate(second));
  DestroyWindow(first);
  EXPECT_TRUE(LockWindowUpdate(second));
  EXPECT_TRUE(LockWindowUpdate(nullptr));
  // The lock is free here, so the refusal comes from the handle of the destroyed window.
  EXPECT_FALSE(LockWindowUpdate(first));
}

TEST_F(WindowUpdateLock, OtherWindowsAreDrawnWhileOneIsLocked) {
  HWND locked = MakeTopLevel(0, 0, 100, 100);
  HWND other = MakeTopLevel(120, 0, 100, 100);
  Pump();
  Log().clear();
  ASSERT_TRUE(LockWindowUpdate(locked));
  InvalidateRect(locked, nullptr, FALSE);
  InvalidateRect(other, nullptr, FALSE);
  Pump();
  EXPECT_EQ(PaintsOf(other), 1);
  EXPECT_EQ(PaintsOf(locked), 0);
}

class SystemMenu : public wintest::WindowTest {};

TEST_F(SystemMenu, EachWindowHasItsOwnCopyWithTheSystemCommands) {
  HWND one = MakeTopLevel(0, 0, 100, 100);
  HWND two = MakeTopLevel(0, 0, 100, 100);
  HMENU menu = GetSystemMenu(one, FALSE);
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(GetSystemMenu(one, FALSE), menu);
  EXPECT_NE(GetSystemMenu(two, FALSE), menu);
  const UINT expected[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
  ASSERT_EQ(GetMenuItemCount(menu), 7);
  // The separator has no command, so its id reads as 0 at position 5.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(menu, i), expected[i]) << i;
  EXPECT_TRUE(GetMenuState(menu, 5, MF_BYPOSITION) & MF_SEPARATOR);
  // Greying an item sticks to the window's copy.
  EXPECT_EQ(EnableMenuItem(menu, SC_MAXIMIZE, MF_GRAYED), MF_ENABLED);
  EXPECT_TRUE(GetMenuState(GetSystemMenu(one, FALSE), SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(GetSystemMenu(two, FALSE), SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(SystemMenu, RevertAndDestroyingTheWindowFreeTheCopy) {
  HWND hwnd = MakeTopLevel(0, 0, 100, 100);
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  EnableMenuItem(menu, SC_CLOSE, MF_GRAYED);
  // TRUE throws the copy away and returns null; the next call with FALSE makes a new one in which
  // SC_CLOSE is enabled again.
  EXPECT_EQ(GetSystemMenu(hwnd, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu));
  HMENU fresh = GetSystemMenu(hwnd, FALSE);
  EXPECT_FALSE(GetMenuState(fresh, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  DestroyWindow(hwnd);
  EXPECT_FALSE(IsMenu(fresh));
  EXPECT_EQ(GetSystemMenu(hwnd, FALSE), nullptr);
}

}  // namespace
