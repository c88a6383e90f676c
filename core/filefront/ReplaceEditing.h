// Replace editing, the component's edit mode 1010 in which the marked
// figures of a click template are replaced: the edit mode that was active
// when it began, and the way back to that mode.
//
// Not built yet: waits for the replace-editing commands (3067 enters, 3068
// leaves, and the open path enters it for a click template); until then
// nothing records the mode it began from, so leaving runs command 177.
#pragma once

#include <cstdint>

namespace core {

// The edit mode active when replace editing began; 0 records none.
void RecordModeBeforeReplaceEditing(int32_t mode);

// Ends replace editing: runs the command of the recorded mode, or 177
// (the first selection mode) when none was recorded or the edit-mode table
// gives that mode no command.
void LeaveReplaceEditMode();

}  // namespace core
