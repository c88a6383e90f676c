// Text between the component's multibyte strings (code page 932) and the
// string holders of the macro run time.
#pragma once

#include <string>
#include <string_view>

#include "shared/ScriptString.h"

// The multibyte text converted to UTF-16 by the text library into holder;
// answers the holder's character count. The text ends at its first NUL;
// text the library cannot convert leaves the holder empty.
int CStringToMacroString(std::string_view text, shared::CScriptString& holder);

// The holder's text in code page 932 into text (a character the code page
// cannot hold becomes "?"); answers its byte length.
int MacroStringToCString(const shared::CScriptString& holder, std::string& text);
