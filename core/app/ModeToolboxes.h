// The toolboxes that follow the edit mode.
//
// Least forms: the mode toolboxes come with their own issue; until then
// these do nothing.
#pragma once

#include <cstdint>

namespace core {

void ShowModeToolbox(const char16_t* name, int32_t flag);
void OnEditModeChanged(int32_t oldMode, int32_t newMode);

}  // namespace core
