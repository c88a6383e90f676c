// The current help id of the command layer: one process-wide 32-bit value
// (a command number or another help-context id) that the help command
// shows and that is read when a command is recorded for help.
#pragma once

#include <cstdint>

namespace core {

// Stores id as the current help id and answers it.
int32_t SetCurrentHelpId(int32_t id);
int32_t GetCurrentHelpId();

}  // namespace core
