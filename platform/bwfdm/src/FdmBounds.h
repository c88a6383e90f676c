// Bounds of records, for the store's own index and hit tests.
#pragma once

#include <cstdint>
#include <functional>

#include "bwfdm/FdmTypes.h"

namespace fdm {

// The bounds FdmGetFigureBounds gives with flag 0 of a record already
// checked; fails as that entry does (a coordinate out of range).
FDMRECT GeometryBounds(const uint8_t* r);

// Calls change on each record within r that is no fill or composite (on r
// itself when it is none), in record order, and keeps in each fill and
// composite within r its bounds once its children are changed, the inner
// ones first. Every record is visited once, so the work grows with the
// record's size and not with how deep its containers nest. Fails as the
// bounds do (a coordinate out of range), with the changes made before the
// failure left in place.
void ChangeAndRefresh(uint8_t* r, const std::function<void(uint8_t*)>& change);

// Every field of the bounds of a figure without geometry (a container
// without children, a curve of a single anchor).
constexpr int32_t kEmptyCoordinate = -16384;
inline bool IsEmptyBounds(const FDMRECT& b) {
  return b.left == kEmptyCoordinate && b.top == kEmptyCoordinate && b.right == kEmptyCoordinate &&
         b.bottom == kEmptyCoordinate;
}

}  // namespace fdm
