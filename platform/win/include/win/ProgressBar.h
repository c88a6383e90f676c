// The standard progress bar class ("msctls_progress32"): a sunken box that
// fills from the left in the highlight colour as far as its position has
// come within its range. It takes no input.
#pragma once

#include "win/Window.h"

inline constexpr char16_t PROGRESS_CLASSW[] = u"msctls_progress32";

// The range (wParam the lowest, lParam the highest; a highest below the
// lowest is taken as the lowest): answers the old range as
// MAKELONG(low, high). The position is kept within the new range.
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
// The position, kept within the range; answers the old one.
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
// wParam TRUE: the lowest of the range, else the highest.
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
