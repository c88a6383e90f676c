// Font descriptions of the text library (BWTEX) and the advances of
// characters in them.
//
// A font description is a 168-byte record: a LOGFONTW-like head (height
// i32 at 0, weight i32 at 16 (700 bold), italic byte at 20, character set
// byte at 23 (0 the single-byte Latin set, 128 Japanese), pitch and family
// byte at 27, face name of 32 UTF-16 units at 28), flag bytes at 96 to 99
// (byte 98: the scripts the font writes, bits 1 to 5 the Japanese ones) and
// a style name of 32 UTF-16 units at 104 ("標準"). Faces are found as
// GDI finds them (win/Font.h): the Japanese face names are served by the IPA
// fonts, Latin names by fontconfig's match.
#pragma once

#include <cstdint>
#include <string>

#include "win/Font.h"

inline constexpr int kTexFontDescriptionBytes = 168;
inline constexpr int kTexFontHeightAt = 0;
inline constexpr int kTexFontWeightAt = 16;
inline constexpr int kTexFontItalicAt = 20;
inline constexpr int kTexFontCharSetAt = 23;
inline constexpr int kTexFontPitchAt = 27;
inline constexpr int kTexFontFaceAt = 28;
inline constexpr int kTexFontNameUnits = 32;
inline constexpr int kTexFontFlagsAt = 96;
inline constexpr int kTexFontStyleNameAt = 104;
inline constexpr int kTexFontScriptsAt = 98;
// The Japanese scripts of byte 98 (bits 1 to 5); a font of the Japanese
// character set writes them all.
inline constexpr uint8_t kTexFontJapaneseScripts = 0x3E;

// The units of em an advance is given in.
inline constexpr int kTexAdvanceUnits = 1024;

// Fills a description with the default text attributes: "ＭＳ 明朝", weight
// 400, Japanese character set, style "標準".
void TexInitFontDesc(uint8_t* description);
// The face name of a description: up to its terminator, at most 31 units,
// since the field keeps room for the terminator as a LOGFONTW's face does.
std::u16string TexFontFaceName(const uint8_t* description);
// The style name of a description, read as the face name is.
std::u16string TexFontStyleName(const uint8_t* description);
// The LOGFONTW of a description, for a font of em height emPixels.
LOGFONTW TexLogFontOf(const uint8_t* description, int emPixels);
// The advance of the character in the described font, in 1/1024 of its em
// (whole units, as the font's glyph advances at 1024 pixels per em); 0 for
// a null description.
int TexGetCharWidth1024(const uint8_t* description, WCHAR code);
