/*
 * Turns texts of the form "face,style" into font descriptions and checks the weight, italic flag,
 * character set, names and font code read back from them. TexAnalyzeText fills the byte array, and
 * the readers then take that array as their only source. Each test owns its descriptions, so the
 * tests can run in any order. The character tests pass no font and look at the code unit alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "win/ByteOrder.h"

namespace {

using Description = std::array<uint8_t, kTexFontDescriptionBytes>;

// A font's text resolves into the description, whose text is the face and
// the style (regular when none was given).
TEST(TexAnalyzeText, ResolvesFaceAndStyleIntoTheDescriptionAndBack) {
  struct Case {
    const char16_t* text;
    const char16_t* face;
    const char16_t* style;
    int32_t weight;
    uint8_t italic;
    uint8_t charSet;
  };
  // Only the comma parts face from style: in the third row the space stays inside the style name,
  // which gives weight 700 and italic 1 together.
  const Case cases[] = {
      {u"ＭＳ ゴシック,標準", u"ＭＳ ゴシック", u"標準", 400, 0, 128},
      {u"ＭＳ 明朝,太字", u"ＭＳ 明朝", u"太字", 700, 0, 128},
      {u"ＭＳ 明朝,太字 斜体", u"ＭＳ 明朝", u"太字 斜体", 700, 1, 128},
      {u"ＭＳ ゴシック", u"ＭＳ ゴシック", u"標準", 400, 0, 128},
  };
  for (const Case& c : cases) {
    Description d{};
    ASSERT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(c.text), d.data()), 1);
    EXPECT_EQ(TexFontFaceName(d.data()), c.face);
    EXPECT_EQ(TexFontStyleName(d.data()), c.style);
    EXPECT_EQ(win::ReadI32LE(d.data() + kTexFontWeightAt), c.weight);
    EXPECT_EQ(d[kTexFontItalicAt], c.italic);
    EXPECT_EQ(d[kTexFontCharSetAt], c.charSet);
    // The rebuilt text has a style even when the input had none: the last row goes in as the bare
    // face and comes back with ",標準" added.
    EXPECT_EQ(TexFontText(d.data()), std::u16string(c.face) + u"," + c.style);
  }
}

TEST(TexAnalyzeText, RefusesWhatDoesNotResolveAndLeavesTheDescription) {
  // In order: nothing at all, a style without a face, a known face with an unknown style, an
  // unknown face, and a face too long for its field.
  const char16_t* refused[] = {u"", u",標準", u"ＭＳ 明朝,極太", u"No Such Face Anywhere 123,標準",
                               u"A face name far longer than thirty one units,標準"};
  for (const char16_t* text : refused) {
    Description d;
    // A filler other than zero shows up a write that a cleared buffer would hide; the first byte
    // and the first face byte are sampled.
    d.fill(0xAB);
    EXPECT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text), d.data()), 0);
    EXPECT_EQ(d[0], 0xAB);
    EXPECT_EQ(d[kTexFontFaceAt], 0xAB);
  }
  Description d{};
  EXPECT_EQ(TexAnalyzeText(0, nullptr, d.data()), 0);
}

// Which characters are full-width, and which take their width from the
// font (any of the bits 0x4C): Latin printable characters, half-width
// katakana, Greek and Cyrillic. The space is Latin-flagged too: callers
// keep it at half the size themselves.
TEST(TexCharacters, FullWidthAndFontWidthFlags) {
  struct Case {
    char16_t code;
    int fullWidth;
    bool fromFont;
  };
  const Case cases[] = {
      {u'あ', 1, false}, {u'漢', 1, false}, {u'Ａ', 1, false}, {u'　', 1, false}, {u'。', 1, false},
      {u'A', 0, true},   {u'1', 0, true},   {u'.', 0, true},   {u'ｱ', 0, true},   {u'α', 0, true},
      {u'Ж', 0, true},   {u'é', 0, true},   {u'\t', 0, false}, {u' ', 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TexIsFullWidthChar(c.code, nullptr), c.fullWidth) << int(c.code);
    uint16_t flags = TexCharFontFlags(c.code, nullptr);
    EXPECT_EQ((flags & kTexCharFontWidthFlags) != 0, c.fromFont) << int(c.code);
    // The flag word and TexIsFullWidthChar have to agree on every row.
    EXPECT_EQ((flags & kTexCharFullWidth) != 0, c.fullWidth == 1) << int(c.code);
  }
}

TEST(TexGetFontCode, StablePerFaceAndSixteenWhenUnknown) {
  Description mincho{}, gothic{}, again{};
  ASSERT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"ＭＳ 明朝"), mincho.data()), 1);
  ASSERT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"ＭＳ ゴシック"), gothic.data()), 1);
  ASSERT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"ＭＳ 明朝,太字"), again.data()), 1);
  uint16_t a = 0, b = 0, c = 0;
  ASSERT_EQ(TexGetFontCode(mincho.data(), &a), 1);
  ASSERT_EQ(TexGetFontCode(gothic.data(), &b), 1);
  ASSERT_EQ(TexGetFontCode(again.data(), &c), 1);
  EXPECT_NE(a, b);
  // The code follows the face alone: the bold Mincho gets the same code as the regular one.
  EXPECT_EQ(a, c);
  EXPECT_NE(a, kTexUnknownFontCode);
  // Starting from 0 proves that the failing call still writes the unknown code to its output.
  uint16_t none = 0;
  EXPECT_EQ(TexGetFontCode(nullptr, &none), 0);
  EXPECT_EQ(none, kTexUnknownFontCode);
}

TEST(GetDefaultTextAttributes, IsTheLibraryDefault) {
  Description d{}, expected{};
  GetDefaultTextAttributes(d.data());
  TexInitFontDesc(expected.data());
  // This compares whole arrays, so a byte set by only one of the two functions to anything but
  // zero fails.
  EXPECT_EQ(d, expected);
  EXPECT_EQ(TexGetCharAdvance(d.data(), u'あ'), kTexAdvanceUnits);
}

}  // namespace
