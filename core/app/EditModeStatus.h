// The frame's answer to a change of the drawing document's edit mode: the
// status elements of the old mode are reset, the toolboxes, palettes and
// key assignment follow the new mode, the other open documents enter it
// too, and its command is shown as chosen.
#pragma once

#include <cstdint>

namespace core {

inline constexpr int32_t kNoEditMode = 0;

// Resets "InputMode" and, for the modes that use them, the first function
// keys of an edit mode; the function-key handler is then cleared when a
// function key was reset. Modes of no row reset nothing.
void ResetStatusForEditMode(int32_t mode);

// The ChangeEditMode event: nothing for new mode 0, a new mode equal to
// the old one, or the last new mode handled; otherwise the new mode
// becomes the last one and the frame follows it.
void OnChangeEditMode(int32_t newMode, int32_t oldMode);
int32_t LastEditMode();
// The UnLoad handler forgets the last mode.
void ClearLastEditMode();

}  // namespace core
