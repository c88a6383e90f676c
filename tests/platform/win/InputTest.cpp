/*
 * Feeds mouse and key events to the window system and checks which windows get which messages. Fed
 * events wait until Pump retrieves them; the recording windows then note what arrives, and LogOf
 * picks the entries of one message. Position and asynchronous key state can be read right after
 * feeding, but hooks, activation by click and the retrieved key state take effect only with the
 * pump. Hook procedures are plain functions without a context argument, so they share their data
 * with the tests through globals, which the Input fixture resets or unhooks between tests.
 */
#include <unistd.h>

#include <algorithm>

#include "WindowTestSupport.h"

namespace {

using wintest::Log;
using wintest::LogOf;
using wintest::MakeChild;
using wintest::MakeTopLevel;
using wintest::Pump;

// The values are copied out of the hook's structure, because that structure is valid only while
// the hook runs.
struct HookCall {
  int code;
  WPARAM message;
  HWND hwnd;
  POINT pt;
};
std::vector<HookCall> hookCalls;
// The hook the fixture removes at the end of a test. Null means there is nothing to remove, so a
// test that unhooks by itself has to set it back to null.
HHOOK installedHook;
bool refuseNext = false;

// Records the event before deciding about it, so a refused event still counts as a hook call
// although no window receives it.
LRESULT MouseHook(int code, WPARAM wp, LPARAM lp) {
  auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lp);
  hookCalls.push_back(HookCall{code, wp, info->hwnd, info->pt});
  if (refuseNext) {
    // Cleared at once, so that a single event is refused and the next one passes.
    refuseNext = false;
    return 1;
  }
  return CallNextHookEx(installedHook, code, wp, lp);
}

class Input : public wintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    hookCalls.clear();
    refuseNext = false;
    installedHook = nullptr;
    // The function captures nothing and reads the global when it runs, so it also finds a hook
    // that the test installs after SetUp. It runs even if the test stops at a failed assertion.
    state_.AtEnd([] {
      if (installedHook) UnhookWindowsHookEx(installedHook);
    });
  }
};

TEST_F(Input, MouseHookRunsForEachEventFromWindowAToB) {
  HWND top = MakeTopLevel(0, 0, 200, 100);
  HWND a = MakeChild(top, 0, 0, 100, 100);
  HWND b = MakeChild(top, 100, 0, 100, 100);
  Pump();
  installedHook = SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(installedHook, nullptr);
  // Window a covers the columns 0 to 99 and b those from 100 to 199, so two moves fall on each.
  // All four have to arrive one by one; they are not merged into the latest position.
  BwFeedMouseMove(10, 10);
  BwFeedMouseMove(90, 10);
  BwFeedMouseMove(110, 10);
  BwFeedMouseMove(150, 50);
  Pump();
  ASSERT_EQ(hookCalls.size(), 4u);
  std::vector<HWND> windows;
  for (const auto& c : hookCalls) {
    EXPECT_EQ(c.code, HC_ACTION);
    EXPECT_EQ(c.message, WM_MOUSEMOVE);
    windows.push_back(c.hwnd);
  }
  EXPECT_EQ(windows, (std::vector<HWND>{a, a, b, b}));
  // The hook sees screen coordinates, the message client ones: screen x 150 is 50 inside b, which
  // starts at 100.
  EXPECT_EQ(hookCalls[3].pt.x, 150);
  auto moves = LogOf(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[3].hwnd, b);
  EXPECT_EQ(moves[3].lParam, MAKELPARAM(50, 50));
}

TEST_F(Input, HookAnsweringNonzeroDiscardsTheMessage) {
  HWND w = MakeTopLevel(0, 0, 100, 100);
  Pump();
  installedHook = SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, 0);
  refuseNext = true;
  // The hook swallows the first move and lets the second through, so the one message left in the
  // log is the one for x 20.
  BwFeedMouseMove(10, 10);
  BwFeedMouseMove(20, 10);
  Pump();
  ASSERT_EQ(LogOf(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(LogOf(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(20, 10));
  EXPECT_TRUE(UnhookWindowsHookEx(installedHook));
  EXPECT_FALSE(UnhookWindowsHookEx(installedHook));
  // Already unhooked by hand, so the fixture must not try it again.
  installedHook = nullptr;
  BwFeedMouseMove(30, 10);
  Pump();
  // Still two, from the first pair of moves: the third was delivered after the hook had gone.
  EXPECT_EQ(hookCalls.size(), 2u);
  (void)w;
}

TEST_F(Input, OtherHookKindsAreRefused) {
  EXPECT_EQ(SetWindowsHookExW(4 /* WH_CALLWNDPROC */, MouseHook, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// CallMsgFilterW runs the thread's WH_MSGFILTER hooks with the caller's
// code and message; a nonzero answer means the hook took the message.
int filterCalls = 0;
// Starts at -1 because MSGF_DIALOGBOX is 0, and a zero here could not be told from a hook that
// never ran.
int filterCode = -1;
const MSG* filterMessage = nullptr;
bool filterTakes = false;
// Keeps the address of the message rather than a copy, so the test can check that the hook is
// given the caller's own structure.
LRESULT FilterHook(int code, WPARAM, LPARAM lp) {
  ++filterCalls;
  filterCode = code;
  filterMessage = reinterpret_cast<const MSG*>(lp);
  return filterTakes ? 1 : 0;
}

TEST_F(Input, CallMsgFilterRunsTheMessageFilterHook) {
  MSG msg{};
  msg.message = WM_SYSCHAR;
  filterCalls = 0;
  EXPECT_FALSE(CallMsgFilterW(&msg, MSGF_DIALOGBOX));  // no hook yet
  installedHook = SetWindowsHookExW(WH_MSGFILTER, FilterHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(installedHook, nullptr);
  // The same hook answers first 0 and then 1, and the result of CallMsgFilterW has to follow it.
  // The call made before the hook was installed adds nothing, hence two calls in the end.
  for (const bool takes : {false, true}) {
    SCOPED_TRACE(takes);
    filterTakes = takes;
    EXPECT_EQ(CallMsgFilterW(&msg, MSGF_DIALOGBOX) != FALSE, takes);
    EXPECT_EQ(filterCode, MSGF_DIALOGBOX);
    EXPECT_EQ(filterMessage, &msg);
  }
  EXPECT_EQ(filterCalls, 2);
}

TEST_F(Input, CaptureSendsAllMouseMessagesToTheCapturingWindow) {
  HWND top = MakeTopLevel(0, 0, 200, 100);
  HWND a = MakeChild(top, 0, 0, 100, 100);
  HWND b = MakeChild(top, 100, 0, 100, 100);
  Pump();
  SetCapture(a);
  // Drops the messages from creating and showing the windows, so that the loop below can demand
  // that b receives nothing at all.
  Log().clear();
  BwFeedMouseMove(150, 20);
  BwFeedMouseButton(VK_LBUTTON, true);
  // This point lies outside all the windows and would reach none of them without the capture.
  BwFeedMouseMove(500, 500);
  BwFeedMouseButton(VK_LBUTTON, false);
  Pump();
  std::vector<UINT> messages;
  for (const auto& l : Log()) {
    if (l.message >= WM_MOUSEFIRST && l.message <= WM_MOUSELAST) {
      EXPECT_EQ(l.hwnd, a);
      messages.push_back(l.message);
    }
    EXPECT_NE(l.hwnd, b);
  }
  EXPECT_EQ(messages,
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
  // The second move, in client coordinates of a. They equal the screen coordinates because a
  // starts at (0, 0), and they are not cut to the window's size.
  EXPECT_EQ(LogOf(WM_MOUSEMOVE)[1].lParam, MAKELPARAM(500, 500));
  ReleaseCapture();
  BwFeedMouseMove(150, 20);
  Pump();
  EXPECT_EQ(LogOf(WM_MOUSEMOVE).back().hwnd, b);
}

// The asynchronous state of each mouse button has its high bit set from
// the fed press to the fed release, whatever window takes the message.
TEST_F(Input, AsyncStateOfTheMouseButtonsFollowsFedPresses) {
  MakeTopLevel(0, 0, 100, 100);
  BwFeedMouseMove(10, 10);
  // Nothing is pumped inside the loop, so the state changes with the feeding itself and not with
  // the message.
  for (BYTE button : {VK_LBUTTON, VK_RBUTTON}) {
    EXPECT_EQ(GetAsyncKeyState(button) & 0x8000, 0) << int(button);
    BwFeedMouseButton(button, true);
    EXPECT_NE(GetAsyncKeyState(button) & 0x8000, 0) << int(button);
    BwFeedMouseButton(button, false);
    EXPECT_EQ(GetAsyncKeyState(button) & 0x8000, 0) << int(button);
  }
  POINT at{};
  ASSERT_TRUE(SetCursorPos(40, 30));
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 40);
  EXPECT_EQ(at.y, 30);
  Pump();
}

TEST_F(Input, KeyStateFollowsFedKeysWhenRetrieved) {
  HWND w = MakeTopLevel(0, 0, 100, 100);
  Pump();
  SHORT shiftSeen = 0;
  // Shift is up again by the time Pump returns, so its state at the moment of the A key has to be
  // caught inside the handler. Returning false lets the message go on as usual.
  wintest::SetHandler([&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_KEYDOWN && wp == 'A') shiftSeen = GetKeyState(VK_SHIFT);
    return false;
  });
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  BwFeedKey(VK_SHIFT, true);
  // The high bit marks a key that is down, which makes the SHORT negative. GetAsyncKeyState knows
  // of the press at once, while GetKeyState follows only when the message is retrieved.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // not retrieved yet
  BwFeedKey('A', true);
  BwFeedKey('A', false);
  BwFeedKey(VK_SHIFT, false);
  EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
  Pump();
  EXPECT_LT(shiftSeen, 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  auto chars = LogOf(WM_CHAR);
  // Shift by itself makes no character, so there is one WM_CHAR, a capital. The later press
  // without Shift gives the small letter.
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(chars[0].hwnd, w);
  BwFeedKey('A', true);
  Pump();
  EXPECT_EQ(LogOf(WM_CHAR).back().wParam, static_cast<WPARAM>('a'));
  auto downs = LogOf(WM_KEYDOWN);
  // Bit 30 of a key message tells whether the key was down before. The first A was released, so
  // this is a new press and not a repeat.
  EXPECT_EQ(downs.back().lParam & (1 << 30), 0);  // was up before
}

TEST_F(Input, MouseMessagesCarryKeyFlagsAndButtonState) {
  HWND w = MakeTopLevel(0, 0, 100, 100);
  Pump();
  BwFeedKey(VK_CONTROL, true);
  BwFeedMouseMove(5, 6);
  BwFeedMouseButton(VK_LBUTTON, true);
  Pump();
  auto down = LogOf(WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].wParam, MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(down[0].lParam, MAKELPARAM(5, 6));
  // No release was fed, so the button still counts as held after the pump.
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  (void)w;
}

TEST_F(Input, SecondClickWithinTimeAndDistanceIsADoubleClick) {
  MakeTopLevel(0, 0, 100, 100);
  Pump();
  // The second click comes 100 ms after the first and one pixel away, so its press is a double
  // click. The third comes 600 ms later and is an ordinary press again, which makes two presses
  // and one double click.
  BwFeedClick(10, 10);
  BwAdvanceClock(100);
  BwFeedClick(11, 11);
  BwAdvanceClock(600);
  BwFeedClick(11, 11);
  Pump();
  EXPECT_EQ(LogOf(WM_LBUTTONDOWN).size(), 2u);
  EXPECT_EQ(LogOf(WM_LBUTTONDBLCLK).size(), 1u);
}

TEST_F(Input, ClickActivatesTheTopLevelWindow) {
  HWND a = MakeTopLevel(0, 0, 100, 100);
  HWND b = MakeTopLevel(200, 0, 100, 100);
  // The window made last is the active one, so the click on a has something to change.
  EXPECT_EQ(GetActiveWindow(), b);
  BwFeedClick(10, 10);
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_FALSE(LogOf(WM_MOUSEACTIVATE).empty());
}

// While a window holds the mouse, a click goes to it as it is: no window
// is asked to activate, and the active window stays active (a pop-up list
// holding the mouse over its owner's inactive window keeps the owner's
// dialog active).
TEST_F(Input, AClickWhileAnotherWindowHoldsTheMouseActivatesNothing) {
  HWND holder = MakeTopLevel(0, 0, 100, 100);
  HWND active = MakeTopLevel(200, 0, 100, 100);
  ASSERT_EQ(GetActiveWindow(), active);
  SetCapture(holder);
  // Creating the windows may leave activation messages in the log, and the check for none must see
  // only those of the click.
  Log().clear();
  BwFeedClick(10, 10);
  Pump();
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_TRUE(LogOf(WM_MOUSEACTIVATE).empty());
  const auto down = LogOf(WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].hwnd, holder);
  ReleaseCapture();
}

// An owner's last active popup is the owned window activated last while it
// stays visible and enabled; otherwise, and for a window that owns none,
// the window itself.
TEST_F(Input, TheLastActivePopupIsTheOwnedWindowActivatedLast) {
  HWND owner = MakeTopLevel(0, 0, 100, 100);
  HWND other = MakeTopLevel(300, 0, 100, 100);
  EXPECT_EQ(GetLastActivePopup(owner), owner);
  const auto owned = [&](int x) {
    return CreateWindowExW(0, wintest::RecordingClass(), u"owned", WS_POPUP | WS_VISIBLE, x, 0, 50,
                           50, owner, nullptr, nullptr, nullptr);
  };
  HWND first = owned(110);
  HWND second = owned(170);
  SetActiveWindow(first);
  SetActiveWindow(second);
  // Activating an unrelated window shows that the answer is remembered by the owner and does not
  // depend on what is active now.
  SetActiveWindow(other);
  EXPECT_EQ(GetLastActivePopup(owner), second);
  EXPECT_EQ(GetLastActivePopup(other), other);
  ASSERT_TRUE(SetForegroundWindow(GetLastActivePopup(owner)));
  EXPECT_EQ(GetForegroundWindow(), second);
  EnableWindow(second, FALSE);
  EXPECT_EQ(GetLastActivePopup(owner), owner);
  // Enabled again first, so that hiding is the only reason for the next answer.
  EnableWindow(second, TRUE);
  ShowWindow(second, SW_HIDE);
  EXPECT_EQ(GetLastActivePopup(owner), owner);
  SetActiveWindow(first);
  // The second window is still hidden, and the owner does not fall back to an earlier popup once
  // the last one is destroyed.
  DestroyWindow(first);
  EXPECT_EQ(GetLastActivePopup(owner), owner);
}

// Activation that passes between this process and another (or no window)
// tells every top-level window of this process, hidden ones too: FALSE
// after the losing window's WM_ACTIVATE, TRUE before the new window's, with
// the thread of the window on the other side. Activation within either
// side tells nobody.
TEST_F(Input, ActivationPassingBetweenProcessesSendsActivateAppToEveryTopLevelWindow) {
  HWND a = MakeTopLevel(0, 0, 50, 50);
  HWND b = MakeTopLevel(100, 0, 50, 50);
  // Made with style 0 and thus never visible, yet it must be told too. The order check below also
  // relies on it.
  HWND hidden = MakeTopLevel(200, 0, 50, 50, 0);
  // A process id other than our own is enough to make the window count as foreign.
  HWND outside = BwCreateOutsideWindow(static_cast<DWORD>(getpid()) + 1);
  HWND secondOutside = BwCreateOutsideWindow(static_cast<DWORD>(getpid()) + 2);
  ASSERT_EQ(GetActiveWindow(), b);
  const auto outsideThread = static_cast<LPARAM>(GetWindowThreadProcessId(outside, nullptr));
  ASSERT_NE(outsideThread, 0);
  struct Case {
    const char* what;
    HWND to;
    WPARAM told;    // the WM_ACTIVATEAPP sent, when sent
    LPARAM thread;  // its lParam
    bool sent;
  };
  // The rows build on one another: each starts from the window the row before made active,
  // beginning with b. Changing their order changes which side of the process boundary a step
  // starts from.
  const Case cases[] = {
      {"within this process", a, 0, 0, false},
      {"to another process", outside, FALSE, outsideThread, true},
      {"within the other processes", secondOutside, 0, 0, false},
      {"back from another process", b, TRUE, outsideThread, true},
      {"to no window", nullptr, FALSE, 0, true},
      {"from no window", a, TRUE, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND from = GetActiveWindow();
    Log().clear();
    SetActiveWindow(c.to);
    EXPECT_EQ(GetActiveWindow(), c.to);
    std::vector<HWND> told;
    for (const auto& l : LogOf(WM_ACTIVATEAPP)) {
      told.push_back(l.hwnd);
      EXPECT_EQ(l.wParam, c.told);
      EXPECT_EQ(l.lParam, c.thread);
    }
    // Both lists are sorted because the order in which the windows are told is not part of the
    // rule.
    std::sort(told.begin(), told.end());
    std::vector<HWND> expected;
    if (c.sent) expected = {a, b, hidden};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(told, expected);
    if (!c.sent) continue;
    // Where it falls among the activation messages of this process's
    // window on its side.
    HWND ours = c.told ? c.to : from;
    // The hidden window takes no part in the activation, so it stands for the moment the
    // application was told. Together with the WM_ACTIVATE of our own window this gives two
    // entries, whose order depends on the direction.
    std::vector<UINT> order;
    for (const auto& l : Log()) {
      if ((l.hwnd == ours && l.message == WM_ACTIVATE) ||
          (l.hwnd == hidden && l.message == WM_ACTIVATEAPP)) {
        order.push_back(l.message);
      }
    }
    EXPECT_EQ(order, c.told ? (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE})
                            : (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP}));
  }
  DestroyWindow(outside);
  DestroyWindow(secondOutside);
}

TEST_F(Input, NonClientPointsGiveNonClientMessages) {
  HWND w = CreateWindowExW(0, wintest::RecordingClass(), u"t", WS_VISIBLE | WS_VSCROLL, 0, 0, 100,
                           100, nullptr, nullptr, nullptr, nullptr);
  Pump();
  // Column 95 of a window 100 wide lies on the vertical scroll bar at its right edge. The message
  // then carries the part that was hit in wParam.
  BwFeedMouseMove(95, 10);
  Pump();
  auto nc = LogOf(WM_NCMOUSEMOVE);
  ASSERT_EQ(nc.size(), 1u);
  EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HTVSCROLL));
  EXPECT_EQ(nc[0].hwnd, w);
}

TEST_F(Input, WheelGoesToTheFocusWindow) {
  HWND a = MakeTopLevel(0, 0, 100, 100);
  HWND child = MakeChild(a, 0, 0, 50, 50);
  SetFocus(child);
  Pump();
  // The mouse is moved off the window first, so the wheel message can reach the child only through
  // the focus.
  BwFeedMouseMove(300, 300);
  BwFeedMouseWheel(-WHEEL_DELTA);
  Pump();
  auto wheel = LogOf(WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(wheel[0].hwnd, child);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -WHEEL_DELTA);
}

TEST_F(Input, MessageBeepIsCountedWithItsType) {
  // The count runs on across tests, so only the difference is checked.
  unsigned before = BwMessageBeepCount();
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBeep(MB_OK);
  EXPECT_EQ(BwMessageBeepCount(), before + 2);
  EXPECT_EQ(BwLastMessageBeepType(), MB_OK);
  BwResetInput();
  // MB_OK is 0, so a reset needs another value to say that no beep has been recorded.
  EXPECT_EQ(BwLastMessageBeepType(), 0xFFFFFFFFu);
}

}  // namespace

namespace {

// A hook and a 200 ms exit timer that tell windows when the mouse enters and
// leaves them, even when it leaves the thread's windows altogether: the
// pattern the component builds on these calls.
struct EnterExit {
  UINT entered = RegisterWindowMessageW(u"BW_WM_MOSUE_ENTERED");
  UINT exited = RegisterWindowMessageW(u"BW_WM_MOUSE_EXITED");
  HHOOK hook = nullptr;
  // The window that was told of an enter and not yet of an exit; null while the mouse is over
  // none.
  HWND last = nullptr;
  // Zero while no timer runs, which the hook checks before starting one.
  UINT_PTR timer = 0;
};
// Points at the running test's own state and does not own it. It has to be set before the hook or
// the timer can run, since both use it without a check.
EnterExit* tracker;

void ExitTimer(HWND, UINT, UINT_PTR, DWORD) {
  POINT p;
  GetCursorPos(&p);
  // The timer keeps running while the mouse is still over the window. Otherwise the exit is sent,
  // the window forgotten and the timer stopped until the hook starts a new one.
  if (!tracker->last || WindowFromPoint(p) == tracker->last) return;
  SendMessageW(tracker->last, tracker->exited, 0, 0);
  tracker->last = nullptr;
  KillTimer(nullptr, tracker->timer);
  tracker->timer = 0;
}

// Sends the exit to the old window before the enter to the new one, and only then remembers the
// new one. A move within the same window sends nothing.
LRESULT EnterExitHook(int code, WPARAM wp, LPARAM lp) {
  auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lp);
  if (code == HC_ACTION) {
    HWND under = WindowFromPoint(info->pt);
    if (under != tracker->last) {
      if (tracker->last) SendMessageW(tracker->last, tracker->exited, 0, 0);
      if (under) SendMessageW(under, tracker->entered, 0, 0);
      tracker->last = under;
    }
    // A timer without a window gets a new id from each SetTimer call, so starting a second one
    // would lose the id needed to stop the first.
    if (under && !tracker->timer) tracker->timer = SetTimer(nullptr, 0, 200, ExitTimer);
  }
  return CallNextHookEx(tracker->hook, code, wp, lp);
}

class EnterAndExit : public wintest::WindowTest {};

TEST_F(EnterAndExit, ExitComesBeforeEnterAndLeavingAltogetherIsSeenByTheTimer) {
  EnterExit state;
  tracker = &state;
  HWND top = MakeTopLevel(0, 0, 200, 100);
  HWND a = MakeChild(top, 0, 0, 100, 100);
  HWND b = MakeChild(top, 100, 0, 100, 100);
  Pump();
  state.hook = SetWindowsHookExW(WH_MOUSE, EnterExitHook, nullptr, GetCurrentThreadId());
  Log().clear();
  BwFeedMouseMove(50, 50);
  BwFeedMouseMove(150, 50);
  Pump();
  std::vector<std::pair<HWND, UINT>> seen;
  for (const auto& l : Log()) {
    if (l.message == state.entered || l.message == state.exited)
      seen.emplace_back(l.hwnd, l.message);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{
                      {a, state.entered}, {a, state.exited}, {b, state.entered}}));
  // The mouse leaves for a place with no window of this thread: no mouse
  // message comes, the timer finds out.
  BwFeedMouseMove(900, 900);
  Pump();
  EXPECT_EQ(LogOf(state.exited).size(), 1u);
  // The 200 ms are the timer's interval. The check follows directly, without a pump, as advancing
  // the clock already runs the timer.
  BwAdvanceClock(200);
  ASSERT_EQ(LogOf(state.exited).size(), 2u);
  EXPECT_EQ(LogOf(state.exited)[1].hwnd, b);
  EXPECT_EQ(state.timer, 0u);
  // The hook goes before the tracker is emptied, because it reads through that pointer.
  UnhookWindowsHookEx(state.hook);
  tracker = nullptr;
}

// A confined cursor stops at the rectangle's edges (right and bottom
// outside) for fed moves and SetCursorPos alike; freed, it goes anywhere
// on the screen again.
TEST(InputClip, TheCursorStaysInsideTheClipRectangle) {
  // This test has no fixture, so a destructor frees the cursor even when a failed ASSERT leaves
  // the function early. A clip left behind would bend the positions in later tests.
  struct Reset {
    ~Reset() {
      ClipCursor(nullptr);
      BwResetInput();
    }
  } reset;
  const RECT box{100, 50, 200, 80};
  ASSERT_TRUE(ClipCursor(&box));
  RECT now{};
  ASSERT_TRUE(GetClipCursor(&now));
  EXPECT_EQ(now.left, 100);
  EXPECT_EQ(now.bottom, 80);
  struct Case {
    int x, y, wantX, wantY;
  };
  // Inside the box a point is kept. (10, 10) is pulled to the left and top edges, and (500, 500)
  // to (199, 79), since right 200 and bottom 80 are just outside.
  const Case cases[] = {{150, 60, 150, 60}, {10, 10, 100, 50}, {500, 500, 199, 79}};
  for (const Case& c : cases) {
    BwFeedMouseMove(c.x, c.y);
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, c.wantX);
    EXPECT_EQ(at.y, c.wantY);
  }
  SetCursorPos(0, 0);
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 100);
  ASSERT_TRUE(ClipCursor(nullptr));
  SetCursorPos(5, 6);
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 6);
  HDC screen = GetDC(nullptr);
  RECT whole{};
  GetClipBox(screen, &whole);
  ReleaseDC(nullptr, screen);
  // Without a clip the answer is the whole screen, compared here with the clip box of the screen's
  // device context rather than with fixed numbers.
  ASSERT_TRUE(GetClipCursor(&now));
  EXPECT_EQ(now.right, whole.right);
  EXPECT_EQ(now.bottom, whole.bottom);
}

}  // namespace
