/*
 * Turns fed mouse and keyboard events into queued window messages, and keeps the focus,
 * activation, capture and hook state that decides where they go. The BwFeed functions update the
 * async key table and the cursor at once, pick a target window and queue a message on its thread.
 * ProcessRetrievedInput handles that message when it is fetched: it runs the hooks, updates the
 * sync key table, activates windows on a click and may drop the message. Focus and activation
 * changes store the new state before they send messages, since a handler may call back into these
 * functions.
 */
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "StandardControls.h"
#include "WindowManager.h"
#include "win/Gdi.h"
#include "win/Mdi.h"
#include "win/Paint.h"
#include "win/Palette.h"

namespace win::detail {

// Posts WM_MOUSELEAVE to a window that asked for it (MouseTracking.cpp).
void NoteMouseTarget(HWND target);

namespace {

constexpr BYTE kKeyDown = 0x80;
constexpr BYTE kKeyToggled = 0x01;
constexpr LPARAM kPreviousStateBit = 1 << 30;
// Shifted as unsigned, because bit 31 is the sign bit of a 32-bit int.
constexpr LPARAM kTransitionBit = static_cast<LPARAM>(1u << 31);
constexpr LPARAM kContextBit = 1 << 29;

struct InputState {
  // Key state as of the last message removed from the queue, read by GetKeyState.
  std::array<BYTE, 256> sync{};
  // Key state as of the last fed event, read by GetAsyncKeyState. It runs ahead of sync while
  // input waits in the queue.
  std::array<BYTE, 256> async{};
  POINT cursor{};
  // The rectangle the cursor is confined to, when clipped.
  bool clipped = false;
  RECT clip{};
  unsigned beeps = 0;
  UINT lastBeep = 0xFFFFFFFFu;
  // The last press, for double clicks.
  HWND lastDownWindow = nullptr;
  // Kept so that a left press followed quickly by a right press does not count as a double click.
  UINT lastDownMessage = 0;
  ULONGLONG lastDownTime = 0;
  POINT lastDownPoint{};
};

InputState& State() {
  static InputState state;
  return state;
}

// One installed hook. The list is kept newest first, and both RunHooks and CallNextHookEx depend
// on that order.
struct HookEntry {
  HHOOK handle;
  int kind;
  HOOKPROC proc;
  DWORD thread;
};

std::vector<HookEntry>& Hooks() {
  // Never destroyed: a module unloaded while the program exits removes its
  // hooks after a function-local list would already be gone.
  static std::vector<HookEntry>& hooks = *new std::vector<HookEntry>;
  return hooks;
}

// Runs the hook chain of kind for the calling thread from the newest hook.
LRESULT RunHooks(int kind, int code, WPARAM wp, LPARAM lp) {
  DWORD thread = GetCurrentThreadId();
  for (const HookEntry& h : Hooks()) {
    // Only the newest matching hook is called; it reaches older ones through CallNextHookEx.
    // Returning at once also means the list is not walked further after a procedure that may have
    // changed it.
    if (h.kind == kind && h.thread == thread) return h.proc(code, wp, lp);
  }
  return 0;
}

WPARAM MouseKeyFlags(const std::array<BYTE, 256>& keys) {
  WPARAM flags = 0;
  if (keys[VK_LBUTTON] & kKeyDown) flags |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & kKeyDown) flags |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & kKeyDown) flags |= MK_MBUTTON;
  if (keys[VK_SHIFT] & kKeyDown) flags |= MK_SHIFT;
  if (keys[VK_CONTROL] & kKeyDown) flags |= MK_CONTROL;
  return flags;
}

void SetKey(std::array<BYTE, 256>& keys, BYTE key, bool down) {
  if (down) {
    // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
    // From 0x00 a press gives 0x81, a repeat keeps 0x81, the release leaves 0x01, and the next
    // press gives 0x80.
    if (!(keys[key] & kKeyDown)) keys[key] ^= kKeyToggled;
    keys[key] |= kKeyDown;
  } else {
    keys[key] &= static_cast<BYTE>(~kKeyDown);
  }
}

bool IsClientMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
// Ten messages: the move, then down, up and double click for each of three buttons.
bool IsNonClientMouse(UINT m) { return m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + 9; }

bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
         m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

// The button a client button message is about, or 0.
BYTE ButtonOf(UINT m) {
  switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return VK_MBUTTON;
    default:
      return 0;
  }
}

// A click inside the active window: the MDI child it lands in (or
// within), when it lies below a sibling, is told it is being brought
// forward (WM_CHILDACTIVATE) and activates itself. The windows inside it,
// and other child windows, are not told: a click does not raise them.
void ActivateChildrenOnClick(HWND hwnd, HWND top) {
  // Walks up from the clicked window and stops at the first one whose parent is an MDI client, so
  // with nested MDI windows only the innermost child is considered.
  for (HWND w = hwnd; w && w != top; w = GetParent(w)) {
    if (!IsMdiClientWindow(GetParent(w))) continue;
    if (GetWindow(w, GW_HWNDFIRST) != w) SendMessageW(w, WM_CHILDACTIVATE, 0, 0);
    return;
  }
}

// Activates the top-level window of a click; answers false when the click
// is eaten.
bool ActivateOnClick(HWND hwnd, UINT message, int hit) {
  HWND top = RootOf(hwnd);
  if (!top) return true;
  if (top == Focus().active) {
    ActivateChildrenOnClick(hwnd, top);
    // The handlers just run may have destroyed the clicked window, in which case the click has
    // nowhere to go.
    return IsWindow(hwnd);
  }
  LRESULT r =
      SendMessageW(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, message));
  if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) SetActiveWindow(top);
  // Activating and eating are separate answers: MA_NOACTIVATE leaves the active window as it is
  // but still delivers the click.
  return r != MA_ACTIVATEANDEAT && r != MA_NOACTIVATEANDEAT;
}

void QueueMouse(UINT clientMessage) {
  InputState& s = State();
  POINT screen = s.cursor;
  HWND capture = Focus().capture;
  // Capture overrides the window under the cursor. No hit test is sent then, and the event counts
  // as a client one even outside the window, so its client coordinates can be negative.
  HWND target = capture ? capture : WindowFromPoint(screen);
  NoteMouseTarget(target);
  if (!target) return;
  auto w = FindWindow(target);
  if (!w) return;
  int hit =
      capture
          ? HTCLIENT
          : static_cast<int>(SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
  UINT message = clientMessage;
  // The button messages run down, up, double click for each button, so a remainder of 0 picks the
  // presses: WM_RBUTTONDOWN is WM_LBUTTONDOWN + 3, while WM_LBUTTONUP leaves 1.
  if (clientMessage != WM_MOUSEMOVE && (clientMessage - WM_LBUTTONDOWN) % 3 == 0) {
    ULONGLONG now = ClockNow();
    bool dbl = (w->cls->style & CS_DBLCLKS) && s.lastDownWindow == target &&
               s.lastDownMessage == clientMessage && now - s.lastDownTime <= GetDoubleClickTime() &&
               std::abs(screen.x - s.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(screen.y - s.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
      message = clientMessage + 2;
      // Forgetting the press makes a third quick click start a new pair instead of giving a second
      // double click.
      s.lastDownWindow = nullptr;
    } else {
      s.lastDownWindow = target;
      s.lastDownMessage = clientMessage;
      s.lastDownTime = now;
      s.lastDownPoint = screen;
    }
  }
  MSG msg{target, message, 0, 0, GetTickCount(), screen};
  if (hit == HTCLIENT) {
    POINT client = screen;
    ScreenToClient(target, &client);
    msg.wParam = MouseKeyFlags(s.async);
    msg.lParam = MAKELPARAM(client.x, client.y);
  } else {
    // Non-client messages carry the hit code in wParam and screen coordinates in lParam, where
    // client ones carry key flags and client coordinates. ProcessRetrievedInput adds the same
    // offset back to recognise the button.
    msg.message = message - kNonClientMouseOffset;
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = MAKELPARAM(screen.x, screen.y);
  }
  QueueMessage(w->thread, msg, true);
}

}  // namespace

InputFocus& Focus() {
  static InputFocus focus;
  return focus;
}

// Clears each reference to a window held here, so that no later message or comparison uses its
// handle. In the popup map the window can be an owner (the key) or a popup (the value), so both
// are erased.
void ForgetInputWindow(HWND hwnd) {
  InputFocus& f = Focus();
  if (f.focus == hwnd) f.focus = nullptr;
  if (f.active == hwnd) f.active = nullptr;
  if (f.capture == hwnd) f.capture = nullptr;
  f.lastActivePopup.erase(hwnd);
  std::erase_if(f.lastActivePopup, [hwnd](const auto& entry) { return entry.second == hwnd; });
  if (State().lastDownWindow == hwnd) State().lastDownWindow = nullptr;
}

// Finishes an input message as it is fetched from the queue; false means the message must not
// reach the program. With remove false it only asks the hooks and changes no key or activation
// state, since the same message will be seen again.
bool ProcessRetrievedInput(MSG& msg, bool remove) {
  InputState& s = State();
  UINT m = msg.message;
  if (IsClientMouse(m) || IsNonClientMouse(m)) {
    bool client = IsClientMouse(m);
    int hit = client ? HTCLIENT : static_cast<int>(msg.wParam);
    MOUSEHOOKSTRUCT info{msg.pt, msg.hwnd, static_cast<UINT>(hit), 0};
    if (RunHooks(WH_MOUSE, remove ? HC_ACTION : HC_NOREMOVE, m, reinterpret_cast<LPARAM>(&info)))
      return false;
    if (!remove) return true;
    UINT clientMessage = client ? m : m + kNonClientMouseOffset;
    // Done before activation and WM_SETCURSOR, so handlers that call GetKeyState already see the
    // button's new state. Moves and the wheel have no button and leave the table alone.
    if (BYTE button = ButtonOf(clientMessage)) SetKey(s.sync, button, IsButtonDown(clientMessage));
    if (!IsWindow(msg.hwnd)) return false;
    // A window holding the mouse takes the click as it is: nothing is
    // activated on its behalf.
    if (IsButtonDown(clientMessage) && !Focus().capture && !ActivateOnClick(msg.hwnd, m, hit))
      return false;
    if (!Focus().capture && m != WM_MOUSEWHEEL)
      SendMessageW(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), MAKELPARAM(hit, m));
    // Checked again because the activation and cursor handlers may have destroyed the window.
    return IsWindow(msg.hwnd);
  }
  if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) {
    if (RunHooks(WH_KEYBOARD, remove ? HC_ACTION : HC_NOREMOVE, msg.wParam, msg.lParam))
      return false;
    if (remove)
      SetKey(s.sync, static_cast<BYTE>(msg.wParam), m == WM_KEYDOWN || m == WM_SYSKEYDOWN);
  }
  return true;
}

}  // namespace win::detail

using namespace win::detail;

SHORT GetKeyState(int key) {
  BYTE k = State().sync[static_cast<BYTE>(key)];
  // 0x8000 makes the SHORT negative, so callers can test for a held key with < 0; bit 0 is the
  // toggle state. A stored 0x81 becomes 0x8001.
  return static_cast<SHORT>(((k & kKeyDown) ? 0x8000 : 0) | (k & kKeyToggled));
}

SHORT GetAsyncKeyState(int key) {
  return static_cast<SHORT>((State().async[static_cast<BYTE>(key)] & kKeyDown) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = State().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Goes through the feed path, so the clip rectangle applies and a WM_MOUSEMOVE is queued as for
  // a real move.
  BwFeedMouseMove(x, y);
  return TRUE;
}

HWND SetFocus(HWND hwnd) {
  InputFocus& f = Focus();
  HWND old = f.focus;
  if (hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    HWND top = RootOf(hwnd);
    if (top != f.active) {
      SetActiveWindow(top);
      // Activation may already have taken the focus away or moved it through a handler, so the
      // earlier value is stale.
      old = f.focus;
    }
  }
  if (old == hwnd) return old;
  // Stored before WM_KILLFOCUS, so GetFocus answers with the new window inside that handler.
  f.focus = hwnd;
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have set the focus elsewhere; WM_SETFOCUS is then skipped, as
  // hwnd no longer has it.
  if (hwnd && f.focus == hwnd) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return Focus().focus; }

namespace {

// The process and thread a window belongs to; 0 for none (no window, or
// one already gone).
struct WindowOwner {
  DWORD process = 0;
  DWORD thread = 0;
};

WindowOwner OwnerOf(HWND hwnd) {
  WindowOwner owner;
  if (hwnd && IsWindow(hwnd)) owner.thread = GetWindowThreadProcessId(hwnd, &owner.process);
  return owner;
}

// Tells every top-level window of this process that activation came to
// it or left it; otherThread is the thread of the window on the other side.
void SendActivateApp(bool active, DWORD otherThread) {
  const DWORD self = static_cast<DWORD>(getpid());
  // A copy, because the handlers may create, destroy or reorder top-level windows during the loop.
  // One destroyed meanwhile has owner process 0 and is skipped.
  const std::vector<HWND> tops = TopLevelWindows();
  for (HWND top : tops) {
    if (OwnerOf(top).process != self) continue;
    SendMessageW(top, WM_ACTIVATEAPP, active ? TRUE : FALSE, static_cast<LPARAM>(otherThread));
  }
}

}  // namespace

// Activates the top-level window of hwnd, or deactivates when given null. The order is:
// WM_ACTIVATE to the loser, WM_ACTIVATEAPP for leaving, WM_KILLFOCUS, WM_ACTIVATEAPP for arriving,
// WM_ACTIVATE to the winner. No focus is given here, only taken away. Returns the window that was
// active before.
HWND SetActiveWindow(HWND hwnd) {
  InputFocus& f = Focus();
  if (hwnd) {
    hwnd = RootOf(hwnd);
    if (!hwnd) return nullptr;
  }
  HWND old = f.active;
  if (old == hwnd) return old;
  const DWORD self = static_cast<DWORD>(getpid());
  // Both owners are read before any message goes out, because a handler could destroy either
  // window and its process and thread would be lost. No window counts as process 0, so activating
  // from nothing is a change of process.
  const WindowOwner losing = OwnerOf(old);
  const WindowOwner gaining = OwnerOf(hwnd);
  const bool processChanges = losing.process != gaining.process;
  f.active = hwnd;
  if (hwnd) {
    if (HWND owner = GetWindow(hwnd, GW_OWNER)) f.lastActivePopup[owner] = hwnd;
    auto& tops = TopLevelWindows();
    // Moves the window to the front of the top-level list.
    std::erase(tops, hwnd);
    tops.insert(tops.begin(), hwnd);
  }
  if (old && IsWindow(old)) {
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  }
  if (processChanges && losing.process == self) SendActivateApp(false, gaining.thread);
  // The focus survives only if it is the new active window or lies inside it. It is cleared before
  // WM_KILLFOCUS is sent, so the handler sees no focus window.
  if (f.focus && (!hwnd || (f.focus != hwnd && !IsChild(hwnd, f.focus)))) {
    HWND lost = f.focus;
    f.focus = nullptr;
    if (IsWindow(lost)) SendMessageW(lost, WM_KILLFOCUS, 0, 0);
  }
  if (processChanges && gaining.process == self) SendActivateApp(true, losing.thread);
  if (hwnd && IsWindow(hwnd))
    SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
  // On a palette display the window coming to the front may realise its
  // palette in the foreground.
  if (hwnd && IsWindow(hwnd) && f.active == hwnd && BwIsPaletteDisplay())
    SendMessageW(hwnd, WM_QUERYNEWPALETTE, 0, 0);
  return old;
}

HWND GetActiveWindow() { return Focus().active; }
BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}
HWND GetForegroundWindow() { return Focus().active; }

HWND GetLastActivePopup(HWND hwnd) {
  const InputFocus& f = Focus();
  const auto it = f.lastActivePopup.find(hwnd);
  if (it == f.lastActivePopup.end()) return hwnd;
  const HWND popup = it->second;
  // The recorded popup counts only while it still exists, belongs to this owner, and is visible
  // and enabled; otherwise the window itself is the answer.
  if (!IsWindow(popup) || GetWindow(popup, GW_OWNER) != hwnd || !IsWindowVisible(popup) ||
      !IsWindowEnabled(popup)) {
    return hwnd;
  }
  return popup;
}

HWND SetCapture(HWND hwnd) {
  InputFocus& f = Focus();
  HWND old = f.capture;
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  // Stored before WM_CAPTURECHANGED, so GetCapture in that handler gives the new holder. Setting
  // the same window again sends nothing, and null acts as a release.
  f.capture = hwnd;
  if (old && old != hwnd && IsWindow(old))
    SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  InputFocus& f = Focus();
  HWND old = f.capture;
  f.capture = nullptr;
  if (old && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Focus().capture; }

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if ((kind != WH_MOUSE && kind != WH_KEYBOARD && kind != WH_MSGFILTER) || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A thread id of 0 means the calling thread here, not every thread.
  DWORD thread = threadId ? threadId : GetCurrentThreadId();
  auto marker = std::make_shared<int>(kind);
  HHOOK handle = BwHandleFromValue<HHOOK>(HandleTable::Instance().Add(HandleKind::kHook, marker));
  // Inserted at the front to keep the newest hook first.
  Hooks().insert(Hooks().begin(), HookEntry{handle, kind, proc, thread});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  if (!HandleTable::Instance().Remove(BwHandleValue(hook))) return FALSE;
  std::erase_if(Hooks(), [hook](const HookEntry& h) { return h.handle == hook; });
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = Hooks();
  auto it = std::find_if(hooks.begin(), hooks.end(),
                         [hook](const HookEntry& h) { return h.handle == hook; });
  if (it == hooks.end()) return 0;
  // Continues from the caller's own entry towards older hooks of the same kind and thread. An
  // unknown handle, or the end of the chain, gives 0, which lets the message through.
  for (auto next = it + 1; next != hooks.end(); ++next) {
    if (next->kind == it->kind && next->thread == it->thread)
      return next->proc(code, wParam, lParam);
  }
  return 0;
}

BOOL CallMsgFilterW(MSG* msg, int code) {
  return RunHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}

BOOL MessageBeep(UINT type) {
  ++State().beeps;
  State().lastBeep = type;
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

BOOL ClipCursor(const RECT* rect) {
  InputState& s = State();
  s.clipped = rect != nullptr;
  if (rect) {
    s.clip = *rect;
    // An empty rectangle still holds the cursor at its corner.
    s.clip.right = std::max(s.clip.right, s.clip.left + 1);
    // Keeps the rectangle at least one pixel wide and high, so the lower bound of the clamp in
    // BwFeedMouseMove never exceeds the upper: top 10 and bottom 10 become 10 and 11, which pins y
    // to 10.
    s.clip.bottom = std::max(s.clip.bottom, s.clip.top + 1);
  }
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  const InputState& s = State();
  if (s.clipped) {
    *rect = s.clip;
    return TRUE;
  }
  HDC screen = GetDC(nullptr);
  // With no clip set, the limits reported are those of the screen's device context.
  GetClipBox(screen, rect);
  ReleaseDC(nullptr, screen);
  return TRUE;
}

void BwFeedMouseMove(int x, int y) {
  const InputState& clip = State();
  if (clip.clipped) {
    // The right and bottom edges are exclusive: left 100 and right 200 allow x from 100 to 199.
    x = std::clamp(x, static_cast<int>(clip.clip.left), static_cast<int>(clip.clip.right) - 1);
    y = std::clamp(y, static_cast<int>(clip.clip.top), static_cast<int>(clip.clip.bottom) - 1);
  }
  State().cursor = POINT{x, y};
  QueueMouse(WM_MOUSEMOVE);
}

void BwFeedMouseButton(BYTE button, bool down) {
  UINT base;
  switch (button) {
    case VK_LBUTTON:
      base = WM_LBUTTONDOWN;
      break;
    case VK_RBUTTON:
      base = WM_RBUTTONDOWN;
      break;
    case VK_MBUTTON:
      base = WM_MBUTTONDOWN;
      break;
    default:
      return;
  }
  // Updated before queuing, so the key flags of a press include its own button and those of a
  // release do not.
  SetKey(State().async, button, down);
  // Each button's up message directly follows its down message.
  QueueMouse(down ? base : base + 1);
}

void BwFeedMouseWheel(int delta) {
  InputState& s = State();
  // The wheel goes to the focus window, or failing that the active one, not to the window under
  // the cursor.
  HWND target = Focus().focus;
  if (!target) target = Focus().active;
  auto w = FindWindow(target);
  if (!w) return;
  MSG msg{target,
          WM_MOUSEWHEEL,
          MAKEWPARAM(static_cast<int>(MouseKeyFlags(s.async)), delta),
          MAKELPARAM(s.cursor.x, s.cursor.y),
          GetTickCount(),
          s.cursor};
  // The high word of wParam holds the signed delta, so -120 is stored as 0xFF88. The position
  // stays in screen coordinates.
  QueueMessage(w->thread, msg, true);
}

void BwFeedKey(BYTE key, bool down) {
  InputState& s = State();
  // Read before SetKey overwrites it; it tells a repeat from a first press.
  bool wasDown = (s.async[key] & kKeyDown) != 0;
  SetKey(s.async, key, down);
  HWND target = Focus().focus;
  // The table already shows Alt as up when its own release is fed, so the key itself is tested
  // too; that keeps the release a WM_SYSKEYUP.
  bool alt = (s.async[VK_MENU] & kKeyDown) || key == VK_MENU || key == VK_F10;
  bool control = (s.async[VK_CONTROL] & kKeyDown) != 0;
  // Alt together with Control gives ordinary key messages. With no focus window the key goes to
  // the active window as a system key.
  bool sys = (alt && !control) || !target;
  if (!target) target = Focus().active;
  auto w = FindWindow(target);
  if (!w) return;
  UINT message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  // The low word is a repeat count of 1. Releasing a held letter key without Alt gives 0xC0000001:
  // count, previous state and transition.
  LPARAM lParam = 1;
  if (wasDown) lParam |= kPreviousStateBit;
  if (!down) lParam |= kTransitionBit;
  if (alt && sys) lParam |= kContextBit;
  QueueMessage(w->thread, MSG{target, message, key, lParam, GetTickCount(), s.cursor}, true);
}

void BwFeedClick(int x, int y) {
  BwFeedMouseMove(x, y);
  BwFeedMouseButton(VK_LBUTTON, true);
  BwFeedMouseButton(VK_LBUTTON, false);
}

unsigned BwMessageBeepCount() { return State().beeps; }

UINT BwLastMessageBeepType() { return State().lastBeep; }

// Clears keys, cursor, clip, last press and the beep record. Hooks, focus, activation and capture
// are kept elsewhere and stay as they are.
void BwResetInput() { State() = InputState{}; }

// The low byte is the virtual key and 0x100 stands for Shift: 'a' gives 0x41 and 'A' gives 0x141.
// Characters not listed give -1.
SHORT VkKeyScanW(WCHAR c) {
  if (c >= u'a' && c <= u'z') return static_cast<SHORT>(c - u'a' + 'A');
  if (c >= u'A' && c <= u'Z') return static_cast<SHORT>(0x100 | c);
  if (c >= u'0' && c <= u'9') return static_cast<SHORT>(c);
  switch (c) {
    case u' ':
      return VK_SPACE;
    case u'\r':
      return VK_RETURN;
    case u'\t':
      return VK_TAB;
    case 0x08:
      return VK_BACK;
    case 0x1B:
      return VK_ESCAPE;
    case u'.':
      return VK_OEM_PERIOD;
    default:
      return -1;
  }
}

// The step through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
SHORT VkKeyScanA(char c) { return VkKeyScanW(static_cast<WCHAR>(static_cast<unsigned char>(c))); }
