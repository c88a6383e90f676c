// The process's table of registered names, shared (as the system shares it)
// by window messages and clipboard formats: one number from 0xC000 up per
// name, names compared without regard to case.
#pragma once

#include <string>
#include <string_view>

#include "win/WinTypes.h"

namespace win::detail {

// The name with a-z turned to A-Z: the key by which registered names, window
// class names and window property names compare.
std::u16string FoldAtomName(std::u16string_view s);
// 0 for an empty name or a full table.
UINT RegisterAtomName(std::u16string_view name);
bool RegisteredAtomName(UINT number, std::u16string* name);

}  // namespace win::detail
