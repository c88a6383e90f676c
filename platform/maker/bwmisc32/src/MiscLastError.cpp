/*
 * Keeps one last-error code per thread, starting at MISC_ERROR_NONE.
 */
#include "bwmisc32/MiscError.h"

namespace {
thread_local int32_t miscLastError = MISC_ERROR_NONE;
}

int32_t MiscGetLastError() { return miscLastError; }
void MiscSetLastError(int32_t code) { miscLastError = code; }
