// The text library's input language (BWTEX): the windows that take typed
// text pass WM_INPUTLANGCHANGE on, so that the library knows the character
// set and keyboard layout the user switched to. Until the first change the
// character set is DEFAULT_CHARSET and the layout null.
#pragma once

#include "win/Windows.h"

// wParam: the new language's character set; lParam: its keyboard layout.
void TexInputLanguageChanged(WPARAM charset, LPARAM layout);
BYTE TexGetInputCharset();
LPARAM TexGetInputLayout();
