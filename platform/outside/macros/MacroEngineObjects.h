// What the module's class factory makes.
#pragma once

#include "com/Unknown.h"

namespace outside {

// A new engine of the class clsid, with the caller's reference.
IUnknown* NewMacroEngine(const CLSID& clsid);
// Engines alive in the module.
LONG LiveMacroEngines();

}  // namespace outside
