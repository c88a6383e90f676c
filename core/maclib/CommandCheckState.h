// The application library's check state of a command: the toolbox and menu
// elements bound to the command show it through their "Value", and
// checking a command releases the other commands of its exclusive group,
// of which only one stays checked.
//
// Not built yet: waits for the command information table, which names the
// exclusive groups of the tool buttons. Until then the one group known here
// is the line-weight menu group (3728-3732, 3748, 3749 and 3794); checking
// any other command releases nothing.
#pragma once

#include <cstdint>

namespace core {

// When state is non-zero the other commands of the command's exclusive
// group are first cleared (each with state 0); then every element bound to
// the command gets "Value" = state. Answers 1.
int ApplyCommandCheckState(uint32_t command, int32_t state);

}  // namespace core
