// Whether a wider value, an integer or a real, can become an int32_t without
// leaving its range (a real that is no number cannot).
#pragma once

#include <cstdint>
#include <limits>

namespace shared {

template <typename T>
constexpr bool FitsInt32(T value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

}  // namespace shared
