// Requests of the frame to the application library: the guidance text of a
// standard-function command (the preparation of the toolbars for in-place
// activity is in Toolboxes.h).
//
// Not built yet: waits for the commands' guidance texts (the text is left
// empty).
#pragma once

#include <cstdint>

#include "Toolboxes.h"
#include "shared/ScriptString.h"

namespace core {

void GetStdFunctionGuidance(int32_t command, int32_t kind, shared::CScriptString& text);

}  // namespace core
