// Which monitor a window, point or rectangle lies on, with the primary
// screen alone and with a second monitor placed right of it.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"

namespace {

// Right and bottom edges are exclusive: x = 1279 is the last column of the primary screen and x =
// 1280 the first of the second.
constexpr RECT kPrimary{0, 0, 1280, 1024};
// Thirty rows shorter than the screen at the bottom: 1024 - 994.
constexpr RECT kPrimaryWork{0, 0, 1280, 994};
constexpr RECT kSecond{1280, 0, 2304, 768};

// Sets up the window state first and then has the guard clear the secondary monitors, because that
// list belongs to the process and would otherwise carry over between tests.
class Monitors : public wintest::WindowTest {
 protected:
  void SetUp() override {
    wintest::WindowTest::SetUp();
    state_.Reset([] { BwSetSecondaryMonitors(nullptr, 0); });
  }

  // The size must be filled in before the call, which refuses a record with a wrong cbSize.
  static MONITORINFO InfoOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetMonitorInfoW(monitor, &info));
    return info;
  }
};

TEST_F(Monitors, ThePrimaryScreenIsTheOnlyMonitorAtFirst) {
  HMONITOR primary = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(primary, nullptr);
  const MONITORINFO info = InfoOf(primary);
  EXPECT_TRUE(EqualRect(&info.rcMonitor, &kPrimary));
  EXPECT_TRUE(EqualRect(&info.rcWork, &kPrimaryWork));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  // Off every monitor the flags decide.
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 10}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 10}, MONITOR_DEFAULTTOPRIMARY), primary);
  // With one monitor, nearest and primary give the same answer; the test with two monitors tells
  // them apart.
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 10}, MONITOR_DEFAULTTONEAREST), primary);
}

TEST_F(Monitors, AWindowBelongsToTheMonitorHoldingMostOfIt) {
  BwSetSecondaryMonitors(&kSecond, 1);
  HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
  // The point on the shared edge belongs to the second monitor, as the primary's right edge is
  // exclusive.
  HMONITOR second = MonitorFromPoint(POINT{1280, 0}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, primary);
  const MONITORINFO info = InfoOf(second);
  EXPECT_TRUE(EqualRect(&info.rcMonitor, &kSecond));
  EXPECT_EQ(info.dwFlags, 0u);

  struct Case {
    RECT window;
    bool onSecond;
  };
  const Case cases[] = {
      {{100, 100, 300, 200}, false},
      {{1300, 100, 1500, 200}, true},
      {{1200, 100, 1400, 200}, true},   // 120 of 200 pixels on the second
      {{1150, 100, 1350, 200}, false},  // 130 of 200 on the primary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.left);
    // MakeTopLevel takes width and height, so they are worked out from the edges: 1200 to 1400
    // gives 200.
    HWND w = wintest::MakeTopLevel(c.window.left, c.window.top, c.window.right - c.window.left,
                                   c.window.bottom - c.window.top);
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), c.onSecond ? second : primary);
    DestroyWindow(w);
  }
  // Just below the second monitor (132 pixels; 220 right of the primary)
  // no monitor holds it, and the second is the nearest.
  const RECT below{1500, 900, 1600, 950};
  EXPECT_EQ(MonitorFromRect(&below, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromRect(&below, MONITOR_DEFAULTTONEAREST), second);
  EXPECT_EQ(MonitorFromRect(&below, MONITOR_DEFAULTTOPRIMARY), primary);
}

TEST_F(Monitors, ReplacedMonitorsAndBadRecordsAnswerNothing) {
  BwSetSecondaryMonitors(&kSecond, 1);
  // Kept past the replacement below, to show that a handle to a removed monitor is refused rather
  // than answered with old data.
  HMONITOR second = MonitorFromPoint(POINT{1300, 10}, MONITOR_DEFAULTTONULL);
  BwSetSecondaryMonitors(nullptr, 0);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  EXPECT_FALSE(GetMonitorInfoW(second, &info));
  HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
  // The monitor is valid here, so only the size, one byte short, can cause the failure.
  info.cbSize = sizeof info - 1;
  EXPECT_FALSE(GetMonitorInfoW(primary, &info));
  EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), nullptr);
}

}  // namespace
