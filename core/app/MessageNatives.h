// The macro-callable message functions of the core's main library:
// message boxes by code, the default beep and the raising of an error by
// code. The run time gives each a frame of all its parameters; a parameter
// the macro did not pass arrives as the empty value.
#pragma once

#include "shared/ScriptValue.h"

namespace core {

// (code, flags = 1, information): ReportError with the information record
// made of the third argument when one is passed; answers a long. Also
// bound as PMR_WARNINGMSGBOX and PMR_ERRORMSGBOX.
void DravDisplayMsgBox(shared::ArgFrame* frame, shared::ScriptValue* result);
// (code, flags = 1, information): a code without message record shows
// 0x020309BB and answers 1; any other is shown as a warning box with the
// flags and information and its answer returned; a long.
void DravWarningMsgBox(shared::ArgFrame* frame, shared::ScriptValue* result);
// The default beep; the result is left untouched.
void DravMsgBeep(shared::ArgFrame* frame, shared::ScriptValue* result);
// (code, information, unused): raises code as a run-time error, with the
// information when exactly two arguments are passed. Never returns.
[[noreturn]] void DravThrowException(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
