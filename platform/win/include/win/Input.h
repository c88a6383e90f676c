// Keyboard and mouse: focus, activation, capture, key state, the cursor
// position, thread hooks, and the calls with which tests feed input.
//
// Fed input is queued as the system would queue it: a mouse event goes to the
// capturing window, else to the window under the point (WindowFromPoint), in
// that window's client coordinates (non-client messages carry screen
// coordinates and the hit-test code); the wheel goes to the focus window;
// keys go to the focus window, or to the active window as WM_SYSKEY* when
// nothing has the focus or Alt is down.
//
// GetAsyncKeyState and GetCursorPos change when input is fed; GetKeyState
// changes when the message is retrieved (GetMessage/PeekMessage with
// PM_REMOVE), so a procedure sees the key state of the message it handles.
#pragma once

#include "win/Window.h"

// Virtual keys.
inline constexpr BYTE VK_LBUTTON = 0x01;
inline constexpr BYTE VK_RBUTTON = 0x02;
inline constexpr BYTE VK_CANCEL = 0x03;
inline constexpr BYTE VK_MBUTTON = 0x04;
inline constexpr BYTE VK_BACK = 0x08;
inline constexpr BYTE VK_TAB = 0x09;
inline constexpr BYTE VK_RETURN = 0x0D;
inline constexpr BYTE VK_SHIFT = 0x10;
inline constexpr BYTE VK_CONTROL = 0x11;
inline constexpr BYTE VK_MENU = 0x12;
inline constexpr BYTE VK_CAPITAL = 0x14;
inline constexpr BYTE VK_ESCAPE = 0x1B;
inline constexpr BYTE VK_SPACE = 0x20;
inline constexpr BYTE VK_PRIOR = 0x21;
inline constexpr BYTE VK_NEXT = 0x22;
inline constexpr BYTE VK_END = 0x23;
inline constexpr BYTE VK_HOME = 0x24;
inline constexpr BYTE VK_LEFT = 0x25;
inline constexpr BYTE VK_UP = 0x26;
inline constexpr BYTE VK_RIGHT = 0x27;
inline constexpr BYTE VK_DOWN = 0x28;
inline constexpr BYTE VK_EXECUTE = 0x2B;
inline constexpr BYTE VK_INSERT = 0x2D;
inline constexpr BYTE VK_DELETE = 0x2E;
inline constexpr BYTE VK_ADD = 0x6B;
inline constexpr BYTE VK_SUBTRACT = 0x6D;
inline constexpr BYTE VK_F1 = 0x70;
inline constexpr BYTE VK_F2 = 0x71;
inline constexpr BYTE VK_F4 = 0x73;
inline constexpr BYTE VK_F5 = 0x74;
inline constexpr BYTE VK_F10 = 0x79;
// The full stop key of the main keyboard.
inline constexpr BYTE VK_OEM_PERIOD = 0xBE;

// Mouse key flags of a mouse message's wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr int WHEEL_DELTA = 120;
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<short>(HIWORD(wp)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }

// Bit 15 set (negative) while the key is down; bit 0 toggles with each press.
SHORT GetKeyState(int key);
SHORT GetAsyncKeyState(int key);
BOOL GetCursorPos(LPPOINT point);
// Moves the cursor as a fed mouse move does.
BOOL SetCursorPos(int x, int y);
// Confines the cursor to a screen rectangle (right and bottom outside);
// null frees it. While confined, fed moves and SetCursorPos stop at the
// rectangle's edges. GetClipCursor answers the rectangle, or the screen
// (the desktop's clip box) when the cursor is free.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);

HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Sends WM_ACTIVATE (WA_INACTIVE) to the window losing activation and
// WM_ACTIVATE (WA_ACTIVE) to the new one, whose DefWindowProc gives it the
// focus; the window comes to the top of the z-order. On a palette display
// (win/Palette.h) the new one is then sent WM_QUERYNEWPALETTE. When
// activation passes between processes (an outside window stands for
// another's, see BwCreateOutsideWindow) or between no window and this
// process's, every top-level window of this process, hidden ones too, is
// sent WM_ACTIVATEAPP: FALSE after the losing window's WM_ACTIVATE, TRUE
// before the new window's.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// The owned window of hwnd that was active last (a dialog the window owns,
// say) while it is still owned by hwnd, visible and enabled; hwnd itself
// otherwise.
HWND GetLastActivePopup(HWND hwnd);
// The window losing the capture receives WM_CAPTURECHANGED.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Thread hooks: WH_MOUSE runs for each mouse message the thread retrieves
// (code HC_ACTION when removed, HC_NOREMOVE when only peeked); WH_KEYBOARD for
// each key message. A hook that answers nonzero discards the message.
// WH_MSGFILTER runs when a dialog's own message handling calls
// CallMsgFilterW (code MSGF_DIALOGBOX, lParam the MSG). Other hook kinds are
// refused (null, ERROR_INVALID_PARAMETER).
inline constexpr int WH_MSGFILTER = -1;
inline constexpr int MSGF_DIALOGBOX = 0;
inline constexpr int WH_KEYBOARD = 2;
inline constexpr int WH_MOUSE = 7;
inline constexpr int HC_ACTION = 0;
inline constexpr int HC_NOREMOVE = 3;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
struct MOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
};
HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Runs the thread's WH_MSGFILTER hooks with code and msg; TRUE when one took
// the message (answered nonzero).
BOOL CallMsgFilterW(MSG* msg, int code);

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
// The key that types a character on the keyboard of this layer (the one
// TranslateMessage follows): the virtual key in the low byte, the shift
// state in the high byte (1: Shift); -1 for a character no key types.
SHORT VkKeyScanW(WCHAR character);
SHORT VkKeyScanA(char character);

// Counts the beep (BwMessageBeepCount), keeps its type and answers TRUE.
BOOL MessageBeep(UINT type);

UINT GetDoubleClickTime();

// Input for tests (screen coordinates). Two presses of the same button within
// GetDoubleClickTime and SM_CXDOUBLECLK/SM_CYDOUBLECLK pixels on a window
// whose class has CS_DBLCLKS make the second a double click.
void BwFeedMouseMove(int x, int y);
// button: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void BwFeedMouseButton(BYTE button, bool down);
void BwFeedMouseWheel(int delta);
void BwFeedKey(BYTE key, bool down);
// Feeds a move to (x, y), then a press and a release of the left button.
void BwFeedClick(int x, int y);
unsigned BwMessageBeepCount();
// The type of the last beep (0xFFFFFFFF before the first).
UINT BwLastMessageBeepType();
// Clears key and button state, the cursor position and the beep count.
void BwResetInput();
