// The automatic handles of a curve through given points: a window of
// consecutive anchors, each with its out-handle and the next anchor's
// in-handle, all in absolute coordinates.
#pragma once

#include "bwfdm/FdmTypes.h"

struct SmoothHandleEntry {
  FDMPOINT point{};
  FDMPOINT out{};     // the out-handle of point
  FDMPOINT nextIn{};  // the in-handle of the next entry's point
};

// index 1: the segment from entry 0 to entry 1 becomes straight, its
// handles at one and two thirds of the chord (integer division per
// coordinate). index 2: the handles of entry 1 lie along the direction from
// entry 0 to entry 2, each a third of its adjacent chord (the product
// truncated, then divided by 3), both on the point when entries 0 and 2
// coincide; entry 2's in-handle goes half-way between entry 1's
// out-handle and entry 2; with setFirstOut, entry 0's out-handle goes
// half-way between entry 1's in-handle and entry 0.
void ComputeSmoothHandles(SmoothHandleEntry* entries, int index, bool setFirstOut);
