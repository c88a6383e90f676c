// Pattern fills of the graphics library: a gradation laid over a box of
// the device, filling the closed shapes drawn inside a filling bracket
// (GciFill.h) ahead of the selected pattern brush, the hatch and the fill
// colour. The parts of a shape outside the box take the fill colour.
#pragma once

#include <cstdint>

#include "bwgci/GciContext.h"
#include "win/Geometry.h"
#include "win/WinTypes.h"

// The one pattern kind, a linear gradation, and the colour depth its
// record names: 32-bit colour values.
inline constexpr int32_t GCI_PATTERN_GRADATION = 1;
inline constexpr int32_t GCI_PATTERN_COLOUR_BITS = 32;
inline constexpr int32_t kGciMaxPatternStops = 256;

// The pattern record. points[0] to points[1] gives the gradation's
// direction: position 0 lies at the box's side behind points[0], 100 at
// its side ahead of points[1], the positions between spread evenly along
// it. points[2] and points[3] are the box's top-left corner and its
// bottom-right corner (right and bottom outside). stops: a count (1 to
// kGciMaxPatternStops) followed by that many pairs of a position (0 to
// 100) and a colour, in any order; between two stops the colour is
// interpolated, beyond the first and last the nearest one's holds. The
// reserved words are not read.
struct GciPatternRecord {
  int32_t kind;
  int32_t value;
  POINT points[4];
  int32_t reserved[5];
  const int32_t* stops;
};

// Sets the context's pattern (the record and stops are copied: the caller
// may free them at once); null removes it. FALSE (GCI_ERROR_BAD_ARGUMENT),
// the pattern unchanged, for another kind or value, no stops, a count or a
// position out of range, a direction of no length, an empty box or one
// beyond kGciMaxBitmapBytes as 32-bit pixels.
BOOL GciSetPattern(HGCI context, const GciPatternRecord* record);
// TRUE and the context's pattern record (its stops the library's copy,
// valid until the pattern is replaced); FALSE and a zeroed record when no
// pattern is set.
BOOL GciGetPattern(HGCI context, GciPatternRecord* record);
