/*
 * Turns left-button, space-bar and cancelling messages into the pressed look and the click notices
 * to the parent. WindowProc records a press in captureButtons_ and notes in doubleClickButtons_
 * whether it began as a double click; the release decides from both whether a click is told. The
 * hooks and notices can run code that destroys the window, so the handle is checked again after
 * each OnClicked and each notice before members are used. Messages that pass these checks go on to
 * CBxBuiltInCtrl.
 */
#include "PushButtonBase.h"

#include "win/Dialog.h"
#include "win/Input.h"

namespace {

constexpr uint8_t kLeft = 0x01;
constexpr WORD kClickedCode = 0;        // BN_CLICKED

bool ShiftDown() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

void CBxPushButtonBase::SetPressed(BOOL pressed) {
  // Any nonzero value becomes TRUE, so passing 2 to a pressed button is no change and runs no
  // hook.
  pressed = pressed ? TRUE : FALSE;
  if (pressed == pressed_) return;
  pressed_ = pressed;
  OnPressedChanged();
}

bool CBxPushButtonBase::Inside(LPARAM point) const {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  // The coordinates are signed: a captured drag left of the window gives a negative x and counts
  // as outside.
  const LONG x = GET_X_LPARAM(point);
  const LONG y = GET_Y_LPARAM(point);
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void CBxPushButtonBase::Notify(WORD code) {
  HWND hwnd = GetSafeHwnd();
  HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
  if (!parent) return;
  ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

void CBxPushButtonBase::NotifyClicked() { Notify(kClickedCode); }
void CBxPushButtonBase::NotifyDoubleClicked() { Notify(BN_DOUBLECLICKED); }

void CBxPushButtonBase::CancelPress() {
  SetPressed(FALSE);
  // With the mask at 0, a button release that still arrives sends no click.
  captureButtons_ = 0;
  doubleClickButtons_ = 0;
  HWND hwnd = GetSafeHwnd();
  if (hwnd && ::GetCapture() == hwnd) ::ReleaseCapture();
}

LRESULT CBxPushButtonBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_LBUTTONDOWN:
      if (Inside(lParam) && !pressed_) SetPressed(TRUE);
      if (!::IsWindow(hwnd)) return 0;
      if (captureButtons_ == 0) ::SetCapture(hwnd);
      captureButtons_ |= kLeft;
      doubleClickButtons_ &= static_cast<uint8_t>(~kLeft);
      break;
    case WM_LBUTTONDBLCLK:
      if (Inside(lParam) && !pressed_) SetPressed(TRUE);
      if (!::IsWindow(hwnd)) return 0;
      ::SetCapture(hwnd);
      captureButtons_ |= kLeft;
      doubleClickButtons_ |= kLeft;
      if (WantsDoubleClick()) {
        NotifyDoubleClicked();
        if (!::IsWindow(hwnd)) return 0;
      }
      break;
    case WM_MOUSEMOVE:
      // The capture brings moves from outside too, so dragging off the button releases the look
      // and dragging back restores it.
      if ((wParam & MK_LBUTTON) && (captureButtons_ & kLeft) && ::GetCapture() == hwnd) {
        SetPressed(Inside(lParam) ? TRUE : FALSE);
      }
      break;
    case WM_LBUTTONUP: {
      if (pressed_) SetPressed(FALSE);
      if (!::IsWindow(hwnd)) return 0;
      if (captureButtons_ == 0) break;
      captureButtons_ &= static_cast<uint8_t>(~kLeft);
      if (Inside(lParam)) {
        OnClicked(ShiftDown());
        if (!::IsWindow(hwnd)) return 0;
        // With WantsDoubleClick the parent hears clicked, then double-clicked; without it, clicked
        // twice.
        if (!((doubleClickButtons_ & kLeft) && WantsDoubleClick())) {
          // The capture goes before the notice, so the parent's handler can open a window that
          // needs the mouse.
          if (captureButtons_ == 0 && ::GetCapture() == hwnd) ::ReleaseCapture();
          NotifyClicked();
          // The parent may have destroyed the button.
          if (!::IsWindow(hwnd)) return 0;
        }
      }
      doubleClickButtons_ &= static_cast<uint8_t>(~kLeft);
      if (captureButtons_ == 0 && doubleClickButtons_ == 0 && ::GetCapture() == hwnd) {
        ::ReleaseCapture();
      }
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && ::GetCapture() != hwnd && !pressed_) SetPressed(TRUE);
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && pressed_ && ::GetCapture() != hwnd) {
        SetPressed(FALSE);
        OnClicked(ShiftDown());
        if (!::IsWindow(hwnd)) return 0;
        NotifyClicked();
        if (!::IsWindow(hwnd)) return 0;
      }
      break;
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      CancelPress();
      break;
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}
