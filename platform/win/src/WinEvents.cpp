/*
 * Records each reported event in one process-wide list under a mutex; readers get a copy, which
 * later events or a clear do not change.
 */
#include "win/WinEvents.h"

#include <mutex>

namespace {

struct EventLog {
  std::mutex mutex;
  std::vector<BwWinEvent> events;
};

EventLog& Log() {
  // Never freed, so it outlives static objects.
  static auto* log = new EventLog;
  return *log;
}

}  // namespace

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  std::lock_guard lock(Log().mutex);
  Log().events.push_back(BwWinEvent{event, hwnd, idObject, idChild});
}

std::vector<BwWinEvent> BwWinEventLog() {
  std::lock_guard lock(Log().mutex);
  return Log().events;
}

void BwClearWinEventLog() {
  std::lock_guard lock(Log().mutex);
  Log().events.clear();
}
