// Font descriptions and character advances of the text library.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "bwtex/TexFont.h"
#include "win/ByteOrder.h"

namespace {

using Description = std::array<uint8_t, kTexFontDescriptionBytes>;

Description WithFace(std::u16string_view face) {
  Description d{};
  TexInitFontDesc(d.data());
  std::fill(d.begin() + kTexFontFaceAt, d.begin() + kTexFontFaceAt + 2 * kTexFontNameUnits, 0);
  for (size_t i = 0; i < face.size(); ++i)
    win::PutU16LE(d.data() + kTexFontFaceAt + 2 * i, face[i]);
  return d;
}

std::u16string NameAt(const Description& d, int at) {
  std::u16string name;
  for (int i = 0; i < kTexFontNameUnits && win::ReadU16LE(d.data() + at + 2 * i); ++i)
    name.push_back(win::ReadU16LE(d.data() + at + 2 * i));
  return name;
}

TEST(TexFont, DefaultDescriptionIsMinchoRegularJapanese) {
  Description d;
  d.fill(0xAA);
  TexInitFontDesc(d.data());
  EXPECT_EQ(NameAt(d, kTexFontFaceAt), u"ＭＳ 明朝");
  EXPECT_EQ(NameAt(d, kTexFontStyleNameAt), u"標準");
  EXPECT_EQ(win::ReadI32LE(d.data() + kTexFontWeightAt), 400);
  EXPECT_EQ(d[kTexFontCharSetAt], 128);
  EXPECT_EQ(d[kTexFontItalicAt], 0);
  EXPECT_EQ(d[kTexFontFlagsAt], 0);  // everything else cleared
  LOGFONTW lf = TexLogFontOf(d.data(), 30);
  EXPECT_EQ(lf.lfHeight, -30);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"ＭＳ 明朝");
}

// A face filling all 32 units of its field has no terminator: it is read
// as its first 31 units, so the LOGFONTW's face stays terminated.
TEST(TexFont, AFaceWithoutTerminatorEndsOneUnitBeforeItsField) {
  const std::u16string full(kTexFontNameUnits, u'W');
  Description d = WithFace(full);
  d[kTexFontFaceAt + 2 * kTexFontNameUnits] = 'X';  // the bytes after the field
  EXPECT_EQ(TexFontFaceName(d.data()), full.substr(0, kTexFontNameUnits - 1));
  LOGFONTW lf = TexLogFontOf(d.data(), 30);
  EXPECT_EQ(lf.lfFaceName[kTexFontNameUnits - 1], 0);
  EXPECT_EQ(TexFontFaceName(WithFace(u"Arial").data()), u"Arial");
}

// The Mincho face gives full-width characters the whole em and its Latin
// letters half of it; a proportional Latin face gives letters widths of
// their own.
TEST(TexFont, AdvancesAreThoseOfTheFacesGlyphsAt1024PerEm) {
  Description mincho = WithFace(u"ＭＳ 明朝");
  EXPECT_EQ(TexGetCharWidth1024(mincho.data(), u'あ'), 1024);
  EXPECT_EQ(TexGetCharWidth1024(mincho.data(), u'漢'), 1024);
  EXPECT_EQ(TexGetCharWidth1024(mincho.data(), u'A'), 512);
  Description latin = WithFace(u"Arial");
  int i = TexGetCharWidth1024(latin.data(), u'i');
  int w = TexGetCharWidth1024(latin.data(), u'W');
  EXPECT_GT(i, 100);
  EXPECT_GT(w, 2 * i);
  EXPECT_LT(w, 1024 + 200);
  EXPECT_EQ(TexGetCharWidth1024(latin.data(), u'W'), w);  // measured once, the same after
  EXPECT_EQ(TexGetCharWidth1024(nullptr, u'W'), 0);
}

// A context measures in its own font at its height until a scaled font is
// selected; selecting answers the font selected before, so the caller can
// put it back before giving the scaled font back.
TEST(TexFont, AContextMeasuresInTheFontSelectedIntoIt) {
  Description mincho = WithFace(u"ＭＳ 明朝");
  win::PutI32LE(mincho.data() + kTexFontHeightAt, -40);
  HTEXCONTEXT context = TexCreateFont(mincho.data());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(TexGetSelectedCharAdvance(context, u'漢'), 40);
  EXPECT_EQ(TexGetSelectedCharAdvance(context, u'A'), 20);
  TexLayoutRecord layout{7, 7};
  TexMetricsRecord metrics{7, 7, 7};
  TexTextFrameInit(&layout, &metrics);
  EXPECT_EQ(layout.direction, 0);
  EXPECT_EQ(metrics.size, 0);
  EXPECT_EQ(metrics.widthPercent, 100);
  EXPECT_EQ(TexCreateScaledFont(context, 0, mincho.data(), &metrics), nullptr);  // size 0
  metrics.size = 1024;
  Description arial = WithFace(u"Arial");
  HTEXFONT scaled = TexCreateScaledFont(context, 0, arial.data(), &metrics);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(TexSelectFont(context, scaled), nullptr);
  EXPECT_EQ(TexGetSelectedCharAdvance(context, u'W'), TexGetCharWidth1024(arial.data(), u'W'));
  metrics.size = 512;
  metrics.widthPercent = 50;
  HTEXFONT half = TexCreateScaledFont(context, 0, arial.data(), &metrics);
  EXPECT_EQ(TexSelectFont(context, half), scaled);
  EXPECT_EQ(TexGetSelectedCharAdvance(context, u'W'),
            (TexGetCharWidth1024(arial.data(), u'W') + 2) / 4);
  EXPECT_EQ(TexSelectFont(context, nullptr), half);
  EXPECT_EQ(TexGetSelectedCharAdvance(context, u'漢'), 40);
  TexReleaseFont(half);
  TexReleaseFont(scaled);
  TexDeleteFont(context);
  EXPECT_EQ(TexCreateFont(nullptr), nullptr);
  EXPECT_EQ(TexGetSelectedCharAdvance(nullptr, u'W'), 0);
  EXPECT_EQ(TexSelectFont(nullptr, nullptr), nullptr);
}

// A width of 0 or less per cent is refused; a height of INT_MIN and sizes
// whose advance does not fit an int give the largest advance, never a
// negative or wrapped one.
TEST(TexFont, ScaledFontsRefuseBadWidthsAndAdvancesNeverWrap) {
  Description mincho = WithFace(u"ＭＳ 明朝");
  win::PutI32LE(mincho.data() + kTexFontHeightAt, INT_MIN);
  HTEXCONTEXT context = TexCreateFont(mincho.data());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(TexGetSelectedCharAdvance(context, u'漢'), INT_MAX);
  struct Case {
    int size;
    int widthPercent;
    bool made;
    int advance;  // of an ideograph (1024 per 1024)
  };
  const Case cases[] = {
      {1024, 0, false, 0},     {1024, -50, false, 0},         {1024, INT_MIN, false, 0},
      {1024, 100, true, 1024}, {INT_MAX, 100, true, INT_MAX}, {1 << 20, 1 << 20, true, INT_MAX},
      {200, 300, true, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.widthPercent << "%");
    TexMetricsRecord metrics{c.size, c.widthPercent, 100};
    HTEXFONT font = TexCreateScaledFont(context, 0, mincho.data(), &metrics);
    EXPECT_EQ(font != nullptr, c.made);
    if (!font) continue;
    TexSelectFont(context, font);
    EXPECT_EQ(TexGetSelectedCharAdvance(context, u'漢'), c.advance);
    TexSelectFont(context, nullptr);
    TexReleaseFont(font);
  }
  TexDeleteFont(context);
}

}  // namespace
