// The scroll control (see bwctrl/CtlScroll.h).
#include "bwctrl/CtlScroll.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"

namespace {

constexpr char16_t kScrollClass[] = u"BwCtlScroll";
// Also the thumb's length when no page is set.
constexpr int kMinThumb = 8;

// One record per control, owned by its window through GWLP_USERDATA: CtlCreate attaches it and
// WM_NCDESTROY deletes it. pos is the settled position; trackPos and grabOffset matter only during
// a drag.
struct ScrollControl {
  bool vertical = false;
  int min = 0;
  int max = 0;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool dragging = false;
  int grabOffset = 0;
};

// Where the parts lie along the control, in pixels from its start.
struct ScrollLayout {
  int length = 0;
  int arrow = 0;       // the length of an arrow or a page button
  int trackEnd = 0;    // the track runs from arrow to trackEnd
  int thumbStart = 0;  // thumbStart and thumbLength lie on the track
  int thumbLength = 0;
};

enum class ScrollPart { kLineUp, kPageUp, kThumb, kPageDown, kLineDown, kPagePrev, kPageNext };

ScrollControl* StateOf(HWND hwnd) {
  // The class name is compared first because another window's user data would be misread as a
  // ScrollControl.
  WCHAR name[32]{};
  if (!IsWindow(hwnd) || GetClassNameW(hwnd, name, 32) == 0 ||
      std::u16string_view(name) != kScrollClass) {
    return nullptr;
  }
  return reinterpret_cast<ScrollControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The last position that still shows a full page: range 0 to 99 with page 10 gives 90. Pages 0 and
// 1 both allow the maximum itself, and the result never falls below min.
int MaxPos(const ScrollControl& s) {
  return std::max(s.min, s.max - std::max<int>(static_cast<int>(s.page) - 1, 0));
}

ScrollLayout LayoutOf(HWND hwnd, const ScrollControl& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  ScrollLayout l;
  l.length = s.vertical ? client.bottom : client.right;
  const int thickness = s.vertical ? client.right : client.bottom;
  const int parts = s.vertical ? 4 : 2;  // arrows, and the page buttons of a vertical control
  // Dividing by one more than the number of buttons leaves the track at least one share. A
  // vertical control 16 wide and 200 high gets arrows of 16 and a track from 16 to 152; at 50 high
  // the arrows shrink to 10 and the track runs from 10 to 20.
  l.arrow = std::min(thickness, l.length / (parts + 1));
  l.trackEnd = l.length - (parts - 1) * l.arrow;
  const int track = std::max(l.trackEnd - l.arrow, 0);
  // Computed in 64 bits because a range across all int values would overflow.
  const long long range = static_cast<long long>(s.max) - s.min + 1;
  // The thumb is to the track as the page is to the range: track 136, page 10 and range 100 give
  // 13 pixels.
  const int thumb =
      s.page ? static_cast<int>(track * static_cast<long long>(s.page) / std::max(1LL, range))
             : kMinThumb;
  // std::clamp needs its lower bound not above the upper one, hence the inner minimum; on a track
  // shorter than kMinThumb the thumb fills it.
  l.thumbLength = std::clamp(thumb, std::min(kMinThumb, track), track);
  const int span = MaxPos(s) - s.min;
  // The position is scaled onto the room the thumb leaves: with that track and thumb, position 45
  // of 90 starts at 16 + 123 * 45 / 90 = 77.
  l.thumbStart =
      l.arrow + (span > 0 ? static_cast<int>(static_cast<long long>(track - l.thumbLength) *
                                             (s.pos - s.min) / span)
                          : 0);
  return l;
}

// The tests run from the start of the control onwards, each relying on the ones before it. On a
// horizontal control everything behind the track is the end arrow.
ScrollPart PartAt(const ScrollControl& s, const ScrollLayout& l, int at) {
  if (at < l.arrow) return ScrollPart::kLineUp;
  if (at < l.thumbStart) return ScrollPart::kPageUp;
  if (at < l.thumbStart + l.thumbLength) return ScrollPart::kThumb;
  if (at < l.trackEnd) return ScrollPart::kPageDown;
  if (at < l.trackEnd + l.arrow || !s.vertical) return ScrollPart::kLineDown;
  return at < l.trackEnd + 2 * l.arrow ? ScrollPart::kPagePrev : ScrollPart::kPageNext;
}

int CodeOf(ScrollPart part) {
  switch (part) {
    case ScrollPart::kLineUp:
      return SB_LINEUP;
    case ScrollPart::kPageUp:
      return SB_PAGEUP;
    case ScrollPart::kPageDown:
      return SB_PAGEDOWN;
    case ScrollPart::kLineDown:
      return SB_LINEDOWN;
    case ScrollPart::kPagePrev:
      return CTLN_PAGEPREV;
    case ScrollPart::kPageNext:
      return CTLN_PAGENEXT;
    case ScrollPart::kThumb:
      break;
  }
  return SB_THUMBPOSITION;
}

void Notify(HWND hwnd, const ScrollControl& s, int code, int position) {
  // wParam has only 16 bits for the position, so 70000 arrives as 4464. The full value can be read
  // with CtlGetItemInfo during the message.
  SendMessageW(GetParent(hwnd), s.vertical ? WM_VSCROLL : WM_HSCROLL,
               MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(hwnd));
}

int AlongControl(const ScrollControl& s, LPARAM point) {
  // The coordinates are signed, since a captured mouse can be left of or above the control.
  return s.vertical ? GET_Y_LPARAM(point) : GET_X_LPARAM(point);
}

// The position whose thumb starts where the dragged thumb now starts.
int PositionForThumb(const ScrollControl& s, const ScrollLayout& l, int thumbStart) {
  const int room = l.trackEnd - l.arrow - l.thumbLength;
  // The thumb fills the track, so there is nothing to divide by.
  if (room <= 0) return s.min;
  const long long offset = std::clamp(thumbStart - l.arrow, 0, room);
  // Reverses the scaling in LayoutOf: with room 123 and last position 90, a thumb moved 41 pixels
  // gives 30. The clamp above holds drags past either end at the first or last position.
  return s.min + static_cast<int>(offset * (MaxPos(s) - s.min) / room);
}

void Paint(HWND hwnd, const ScrollControl& s) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_SCROLLBAR));
  const ScrollLayout l = LayoutOf(hwnd, s);
  auto part = [&](int start, int length) {
    return s.vertical ? RECT{0, start, client.right, start + length}
                      : RECT{start, 0, start + length, client.bottom};
  };
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  HBRUSH edge = GetSysColorBrush(COLOR_BTNSHADOW);
  auto box = [&](const RECT& r) {
    FillRect(dc, &r, face);
    FrameRect(dc, &r, edge);
  };
  box(part(0, l.arrow));
  box(part(l.trackEnd, l.arrow));
  if (s.vertical) {
    box(part(l.trackEnd + l.arrow, l.arrow));
    box(part(l.trackEnd + 2 * l.arrow, l.arrow));
  }
  if (l.thumbLength > 0) box(part(l.thumbStart, l.thumbLength));
  EndPaint(hwnd, &paint);
}

void OnButtonDown(HWND hwnd, ScrollControl& s, LPARAM point) {
  const ScrollLayout l = LayoutOf(hwnd, s);
  const int at = AlongControl(s, point);
  const ScrollPart part = PartAt(s, l, at);
  if (part == ScrollPart::kThumb) {
    s.dragging = true;
    // Remembering where the thumb was gripped keeps it from jumping to the pointer: a press at 80
    // on a thumb starting at 77 stores 3.
    s.grabOffset = at - l.thumbStart;
    // A release without any move then settles on the old position.
    s.trackPos = s.pos;
    SetCapture(hwnd);
    return;
  }
  // Arrows, track and page buttons leave pos alone; the parent decides on the new position and
  // sets it with CtlSetItemInfo.
  Notify(hwnd, s, CodeOf(part), 0);
  Notify(hwnd, s, SB_ENDSCROLL, 0);
}

void OnMouseMove(HWND hwnd, ScrollControl& s, LPARAM point) {
  if (!s.dragging) return;
  const ScrollLayout l = LayoutOf(hwnd, s);
  s.trackPos = PositionForThumb(s, l, AlongControl(s, point) - s.grabOffset);
  Notify(hwnd, s, SB_THUMBTRACK, s.trackPos);
}

void OnButtonUp(HWND hwnd, ScrollControl& s) {
  if (!s.dragging) return;
  // The drag is ended and pos settled before the capture is released and the parent is told, so a
  // parent asking for the values inside SB_THUMBPOSITION gets the final ones.
  s.dragging = false;
  s.pos = s.trackPos;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (GetCapture() == hwnd) ReleaseCapture();
  Notify(hwnd, s, SB_THUMBPOSITION, s.pos);
  Notify(hwnd, s, SB_ENDSCROLL, 0);
}

LRESULT ScrollProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null while the window is being created, because CtlCreate attaches the state only afterwards;
  // every case below has to allow for that.
  auto* s = reinterpret_cast<ScrollControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_NCDESTROY:
      // Cleared before the delete so that no later message finds a dangling pointer.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      delete s;
      break;
    case WM_PAINT:
      if (!s) break;
      Paint(hwnd, *s);
      return 0;
    case WM_LBUTTONDOWN:
      if (s) OnButtonDown(hwnd, *s, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (s) OnMouseMove(hwnd, *s, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (s) OnButtonUp(hwnd, *s);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window drops the drag without a notification, and pos keeps
      // its value from before.
      if (s) s->dragging = false;
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterScrollClass() {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(nullptr, kScrollClass, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ScrollProc;
  wc.lpszClassName = kScrollClass;
  RegisterClassExW(&wc);
}

}  // namespace

HWND CtlCreate(DWORD style, int x, int y, int width, int height, HWND parent, UINT id) {
  RegisterScrollClass();
  constexpr DWORD kControlStyles = 0xFFFF;
  HWND hwnd =
      CreateWindowExW(0, kScrollClass, u"", WS_CHILD | (style & ~kControlStyles), x, y, width,
                      height, parent, reinterpret_cast<HMENU>(uintptr_t{id}), nullptr, nullptr);
  if (!hwnd) return nullptr;
  auto state = std::make_unique<ScrollControl>();
  state->vertical = (style & CTLS_VERT) != 0;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
  return hwnd;
}

BOOL CtlSetItemInfo(HWND control, const CTLITEMINFO* info, BOOL redraw) {
  ScrollControl* s = StateOf(control);
  if (!s || !info) return FALSE;
  if (info->fMask & CTLIF_RANGE) {
    s->min = info->nMin;
    s->max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & CTLIF_PAGE) s->page = info->nPage;
  if (info->fMask & CTLIF_POS) s->pos = info->nPos;
  // Runs even when no position was given, because a new range or page can strand the old one: at
  // 90 in 0 to 99, raising the page to 20 pulls it back to 80.
  s->pos = std::clamp(s->pos, s->min, MaxPos(*s));
  InvalidateRect(control, nullptr, TRUE);
  if (redraw) UpdateWindow(control);
  return TRUE;
}

BOOL CtlGetItemInfo(HWND control, CTLITEMINFO* info) {
  const ScrollControl* s = StateOf(control);
  if (!s || !info) return FALSE;
  if (info->fMask & CTLIF_RANGE) {
    info->nMin = s->min;
    info->nMax = s->max;
  }
  if (info->fMask & CTLIF_PAGE) info->nPage = s->page;
  if (info->fMask & CTLIF_POS) info->nPos = s->pos;
  // Outside a drag, trackPos may be left over from an earlier one, so pos is answered instead.
  if (info->fMask & CTLIF_TRACKPOS) info->nTrackPos = s->dragging ? s->trackPos : s->pos;
  return TRUE;
}
