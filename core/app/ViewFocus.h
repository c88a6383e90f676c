// The keyboard focus given back to the document's view window after a
// toolbox or a palette had it.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

// The handle that stands for the current document window's view.
inline constexpr int32_t kFocusCurrentView = -1;

// -1 is first replaced by the current document window's "xbwWindowHandle"
// (nothing happens when the window has no such member); a handle below 1
// then does nothing, any other handle gets the focus. Answers the handle
// of the window that had the focus before, 0 when nothing happened.
int32_t RestoreViewFocus(int32_t handle);

// DRAV_SETFOCUS (optional window handle): RestoreViewFocus as a long; a
// missing argument counts as 0.
void DravSetFocus(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
