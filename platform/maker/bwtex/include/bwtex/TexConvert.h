// The text library's text conversion (BWTEX): a text of one form into a
// buffer of another.
//
// Kind 1 converts multibyte text (code page 932) into UTF-16: the source
// ends at its first NUL or after sourceBytes bytes (-1: at the NUL), the
// result is cut to the buffer's units - 1 at a character boundary and always
// NUL-terminated. The answer is the number of units written before the NUL;
// -1 for an unknown kind, a null buffer or a buffer of no units, and for a
// source that is not valid code page 932 text (the buffer then holds an
// empty text).
#pragma once

#include "win/Windows.h"

inline constexpr int kTexConvertMultiByteToWide = 1;

int TexConvertText(int kind, LPCSTR source, int sourceBytes, LPWSTR buffer, int bufferUnits);

// UTF-16 text into multibyte text (code page 932): sourceUnits units (-1: up
// to and including the terminating NUL). A character the code page cannot
// hold becomes "?". With a null buffer or bufferBytes 0 the answer is the
// number of bytes the text needs; otherwise the bytes written, -1 when they
// do not fit (the buffer is then left as the conversion reached).
int TexConvertWideText(LPCWSTR source, int sourceUnits, LPSTR buffer, int bufferBytes);
