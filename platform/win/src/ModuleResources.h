// The resources of a module loaded as a data file: registered under the
// module's handle by the loader rather than by the module's own code.
#pragma once

#include <cstddef>

#include "win/WinTypes.h"

namespace win::detail {

void RegisterResourcesOf(HMODULE module, const BYTE* data, size_t size);
void UnregisterResourcesOf(HMODULE module);

}  // namespace win::detail
