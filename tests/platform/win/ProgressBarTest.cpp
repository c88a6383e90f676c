// The progress bar: its range and position, the position kept within the
// range when either changes, and the bar gone with its window.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "win/ProgressBar.h"

namespace {

class ProgressBarTest : public wintest::WindowTest {
 protected:
  HWND MakeBar() {
    HWND parent = wintest::MakeTopLevel(0, 0, 300, 200, WS_POPUP);
    HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 12,
                               parent, nullptr, nullptr, nullptr);
    EXPECT_NE(bar, nullptr);
    return bar;
  }
};

TEST_F(ProgressBarTest, ARangeOfZeroToAHundredAtFirst) {
  HWND bar = MakeBar();
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
}

TEST_F(ProgressBarTest, ThePositionStaysWithinTheRange) {
  HWND bar = MakeBar();
  EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 0, 250), MAKELONG(0, 100));
  EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 120, 0), 0);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 120);
  EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 300, 0), 120);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 250);
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(-5), 0);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
  // A narrower range pulls the position in; a highest below the lowest is
  // the lowest.
  SendMessageW(bar, PBM_SETPOS, 200, 0);
  SendMessageW(bar, PBM_SETRANGE32, 10, 50);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 50);
  SendMessageW(bar, PBM_SETRANGE32, 40, 5);
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 40);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 40);
}

TEST_F(ProgressBarTest, ANewBarAfterADestroyedOneStartsAfresh) {
  HWND bar = MakeBar();
  SendMessageW(bar, PBM_SETRANGE32, 0, 10);
  SendMessageW(bar, PBM_SETPOS, 7, 0);
  DestroyWindow(bar);
  HWND again = MakeBar();
  EXPECT_EQ(SendMessageW(again, PBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(SendMessageW(again, PBM_GETRANGE, FALSE, 0), 100);
}

}  // namespace
