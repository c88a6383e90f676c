// The standard scroll bars of a window (WS_HSCROLL, WS_VSCROLL).
//
// A bar's position stays within [nMin, nMax - max(nPage - 1, 0)]. A bar shows
// while its range can scroll (nMax > nMin and nPage <= nMax - nMin); setting a
// range that cannot scroll hides it (unless SIF_DISABLENOSCROLL), and showing
// or hiding a bar changes the client area (WM_SIZE follows). A press of the
// left button on a bar sends the window WM_VSCROLL / WM_HSCROLL: SB_LINEUP or
// SB_LINEDOWN on the arrows, SB_PAGEUP or SB_PAGEDOWN beside the thumb,
// SB_THUMBPOSITION on the thumb, then SB_ENDSCROLL.
#pragma once

#include "win/Window.h"

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
// A scroll-bar control's own bar (the window handed is the control).
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;

// Answers the new position.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
// Answers the previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

// Disabling a bar's arrows: a bar with both disabled ignores clicks and
// shows no thumb. ESB_ENABLE_BOTH enables it again. FALSE for a window
// that is gone or another bar, and when the state is already the one asked.
inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_LTUP = 0x0001;
inline constexpr UINT ESB_DISABLE_RTDN = 0x0002;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
// The ESB_DISABLE_... bits of the bar (0 for a window that is gone).
UINT BwScrollBarDisabledArrows(HWND hwnd, int bar);
