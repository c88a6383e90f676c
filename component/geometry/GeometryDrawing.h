// The geometry routines' drawing through the graphics library: feedback
// markers and off-screen bitmaps.
#pragma once

#include <cstdint>

#include "geometry/GeometryTypes.h"
#include "bwgci/GciDraw.h"

// A square marker centred at point, from (x - size / 2, y - size / 2) to
// (x + size / 2, y + size / 2) with the half truncated toward zero, outlined
// in colour through the graphics context (the component's context); the
// context's line colour and selected object are as before afterwards. 1, or
// 0 when no pen can be made. Callers draw in exclusive-or mode, so a second
// call at the same place removes the marker.
int DrawSquareMarker(HGCI context, GeoPoint point, int32_t size, COLORREF colour);

// A bitmap context of right - left by bottom - top pixels (24 bits a pixel)
// with a white background; bitmap receives its description (bits and row
// stride). When the graphics library cannot make it, its error is raised:
// the memory exception when it ran out of memory, else 0x20209B9.
HGCI CreateBitmapContext(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         GciBitmapDescription* bitmap);
