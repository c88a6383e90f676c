/*
 * Runs a progress bar window: its range, its position and the painting of the filled part. The
 * state of each window lives in one map keyed by HWND, set at WM_CREATE and erased at
 * WM_NCDESTROY; the messages in between change it and ask for a repaint. Both setters clamp the
 * position into the range.
 */
#include "win/ProgressBar.h"

#include <algorithm>
#include <map>

#include "StandardControls.h"
#include "win/FrameControls.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

namespace win::detail {

namespace {

struct Progress {
  int low = 0;
  int high = 100;
  int position = 0;
};

std::map<HWND, Progress>& Bars() {
  static auto* bars = new std::map<HWND, Progress>;
  return *bars;
}

void Paint(HWND hwnd, HDC dc, const Progress& bar) {
  RECT r{};
  GetClientRect(hwnd, &r);
  FillWithColour(dc, r, GetSysColor(COLOR_3DFACE));
  // BF_ADJUST shrinks r to the inside of the edge, so the bar is measured and drawn within it.
  DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  const int span = bar.high - bar.low;
  if (span <= 0 || bar.position <= bar.low) return;
  RECT done = r;
  const long width = r.right - r.left;
  // Multiplying before dividing keeps the fraction: width 200, range 0 to 100 and position 25 give
  // 50 pixels.
  done.right = r.left + static_cast<LONG>(width * (bar.position - bar.low) / span);
  FillWithColour(dc, done, GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace

LRESULT ProgressBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Bars()[hwnd] = Progress{};
      return 0;
    case WM_NCDESTROY:
      Bars().erase(hwnd);
      break;
    case PBM_SETRANGE32: {
      Progress& bar = Bars()[hwnd];
      const LRESULT old = MAKELONG(bar.low, bar.high);
      bar.low = static_cast<int>(wParam);
      // A high end below the low one is raised to it, giving an empty range that paints no bar.
      bar.high = std::max(bar.low, static_cast<int>(lParam));
      bar.position = std::clamp(bar.position, bar.low, bar.high);
      InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case PBM_GETRANGE: {
      const Progress& bar = Bars()[hwnd];
      return wParam ? bar.low : bar.high;
    }
    case PBM_SETPOS: {
      Progress& bar = Bars()[hwnd];
      const LRESULT old = bar.position;
      bar.position = std::clamp(static_cast<int>(wParam), bar.low, bar.high);
      InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case PBM_GETPOS:
      return Bars()[hwnd].position;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, dc, Bars()[hwnd]);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win::detail
