/*
 * Keeps one process-wide table of timers and the clock they are measured against, which runs on
 * real time or on a value set by hand. SetTimer stores an absolute due time. A due timer is then
 * either turned into a WM_TIMER message by TakeDueTimer, or delivered by BwAdvanceClock as it
 * steps the manual clock from one due time to the next. Both look only at the timers of one
 * thread. The table's mutex covers each access but is released before a handler runs.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "WindowManager.h"

namespace win::detail {

namespace {

struct TimerEntry {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  TIMERPROC proc;
  ULONGLONG due;
  DWORD thread;
};

struct TimerTable {
  std::mutex mutex;
  std::vector<TimerEntry> timers;
  // Starts at 1 because SetTimer returns 0 for failure.
  UINT_PTR nextThreadTimerId = 1;
};

TimerTable& Timers() {
  // Never destroyed: destroying a window kills its timers, and objects of
  // static lifetime destroy their windows while the program exits.
  static TimerTable& table = *new TimerTable;
  return table;
}

struct Clock {
  std::atomic<bool> manual{false};
  std::atomic<ULONGLONG> manualNow{0};
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

Clock& TheClock() {
  static Clock clock;
  return clock;
}

// Real time starts at an arbitrary nonzero tick count, as a running
// system's does.
constexpr ULONGLONG kClockBase = 100000;

ULONGLONG RealNow() {
  auto elapsed = std::chrono::steady_clock::now() - TheClock().start;
  return kClockBase + static_cast<ULONGLONG>(
                          std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// The earliest timer of thread due at or before limit that passes filter.
TimerEntry* EarliestDue(TimerTable& table, DWORD thread, HWND filter, bool anyWindow,
                        ULONGLONG limit) {
  TimerEntry* best = nullptr;
  for (auto& t : table.timers) {
    if (t.thread != thread || t.due > limit) continue;
    if (!anyWindow && filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
    // The strict comparison lets the timer set first win when two are due at the same time.
    if (!best || t.due < best->due) best = &t;
  }
  return best;
}

void Deliver(const TimerEntry& t) {
  MSG msg{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), GetTickCount(), {}};
  GetCursorPos(&msg.pt);
  if (t.hwnd || t.proc) {
    DispatchMessageW(&msg);
  } else {
    QueueMessage(t.thread, msg, false);
  }
}

}  // namespace

ULONGLONG ClockNow() {
  Clock& c = TheClock();
  return c.manual ? c.manualNow.load() : RealNow();
}

void SetManualClock(ULONGLONG now) { TheClock().manualNow = now; }

bool TakeDueTimer(DWORD thread, HWND filter, MSG* msg, bool remove) {
  TimerTable& table = Timers();
  std::lock_guard lock(table.mutex);
  ULONGLONG now = ClockNow();
  TimerEntry* t = EarliestDue(table, thread, filter, false, now);
  if (!t) return false;
  *msg =
      MSG{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), static_cast<DWORD>(now), {}};
  GetCursorPos(&msg->pt);
  // The next due time counts from now, so missed periods collapse into one message. With an
  // interval of 50, a timer due at 100 but taken at 170 is next due at 220. Without remove the
  // timer stays due.
  if (remove) t->due = now + t->interval;
  return true;
}

bool NextTimerDue(DWORD thread, HWND filter, ULONGLONG* due) {
  TimerTable& table = Timers();
  std::lock_guard lock(table.mutex);
  // The largest limit lets timers still in the future qualify. When none is found, *due is left as
  // it was.
  TimerEntry* t = EarliestDue(table, thread, filter, false, ~0ULL);
  if (!t) return false;
  *due = t->due;
  return true;
}

void KillTimersOf(HWND hwnd) {
  TimerTable& table = Timers();
  std::lock_guard lock(table.mutex);
  std::erase_if(table.timers, [hwnd](const TimerEntry& t) { return t.hwnd == hwnd; });
}

}  // namespace win::detail

using namespace win::detail;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  DWORD thread = GetCurrentThreadId();
  if (hwnd) {
    auto w = FindWindow(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    thread = w->thread;
  }
  UINT interval = std::max(elapse, USER_TIMER_MINIMUM);
  TimerTable& table = Timers();
  std::lock_guard lock(table.mutex);
  if (hwnd) {
    // Setting a window's timer again under the same id replaces it and restarts its period.
    std::erase_if(table.timers, [&](const TimerEntry& t) { return t.hwnd == hwnd && t.id == id; });
  } else {
    id = table.nextThreadTimerId++;
  }
  table.timers.push_back(TimerEntry{hwnd, id, interval, proc, ClockNow() + interval, thread});
  // A window timer may have id 0, but returning 0 would mean failure, so 1 is returned instead.
  // The entry keeps id 0, and KillTimer must be given 0.
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  TimerTable& table = Timers();
  std::lock_guard lock(table.mutex);
  size_t removed = std::erase_if(table.timers,
                                 [&](const TimerEntry& t) { return t.hwnd == hwnd && t.id == id; });
  return removed ? TRUE : FALSE;
}

DWORD GetTickCount() { return static_cast<DWORD>(ClockNow()); }

ULONGLONG GetTickCount64() { return ClockNow(); }

void BwUseManualClock(bool manual) {
  Clock& c = TheClock();
  // The manual clock takes over at the current real time, so switching causes no jump. The value
  // is stored before the flag is set, so another thread cannot read a stale one. Repeating the
  // call leaves the time alone.
  if (manual && !c.manual) c.manualNow = RealNow();
  c.manual = manual;
}

bool BwIsManualClock() { return TheClock().manual; }

void Sleep(DWORD milliseconds) {
  if (BwIsManualClock()) {
    // Moves the clock and returns at once. Timers that fall due on the way are not delivered here.
    SetManualClock(ClockNow() + milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Fires each timer of the calling thread once per period on the way. From 1000, advancing 120 with
// a timer due at 1050 every 50 delivers at 1050 and 1100, leaves it due at 1150 and ends at 1120.
void BwAdvanceClock(DWORD milliseconds) {
  if (!BwIsManualClock()) BwUseManualClock(true);
  DWORD thread = GetCurrentThreadId();
  ULONGLONG target = ClockNow() + milliseconds;
  TimerTable& table = Timers();
  while (true) {
    TimerEntry fired;
    {
      std::lock_guard lock(table.mutex);
      TimerEntry* t = EarliestDue(table, thread, nullptr, true, target);
      if (!t) break;
      // An overdue timer must not turn the clock back, hence the maximum.
      SetManualClock(std::max(ClockNow(), t->due));
      t->due += t->interval;
      // A copy is needed because the handler may set or kill timers, which can move or remove the
      // entry t points to.
      fired = *t;
    }
    // Called with the mutex released: a handler that calls SetTimer or KillTimer locks it again,
    // and it is not recursive.
    Deliver(fired);
  }
  // A timer's handler that slept has moved the clock on already.
  SetManualClock(std::max(ClockNow(), target));
}
