// The values shown in the toolbox items bound to a command: a number, a
// run-time value or a text put into every element the toolbar machinery
// binds to the command, and the command shown as the chosen one.
//
// Least form of the chosen-item refresh: the cascade buttons and the
// check rules come with the toolbox item handlers; until then
// RefreshToggleItem does nothing.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

// The line-width box, whose caret goes back to the start after a new value.
inline constexpr int32_t kLineWidthBox = 1756;

void SetItemsLong(int32_t command, int32_t value);
void SetItemsValue(int32_t command, const shared::ScriptArg& value);
void SetItemsText(int32_t command, const char16_t* text);
// "CaretPosition" := 0 on every element of the command.
void ClearItemsCaret(int32_t command);
void RefreshToggleItem(int32_t command);

}  // namespace core
