/*
 * Keeps a nesting count and the time of the last activity in one shared state, from which the idle
 * time is worked out.
 */
#include "files/AutoBackup.h"

#include "win/Timer.h"

namespace {

constexpr DWORD kTicksPerTenthSecond = 100;
constexpr DWORD kTenthsPerSecond = 10;

struct AutoBackupState {
  LONG busyCount = 0;
  DWORD lastActivity = 0;
};

AutoBackupState& State() {
  static AutoBackupState state;
  return state;
}

}  // namespace

void ProhibitAutoBackup() {
  AutoBackupState& state = State();
  state.lastActivity = 0;
  ++state.busyCount;
}

void ReleaseAutoBackup() {
  AutoBackupState& state = State();
  if (state.busyCount <= 0) return;
  if (--state.busyCount == 0) state.lastActivity = GetTickCount() / kTicksPerTenthSecond;
}

LONG GetAutoBackupBusyCount() { return State().busyCount; }

DWORD GetLastActivityTime() { return State().lastActivity; }

void SetLastActivityTime(DWORD tenths) { State().lastActivity = tenths; }

LONG GetIdleSeconds() {
  AutoBackupState& state = State();
  if (state.busyCount != 0) return 0;
  const DWORD now = GetTickCount() / kTicksPerTenthSecond;
  // Without this, the unsigned subtraction below would yield a huge idle time.
  if (state.lastActivity > now) state.lastActivity = now;
  // Adding 5 tenths before the division rounds: 14 tenths give 19 / 10 = 1 second, 15 give 20 / 10
  // = 2.
  return static_cast<LONG>((now - state.lastActivity + kTenthsPerSecond / 2) / kTenthsPerSecond);
}
