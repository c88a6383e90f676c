// Character tests and width conversions of the support library that the
// text frames use to choose fonts and to convert between full and half
// width. The answers follow Unicode's data through ICU: East Asian widths,
// scripts and the compatibility decompositions of the half-width forms.
#pragma once

#include "win/WinTypes.h"

// The half-width voiced and semi-voiced sound marks.
inline constexpr WCHAR kMiscHalfVoicedMark = 0xFF9E;
inline constexpr WCHAR kMiscHalfSemiVoicedMark = 0xFF9F;

// A half-width character: narrow, half-width, neutral or ambiguous in East
// Asian width (what single-byte fonts write).
BOOL MiscIsHalfWidth89(WCHAR c);
// A decimal digit of half width.
BOOL MiscIsDigit99(WCHAR c);
// A character of the Japanese scripts (Han, hiragana, katakana, the
// half-width katakana included).
BOOL MiscIsJapanese79(WCHAR c);
// A half-width voiced or semi-voiced sound mark.
BOOL MiscIsVoicedMark135(WCHAR c);
// The one full-width character that a half-width katakana and a following
// sound mark make together (U+FF76 U+FF9E: U+30AC); 0 when they make none.
WCHAR MiscCombineVoiced67(WCHAR base, WCHAR mark);
// The half-width form of a character: the ASCII form of a full-width ASCII
// character, a space for the ideographic space, the half-width katakana of
// a katakana, with *mark the sound mark that follows it for a voiced one
// (0 otherwise); a character without a half-width form unchanged.
WCHAR MiscConvertChar339(WCHAR c, WCHAR* mark);
