// Macros that wait for the user: a standard-function call of a macro runs
// an interactive command and, when the command's dialog reported a value,
// waits in the run time's nested loop ("Revolve" of "WorkPlace") until the
// component's event that completes the input ends the wait. A recursive
// edit watches the first dialog that opens during it.
//
// Least form of the recursive edits: their natives come with the macro
// hosting, so no recursive edit is running yet and the dialog notes do
// nothing; the standard-function call does not yet switch the message
// boxes' automatic answering off around its command.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

inline constexpr uint32_t kRecursiveGreyoutFirst = 0x02020084;
inline constexpr uint32_t kRecursiveGreyoutSecond = 0x02020083;
// The answer of a standard-function call whose command is unknown or
// failed.
inline constexpr int32_t kStdFunctionNotRun = 2;

// A command dialog finishing with a value during a standard-function call.
void ReportStdFunctionResult(int32_t value);
// The last value a command dialog reported (0 when none since the last
// wait ended).
int32_t StdFunctionReportedValue();
// The preset of the running call's dialogs; -1 when no call runs.
int32_t GetStdFunctionValue();

// Ends the running call's wait with value: 0 when no call runs; when a
// dialog reported since the last check, the new report count (the wait
// goes on); otherwise "Revolve" is put with value and the counts cleared.
int32_t EndStdFunctionWait(int32_t value);

// The answer an input event left for the waiting macro (null when none);
// the macro side takes it and clears it.
const shared::ScriptValue* RecursiveEditResult();
// Replaces the answer (the old one released) with a copy of value.
void SetRecursiveEditResult(const shared::ScriptValue& value);
void ClearRecursiveEditResult();

// The dialog watched by a running recursive edit (0 none).
int32_t WatchedDialog();
void ClearWatchedDialog();
void NoteDialogOpened(int32_t id);
void NoteDialogClosed(int32_t id, int32_t value);

// The grey-out pair of a recursive edit, and whether it is on.
void EnterRecursiveGreyout();
void LeaveRecursiveGreyout();
bool RecursiveGreyoutOn();

// DRAV_STDFUNCTIONMACRO (command, optional value) -> long.
void DravStdFunctionMacro(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
