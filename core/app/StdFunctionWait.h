// Macros that wait for the user: a standard-function call of a macro runs
// an interactive command and, when the command's dialog reported a value,
// waits in the run time's nested loop ("Revolve" of "WorkPlace") until the
// component's event that completes the input ends the wait. A recursive
// edit watches the first dialog that opens during it.
// The recursive edits themselves are in RecursiveEdit.h.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

inline constexpr uint32_t kRecursiveGreyoutFirst = 0x02020084;
inline constexpr uint32_t kRecursiveGreyoutSecond = 0x02020083;
// The second mode of the pair while a dimension command waits.
inline constexpr uint32_t kDimensionGreyoutSecond = 0x0202006D;
// The answer of a standard-function call whose command is unknown or
// failed.
inline constexpr int32_t kStdFunctionNotRun = 2;

// Keeps the message boxes' automatic-answer mode of its construction and
// puts it back when it ends, whatever the scope changed.
class AutoAnswerScope {
 public:
  AutoAnswerScope();
  ~AutoAnswerScope();
  AutoAnswerScope(const AutoAnswerScope&) = delete;
  AutoAnswerScope& operator=(const AutoAnswerScope&) = delete;

 private:
  int32_t saved_;
};

// The root's "WorkPlace" (the host's nested message loop), AddRef'd, or
// null.
IScriptObject* WorkPlace();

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

// The grey-out pair of a recursive edit (0x02020084 with second), and
// whether it is on.
void EnterRecursiveGreyout(uint32_t second = kRecursiveGreyoutSecond);
void LeaveRecursiveGreyout(uint32_t second = kRecursiveGreyoutSecond);
bool RecursiveGreyoutOn();

// A running recursive edit: the dialog notes act only inside one. Its
// watched dialog is its own: one that opened during an earlier edit and
// never closed does not keep the next edit's dialog from ending its wait,
// and an inner edit gives the outer one back its watched dialog.
class RecursiveEditScope {
 public:
  RecursiveEditScope();
  ~RecursiveEditScope();
  RecursiveEditScope(const RecursiveEditScope&) = delete;
  RecursiveEditScope& operator=(const RecursiveEditScope&) = delete;

 private:
  bool outerActive_;
  int32_t outerWatched_;
};

// DRAV_STDFUNCTIONMACRO (command, optional value) -> long.
void DravStdFunctionMacro(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
