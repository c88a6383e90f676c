/*
 * Implements the Win32 window calls over a table of window records and a list of window classes. A
 * window's place in the tree is kept twice, in its own parent field and in its siblings' list,
 * which runs from topmost to lowest. Changes of size, position, visibility and z-order mostly pass
 * through SetWindowPos, which asks the window procedure, stores the outcome, then repaints and
 * notifies. Each message runs a procedure that may destroy the window, so much of the code looks
 * the handle up again after sending. The class and sibling lists are used without a lock here.
 */
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Atoms.h"
#include "StandardControls.h"
#include "WindowManager.h"
#include "win/Image.h"
#include "win/LayeredWindow.h"
#include "win/Mdi.h"
#include "win/Menu.h"
#include "win/OutsideWindowHang.h"
#include "win/Text.h"

namespace win::detail {

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
// Class atoms count up from here. An ATOM has 16 bits, so it stays below 0x10000 and can be passed
// where a class name pointer is expected.
constexpr ATOM kFirstClassAtom = 0xC000;

struct ClassTable {
  // Shared pointers, because each window holds its class too: a class taken out of this list lives
  // on until its last window is gone.
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = kFirstClassAtom;
};

ClassTable& Classes() {
  // Never destroyed: a module unloaded while the program exits unregisters
  // its window classes after a function-local table would already be gone.
  static ClassTable& table = *new ClassTable;
  return table;
}

// Adds without looking for duplicates, which RegisterClassExW does beforehand. The class extra
// bytes and the menu name are not kept.
std::shared_ptr<WindowClass> AddClass(const WNDCLASSEXW& wc) {
  auto c = std::make_shared<WindowClass>();
  // A value below 0x10000 is an atom and must not be read as a string, so such a class is stored
  // with an empty name.
  c->name = reinterpret_cast<ULONG_PTR>(wc.lpszClassName) < 0x10000 ? u"" : wc.lpszClassName;
  c->atom = Classes().nextAtom++;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->windowExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  c->smallIcon = wc.hIconSm;
  Classes().classes.push_back(c);
  return c;
}

// A class is the module instance's own (no instance standing for the
// program's own module) unless it was registered with CS_GLOBALCLASS or is
// one of the standard classes.
bool SeenByEveryInstance(const WindowClass& c) { return c.standard || (c.style & CS_GLOBALCLASS); }

// A class by name or atom, looked for as the system does: first the classes
// the given module instance registered, then the classes every instance
// sees; a standard control's class is registered when its name is first
// asked for, as if the system had registered it at start. A lookup without
// an instance, where the caller does not say whose class it means, takes a
// class of that name of any instance after those. An atom names one
// registration, whichever instance made it.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance = nullptr) {
  if (!name) return nullptr;
  auto& classes = Classes().classes;
  if (reinterpret_cast<ULONG_PTR>(name) < 0x10000) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    for (auto& c : classes) {
      if (c->atom == atom) return c;
    }
    return nullptr;
  }
  std::u16string key = FoldAtomName(name);
  std::shared_ptr<WindowClass> shared, other;
  for (auto& c : classes) {
    if (FoldAtomName(c->name) != key) continue;
    // The instance's own class ends the search even when a shared one stands earlier in the list;
    // that is why shared and other are only remembered until the loop is done.
    if (c->instance == instance && !SeenByEveryInstance(*c)) return c;
    if (SeenByEveryInstance(*c)) {
      if (!shared) shared = c;
    } else if (!other) {
      other = c;
    }
  }
  if (shared) return shared;
  WNDCLASSEXW standard{};
  if (StandardClassNamed(key, &standard)) {
    auto c = AddClass(standard);
    // With this mark the next lookup finds the class as a shared one instead of adding a second,
    // and UnregisterClassW refuses to remove it.
    c->standard = true;
    return c;
  }
  // A lookup with an instance does not hand out another instance's private class. CreateWindowExW
  // asks a second time without an instance to get one.
  return instance ? nullptr : other;
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  return SendMessageW(hwnd, message, wp, lp);
}

// Tells the client size first, then the client origin measured from the parent's client area, or
// from the screen for a top-level window. A child at left 10 with a left inset of 1 is told x =
// 11. The caller must hold the record through a shared pointer, since the WM_SIZE handler may
// destroy the window while w is still in use.
void SendSizeAndMove(const Window& w) {
  RECT client = ClientRectOf(w);
  Send(w.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  POINT origin = ClientOriginOnScreen(w);
  if (w.parent) {
    auto parent = FindWindow(w.parent);
    POINT p = parent ? ClientOriginOnScreen(*parent) : POINT{0, 0};
    origin.x -= p.x;
    origin.y -= p.y;
  }
  Send(w.hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// Finds the list through the parent field, so it has to run before that field changes. When the
// parent no longer exists there is no list and nothing to do.
void Unlink(Window& w) {
  std::vector<HWND>* siblings = SiblingsOf(w);
  if (siblings) std::erase(*siblings, w.hwnd);
}

// First pass of destruction, from the top down: a window hears WM_DESTROY before its children do,
// and the handles still resolve throughout the pass.
void SendDestroy(HWND hwnd) {
  // Marked before it is told, so that a DestroyWindow of it from inside a
  // procedure is not a second destruction.
  if (auto w = FindWindow(hwnd)) w->destroying = true;
  Send(hwnd, WM_DESTROY, 0, 0);
  auto w = FindWindow(hwnd);
  if (!w) return;
  // A copy, because a child's procedure may create, destroy or move siblings while the loop runs.
  std::vector<HWND> children = w->children;
  for (HWND child : children) SendDestroy(child);
}

// Second pass, from the bottom up: children are freed before their parent, so the parent's
// WM_NCDESTROY comes after theirs.
void SendNcDestroyAndFree(HWND hwnd) {
  auto w = FindWindow(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND child : children) SendNcDestroyAndFree(child);
  KillTimersOf(hwnd);
  DropMessagesFor(hwnd);
  ForgetInputWindow(hwnd);
  ReleaseDrawingLock(hwnd);
  // The handle still resolves during this message, so the procedure can fetch and free what it
  // keeps in the window. Removing the handle comes last; after it, messages sent to hwnd reach no
  // procedure.
  Send(hwnd, WM_NCDESTROY, 0, 0);
  if (w->systemMenu) DestroyMenu(w->systemMenu);
  Unlink(*w);
  HandleTable::Instance().Remove(BwHandleValue(hwnd));
}

// The window activated when the active window hwnd is hidden: its owner when
// that is visible and enabled, else the topmost visible enabled top-level
// window; null when there is none.
HWND WindowToActivateAfter(HWND hwnd, HWND owner) {
  // Windows already being destroyed are passed over, or activation would land on one that is about
  // to vanish.
  auto takes = [hwnd](HWND h) {
    auto t = FindWindow(h);
    return h != hwnd && t && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED);
  };
  if (owner && takes(owner)) return owner;
  for (HWND top : TopLevelWindows()) {
    if (takes(top)) return top;
  }
  return nullptr;
}

void InvalidateWhole(HWND hwnd) {
  auto w = FindWindow(hwnd);
  if (w) InvalidateWindow(hwnd, Region(ClientRectOf(*w)), true, true);
}

}  // namespace

// The returned pointer keeps the record alive across a procedure call, but does not show that the
// window still exists. After sending a message, only a new lookup tells that.
std::shared_ptr<Window> FindWindow(HWND hwnd) {
  return HandleTable::Instance().GetAs<Window>(BwHandleValue(hwnd), HandleKind::kWindow);
}

HWND ToHwnd(uint32_t handle) { return BwHandleFromValue<HWND>(handle); }

// Ordered from topmost to lowest: new windows go in at the front, and hit tests and activation
// scan from there.
std::vector<HWND>& TopLevelWindows() {
  // Never destroyed: a window that an object of static lifetime destroys
  // while the program exits is unlinked from here.
  static std::vector<HWND>& windows = *new std::vector<HWND>;
  return windows;
}

// Null when the parent handle no longer resolves. The result points into the parent's record or
// the static list, so it must not be kept beyond the parent's life.
std::vector<HWND>* SiblingsOf(const Window& w) {
  if (!w.parent) return &TopLevelWindows();
  auto parent = FindWindow(w.parent);
  return parent ? &parent->children : nullptr;
}

// Follows parents only, not owners. A handle in the chain that no longer resolves makes the result
// null.
HWND RootOf(HWND hwnd) {
  auto w = FindWindow(hwnd);
  while (w && w->parent) {
    hwnd = w->parent;
    w = FindWindow(hwnd);
  }
  return w ? hwnd : nullptr;
}

// The window and every ancestor must carry WS_VISIBLE. A chain that breaks before reaching a
// top-level window counts as not visible.
bool IsReallyVisible(HWND hwnd) {
  for (auto w = FindWindow(hwnd); w; w = FindWindow(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->parent) return true;
  }
  return false;
}

// Only one frame kind counts, the first that matches, and the client edge is added to it. With a
// frame of 4 and a caption of 19, the insets are left 4, top 23, right 4 and bottom 4; a scroll
// bar then widens the right or bottom one.
RECT NonClientInsets(DWORD style, DWORD exStyle) {
  int frame = 0;
  if (style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if (style & WS_DLGFRAME) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
  RECT insets{frame, frame, frame, frame};
  // WS_CAPTION is made of the WS_BORDER and WS_DLGFRAME bits, so both must be set. Testing for any
  // of them would give a caption to a window that has only a border.
  if ((style & WS_CAPTION) == WS_CAPTION) insets.top += GetSystemMetrics(SM_CYCAPTION);
  if (style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return insets;
}

// Calls itself through ClientOriginOnScreen up the parent chain, because a child's rectangle is
// measured from its parent's client area. Top-level rectangles are already in screen coordinates.
POINT WindowOriginOnScreen(const Window& w) {
  POINT p{w.rect.left, w.rect.top};
  if (w.parent) {
    auto parent = FindWindow(w.parent);
    if (parent) {
      POINT o = ClientOriginOnScreen(*parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

// The widths the window's styles and its menu bar give.
RECT DefaultInsetsOf(const Window& w) {
  RECT insets = NonClientInsets(w.style, w.exStyle);
  if (w.menu && !(w.style & WS_CHILD)) insets.top += GetSystemMetrics(SM_CYMENU);
  return insets;
}

// Insets the window answered itself take precedence until CalculateNonClient drops them. Without
// such an answer the widths are worked out anew on each call and so follow style and menu changes.
RECT InsetsOf(const Window& w) {
  return w.answeredInsets ? *w.answeredInsets : DefaultInsetsOf(w);
}

// Asks the window for its client rectangle and keeps the answer as four widths, which stay valid
// when the window moves. For a proposed (10,10)-(110,60) answered with (12,30)-(108,58) it stores
// left 2, top 20, right 2, bottom 2. The procedure may destroy the window, so a caller that goes
// on using it has to look it up again.
void CalculateNonClient(HWND hwnd, const RECT& proposed, WINDOWPOS* pos) {
  auto w = FindWindow(hwnd);
  if (!w) return;
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = proposed;
  // The old window and client rectangles are filled in before sending, so w->rect must still hold
  // the old position when this method is called.
  params.rgrc[1] = w->rect;
  const RECT oldInsets = InsetsOf(*w);
  params.rgrc[2] = RECT{w->rect.left + oldInsets.left, w->rect.top + oldInsets.top,
                        w->rect.right - oldInsets.right, w->rect.bottom - oldInsets.bottom};
  params.lppos = pos;
  // DefWindowProcW sets this mark when the message reaches it. Clearing it first keeps an earlier
  // answer from counting as this one.
  w->defaultFrameAnswer = false;
  // Both forms begin with the proposed rectangle, which the window turns
  // into its client rectangle.
  Send(hwnd, WM_NCCALCSIZE, pos ? TRUE : FALSE, reinterpret_cast<LPARAM>(&params));
  w = FindWindow(hwnd);
  if (!w) return;
  const RECT& client = params.rgrc[0];
  // If the default procedure handled the message, or the rectangle came back unchanged, no widths
  // are stored and InsetsOf falls back to those of the styles.
  if (w->defaultFrameAnswer || EqualRect(&client, &proposed)) {
    w->answeredInsets.reset();
    return;
  }
  // A client rectangle reaching outside the proposed one is cut to it.
  const LONG left =
      std::clamp<LONG>(client.left - proposed.left, 0, proposed.right - proposed.left);
  const LONG top = std::clamp<LONG>(client.top - proposed.top, 0, proposed.bottom - proposed.top);
  // The limit leaves out what the left side already took, so both together cannot exceed the
  // proposed width; bottom and top work alike.
  const LONG right =
      std::clamp<LONG>(proposed.right - client.right, 0, proposed.right - proposed.left - left);
  const LONG bottom =
      std::clamp<LONG>(proposed.bottom - client.bottom, 0, proposed.bottom - proposed.top - top);
  w->answeredInsets = RECT{left, top, right, bottom};
}

POINT ClientOriginOnScreen(const Window& w) {
  POINT p = WindowOriginOnScreen(w);
  RECT insets = InsetsOf(w);
  return POINT{p.x + insets.left, p.y + insets.top};
}

// In client coordinates, so the corner is 0,0. Insets wider than the window give 0 and not a
// negative size: a width of 5 with insets of 4 and 4 yields 0.
RECT ClientRectOf(const Window& w) {
  RECT insets = InsetsOf(w);
  int width = std::max<LONG>(0, w.rect.right - w.rect.left - insets.left - insets.right);
  int height = std::max<LONG>(0, w.rect.bottom - w.rect.top - insets.top - insets.bottom);
  return RECT{0, 0, width, height};
}

// A surface begins at the outer corner of the root window, frame included. A client origin at
// 130,80 on the screen under a root at 100,50 lies at 30,30 in the surface.
POINT ClientOriginInSurface(const Window& w) {
  POINT client = ClientOriginOnScreen(w);
  auto root = FindWindow(RootOf(w.hwnd));
  if (!root) return client;
  return POINT{client.x - root->rect.left, client.y - root->rect.top};
}

// Starts with the whole client area and cuts it by the client area of each ancestor, all in w's
// own client coordinates. Siblings lying over the window are not taken out.
Region VisibleClientRegion(const Window& w) {
  Region visible(ClientRectOf(w));
  POINT origin = ClientOriginOnScreen(w);
  for (auto a = FindWindow(w.parent); a; a = FindWindow(a->parent)) {
    POINT o = ClientOriginOnScreen(*a);
    RECT r = ClientRectOf(*a);
    // Moves the ancestor's area into w's coordinates: with the ancestor's origin at x = 100 and
    // w's at 130, it is shifted by -30.
    OffsetRect(&r, o.x - origin.x, o.y - origin.y);
    visible.Intersect(r);
  }
  if (w.style & WS_CLIPCHILDREN) {
    for (HWND child : w.children) {
      auto c = FindWindow(child);
      // A child's rectangle is already measured from w's client area and needs no shift.
      if (c && (c->style & WS_VISIBLE)) visible.Subtract(c->rect);
    }
  }
  return visible;
}

// Used when the client area changes while the window rectangle stays. If the procedure destroys
// the window meanwhile, w still holds the record and the later sends find no window to call.
void ClientAreaChanged(HWND hwnd) {
  auto w = FindWindow(hwnd);
  if (!w) return;
  CalculateNonClient(hwnd, w->rect, nullptr);
  w->frameDirty = true;
  SendSizeAndMove(*w);
  InvalidateWhole(hwnd);
}

// Marks the frame for redrawing in any case, but allocates pixels only for a window without a
// parent. A surface of the right size is kept; otherwise the overlapping part of the old one is
// copied over.
void ResizeSurface(Window& w) {
  w.frameDirty = true;
  if (w.parent) return;
  // At least one pixel each way, so a window of size 0 still gets a surface.
  int width = std::max<LONG>(1, w.rect.right - w.rect.left);
  int height = std::max<LONG>(1, w.rect.bottom - w.rect.top);
  if (w.surface && w.surface->width == width && w.surface->height == height) return;
  auto surface = std::make_shared<Pixmap>(width, height);
  if (w.surface) {
    int cw = std::min(width, w.surface->width);
    int ch = std::min(height, w.surface->height);
    for (int y = 0; y < ch; ++y) std::copy_n(w.surface->Row(y), cw, surface->Row(y));
  }
  w.surface = std::move(surface);
}

}  // namespace win::detail

using namespace win::detail;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  // cbWndExtra becomes the length of each window's extra byte block; a negative value would turn
  // into a huge size there.
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A name is taken for an instance by its own class of that name; a class
  // every instance sees takes the name for every instance alike.
  std::u16string key = FoldAtomName(wc->lpszClassName);
  WindowClass wanted;
  wanted.style = wc->style;
  const bool everyInstance = SeenByEveryInstance(wanted);
  for (auto& c : Classes().classes) {
    // Standard classes do not occupy a name: an instance may register its own class under a
    // control's name, and FindClass then prefers it for that instance.
    if (FoldAtomName(c->name) != key || c->standard) continue;
    if (c->instance == wc->hInstance || (everyInstance && SeenByEveryInstance(*c))) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  return AddClass(*wc)->atom;
}

// Widens the older structure, which has neither size nor small icon, so that all registrations
// pass the same checks.
ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) return 0;
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                 wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                 wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
  return RegisterClassExW(&ex);
}

// Existing windows do not prevent removal, as they hold their own reference to the class. Windows
// created later no longer find it.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  auto c = FindClass(className, instance);
  if (c && c->standard) return FALSE;
  if (!c) return FALSE;
  std::erase(Classes().classes, c);
  return TRUE;
}

// Extra class bytes and menu name come back as 0 and null because they are not stored. The name
// returned is the caller's own pointer or atom, not a copy.
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* wc) {
  auto c = FindClass(className, instance);
  if (!c || !wc) return FALSE;
  *wc = WNDCLASSEXW{sizeof(WNDCLASSEXW), c->style,    c->proc,   0,
                    c->windowExtra,      c->instance, c->icon,   c->cursor,
                    c->background,       nullptr,     className, c->smallIcon};
  return TRUE;
}

// Builds the record, links it among its siblings, then sends WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, WM_SIZE and WM_MOVE in that order. The handle works from the first message on. The
// procedure may destroy the window during these messages, hence the repeated IsWindow checks
// before hwnd is returned.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  auto cls = FindClass(className, instance);
  // A window created with an instance that has no class of the name still
  // finds one of another instance: callers pass their own module for
  // classes the program registered under another.
  if (!cls && instance) cls = FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  bool desktopChild = false;
  // A child of the desktop window is a top-level window in screen
  // coordinates that keeps its child style (no owner, no activation of its
  // own when shown).
  if (parent && parent == GetDesktopWindow()) {
    parent = nullptr;
    // The local style goes without WS_CHILD so that the code below takes the path of a top-level
    // window; the stored style gets the bit back.
    style &= ~WS_CHILD;
    desktopChild = true;
  }
  bool child = (style & WS_CHILD) != 0;
  std::shared_ptr<Window> parentWindow = parent ? FindWindow(parent) : nullptr;
  if ((child && !parentWindow) || (parent && !parentWindow)) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = cls->proc;
  w->style = desktopChild ? style | WS_CHILD : style;
  w->exStyle = exStyle;
  w->instance = instance;
  w->thread = GetCurrentThreadId();
  // Zero-filled, so a slot reads as 0 until the program sets it.
  w->extra.assign(cls->windowExtra, 0);
  if (windowName && reinterpret_cast<ULONG_PTR>(windowName) >= 0x10000) w->text = windowName;
  if (child) {
    w->parent = parent;
    // For a child the menu argument carries its control id, the number GetDlgItem compares.
    w->id = reinterpret_cast<LONG_PTR>(menu);
  } else if (parent) {
    // Naming a child window here makes its top-level root the owner.
    w->owner = RootOf(parent);
  }
  // The first value of each pair decides: if x or width is CW_USEDEFAULT, the y or height passed
  // along is ignored. A default width thus gives 640 by 480.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  uint32_t handle = HandleTable::Instance().Add(HandleKind::kWindow, w);
  if (!handle) return nullptr;
  HWND hwnd = ToHwnd(handle);
  w->hwnd = hwnd;
  std::vector<HWND>* siblings = SiblingsOf(*w);
  // New windows start on top of their siblings. The list exists here because the parent was found
  // above and no procedure has run since.
  siblings->insert(siblings->begin(), hwnd);
  ResizeSurface(*w);

  CREATESTRUCTW cs{
      param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  // A refusal goes through DestroyWindow, so the procedure gets WM_DESTROY and WM_NCDESTROY
  // although it has not had WM_CREATE.
  if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  CalculateNonClient(hwnd, w->rect, nullptr);
  if (!IsWindow(hwnd)) return nullptr;
  if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  SendSizeAndMove(*w);
  if (style & WS_VISIBLE) {
    InvalidateWhole(hwnd);
    if (!child && !desktopChild) SetActiveWindow(hwnd);
  }
  // The parents learn of a new child, up the chain of child windows,
  // unless it asked them not to be told.
  constexpr DWORD kNoParentNotify = 0x00000004;
  if (child && !(exStyle & kNoParentNotify)) {
    const WPARAM created =
        MAKEWPARAM(WM_CREATE, static_cast<WORD>(reinterpret_cast<UINT_PTR>(menu)));
    // Climbs one parent at a time until it reaches a top-level window or an intermediate one that
    // asked not to notify. A child inside a child is thus reported to both windows above it. The
    // new window is checked each round, since a parent may destroy it on hearing of it.
    for (HWND up = hwnd; up && IsWindow(hwnd);) {
      auto u = FindWindow(up);
      if (!u || !(u->style & WS_CHILD) || !u->parent) break;
      if (up != hwnd && (u->exStyle & kNoParentNotify)) break;
      Send(u->parent, WM_PARENTNOTIFY, created, reinterpret_cast<LPARAM>(hwnd));
      up = u->parent;
    }
  }
  if (!IsWindow(hwnd)) return nullptr;
  return hwnd;
}

// Works in a fixed order: owned windows, hiding, the WM_DESTROY pass, then the WM_NCDESTROY pass
// that frees the records.
BOOL DestroyWindow(HWND hwnd) {
  auto w = FindWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A nested call from inside a handler reports success and leaves the work to the outer call.
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Gathered first, because destroying an owned window changes the list being walked.
  std::vector<HWND> owned;
  for (HWND top : TopLevelWindows()) {
    auto t = FindWindow(top);
    if (t && t->owner == hwnd) owned.push_back(top);
  }
  for (HWND o : owned) DestroyWindow(o);
  // A visible window is hidden first, as the system does: the area it leaves
  // is painted again and a focus inside it goes to its parent. Only a child
  // is told with WM_SHOWWINDOW.
  if (w->style & WS_VISIBLE) {
    if (w->parent) {
      ShowWindow(hwnd, SW_HIDE);
    } else {
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
  }
  SendDestroy(hwnd);
  SendNcDestroyAndFree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd) != nullptr; }

// True at any depth below parent, but not for the window itself. Owned windows are not children.
BOOL IsChild(HWND parent, HWND hwnd) {
  auto w = FindWindow(hwnd);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = FindWindow(w->parent);
  }
  return FALSE;
}

// A top-level window yields its owner, so the result need not be a parent in the tree. GetAncestor
// with GA_PARENT gives the tree parent alone.
HWND GetParent(HWND hwnd) {
  auto w = FindWindow(hwnd);
  if (!w) return nullptr;
  return w->parent ? w->parent : w->owner;
}

// Keeps the numbers of the rectangle, so a window at 10,10 is afterwards 10,10 in its new parent's
// client area. Null means either failure or that the window was top-level before.
HWND SetParent(HWND hwnd, HWND parent) {
  auto w = FindWindow(hwnd);
  auto p = parent ? FindWindow(parent) : nullptr;
  // Refusing the window itself and its descendants keeps the tree free of loops, in which walks
  // such as RootOf would never end.
  if (!w || (parent && !p) || hwnd == parent || (parent && IsChild(hwnd, parent))) return nullptr;
  HWND old = w->parent;
  // Has to come before the parent field changes, since Unlink finds the old list through it.
  Unlink(*w);
  w->parent = parent;
  if (parent) {
    w->style |= WS_CHILD;
  } else {
    w->style &= ~WS_CHILD;
  }
  std::vector<HWND>* siblings = SiblingsOf(*w);
  siblings->insert(siblings->begin(), hwnd);
  ResizeSurface(*w);
  InvalidateWhole(hwnd);
  return old;
}

// Any flag other than GA_PARENT is answered with the top-level root.
HWND GetAncestor(HWND hwnd, UINT flags) {
  auto w = FindWindow(hwnd);
  if (!w) return nullptr;
  if (flags == GA_PARENT) return w->parent;
  return RootOf(hwnd);
}

HWND GetWindow(HWND hwnd, UINT relation) {
  auto w = FindWindow(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  std::vector<HWND>* siblings = SiblingsOf(*w);
  if (!siblings || siblings->empty()) return nullptr;
  // The list runs from the top down, so the next window lies below hwnd and the previous one above
  // it.
  auto it = std::find(siblings->begin(), siblings->end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings->front();
    case GW_HWNDLAST:
      return siblings->back();
    case GW_HWNDNEXT:
      return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == siblings->begin() || it == siblings->end()) ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) return TopLevelWindows().empty() ? nullptr : TopLevelWindows().front();
  return GetWindow(hwnd, GW_CHILD);
}

// A handle that no window of the table takes (its slot, 0, is never
// used): the screen itself.
HWND GetDesktopWindow() { return BwHandleFromValue<HWND>(0x00100000); }

// A null name matches every window, and two nulls give the topmost one. The class is compared
// first, so only windows of a matching class are asked for their text with WM_GETTEXT.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  auto same = [](HWND w, LPCWSTR wanted, int (*read)(HWND, LPWSTR, int)) {
    if (!wanted) return true;
    char16_t text[256]{};
    read(w, text, 256);
    return std::u16string_view(text) == std::u16string_view(wanted);
  };
  for (HWND w : TopLevelWindows()) {
    if (same(w, className, GetClassNameW) && same(w, windowName, GetWindowTextW)) return w;
  }
  return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto w = FindWindow(hwnd);
  if (!w) return 0;
  if (processId) {
    *processId = w->outsideProcess ? w->outsideProcess : static_cast<DWORD>(getpid());
  }
  return w->thread;
}

// The given procedure is installed after creation, so the creation messages go to DefWindowProcW
// and proc sees only what follows.
HWND BwCreateOutsideWindow(DWORD processId, WNDPROC proc) {
  if (!processId) return nullptr;
  // Registered on each call: a class already there is kept as it is.
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwOutsideWindow";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, u"BwOutsideWindow", u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
  if (auto w = FindWindow(hwnd)) {
    w->outsideProcess = processId;
    if (proc) w->proc = proc;
  }
  return hwnd;
}

// Has an effect only on windows with an outside process. SendMessageTimeoutW looks at the mark;
// SendMessageW calls the procedure regardless.
void BwSetOutsideWindowHung(HWND window, bool hung) {
  auto w = FindWindow(window);
  if (w && w->outsideProcess) w->hung = hung;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  auto w = FindWindow(hwnd);
  if (!w || !rect) return FALSE;
  POINT o = WindowOriginOnScreen(*w);
  *rect =
      RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

// Goes the opposite way from ClientRectOf with the same style widths: a window of the resulting
// size has the wanted client size, unless its procedure answers WM_NCCALCSIZE itself.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  RECT insets = NonClientInsets(style, exStyle);
  if (menu) insets.top += GetSystemMetrics(SM_CYMENU);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

// The previous menu is only replaced, not destroyed. SWP_FRAMECHANGED has the insets worked out
// again, and the changed client height then brings a WM_SIZE.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  auto w = FindWindow(hwnd);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  w->menu = menu;
  // The window keeps its rectangle; the client area gives the bar room.
  return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HMENU GetMenu(HWND hwnd) {
  auto w = FindWindow(hwnd);
  return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  auto w = FindWindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = ClientRectOf(*w);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  auto w = FindWindow(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOriginOnScreen(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  auto w = FindWindow(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOriginOnScreen(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null window stands for the screen. From a client origin at 100,50 to one at 30,20 each point
// moves by 70,30, and that shift is returned in the low and high words. Zero can mean an unknown
// window or simply no shift.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0};
  POINT b{0, 0};
  if (from) {
    auto w = FindWindow(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(*w);
  }
  if (to) {
    auto w = FindWindow(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(*w);
  }
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace {

// The largest tracking size this layer offers by default: it asks no
// minimum of its own and no maximum below what a window may measure.
constexpr LONG kMaxTrackExtent = 0x7FFF;

// DefWindowProc's part in WM_WINDOWPOSCHANGING: a new size of a window the
// user may size (WS_THICKFRAME) or of an overlapped window stays within its
// tracking sizes.
void KeepWithinTrackingSize(const Window& w, WINDOWPOS* pos) {
  if (!pos || (pos->flags & SWP_NOSIZE)) return;
  if (!(w.style & WS_THICKFRAME) && (w.style & (WS_POPUP | WS_CHILD))) return;
  // Starts at zero, so a window that leaves the minimum alone has 0 as its lower limit.
  MINMAXINFO info{};
  info.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  info.ptMaxTrackSize = POINT{kMaxTrackExtent, kMaxTrackExtent};
  Send(w.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // std::clamp needs a lower limit no greater than the upper one. A minimum of 300 with a maximum
  // of 200 is therefore treated as 300 to 300.
  pos->cx = std::clamp<int>(pos->cx, info.ptMinTrackSize.x,
                            std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  pos->cy = std::clamp<int>(pos->cy, info.ptMinTrackSize.y,
                            std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

}  // namespace

// Sends WM_WINDOWPOSCHANGING and, where needed, WM_NCCALCSIZE before storing anything, then
// updates rectangle, z-order and visibility, repaints, and sends WM_WINDOWPOSCHANGED followed by
// size, move and activation. If the window is destroyed before the new state is stored the result
// is FALSE, afterwards TRUE.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto w = FindWindow(hwnd);
  if (!w) return FALSE;
  WINDOWPOS proposal{hwnd, after, x, y, cx, cy, flags};
  // Under SWP_NOMOVE or SWP_NOSIZE the arguments mean nothing, so the handler is shown the current
  // values instead.
  if (flags & SWP_NOMOVE) {
    proposal.x = w->rect.left;
    proposal.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    proposal.cx = w->rect.right - w->rect.left;
    proposal.cy = w->rect.bottom - w->rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&proposal));
    w = FindWindow(hwnd);
    if (!w) return FALSE;
  }
  // The handler may have edited the whole proposal, flags included, and its version alone counts
  // from here on.
  after = proposal.hwndInsertAfter;
  x = proposal.x;
  y = proposal.y;
  cx = proposal.cx;
  cy = proposal.cy;
  flags = proposal.flags;
  RECT old = w->rect;
  // Taken before the frame is worked out again: the client area can change while the window
  // rectangle does not.
  const RECT oldClient = ClientRectOf(*w);
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(0, cx);
    r.bottom = r.top + std::max(0, cy);
  }
  const bool resized =
      (old.right - old.left) != (r.right - r.left) || (old.bottom - old.top) != (r.bottom - r.top);
  // Runs before w->rect is replaced, because CalculateNonClient reports w->rect as the old
  // rectangle.
  if (resized || (flags & SWP_FRAMECHANGED)) {
    WINDOWPOS pos{hwnd, after, r.left, r.top, r.right - r.left, r.bottom - r.top, flags};
    CalculateNonClient(hwnd, r, &pos);
    w = FindWindow(hwnd);
    if (!w) return FALSE;
  }
  w->rect = r;
  if (!(flags & SWP_NOZORDER)) {
    std::vector<HWND>* siblings = SiblingsOf(*w);
    std::erase(*siblings, hwnd);
    // No separate layer exists for topmost windows: HWND_TOPMOST only puts the window first, and
    // one raised later goes above it.
    if (after == HWND_BOTTOM) {
      siblings->push_back(hwnd);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
      siblings->insert(siblings->begin(), hwnd);
    } else {
      auto it = std::find(siblings->begin(), siblings->end(), after);
      // Goes directly below after. A handle that is not among the siblings puts the window on top.
      siblings->insert(it == siblings->end() ? siblings->begin() : it + 1, hwnd);
    }
  }
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  ResizeSurface(*w);
  bool moved = old.left != r.left || old.top != r.top;
  const bool sized = resized;
  bool visible = (w->style & WS_VISIBLE) != 0;
  const RECT newClient = ClientRectOf(*w);
  const bool clientChanged =
      oldClient.right != newClient.right || oldClient.bottom != newClient.bottom;
  if (!(flags & SWP_NOREDRAW) && (moved || sized || visible != wasVisible ||
                                  !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED))) {
    // The old rectangle is in the parent's client coordinates, so it names just the area the child
    // leaves behind. The child's new place is covered by its own invalidation.
    if (wasVisible && w->parent) InvalidateWindow(w->parent, Region(old), true, false);
    if (visible) InvalidateWhole(hwnd);
  }
  // A call without SWP_NOZORDER counts as a change even when the window keeps its place in the
  // list.
  if (moved || sized || visible != wasVisible || (flags & SWP_FRAMECHANGED) ||
      !(flags & SWP_NOZORDER)) {
    WINDOWPOS outcome{hwnd, after, r.left, r.top, r.right - r.left, r.bottom - r.top, flags};
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&outcome));
    w = FindWindow(hwnd);
    if (!w) return TRUE;
  }
  // clientChanged catches a frame or menu change that leaves the window size as it was but alters
  // the client area.
  if (moved || sized || clientChanged) SendSizeAndMove(*w);
  if (visible && !wasVisible && !w->parent && !(flags & SWP_NOACTIVATE)) SetActiveWindow(hwnd);
  // A child placed without SWP_NOACTIVATE is told it is being activated
  // (an MDI child activates itself); the windows inside it are not.
  if (w->parent && (w->style & WS_CHILD) && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))) {
    Send(hwnd, WM_CHILDACTIVATE, 0, 0);
    w = FindWindow(hwnd);
    if (!w) return TRUE;
  }
  if (!visible && wasVisible) {
    // Hiding the active window passes activation on whatever SWP_NOACTIVATE says; DestroyWindow
    // hides with that flag and relies on this.
    if (!w->parent && Focus().active == hwnd)
      SetActiveWindow(WindowToActivateAfter(hwnd, w->owner));
    // Read only now, as the activation above may already have moved the focus. A top-level window
    // has no parent, so the focus is then set to null.
    HWND focus = Focus().focus;
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(w->parent);
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {

// Where minimised windows are parked.
constexpr int kMinimizedPosition = -32000;

RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

bool IsMinimizeCommand(int command) {
  return command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
}

// Moves a window into the show state that command asks for (maximised,
// minimised or normal); other commands leave the state alone.
void ApplyShowState(HWND hwnd, int command) {
  auto w = FindWindow(hwnd);
  if (!w) return;
  const bool maximized = (w->style & WS_MAXIMIZE) != 0;
  const bool minimized = (w->style & WS_MINIMIZE) != 0;
  // SWP_FRAMECHANGED makes the insets be asked for even when the size stays the same. Activation
  // is left to ShowWindow, hence SWP_NOACTIVATE.
  constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
  if (command == SW_MAXIMIZE) {
    if (maximized) return;
    // Saved only when leaving the normal state. Going from minimised to maximised must not
    // overwrite it with the parked rectangle at -32000.
    if (!minimized) w->normal = w->rect;
    const RECT work = WorkArea();
    MINMAXINFO info{};
    info.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
    info.ptMaxPosition = POINT{work.left, work.top};
    info.ptMaxTrackSize = POINT{kMaxTrackExtent, kMaxTrackExtent};
    Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    w = FindWindow(hwnd);
    if (!w) return;
    // The style is set before moving, so the messages that SetWindowPos sends already find the
    // window in its new state.
    w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    SetWindowPos(hwnd, nullptr, info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x,
                 info.ptMaxSize.y, kFlags);
  } else if (IsMinimizeCommand(command)) {
    if (minimized) return;
    if (!maximized) w->normal = w->rect;
    w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    // SWP_NOSIZE makes the two zeros count for nothing: the window keeps its size and is only
    // moved away.
    SetWindowPos(hwnd, nullptr, kMinimizedPosition, kMinimizedPosition, 0, 0, kFlags | SWP_NOSIZE);
  } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
    // A window in the normal state is left where it is, as w->normal may be outdated or not yet
    // set.
    if (!maximized && !minimized) return;
    // Minimising a maximised window clears WS_MAXIMIZE, so restoring it leads to the normal
    // rectangle and not back to maximised.
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    const RECT r = w->normal;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, kFlags);
  }
}

}  // namespace

// The result tells whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int command) {
  auto w = FindWindow(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  bool show = command != SW_HIDE;
  // WM_SHOWWINDOW and the visibility change are skipped when the window is already as wanted.
  if (show != static_cast<bool>(wasVisible)) {
    Send(hwnd, WM_SHOWWINDOW, show, 0);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    // Of the child windows, only an MDI child is activated by being shown.
    if (command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || command == SW_SHOWMINNOACTIVE ||
        (w->parent && !IsMdiClientWindow(w->parent))) {
      flags |= SWP_NOACTIVATE;
    }
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags);
  }
  // Runs even when visibility did not change, so a visible window can be maximised or restored.
  // SW_HIDE matches no branch there.
  ApplyShowState(hwnd, command);
  return wasVisible;
}

BOOL IsZoomed(HWND hwnd) {
  auto w = FindWindow(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL IsIconic(HWND hwnd) {
  auto w = FindWindow(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  auto w = FindWindow(hwnd);
  if (!w || !placement || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
  const bool maximized = (w->style & WS_MAXIMIZE) != 0;
  const bool minimized = (w->style & WS_MINIMIZE) != 0;
  // Top-level windows measure from the work area; children from their
  // parent's client area as they are.
  POINT origin{0, 0};
  if (!w->parent) {
    const RECT work = WorkArea();
    origin = POINT{work.left, work.top};
  }
  // w->normal is meaningful only while maximised or minimised; otherwise the current rectangle is
  // the normal one. For a top-level window at y = 100 under a work area starting at 30, the
  // reported top is 70.
  RECT normal = (maximized || minimized) ? w->normal : w->rect;
  OffsetRect(&normal, -origin.x, -origin.y);
  placement->flags = 0;
  placement->showCmd = minimized ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // -1,-1 stands for a position that is not set.
  placement->ptMinPosition =
      minimized ? POINT{w->rect.left - origin.x, w->rect.top - origin.y} : POINT{-1, -1};
  placement->ptMaxPosition =
      maximized ? POINT{w->rect.left - origin.x, w->rect.top - origin.y} : POINT{-1, -1};
  placement->rcNormalPosition = normal;
  return TRUE;
}

// Adds the work area's origin that GetWindowPlacement takes off, so a saved placement returns to
// the same spot. The flags and the minimised and maximised positions are not used.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  auto w = FindWindow(hwnd);
  if (!w || !placement || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
  RECT normal = placement->rcNormalPosition;
  if (!w->parent) {
    const RECT work = WorkArea();
    OffsetRect(&normal, work.left, work.top);
  }
  // A maximised or minimised window stays where it is and only remembers the rectangle for its
  // next restore.
  if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
    w->normal = normal;
  } else {
    MoveWindow(hwnd, normal.left, normal.top, normal.right - normal.left,
               normal.bottom - normal.top, TRUE);
    w = FindWindow(hwnd);
    if (!w) return TRUE;
    w->normal = normal;
  }
  // Comes last, because maximising or minimising saves the rectangle just placed as the one to
  // return to.
  ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) { return IsReallyVisible(hwnd); }

void BwChangeDisplay(int width, int height, int bitsPerPixel) {
  // Both metrics change before any window is told, so handlers that ask for the screen size get
  // the new one.
  BwSetSystemMetric(SM_CXSCREEN, width);
  BwSetSystemMetric(SM_CYSCREEN, height);
  // A window may close others while it answers: the list is taken first
  // and each window checked before it is told.
  const std::vector<HWND> windows = TopLevelWindows();
  for (HWND hwnd : windows) {
    if (FindWindow(hwnd)) {
      Send(hwnd, WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel), MAKELPARAM(width, height));
    }
  }
}

// Returns whether the window was disabled before. A call that changes nothing sends no WM_ENABLE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto w = FindWindow(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // Only focus or capture held by the window itself is given up; a focus in one of its children
    // stays.
    if (Focus().focus == hwnd) SetFocus(nullptr);
    if (Focus().capture == hwnd) ReleaseCapture();
  }
  Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto w = FindWindow(hwnd);
  return w && !(w->style & WS_DISABLED);
}

namespace {

bool AcceptsPoint(const Window& w) { return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED); }

// Descends from w (which contains screen point p) into its children.
HWND DescendToChild(HWND hwnd, POINT p) {
  // Goes down to the deepest visible, enabled window under the point. Disabled children are passed
  // over, so the point falls to a sibling beneath or to the parent. p stays in screen coordinates
  // and is converted anew at each level.
  auto w = FindWindow(hwnd);
  while (w) {
    POINT origin = ClientOriginOnScreen(*w);
    POINT local{p.x - origin.x, p.y - origin.y};
    RECT client = ClientRectOf(*w);
    // On the frame or outside the client area no child can be hit, even one whose rectangle
    // reaches that far.
    if (!PtInRect(&client, local)) return w->hwnd;
    HWND found = nullptr;
    for (HWND c : w->children) {
      auto child = FindWindow(c);
      if (child && AcceptsPoint(*child) && PtInRect(&child->rect, local)) {
        found = c;
        break;
      }
    }
    if (!found) return w->hwnd;
    w = FindWindow(found);
  }
  return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT p) {
  for (HWND top : TopLevelWindows()) {
    auto w = FindWindow(top);
    if (w && AcceptsPoint(*w) && PtInRect(&w->rect, p)) return DescendToChild(top, p);
  }
  return nullptr;
}

// Looks at direct children only and, unlike WindowFromPoint, also takes hidden and disabled ones.
// A point outside the client area gives null, one that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  auto w = FindWindow(parent);
  if (!w) return nullptr;
  RECT client = ClientRectOf(*w);
  if (!PtInRect(&client, clientPoint)) return nullptr;
  for (HWND c : w->children) {
    auto child = FindWindow(c);
    if (child && PtInRect(&child->rect, clientPoint)) return c;
  }
  return parent;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  auto w = FindWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (index >= 0) {
    // Where LONG_PTR has 8 bytes and LONG has 4, a window with 12 extra bytes gives the full 8 at
    // index 0, a sign-extended 4 at index 8, and 0 at index 12. Offsets need no alignment, which
    // is why the bytes are copied with memcpy.
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
      if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
      LONG v;
      std::memcpy(&v, w->extra.data() + index, sizeof v);
      return v;
    }
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  auto w = FindWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  LONG_PTR old = GetWindowLongPtrW(hwnd, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
    // Writes only as many bytes as remain: with 12 extra bytes, a value set at index 8 stores 4 of
    // its 8.
    size_t n = std::min(sizeof(LONG_PTR), w->extra.size() - index);
    std::memcpy(w->extra.data() + index, &value, n);
    return old;
  }
  switch (index) {
    case GWLP_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_ID:
      w->id = value;
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // The window hears of the change before (and may alter the new
      // style) and after it.
      STYLESTRUCT change{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&change));
      w = FindWindow(hwnd);
      if (!w) return old;
      if (index == GWL_STYLE) {
        w->style = change.styleNew;
        // Marks the frame for redrawing but does not ask for new insets. Widths the window
        // answered itself stay until SetWindowPos resizes it or gets SWP_FRAMECHANGED.
        ResizeSurface(*w);
      } else {
        w->exStyle = change.styleNew;
        // A window that stops being layered forgets its attributes.
        if (!(w->exStyle & WS_EX_LAYERED)) w->layered.reset();
      }
      SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&change));
      return old;
    }
    case GWLP_USERDATA:
      w->userData = value;
      break;
    case GWLP_HWNDPARENT:
      // Changes the owner, not the parent, and leaves a window that has a parent as it is.
      if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
      break;
    default:
      // The last error was already set by the GetWindowLongPtrW call above, which does not know
      // the index either.
      return 0;
  }
  return old;
}

LONG GetWindowLongW(HWND hwnd, int index) {
  if (index >= 0) {
    auto w = FindWindow(hwnd);
    if (!w || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
    LONG v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  // The result is cut to a LONG, so pointer-sized values such as the procedure or user data need
  // the Ptr form.
  return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

// Extra bytes are written here and not through SetWindowLongPtrW, which would store a whole
// LONG_PTR: with LONG slots at 0 and 4, setting index 0 would overwrite the second one.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  if (index >= 0) {
    auto w = FindWindow(hwnd);
    if (!w || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
    LONG old;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
  auto w = FindWindow(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(w->cls->cursor);
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(w->cls->background);
    case GCL_STYLE:
      return w->cls->style;
    case GCW_ATOM:
      return w->cls->atom;
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(w->cls->proc);
    default:
      return 0;
  }
}

// Changes the class record that all its windows share, so a new cursor or brush affects existing
// windows too. The procedure was copied into each window at creation, so a new one applies only to
// windows created later.
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  auto w = FindWindow(hwnd);
  if (!w) return 0;
  ULONG_PTR old = GetClassLongPtrW(hwnd, index);
  switch (index) {
    case GCLP_HCURSOR:
      w->cls->cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCLP_HBRBACKGROUND:
      w->cls->background = reinterpret_cast<HBRUSH>(value);
      break;
    case GCL_STYLE:
      w->cls->style = static_cast<UINT>(value);
      break;
    case GCLP_WNDPROC:
      // Refused, since windows created with a null procedure would receive no messages.
      if (!value) return 0;
      w->cls->proc = reinterpret_cast<WNDPROC>(value);
      break;
    default:
      return 0;
  }
  return old;
}

// Cuts the name to fit and ends it with a zero that is not counted: with max 4, "Button" gives
// "But" and 3.
int GetClassNameW(HWND hwnd, LPWSTR buffer, int max) {
  auto w = FindWindow(hwnd);
  if (!w || !buffer || max <= 0) return 0;
  int n = std::min<int>(max - 1, static_cast<int>(w->cls->name.size()));
  std::copy_n(w->cls->name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

int GetDlgCtrlID(HWND hwnd) { return static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID)); }

// Searches direct children from the top of the z-order, so of several with the same id the topmost
// is returned.
HWND GetDlgItem(HWND parent, int id) {
  auto w = FindWindow(parent);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    auto child = FindWindow(c);
    if (child && child->id == id) return c;
  }
  return nullptr;
}

// A second call under the same name replaces the value. The window stores only the handle; what it
// refers to is not freed here.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  auto w = FindWindow(hwnd);
  if (!w || !name) return FALSE;
  w->props[FoldAtomName(name)] = data;
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  auto w = FindWindow(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(FoldAtomName(name));
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  auto w = FindWindow(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(FoldAtomName(name));
  if (it == w->props.end()) return nullptr;
  HANDLE data = it->second;
  w->props.erase(it);
  return data;
}

// The text calls travel as messages, so a procedure can keep or supply its own text;
// DefWindowProcW uses w->text.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max) {
  return static_cast<int>(Send(hwnd, WM_GETTEXT, max, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// Calls the procedure directly on the calling thread, whichever thread created the window. Holding
// w keeps the record alive even if the procedure destroys the window.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindow(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT,
                            UINT, PDWORD_PTR result) {
  auto w = FindWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A hung window fails at once, without waiting for the given time and without its procedure
  // being called.
  if (w->hung) {
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  const LRESULT answer = w->proc ? w->proc(hwnd, message, wParam, lParam) : 0;
  if (result) *result = static_cast<DWORD_PTR>(answer);
  return 1;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_NCCALCSIZE: {
      // The widths of the window's styles; the layer keeps following them.
      w->defaultFrameAnswer = true;
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      // Uses the style widths and not InsetsOf, which could return an earlier answer of the window
      // and so take the wrong widths off the proposal.
      const RECT insets = DefaultInsetsOf(*w);
      r->left += insets.left;
      r->top += insets.top;
      // Keeps the rectangle from turning inside out when the frame is larger than the window.
      r->right = std::max(r->left, r->right - insets.right);
      r->bottom = std::max(r->top, r->bottom - insets.bottom);
      return 0;
    }
    case WM_NCPAINT:
      DrawNonClient(*w);
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      int max = static_cast<int>(wParam);
      if (!buffer || max <= 0) return 0;
      int n = std::min<int>(max - 1, static_cast<int>(w->text.size()));
      std::copy_n(w->text.data(), n, buffer);
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The system menu's window commands; the others do nothing here.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // Sent as WM_CLOSE rather than destroying the window here, so the procedure can refuse
          // to close.
          Send(hwnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Draws nothing of its own, but in Win32 this pair is what validates the update area;
      // without it WM_PAINT would keep coming back.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls->background;
      if (!brush) return 0;
      ULONG_PTR value = reinterpret_cast<ULONG_PTR>(brush);
      // A small value is a system colour index plus one and not a brush handle: COLOR_WINDOW + 1
      // is 6 and selects index 5.
      if (value <= COLOR_INFOBK + 1) brush = GetSysColorBrush(static_cast<int>(value) - 1);
      RECT client = ClientRectOf(*w);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if (w->parent) {
        // The parent is asked first, and any non-zero answer is passed on; through this same
        // default the question climbs the whole chain.
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      // A parent that returns non-zero has set the cursor itself, so the class cursor must not
      // replace it.
      if (w->parent && Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      return FALSE;
    // The context menu asked for from the keyboard: Shift+F10 (lParam -1).
    // A child window that does not answer the request hands it on to its
    // parent. (The right button's release asks for none here: the windows
    // of this layer open their menus on the button messages themselves.)
    case WM_SYSKEYDOWN:
      // GetKeyState returns a negative value while the key is held down.
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
      }
      return 0;
    case WM_CONTEXTMENU:
      if (w->parent && (w->style & WS_CHILD)) Send(w->parent, WM_CONTEXTMENU, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        ClickScrollBar(hwnd, static_cast<int>(wParam),
                       POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_WINDOWPOSCHANGING:
      KeepWithinTrackingSize(*w, reinterpret_cast<WINDOWPOS*>(lParam));
      return 0;
    case WM_NCHITTEST: {
      // These macros keep the sign of each 16-bit half, which matters for points left of or above
      // the screen's origin.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT window;
      GetWindowRect(hwnd, &window);
      if (!PtInRect(&window, p)) return HTNOWHERE;
      ScreenToClient(hwnd, &p);
      RECT client = ClientRectOf(*w);
      if (PtInRect(&client, p)) return HTCLIENT;
      // p is now in client coordinates, so the bars lie just past the right and bottom client
      // edges. The corner between two bars belongs to neither and ends up as HTBORDER.
      if ((w->style & WS_VSCROLL) && p.x >= client.right && p.y >= 0 && p.y < client.bottom)
        return HTVSCROLL;
      if ((w->style & WS_HSCROLL) && p.y >= client.bottom && p.x >= 0 && p.x < client.right)
        return HTHSCROLL;
      // Above the client area y is negative: with a caption height of 19, -1 to -19 hit the
      // caption and -20 the border.
      if ((w->style & WS_CAPTION) == WS_CAPTION && p.y < 0 &&
          p.y >= -GetSystemMetrics(SM_CYCAPTION))
        return HTCAPTION;
      return HTBORDER;
    }
    default:
      return 0;
  }
}
