// The corners of a text frame as it stands on the page.
#pragma once

#include <cstdint>

#include "geometry/GeometryTypes.h"

// The four corners of a text frame record (kinds 20 and 22): its rectangle's
// corners (left, top), (right, top), (right, bottom), (left, bottom) turned
// about the rectangle's centre (each coordinate the truncated mean of its
// two edges) by the rotation x 64 store units with RotatePointAbout. 0 for a
// record of another kind.
int TextFrameCorners(const uint8_t* record, GeoPoint corners[4]);
