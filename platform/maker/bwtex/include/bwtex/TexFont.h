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
// The advance of the character in the described font, in 1/1024 of its em:
// HarfBuzz's advance of the character's glyph in the FreeType face the
// graphics layer draws the font with (one face cache for both), rounded to
// whole units; 0 for a null description or a face that cannot be opened.
int TexGetCharWidth1024(const uint8_t* description, WCHAR code);

// Text-output contexts and their fonts. A context (TexCreateFont) is made
// from a description and measures in the font selected into it, its own
// description at its height (1024 when the height is 0) until another is
// selected. A scaled font (TexCreateScaledFont) is a description at the
// size of a metrics record; the caller gives it back (TexReleaseFont) once
// no context has it selected, and deletes a context with TexDeleteFont.
struct TexContext;
struct TexScaledFont;
using HTEXCONTEXT = TexContext*;
using HTEXFONT = TexScaledFont*;
// The default rendering records of a text frame: the layout (writing
// direction 0 across, no flags) and the metrics (size 0, both scales 100 %).
struct TexLayoutRecord {
  int32_t direction;
  uint32_t flags;
};
struct TexMetricsRecord {
  int32_t size;  // em of fonts made with the record, in measuring units
  int32_t widthPercent;
  int32_t heightPercent;
};
// Null for a null description.
HTEXCONTEXT TexCreateFont(const uint8_t* description);
void TexDeleteFont(HTEXCONTEXT context);
void TexTextFrameInit(TexLayoutRecord* layout, TexMetricsRecord* metrics);
// The description at metrics' size, its width scaled by the record's width
// percentage; null without a context, description or metrics, or with a
// size that is not positive. flags are kept for the caller (0 here).
HTEXFONT TexCreateScaledFont(HTEXCONTEXT context, uint32_t flags, const uint8_t* description,
                             const TexMetricsRecord* metrics);
// Selects font (null: the context's own description) and answers the font
// selected before (null when it was the context's own).
HTEXFONT TexSelectFont(HTEXCONTEXT context, HTEXFONT font);
void TexReleaseFont(HTEXFONT font);
// The advance of one character in the context's selected font, in the
// font's measuring units: its glyph's advance at 1024 to the em
// (TexGetCharWidth1024) times the em over 1024, rounded; 0 without a
// context.
int TexGetSelectedCharAdvance(HTEXCONTEXT context, WCHAR code);

// Style flags of TexGetFontDescription: the face as the text names it (0),
// or the regular, italic, bold or bold italic face of its family.
inline constexpr uint32_t kTexStyleAsNamed = 0;
inline constexpr uint32_t kTexStyleRegular = 0x10000;
inline constexpr uint32_t kTexStyleItalic = 0x20000;
inline constexpr uint32_t kTexStyleBold = 0x40000;
inline constexpr uint32_t kTexStyleBoldItalic = 0x60000;
// The description of a face by name ("face" or "face,style") with a style
// flag replacing the named style; 1, or 0 with description unchanged for a
// face the font layer does not serve or an unknown flag.
int TexGetFontDescription(LPCWSTR face, uint32_t style, uint8_t* description);

// Character classes of TexGetCharProperty: Japanese characters (the
// ideographs, kana and full-width forms), Latin letters and signs, digits
// (the fourth class), extended Latin, and Greek and Cyrillic.
inline constexpr uint32_t kTexClassJapanese = 0x02;
inline constexpr uint32_t kTexClassLatin = 0x04;
inline constexpr uint32_t kTexClassDigit = 0x08;
inline constexpr uint32_t kTexClassLatinExtended = 0x10;
inline constexpr uint32_t kTexClassGreekCyrillic = 0x40;
// The property word of a character: the high 16 bits are the classes the
// character belongs to, the low 16 bits those of them the described font
// writes, with the frame's Japanese font (japanese, may be null) standing in
// for what it lacks. description may be null: the Japanese font alone.
uint32_t TexGetCharProperty(WCHAR code, const uint8_t* description, const uint8_t* japanese);
