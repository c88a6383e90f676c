// Character classes of the support library, as the system's statement and
// name scanners test UTF-16 units.
#pragma once

#include "win/WinTypes.h"

// A blank: space, tab or the ideographic space U+3000.
BOOL MiscIsSpace137(WCHAR c);
// A Japanese letter: hiragana and katakana (U+3041-U+30FF, the prolonged
// sound mark included), CJK ideographs (U+4E00-U+9FFF) and the iteration
// mark U+3005.
BOOL MiscIsKanji45(WCHAR c);
// An ASCII letter or digit, or its full-width form.
BOOL MiscIsAlnum61(WCHAR c);
// The form two characters are compared in when case and width do not
// count: a full-width ASCII character (U+FF01-U+FF5E) becomes its ASCII
// form and the ideographic space a space, then a lower-case ASCII letter
// becomes its capital; every other character stays as it is.
WCHAR MiscCharToCode335(WCHAR c);

// The class bits of MiscCharInClass: every character has at most one.
inline constexpr DWORD MISC_CLASS_SPACE = 0x00001;          // U+0020
inline constexpr DWORD MISC_CLASS_FULL_STOP = 0x00002;      // "."
inline constexpr DWORD MISC_CLASS_DIGIT = 0x00004;          // 0-9
inline constexpr DWORD MISC_CLASS_HIRAGANA = 0x00008;       // U+3041-U+309F
inline constexpr DWORD MISC_CLASS_UPPER = 0x00010;          // A-Z
inline constexpr DWORD MISC_CLASS_KATAKANA = 0x00020;       // U+30A0-U+30FF
inline constexpr DWORD MISC_CLASS_LOWER = 0x00040;          // a-z
inline constexpr DWORD MISC_CLASS_KANJI = 0x00080;          // ideographs, U+3005-U+3007
inline constexpr DWORD MISC_CLASS_SYMBOL = 0x00100;         // other printable ASCII
inline constexpr DWORD MISC_CLASS_LATIN = 0x00200;          // U+00C0-U+024F but × and ÷
inline constexpr DWORD MISC_CLASS_WIDE_DIGIT = 0x00400;     // U+FF10-U+FF19
inline constexpr DWORD MISC_CLASS_WIDE_SPACE = 0x00800;     // U+3000
inline constexpr DWORD MISC_CLASS_WIDE_UPPER = 0x01000;     // U+FF21-U+FF3A
inline constexpr DWORD MISC_CLASS_WIDE_SYMBOL = 0x02000;    // other full-width forms, CJK marks
inline constexpr DWORD MISC_CLASS_WIDE_LOWER = 0x04000;     // U+FF41-U+FF5A
inline constexpr DWORD MISC_CLASS_HALF_SYMBOL = 0x08000;    // U+FF61-U+FF65
inline constexpr DWORD MISC_CLASS_HALF_LONG = 0x10000;      // U+FF70
inline constexpr DWORD MISC_CLASS_HALF_KATAKANA = 0x20000;  // U+FF66-U+FF9D but U+FF70
inline constexpr DWORD MISC_CLASS_HALF_VOICED = 0x40000;    // U+FF9E-U+FF9F
// What the text fields' words are made of: ASCII letters and digits, kana
// of both widths and ideographs, with space and full stop (which the
// fields take out again).
inline constexpr DWORD MISC_CLASS_WORD_MASK = 0x700FF;

// The class bit of a character; 0 for control characters and anything
// outside the classes above.
DWORD MiscCharClassOf(WCHAR c);
// Whether the character's class is one of mask's bits.
BOOL MiscCharInClass(WCHAR c, DWORD mask);
