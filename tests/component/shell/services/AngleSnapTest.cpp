/*
 * Drags a point from the origin and checks where SnapPointToAngle leaves it. The first test covers
 * the choice of angle and of the axis that is kept, using plain numbers. The second needs a real
 * focused window, because the Tab key counts only once its message has been retrieved.
 */
#include <gtest/gtest.h>

#include "shell/services/AngleSnap.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

// Takes end by value, so the snap works on a copy and the caller's point stays as it was.
FDMPOINT Snapped(FDMPOINT end, int step, int mode = 0) {
  SnapPointToAngle({0, 0}, &end, step, mode);
  return end;
}

TEST(AngleSnap, ADragSnapsToTheNearestStepKeepingTheLongerAxis) {
  // (100, 10) lies at about 5.7 degrees, nearest to 0, so y becomes 0; (100, 90) lies at about 42
  // and goes to 45, so y becomes 100.
  struct Case {
    FDMPOINT end;
    int step;
    FDMPOINT expected;
  } cases[] = {
      {{100, 10}, 45, {100, 0}},
      {{100, 90}, 45, {100, 100}},  // store y points down: -45 degrees for the user
      {{100, -90}, 45, {100, -100}},
      {{10, 100}, 45, {0, 100}},    // steep: x follows
      {{100, 10}, 360, {100, 10}},  // steps outside 1..359 change nothing
      {{100, 10}, 0, {100, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const FDMPOINT p = Snapped(c.end, c.step);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
}

// The key state follows the messages the focused window has retrieved.
void FeedTab(bool down) {
  BwFeedKey(VK_TAB, down);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

TEST(AngleSnap, HoldingTabFreesTheDragOnlyInTabMode) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwAngleSnapTestWindow";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
  SetFocus(window);
  FeedTab(true);
  EXPECT_EQ(Snapped({100, 10}, 45, kSnapTabFrees).y, 10);
  EXPECT_EQ(Snapped({100, 10}, 45, 0).y, 0);
  FeedTab(false);
  EXPECT_EQ(Snapped({100, 10}, 45, kSnapTabFrees).y, 0);
  DestroyWindow(window);
  BwResetInput();
}

}  // namespace
