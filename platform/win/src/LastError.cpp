/*
 * Keeps one error code per thread; reading it leaves it unchanged.
 */
#include "win/WinTypes.h"

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }
