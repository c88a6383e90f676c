// Windows, window classes, messages and the thread message queue.
//
// Headless: windows exist only in this process. A top-level window's
// rectangle is in screen coordinates, a child's in its parent's client
// coordinates. Window state belongs to the thread that runs the message loop;
// other threads may only post (PostMessage, PostThreadMessage).
//
// Retrieval order of GetMessage/PeekMessage: queued messages (posted and fed
// input) in the order they were queued, then WM_PAINT for a window with a
// non-empty update region (parents before children), then WM_TIMER for a due
// timer, then WM_QUIT once PostQuitMessage was called. A message posted to a
// window that is destroyed before it is retrieved is dropped.
#pragma once

#include "win/Geometry.h"
#include "win/Handles.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
// wParam TRUE when activation comes to this process's windows, FALSE when
// it leaves them; lParam the thread of the window on the other side (0:
// none).
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
// wParam: the font a control draws its text with (HFONT); the standard
// controls keep it and answer it to WM_GETFONT.
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
// wParam: the character set of the input language the user switched to;
// lParam: its keyboard layout.
inline constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
// Not built yet: waits for system colour changes and modes the system
// cancels; the layer sends neither WM_SYSCOLORCHANGE nor WM_CANCELMODE of
// its own (a caller may send them).
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_CANCELMODE = 0x001F;
// See NCCALCSIZE_PARAMS.
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
// Sent by BeginPaint when the non-client area needs drawing (wParam 1, the
// whole of it); the window draws it through GetWindowDC, DefWindowProc
// draws the frame, caption and scroll bars of its styles.
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYLAST = 0x0109;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSELAST = 0x020A;
// A new child window (WS_CHILD without WS_EX_NOPARENTNOTIFY) is reported to
// its parent, after its WM_CREATE, with MAKEWPARAM(WM_CREATE, id) and its
// handle, and on up the chain while the parents are children that do not
// have WS_EX_NOPARENTNOTIFY.
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
// Session, settings, font and palette changes and the system menu's
// commands.
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_WININICHANGE = 0x001A;
inline constexpr UINT WM_DEVMODECHANGE = 0x001B;
inline constexpr UINT WM_FONTCHANGE = 0x001D;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
inline constexpr UINT WM_PALETTECHANGED = 0x0311;
// WM_SYSCOMMAND commands (wParam & 0xFFF0); DefWindowProc closes (sends
// WM_CLOSE), minimises, maximises and restores, and does nothing for the
// others.
inline constexpr UINT SC_SIZE = 0xF000;
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_NEXTWINDOW = 0xF040;
inline constexpr UINT SC_PREVWINDOW = 0xF050;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_KEYMENU = 0xF100;
inline constexpr UINT SC_RESTORE = 0xF120;
inline constexpr UINT SC_TASKLIST = 0xF130;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;
// Offset from a client mouse message to its non-client twin.
inline constexpr UINT kNonClientMouseOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_SAVEBITS = 0x0800;
// Accepted and kept; every class is found by name across modules anyway.
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// GetWindowLong indices.
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GCLP_HCURSOR = -12;
inline constexpr int GCLP_HBRBACKGROUND = -10;
inline constexpr int GCL_STYLE = -26;
// The class's window procedure: windows made after a change get the new one.
inline constexpr int GCLP_WNDPROC = -24;
// The class's atom (read only).
inline constexpr int GCW_ATOM = -32;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline const HWND HWND_DESKTOP = nullptr;
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;

// The proposal of WM_WINDOWPOSCHANGING (which a procedure may change before
// it takes effect) and the outcome of WM_WINDOWPOSCHANGED; lParam points to
// it. Under SWP_NOMOVE or SWP_NOSIZE the fields hold the current position or
// size.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// WM_STYLECHANGING and WM_STYLECHANGED, sent by SetWindowLong for
// GWL_STYLE or GWL_EXSTYLE (wParam the index): before the change, when the
// window may alter styleNew, and after it.
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};
using LPSTYLESTRUCT = STYLESTRUCT*;

// WM_NCCALCSIZE, sent after WM_NCCREATE, when a window changes size and at
// SetWindowPos with SWP_FRAMECHANGED. lParam points to the window rectangle
// proposed (parent client or screen coordinates), which the window turns
// into its client rectangle and answers 0; with wParam TRUE it is the first
// rectangle of an NCCALCSIZE_PARAMS (then the window's old rectangle, its
// old client rectangle and the move under way). The client rectangle stays
// inside the proposed one. DefWindowProc takes off the widths of the
// window's styles (frame, caption, scroll bars); a window that answers with
// the rectangle unchanged keeps those widths too.
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;

// WM_GETMINMAXINFO: lParam points to it, filled with the defaults; the
// procedure may raise the minimum or lower the maximum tracking size.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;

// PeekMessage.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// WM_ACTIVATE states and WM_MOUSEACTIVATE answers.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;
inline constexpr LRESULT MA_ACTIVATE = 1;
inline constexpr LRESULT MA_ACTIVATEANDEAT = 2;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;

// Hit-test codes.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTHSCROLL = 6;
inline constexpr int HTVSCROLL = 7;
inline constexpr int HTBORDER = 18;

// Errors of window calls (GetLastError).
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};
struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

// Class names are compared without regard to case; an atom from
// RegisterClass may stand for the name (MAKEINTATOM).
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* wc);
inline LPCWSTR MAKEINTATOM(ATOM atom) {
  return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom));
}

// Sends WM_NCCREATE and WM_CREATE (either refusing destroys the window and
// answers null), then WM_SIZE and WM_MOVE. CW_USEDEFAULT places a top-level
// window at (0, 0) with size 640 x 480.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Destroys owned windows first, hides a visible window (a child is sent
// WM_SHOWWINDOW; a focus inside it goes to its parent), then sends WM_DESTROY
// to the window and its descendants (parents first) and WM_NCDESTROY
// (children first); the handle is dead afterwards, its timers are killed and
// its queued messages dropped. DestroyWindow of a window already being
// destroyed answers TRUE and does nothing.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND parent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
// Dialog navigation. The tab items of a dialog are its visible, enabled
// descendants with WS_TABSTOP, in child order (GW_CHILD, then
// GW_HWNDNEXT), where a visible, enabled child with WS_EX_CONTROLPARENT
// stands for its own tab items. The item after (previous: before) control,
// wrapping round; from a null control or one that is no tab item, the
// first (previous: the last). Null when the dialog has no tab item.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// A message for a modeless dialog or one of its controls, taken from the
// queue: the Esc key becomes the dialog's IDCANCEL command (WM_COMMAND from
// its cancel button); Tab, the arrows, Enter and mnemonics move and click as
// Dialog.h tells, unless the focused control's WM_GETDLGCODE asks for the
// key; any other message is translated and dispatched.
// FALSE, with the message untouched, when it is for another window.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
// WM_GETDLGCODE: what a control wants of dialog navigation; an edit
// control answers DLGC_HASSETSEL and takes EM_SETSEL (start, end; 0 and
// -1 select the whole text, a start of -1 selects nothing).
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
// The standard edit control's class: its text is the window text; every
// change of it (a character typed, WM_SETTEXT) is reported to its parent as
// WM_COMMAND with MAKEWPARAM(id, EN_CHANGE) and its handle.
inline constexpr char16_t WC_EDITW[] = u"Edit";
// EM_GETSEL writes the selection's start and end into the two DWORDs
// wParam and lParam point to (either may be null) and answers
// MAKELRESULT(start, end). A new text selects nothing at its start, a
// typed character leaves the caret at the end.
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr WORD EN_CHANGE = 0x0300;
// EM_SETREADONLY (wParam TRUE or FALSE) sets or clears ES_READONLY in the
// edit's style: a read-only edit keeps its text and ignores typed
// characters. EM_LIMITTEXT (wParam characters, 0 for the largest) caps
// what typing may make of the text; a set text is kept whole, as the
// system's edit keeps it. EM_GETLIMITTEXT answers the cap.
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr LRESULT kEditLargestLimit = 0x7FFFFFFE;
HWND GetDesktopWindow();
// The first top-level window of the class and title (either null: any);
// null when none.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// WM_COPYDATA: another program hands a block to a window; wParam is the
// sending window, lParam the COPYDATASTRUCT, valid only during the call.
// The block is cbData bytes long: nothing past it belongs to the message.
inline constexpr UINT WM_COPYDATA = 0x004A;
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  LPVOID lpData;
};
// A hidden top-level window that stands for a window of another program,
// the process processId: GetWindowThreadProcessId answers that process.
// The stand-ins of outside programs send their messages (WM_COPYDATA) from
// one, and receive theirs through proc (the default procedure when null);
// it is destroyed with DestroyWindow.
HWND BwCreateOutsideWindow(DWORD processId, WNDPROC proc = nullptr);

BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// Widens a client rectangle to the window rectangle a window of the styles
// has (frame, caption, scroll bars; this layer draws no menu bar).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Hiding a window moves a focus inside it to its parent; hiding the active
// window activates its owner when that is visible and enabled, else the
// topmost visible enabled top-level window (none when there is no such one).
// The window is sent WM_WINDOWPOSCHANGING with the proposal first (unless
// SWP_NOSENDCHANGING) and takes the proposal as the procedure leaves it;
// DefWindowProc keeps a new size of a sizable (WS_THICKFRAME) or overlapped
// window within the tracking sizes that WM_GETMINMAXINFO gives. A new size
// or SWP_FRAMECHANGED asks the window for its client rectangle
// (WM_NCCALCSIZE); SWP_FRAMECHANGED also has it drawn again, frame and
// client area. Afterwards WM_WINDOWPOSCHANGED tells the outcome, followed by
// WM_SIZE and WM_MOVE when the size, the client size or the place changed.
// A child window placed without SWP_NOACTIVATE (or SWP_HIDEWINDOW) is then
// sent WM_CHILDACTIVATE, the windows inside it not. MoveWindow goes the same
// way, without activation. ShowWindow activates no child window but an MDI
// child.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindow(HWND hwnd, int command);
// A change of the display: the screen takes the new size (SM_CXSCREEN,
// SM_CYSCREEN) and every top-level window is sent WM_DISPLAYCHANGE with the
// bits per pixel and MAKELPARAM(width, height).
void BwChangeDisplay(int width, int height, int bitsPerPixel);
BOOL IsWindowVisible(HWND hwnd);

// Window placement of top-level windows. Maximising (SW_MAXIMIZE,
// SW_SHOWMAXIMIZED) keeps the normal rectangle and moves the window to the
// maximised position and size that WM_GETMINMAXINFO gives (the work area by
// default); minimising (SW_MINIMIZE, SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE)
// keeps it too and parks the window at (-32000, -32000); SW_RESTORE and
// SW_SHOWNORMAL put a maximised or minimised window back on its normal
// rectangle. Positions of the placement are in workspace coordinates (the
// screen less the work area's left and top).
struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
// showCmd SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or SW_SHOWNORMAL (also for a
// hidden window). FALSE for a dead window or a length that is not the
// record's size.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Takes the normal rectangle, then shows the window with showCmd.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// The topmost visible, enabled window under a screen point, descending into
// children; hidden and disabled windows are passed over.
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int max);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max);
int GetWindowTextLengthW(HWND hwnd);

// Runs the target's procedure before it returns; 0 for a dead window.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessageTimeoutW flags: do not wait for a window whose program hangs;
// let the sender's own messages wait meanwhile.
inline constexpr UINT SMTO_BLOCK = 0x0001;
inline constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
// A send that gives up after timeout milliseconds: nonzero with the
// answer in *result; 0 (ERROR_INVALID_WINDOW_HANDLE) for a dead window.
// The windows of this layer answer at once; the time-out runs out only for
// an outside window whose program hangs (win/OutsideWindowHang.h).
LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, PDWORD_PTR result);
// FALSE, with nothing queued, for a dead window.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Test support: the next `count` posts of message to a window fail as if
// its queue were full (FALSE, ERROR_NOT_ENOUGH_QUOTA, nothing queued); a
// count of 0 lets every post through again.
void BwFailPostedMessages(UINT message, UINT count);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Answers 0 for WM_QUIT, nonzero otherwise. With the test clock and nothing
// queued, waiting moves the clock to the next timer that the filter lets
// through; with no such timer it waits for another thread to post.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Queues WM_CHAR (WM_SYSCHAR) for a key that makes a character; see Input.h.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
DWORD GetMessageTime();
DWORD GetMessagePos();
DWORD GetCurrentThreadId();

// Message numbers from 0xC000 up, one per name for the process (names
// compare without regard to case); shared with clipboard format names.
UINT RegisterWindowMessageW(LPCWSTR name);
UINT RegisterWindowMessageA(LPCSTR name);

// Test support: destroys every window left, clears the calling thread's
// queue, focus, capture and activation, and paints the desktop's
// background again.
void BwResetWindows();
