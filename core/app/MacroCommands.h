// The map mode of the map-making toolbox (the toolbox "Mode" of the items
// of command 3228).
//
// Least form: the map commands come with their own issue; until then
// SetMapMode does nothing.
#pragma once

#include <cstdint>

namespace core {

void SetMapMode(int32_t mode);

}  // namespace core
