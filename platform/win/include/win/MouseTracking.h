// TrackMouseEvent: a window asks to be told when the mouse leaves it.
//
// The window library offers TrackMouseEvent by name (C linkage), as callers
// that also run on systems without it look it up (GetModuleHandle
// "USER32.DLL", then GetProcAddress); a test withdraws the entry
// (BwWithdrawWindowLibraryEntry) to stand for such a system.
//
// With TME_LEAVE the window is posted WM_MOUSELEAVE once, when fed mouse
// input next goes to another window; TME_CANCEL | TME_LEAVE withdraws the
// request. Hovering (TME_HOVER) is not offered: hover requests are refused.
#pragma once

#include "win/Window.h"

inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_QUERY = 0x40000000;
inline constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// FALSE (ERROR_INVALID_PARAMETER) for a record of another size, hover
// requests or flags without TME_LEAVE; FALSE (ERROR_INVALID_WINDOW_HANDLE)
// for no window.
extern "C" BOOL TrackMouseEvent(LPTRACKMOUSEEVENT request);
using TrackMouseEventProc = BOOL (*)(LPTRACKMOUSEEVENT);

// Test support: the window that waits for WM_MOUSELEAVE, or null.
HWND BwMouseLeaveWindow();
