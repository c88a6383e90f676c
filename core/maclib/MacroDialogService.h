// The application library's macro dialogs: dialogs described by the
// library, opened by their row index with a data record and an options
// record, their saved data arrays by dialog name, and the library's names
// of its own dialogs by id.
//
// A dialog is opened by the run time's "Dialogs" collection ("Open" with the
// same four arguments), which answers 0 (OK), 1 (cancelled) or another value;
// the saved data arrays are kept in memory by name for the process; the names
// of the library's dialogs are the rows the core asks for.
#pragma once

#include <cstdint>

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// The answer of OpenMacroDialog when the dialog engine cannot be reached.
inline constexpr int32_t kMacroDialogCancelled = 1;
// The last argument of the record store's calls the core passes.
inline constexpr int32_t kMacroDialogRecordFlag = 1;

// The dialog reads and fills record, passed by reference; record may be
// null: the dialog then gets no data (the argument is omitted).
int32_t OpenMacroDialog(int32_t index, SprValue* record, const SprValue& options, int32_t value);
// data receives a copy of the saved array of that name; the empty value
// when none is saved.
void LoadMacroDialogRecord(const shared::CScriptString& name, shared::ScriptValue& data,
                           int32_t flag);
// Saves a copy of data under the name; 1.
int32_t SaveMacroDialogRecord(const shared::CScriptString& name, const SprValue& data,
                              int32_t flag);
// Forgets every saved array (the library's unload).
void ReleaseMacroDialogRecords();
// The library's name of one of its dialogs; text is left unchanged for an
// id the library does not know.
void AppLibraryDialogName(int32_t id, shared::CScriptString& text);

}  // namespace core
