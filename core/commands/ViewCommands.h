// What the current edit window shows: the zoom and pan mouse modes, the
// page shown (first, last with figures, previous, next, a chosen page),
// the page switching settings and the key scrolls of the pane. The pane is
// the current window's current pane, the page numbers the component's
// (normal pages 1 to 99, background pages -7 to 0); in the layout and
// catalog displays outside slide mode the page goes to the layout set-up
// that shows pages (PageNumbering.h).
//
// The page handlers catch what the component raises and report it once
// (ReportError(code, 1)); the mouse-mode and scroll handlers leave that to
// RunCommand. Every handler answers 1, except that 35 and 2490 answer the
// dialog's result (2 when an error came before it) when an application
// object exists.
#pragma once

#include <cstdint>

namespace core {

// 210 zoom in, 211 zoom out, 212 pan: the edit setup's "ZoomMode" 1, 2 or
// 3, the component's mouse-mode method and the mode's name in the status
// line. Zoom in and out first check their tool group's button (2035).
int ZoomMouseModeCommand(uint32_t command);
// 31 first page, 32 last page holding figures, 33 previous page, 34 next
// page of the kind edited. The document's "PageJumpMode" is 0 while the
// page is put and restored afterwards, also when the put fails. Nothing
// without an application object, nor before the first or after the last
// page of the kind.
int PageNavigationCommand(uint32_t command);
// 35: the page chosen in dialog 257.
int GoToPageCommand(uint32_t command);
// 2490: the page switching settings of dialog 238.
int PageSwitchCommand(uint32_t command);
// 2157 and 2158: the pane's "KeyScroll" with 7 and 8.
int KeyScrollCommand(uint32_t command);

}  // namespace core
