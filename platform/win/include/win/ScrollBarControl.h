// The scroll-bar control: a child window of the "ScrollBar" class that is a
// bar of its own (SBS_VERT or SBS_HORZ; SBS_SIZEBOX and SBS_SIZEGRIP make a
// size box instead, win/SizeGrip.h).
//
// Its range, page and position are set and read with SB_CTL and the
// control's window in SetScrollInfo and the other scroll-bar functions;
// its range starts empty (0 to 0). It never hides itself: a range that
// cannot scroll shows the arrows without a thumb.
//
// It tells its parent by WM_VSCROLL (SBS_VERT) or WM_HSCROLL (SBS_HORZ) with
// lParam the control's window:
// - a left press on an arrow sends SB_LINEUP / SB_LINEDOWN at once, again
//   after kScrollBarFirstDelay ms and then every kScrollBarRepeatDelay ms
//   while the button is held and the mouse stays on the arrow; a press
//   beside the thumb does the same with SB_PAGEUP / SB_PAGEDOWN while the
//   mouse stays on that side of the thumb; the release sends SB_ENDSCROLL;
// - dragging the thumb sends SB_THUMBTRACK with the track position at each
//   move that changes it (GetScrollInfo's SIF_TRACKPOS reads it), the
//   release SB_THUMBPOSITION with it and then SB_ENDSCROLL;
// - with the focus, the arrow keys send the line codes, Page Up / Page Down
//   the page codes, Home SB_TOP and End SB_BOTTOM, each followed by
//   SB_ENDSCROLL.
// A control disabled by EnableScrollBar(ESB_DISABLE_BOTH), or whose window
// is disabled, shows no thumb and ignores the mouse and the keys.
#pragma once

#include "win/ScrollBar.h"
#include "win/SizeGrip.h"

inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
// At creation the bar takes the system's bar width (SM_CXVSCROLL for a
// vertical bar, SM_CYHSCROLL for a horizontal one) along this edge of the
// rectangle it is created with.
inline constexpr DWORD SBS_TOPALIGN = 0x0002;
inline constexpr DWORD SBS_LEFTALIGN = 0x0002;
inline constexpr DWORD SBS_BOTTOMALIGN = 0x0004;
inline constexpr DWORD SBS_RIGHTALIGN = 0x0004;
inline constexpr DWORD SBS_SIZEBOXTOPLEFTALIGN = 0x0002;

inline constexpr UINT kScrollBarFirstDelay = 200;
inline constexpr UINT kScrollBarRepeatDelay = 50;
