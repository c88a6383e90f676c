// The recent-file entries of the "File" menu, filled by the application
// library when the menu opens.
//
// Every recent file the library keeps (the latest first) is added to the menu
// object ("Add" with the path and whether the entry is enabled, which is when
// the gray-out status of the open command is not 0).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

void FillRecentFileMenu(const shared::CScriptString& menuBarName, IScriptObject* menu,
                        int32_t openStatus, int32_t position);

// The path of a recent-file record (its member 1); false when it has none.
bool RecentFilePath(const shared::ScriptValue& record, shared::CScriptString& path);

// Removes the recent files whose flag is set: member i of the flags record
// (1 the latest entry) is 1 to remove entry i; other members and entries
// stay.
void RemoveRecentFiles(const shared::ScriptValue& flags);

}  // namespace core
