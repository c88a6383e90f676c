// The resources of a module loaded as a data file: registered under the
// module's handle by the loader rather than by the module's own code.
#pragma once

#include <cstddef>
#include <vector>

#include "win/Resources.h"
#include "win/WinTypes.h"

namespace win::detail {

void RegisterResourcesOf(HMODULE module, const BYTE* data, size_t size);
void UnregisterResourcesOf(HMODULE module);
// The resources of the type in the module's order, each name once (its
// first language), as an enumeration of names gives them.
std::vector<HRSRC> ResourcesOfType(HMODULE module, LPCWSTR type);

}  // namespace win::detail
