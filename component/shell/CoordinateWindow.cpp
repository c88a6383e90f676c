#include "CoordinateWindow.h"

#include <algorithm>
#include <cstdint>

#include "shared/ByteOrder.h"
#include "win/SystemInfo.h"

CCoordinateWindow::~CCoordinateWindow() { Close(); }

namespace {

constexpr int64_t kCoordinateWindowLowestPosition = -32768;
constexpr int64_t kCoordinateWindowHighestPosition = 32767;

// The rectangle's extent as the settings record gave it (the record's
// rectangles are kept with wrapping sums, so the difference wraps back),
// held to 0 to limit.
int CoordinateWindowExtent(LONG low, LONG high, int limit) {
  const auto extent =
      static_cast<int32_t>(static_cast<uint32_t>(high) - static_cast<uint32_t>(low));
  return std::clamp(extent, 0, limit);
}

int CoordinateWindowPosition(LONG position) {
  return static_cast<int>(std::clamp<int64_t>(position, kCoordinateWindowLowestPosition,
                                              kCoordinateWindowHighestPosition));
}

}  // namespace

bool CCoordinateWindow::Create(const RECT& rect, bool caption, HWND owner, HINSTANCE instance) {
  if (hwnd_) return true;
  hwnd_ = CreateWindowExW(
      kExStyle, kClassName, kTitle, caption ? kStyleWithCaption : kStyleWithoutCaption,
      CoordinateWindowPosition(rect.left), CoordinateWindowPosition(rect.top),
      CoordinateWindowExtent(rect.left, rect.right, GetSystemMetrics(SM_CXSCREEN)),
      CoordinateWindowExtent(rect.top, rect.bottom, GetSystemMetrics(SM_CYSCREEN)), owner, nullptr,
      instance, nullptr);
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

void CCoordinateWindow::TakeRecord(const uint8_t* record, int pointsOrState, uint32_t keys) {
  constexpr int kLengthAt = 4;
  lastRecord_.assign(record, record + shared::ReadU16LE(record + kLengthAt));
  lastRecordPoints_ = pointsOrState;
  lastRecordKeys_ = keys;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CCoordinateWindow::EndRecord() {
  lastRecord_.clear();
  lastRecordPoints_ = 0;
  lastRecordKeys_ = 0;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CCoordinateWindow::TakePoint(int32_t x, int32_t y) {
  lastPoint_ = POINT{x, y};
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}
