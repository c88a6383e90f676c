/*
 * Finds which monitor a rectangle, point or window lies on, using one process-wide list of handles
 * whose objects live in the handle table. Queries take a copy of the list from CurrentMonitors,
 * which creates the primary on first use, resolve each handle with FindMonitor, and go to Fallback
 * when nothing matches. BwSetSecondaryMonitors replaces everything behind the primary.
 */
#include "win/Monitor.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "HandleTable.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

using win::detail::HandleKind;
using win::detail::HandleTable;

namespace {

struct MonitorObject {
  RECT rect;
  RECT work;
  bool primary;
};

struct Monitors {
  std::mutex lock;
  // The primary monitor first.
  std::vector<HMONITOR> handles;
};

Monitors& TheMonitors() {
  static Monitors state;
  return state;
}

HMONITOR AddMonitor(const RECT& rect, const RECT& work, bool primary) {
  auto object = std::make_shared<MonitorObject>(MonitorObject{rect, work, primary});
  return BwHandleFromValue<HMONITOR>(HandleTable::Instance().Add(HandleKind::kMonitor, object));
}

std::shared_ptr<MonitorObject> FindMonitor(HMONITOR monitor) {
  return HandleTable::Instance().GetAs<MonitorObject>(BwHandleValue(monitor), HandleKind::kMonitor);
}

// The handles in order, the primary one made on first use.
std::vector<HMONITOR> CurrentMonitors() {
  Monitors& state = TheMonitors();
  std::lock_guard<std::mutex> hold(state.lock);
  // Empty only before the first use: the primary is never removed, so Fallback may rely on
  // front().
  if (state.handles.empty()) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    state.handles.push_back(AddMonitor(screen, work, true));
  }
  // A copy, so callers search without the lock; a secondary may be removed meanwhile, hence their
  // null checks after FindMonitor.
  return state.handles;
}

// Widened before multiplying: 70000 by 70000 is 4.9 billion, too large for 32 bits.
int64_t Area(const RECT& r) { return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top); }

// Squared distance between two rectangles (0 when they touch or overlap).
int64_t DistanceSquared(const RECT& a, const RECT& b) {
  // The gap along each axis, 0 where the spans meet: a ending at 100 and b starting at 130 give
  // 30. With a vertical gap of 40 the result is 2500.
  const int64_t dx = std::max<int64_t>({0, int64_t{b.left} - a.right, int64_t{a.left} - b.right});
  const int64_t dy = std::max<int64_t>({0, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

HMONITOR Fallback(const RECT& rect, DWORD flags, const std::vector<HMONITOR>& monitors) {
  if (flags == MONITOR_DEFAULTTOPRIMARY) return monitors.front();
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  HMONITOR nearest = nullptr;
  int64_t best = INT64_MAX;
  for (HMONITOR monitor : monitors) {
    const auto object = FindMonitor(monitor);
    const int64_t distance = object ? DistanceSquared(rect, object->rect) : INT64_MAX;
    // Strictly less, so a tie keeps the earlier monitor, and one whose object is gone is never
    // chosen.
    if (distance < best) {
      best = distance;
      nearest = monitor;
    }
  }
  return nearest;
}

}  // namespace

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  const std::vector<HMONITOR> monitors = CurrentMonitors();
  HMONITOR chosen = nullptr;
  int64_t largest = 0;
  for (HMONITOR monitor : monitors) {
    const auto object = FindMonitor(monitor);
    RECT common{};
    // An empty rectangle intersects nothing and so ends in Fallback.
    if (!object || !IntersectRect(&common, rect, &object->rect)) continue;
    if (Area(common) > largest) {
      largest = Area(common);
      chosen = monitor;
    }
  }
  return chosen ? chosen : Fallback(*rect, flags, monitors);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  const std::vector<HMONITOR> monitors = CurrentMonitors();
  for (HMONITOR monitor : monitors) {
    const auto object = FindMonitor(monitor);
    // Right and bottom edges are outside: x = 1920 belongs to the monitor starting there, not the
    // one ending there.
    if (object && PtInRect(&object->rect, point)) return monitor;
  }
  return Fallback(RECT{point.x, point.y, point.x, point.y}, flags, monitors);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT rect{};
  if (!GetWindowRect(hwnd, &rect)) return nullptr;
  // A window without extent lies where its corner is.
  if (IsRectEmpty(&rect)) return MonitorFromPoint(POINT{rect.left, rect.top}, flags);
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
  if (!info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
  const auto object = FindMonitor(monitor);
  if (!object) return FALSE;
  info->rcMonitor = object->rect;
  info->rcWork = object->work;
  info->dwFlags = object->primary ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

void BwSetSecondaryMonitors(const RECT* rects, int count) {
  // Puts the primary at index 0. It must run before the lock below, since it takes the same
  // non-recursive mutex.
  CurrentMonitors();
  Monitors& state = TheMonitors();
  std::lock_guard<std::mutex> hold(state.lock);
  while (state.handles.size() > 1) {
    HandleTable::Instance().Remove(BwHandleValue(state.handles.back()));
    state.handles.pop_back();
  }
  // Null rects or a count of 0 leaves just the primary. A secondary's work area is its whole
  // rectangle.
  for (int i = 0; rects && i < count; ++i) {
    state.handles.push_back(AddMonitor(rects[i], rects[i], false));
  }
}
