// Replace editing, the component's edit mode 1010 in which the marked
// figures of a click template are replaced: entering it (command 3067, and
// the open road after loading a click template), leaving it (command 3068,
// and the commands that start another mode), the edit mode that was active
// when it began, and "置換編集" in the status line's "InputMode" meanwhile.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kEnterReplaceEditingCommand = 3067;
inline constexpr uint32_t kLeaveReplaceEditingCommand = 3068;
inline constexpr int32_t kReplaceEditingMode = 1010;
// The component method that enters the mode.
inline constexpr int32_t kEnterReplaceEditingMethod = 6088;
// The status line's text while the mode is on.
inline constexpr char16_t kReplaceEditingText[] = u"置換編集";

// The edit mode active when replace editing began; 0 records none.
void RecordModeBeforeReplaceEditing(int32_t mode);
int32_t ModeBeforeReplaceEditing();

// Command 3067. In the mode already, only the status text is shown again.
// Otherwise the current edit mode is recorded, the component enters the
// mode (method 6088; a failure is reported and nothing else changes), the
// status text shows, command 3068 loses its check and the map-mode items
// (command 3228) get "Mode" 2. Answers 1.
int EnterReplaceEditing(uint32_t command);

// Command 3068: LeaveReplaceEditing when the document is in the mode; the
// map-mode items get "Mode" 1 in any case. Answers 1.
int LeaveReplaceEditingCommand(uint32_t command);

// Ends replace editing: selects and runs the command of the recorded mode,
// or 177 (the first selection mode) when none was recorded or the edit-mode
// table gives that mode no command or no method.
void LeaveReplaceEditing();

}  // namespace core
