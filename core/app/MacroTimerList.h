// The process-wide list of timed macros: a record value, made empty when
// the command server object is made and cleared at unload.
#pragma once

#include "shared/ScriptValue.h"

namespace core {

shared::ScriptValue& MacroTimerList();
// Releases the list and makes it a new empty record.
void ResetMacroTimerList();

}  // namespace core
