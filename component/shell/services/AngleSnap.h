// Snapping a drag's direction to whole multiples of an angle step while a
// figure is drawn.
#pragma once

#include "bwfdm/FdmTypes.h"

// The snap mode in which holding the Tab key down drags freely.
inline constexpr int kSnapTabFrees = 1;

// Turns end about start to the nearest multiple of step degrees, keeping the
// coordinate of the longer axis of the drag. Nothing changes for a step
// outside 1 to 359, or in mode kSnapTabFrees while Tab is held down.
void SnapPointToAngle(const FDMPOINT& start, FDMPOINT* end, int step, int mode);
