// Settings kept as whole run-time records: one binary registry value below
// "SOFTWARE\Brindlewax" plus a path, holding the record in the run time's
// archive form. Scope 1 is the user's hive, any other the machine's. The
// value is the key's default value, except on Windows of version 4 (95, 98,
// NT 4), where it is named " " (one space).
#pragma once

#include "bwpre/Value.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr int kUserScope = 1;
// Results besides the registry's own statuses.
inline constexpr LONG kSettingsValueNotRecord = 87;  // ERROR_INVALID_PARAMETER
inline constexpr LONG kSettingsValueNotBinary = 13;  // ERROR_INVALID_DATA

// Writes a record; 87 for a value that is no record, else the registry's
// status (0 success).
LONG WriteSettingsValue(const char16_t* path, int scope, const SprValue& record);
// Reads the record into value (released first); 13 when the stored value is
// not binary, else the registry's status. Bytes that end early or are
// malformed raise the class library's dispatch exception 0x800A0141.
LONG ReadSettingsValue(const char16_t* path, int scope, shared::ScriptValue& value);

}  // namespace core
