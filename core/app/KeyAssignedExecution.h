// What a key assignment or a menu item asks to run: a system macro (kind
// 1), a command number (kind 10) or a macro statement (kind 20).
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

inline constexpr int32_t kRunSystemMacro = 1;
inline constexpr int32_t kRunCommand = 10;
inline constexpr int32_t kRunStatement = 20;
inline constexpr int32_t kAssignedActionDone = 101;
inline constexpr int32_t kSystemMacroNotFound = -101;
inline constexpr int32_t kMacrosGreyedOut = 111;
// The command whose gray-out status allows macros to run.
inline constexpr uint32_t kRunMacroCommand = 1670;

// 111 when a system macro is asked for while macros are greyed out
// (nothing runs); -101 when the system macro's lookup failed; else 101.
// Errors on the way are swallowed.
int32_t ExecuteAssignedAction(int32_t kind, const shared::ScriptValue& value);

// DRAV_CB_KEYASSIGNEXECUTE and DRAV_EXECUTEMACRO (kind, value) -> long.
void DravExecuteAssignedAction(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
