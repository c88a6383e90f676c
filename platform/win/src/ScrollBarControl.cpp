// The scroll-bar control: a bar of its own as a child window.
#include "win/ScrollBarControl.h"

#include <algorithm>
#include <map>

#include "ScrollBarParts.h"
#include "StandardControls.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"

namespace win::detail {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;

// A press in progress: the part held, where the mouse is (along the bar)
// and, for the thumb, how far from the thumb's start it was grabbed.
struct Press {
  int part = SB_LINEUP;
  int at = 0;
  int grip = 0;
  bool repeating = false;
};

std::map<HWND, Press>& Presses() {
  static auto* presses = new std::map<HWND, Press>;
  return *presses;
}

bool IsVertical(HWND hwnd) {
  return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & SBS_VERT) != 0;
}

bool IsDisabled(const Window& w) {
  return (w.style & WS_DISABLED) || w.scroll[SB_CTL].disabledArrows == ESB_DISABLE_BOTH;
}

RECT BarOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

int Along(HWND hwnd, LPARAM lParam) {
  return IsVertical(hwnd) ? static_cast<short>(HIWORD(lParam)) : static_cast<short>(LOWORD(lParam));
}

// Sends a scroll code to the parent; false when the parent destroyed the
// bar meanwhile.
bool Notify(HWND hwnd, int code, int position = 0) {
  const UINT message = IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  SendMessageW(GetParent(hwnd), message, MAKEWPARAM(code, static_cast<WORD>(position)),
               reinterpret_cast<LPARAM>(hwnd));
  return IsWindow(hwnd) != FALSE;
}

// The state drawn: while the thumb is dragged it sits at the track position.
ScrollState Shown(const Window& w) {
  ScrollState s = w.scroll[SB_CTL];
  auto press = Presses().find(w.hwnd);
  if (press != Presses().end() && press->second.part == SB_THUMBPOSITION) s.pos = s.trackPos;
  return s;
}

// Whether the held part is still under the mouse: an arrow while the mouse
// is on it, a page part while the mouse is on that side of the thumb.
bool StillOnPart(const Window& w, const Press& press) {
  const BarLayout l = LayOutBar(Shown(w), BarOf(w.hwnd), IsVertical(w.hwnd));
  switch (press.part) {
    case SB_LINEUP:
    case SB_LINEDOWN:
      return BarPartAt(l, press.at) == press.part;
    case SB_PAGEUP:
      return press.at >= l.arrow && press.at < l.thumbStart;
    case SB_PAGEDOWN:
      return press.at >= l.thumbStart + l.thumbLength && press.at < l.length - l.arrow;
    default:
      return false;
  }
}

// The position the thumb's start at offset start stands for.
int PositionAt(const Window& w, int start) {
  const ScrollState& s = w.scroll[SB_CTL];
  const BarLayout l = LayOutBar(s, BarOf(w.hwnd), IsVertical(w.hwnd));
  const int room = l.length - 2 * l.arrow - l.thumbLength;
  const long long span = static_cast<long long>(ScrollMaxPos(s)) - s.min;
  if (room <= 0 || span <= 0) return s.min;
  const long long offset = std::clamp(start - l.arrow, 0, room);
  return static_cast<int>(s.min + (offset * span + room / 2) / room);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (auto w = FindWindow(hwnd)) {
    DrawBar(Shown(*w), BarOf(hwnd), IsVertical(hwnd), IsDisabled(*w),
            [dc](const RECT& box, COLORREF colour) {
              HBRUSH brush = CreateSolidBrush(colour);
              FillRect(dc, &box, brush);
              DeleteObject(brush);
            });
  }
  EndPaint(hwnd, &ps);
}

void ButtonDown(HWND hwnd, LPARAM lParam) {
  auto w = FindWindow(hwnd);
  if (!w || IsDisabled(*w)) return;
  Press press;
  press.at = Along(hwnd, lParam);
  const BarLayout l = LayOutBar(w->scroll[SB_CTL], BarOf(hwnd), IsVertical(hwnd));
  press.part = BarPartAt(l, press.at);
  if (press.part == SB_THUMBPOSITION && ScrollMaxPos(w->scroll[SB_CTL]) <= w->scroll[SB_CTL].min)
    return;
  press.grip = press.at - l.thumbStart;
  w->scroll[SB_CTL].trackPos = w->scroll[SB_CTL].pos;
  Presses()[hwnd] = press;
  SetCapture(hwnd);
  if (press.part == SB_THUMBPOSITION) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  if (!Notify(hwnd, press.part)) return;
  SetTimer(hwnd, kRepeatTimer, kScrollBarFirstDelay, nullptr);
}

void Repeat(HWND hwnd) {
  auto w = FindWindow(hwnd);
  auto press = Presses().find(hwnd);
  if (!w || press == Presses().end()) {
    KillTimer(hwnd, kRepeatTimer);
    return;
  }
  if (!press->second.repeating) {
    press->second.repeating = true;
    SetTimer(hwnd, kRepeatTimer, kScrollBarRepeatDelay, nullptr);
  }
  if (StillOnPart(*w, press->second)) Notify(hwnd, press->second.part);
}

void MouseMove(HWND hwnd, LPARAM lParam) {
  auto w = FindWindow(hwnd);
  auto press = Presses().find(hwnd);
  if (!w || press == Presses().end()) return;
  press->second.at = Along(hwnd, lParam);
  if (press->second.part != SB_THUMBPOSITION) return;
  const int position = PositionAt(*w, press->second.at - press->second.grip);
  if (position == w->scroll[SB_CTL].trackPos) return;
  w->scroll[SB_CTL].trackPos = position;
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, SB_THUMBTRACK, position);
}

// Ends a press: the release sends the closing codes, a lost capture only
// stops.
void EndPress(HWND hwnd, bool released) {
  auto press = Presses().find(hwnd);
  if (press == Presses().end()) return;
  const int part = press->second.part;
  Presses().erase(press);
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!released) return;
  if (part == SB_THUMBPOSITION) {
    auto w = FindWindow(hwnd);
    if (!w || !Notify(hwnd, SB_THUMBPOSITION, w->scroll[SB_CTL].trackPos)) return;
  }
  Notify(hwnd, SB_ENDSCROLL);
}

void KeyDown(HWND hwnd, WPARAM key) {
  auto w = FindWindow(hwnd);
  if (!w || IsDisabled(*w)) return;
  int code;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      code = SB_LINEUP;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      code = SB_LINEDOWN;
      break;
    case VK_PRIOR:
      code = SB_PAGEUP;
      break;
    case VK_NEXT:
      code = SB_PAGEDOWN;
      break;
    case VK_HOME:
      code = SB_TOP;
      break;
    case VK_END:
      code = SB_BOTTOM;
      break;
    default:
      return;
  }
  if (Notify(hwnd, code)) Notify(hwnd, SB_ENDSCROLL);
}

// SBS_LEFTALIGN / SBS_RIGHTALIGN (vertical) and SBS_TOPALIGN /
// SBS_BOTTOMALIGN (horizontal) give the bar the system's width along that
// edge of the rectangle it was created with.
void Align(HWND hwnd, const CREATESTRUCTW& create) {
  const DWORD style = static_cast<DWORD>(create.style);
  if (!(style & (SBS_LEFTALIGN | SBS_RIGHTALIGN))) return;
  int x = create.x, y = create.y, cx = create.cx, cy = create.cy;
  if (style & SBS_VERT) {
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    if (style & SBS_RIGHTALIGN) x += cx - width;
    cx = width;
  } else {
    const int height = GetSystemMetrics(SM_CYHSCROLL);
    if (style & SBS_BOTTOMALIGN) y += cy - height;
    cy = height;
  }
  SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool IsScrollBarControl(HWND hwnd) {
  auto w = FindWindow(hwnd);
  return w && w->cls && w->cls->standard && w->cls->proc == ScrollBarProc &&
         !(w->style & (SBS_SIZEBOX | SBS_SIZEGRIP));
}

LRESULT ScrollBarControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // A control's range starts empty.
      if (auto w = FindWindow(hwnd)) w->scroll[SB_CTL] = ScrollState{0, 0};
      Align(hwnd, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
      return 0;
    }
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      ButtonDown(hwnd, lParam);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(hwnd, lParam);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) Repeat(hwnd);
      return 0;
    case WM_LBUTTONUP:
      EndPress(hwnd, true);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) EndPress(hwnd, false);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, wParam);
      return 0;
    case WM_NCDESTROY:
      Presses().erase(hwnd);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win::detail
