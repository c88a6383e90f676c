// Standard scroll bars and the drawing of the non-client area.
#include "win/ScrollBar.h"

#include <algorithm>
#include <functional>

#include "GdiObjects.h"
#include "ScrollBarParts.h"
#include "WindowManager.h"
#include "win/Font.h"
#include "win/Menu.h"
#include "win/Paint.h"

namespace win::detail {

namespace {

// The shortest thumb in pixels, unless the track itself is shorter.
constexpr int kMinThumb = 8;

DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The last position that still fills a page: 0..99 with page 10 gives 99 - 9 = 90. Pages 0 and 1
// both give the maximum itself.
int MaxPos(const ScrollState& s) {
  return std::max(s.min, s.max - std::max<int>(static_cast<int>(s.page) - 1, 0));
}

// The page must be smaller than the number of positions: for 0..99 a page of 99 scrolls and one of
// 100 does not.
bool CanScroll(const ScrollState& s) {
  return s.max > s.min &&
         (s.page == 0 || static_cast<long long>(s.page) <= static_cast<long long>(s.max) - s.min);
}

// A bar's place in the window's client coordinates.
RECT BarRect(const Window& w, int bar) {
  RECT client = ClientRectOf(w);
  if (bar == SB_VERT)
    return RECT{client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
  return RECT{0, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

// Clips to the pixmap first, because the row writes below have no bounds check.
void Fill(Pixmap& p, RECT r, COLORREF colour) {
  RECT bounds{0, 0, p.width, p.height};
  if (!IntersectRect(&r, &r, &bounds)) return;
  uint32_t v = ToPixel(colour);
  for (int y = r.top; y < r.bottom; ++y) std::fill(p.Row(y) + r.left, p.Row(y) + r.right, v);
}

void Frame(Pixmap& p, RECT r, COLORREF colour) {
  Fill(p, RECT{r.left, r.top, r.right, r.top + 1}, colour);
  Fill(p, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
  Fill(p, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
  Fill(p, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
}

// Gives null for an unknown bar, and for SB_CTL on a window that is not a scroll-bar control, so
// callers need only one test.
std::shared_ptr<Window> Bar(HWND hwnd, int bar) {
  if (bar == SB_CTL) return IsScrollBarControl(hwnd) ? FindWindow(hwnd) : nullptr;
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  return FindWindow(hwnd);
}

// A scroll-bar control shows its new state at the next paint.
void RedrawControl(HWND hwnd, BOOL redraw) {
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

int ScrollMaxPos(const ScrollState& s) { return MaxPos(s); }

// With length 200 and arrows of 16 the track is 168. For a range of 0..99 and page 10 the thumb is
// 168 * 10 / 100 = 16 long, and position 45 of at most 90 puts its start at 16 + 152 * 45 / 90 =
// 92.
BarLayout LayOutBar(const ScrollState& s, const RECT& r, bool vertical) {
  BarLayout l{};
  l.length = vertical ? r.bottom - r.top : r.right - r.left;
  // A bar too short for two full arrows is split between them: at length 20 each gets 10 and the
  // track is 0.
  l.arrow = std::max(
      0, std::min(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL),
                  l.length / 2));
  const int track = l.length - 2 * l.arrow;
  const long long range = static_cast<long long>(s.max) - s.min + 1;
  const int thumb =
      s.page ? static_cast<int>(track * static_cast<long long>(s.page) / std::max(1LL, range))
             : GetSystemMetrics(SM_CYVTHUMB);
  // The lower bound is itself limited to the track, since std::clamp needs its low bound not to
  // exceed its high one. A track of 5 gives a thumb of 5.
  l.thumbLength = std::clamp(thumb, std::min(kMinThumb, std::max(track, 0)), std::max(track, 0));
  // In 64 bits: a range from INT_MIN to INT_MAX spans more than an int.
  const long long span = static_cast<long long>(MaxPos(s)) - s.min;
  l.thumbStart =
      l.arrow + (span > 0 ? static_cast<int>(static_cast<long long>(track - l.thumbLength) *
                                             (static_cast<long long>(s.pos) - s.min) / span)
                          : 0);
  return l;
}

// Each part includes its start but not its end. In the layout of 200 with its thumb at 92 and 16
// long, 16 to 91 is page up, 92 to 107 the thumb and 108 to 183 page down.
int BarPartAt(const BarLayout& l, int at) {
  if (at < l.arrow) return SB_LINEUP;
  if (at >= l.length - l.arrow) return SB_LINEDOWN;
  if (at < l.thumbStart) return SB_PAGEUP;
  if (at >= l.thumbStart + l.thumbLength) return SB_PAGEDOWN;
  return SB_THUMBPOSITION;
}

// Draws only through fill, so the same code serves a window's surface here and a device context in
// the scroll-bar control.
void DrawBar(const ScrollState& s, const RECT& r, bool vertical, bool disabled,
             const std::function<void(const RECT&, COLORREF)>& fill) {
  fill(r, GetSysColor(COLOR_SCROLLBAR));
  const BarLayout l = LayOutBar(s, r, vertical);
  auto part = [&](int start, int length) {
    return vertical ? RECT{r.left, r.top + start, r.right, r.top + start + length}
                    : RECT{r.left + start, r.top, r.left + start + length, r.bottom};
  };
  // A disabled bar, or one whose range cannot scroll, shows its arrows
  // without a thumb.
  const int boxes = disabled || MaxPos(s) <= s.min ? 2 : 3;
  // The thumb comes last so that a count of 2 leaves it out.
  const RECT parts[3] = {part(0, l.arrow), part(l.length - l.arrow, l.arrow),
                         part(l.thumbStart, l.thumbLength)};
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  for (int i = 0; i < boxes; ++i) {
    const RECT box = parts[i];
    if (IsRectEmpty(&box)) continue;
    fill(box, GetSysColor(COLOR_BTNFACE));
    fill(RECT{box.left, box.top, box.right, box.top + 1}, shadow);
    fill(RECT{box.left, box.bottom - 1, box.right, box.bottom}, shadow);
    fill(RECT{box.left, box.top, box.left + 1, box.bottom}, shadow);
    fill(RECT{box.right - 1, box.top, box.right, box.bottom}, shadow);
  }
}

// The texts of the menu bar's items, left to right in the strip (window
// coordinates): each in the menu font with its mnemonic underlined and a
// margin of kMenuBarItemMargin on either side; a separator takes no room.
void DrawMenuBarItems(HWND hwnd, HMENU menu, const RECT& strip) {
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
  int x = strip.left;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count && x < strip.right; ++i) {
    char16_t text[256]{};
    const int length = GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    // An item without text, such as a separator, is skipped without moving x.
    if (length <= 0) continue;
    RECT measure{0, 0, 0, 0};
    DrawTextW(dc, text, length, &measure, DT_SINGLELINE | DT_CALCRECT);
    RECT item{x, strip.top, x + measure.right + 2 * kMenuBarItemMargin, strip.bottom};
    DrawTextW(dc, text, length, &item, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    x = item.right;
  }
  // The old font goes back in before the device context is released.
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd, dc);
}

// Paints straight into the root window's surface, offset to where this window lies in it. The
// dirty flag is cleared even when nothing can be drawn, so the callers here test IsReallyVisible
// first and leave it set for a hidden window.
void DrawNonClient(Window& w) {
  w.frameDirty = false;
  auto root = FindWindow(RootOf(w.hwnd));
  if (!root || !root->surface || !IsReallyVisible(w.hwnd)) return;
  Pixmap& p = *root->surface;
  POINT clientOrigin = ClientOriginInSurface(w);
  RECT insets = InsetsOf(w);
  RECT client = ClientRectOf(w);
  // The outer rectangle is rebuilt from the client area by adding the insets on each side.
  RECT window{clientOrigin.x - insets.left, clientOrigin.y - insets.top,
              clientOrigin.x + client.right + insets.right,
              clientOrigin.y + client.bottom + insets.bottom};
  if (insets.left + insets.top + insets.right + insets.bottom == 0) return;
  RECT inner = window;
  if (w.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
    // The frame's ring only: the client area keeps what the window painted.
    const RECT inside{clientOrigin.x, clientOrigin.y, clientOrigin.x + client.right,
                      clientOrigin.y + client.bottom};
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The top and bottom strips span the full width and the sides fill only the height between
    // them, so the client area is not touched.
    Fill(p, RECT{window.left, window.top, window.right, inside.top}, face);
    Fill(p, RECT{window.left, inside.bottom, window.right, window.bottom}, face);
    Fill(p, RECT{window.left, inside.top, inside.left, inside.bottom}, face);
    Fill(p, RECT{inside.right, inside.top, window.right, inside.bottom}, face);
    Frame(p, window, GetSysColor(COLOR_WINDOWFRAME));
  }
  // WS_CAPTION consists of two bits, one of them WS_BORDER, so a plain non-zero test would give
  // every bordered window a caption.
  if ((w.style & WS_CAPTION) == WS_CAPTION) {
    // The left inset also counts the sunken client edge, which is not part of the outer frame.
    int frame = insets.left - ((w.exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0);
    bool active = GetActiveWindow() == RootOf(w.hwnd);
    Fill(p,
         RECT{inner.left + frame, inner.top + frame, inner.right - frame,
              inner.top + frame + GetSystemMetrics(SM_CYCAPTION)},
         GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  }
  if (w.menu && !(w.style & WS_CHILD)) {
    // The menu bar's strip, right above the client area, with the menu's
    // items side by side.
    Fill(p,
         RECT{clientOrigin.x, clientOrigin.y - GetSystemMetrics(SM_CYMENU),
              clientOrigin.x + client.right, clientOrigin.y},
         GetSysColor(COLOR_MENU));
    // The items are drawn through the window's own device context, whose origin is the window's
    // corner, hence insets here and clientOrigin for the fill above.
    DrawMenuBarItems(w.hwnd, w.menu,
                     RECT{insets.left, insets.top - GetSystemMetrics(SM_CYMENU),
                          insets.left + client.right, insets.top});
  }
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (!(w.style & StyleOf(bar))) continue;
    RECT r = BarRect(w, bar);
    // BarRect works in client coordinates; this moves the bar to its place in the root's surface.
    OffsetRect(&r, clientOrigin.x, clientOrigin.y);
    DrawBar(w.scroll[bar], r, bar == SB_VERT, w.scroll[bar].disabledArrows == ESB_DISABLE_BOTH,
            [&p](const RECT& box, COLORREF colour) { Fill(p, box, colour); });
  }
  // Each bar stops at the client area's edge, so with both present a square between their ends
  // belongs to neither.
  if ((w.style & WS_HSCROLL) && (w.style & WS_VSCROLL)) {
    RECT corner{client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
                client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    OffsetRect(&corner, clientOrigin.x, clientOrigin.y);
    Fill(p, corner, GetSysColor(COLOR_BTNFACE));
  }
}

// Sends one scroll code for the part hit and then SB_ENDSCROLL. It does not move the bar: the
// window's handler has to set the new position.
void ClickScrollBar(HWND hwnd, int hit, POINT screen) {
  auto w = FindWindow(hwnd);
  if (!w) return;
  int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  if (w->scroll[bar].disabledArrows == ESB_DISABLE_BOTH) return;
  POINT p = screen;
  ScreenToClient(hwnd, &p);
  RECT r = BarRect(*w, bar);
  const BarLayout l = LayOutBar(w->scroll[bar], r, bar == SB_VERT);
  const int code = BarPartAt(l, bar == SB_VERT ? p.y - r.top : p.x - r.left);
  UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  // The message carries only 16 bits: position 70000 arrives as 4464. GetScrollInfo returns the
  // full value.
  WPARAM position = code == SB_THUMBPOSITION ? static_cast<WORD>(w->scroll[bar].pos) : 0;
  SendMessageW(hwnd, message, MAKEWPARAM(code, position), 0);
  SendMessageW(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

}  // namespace win::detail

using namespace win::detail;

// Applies range, then page, then position, because each limits the next, and returns the position
// that results. With 0..99 and page 10, asking for 95 gives 90. The position is clamped even when
// only the range or page was set.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  auto w = Bar(hwnd, bar);
  if (!w || !info) return 0;
  ScrollState& s = w->scroll[bar];
  if (info->fMask & SIF_RANGE) {
    s.min = info->nMin;
    // A maximum below the minimum collapses the range to the minimum alone.
    s.max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) s.page = info->nPage;
  // The page is cut to the number of positions, so 0..9 with page 50 keeps 10. The count is taken
  // in 64 bits because the widest int range would overflow.
  long long span = static_cast<long long>(s.max) - s.min + 1;
  if (static_cast<long long>(s.page) > span) s.page = static_cast<UINT>(span);
  if (info->fMask & SIF_POS) s.pos = info->nPos;
  s.pos = std::clamp(s.pos, s.min, MaxPos(s));
  if (bar == SB_CTL) {
    // A control never hides itself: a range that cannot scroll shows no
    // thumb, and with SIF_DISABLENOSCROLL disables the bar.
    if ((info->fMask & SIF_DISABLENOSCROLL) && !CanScroll(s))
      EnableScrollBar(hwnd, SB_CTL, ESB_DISABLE_BOTH);
    RedrawControl(hwnd, redraw);
    return s.pos;
  }
  bool visible = (w->style & StyleOf(bar)) != 0;
  // SIF_DISABLENOSCROLL keeps a bar that is already visible but does not bring back a hidden one.
  bool wanted = CanScroll(s) || ((info->fMask & SIF_DISABLENOSCROLL) && visible);
  if (wanted != visible) {
    // The two states differ here, so flipping the bit sets the wanted one. Showing or hiding a bar
    // resizes the client area, which is why this goes beyond a redraw.
    w->style ^= StyleOf(bar);
    ClientAreaChanged(hwnd);
  } else if (redraw) {
    w->frameDirty = true;
    if (IsReallyVisible(hwnd)) DrawNonClient(*w);
  } else {
    // Without a redraw the bar is only marked, and the new state stays undrawn for now.
    w->frameDirty = true;
  }
  return s.pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  auto w = Bar(hwnd, bar);
  if (!w || !info) return FALSE;
  const ScrollState& s = w->scroll[bar];
  // Only the fields named in fMask are written; the others keep the caller's values.
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.page;
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  // Only a control keeps a separate drag position; a window's own bars report their current one.
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = bar == SB_CTL ? s.trackPos : s.pos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  auto w = Bar(hwnd, bar);
  if (!w) return 0;
  int old = w->scroll[bar].pos;
  // The mask names the position alone, so the zeros for range and page are ignored. SetScrollInfo
  // clamps the value, while the caller gets the position from before the change.
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  auto w = Bar(hwnd, bar);
  return w ? w->scroll[bar].pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  if (!Bar(hwnd, bar)) return FALSE;
  // Page and position are not in the mask and are kept, though SetScrollInfo may cut them to fit
  // the new range.
  SCROLLINFO info{sizeof info, SIF_RANGE, min, max, 0, 0, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  auto w = Bar(hwnd, bar);
  if (!w || !min || !max) return FALSE;
  *min = w->scroll[bar].min;
  *max = w->scroll[bar].max;
  return TRUE;
}

// For a control this shows or hides the window itself. For a window's own bars it changes only the
// style bits, and a later SetScrollInfo decides visibility afresh from the range and page.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) {
    if (!IsScrollBarControl(hwnd)) return FALSE;
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  auto w = FindWindow(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)) return FALSE;
  DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : StyleOf(bar);
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  // The client area is recomputed only when a bit really changed.
  if (style != w->style) {
    w->style = style;
    ClientAreaChanged(hwnd);
  }
  return TRUE;
}

// Returns TRUE only if some bar's arrows changed, so repeating a call gives FALSE and draws
// nothing.
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (bar == SB_CTL) {
    auto w = Bar(hwnd, SB_CTL);
    if (!w || w->scroll[SB_CTL].disabledArrows == (arrows & ESB_DISABLE_BOTH)) return FALSE;
    w->scroll[SB_CTL].disabledArrows = arrows & ESB_DISABLE_BOTH;
    // Both arrows off disables the control's window as well, so it takes
    // neither the mouse nor the focus; any arrow on enables it again.
    EnableWindow(hwnd, (arrows & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
  }
  auto w = FindWindow(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)) return FALSE;
  BOOL changed = FALSE;
  for (int one : {SB_HORZ, SB_VERT}) {
    if (bar != SB_BOTH && static_cast<int>(bar) != one) continue;
    ScrollState& s = w->scroll[one];
    if (s.disabledArrows == (arrows & ESB_DISABLE_BOTH)) continue;
    s.disabledArrows = arrows & ESB_DISABLE_BOTH;
    changed = TRUE;
  }
  // Both bars are updated before this, so SB_BOTH needs only one redraw.
  if (changed) {
    w->frameDirty = true;
    if (IsReallyVisible(hwnd)) DrawNonClient(*w);
  }
  return changed;
}

// Gives 0 both when the arrows are enabled and when there is no such bar.
UINT BwScrollBarDisabledArrows(HWND hwnd, int bar) {
  auto w = Bar(hwnd, bar);
  if (!w) return 0;
  return w->scroll[bar].disabledArrows;
}
