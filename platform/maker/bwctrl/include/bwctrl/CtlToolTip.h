// The tool-tip control of the control library: a hidden pop-up window that
// keeps a list of tools (each a window, or a rectangle of a window, with its
// tip text) and whether its tips are active.
//
// The stand-in keeps the tools and their texts and answers them; it never
// shows a tip on its own (there is no hover timer in a headless run), so
// the messages below are all a caller relies on.
//
// Messages (wParam, lParam):
// - TTM_ADDTOOLW (0, TOOLINFOW*): adds the tool; TRUE, or FALSE for a
//   record without a window or a tool already added. With TTF_IDISHWND the
//   tool is the window uId names and covers its whole client area. The
//   text is copied; a text of MAKEINTRESOURCEW(id) is string id of the
//   record's module (hinst).
// - TTM_DELTOOLW (0, TOOLINFOW*): removes the tool named by hwnd and uId.
// - TTM_UPDATETIPTEXTW (0, TOOLINFOW*): replaces the named tool's text.
// - TTM_GETTEXTW (buffer size in characters, TOOLINFOW*): copies the named
//   tool's text, NUL-terminated and cut to the size, into lpszText.
// - TTM_ACTIVATE (TRUE or FALSE, 0): turns the tips on or off.
// - TTM_GETTOOLCOUNT: the number of tools.
#pragma once

#include "win/ToolTip.h"
#include "win/Window.h"

// TTM_ACTIVATE, TTM_GETTOOLCOUNT, TTM_ADDTOOLW, TTM_DELTOOLW, TTF_IDISHWND
// and TOOLINFOW are the common controls' (win/ToolTip.h).
inline constexpr UINT TTM_GETTEXTW = WM_USER + 56;
inline constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;

// Tool flags.
inline constexpr UINT TTF_SUBCLASS = 0x0010;

// Answered by GetClassNameW for the control's windows.
inline constexpr char16_t CTL_TOOLTIPS_CLASS[] = u"BwCtlToolTip";

// A new tool-tip control owned by owner (a pop-up window, hidden); null when
// the window cannot be made.
HWND CtlCreateToolTip(HWND owner);
// Whether the control's tips are active (TTM_ACTIVATE; active at creation).
BOOL CtlIsToolTipActive(HWND control);
