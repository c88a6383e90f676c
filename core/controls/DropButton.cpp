/*
 * Turns the mouse and state messages that a host control forwards into a push button with no
 * window of its own. HandleMessage sorts the messages; a press sets the pressed and tracking bits
 * and takes the mouse capture on the host's window, moves drop or restore the pressed bit, and a
 * release or cancel clears both. Changes of the pressed look are sent to the host with WM_COMMAND
 * after the state is updated. Since that send is synchronous, the host's handler may detach the
 * button before the call returns.
 */
#include "DropButton.h"

#include <algorithm>

#include "win/Input.h"
#include "win/Paint.h"

CBxDropButton::~CBxDropButton() { Detach(); }

BOOL CBxDropButton::Attach(HWND window, UINT id, const RECT* rect) {
  if (window_ || !window) return FALSE;
  if (rect && (rect->right < rect->left || rect->bottom < rect->top)) return FALSE;
  window_ = window;
  id_ = id;
  if (rect) rect_ = *rect;
  return TRUE;
}

void CBxDropButton::ReleaseOwnCapture() {
  // The capture belongs to the host's window, so it is released only when that window still has
  // it; another window's capture is left alone.
  if (window_ && ::GetCapture() == window_) ::ReleaseCapture();
}

void CBxDropButton::Detach() {
  if (!window_) return;
  // Has to run before window_ is cleared, because ReleaseOwnCapture compares the capture with it.
  // Detaching sends no release code, even when the button was pressed.
  if (state_ & kTracking) ReleaseOwnCapture();
  state_ = 0;
  window_ = nullptr;
}

BOOL CBxDropButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!window_) return FALSE;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const UINT keys = static_cast<UINT>(wParam);
  BOOL taken = FALSE;
  switch (message) {
    case WM_DESTROY:
      Destroyed();
      // This and the next three cases return FALSE so that the host goes on to handle the same
      // message itself.
      return FALSE;
    case WM_KILLFOCUS:
      FocusLost();
      return FALSE;
    case WM_ENABLE:
      EnableChanged();
      return FALSE;
    case WM_CANCELMODE:
      Cancel();
      return FALSE;
    case WM_MOUSEMOVE:
      taken = MouseMove(keys, point);
      break;
    case WM_LBUTTONDOWN:
      taken = ButtonDown(keys, point, FALSE);
      break;
    case WM_LBUTTONUP:
      taken = ButtonUp(keys, point);
      break;
    case WM_LBUTTONDBLCLK:
      taken = ButtonDown(keys, point, TRUE);
      break;
    default:
      return FALSE;
  }
  if (taken && result) *result = 0;
  return taken;
}

void CBxDropButton::Notify(WORD code) {
  if (!window_) return;
  ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id_), code), 0);
}

void CBxDropButton::PaintNow() {
  if (!window_) return;
  HDC dc = ::GetDC(window_);
  if (!dc) return;
  PaintAt(dc, rect_);
  ::ReleaseDC(window_, dc);
}

BOOL CBxDropButton::ButtonDown(UINT, POINT point, BOOL doubleClick) {
  // The tracking bit records that the press began here, and it stays set when the mouse leaves;
  // the pressed bit follows whether the mouse is over the button.
  if (!HitTest(point)) return FALSE;
  HWND window = window_;
  state_ |= kPressed | kTracking;
  PaintNow();
  ::SetCapture(window);
  Notify(kDropButtonPressed);
  // The control's handler may have detached the button.
  if (!doubleClick && window_) {
    ::SendMessageW(window_, WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, static_cast<WORD>(id_)),
                   MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
  }
  return TRUE;
}

BOOL CBxDropButton::ButtonUp(UINT, POINT point) {
  // A release that ends a tracked press is taken wherever the mouse is. Without tracking, only a
  // release over the button is taken.
  if (!(state_ & kTracking) && !HitTest(point)) return FALSE;
  ReleaseOwnCapture();
  state_ &= ~kTracking;
  // When the mouse was dragged off first, MouseMove has already cleared this bit and sent the
  // release code, so it is not sent twice.
  if (state_ & kPressed) {
    state_ &= ~kPressed;
    PaintNow();
    Notify(kDropButtonReleased);
  }
  return TRUE;
}

BOOL CBxDropButton::MouseMove(UINT keys, POINT point) {
  const bool inside = HitTest(point) != FALSE;
  if (!(state_ & kTracking) && !inside) return FALSE;
  // Needs the capture, the left button down and a press that began here; otherwise a move over the
  // button is taken but changes nothing.
  if (window_ && ::GetCapture() == window_ && (keys & MK_LBUTTON) && (state_ & kTracking)) {
    if (inside && !(state_ & kPressed)) {
      state_ |= kPressed;
      PaintNow();
      Notify(kDropButtonPressed);
    } else if (!inside && (state_ & kPressed)) {
      state_ &= ~kPressed;
      PaintNow();
      Notify(kDropButtonReleased);
    }
  }
  return TRUE;
}

void CBxDropButton::Cancel() {
  if (state_ & kTracking) {
    ReleaseOwnCapture();
    state_ &= ~kTracking;
  }
  if (state_ & kPressed) {
    state_ &= ~kPressed;
    // Repaints through the host's own WM_PAINT instead of PaintNow, so the host can draw again
    // around the button, for example after it was enabled or disabled.
    if (window_) {
      ::InvalidateRect(window_, &rect_, FALSE);
      ::UpdateWindow(window_);
    }
    Notify(kDropButtonReleased);
  }
}

BOOL CBxDropButton::HitTest(POINT point) const {
  if (IsRectEmpty(&rect_)) return FALSE;
  // The right and bottom edges are outside, as usual for a RECT.
  return point.x >= rect_.left && point.x < rect_.right && point.y >= rect_.top &&
         point.y < rect_.bottom;
}

int CBxDropButton::ArrowSize() const {
  const int width = rect_.right - rect_.left;
  const int height = rect_.bottom - rect_.top;
  if (width <= 0 || height <= 0) return 0;
  // Two pixels of edge are left on each side, and the arrow takes a quarter of the smaller
  // remaining side. A 17 by 20 button gives w = 13 and m = 13, then low = 39 / 8 = 4 and high = 65
  // / 8 = 8, so the size is 4.
  const int w = width - 4;
  const int m = std::min(w, height - 4);
  const int low = 3 * m / 8;
  const int high = 5 * m / 8;
  return w > 7 && low < high ? high - low : 1;
}

void CBxDropButton::SetRect(const RECT& rect) {
  if (rect.right < rect.left || rect.bottom < rect.top) return;
  rect_ = rect;
}

void CBxDropButton::PaintAt(HDC dc, const RECT& rect) {
  if (!dc || IsRectEmpty(&rect)) return;
  if (rect.left == 0 && rect.top == 0) {
    Paint(dc);
    return;
  }
  POINT before{};
  // Only the origin of the rectangle is used; the painted size comes from rect_. The offset adds
  // to an origin already set, and the old one is put back afterwards.
  OffsetViewportOrgEx(dc, rect.left, rect.top, &before);
  Paint(dc);
  SetViewportOrgEx(dc, before.x, before.y, nullptr);
}

namespace {
void Line(HDC dc, int colourIndex, POINT from, POINT to) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, from.x, from.y, nullptr);
  // LineTo leaves out the end pixel, which is why the callers pass end points one pixel beyond the
  // last one they want drawn.
  LineTo(dc, to.x, to.y);
  SelectObject(dc, old);
  DeleteObject(pen);
}
}  // namespace

// Paints in the button's own coordinates: (0, 0) is its top-left corner.
void CBxDropButton::Paint(HDC dc) {
  const int width = rect_.right - rect_.left;
  const int height = rect_.bottom - rect_.top;
  if (!dc || width <= 0 || height <= 0) return;
  const RECT face{0, 0, width, height};
  HBRUSH faceBrush = CreateSolidBrush(faceColour_);
  FillRect(dc, &face, faceBrush);
  DeleteObject(faceBrush);
  const int r = width - 1;
  const int b = height - 1;
  const bool pressed = Pressed();
  if (pressed) {
    Line(dc, COLOR_BTNSHADOW, {0, 0}, {width, 0});
    Line(dc, COLOR_BTNSHADOW, {r, 0}, {r, height});
    Line(dc, COLOR_BTNSHADOW, {0, b}, {width, b});
    Line(dc, COLOR_BTNSHADOW, {0, 0}, {0, height});
  } else {
    Line(dc, COLOR_BTNFACE, {0, b}, {0, 0});
    Line(dc, COLOR_BTNFACE, {0, 0}, {r, 0});
    Line(dc, COLOR_3DDKSHADOW, {r, 0}, {r, b});
    Line(dc, COLOR_3DDKSHADOW, {r, b}, {-1, b});
    Line(dc, COLOR_BTNHIGHLIGHT, {1, b - 1}, {1, 1});
    Line(dc, COLOR_BTNHIGHLIGHT, {1, 1}, {r - 1, 1});
    Line(dc, COLOR_BTNSHADOW, {r - 1, 1}, {r - 1, b - 1});
    Line(dc, COLOR_BTNSHADOW, {r - 1, b - 1}, {0, b - 1});
  }
  const int a = ArrowSize();
  // With the 17 by 20 button and a = 4, c is 9 and y0 is 9 - 2 = 7, so the corners are (5, 7), (9,
  // 11) and (13, 7). Pressed, all three move down one pixel.
  const int c = (width + 1) / 2;
  const int y0 = (height - 1) / 2 - a / 2 + (pressed ? 1 : 0);
  const POINT arrow[3] = {{c - a, y0}, {c, y0 + a}, {c + a, y0}};
  HPEN pen = CreatePen(PS_SOLID, 1, arrowColour_);
  HBRUSH brush = CreateSolidBrush(arrowColour_);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  const int oldMode = SetPolyFillMode(dc, WINDING);
  Polygon(dc, arrow, 3);
  SetPolyFillMode(dc, oldMode);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  // A disabled control's arrow gets an etched edge.
  if (window_ && !::IsWindowEnabled(window_) && c + a + 1 < width - 1) {
    Line(dc, COLOR_BTNHIGHLIGHT, {c + 1, y0 + a}, {c + a + 1, y0});
    Line(dc, COLOR_BTNHIGHLIGHT, {c + 1, y0 + a + 1}, {c + a + 2, y0});
  }
}
