/*
 * Runs a press on one of two arrow buttons inside a host window, from button down to release, and
 * draws the buttons. HandleMessage passes host messages to handlers that share state_: a tracked
 * bit marks the button the press began on, a pressed bit marks it as held down right now. A press
 * sets both bits, takes the mouse capture, reports a step and starts a timer that repeats it.
 * Leaving the button clears the pressed bit alone, while release or Cancel clears both. Attach
 * must come first, since messages and reports are dropped without a host.
 */
#include "SpinButton.h"

#include <algorithm>

#include "SpinButtonAccessible.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"

namespace {

// The casts to SHORT keep the sign: with the mouse captured, a point left of or above the client
// area is negative, so a low word of 0xFFFB is x = -5 and not 65531.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Right and bottom are outside, so a point on the edge shared by the two buttons belongs to one of
// them only.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

CBxSpinButton::CBxSpinButton()
    : arrowColour_(GetSysColor(COLOR_BTNTEXT)), faceColour_(GetSysColor(COLOR_BTNFACE)) {}

// The accessible object holds a reference to this part, so it is disconnected before the members
// go.
CBxSpinButton::~CBxSpinButton() {
  Detach();
  DisconnectAccessible();
}

CBxSpinButtonAccessible& CBxSpinButton::Accessible() {
  if (!accessible_) accessible_ = std::make_unique<CBxSpinButtonAccessible>(*this);
  // Connecting needs a host window. An object first asked for before Attach is connected by a
  // later call made once there is a host.
  if (!accessible_->IsInitialised() && host_) accessible_->Init(host_, OBJID_CLIENT);
  return *accessible_;
}

void CBxSpinButton::DisconnectAccessible() {
  if (accessible_ && accessible_->IsInitialised()) accessible_->Disconnect();
}

BOOL CBxSpinButton::Attach(HWND host, UINT id, int orientation, const RECT* rect, UINT interval) {
  // A part that is already attached must be detached before it can take another host. All checks
  // come before the first assignment, so a refused call changes nothing.
  if (host_ || !host || (orientation != 0 && orientation != 1)) return FALSE;
  if (rect && (rect->right < rect->left || rect->bottom < rect->top)) return FALSE;
  orientation_ = static_cast<WORD>(orientation);
  interval_ = interval;
  id_ = id;
  host_ = host;
  if (rect) rect_ = *rect;
  // Uses both orientation_ and rect_, so it runs after they are set.
  ComputeArrowSize();
  return TRUE;
}

// Ends a press without drawing or reporting kSpinCodeEnd, unlike Cancel. The enabled bit,
// rectangle and colours stay for the next Attach. host_ is cleared last because StopTimer needs it
// to kill the timer.
void CBxSpinButton::Detach() {
  if (!host_) return;
  if ((state_ & (kSpinFirstTracked | kSpinSecondTracked)) && GetCapture() == host_) {
    ReleaseCapture();
  }
  state_ &= ~(kSpinFirstPressed | kSpinSecondPressed | kSpinFirstTracked | kSpinSecondTracked);
  if (state_ & kSpinTimerRunning) StopTimer();
  host_ = nullptr;
}

BOOL CBxSpinButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!host_) return FALSE;
  BOOL taken = FALSE;
  switch (message) {
    case WM_LBUTTONDOWN:
      taken = OnButtonDown(static_cast<UINT>(wParam), PointOf(lParam), FALSE);
      break;
    case WM_LBUTTONDBLCLK:
      taken = OnButtonDown(static_cast<UINT>(wParam), PointOf(lParam), TRUE);
      break;
    case WM_LBUTTONUP:
      taken = OnButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_MOUSEMOVE:
      taken = OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_TIMER:
      taken = OnTimer(wParam);
      break;
    // This case and the ones below leave `taken` FALSE, so the host still handles these messages
    // itself after the part has reacted to them.
    case WM_KILLFOCUS:
      OnKillFocus();
      break;
    case WM_ENABLE:
      OnEnable(static_cast<BOOL>(wParam));
      break;
    case WM_SHOWWINDOW:
      OnShowWindow(static_cast<BOOL>(wParam));
      break;
    case WM_CANCELMODE:
      Cancel();
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    default:
      break;
  }
  if (taken && result) *result = 0;
  return taken;
}

BOOL CBxSpinButton::OnButtonDown(UINT, POINT point, BOOL doubleClick) {
  const int hit = HitTest(point);
  if (hit == 0) return FALSE;
  // The bits are set before DrawNow, which reads them to choose the pressed look.
  state_ |=
      hit == 1 ? kSpinFirstPressed | kSpinFirstTracked : kSpinSecondPressed | kSpinSecondTracked;
  DrawNow(hit);
  SetCapture(host_);
  Report(hit == 1 ? FirstCode() : SecondCode());
  StartTimer();
  // Report sends its message synchronously, and the host's handler may detach the part, so host_
  // is tested again. A double click steps like a single press, so quick clicking loses no step,
  // but it sends no WM_PARENTNOTIFY.
  if (!doubleClick && host_) {
    SendMessageW(host_, WM_PARENTNOTIFY, (static_cast<WPARAM>(id_) << 16) | WM_LBUTTONDOWN,
                 MAKELPARAM(point.x, point.y));
  }
  return TRUE;
}

BOOL CBxSpinButton::OnButtonUp(UINT, POINT point) {
  // A release outside the part is still taken when the press began on a button; any other outside
  // release is left to the host.
  if (!(state_ & (kSpinFirstTracked | kSpinSecondTracked)) && HitTest(point) == 0) return FALSE;
  if (GetCapture() == host_) ReleaseCapture();
  if (state_ & kSpinTimerRunning) StopTimer();
  if (state_ & kSpinFirstTracked) {
    state_ &= ~kSpinFirstTracked;
    // If the pointer had already left the button, OnMouseMove cleared the pressed bit and reported
    // the end, so a second kSpinCodeEnd is not sent.
    if (state_ & kSpinFirstPressed) {
      state_ &= ~kSpinFirstPressed;
      DrawNow(1);
      Report(kSpinCodeEnd);
    }
  }
  if (state_ & kSpinSecondTracked) {
    state_ &= ~kSpinSecondTracked;
    if (state_ & kSpinSecondPressed) {
      state_ &= ~kSpinSecondPressed;
      DrawNow(2);
      Report(kSpinCodeEnd);
    }
  }
  return TRUE;
}

BOOL CBxSpinButton::OnMouseMove(UINT keys, POINT point) {
  const int hit = HitTest(point);
  if (!(state_ & (kSpinFirstTracked | kSpinSecondTracked)) && hit == 0) return FALSE;
  // Without the capture or the left button held, a move over the part is taken but changes
  // nothing.
  if (GetCapture() != host_ || !(keys & MK_LBUTTON)) return TRUE;
  struct Button {
    WORD tracked;
    WORD pressed;
    int part;
    WORD code;
  };
  const Button buttons[2] = {{kSpinFirstTracked, kSpinFirstPressed, 1, FirstCode()},
                             {kSpinSecondTracked, kSpinSecondPressed, 2, SecondCode()}};
  for (const Button& b : buttons) {
    // Only the button the press began on reacts. Dragging from the first button onto the second
    // releases the first and does not press the second; dragging back presses the first again,
    // because its tracked bit is still set.
    if (!(state_ & b.tracked)) continue;
    if (hit == b.part) {
      if (!(state_ & b.pressed)) {
        state_ |= b.pressed;
        DrawNow(b.part);
        Report(b.code);
        StartTimer();
      }
    } else if (state_ & b.pressed) {
      state_ &= ~b.pressed;
      DrawNow(b.part);
      StopTimer();
      Report(kSpinCodeEnd);
    }
  }
  return TRUE;
}

BOOL CBxSpinButton::OnTimer(UINT_PTR timerId) {
  // The timer id is the part's own id, so parts and timers on the same host window need different
  // ids: SetTimer with an id in use replaces that timer.
  if (!(state_ & kSpinTimerRunning) || timerId != id_) return FALSE;
  if (GetKeyState(VK_LBUTTON) < 0) {
    constexpr WORD kFirstHeld = kSpinFirstTracked | kSpinFirstPressed;
    constexpr WORD kSecondHeld = kSpinSecondTracked | kSpinSecondPressed;
    if ((state_ & kFirstHeld) == kFirstHeld) {
      Report(FirstCode());
    } else if ((state_ & kSecondHeld) == kSecondHeld) {
      Report(SecondCode());
    }
  } else {
    // The button is up although no release reached the part, so the press is ended here and does
    // not repeat on.
    Cancel();
  }
  return TRUE;
}

void CBxSpinButton::OnKillFocus() { Cancel(); }

// Both enabling and disabling the host end a press.
void CBxSpinButton::OnEnable(BOOL) { Cancel(); }

void CBxSpinButton::OnShowWindow(BOOL show) {
  if (!show) Cancel();
}

// Does nothing when no press is under way, so it can be called repeatedly. The pressed bits are
// cleared before the repaint, which would otherwise show the old look, and before the report, so a
// Cancel made from the host's handler finds nothing left to end.
void CBxSpinButton::Cancel() {
  if (state_ & kSpinTimerRunning) StopTimer();
  if (state_ & (kSpinFirstTracked | kSpinSecondTracked)) {
    if (GetCapture() == host_) ReleaseCapture();
    state_ &= ~(kSpinFirstTracked | kSpinSecondTracked);
  }
  if (state_ & (kSpinFirstPressed | kSpinSecondPressed)) {
    state_ &= ~(kSpinFirstPressed | kSpinSecondPressed);
    if (host_) {
      InvalidateRect(host_, &rect_, FALSE);
      UpdateWindow(host_);
    }
    Report(kSpinCodeEnd);
  }
}

void CBxSpinButton::OnDestroy() { Detach(); }

int CBxSpinButton::HitTest(POINT point) const {
  if (IsEmpty(rect_) || !Inside(rect_, point)) return 0;
  RECT first{};
  GetFirstRect(&first);
  // The two buttons fill the whole part, so a point inside it that is not on the first button is
  // on the second.
  return Inside(first, point) ? 1 : 2;
}

// The first button is the smaller one. For a vertical part 21 high, 21 - 21 / 2 - 1 = 10, giving
// rows 0 to 9 to the first and 10 to 20 to the second; at height 20 the split is 9 and 11.
// GetSecondRect must use the same formula, or the buttons would overlap or leave a gap.
void CBxSpinButton::GetFirstRect(RECT* rect) const {
  if (IsEmpty(rect_)) {
    *rect = RECT{};
    return;
  }
  const RECT& r = rect_;
  *rect = orientation_ == 0 ? RECT{r.left, r.top, r.right, r.bottom - (r.bottom - r.top) / 2 - 1}
                            : RECT{r.left, r.top, r.right - (r.right - r.left) / 2 - 1, r.bottom};
}

void CBxSpinButton::GetSecondRect(RECT* rect) const {
  if (IsEmpty(rect_)) {
    *rect = RECT{};
    return;
  }
  const RECT& r = rect_;
  *rect = orientation_ == 0 ? RECT{r.left, r.bottom - (r.bottom - r.top) / 2 - 1, r.right, r.bottom}
                            : RECT{r.right - (r.right - r.left) / 2 - 1, r.top, r.right, r.bottom};
}

void CBxSpinButton::ComputeArrowSize() {
  const LONG w = rect_.right - rect_.left;
  const LONG h = rect_.bottom - rect_.top;
  if (w <= 0 || h <= 0) {
    arrowSize_ = 0;
    return;
  }
  // a is the room along the split direction for a vertical part, b the room across it; a
  // horizontal part swaps them. A vertical part 16 wide and 21 high has a = 7 and b = 11, which
  // give 4 - 2 + 1 = 3 and 7 - 3 + 1 = 5, so the arrow size is 3.
  const LONG a = orientation_ == 0 ? (h - 3) / 2 - 2 : h - 5;
  const LONG b = orientation_ == 0 ? w - 5 : (w - 3) / 2 - 2;
  arrowSize_ = static_cast<int>(std::min((2 * a) / 3 - a / 3 + 1, (2 * b) / 3 - b / 3 + 1));
}

// An inverted rectangle is ignored and an empty one is accepted: such a part is neither hit nor
// drawn. Nothing is repainted here.
void CBxSpinButton::SetRect(const RECT& rect) {
  if (rect.right < rect.left || rect.bottom < rect.top) return;
  rect_ = rect;
  ComputeArrowSize();
}

void CBxSpinButton::SetOrientation(int orientation) {
  if (orientation != 0 && orientation != 1) return;
  orientation_ = static_cast<WORD>(orientation);
  ComputeArrowSize();
}

void CBxSpinButton::SetInterval(UINT milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  // Restarts a running timer so that the new interval holds during the current press. An unchanged
  // interval returns above and leaves the pending tick alone.
  if (state_ & kSpinTimerRunning) StartTimer();
}

void CBxSpinButton::SetEnabled(bool enabled) {
  state_ = enabled ? (state_ | kSpinEnabled) : (state_ & ~kSpinEnabled);
}

void CBxSpinButton::StartTimer() {
  if (!host_) return;
  if (state_ & kSpinTimerRunning) KillTimer(host_, id_);
  SetTimer(host_, id_, interval_, nullptr);
  state_ |= kSpinTimerRunning;
}

void CBxSpinButton::StopTimer() {
  if (host_) KillTimer(host_, id_);
  state_ &= ~kSpinTimerRunning;
}

void CBxSpinButton::Report(WORD code) {
  // The code goes in the high word and the id in the low one: code 101 with id 5 sends 0x00650005.
  // The id must fit in 16 bits, or its upper bits would mix with the code.
  if (host_) SendMessageW(host_, WM_COMMAND, (static_cast<WPARAM>(code) << 16) | id_, 0);
}

// Drawing.

void CBxSpinButton::DrawNow(int parts) {
  // Draws straight to the window without waiting for WM_PAINT, so a press shows before the host is
  // told of it.
  if (!host_) return;
  if (HDC dc = GetDC(host_)) {
    Draw(dc, parts);
    ReleaseDC(host_, dc);
  }
}

void CBxSpinButton::Draw(HDC dc, int parts) {
  if (!dc || IsEmpty(rect_)) return;
  auto fill = [dc](LONG left, LONG top, LONG right, LONG bottom, COLORREF colour) {
    // Very small parts produce empty or inverted strips; they are skipped before a brush is made.
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  RECT first{};
  RECT second{};
  GetFirstRect(&first);
  GetSecondRect(&second);
  const RECT& r = rect_;
  if ((parts & 3) == 3) {
    fill(r.left, r.top, r.right, r.bottom, faceColour_);
    // The line between the buttons, the right edge and the bottom row.
    if (orientation_ == 0) {
      fill(r.left, first.bottom - 1, r.right, first.bottom, dark);
    } else {
      fill(first.right - 1, r.top, first.right, r.bottom, dark);
    }
    fill(r.right - 1, r.top, r.right, r.bottom - 1, dark);
    fill(r.left + 1, r.bottom - 1, r.right, r.bottom, dark);
  }
  for (int part = 1; part <= 2; ++part) {
    if (!(parts & part)) continue;
    const RECT& b = part == 1 ? first : second;
    // A button drawn alone fills its own background and dark right and bottom edges, because the
    // whole-part fill above was skipped.
    if ((parts & 3) != 3) {
      fill(b.left, b.top, b.right, b.bottom, faceColour_);
      fill(b.right - 1, b.top, b.right, b.bottom, dark);
      fill(b.left, b.bottom - 1, b.right, b.bottom, dark);
    }
    const bool pressed = state_ & (part == 1 ? kSpinFirstPressed : kSpinSecondPressed);
    // The last column and row hold the dark edge, so the button's face stops one pixel short of
    // them.
    DrawButton(dc, RECT{b.left, b.top, b.right - 1, b.bottom - 1}, pressed, part == 1);
  }
}

void CBxSpinButton::DrawButton(HDC dc, const RECT& inner, bool pressed, bool first) {
  auto fill = [dc](LONG left, LONG top, LONG right, LONG bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const LONG l = inner.left, t = inner.top, rr = inner.right, bb = inner.bottom;
  if (pressed) {
    fill(l, t, rr, t + 1, shadow);
    fill(l, bb - 1, rr, bb, shadow);
    fill(l, t, l + 1, bb, shadow);
    fill(rr - 1, t, rr, bb, shadow);
  } else {
    // Order matters at the corners: the shadow strips come after the light ones, so the top right
    // and bottom left pixels end up in shadow.
    fill(l, t, rr, t + 1, light);
    fill(l, t, l + 1, bb, light);
    fill(l, bb - 1, rr, bb, shadow);
    fill(rr - 1, t, rr, bb, shadow);
  }
  // The arrow: a triangle of half-width arrowSize_, centred (the odd pixel
  // to the lower right), one pixel down and right while pressed.
  const int size = arrowSize_;
  if (size <= 0) return;
  const LONG shift = pressed ? 1 : 0;
  const LONG cx = (l + rr) / 2 + shift;
  const LONG cy = (t + bb) / 2 + shift;
  const bool pointsBack = orientation_ == 0 ? !first : first;  // down or left
  const bool disabled = !(state_ & kSpinEnabled) || (host_ && !IsWindowEnabled(host_));
  HBRUSH brush = CreateSolidBrush(arrowColour_);
  HPEN pen = CreatePen(PS_SOLID, 1, arrowColour_);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  SetPolyFillMode(dc, WINDING);
  const LONG half = size / 2;
  POINT points[3];
  if (orientation_ == 0) {
    // With size 3 and cy = 10, an upward arrow has its tip at row 9 and its base at row 11, five
    // pixels wide from cx - 2 to cx + 2. The horizontal case below does the same with the axes
    // swapped.
    const LONG tip = pointsBack ? cy + half : cy - half;
    const LONG base = pointsBack ? tip - size + 1 : tip + size - 1;
    points[0] = POINT{cx, tip};
    points[1] = POINT{cx - size + 1, base};
    points[2] = POINT{cx + size - 1, base};
  } else {
    const LONG tip = pointsBack ? cx - half : cx + half;
    const LONG base = pointsBack ? tip + size - 1 : tip - size + 1;
    points[0] = POINT{tip, cy};
    points[1] = POINT{base, cy - size + 1};
    points[2] = POINT{base, cy + size - 1};
  }
  Polygon(dc, points, 3);
  // The old brush and pen go back first, since GDI objects must not be deleted while selected into
  // a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  // The etched look of a disabled vertical part.
  if (disabled && orientation_ == 0) {
    const LONG base = points[1].y;
    if (!pointsBack) {
      fill(points[1].x + 1, base + 1, points[2].x + 2, base + 2, light);
    } else {
      fill(cx + 1, points[0].y + 1, points[2].x + 2, points[0].y + 2, light);
    }
  }
}
