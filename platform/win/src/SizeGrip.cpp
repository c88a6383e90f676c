// The size box and size grip of the standard scroll-bar class.
#include "win/SizeGrip.h"

#include <map>

#include "ScrollBarParts.h"
#include "StandardControls.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

namespace win::detail {

namespace {

bool IsSizeBox(HWND hwnd) {
  return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

// The grip: three pairs of diagonal lines, light above dark, towards the
// bottom-right corner.
void PaintGrip(HWND hwnd, HDC dc) {
  RECT r{};
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
  if (!(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & SBS_SIZEGRIP)) return;
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  HGDIOBJ kept = SelectObject(dc, light);
  for (int step = 4; step <= 12; step += 4) {
    SelectObject(dc, light);
    MoveToEx(dc, r.right - step - 1, r.bottom, nullptr);
    LineTo(dc, r.right, r.bottom - step - 1);
    SelectObject(dc, dark);
    MoveToEx(dc, r.right - step, r.bottom, nullptr);
    LineTo(dc, r.right, r.bottom - step);
  }
  SelectObject(dc, kept);
  DeleteObject(light);
  DeleteObject(dark);
}

// A drag of a size box in progress: where the mouse went down (screen) and
// the sized window's size then.
struct GripDrag {
  POINT start{};
  SIZE size{};
};

std::map<HWND, GripDrag>& Drags() {
  static auto* drags = new std::map<HWND, GripDrag>;
  return *drags;
}

POINT ScreenPoint(HWND hwnd, LPARAM lParam) {
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(hwnd, &p);
  return p;
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsSizeBox(hwnd)) return ScrollBarControlProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (IsSizeBox(hwnd) && (create->style & SBS_SIZEBOXBOTTOMRIGHTALIGN)) {
        const int cx = GetSystemMetrics(SM_CXVSCROLL);
        const int cy = GetSystemMetrics(SM_CYHSCROLL);
        SetWindowPos(hwnd, nullptr, create->x + create->cx - cx, create->y + create->cy - cy, cx,
                     cy, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      if (IsSizeBox(hwnd)) PaintGrip(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      // Dragging the box sizes the window it sits in by the mouse's move;
      // the window keeps its top-left corner.
      HWND sized = GetParent(hwnd);
      if (!IsSizeBox(hwnd) || !sized) break;
      RECT r{};
      GetWindowRect(sized, &r);
      Drags()[hwnd] = GripDrag{ScreenPoint(hwnd, lParam), SIZE{r.right - r.left, r.bottom - r.top}};
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      auto drag = Drags().find(hwnd);
      if (drag == Drags().end()) break;
      const POINT now = ScreenPoint(hwnd, lParam);
      const GripDrag kept = drag->second;
      SetWindowPos(GetParent(hwnd), nullptr, 0, 0, kept.size.cx + now.x - kept.start.x,
                   kept.size.cy + now.y - kept.start.y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (Drags().erase(hwnd) && message == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_NCDESTROY:
      Drags().erase(hwnd);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win::detail
