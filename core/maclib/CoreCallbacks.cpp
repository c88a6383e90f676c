/*
 * Keeps its own copies of the callback names, so the caller's array may go; setting them again
 * replaces the whole list.
 */
#include "CoreCallbacks.h"

namespace core {

namespace {

std::vector<std::u16string>& Names() {
  static std::vector<std::u16string> names;
  return names;
}

}  // namespace

void SetCoreCallbackNames(std::span<const char16_t* const> names) {
  Names().assign(names.begin(), names.end());
}

const std::vector<std::u16string>& CoreCallbackNames() { return Names(); }

}  // namespace core
