// The update codes by which a pane reports its state to the document's
// active view (posted: the command is not offered; withdrawn: it is).
#pragma once

#include <cstdint>

// Posted while the pane's margin area is off.
inline constexpr uint32_t kPaneMarginAreaOffCode = 0x202003A;
// Posted while the split box beside the horizontal, or beside the
// vertical, scroll bar is not allowed.
inline constexpr uint32_t kPaneSplitHorizontalOffCode = 0x2020031;
inline constexpr uint32_t kPaneSplitVerticalOffCode = 0x2020032;
// Follows whether both split boxes are allowed.
inline constexpr uint32_t kPaneSplitBothCode = 0x2020033;
// Posted while a background or the special page is shown.
inline constexpr uint32_t kPaneBackgroundPageCode = 0x2020040;
// Posted while the pane's private zoom/pan mode runs.
inline constexpr uint32_t kPanePrivateModeCode = 0x202003F;
// Posted while the mode target drags (states 2 and 4), and while it tracks
// in any other state but idle; both withdrawn when it is idle.
inline constexpr uint32_t kPaneDraggingCode = 0x2020047;
inline constexpr uint32_t kPaneTrackingCode = 0x2020048;
