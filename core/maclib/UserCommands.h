// What the application library knows of a command beyond its handler: the
// user command bound to a command number (run through the run time's
// "CommandSet" when the number has no handler of its own) and whether the
// repeat command may run the command again.
//
// Not built yet: waits for the command information table and the
// customising dialogs that bind user commands. Until then a user command
// is bound with BindUserCommand, and every command counts as repeatable
// (kind 1).
#pragma once

#include <cstdint>
#include <string>

namespace core {

inline constexpr int32_t kRepeatableCommand = 1;

void BindUserCommand(uint32_t command, const std::u16string& name);
void ClearUserCommandBindings();
// The name of the user command bound to the number; empty when none.
std::u16string GetUserCommandName(uint32_t command);
// The command's repeat kind (1: the repeat command may run it again).
int32_t GetCommandRepeatKind(uint32_t command);

}  // namespace core
