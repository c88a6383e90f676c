// Text attributes of the text library (BWTEX): a font's "face,style" text
// resolved into a font description and back, the default description, the width class and
// flags of single characters, and a stable code per font.
#pragma once

#include <cstdint>
#include <string>

#include "win/Windows.h"

// Character flags of TexCharFontFlags. A character with any of the bits in
// kTexCharFontWidthFlags takes its width from the font's own advance; every
// other half-width character is half of its character size.
inline constexpr uint16_t kTexCharFullWidth = 0x01;  // an East Asian wide or full-width character
inline constexpr uint16_t kTexCharLatin = 0x04;      // Latin letters, digits, punctuation, symbols
inline constexpr uint16_t kTexCharHalfKana = 0x08;   // half-width katakana and their marks
inline constexpr uint16_t kTexCharGreekCyrillic = 0x40;
inline constexpr uint16_t kTexCharFontWidthFlags =
    kTexCharLatin | kTexCharHalfKana | kTexCharGreekCyrillic;

// The code of a font TexGetFontCode cannot resolve.
inline constexpr uint16_t kTexUnknownFontCode = 16;

// The separator of face and style in a font's text.
inline constexpr char16_t kTexFontTextSeparator = u',';

// Resolves a font's text, "face" or "face,style", into a font
// description (kTexFontDescriptionBytes). The face must be one the font
// layer serves; the style "標準" is regular, "太字" bold, "斜体" italic and
// "太字 斜体" both, an empty style is "標準". flags are reserved (0). 1 when
// resolved; 0 (the description unchanged) for a null or empty text, an
// unknown face, a face or style over 31 units or an
// unknown style.
int TexAnalyzeText(int flags, LPCWSTR fontText, uint8_t* description);

// The "face,style" text of a description, which TexAnalyzeText resolves
// back into it.
std::u16string TexFontText(const uint8_t* description);

// The library's default text attributes (TexInitFontDesc's description).
void GetDefaultTextAttributes(uint8_t* description);

// 1 when the character is wide or full-width in East Asian text (the
// ideographs, kana, Hangul, full-width forms and CJK symbols), 0 otherwise;
// description may be null (the answer does not depend on the font).
int TexIsFullWidthChar(WCHAR code, const uint8_t* description);

// The flags of a character (the bits above); description may be null.
uint16_t TexCharFontFlags(WCHAR code, const uint8_t* description);

// The advance of a character at size kTexAdvanceUnits in the described
// font; 0 for a null description.
int TexGetCharAdvance(const uint8_t* description, WCHAR code);

// A stable 16-bit code of the described font's face (never 0 and never
// kTexUnknownFontCode): 1 with the code set, 0 for a null description or an
// empty face (out then holds kTexUnknownFontCode); out may not be null.
int TexGetFontCode(const uint8_t* description, uint16_t* out);
