// The macro-callable functions of the start contexts: parsing the command
// line into a context, the option getters the host's start-up macros read,
// and the turning of a statement into call form. A context number not
// passed reads as 0; only 0 and 1 are accepted.
#pragma once

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// (context) -> long: ParseCommandLine's result.
void DravInitializeExecuteOption(shared::ArgFrame* frame, shared::ScriptValue* result);
// Does nothing.
void DravTerminalExecuteOption(shared::ArgFrame* frame, shared::ScriptValue* result);
// (option name, context) -> boolean: the start option of the name's
// number is non-zero (the switches with a value have their own getters
// and always answer FALSE here).
void DravGetOptionOfKey(shared::ArgFrame* frame, shared::ScriptValue* result);
// (context) -> the switch's text, or empty when it was not given.
void DravGetOptionOfAc(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetOptionOfMacroFile(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetOptionOfEdTool(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetOptionOfEdParam(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetOptionOfHLink(shared::ArgFrame* frame, shared::ScriptValue* result);
// (context) -> a record of the plain items (keys 1..count), or empty when
// there are none.
void DravGetOptionOfMisc(shared::ArgFrame* frame, shared::ScriptValue* result);
// (context) -> a record with the members "X", "Y", "H", "W", "WS" (32-bit,
// in that order) of the switches given, or empty when none was given.
void DravGetOptionOfWinState(shared::ArgFrame* frame, shared::ScriptValue* result);
// (statement) -> text: StatementToCallForm.
void DravClParse(shared::ArgFrame* frame, shared::ScriptValue* result);

// A statement "name arguments" in call form "name(arguments)": the first
// blank after the name becomes "(" and ")" is appended. The statement is
// left as it is when it does not begin (after blanks) with an identifier
// character, when the name reaches the end or an opening parenthesis
// before a blank, or when a "(" or "." follows the blanks after the name.
// Characters are compared in their half-width form.
shared::CScriptString StatementToCallForm(const shared::CScriptString& statement);

}  // namespace core
