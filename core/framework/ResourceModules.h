// The framework's resource search: the module that holds a resource of a
// given type and numeric name.
//
// Least form: the current module's resource module, then its instance,
// then the core's own module; the further resource modules of the
// framework follow with it.
#pragma once

#include "win/Resources.h"

namespace core {

// The module holding resource id of type, or null.
HMODULE FindResourceModule(WORD type, WORD id);

}  // namespace core
