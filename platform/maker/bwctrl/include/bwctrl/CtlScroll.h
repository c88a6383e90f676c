// The scroll control of the control library: a child window with a range, a
// visible length (the page) and a position, which the edit panes and the
// page overview put beside their drawing areas.
//
// Layout along the control, a the control's thickness (less on a short
// control, so that the track keeps at least a): the arrow towards the start, the track with the
// thumb, the arrow towards the end; a vertical control (CTLS_VERT) ends in two page buttons,
// previous page then next page, each a long.
//
// The position stays within [nMin, nMax - max(nPage - 1, 0)]; a maximum
// below the minimum counts as the minimum (an empty range).
//
// A press of the left button tells the parent (WM_VSCROLL for a vertical
// control, WM_HSCROLL otherwise; wParam MAKEWPARAM(code, position), lParam
// the control's window):
// - on an arrow SB_LINEUP / SB_LINEDOWN, on the track before or after the
//   thumb SB_PAGEUP / SB_PAGEDOWN, on a page button CTLN_PAGEPREV (256) or
//   CTLN_PAGENEXT (257), each followed by SB_ENDSCROLL;
// - on the thumb nothing until the mouse moves: each move sends
//   SB_THUMBTRACK with the position under the thumb; the release takes that
//   position as the control's own, sends SB_THUMBPOSITION with it, then
//   SB_ENDSCROLL. The control holds the mouse capture while the thumb is
//   dragged.
#pragma once

#include "win/Window.h"

// Control styles (the low word; window styles such as WS_VISIBLE may be
// added in the high word).
inline constexpr DWORD CTLS_HORZ = 0x0000;
inline constexpr DWORD CTLS_VERT = 0x0001;

// The notification codes of the page buttons of a vertical control.
inline constexpr int CTLN_PAGEPREV = 256;
inline constexpr int CTLN_PAGENEXT = 257;

// The control's values; fMask selects which are set or read.
inline constexpr UINT CTLIF_RANGE = 0x0001;
inline constexpr UINT CTLIF_PAGE = 0x0002;
inline constexpr UINT CTLIF_POS = 0x0004;
inline constexpr UINT CTLIF_TRACKPOS = 0x0010;

struct CTLITEMINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
static_assert(sizeof(CTLITEMINFO) == 28);

// A new scroll control as a child of parent; null when the window cannot be
// made.
HWND CtlCreate(DWORD style, int x, int y, int width, int height, HWND parent, UINT id);
// Sets the values of fMask (the position is then held to the range) and
// repaints the control at once when redraw is set. FALSE for a window that
// is no scroll control or a null record.
BOOL CtlSetItemInfo(HWND control, const CTLITEMINFO* info, BOOL redraw);
BOOL CtlGetItemInfo(HWND control, CTLITEMINFO* info);
