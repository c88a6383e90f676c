// The core's window class "BWDravBitmapLabel10": a label that shows a
// bitmap resource, or the preview of an image-effect dialog.
//
// Not built yet: waits for the file front end's label window object
// (drawing, zoom, panning, the effect preview). Until then the window
// procedure passes every message to the default procedure.
#pragma once

#include "win/Window.h"

namespace core {

inline constexpr char16_t kBitmapLabelClassName[] = u"BWDravBitmapLabel10";

LRESULT BitmapLabelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace core
