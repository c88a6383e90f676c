// The file history as the file front end serves it: opening an entry,
// pruning a path from it, and the macros' test whether a save type is in
// a style list.
#pragma once

#include <string>

#include "shared/ScriptValue.h"

namespace core {

// Removes every history entry whose path equals path (with regard to
// case), duplicates too.
void RemoveFromFileHistory(const std::u16string& path);

// DRAV_CB_EXECUTEFILEHISTORY(entry): opens the file of a history entry
// {1 path, 2 Form, 3 Forced, 4 load mode}; the result is the open's (0, or
// the message code reported). A vanished file asks whether to drop the
// entry. An argument that is no record opens nothing.
void DravCbExecuteFileHistory(shared::ArgFrame* frame, shared::ScriptValue* result);

// DRAV_FILECANUSESAVETYPE(type, list): TRUE when some row i of the
// two-dimensional list holds the type in column 4 (with regard to case);
// FALSE without a list.
void DravFileCanUseSaveType(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
