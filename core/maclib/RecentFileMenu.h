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

namespace core {

void FillRecentFileMenu(const shared::CScriptString& menuBarName, IScriptObject* menu,
                        int32_t openStatus, int32_t position);

}  // namespace core
