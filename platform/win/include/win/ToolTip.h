// The common controls' tool-tip window, class "tooltips_class32": tools
// added by window and id with a rectangle of that window's client area (or
// a whole child window, TTF_IDISHWND) and a text kept by the control or
// asked for when shown, activation, mouse messages relayed to it, and
// showing and hiding the tip. The class exists once InitCommonControls has
// registered it.
//
// Not built yet: delays, the tip placed at the cursor and drawn, and
// TTF_SUBCLASS.
//
// Messages (wParam, lParam):
// - TTM_ADDTOOLA (0, TOOLINFOA*), TTM_ADDTOOLW (0, TOOLINFOW*): adds the
//   tool; FALSE for a record without a window or a tool already added
//   (same window and id). A text other than LPSTR_TEXTCALLBACK is kept;
//   with the callback the tip asks for the text with TTN_NEEDTEXTA when it
//   shows. A TTF_IDISHWND tool is the window uId itself.
// - TTM_DELTOOLA/W (0, TOOLINFO*): removes the tool named by hwnd and uId.
// - TTM_NEWTOOLRECTA/W (0, TOOLINFO*): the named tool takes the rectangle.
// - TTM_GETTOOLINFOW (0, TOOLINFOW*): fills the flags and rectangle of the
//   named tool (and its kept text when lpszText points to a buffer of 80
//   characters); FALSE when there is no such tool.
// - TTM_SETMAXTIPWIDTH (0, width): answers the previous width (-1 at
//   first).
// - TTM_WINDOWFROMPOINT (0, POINT* on the screen): the window there.
// - TTM_ACTIVATE (TRUE or FALSE, 0): turns the tips on or off (off hides).
// - TTM_RELAYEVENT (0, MSG*): a mouse message of a tool's window. A move
//   onto a tool of an active control sends WM_NOTIFY (TTN_NEEDTEXTA, an
//   NMTTDISPINFOA whose hdr.idFrom is the tool's id; TTF_IDISHWND in
//   uFlags when the tool's id is a window) to the tool's window and shows
//   the tip with the text answered as its window text, without taking the
//   activation; a move off every tool or a button message hides it.
// - TTM_POP (0, 0): hides the tip.
// - TTM_GETTOOLCOUNT: the number of tools.
#pragma once

#include "win/Notify.h"
#include "win/Window.h"

inline constexpr char16_t TOOLTIPS_CLASS[] = u"tooltips_class32";

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
inline constexpr UINT TTM_DELTOOLA = WM_USER + 5;
inline constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_WINDOWFROMPOINT = WM_USER + 16;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;
inline constexpr UINT TTM_NEWTOOLRECTW = WM_USER + 52;
inline constexpr UINT TTM_GETTOOLINFOW = WM_USER + 53;

inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;

inline constexpr int TTN_NEEDTEXTA = -520;
inline constexpr int TTN_NEEDTEXTW = -530;

inline const LPSTR LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1));

struct TOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPSTR lpszText;
  LPARAM lParam;
};

struct TOOLINFOW {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPWSTR lpszText;
  LPARAM lParam;
};

struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};

struct NMTTDISPINFOW {
  NMHDR hdr;
  LPWSTR lpszText;
  WCHAR szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};

// Registers the common controls' classes this layer has (the tool tip and
// the status bar, win/StatusBar.h).
void InitCommonControls();

// Test support: the id of the tool whose tip shows, or (UINT_PTR)-1.
UINT_PTR BwToolTipShownTool(HWND toolTip);
