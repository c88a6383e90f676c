// The drawing aids of the current document and pane: the grid, the scale
// guide, the work space around the page, the assist lines and their 32
// display groups, the user coordinate unit, and the snapping of the mouse
// to the grid, rulers, scale guide, assist lines, angles and figure
// features. A switch command inverts one member of the pane, its grid or
// the document's input setup; a settings command copies a group of values
// into its dialog and, after OK, back in a fixed order, values guarded by
// the dialog's changed mask only when the user edited them.
//
// Without an open document the proxies are empty and their members raise
// the by-name layer's error, which the command runner reports.
#pragma once

#include <cstdint>

namespace core {

// Shows or hides assist-line group n (1 to 32) on the shown page: the
// page's "DrawAssistLineGroup" holds group n in bit n - 1.
void ToggleAssistLineGroup(int16_t n);
// Inverts the bits of mask in the input setup's "SmartMouseSnap".
void ToggleSmartMouseSnap(int32_t mask);
// Calls the input setup's "FuncMouseSnap"(mask | 1), reading nothing first.
void SetFunctionMouseSnap(int32_t mask);

// 2488 grid, 2489 scale guide, 2651 work space, 73 units, 2308 angle snap
// and 2015 figure snap dialogs, 75 the assist-line editor and 2515 the
// registration of an assist line: 1 after OK, else 2.
int DrawingAidDialogCommand(uint32_t command);
// 1779-1783, 3172 and 3710 invert a snap switch, 2013 automatic figure
// snap, 2145-2153 a figure snap kind, 2063-2072 and 2112-2133 an
// assist-line group. Answer 1.
int DrawingAidSwitchCommand(uint32_t command);

}  // namespace core
