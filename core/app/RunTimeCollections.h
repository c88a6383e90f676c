// References to the run time's collections that the core's proxies use,
// taken when the command server object is made and released when the
// application unloads: the global objects "Projects", "Windows",
// "Documents", "Timers", "ToolBars" and "MenuBars", the root object's
// "WorkPlace" and the loaded macro project "APPLIB".
#pragma once

#include <cstddef>

#include "bwpre/ScriptObject.h"

namespace core {

enum class RunTimeCollection : size_t {
  Projects,
  Windows,
  Documents,
  Timers,
  ToolBars,
  MenuBars,
  WorkPlace,
  AppLibrary,
  Count,
};

// Takes the eight references (those held are released first); one that
// cannot be had stays empty, and no exception leaves.
void CacheRunTimeCollections();
// Releases the references in order, skipping empty ones.
void ReleaseRunTimeCollections();
// The reference, without a new reference; null when empty.
IScriptObject* CachedRunTimeCollection(RunTimeCollection which);

}  // namespace core
