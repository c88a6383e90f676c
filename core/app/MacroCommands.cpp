#include "MacroCommands.h"

namespace core {

void SetMapMode(int32_t) {}

}  // namespace core
