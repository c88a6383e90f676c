// The application library's settings records kept by path: whole run-time
// records below the maker's key (the settings values of the core's
// registry services, in the user's hive). A path may begin with "\".
#pragma once

#include "shared/ScriptValue.h"

namespace core {

inline constexpr int kSettingsRecordRead = 0;
inline constexpr int kSettingsRecordDefaulted = 1;

// record (released first) := the stored record: 0 when read; 1 when none
// is stored or it cannot be read (record is then empty).
int ReadSettingsRecord(const char16_t* path, shared::ScriptValue& record);
// TRUE when written.
bool WriteSettingsRecord(const char16_t* path, const shared::ScriptValue& record);

}  // namespace core
