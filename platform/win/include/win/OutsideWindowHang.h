// Test support for the windows of other programs (BwCreateOutsideWindow):
// such a program may stop answering. A send with a time-out to a window of
// a hung program gives up with ERROR_TIMEOUT and its procedure does not
// run.
#pragma once

#include "win/Window.h"

inline constexpr DWORD ERROR_TIMEOUT = 1460;

// The program of an outside window stops answering (or answers again); a
// window of this program is left as it is.
void BwSetOutsideWindowHung(HWND window, bool hung);
