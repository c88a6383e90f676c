// Names of storage elements: what a valid name is and the order the
// compound file format keeps them in (see com/Storage.h).
#pragma once

#include <string>
#include <string_view>

namespace com::storage {

inline constexpr size_t kMaxElementNameLength = 31;

bool IsValidElementName(std::u16string_view name);
// Negative, zero or positive, as the format orders sibling elements.
int CompareElementNames(std::u16string_view a, std::u16string_view b);

struct ElementNameLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    return CompareElementNames(a, b) < 0;
  }
};

}  // namespace com::storage
