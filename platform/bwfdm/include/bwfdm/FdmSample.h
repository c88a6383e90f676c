// A host-only test hook: a fixed set of figures for the host stand-in to
// show, so that a person can look at a page with figures on it; or the
// figures a road test asks for, which it then reads back from the page.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"

// The next view opened on a page set puts a line, an ellipse, a filled
// rectangle, a Bezier curve and a composite on the page set's first normal
// page (the slot after its background pages), once; the figures lie in the
// first 8000 x 10000 units from the page origin (-16384, -16384).
void BwFdmPutSampleOnNextView();
// The same with the caller's figure records (each as FdmAppendFigure takes
// it; the store refreshes the bounds it keeps in them first) instead of the
// sample, on the normal page of that number (1, the first, by default).
// A page the page set has no slot for gets nothing.
void BwFdmPutFiguresOnNextView(std::vector<std::vector<uint8_t>> records, int normalPage = 1);
// Where the figures asked for (the sample or the caller's) were last put:
// the store, the page set and the slot; false before any were put, or once
// that store is destroyed.
bool BwFdmSamplePage(HFDM* store, FDMPAGESET* pageSet, int* page);
