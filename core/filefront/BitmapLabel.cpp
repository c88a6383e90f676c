#include "BitmapLabel.h"

namespace core {

LRESULT BitmapLabelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace core
