#include "ModeToolboxes.h"

namespace core {

void ShowModeToolbox(const char16_t*, int32_t) {}
void OnEditModeChanged(int32_t, int32_t) {}

}  // namespace core
