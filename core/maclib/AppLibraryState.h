// Process-wide state of the application library that the core's start-up
// sets and reads: the in-place-server flag, the dialog option flag, the
// wait cursor, the line-pattern stock path, the stationary-manager answer,
// the function-key bar setting and the recent-file list.
//
// Each keeps its value.
// Not built yet: waits for the application library's toolbars, function-key
// bar and "File" menu, which use them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// Set while the application runs as an in-place server of a container.
void SetInplaceServerFlag(bool on);
bool IsInplaceServerFlag();

// While set, the macro dialogs the library opens get option bit 8.
void SetDialogOptionFlag(bool on);
bool DialogOptionFlag();

// The wait cursor of start-up and of busy states.
void CreateWaitCursor();
void ReleaseWaitCursor();
bool IsWaitCursorShown();

// The line-pattern stock file of the library.
void SetLineStockPath(const shared::CScriptString& path);
const shared::CScriptString& LineStockPath();

// The root object's "IsStationaryManager", read on the first call and kept.
bool GetIsStationaryManager();
// Forgets the kept answer: the next call reads it again.
void ForgetIsStationaryManager();

// The function-key bar setting.
void SetFunctionKeyBarSetting(int32_t value);
int32_t GetFunctionKeyBarSetting();

// The recent-file list: records {1 path, 2, 3 (booleans), 4 (integer)},
// the latest first.
void AddRecentFileRecord(const shared::ScriptValue& record);
const std::vector<std::unique_ptr<shared::OwnedScriptValue>>& RecentFileRecords();
// Drops the entry at index (0 the latest); nothing for an index past the
// end.
void EraseRecentFileRecord(size_t index);

}  // namespace core
