// Bounds of records, for the store's own index and hit tests.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

namespace fdm {

// The bounds FdmGetFigureBounds gives with flag 0 of a record already
// checked; fails as that entry does (a coordinate out of range).
FDMRECT GeometryBounds(const uint8_t* r);

// Every field of the bounds of a figure without geometry (a container
// without children, a curve of a single anchor).
constexpr int32_t kEmptyCoordinate = -16384;
inline bool IsEmptyBounds(const FDMRECT& b) {
  return b.left == kEmptyCoordinate && b.top == kEmptyCoordinate && b.right == kEmptyCoordinate &&
         b.bottom == kEmptyCoordinate;
}

}  // namespace fdm
