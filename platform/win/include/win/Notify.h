// WM_NOTIFY: a control tells its parent (or the window it reports to) of an
// event. lParam points to a record that starts with an NMHDR; wParam is the
// control id. The record is valid only during the call.
#pragma once

#include "win/Window.h"

inline constexpr UINT WM_NOTIFY = 0x004E;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;
