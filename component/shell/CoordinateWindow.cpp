#include "CoordinateWindow.h"

CCoordinateWindow::~CCoordinateWindow() { Close(); }

bool CCoordinateWindow::Create(const RECT& rect, bool caption, HWND owner, HINSTANCE instance) {
  if (hwnd_) return true;
  hwnd_ = CreateWindowExW(
      kExStyle, kClassName, kTitle, caption ? kStyleWithCaption : kStyleWithoutCaption, rect.left,
      rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, instance, nullptr);
  return hwnd_ != nullptr;
}

void CCoordinateWindow::Close() {
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

void CCoordinateWindow::TakeValue(int32_t value) {
  lastValue_ = value;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CCoordinateWindow::TakePoint(int32_t x, int32_t y) {
  lastPoint_ = POINT{x, y};
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}
