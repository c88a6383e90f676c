// The clock and timers.
//
// One clock serves GetTickCount, message times and timers. It runs on real
// time until a test switches it to manual (BwUseManualClock); then it stands
// still until BwAdvanceClock moves it, so a 200 ms timer is tested without
// waiting.
//
// A timer falls due interval milliseconds after it is set and again every
// interval after that. A due timer comes as WM_TIMER from GetMessage/
// PeekMessage (at most one pending per timer, as the system coalesces them;
// the next due time counts from its retrieval). BwAdvanceClock instead walks
// through every due time in order and delivers each tick at once: a window
// timer's WM_TIMER is dispatched to the window, a thread timer's procedure
// is called, and a thread timer without procedure posts WM_TIMER to the
// queue. A killed timer never fires again, even inside one advance.
#pragma once

#include "win/Window.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
inline constexpr UINT USER_TIMER_MINIMUM = 10;

// With a window: replaces the window's timer of that id and answers the id.
// Without: makes a thread timer and answers its new id (never 0).
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Suspends the calling thread; no message is handled meanwhile. On the
// manual clock the clock moves on by the time instead, delivering nothing.
void Sleep(DWORD milliseconds);

void BwUseManualClock(bool manual);
bool BwIsManualClock();
// Moves the manual clock forward, delivering the calling thread's timers that
// fall due on the way.
void BwAdvanceClock(DWORD milliseconds);
