/*
 * Checks when window and thread timers fire on a clock that moves only as a test asks. A test sets
 * timers, moves time with BwAdvanceClock, Sleep or a GetMessageW that finds nothing else to
 * return, then reads the WM_TIMER entries in the message log or the message it fetched. Timers
 * without a window report through their procedure, so the tests kill those by the id SetTimer
 * gave.
 */
#include "WindowTestSupport.h"

namespace {

using wintest::LogOf;
using wintest::MakeTopLevel;

class Timers : public wintest::WindowTest {};

TEST_F(Timers, AdvancingSixHundredMsFiresA200MsTimerThreeTimes) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  DWORD start = GetTickCount();
  EXPECT_EQ(SetTimer(w, 3, 200, nullptr), 3u);
  BwAdvanceClock(600);
  auto ticks = LogOf(WM_TIMER);
  ASSERT_EQ(ticks.size(), 3u);
  for (const auto& t : ticks) EXPECT_EQ(t.wParam, 3u);
  EXPECT_EQ(GetTickCount() - start, 600u);
}

TEST_F(Timers, KilledTimerNeverFiresAgainEvenFromItsOwnTick) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  SetTimer(w, 4, 200, nullptr);
  BwAdvanceClock(200);
  EXPECT_EQ(LogOf(WM_TIMER).size(), 1u);
  KillTimer(w, 4);
  BwAdvanceClock(1000);
  EXPECT_EQ(LogOf(WM_TIMER).size(), 1u);

  wintest::SetHandler([](HWND h, UINT m, WPARAM id, LPARAM, LRESULT*) {
    if (m == WM_TIMER) KillTimer(h, id);
    return false;
  });
  SetTimer(w, 5, 100, nullptr);
  BwAdvanceClock(1000);
  // The log still holds timer 4's tick, so timer 5 adds just one: its first delivery kills it, and
  // the nine further due times within the 1000 ms stay silent.
  EXPECT_EQ(LogOf(WM_TIMER).size(), 2u);
}

TEST_F(Timers, ThreadTimerCallsItsProcedureWithItsId) {
  // Static because a lambda that captures cannot become a timer procedure; cleared because it
  // outlives a single run of the test.
  static std::vector<UINT_PTR> calls;
  calls.clear();
  UINT_PTR id =
      SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR timer, DWORD) { calls.push_back(timer); });
  ASSERT_NE(id, 0u);
  UINT_PTR other = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {});
  EXPECT_NE(other, id);
  KillTimer(nullptr, other);
  // Ticks fall due at 200 and 400 ms; the 50 ms left are too short for a third.
  BwAdvanceClock(450);
  EXPECT_EQ(calls, (std::vector<UINT_PTR>{id, id}));
  KillTimer(nullptr, id);
}

TEST_F(Timers, TimersInterleaveByDueTime) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  SetTimer(w, 1, 300, nullptr);
  SetTimer(w, 2, 200, nullptr);
  BwAdvanceClock(600);
  std::vector<WPARAM> order;
  for (const auto& t : LogOf(WM_TIMER)) order.push_back(t.wParam);
  // Timer 2 is due at 200, 400 and 600, timer 1 at 300 and 600; the tie at 600 goes to timer 1.
  EXPECT_EQ(order, (std::vector<WPARAM>{2, 1, 2, 1, 2}));
}

TEST_F(Timers, SettingATimerAgainRestartsItsInterval) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  SetTimer(w, 9, 100, nullptr);
  BwAdvanceClock(60);
  SetTimer(w, 9, 100, nullptr);
  // The second SetTimer at 60 ms moves the due time from 100 to 160, so 159 ms is still silent.
  BwAdvanceClock(99);
  EXPECT_TRUE(LogOf(WM_TIMER).empty());
  BwAdvanceClock(1);
  EXPECT_EQ(LogOf(WM_TIMER).size(), 1u);
}

TEST_F(Timers, GetMessageWaitsForTheNextTimerOnTheTestClock) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  // Empties the queue of what creating the window left, so that the timer is the next message.
  wintest::Pump();
  SetTimer(w, 1, 250, nullptr);
  DWORD start = GetTickCount();
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.hwnd, w);
  EXPECT_EQ(GetTickCount() - start, 250u);
}

TEST_F(Timers, GetMessageForOneWindowWaitsForThatWindowsTimer) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  wintest::Pump();
  // Due at 50 ms, long before the window's timer; the window filter must pass it over, or the wait
  // would end early.
  UINT_PTR other = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {});
  SetTimer(w, 7, 200, nullptr);
  DWORD start = GetTickCount();
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, w, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(GetTickCount() - start, 200u);
  KillTimer(nullptr, other);
}

TEST_F(Timers, DestroyingTheWindowKillsItsTimers) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  SetTimer(w, 1, 100, nullptr);
  DestroyWindow(w);
  wintest::Log().clear();
  BwAdvanceClock(500);
  EXPECT_TRUE(LogOf(WM_TIMER).empty());
}

TEST_F(Timers, SleepMovesTheManualClockWithoutDeliveringTimers) {
  BwUseManualClock(true);
  HWND w = MakeTopLevel(0, 0, 10, 10);
  SetTimer(w, 3, 100, nullptr);
  const DWORD start = GetTickCount();
  wintest::Log().clear();
  // Passes the due times at 100 and 200 ms, but no message is fetched or dispatched here, so the
  // log stays empty.
  Sleep(250);
  EXPECT_EQ(GetTickCount() - start, 250u);
  EXPECT_TRUE(LogOf(WM_TIMER).empty());
  // The due timer waits in the queue.
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  DestroyWindow(w);
}

}  // namespace
