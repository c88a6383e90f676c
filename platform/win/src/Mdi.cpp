/*
 * Gives a frame window multiple-document behaviour: a client window that holds the children, and
 * default procedures for the frame and the children. Each client has a record with its active
 * child, window menu and first child id, added on WM_CREATE and erased on WM_NCDESTROY. Child
 * system commands become WM_MDI messages to the client, and Activate moves the activation, tells
 * both children and rebuilds the menu list. A child's own procedure has to pass WM_DESTROY on to
 * DefMDIChildProcW, since the activation, the ids and the menu list are put right there.
 */
#include "win/Mdi.h"

#include <algorithm>
#include <map>
#include <vector>

#include "StandardControls.h"
#include "win/Input.h"
#include "win/Menu.h"
#include "win/SystemInfo.h"

namespace {

struct ClientState {
  // Borrowed from the creator or from WM_MDISETMENU: items are added and removed here, but the
  // menu is not destroyed.
  HANDLE windowMenu = nullptr;
  // Child ids count up from here without gaps; CreateChild and the menu list rely on that.
  UINT firstId = 0;
  // Can name a window that is already gone, so it is checked with IsChildOfClient before it is
  // handed out or given the focus.
  HWND active = nullptr;
  // The cascade step the next child placed by default takes.
  int nextStep = 0;
  // The client is being destroyed: its children go without handing the
  // activation on.
  bool closing = false;
};

// The clients alive; the window layer belongs to one thread.
std::map<HWND, ClientState>& Clients() {
  static std::map<HWND, ClientState> clients;
  return clients;
}

// Null means the window is not a live MDI client, which callers use as their test. The pointer
// holds until WM_NCDESTROY erases the entry, because a std::map does not move its elements when
// others are added.
ClientState* StateOf(HWND client) {
  auto it = Clients().find(client);
  return it == Clients().end() ? nullptr : &it->second;
}

// Accepts direct children only; a null or destroyed handle gives false.
bool IsChildOfClient(HWND client, HWND child) {
  return child && IsWindow(child) && GetParent(child) == client;
}

// The client's children, topmost first.
std::vector<HWND> Children(HWND client) {
  std::vector<HWND> children;
  for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    children.push_back(w);
  return children;
}

// One step moves a window down and right far enough to leave the caption of the one behind it in
// sight.
int CascadeStep() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME); }

// The window rectangle of a child whose client area is the client's whole
// area: its frame lies outside.
RECT MaximizedRect(HWND client, HWND child) {
  // With a client of 800 by 600, a 4 pixel frame and a 20 pixel caption, the result is -4, -24,
  // 804, 604: negative corners are expected.
  RECT r{};
  GetClientRect(client, &r);
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(child, GWL_EXSTYLE)));
  return r;
}

// The window menu lists the first children by id, as many as have a
// one-digit mnemonic.
constexpr UINT kListedChildren = 9;

// Takes the list of children out of a window menu: its items with the
// children's ids and the separator before them.
void RemoveWindowList(HMENU menu, UINT firstId) {
  if (!IsMenu(menu)) return;
  bool removed = false;
  // Runs from the end, because removing an item shifts the positions of those after it.
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(menu, i);
    // 0xFFFFFFFF is what GetMenuItemID gives for a submenu. Separators are skipped because their
    // id can fall in the range too, for example 0 when firstId is 0.
    if (id != 0xFFFFFFFF && id >= firstId && id < firstId + kListedChildren &&
        !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) {
      RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
      removed = true;
    }
  }
  const int last = GetMenuItemCount(menu) - 1;
  // The separator goes only if children were listed, so a menu that merely ends in a separator of
  // its own keeps it.
  if (removed && last >= 0 &&
      (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
    RemoveMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
}

// Lists the client's children in its window menu: a separator, then
// "&1 title", "&2 title", ... in id order, the active child checked.
// `going` is a child being destroyed, left out.
void RefreshWindowList(HWND client, HWND going = nullptr) {
  ClientState* state = StateOf(client);
  if (!state || state->closing) return;
  auto* menu = reinterpret_cast<HMENU>(state->windowMenu);
  // The old list is taken out before anything is added, so repeated calls do not pile up items.
  RemoveWindowList(menu, state->firstId);
  if (!IsMenu(menu)) return;
  std::vector<std::pair<UINT, HWND>> listed;
  for (HWND w : Children(client)) {
    const auto id = static_cast<UINT>(GetDlgCtrlID(w));
    // With firstId 100 the ids 100 to 108 are listed. A tenth child, 109, shows up once
    // RenumberAfter gives it a lower id.
    if (w != going && id >= state->firstId && id < state->firstId + kListedChildren)
      listed.emplace_back(id, w);
  }
  if (listed.empty()) return;
  std::sort(listed.begin(), listed.end());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (const auto& [id, w] : listed) {
    std::u16string text = u"&";
    // Id 102 with firstId 100 gives '3', so a child titled Notes reads "&3 Notes".
    text += static_cast<char16_t>(u'1' + (id - state->firstId));
    text += u' ';
    const int length = GetWindowTextLengthW(w);
    // One extra character takes the terminator GetWindowTextW writes; the resize below drops it
    // again.
    std::u16string title(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(w, title.data(), length + 1);
    title.resize(static_cast<size_t>(length));
    text += title;
    AppendMenuW(menu, MF_STRING | (w == state->active ? MF_CHECKED : 0), id, text.c_str());
  }
}

// Makes a child the active one, or none if child is null. The children hear of it through
// WM_MDIACTIVATE, with the one losing the activation in wParam and the one gaining it in lParam.
void Activate(HWND client, HWND child) {
  ClientState* state = StateOf(client);
  if (!state) return;
  HWND old = IsChildOfClient(client, state->active) ? state->active : nullptr;
  if (child && !IsChildOfClient(client, child)) return;
  if (child == old) {
    // The focus moves only while the client's top-level window is the active one, so a frame in
    // the background does not pull it over.
    if (child && GetActiveWindow() == GetAncestor(client, GA_ROOT)) SetFocus(child);
    return;
  }
  // Read before any message goes out, as the handlers may change or destroy the old child.
  const bool keepMaximized = old && IsZoomed(old);
  // Set before the messages and window calls below: if they lead back here through
  // WM_CHILDACTIVATE, the child already counts as active and the nested call stops at the equality
  // test.
  state->active = child;
  if (old)
    SendMessageW(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old),
                 reinterpret_cast<LPARAM>(child));
  if (!child) return;
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (keepMaximized) {
    // The new child is maximised before the old one is restored, so the area stays covered during
    // the switch.
    ShowWindow(child, SW_MAXIMIZE);
    if (IsWindow(old)) ShowWindow(old, SW_RESTORE);
  }
  SendMessageW(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old),
               reinterpret_cast<LPARAM>(child));
  RefreshWindowList(client);
  // The child may have been destroyed by its own WM_MDIACTIVATE handler.
  if (IsWindow(child) && GetActiveWindow() == GetAncestor(client, GA_ROOT)) SetFocus(child);
}

// The activation leaves a child that goes: to the next one below it, else
// the one above, else none.
void HandOnActivation(HWND client, HWND going) {
  ClientState* state = StateOf(client);
  if (!state || state->closing || state->active != going) return;
  HWND next = nullptr;
  // Children come topmost first, so the first visible one other than the leaving child is taken.
  for (HWND w : Children(client)) {
    if (w != going && IsWindowVisible(w)) {
      next = w;
      break;
    }
  }
  // Cleared so that Activate finds no old child and does not send the leaving one a second
  // WM_MDIACTIVATE.
  state->active = nullptr;
  SendMessageW(going, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(going),
               reinterpret_cast<LPARAM>(next));
  if (!next) return;
  // A maximised child hands its maximised state on too.
  if (IsZoomed(going)) ShowWindow(next, SW_MAXIMIZE);
  Activate(client, next);
}

// The youngest child takes the id a destroyed child leaves, so the ids stay
// idFirstChild.. idFirstChild + n - 1.
void RenumberAfter(HWND client, HWND going) {
  // Nothing is renumbered while the whole client closes, since every child is going.
  ClientState* state = StateOf(client);
  if (!state || state->closing) return;
  const int freed = GetDlgCtrlID(going);
  HWND youngest = nullptr;
  // Starting at the freed id leaves the others alone when the leaving child has the highest. With
  // 100, 101 and 102, destroying 100 turns 102 into 100; destroying 102 changes nothing.
  int highest = freed;
  for (HWND w : Children(client)) {
    if (w == going) continue;
    const int id = GetDlgCtrlID(w);
    if (id > highest) {
      highest = id;
      youngest = w;
    }
  }
  if (youngest) SetWindowLongW(youngest, GWL_ID, freed);
}

HWND CreateChild(HWND client, const MDICREATESTRUCTW* mcs) {
  ClientState* state = StateOf(client);
  if (!state || !mcs) return nullptr;
  RECT area{};
  GetClientRect(client, &area);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  // A default x replaces y as well, whatever y holds; likewise a default cx replaces cy below.
  if (x == CW_USEDEFAULT) {
    const int step = CascadeStep();
    const int offset = state->nextStep * step;
    x = y = offset;
    // With a step of 30 in an area 800 by 600, offsets run from 0 to 300. At 300, (300 + 30) * 2 =
    // 660 exceeds 600, so the next child starts at 0 again.
    if ((offset + step) * 2 > std::min(area.right, area.bottom))
      state->nextStep = 0;
    else
      ++state->nextStep;
  }
  if (cx == CW_USEDEFAULT) {
    cx = std::max(area.right * 2 / 3, 1);
    cy = std::max(area.bottom * 2 / 3, 1);
  }
  // The count of children is the next free id only because RenumberAfter closes the gap a
  // destroyed child leaves.
  const UINT id = state->firstId + static_cast<UINT>(Children(client).size());
  // Visible and maximised are held back here and applied by ShowWindow below, once the window
  // exists.
  const DWORD style = (mcs->style & ~(WS_POPUP | WS_VISIBLE | WS_MAXIMIZE)) | kMdiChildStyle;
  HWND child =
      CreateWindowExW(0, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                      static_cast<HINSTANCE>(mcs->hOwner), const_cast<MDICREATESTRUCTW*>(mcs));
  if (!child) return nullptr;
  ShowWindow(child, (mcs->style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_SHOW);
  // Showing or activating runs the child's own handlers, which may destroy it; hence the checks
  // here and on return.
  if (IsWindow(child)) Activate(client, child);
  return IsWindow(child) ? child : nullptr;
}

// Hidden and minimised children take no slot in a cascade or tiling. The order stays topmost
// first.
std::vector<HWND> Arrangeable(HWND client) {
  std::vector<HWND> children;
  for (HWND w : Children(client)) {
    if (IsWindowVisible(w) && !IsIconic(w)) children.push_back(w);
  }
  return children;
}

// Called before a child is placed, because restoring sets a rectangle of its own that the new
// position must override.
void RestoreIfMaximized(HWND w) {
  if (IsZoomed(w)) ShowWindow(w, SW_RESTORE);
}

LRESULT Cascade(HWND client) {
  std::vector<HWND> children = Arrangeable(client);
  if (children.empty()) return FALSE;
  RECT area{};
  GetClientRect(client, &area);
  const int step = CascadeStep();
  const int n = static_cast<int>(children.size());
  // Each child leaves room for the steps of the others: 800 wide, four children and a step of 30
  // give 710. A quarter of the area is the lower limit when there are many.
  const int cx = std::max(area.right - (n - 1) * step, area.right / 4);
  const int cy = std::max(area.bottom - (n - 1) * step, area.bottom / 4);
  // From the bottom of the z-order up, so the active child lies last.
  std::reverse(children.begin(), children.end());
  for (int i = 0; i < n; ++i) {
    RestoreIfMaximized(children[static_cast<size_t>(i)]);
    SetWindowPos(children[static_cast<size_t>(i)], nullptr, i * step, i * step, cx, cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

LRESULT Tile(HWND client, WPARAM how) {
  std::vector<HWND> children = Arrangeable(client);
  if (children.empty()) return FALSE;
  RECT area{};
  GetClientRect(client, &area);
  const int n = static_cast<int>(children.size());
  // The smallest number whose square holds all children: five need 3 across, and 2 along by
  // rounding 5 / 3 up.
  int across = 1;
  while (across * across < n) ++across;
  const int along = (n + across - 1) / across;
  const bool columns = (how & MDITILE_HORIZONTAL) == 0;
  const int cols = columns ? across : along;
  const int rows = columns ? along : across;
  const int w = std::max(area.right / cols, 1);
  const int h = std::max(area.bottom / rows, 1);
  for (int i = 0; i < n; ++i) {
    // Vertical tiling fills row by row, horizontal column by column.
    const int col = columns ? i % cols : i / rows;
    const int row = columns ? i / cols : i % rows;
    // The last column and row run to the edge and absorb the division's remainder: 800 in three
    // columns gives 266, 266 and 268.
    const int right = col == cols - 1 ? area.right : (col + 1) * w;
    const int bottom = row == rows - 1 ? area.bottom : (row + 1) * h;
    RestoreIfMaximized(children[static_cast<size_t>(i)]);
    SetWindowPos(children[static_cast<size_t>(i)], nullptr, col * w, row * h, right - col * w,
                 bottom - row * h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// Steps through the visible children in z-order, wrapping at both ends. Null means there is no
// other child to go to; a starting window not among them yields the topmost.
HWND Next(HWND client, HWND from, bool previous) {
  std::vector<HWND> children;
  for (HWND w : Children(client)) {
    if (IsWindowVisible(w)) children.push_back(w);
  }
  if (children.size() < 2) return nullptr;
  ClientState* state = StateOf(client);
  if (!from && state) from = state->active;
  auto it = std::find(children.begin(), children.end(), from);
  if (it == children.end()) return children.front();
  if (previous) return it == children.begin() ? children.back() : *(it - 1);
  return it + 1 == children.end() ? children.front() : *(it + 1);
}

}  // namespace

namespace win::detail {

// True from the client's WM_CREATE until its WM_NCDESTROY.
bool IsMdiClientWindow(HWND hwnd) { return hwnd && StateOf(hwnd) != nullptr; }

LRESULT MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      const auto* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
      ClientState state;
      // Without creation data the window menu stays null, and the list code then does nothing.
      if (ccs) {
        state.windowMenu = ccs->hWindowMenu;
        state.firstId = ccs->idFirstChild;
      }
      Clients()[hwnd] = state;
      return 0;
    }
    case WM_DESTROY:
      // The parent gets WM_DESTROY before its children, so their own WM_DESTROY handling already
      // sees the flag.
      if (ClientState* state = StateOf(hwnd)) state->closing = true;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      Clients().erase(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_MDICREATE:
      return reinterpret_cast<LRESULT>(
          CreateChild(hwnd, reinterpret_cast<const MDICREATESTRUCTW*>(lParam)));
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (!IsChildOfClient(hwnd, child)) return 0;
      DestroyWindow(child);
      return 0;
    }
    case WM_MDIACTIVATE:
      Activate(hwnd, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIGETACTIVE: {
      ClientState* state = StateOf(hwnd);
      HWND active = state && IsChildOfClient(hwnd, state->active) ? state->active : nullptr;
      // lParam is an optional place for the maximised state; DefFrameProcW passes 0.
      if (auto* maximized = reinterpret_cast<BOOL*>(lParam))
        *maximized = active && IsZoomed(active) ? TRUE : FALSE;
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT:
      if (HWND next = Next(hwnd, reinterpret_cast<HWND>(wParam), lParam != 0)) Activate(hwnd, next);
      return 0;
    case WM_MDIMAXIMIZE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (IsChildOfClient(hwnd, child)) ShowWindow(child, SW_MAXIMIZE);
      return 0;
    }
    case WM_MDIRESTORE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (IsChildOfClient(hwnd, child)) ShowWindow(child, SW_RESTORE);
      return 0;
    }
    case WM_MDICASCADE:
      return Cascade(hwnd);
    case WM_MDITILE:
      return Tile(hwnd, wParam);
    case WM_MDIICONARRANGE:
      return 0;
    case WM_MDISETMENU: {
      ClientState* state = StateOf(hwnd);
      if (!state) return 0;
      HANDLE old = state->windowMenu;
      // A zero lParam only asks for the current menu. In both cases the menu held before the call
      // is returned.
      if (lParam) {
        // The list moves to the new window menu.
        RemoveWindowList(reinterpret_cast<HMENU>(old), state->firstId);
        state->windowMenu = reinterpret_cast<HANDLE>(lParam);
        RefreshWindowList(hwnd);
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_SIZE:
      // A maximised child keeps filling the area.
      for (HWND w : Children(hwnd)) {
        // Other children keep their place and size when the client is resized.
        if (!IsZoomed(w)) continue;
        const RECT r = MaximizedRect(hwnd, w);
        SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_SETFOCUS: {
      // The focus goes on to the active child unless it is hidden: a child
      // being destroyed is hidden first and hands the focus to the client,
      // which keeps it when no other child becomes active.
      ClientState* state = StateOf(hwnd);
      if (state && IsChildOfClient(hwnd, state->active) && IsWindowVisible(state->active))
        SetFocus(state->active);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace win::detail

LRESULT DefFrameProcW(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!mdiClient || !IsWindow(mdiClient)) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_SIZE: {
      RECT r{};
      GetClientRect(hwnd, &r);
      // The client fills the frame's whole client area; its own WM_SIZE then refits a maximised
      // child.
      MoveWindow(mdiClient, 0, 0, r.right, r.bottom, TRUE);
      return 0;
    }
    case WM_SETFOCUS: {
      HWND active = reinterpret_cast<HWND>(SendMessageW(mdiClient, WM_MDIGETACTIVE, 0, 0));
      SetFocus(active ? active : mdiClient);
      return 0;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      for (HWND w : Children(mdiClient)) {
        // A zero lParam means a menu or accelerator, not a control. Children past the ninth match
        // as well, though the menu does not list them.
        if (GetDlgCtrlID(w) == id && lParam == 0) {
          Activate(mdiClient, w);
          return 0;
        }
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT DefMDIChildProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = GetParent(hwnd);
  // Under a parent that is no live MDI client, the window is treated as an ordinary one.
  if (!StateOf(client)) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off before
      // comparing.
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
          SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
          return 0;
        case SC_RESTORE:
          SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0);
          return 0;
        case SC_CLOSE:
          // Goes through WM_CLOSE, so the child's procedure can ask or refuse before it is
          // destroyed.
          SendMessageW(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_NEXTWINDOW:
          SendMessageW(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 0);
          return 0;
        case SC_PREVWINDOW:
          SendMessageW(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 1);
          return 0;
        default:
          return DefWindowProcW(hwnd, message, wParam, lParam);
      }
    case WM_CHILDACTIVATE:
      Activate(client, hwnd);
      return 0;
    case WM_MOUSEACTIVATE: {
      // The default's answer decides what happens to the click, so it is kept and returned after
      // the activation.
      const LRESULT r = DefWindowProcW(hwnd, message, wParam, lParam);
      Activate(client, hwnd);
      return r;
    }
    case WM_GETMINMAXINFO: {
      // Maximised, the child's client area is the client's.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (!info) return 0;
      const RECT r = MaximizedRect(client, hwnd);
      info->ptMaxPosition = POINT{r.left, r.top};
      info->ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
      // The tracking limit is raised where needed, as it would otherwise cut the maximised size,
      // which exceeds the client area by the frame.
      info->ptMaxTrackSize.x = std::max(info->ptMaxTrackSize.x, info->ptMaxSize.x);
      info->ptMaxTrackSize.y = std::max(info->ptMaxTrackSize.y, info->ptMaxSize.y);
      return 0;
    }
    case WM_DESTROY:
      // The order matters: the list is built last, from the new active child and the new ids. The
      // leaving child is still among the children and shares its id with the renumbered one, so it
      // is named to be left out.
      HandOnActivation(client, hwnd);
      RenumberAfter(client, hwnd);
      RefreshWindowList(client, hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
      // The window menu shows the new title.
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      // Runs after the default has stored the text, because the list reads the title back from the
      // window.
      RefreshWindowList(client);
      return result;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}
