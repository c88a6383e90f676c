// What a start asks of the application: the documents named on the
// command line opened (and printed for a print start), an outside tool's
// document, a macro file, transparency editing for a word processor; the
// running of a macro by kind; and a further start handed to the running
// instance.
#pragma once

#include <cstdint>

#include "../commands/GrayoutModes.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr uint32_t kTransparencyEditFailed = 0x020311F4;
inline constexpr uint32_t kUnknownSystemMacro = 0x02040D46;
inline constexpr uint32_t kUnknownMacroKind = 0x02040A5B;
inline constexpr int32_t kQuitAfterStart = 3;
inline constexpr uint32_t kNewDocumentCommand = 2;
inline constexpr char16_t kApplicationProgram[] = u"DRAVIK11.EXE";

// Macro kinds of RunMacroByKind.
inline constexpr int32_t kSystemMacro = 1;
inline constexpr int32_t kStatementMacro = 3;
inline constexpr int32_t kFileMacro = 9;

// Carries out the start options of a context with the macro queue held
// busy. Opening and printing errors are reported per document; a failed
// transparency-editing start ends the application.
void ExecuteBootOptions(int32_t context);

// Runs a macro: kind 1 a system macro by name (its errors are caught),
// kind 3 a statement, kind 9 a macro file (their errors reach the caller).
// Raises 0x0204105C while macro runs are greyed out, 0x02040D46 for an
// unknown system macro and 0x02040A5B for another kind, before anything
// runs.
void RunMacroByKind(const shared::CScriptString& text, int32_t kind);

// A further start of the application handed to this instance. For an
// application that runs for automation, or while a new document cannot be
// made, the further start becomes a new process of the application: the
// program is started with the further start's arguments, upper-cased, less
// the first "/EXIST" switch, a quoted name that begins with "/" still in
// its quotes (an argument vector, never a shell); a program that
// cannot be started is reported with the general message. Otherwise this
// instance is activated and carries the start out itself.
void OnApplicationExecuted();

// Natives: DRAV_BOOTOPTIONEXECUTE (context), DRAV_APPRUN (text, kind),
// DRAV_ONEXECUTED.
void DravBootOptionExecute(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravAppRun(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravOnExecuted();

}  // namespace core
