// Bounds of records, for the store's own index and hit tests.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

namespace fdm {

// The bounds FdmGetFigureBounds gives with flag 0 of a record already
// checked; fails as that entry does (a coordinate out of range).
FDMRECT GeometryBounds(const uint8_t* r);

}  // namespace fdm
