// The status bar window (see win/StatusBar.h).
#include "win/StatusBar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "win/Font.h"
#include "win/FrameControls.h"
#include "win/Gdi.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/ToolTip.h"

namespace {

// One field of the bar. right is its right edge in client coordinates; a negative value means the
// bar's own right edge.
struct Part {
  int right;
  std::u16string text;
};

// The state of one bar, owned by its window from WM_NCCREATE to WM_NCDESTROY. It starts with a
// single part across the bar. The simple text is kept apart from the parts, so switching modes
// loses neither.
struct StatusBar {
  std::vector<Part> parts{{-1, u""}};
  bool simple = false;
  std::u16string simpleText;
  // The text of part number (SB_SIMPLEID: the simple text); null when the
  // bar has no such part.
  std::u16string* TextOf(size_t part) {
    if (part == SB_SIMPLEID) return &simpleText;
    return part < parts.size() ? &parts[part].text : nullptr;
  }
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it, hence the
// checks in StatusBarProc.
StatusBar* StateOf(HWND hwnd) { return reinterpret_cast<StatusBar*>(GetWindowLongPtrW(hwnd, 0)); }

// Takes the full width of the parent's client area at its bottom. If the move itself brings
// another WM_SIZE, the same rectangle comes out again, so the bar settles.
void PlaceAtBottom(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  RECT client{};
  if (!parent || !GetClientRect(parent, &client)) return;
  MoveWindow(hwnd, 0, client.bottom - kStatusBarHeight, client.right, kStatusBarHeight, TRUE);
}

// Draws the parts from left to right, each starting 2 pixels after the one before. Right edges
// 100, 200 and -1 give boxes 0 to 100, 102 to 200, and 202 to the client's right edge.
void Paint(HWND hwnd, const StatusBar& s) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  // Simple mode shows its one text as a single part across the bar.
  const std::vector<Part> simple{{-1, s.simpleText}};
  int left = 0;
  for (const Part& part : s.simple ? simple : s.parts) {
    RECT box{left, 2, part.right < 0 ? client.right : part.right, client.bottom};
    // A part whose edge does not lie beyond its start is not drawn, as happens to a second part
    // reaching to the end of the bar.
    if (box.right > box.left) {
      DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
      RECT text{box.left + 3, box.top, box.right - 3, box.bottom};
      DrawTextW(dc, part.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    left = box.right + 2;
  }
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

LRESULT StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StatusBar* s = StateOf(hwnd);
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new StatusBar));
      return TRUE;
    case WM_NCDESTROY:
      delete s;
      // Cleared so that a later message does not find the deleted state.
      SetWindowLongPtrW(hwnd, 0, 0);
      return 0;
    case WM_CREATE:
    case WM_SIZE:
      // The parent passes its WM_SIZE on; the bar takes its place again.
      PlaceAtBottom(hwnd);
      return 0;
    case WM_PAINT:
      if (s) Paint(hwnd, *s);
      return 0;
    case SB_SETPARTS: {
      const auto* rights = reinterpret_cast<const int*>(lParam);
      const int count = static_cast<int>(wParam);
      // A refused call leaves the present parts as they were.
      if (!s || !rights || count < 1 || count > kStatusBarMaxParts) return FALSE;
      // Parts that remain keep their texts, those beyond the new count lose them, and added ones
      // start empty.
      s->parts.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) s->parts[static_cast<size_t>(i)].right = rights[i];
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      if (!s) return 0;
      auto* rights = reinterpret_cast<int*>(lParam);
      const int room = std::min(static_cast<int>(wParam), static_cast<int>(s->parts.size()));
      for (int i = 0; rights && i < room; ++i) rights[i] = s->parts[static_cast<size_t>(i)].right;
      // The full number of parts is returned even when fewer edges were copied, so a caller can
      // pass null first to learn the size it needs.
      return static_cast<LRESULT>(s->parts.size());
    }
    case SB_SIMPLE: {
      if (!s) return 0;
      const bool simple = wParam != 0;
      if (simple != s->simple) {
        s->simple = simple;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case SB_ISSIMPLE:
      return s && s->simple ? TRUE : FALSE;
    case SB_SETTEXTW: {
      // The low byte of wParam names the part; the bits above it are ignored.
      std::u16string* target = s ? s->TextOf(LOBYTE(LOWORD(wParam))) : nullptr;
      if (!target) return FALSE;
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      *target = text ? text : u"";
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETTEXTLENGTHW:
    case SB_GETTEXTW: {
      const std::u16string* found = s ? s->TextOf(LOBYTE(LOWORD(wParam))) : nullptr;
      if (!found) return 0;
      const std::u16string& text = *found;
      // The buffer must hold the text and its terminator, one unit more than SB_GETTEXTLENGTHW
      // returns. No size comes with the message, so nothing is cut short.
      if (message == SB_GETTEXTW && lParam) {
        auto* out = reinterpret_cast<LPWSTR>(lParam);
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = u'\0';
      }
      return static_cast<LRESULT>(text.size());
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Can be called repeatedly: once the class exists, the call returns early.
void RegisterStatusBarClass() {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(nullptr, STATUSCLASSNAMEW, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = StatusBarProc;
  // Room for the one pointer that StateOf reads at offset 0.
  wc.cbWndExtra = sizeof(void*);
  // The module is found from this function's own address, so the class belongs to the module
  // holding its window procedure.
  wc.hInstance = BwModuleFromAddress(reinterpret_cast<const void*>(&RegisterStatusBarClass));
  wc.lpszClassName = STATUSCLASSNAMEW;
  RegisterClassExW(&wc);
}
