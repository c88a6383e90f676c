/*
 * Checks that moving the mouse between a thread's windows sends one entered message to the window
 * reached and one exited message to the window left, with positions in the receiver's client
 * coordinates. The tests feed moves through MoveTo, which pumps the queue, and NoticeRecordingProc
 * appends what arrives to the list behind Notices(). If the mouse reaches no window of the thread,
 * the exit comes from a timer, which the tests drive with BwAdvanceClock. The list outlives a
 * test, so the fixture empties it before and after.
 */
#include <vector>

#include "AppFixture.h"

namespace {

struct MouseNotice {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<MouseNotice>& Notices() {
  static std::vector<MouseNotice> notices;
  return notices;
}

LRESULT NoticeRecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const CDravControlApp& app = TheDravApp();
  // Both message numbers are known only at run time, so they cannot be switch cases.
  if (message == app.GetMouseEnteredMessage() || message == app.GetMouseExitedMessage()) {
    Notices().push_back({hwnd, message, wParam, lParam});
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LPCWSTR NoticeClass() {
  // The static initializer registers the class once per process; registering the same name again
  // would fail.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = NoticeRecordingProc;
    wc.lpszClassName = u"BwMouseNoticeWindow";
    return RegisterClassW(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return u"BwMouseNoticeWindow";
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void MoveTo(int x, int y) {
  BwFeedMouseMove(x, y);
  Pump();
}

class MouseHookTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Notices().clear();
    a = MakeWindow(100, 100);
    b = MakeWindow(300, 100);
  }
  void TearDown() override {
    Notices().clear();
    AppTest::TearDown();
  }

  // Windows are 100 by 80, so A spans x 100 to 199 and B x 300 to 399, with a gap between them.
  static HWND MakeWindow(int x, int y) {
    return CreateWindowExW(0, NoticeClass(), u"", WS_POPUP | WS_VISIBLE, x, y, 100, 80, nullptr,
                           nullptr, nullptr, nullptr);
  }

  UINT Entered() const { return app.GetMouseEnteredMessage(); }
  UINT Exited() const { return app.GetMouseExitedMessage(); }

  HWND a = nullptr;
  HWND b = nullptr;
};

TEST_F(MouseHookTest, MovingFromAToBSendsAExitBeforeBEnter) {
  MoveTo(110, 120);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].hwnd, a);
  EXPECT_EQ(Notices()[0].message, Entered());
  EXPECT_EQ(Notices()[0].lParam, MAKELPARAM(10, 20));

  MoveTo(150, 130);  // within A: nothing new
  ASSERT_EQ(Notices().size(), 1u);

  MoveTo(305, 140);
  ASSERT_EQ(Notices().size(), 3u);
  EXPECT_EQ(Notices()[1].hwnd, a);
  EXPECT_EQ(Notices()[1].message, Exited());
  EXPECT_EQ(Notices()[1].wParam, 0u);
  // 305 - 100 = 205 and 140 - 100 = 40, a point outside A.
  EXPECT_EQ(Notices()[1].lParam, MAKELPARAM(205, 40));  // A's client coordinates
  EXPECT_EQ(Notices()[2].hwnd, b);
  EXPECT_EQ(Notices()[2].message, Entered());
  EXPECT_EQ(Notices()[2].lParam, MAKELPARAM(5, 40));
}

TEST_F(MouseHookTest, LeavingToNoWindowSendsTheExitFromThe200MsTimer) {
  MoveTo(320, 150);
  ASSERT_EQ(Notices().size(), 1u);
  MoveTo(700, 600);  // no window of the thread: the hook sees no event
  EXPECT_EQ(Notices().size(), 1u);
  BwAdvanceClock(199);
  EXPECT_EQ(Notices().size(), 1u);
  BwAdvanceClock(1);
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_EQ(Notices()[1].hwnd, b);
  EXPECT_EQ(Notices()[1].message, Exited());
  // 700 - 300 = 400 and 600 - 100 = 500: the timer reports where the mouse is now, not its last
  // place inside B.
  EXPECT_EQ(Notices()[1].lParam, MAKELPARAM(400, 500));
  BwAdvanceClock(1000);  // the timer was killed: no second exit
  EXPECT_EQ(Notices().size(), 2u);

  MoveTo(110, 110);  // coming back enters anew and restarts the timer
  ASSERT_EQ(Notices().size(), 3u);
  EXPECT_EQ(Notices()[2].hwnd, a);
  EXPECT_EQ(Notices()[2].message, Entered());
}

TEST_F(MouseHookTest, TimerDoesNothingWhileTheMouseStaysInTheWindow) {
  MoveTo(110, 110);
  BwAdvanceClock(1000);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].message, Entered());
}

TEST_F(MouseHookTest, ShutdownRemovesTheHookAndTheTimer) {
  MoveTo(110, 110);
  app.ExitInstance();
  // Two timer periods pass, so a surviving timer would have had its chance to run.
  BwAdvanceClock(400);
  MoveTo(310, 110);
  EXPECT_EQ(Notices().size(), 1u);
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
}

}  // namespace
