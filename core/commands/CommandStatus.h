// The command layer's part of the status line and of the screen: the
// reset of a status element and the update of the windows whose paint is
// pending.
#pragma once

namespace core {

// Hides the element; the core's standard elements also lose their
// caption. Failures are swallowed.
void ResetStatusElement(const char16_t* name);

// Paints now every window that has a paint pending, each at most once.
void FlushPendingPaints();

}  // namespace core
