/*
 * Lets the user drag an outline of the bar while the window itself stays where it is. WindowProc
 * feeds the mouse messages to the drag steps: the press asks the parent for a band and stores the
 * range, a move clamps a new rectangle into it, and release or cancelling goes through EndDrag,
 * which reports to the parent. The dragging bit in flags_ guards the steps after the press, and
 * ghost_ holds what is drawn now, so that it can be erased and compared.
 */
#include "SplitterBar.h"

#include <algorithm>

#include "win/Windows.h"
#include "zidu/Gdi.h"

namespace {

// The ghost's frame is as thick as the rectangle's smaller side, so the
// whole bar is filled.
SIZE GhostThickness(const RECT& r) {
  const LONG thickness = std::min(r.right - r.left, r.bottom - r.top);
  return SIZE{thickness, thickness};
}

}  // namespace

CSplitterBar::CSplitterBar() {
  // The bar takes the focus and the capture itself, only for a drag.
  StockPart().SetEventMask(kEventNoCaptureOrFocus);
}

CSplitterBar::~CSplitterBar() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

void CSplitterBar::SetMovesUpAndDown(BOOL upAndDown) {
  flags_ = upAndDown ? (flags_ | kMovesUpAndDown) : (flags_ & ~kMovesUpAndDown);
}

RECT CSplitterBar::WindowRectOnScreen() const {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  return r;
}

LRESULT CSplitterBar::Notify(UINT code, RECT* rect) {
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
  SplitterNotify notify{{m_hWnd, id, code}, rect};
  return ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notify));
}

void CSplitterBar::OnLeftButtonDown(LPARAM lParam) {
  RECT band{};
  Notify(kSplitterBandRequest, &band);
  // A range left from an earlier drag does not count: only this band does.
  rangeMin_ = rangeMax_ = 0;
  const RECT bar = WindowRectOnScreen();
  if (!::IsRectEmpty(&bar)) {
    if (MovesUpAndDown()) {
      if (band.top <= bar.top && band.bottom >= bar.bottom) {
        rangeMin_ = band.top;
        rangeMax_ = band.bottom;
        start_ = GET_Y_LPARAM(lParam);
      }
    } else if (band.left <= bar.left && band.right >= bar.right) {
      rangeMin_ = band.left;
      rangeMax_ = band.right;
      start_ = GET_X_LPARAM(lParam);
    }
  }
  if (rangeMin_ == rangeMax_) return;
  flags_ |= kDragging;
  ::SetFocus(m_hWnd);
  ::SetCapture(m_hWnd);
  // The first ghost lies exactly on the bar, so a release without a move compares equal in
  // OnLeftButtonUp and counts as cancelled.
  MoveGhost(bar);
}

void CSplitterBar::OnDragMove(LPARAM lParam) {
  RECT r = WindowRectOnScreen();
  if (MovesUpAndDown()) {
    const int height = r.bottom - r.top;
    // The window does not move during the drag, so the client position minus start_ is the whole
    // way since the press. With a bar at 200 to 204, start_ 1 and the mouse at 51, the top becomes
    // 250; in a band ending at 240 it is then pulled back to 236.
    r.top += GET_Y_LPARAM(lParam) - start_;
    if (r.top < rangeMin_) r.top = rangeMin_;
    if (r.top + height > rangeMax_) r.top = rangeMax_ - height;
    r.bottom = r.top + height;
  } else {
    const int width = r.right - r.left;
    r.left += GET_X_LPARAM(lParam) - start_;
    if (r.left < rangeMin_) r.left = rangeMin_;
    if (r.left + width > rangeMax_) r.left = rangeMax_ - width;
    r.right = r.left + width;
  }
  if (!::EqualRect(&r, &ghost_)) MoveGhost(r);
}

void CSplitterBar::OnLeftButtonUp() {
  const RECT bar = WindowRectOnScreen();
  EndDrag(::EqualRect(&ghost_, &bar) != FALSE);
}

void CSplitterBar::EndDrag(bool cancelled) {
  // Cleared first: releasing the capture or the parent's handling of the notification can send
  // messages back here, and CancelDrag must then find no drag to end twice.
  flags_ &= ~kDragging;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // Copied because MoveGhost empties ghost_, and the ghost has to be off the screen before the
  // parent starts moving panes.
  RECT moved = ghost_;
  MoveGhost(RECT{});
  Notify(cancelled ? kSplitterCancel : kSplitterEnd, cancelled ? nullptr : &moved);
}

void CSplitterBar::MoveGhost(const RECT& r) {
  HWND desktop = ::GetDesktopWindow();
  CDC dc;
  dc.Attach(::GetDCEx(desktop, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE));
  const bool shown = !::IsRectEmpty(&ghost_);
  dc.DrawDragRect(&r, GhostThickness(r), shown ? &ghost_ : nullptr, GhostThickness(ghost_));
  ::ReleaseDC(desktop, dc.Detach());
  ghost_ = r;
}

void CSplitterBar::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The parent may also set colours in dc while answering; without a brush, the background colour
  // left there is used. A returned brush stays the parent's, so only the one made here is deleted.
  HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(m_hWnd), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(m_hWnd)));
  if (brush) {
    ::FillRect(dc, &client, brush);
  } else {
    HBRUSH background = ::CreateSolidBrush(::GetBkColor(dc));
    ::FillRect(dc, &client, background);
    ::DeleteObject(background);
  }
  ::EndPaint(m_hWnd, &paint);
}

LRESULT CSplitterBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(lParam);
      break;
    case WM_MOUSEMOVE:
      if (IsDragging()) OnDragMove(lParam);
      break;
    case WM_LBUTTONUP:
      if (IsDragging()) OnLeftButtonUp();
      break;
    case WM_CANCELMODE:
    case WM_KILLFOCUS: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      CancelDrag();
      return result;
    }
    case WM_RBUTTONDOWN:
      CancelDrag();
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
    case WM_PAINT:
      OnPaint();
      return 0;
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

BOOL CSplitterBar::PreTranslateMessage(MSG* msg) {
  // Both keys are swallowed during a drag, so that the dialog does not act on its default or
  // cancel button; Enter has no other effect.
  if (IsDragging() && msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    if (msg->wParam == VK_ESCAPE) CancelDrag();
    return TRUE;
  }
  return CBxBuiltInCtrl::PreTranslateMessage(msg);
}

LONG CSplitterBar::AccRole() const { return ROLE_SYSTEM_SEPARATOR; }

LONG CSplitterBar::AccState() const {
  LONG state = IsDragging() ? STATE_SYSTEM_HOTTRACKED : 0;
  if (::GetFocus() == m_hWnd) state |= STATE_SYSTEM_FOCUSED;
  if (!::IsWindowEnabled(m_hWnd)) state |= STATE_SYSTEM_UNAVAILABLE;
  if (!::IsWindowVisible(m_hWnd)) state |= STATE_SYSTEM_INVISIBLE;
  return state;
}
