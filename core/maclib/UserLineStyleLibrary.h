// The application library's automation object over the user line-pattern
// file (the list itself: core/controls/LinePatternList.h).
#pragma once

#include <string>

#include "../controls/LinePatternList.h"
#include "com/Dispatch.h"

namespace core {

// The user line-style library object for the file at path, with the
// caller's reference: the file's patterns (none when it cannot be read).
// Members (any case): "UserLineStyles" reads its collection, whose
// "Find"(text) answers the 1-based position of an equal pattern (0 when
// none or for a text that writes no pattern), "Add"(text) appends a new
// pattern (false when it is held or the text writes none) and "Count" the
// number of patterns; "Save" writes the patterns back to the file (false
// when it cannot be written).
IDispatch* GetUserLineStyleLibrary(const std::u16string& path);

}  // namespace core
