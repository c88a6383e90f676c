// Internal state of the window manager shared by the window, queue, input,
// timer and painting sources.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "HandleTable.h"
#include "Pixmap.h"
#include "Region.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "win/Window.h"

namespace win::detail {

struct WindowClass {
  std::u16string name;  // as registered
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON smallIcon = nullptr;
  bool standard = false;  // a standard control's class every process has
};

// One standard scroll bar's state.
struct ScrollState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  UINT disabledArrows = 0;  // ESB_DISABLE_... bits of EnableScrollBar
};

// What a layered window was given by SetLayeredWindowAttributes.
struct LayeredAttributes {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
};

struct Window {
  HWND hwnd = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;       // a child's parent
  HWND owner = nullptr;        // a top-level window's owner
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{};                 // parent client or screen coordinates
  std::u16string text;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  std::map<std::u16string, HANDLE> props;
  DWORD thread = 0;
  DWORD outsideProcess = 0;  // a window of another program: its process id
  bool hung = false;         // that program answers no sent message
  Region update;             // client coordinates
  bool erase = false;
  bool destroying = false;
  std::shared_ptr<Pixmap> surface;  // top-level windows only
  ScrollState scroll[3];            // SB_HORZ, SB_VERT, SB_CTL (a scroll-bar control's)
  bool frameDirty = true;           // the non-client area needs drawing
  // The non-client widths the window answered to WM_NCCALCSIZE itself;
  // empty while it leaves them to DefWindowProc (they follow its styles).
  std::optional<RECT> answeredInsets;
  // Set by DefWindowProc's WM_NCCALCSIZE while the layer asks the window.
  bool defaultFrameAnswer = false;
  // The normal (restored) rectangle while the window is maximised or
  // minimised.
  RECT normal{};
  // Set while the window has WS_EX_LAYERED and was given attributes.
  std::optional<LayeredAttributes> layered;
  // The menu bar of a top-level window (SetMenu); the window does not own it.
  HMENU menu = nullptr;
  // The window's own copy of the system menu (GetSystemMenu); it owns it.
  HMENU systemMenu = nullptr;
};

std::shared_ptr<Window> FindWindow(HWND hwnd);
// A window going away gives up the drawing lock it holds.
void ReleaseDrawingLock(HWND hwnd);
HWND ToHwnd(uint32_t handle);

// Top-level windows, topmost first.
std::vector<HWND>& TopLevelWindows();
// The siblings list holding hwnd (its parent's children or the top-levels).
std::vector<HWND>* SiblingsOf(const Window& w);
HWND RootOf(HWND hwnd);
// Visible with all its ancestors.
bool IsReallyVisible(HWND hwnd);

// Non-client widths of a window of those styles (left, top, right, bottom).
RECT NonClientInsets(DWORD style, DWORD exStyle);
// The window's own non-client widths: what it answered to WM_NCCALCSIZE,
// else those of its styles.
RECT InsetsOf(const Window& w);
// Asks the window for its client rectangle inside the window rectangle
// proposed (parent client or screen coordinates) by WM_NCCALCSIZE; pos,
// when given, is the move under way (wParam TRUE with NCCALCSIZE_PARAMS).
// A window that passes the message to DefWindowProc, or answers with the
// rectangle unchanged, keeps the widths of its styles.
void CalculateNonClient(HWND hwnd, const RECT& proposed, WINDOWPOS* pos);
POINT WindowOriginOnScreen(const Window& w);
POINT ClientOriginOnScreen(const Window& w);
RECT ClientRectOf(const Window& w);  // client coordinates
// The part of w's client area (client coordinates) not hidden by ancestors'
// client areas; children are cut out when w has WS_CLIPCHILDREN.
Region VisibleClientRegion(const Window& w);
// w's client origin in its top-level window's surface.
POINT ClientOriginInSurface(const Window& w);
void ResizeSurface(Window& w);

// After the client area changed size (a scroll bar came or went): WM_SIZE,
// and the whole window is drawn again.
void ClientAreaChanged(HWND hwnd);
// Draws the non-client area (frame, caption, scroll bars) into the surface.
void DrawNonClient(Window& w);
// The room on either side of a menu bar item's text.
inline constexpr int kMenuBarItemMargin = 6;
// DefWindowProc's handling of a press on a scroll bar (hit HTVSCROLL or
// HTHSCROLL, screen point).
void ClickScrollBar(HWND hwnd, int hit, POINT screen);

// Focus, activation and capture of the process's UI thread.
struct InputFocus {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  // The owned window each owner saw active last.
  std::map<HWND, HWND> lastActivePopup;
};
InputFocus& Focus();
// Forgets a dying window in focus, activation and capture.
void ForgetInputWindow(HWND hwnd);

// Queue of one thread.
struct QueuedMessage {
  MSG msg;
  bool input = false;
};
struct ThreadQueue {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<QueuedMessage> messages;
  bool quit = false;
  int exitCode = 0;
};
std::shared_ptr<ThreadQueue> QueueOf(DWORD thread);
void QueueMessage(DWORD thread, const MSG& msg, bool input, bool front = false);
void DropMessagesFor(HWND hwnd);

// Input processing done when a message is retrieved: key state, hooks,
// activation on click, the cursor shape. Answers false when the message is
// discarded (a hook refused it, or it was eaten by activation).
bool ProcessRetrievedInput(MSG& msg, bool remove);

// Timers.
bool TakeDueTimer(DWORD thread, HWND filter, MSG* msg, bool remove);
// The earliest due time of the thread's timers that pass the window filter.
bool NextTimerDue(DWORD thread, HWND filter, ULONGLONG* due);
void KillTimersOf(HWND hwnd);
ULONGLONG ClockNow();
void SetManualClock(ULONGLONG now);

// Painting.
bool FindWindowToPaint(DWORD thread, HWND filter, HWND* hwnd);
// With children, the children the region covers are invalidated too unless
// the window clips them (WS_CLIPCHILDREN); evenClipped (RDW_ALLCHILDREN)
// takes them all the same.
void InvalidateWindow(HWND hwnd, const Region& region, bool erase, bool children,
                      bool evenClipped = false);

}  // namespace win::detail
