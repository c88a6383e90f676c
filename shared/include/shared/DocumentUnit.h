// The document's coordinate and angle units.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

namespace shared {

// Coordinates are integers in 1/40 mm.
inline constexpr int32_t kUnitsPerMillimetre = 40;
// A page's top-left corner lies at this value on both axes, and this value
// in every field of a rectangle marks an empty rectangle.
inline constexpr int32_t kPageCorner = -16384;
inline constexpr int32_t kEmptyCoordinate = -16384;
// Angles are in 1/64 degree, the figure store's unit.
inline constexpr int32_t kAngleUnitsPerDegree = 64;
inline constexpr int32_t kFullTurn = FDM_FULL_TURN;
inline constexpr int32_t kHalfTurn = kFullTurn / 2;
inline constexpr int32_t kQuarterTurn = kFullTurn / 4;
inline constexpr int32_t kThreeQuarterTurn = 3 * kFullTurn / 4;
// Fixed-point sines and cosines are scaled by this.
inline constexpr int32_t kTrigScale = 16384;

}  // namespace shared
