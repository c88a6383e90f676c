// The current help id of the command layer: one process-wide 32-bit value
// (a command number or another help-context id) that the help command
// shows and that is read when a command is recorded for help.
#pragma once

#include <cstdint>

namespace core {

// Stores id as the current help id and answers it.
int32_t SetCurrentHelpId(int32_t id);
int32_t GetCurrentHelpId();

// The help context of the current help id: 0 when none is noted, else the
// command information table's context of that command, kNoHelpContext when
// the table holds none for it.
inline constexpr int32_t kNoHelpContext = -1;
int32_t GetHelpContextOfCurrentCommand();

// Makes the command the current help id when it is one of the 138 commands
// with a help topic of their own; other numbers leave the help id as it is.
void NoteCommandHelpId(int32_t command);
// The help of the current help id: the application library's ShowHelpTopic
// of that command and its result; 0 without showing anything while no help
// id is noted.
int32_t ShowCurrentHelpContext();

}  // namespace core
