/*
 * Makes a window that answers one registered message with the line count stored in its extra
 * bytes.
 */
#include "outside/LegacyWheelWindow.h"

#include "win/Windows.h"

namespace {

constexpr int kLinesSlot = 0;

LRESULT LegacyWheelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == RegisterWindowMessageW(kLegacyWheelLinesMessage)) {
    return GetWindowLongPtrW(window, kLinesSlot);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND CreateLegacyWheelWindow(UINT lines) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = LegacyWheelProc;
  // Reserves the room that kLinesSlot indexes; without it the count could not be stored.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.lpszClassName = kLegacyWheelClass;
  // On later calls the class already exists; the failure is ignored and the window is still
  // created.
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, kLegacyWheelClass, kLegacyWheelTitle, 0, 0, 0, 0, 0, nullptr,
                                nullptr, nullptr, nullptr);
  if (window) SetWindowLongPtrW(window, kLinesSlot, static_cast<LONG_PTR>(lines));
  return window;
}
