// The text library's code of a typed character (BWTEX).
//
// The library keeps text as 16-bit codes (UTF-16 units). Our windows are
// wide, so a character message carries a UTF-16 unit, which is already the
// library's code. The input method of a multibyte input language hands its
// characters over the way it does to the library's older callers: while the
// input language's character set (TexGetInputCharset) is SHIFTJIS_CHARSET,
// a double-byte character of code page 932 comes with its lead byte in bits
// 8-15 and its trail byte in bits 0-7, and is converted to UTF-16 here.
#pragma once

#include "win/Windows.h"

// The code for the character; 0 for what is no character the library can
// hold: a value above 0xFFFF, and under SHIFTJIS_CHARSET a lead and trail
// byte pair that code page 932 does not assign. Every other value is
// answered as it is.
WCHAR TexCharCode(UINT code);
