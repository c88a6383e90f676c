// The thread mouse hook of the application object: tells each window of the
// thread when the mouse enters it and when it leaves it. A timer catches the
// mouse leaving for a place where the thread sees no mouse events (another
// thread's window, or no window at all).
#include "shell/DravControlApp.h"

namespace {

constexpr UINT kExitTimerInterval = 200;

}  // namespace

void CDravControlApp::InstallMouseHook() {
  if (mouseHook_) return;
  mouseHook_ = SetWindowsHookExW(WH_MOUSE, MouseHookProc, nullptr, GetCurrentThreadId());
}

void CDravControlApp::RemoveMouseHook() {
  if (exitTimer_) KillTimer(nullptr, exitTimer_);
  exitTimer_ = 0;
  if (mouseHook_) UnhookWindowsHookEx(mouseHook_);
  mouseHook_ = nullptr;
  lastMouseWindow_ = nullptr;
}

LRESULT CDravControlApp::MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
  CDravControlApp& app = TheDravApp();
  if (code == HC_ACTION) {
    app.OnMouseEvent(reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt);
  }
  return CallNextHookEx(app.mouseHook_, code, wParam, lParam);
}

void CDravControlApp::ExitTimerProc(HWND, UINT, UINT_PTR, DWORD) { TheDravApp().OnExitTimer(); }

void CDravControlApp::SendMouseMessage(HWND hwnd, UINT message, POINT screenPoint) {
  POINT client = screenPoint;
  ScreenToClient(hwnd, &client);
  SendMessageW(hwnd, message, 0, MAKELPARAM(client.x, client.y));
}

void CDravControlApp::OnMouseEvent(POINT screenPoint) {
  HWND under = WindowFromPoint(screenPoint);
  if (under != lastMouseWindow_) {
    if (lastMouseWindow_) SendMouseMessage(lastMouseWindow_, mouseExitedMessage_, screenPoint);
    if (under) SendMouseMessage(under, mouseEnteredMessage_, screenPoint);
    lastMouseWindow_ = under;
  }
  if (under && !exitTimer_) exitTimer_ = SetTimer(nullptr, 0, kExitTimerInterval, ExitTimerProc);
}

void CDravControlApp::OnExitTimer() {
  POINT cursor{};
  GetCursorPos(&cursor);
  if (!lastMouseWindow_ || WindowFromPoint(cursor) == lastMouseWindow_) return;
  HWND left = lastMouseWindow_;
  lastMouseWindow_ = nullptr;
  KillTimer(nullptr, exitTimer_);
  exitTimer_ = 0;
  SendMouseMessage(left, mouseExitedMessage_, cursor);
}
