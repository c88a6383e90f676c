// String and character routines of the movable-memory library.
//
// Multibyte text is the system's ANSI code page 932; conversions go through
// the platform's one conversion place (win/Text.h).
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

// Comparison flags of MiscStrCmpW. Bit 0 folds case and width: ASCII letters
// compare without regard to case, and the full-width forms U+FF01-U+FF5E and
// the ideographic space compare equal to their ASCII counterparts. Bit 1
// compares hiragana equal to the katakana of the same sound. Other bits are
// ignored.
inline constexpr int MISC_CMP_FOLD_CASE_WIDTH = 1;
inline constexpr int MISC_CMP_FOLD_KANA = 2;

// Modes of MiscConvertChars.
// Full-width ASCII forms and the ideographic space become their ASCII
// counterparts (the normal form of text typed by users).
inline constexpr int MISC_CONVERT_TO_HALF_WIDTH = 8;

int MiscStrLenW(LPCWSTR text);
// <0, 0 or >0 as a sorts before, equal to or after b (by folded UTF-16 units).
int MiscStrCmpW(LPCWSTR a, LPCWSTR b, int flags);
// Exact comparison: 0 when equal.
int MiscStrCmpW2(LPCWSTR a, LPCWSTR b);
// Exact comparison of at most count units.
int MiscStrNCmpW(LPCWSTR a, LPCWSTR b, int count);
LPWSTR MiscStrCpyW(LPWSTR target, LPCWSTR source);
// Copies at most count units, stopping after a NUL; writes nothing past
// count units (no terminator is added when the source is longer).
LPWSTR MiscStrNCpyW(LPWSTR target, LPCWSTR source, int count);
LPSTR MiscStrCpyA(LPSTR target, LPCSTR source);
// The extension of a file name: the units after the last dot of its last
// component (after the last backslash, slash or drive colon), or the
// name's terminating NUL when that component has no dot; null for a null
// or empty name.
LPCWSTR MiscGetExtensionW(LPCWSTR name);
// Compares multibyte text with ASCII letters folded; the bytes of double-byte
// characters compare as they are.
int MiscStrICmpA(LPCSTR a, LPCSTR b);

// Code page 932 to UTF-16 and back, as MultiByteToWideChar and
// WideCharToMultiByte do with the ANSI code page: a count of -1 converts up
// to and including the NUL; the result is the count of units or bytes
// written (0 on failure).
int MiscMultiByteToWide(LPCSTR text, int bytes, LPWSTR out, int outUnits);
int MiscWideToMultiByte(LPCWSTR text, int units, LPSTR out, int outBytes);
// Whether a byte of code page 932 text starts a two-byte character.
BOOL MiscIsLeadByte(BYTE c);
// Number of characters of NUL-terminated code page 932 text (a lead byte
// and its trail byte count once).
int MiscMBCharCount(LPCSTR text);

// The full-width form of an ASCII character 0x21-0x7E (U+FF01-U+FF5E), the
// ideographic space for a space; any other character unchanged.
WCHAR MiscConvertChar40(WCHAR c);
// Converts count units of text in place by mode (-1: up to the NUL); returns
// the number of units converted, or -1 for an unknown mode.
int MiscConvertChars(LPWSTR text, int count, int mode);
