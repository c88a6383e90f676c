// Windows and panes: splitting the current pane and joining the view
// window's panes, a further window on the current document, the host's
// arrangements of the document windows, its window list, and a chosen set
// of windows tiled over the main window's client area.
//
// Every command answers 1, except the tiling after a cancelled choice (2).
// Errors of the component's calls pass to RunCommand, which reports them;
// the tiling reports its own errors and answers 1.
#pragma once

#include <cstdint>

namespace core {

// The host's window states these commands put: 0 a window placed by its
// "Left", "Top", "Width" and "Height", 1 the state of a window shown
// alone.
inline constexpr int32_t kPlacedWindowState = 0;
inline constexpr int32_t kAloneWindowState = 1;

// Dialog 331, then the chosen windows tiled in a near-square grid (rows
// and columns exchanged for the arrangement "上下に並べる"), or the one
// chosen window put in state 1. 2 after cancel, else 1.
int ArrangeSelectedWindows();

// 160 and 161 split the pane (Split(2, 50), Split(1, 50)), 162 removes the
// split (Split(0, 0)); 163-165 join the window's panes vertically,
// horizontally or both (JointV, JointH TRUE), 166-168 part them again;
// 152 opens a further window on the document; 153-155 have the host
// arrange the windows (Arrange 2-4); 2156 shows the host's window list
// (not while the window is modal); 3012 tiles chosen windows.
int WindowArrangeCommand(uint32_t command);

}  // namespace core
