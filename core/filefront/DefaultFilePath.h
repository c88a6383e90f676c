// The application's default folder for the file dialogs: the fixed folder
// of the file options (record 5004) while they fix one, else the folder
// the file dialogs last used (member 1 of the macro dialog
// "CMN_FileCommon"'s saved data). Read once and kept.
#pragma once

#include <string>

#include "shared/ScriptValue.h"

namespace core {

// The row of "CMN_FileCommon" in the core's macro-dialog table.
inline constexpr int32_t kFileCommonDialogRow = 76;

std::u16string GetAppDefaultFilePath();
// Keeps the folder and writes it where GetAppDefaultFilePath reads it.
void SetAppDefaultFilePath(const std::u16string& folder);
// Forgets the kept folder (the library's unload, and tests).
void ForgetAppDefaultFilePath();

// DRAV_GETAPLDEFAULTFILEPATH(): the folder as a string.
void DravGetAplDefaultFilePath(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_SETAPLDEFAULTFILEPATH(folder): argument 0 converted to text.
void DravSetAplDefaultFilePath(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
