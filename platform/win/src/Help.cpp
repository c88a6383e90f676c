/*
 * Keeps a process-wide log of WinHelpA calls that can be read back as a copy or cleared. A mutex
 * guards both the log and the flag that decides WinHelpA's answer.
 */
#include "win/Help.h"

#include <mutex>
#include <utility>

namespace {

struct HelpLog {
  std::mutex mutex;
  std::vector<BwWinHelpCall> calls;
  // The help engine can be started (a system without its help program
  // cannot).
  bool available = true;
};

HelpLog& TheLog() {
  static HelpLog log;
  return log;
}

}  // namespace

BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (command != HELP_QUIT && (!helpFile || !*helpFile)) return FALSE;
  HelpLog& log = TheLog();
  std::lock_guard lock(log.mutex);
  // Logged before availability is checked, so calls answered FALSE for that reason appear too.
  log.calls.push_back(BwWinHelpCall{owner, helpFile ? helpFile : "", command, data});
  return log.available ? TRUE : FALSE;
}

bool BwSetWinHelpAvailable(bool available) {
  HelpLog& log = TheLog();
  std::lock_guard lock(log.mutex);
  // Returns the previous setting so a caller can restore it.
  return std::exchange(log.available, available);
}

std::vector<BwWinHelpCall> BwWinHelpCalls() {
  HelpLog& log = TheLog();
  std::lock_guard lock(log.mutex);
  return log.calls;
}

void BwClearWinHelpCalls() {
  HelpLog& log = TheLog();
  std::lock_guard lock(log.mutex);
  log.calls.clear();
}
