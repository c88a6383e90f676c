// Gradation patterns: the colour a gradation gives each pixel of a
// rectangle, made from the gradation's description as the gradation
// controls build it (integers little-endian):
//
//   offset 0   u16  shape: 0 linear, 1 radial, 2 box, 3 ellipse, 4 rectangle
//   offset 2   u16  angle in degrees (0 to 359), counter-clockwise from
//                   the right
//   offset 4   u32  centre x, 0 to 100 per cent of the width
//   offset 8   u32  centre y, 0 to 100 per cent of the height
//   offset 12  u16  number of stops (at least 1)
//   offset 14  6 bytes, not read
//   offset 20  stops of 8 bytes: u16 position 0 to 100, 2 bytes not read,
//              u32 colour (0x00BBGGRR)
//
// Each pixel gets a position from 0 to 100 by the shape, measured at the
// pixel's centre from the centre point:
//   linear     along the angle's direction: 0 at the rectangle's far side
//              behind the centre, 50 at the centre, 100 at the far side
//              ahead of it;
//   radial     the distance from the centre, 100 at the farthest corner;
//   box        the larger of the distances along and across the angle's
//              direction, each 100 at the farthest corner;
//   ellipse    the elliptic distance with the farthest corner's horizontal
//              and vertical distances as axes (100 and beyond outside);
//   rectangle  the larger of the horizontal and vertical distances, each
//              100 at the farthest corner.
// The colour of a position is interpolated channel by channel between the
// two stops around it (stops in position order; equal positions in their
// given order); below the first stop and above the last the nearest
// stop's colour holds.
#pragma once

#include <cstddef>

#include "win/Geometry.h"
#include "win/GlobalMemory.h"
#include "win/SystemInfo.h"
#include "win/WinTypes.h"

inline constexpr size_t kMiscGradationHeaderBytes = 20;
inline constexpr size_t kMiscGradationStopBytes = 8;
inline constexpr WORD kMiscGradationShapes = 5;
// The largest pattern (width x height pixels) the library makes.
inline constexpr uint64_t kMiscMaxGradationPixels = 16u * 1024 * 1024;

// A made pattern: width x height colours (COLORREF), rows top down, in a
// global memory block the caller frees (GlobalFree).
struct MiscGradationPattern {
  LONG width;
  LONG height;
  HGLOBAL pixels;
};

// The pattern of the description (bytes long) at the rectangle's size.
// FALSE, the pattern cleared, for a null argument, an empty or oversized
// rectangle, a description shorter than its header and stops, an unknown
// shape, no stops or a block that cannot be had (MiscError.h tells which).
BOOL MiscMakeGradationPattern(const RECT* rect, const void* description, size_t bytes,
                              MiscGradationPattern* pattern);
