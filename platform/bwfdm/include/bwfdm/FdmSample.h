// A host-only test hook: a fixed set of figures for the host stand-in to
// show, so that a person can look at a page with figures on it.
#pragma once

// The next view opened on a page set puts a line, an ellipse, a filled
// rectangle, a Bezier curve and a composite on the page set's first normal
// page (the slot after its background pages), once; the figures lie in the
// first 8000 x 10000 units from the page origin (-16384, -16384).
void BwFdmPutSampleOnNextView();
