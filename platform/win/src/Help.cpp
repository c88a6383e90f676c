#include "win/Help.h"

#include <mutex>

namespace {

struct HelpLog {
  std::mutex mutex;
  std::vector<BwWinHelpCall> calls;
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
  log.calls.push_back(BwWinHelpCall{owner, helpFile ? helpFile : "", command, data});
  return TRUE;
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
