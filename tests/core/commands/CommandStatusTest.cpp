#include <gtest/gtest.h>

#include <map>

#include "CommandStatus.h"
#include "ProcessStateGuard.h"
#include "win/Paint.h"
#include "win/Window.h"

namespace {

// Paints each window is sent; a window whose paint stays pending keeps its
// update region until the test lets it go (after kGiveUpAfter paints, so
// that a flush that never ends still ends the test).
std::map<HWND, int> paints;
constexpr int kGiveUpAfter = 20;

LRESULT KeepsPaintPending(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, w, l);
  if (++paints[window] >= kGiveUpAfter) ValidateRect(window, nullptr);
  return 0;
}

class CommandStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    paints.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = KeepsPaintPending;
    wc.lpszClassName = u"BwKeepsPaintPending";
    RegisterClassW(&wc);
    state_.AtEnd([] { UnregisterClassW(u"BwKeepsPaintPending", nullptr); });
  }
  void TearDown() override { state_.Release(); }

  HWND PendingWindow() {
    HWND window = CreateWindowExW(0, u"BwKeepsPaintPending", u"", WS_POPUP | WS_VISIBLE, 0, 0, 20,
                                  20, nullptr, nullptr, nullptr, nullptr);
    state_.AtEnd([window] { DestroyWindow(window); });
    InvalidateRect(window, nullptr, FALSE);
    return window;
  }

  testsupport::ProcessStateGuard state_;
};

TEST_F(CommandStatus, FlushPaintsEachPendingWindowOnceEvenWhenTheirPaintsStayPending) {
  HWND first = PendingWindow();
  HWND second = PendingWindow();
  core::FlushPendingPaints();
  EXPECT_EQ(paints[first], 1);
  EXPECT_EQ(paints[second], 1);
}

TEST_F(CommandStatus, FlushPaintsAWindowThatValidatesOnceAndLeavesNothingPending) {
  HWND window = PendingWindow();
  paints[window] = kGiveUpAfter - 1;
  core::FlushPendingPaints();
  EXPECT_EQ(paints[window], kGiveUpAfter);
  MSG pending;
  EXPECT_FALSE(PeekMessageW(&pending, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

}  // namespace
