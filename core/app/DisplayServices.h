// Window services of the display: the focus given back after an embedded
// object's activation, and errors reported or kept during a quit.
//
// Least form: the display services come with their own issue; until then
// ReturnFocusAfterActivation does nothing.
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

namespace core {

void ReturnFocusAfterActivation(int32_t flag);

// During a quit a macro asked for (the root's "IsQuitFromMacro" true and
// "IsQuitFromUI" false) the code is kept as the quit refusal code and
// FALSE answered; otherwise it is reported and TRUE answered.
BOOL ReportOrDeferError(uint32_t code);

}  // namespace core
