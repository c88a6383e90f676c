// The framework's resource search: the module that holds a resource of a
// given type and numeric name.
//
// The current module's resource module, then its instance, then the core's
// own module.
// Not built yet: waits for the framework's further resource modules.
#pragma once

#include "win/Resources.h"

namespace core {

// The module holding resource id of type, or null.
HMODULE FindResourceModule(WORD type, WORD id);

}  // namespace core
