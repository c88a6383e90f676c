// Requests of the frame to the application library whose parts come with
// the library: the preparation of the toolbars when an embedded object's
// frame becomes or stops being in-place active, and the guidance text of a
// standard-function command.
//
// Least forms: no toolbar is prepared yet, and no command has a guidance
// text yet (the text is left empty).
#pragma once

#include <cstdint>

#include "shared/ScriptString.h"

namespace core {

void PrepareInplaceClient(int32_t flag);
void GetStdFunctionGuidance(int32_t command, int32_t kind, shared::CScriptString& text);

}  // namespace core
