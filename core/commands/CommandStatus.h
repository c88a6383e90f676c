// The command layer's part of the status line and of the screen: the
// reset of a status element and the update of the windows whose paint is
// pending.
#pragma once

namespace core {

// Hides the element; the history, guidance, input-mode, function-key,
// layout and "RIGHT" elements also lose their caption. Nothing for an
// in-place server or before the core's elements exist. Failures are
// swallowed.
void ResetStatusElement(const char16_t* name);
// The same, the core's elements made first when they do not exist yet.
void ResetNamedStatusElement(const char16_t* name);

// Paints now every window that has a paint pending, each at most once.
void FlushPendingPaints();

}  // namespace core
