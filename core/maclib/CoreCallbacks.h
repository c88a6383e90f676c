// The names of the core's functions that the application library calls
// back by name (the command server object hands them over when it is
// made), and the name of the core's find-information function.
//
// The library keeps the names in the order given.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace core {

void SetCoreCallbackNames(std::span<const char16_t* const> names);
const std::vector<std::u16string>& CoreCallbackNames();

}  // namespace core
