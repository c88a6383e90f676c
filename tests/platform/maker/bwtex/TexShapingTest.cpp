// Character advances measured through HarfBuzz, face lookup with a style
// flag, and the character property word of the text frames' font choice.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <hb.h>

#include <array>
#include <cmath>
#include <string>

#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"

namespace {

using Description = std::array<uint8_t, kTexFontDescriptionBytes>;

// ASSERT_EQ cannot be used in a function that returns a value, so after a failed lookup the test
// goes on with whatever the description then holds.
Description Face(const char16_t* text) {
  Description d{};
  EXPECT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text), d.data()), 1);
  return d;
}

// The advance of a character shaped alone by HarfBuzz in the font file
// fontconfig names for family, at 1024 units per em: a measurement apart
// from the library's.
int ShapedAdvance1024(const char* family, char32_t code) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  // Both substitutions have to run before FcFontMatch, which expects a pattern completed with the
  // configuration's rules and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  int index = 0;
  EXPECT_EQ(FcPatternGetString(match, FC_FILE, 0, &file), FcResultMatch);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  hb_blob_t* blob = hb_blob_create_from_file(reinterpret_cast<const char*>(file));
  // The file string belongs to match, so the pattern can be released only after the blob has been
  // created from that path.
  FcPatternDestroy(match);
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
  hb_font_t* font = hb_font_create(face);
  const unsigned upem = hb_face_get_upem(face);
  hb_buffer_t* buffer = hb_buffer_create();
  const uint32_t text[1] = {code};
  hb_buffer_add_utf32(buffer, text, 1, 0, 1);
  // Shaping needs a direction and a script; they are derived here from the one character in the
  // buffer.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // A new HarfBuzz font is scaled to its face's units per em, so x_advance is in font units. With
  // 2048 units per em, an advance of 1229 becomes 614.5, which lround takes to 615. The positions
  // belong to the buffer and must be read before it is destroyed.
  const double advance = count ? positions[0].x_advance * 1024.0 / upem : 0;
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return static_cast<int>(std::lround(advance));
}

TEST(TexShaping, AdvancesAreHarfBuzzsGlyphAdvancesAt1024UnitsPerEm) {
  const Description serif = Face(u"DejaVu Serif");
  for (char16_t c : std::u16string(u"AWil1 ,")) {
    SCOPED_TRACE(static_cast<int>(c));
    // A tolerance of 1 leaves room for the two measurements to round differently.
    EXPECT_NEAR(TexGetCharWidth1024(serif.data(), c), ShapedAdvance1024("DejaVu Serif", c), 1);
  }
  const Description mincho = Face(u"ＭＳ 明朝");
  EXPECT_EQ(TexGetCharWidth1024(mincho.data(), u'一'), 1024);
  EXPECT_EQ(TexGetCharWidth1024(mincho.data(), u'あ'), 1024);
  EXPECT_EQ(TexGetCharWidth1024(nullptr, u'A'), 0);
}

// The text asks for bold in every row, so the flag's effect is visible: kTexStyleAsNamed keeps 太字,
// while kTexStyleRegular replaces it with 標準.
TEST(TexShaping, AFaceIsLookedUpWithTheStyleTheFlagNames) {
  struct Case {
    uint32_t style;
    const char16_t* text;
  } cases[] = {{kTexStyleAsNamed, u"IPAGothic,太字"},
               {kTexStyleRegular, u"IPAGothic,標準"},
               {kTexStyleItalic, u"IPAGothic,斜体"},
               {kTexStyleBold, u"IPAGothic,太字"},
               {kTexStyleBoldItalic, u"IPAGothic,太字 斜体"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Description d{};
    ASSERT_EQ(
        TexGetFontDescription(reinterpret_cast<LPCWSTR>(u"IPAGothic,太字"), c.style, d.data()), 1);
    EXPECT_EQ(TexFontText(d.data()), c.text);
  }
  Description d{};
  d.fill(0x5A);
  EXPECT_EQ(
      TexGetFontDescription(reinterpret_cast<LPCWSTR>(u"No Such Face"), kTexStyleBold, d.data()),
      0);
  EXPECT_EQ(TexGetFontDescription(reinterpret_cast<LPCWSTR>(u"IPAGothic"), 0x30000, d.data()), 0);
  // One look at the filler covers both refusals, the unknown face and the style flag 0x30000.
  EXPECT_EQ(d[0], 0x5A);
}

TEST(TexShaping, ThePropertyWordGivesTheClassesAndThoseTheFontWrites) {
  const Description mincho = Face(u"ＭＳ 明朝");
  const Description serif = Face(u"DejaVu Serif");
  struct Case {
    char16_t code;
    const uint8_t* font;
    // The upper 16 bits give the character's class and the lower 16 repeat it if the font can
    // write it: 漢 is 0x00020002 in the Mincho face but 0x00020000 in DejaVu Serif. Half-width
    // katakana shares the class of 漢, and a control character has none.
    uint32_t expected;
  } cases[] = {
      {u'漢', mincho.data(), 0x00020002},     {u'漢', serif.data(), 0x00020000},
      {u'A', serif.data(), 0x00040004},       {u'7', mincho.data(), 0x00080008},
      {u'é', serif.data(), 0x00100010},       {u'Ж', serif.data(), 0x00400040},
      {u'\uFF76', mincho.data(), 0x00020002}, {u'\x01', serif.data(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(TexGetCharProperty(c.code, c.font, nullptr), c.expected);
  }
  // The frame's Japanese font stands in for what the font lacks.
  EXPECT_EQ(TexGetCharProperty(u'漢', serif.data(), mincho.data()), 0x00020002u);
}

}  // namespace
