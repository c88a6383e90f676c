// The size box and size grip of the standard scroll-bar class.
#include "win/SizeGrip.h"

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

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace win::detail
