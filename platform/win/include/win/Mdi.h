// The multiple-document interface: the MDI client window ("MDICLIENT", a
// class every process has) that a frame puts in its client area, the child
// windows it holds, and the default procedures of the frame and the
// children.
//
// - The client is created with a CLIENTCREATESTRUCT as its creation
//   parameter: the frame's window menu and the id of the first child (the
//   children get the ids idFirstChild, idFirstChild + 1, ... in order of
//   creation; a destroyed child's id goes to the youngest child).
// - WM_MDICREATE makes a child of the client from an MDICREATESTRUCTW (its
//   CREATESTRUCTW's lpCreateParams points at it) with WS_CHILD,
//   WS_CLIPSIBLINGS and the overlapped window's frame and caption added to
//   its style; CW_USEDEFAULT places it on the next cascade step and gives it
//   two thirds of the client's size. The new child is shown and activated;
//   the answer is its handle, or null when it could not be made.
// - One child is active: activating another sends WM_MDIACTIVATE to the
//   child that loses it, then to the one that gets it (wParam the child
//   losing, lParam the child getting the activation), brings it to the top
//   and, when the frame is the active window, gives it the focus. A child
//   that is destroyed (WM_MDIDESTROY, or DestroyWindow through
//   DefMDIChildProc) hands the activation to the next one (the one below
//   it in z-order), or to none.
// - A maximised child fills the client's area with its frame outside it
//   and keeps doing so while the client changes size; activating another
//   child maximises that one and restores the former (one maximised child
//   at a time). WM_MDIRESTORE puts it back on the rectangle it had.
// - WM_MDICASCADE and WM_MDITILE arrange the visible children that are not
//   minimised; see below.
//
// - The window menu (hWindowMenu, or the one WM_MDISETMENU gives, which
//   answers the one it held) lists the children after a separator: "&1
//   title", "&2 title", ... with their ids, in id order, the first nine,
//   the active child checked. The list follows creation, activation, a
//   child's new title and destruction, and moves to a new window menu; the
//   frame's WM_COMMAND with a child's id activates it.
//
// Not built yet: the "more windows" entry past nine children, minimised
// children's icons (WM_MDIICONARRANGE does nothing) and the merged
// menu-bar buttons of a maximised child (the menu bar holds text items
// only).
#pragma once

#include "win/Window.h"

inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDISETMENU = 0x0230;

// WM_MDITILE's wParam: side by side (columns) or one above another (rows).
inline constexpr UINT MDITILE_VERTICAL = 0x0000;
inline constexpr UINT MDITILE_HORIZONTAL = 0x0001;
inline constexpr UINT MDITILE_SKIPDISABLED = 0x0002;

inline constexpr char16_t kMdiClientClass[] = u"MDICLIENT";
// The style bits every MDI child has.
inline constexpr DWORD kMdiChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW;

struct CLIENTCREATESTRUCT {
  HANDLE hWindowMenu;
  UINT idFirstChild;
};

struct MDICREATESTRUCTW {
  LPCWSTR szClass;
  LPCWSTR szTitle;
  HANDLE hOwner;  // the instance of the child's class
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;  // handed on to the child
};

// The client's messages (wParam, lParam -> answer):
// - WM_MDICREATE (0, MDICREATESTRUCTW*) -> the new child.
// - WM_MDIDESTROY (child, 0) destroys it.
// - WM_MDIACTIVATE (child, 0) activates it.
// - WM_MDIGETACTIVE (0, BOOL* maximised or null) -> the active child.
// - WM_MDINEXT (child or null for the active one, 0 next / non-zero
//   previous) activates the child below (above) it in z-order, wrapping.
// - WM_MDIMAXIMIZE (child, 0), WM_MDIRESTORE (child, 0).
// - WM_MDICASCADE (0, 0): child i (from the bottom of the z-order) at
//   (i * step, i * step), step the caption height plus the frame width;
//   each of the client's size less (n - 1) steps (at least a quarter of the
//   client). Answers TRUE when something was arranged.
// - WM_MDITILE (MDITILE_VERTICAL or MDITILE_HORIZONTAL, 0): the children
//   in z-order fill the client in a grid of c columns and r rows, c the
//   least count with c * c >= n for vertical tiling (r the rows needed), the
//   other way round for horizontal; the last row (column) takes what is
//   left. Answers TRUE when something was arranged.
// Any child's id: GetDlgCtrlID.

// The frame's default procedure: WM_SIZE fits the client into the frame's
// client area; WM_SETFOCUS gives the focus to the active child (else to
// the client); WM_COMMAND with an id of a child (from the window menu)
// activates that child; the others go to DefWindowProcW. mdiClient may be
// null (then everything goes to DefWindowProcW).
LRESULT DefFrameProcW(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam);

// A child's default procedure: WM_CLOSE asks the client to destroy it;
// WM_SYSCOMMAND's SC_MAXIMIZE, SC_RESTORE, SC_CLOSE and SC_NEXTWINDOW become
// the client's messages; WM_CHILDACTIVATE and a click (WM_MOUSEACTIVATE)
// activate it; WM_DESTROY hands the activation on; the others go to
// DefWindowProcW.
LRESULT DefMDIChildProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
