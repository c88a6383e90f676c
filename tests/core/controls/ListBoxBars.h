// The built-in list box's scroll bars are child windows of the list: the
// visible one of each direction.
#pragma once

#include "win/ScrollBarControl.h"
#include "win/Window.h"

namespace controltest {

// The list's visible vertical (or horizontal) scroll-bar child; null when
// none shows.
inline HWND ListBoxBar(HWND list, bool vertical) {
  for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    if (IsWindowVisible(child) && ((style & SBS_VERT) != 0) == vertical) return child;
  }
  return nullptr;
}

}  // namespace controltest
