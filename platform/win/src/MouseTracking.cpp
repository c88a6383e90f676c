// Leave tracking of the mouse (see win/MouseTracking.h).
#include "win/MouseTracking.h"

#include <mutex>

#include "win/SystemInfo.h"

namespace {

struct Tracking {
  std::mutex mutex;
  HWND window = nullptr;
};

// Every use takes the lock, so a request on one thread and a mouse message on another see one
// consistent window.
Tracking& TrackingState() {
  static Tracking tracking;
  return tracking;
}

}  // namespace

// One window is tracked at a time, so a new request replaces the last.
extern "C" BOOL TrackMouseEvent(LPTRACKMOUSEEVENT request) {
  if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT) || (request->dwFlags & TME_HOVER) ||
      !(request->dwFlags & TME_LEAVE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(request->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Tracking& s = TrackingState();
  std::lock_guard lock(s.mutex);
  if (request->dwFlags & TME_CANCEL) {
    // A cancel for another window leaves the tracking as it is and still succeeds.
    if (s.window == request->hwndTrack) s.window = nullptr;
  } else {
    s.window = request->hwndTrack;
  }
  return TRUE;
}

HWND BwMouseLeaveWindow() {
  Tracking& s = TrackingState();
  std::lock_guard lock(s.mutex);
  return s.window;
}

namespace win::detail {

// Called for each fed mouse message with the window it goes to.
void NoteMouseTarget(HWND target) {
  HWND left = nullptr;
  {
    Tracking& s = TrackingState();
    std::lock_guard lock(s.mutex);
    if (!s.window || s.window == target) return;
    left = s.window;
    // Tracking ends with the first leave; the window must ask again to get another WM_MOUSELEAVE.
    s.window = nullptr;
  }
  // Posted after the scope above has released the mutex.
  PostMessageW(left, WM_MOUSELEAVE, 0, 0);
}

}  // namespace win::detail
