// The core's window class "BWDravBitmapLabel10": a label that shows a
// bitmap resource, or the preview of an image-effect dialog.
//
// Least form: the window procedure passes every message to the default
// procedure; the label's own window object (drawing, zoom, panning, the
// effect preview) comes with the file front end.
#pragma once

#include "win/Window.h"

namespace core {

inline constexpr char16_t kBitmapLabelClassName[] = u"BWDravBitmapLabel10";

LRESULT BitmapLabelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace core
