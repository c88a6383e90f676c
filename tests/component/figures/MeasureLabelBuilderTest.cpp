/*
 * Checks the byte records, text measurements and font lookups that a measure label builder
 * produces from a document's styles. A builder loads its defaults when it is constructed, so the
 * tests change document styles first and make direct edits through CharStyle(), Head() or
 * FrameName() between construction and building. The fixture's Build then fills a buffer and
 * leaves the return code in a member, and the tests read little-endian fields at fixed offsets.
 * The last two tests need no document: they pin down the packed 20-byte character style and its
 * step codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "figures/MeasureLabelBuilder.h"
#include "TestFigureDocument.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shell/services/UnitConversions.h"
#include "bwtex/TexAttributes.h"
#include "shared/ByteOrder.h"

namespace {

// Ample for any label: the longest text kept is 64 units, which asks for 482 + 2 * 64 = 610 bytes.
constexpr int kLabelBufferBytes = 6500;

// A document holding the three styles labels take their defaults from.
class LabelDocument : public TestFigureDocument {
 public:
  // One switch turns all three styles into null together, which gives a document that exists but
  // has no defaults to offer.
  CMLineSetup* GetMLineSetup() override { return withStyles ? &setup : nullptr; }
  CTextFrameStyle* GetTextFrameStyle() override { return withStyles ? &frameStyle : nullptr; }
  CCharStyle* GetChangeCharStyle() override { return withStyles ? &chars : nullptr; }

  bool withStyles = true;
  CMLineSetup setup;
  CTextFrameStyle frameStyle;
  CCharStyle chars;
};

// GoogleTest constructs a new fixture for each test, so style changes in one test do not reach the
// next. The builder is left to the test body because it has to be made after the document's styles
// are set.
class MeasureLabelBuilderTest : public ::testing::Test {
 protected:
  // Returns the buffer even when building fails, so check result before relying on the bytes. The
  // position is fixed at (100, 200), which is where the frame's left edge of 100 in LineHeights
  // comes from.
  std::vector<uint8_t> Build(CMeasureLabelBuilder& builder, const char* text,
                             int bytes = kLabelBufferBytes) {
    // The 0xAB fill makes untouched bytes recognisable, both behind a finished record and after a
    // refused build.
    std::vector<uint8_t> buffer(bytes, 0xAB);
    result = builder.BuildLabelRecord(text, 100, 200, buffer.data(), bytes);
    return buffer;
  }
  LabelDocument document;
  // Starts at -1, which is neither the 1 of success nor the 0 of refusal, so a test that never
  // calls Build cannot pass its check by accident.
  int result = -1;
};

// The length is 418 + 2n for n characters. A mark of 13 stands at 72, the text starts at 74, two
// more marks follow it, and two font entries of 170 bytes close the record. With n = 4 the marks
// are at 82 and 84, the entries at 86 and 256, and the end is 86 + 340 = 426.
TEST_F(MeasureLabelBuilderTest, LabelRecordOfFourCharacters) {
  CMeasureLabelBuilder builder(&document);
  auto r = Build(builder, "12.5");
  ASSERT_EQ(result, 1);
  EXPECT_EQ(r[0], 255);
  EXPECT_EQ(shared::ReadU16LE(&r[2]), 0x6016);
  EXPECT_EQ(shared::ReadU32LE(&r[4]), 426u);
  EXPECT_EQ(shared::ReadU32LE(&r[26]), 0xFFFFFFFFu);
  EXPECT_EQ(shared::ReadU16LE(&r[30]), 72);
  // The low bits hold the character count and the top bit is set besides: 0x8000 | 4.
  EXPECT_EQ(shared::ReadU16LE(&r[32]), 0x8004);
  EXPECT_EQ(shared::ReadU16LE(&r[34]), 5);
  // The mask leaves out bits 10 and 11, the alignment, which
  // AlignmentBitsComeFromTheTextFrameStyle covers.
  EXPECT_EQ(shared::ReadU16LE(&r[36]) & 0x3307, 0x1102);  // direction 2, bits 8 and 12
  EXPECT_EQ(shared::ReadU16LE(&r[72]), 13);
  const char16_t text[] = u"12.5";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shared::ReadU16LE(&r[74 + 2 * i]), text[i]);
  EXPECT_EQ(shared::ReadU16LE(&r[82]), 13);
  EXPECT_EQ(shared::ReadU16LE(&r[84]), 13);
  EXPECT_TRUE(std::equal(builder.FontEntry1().begin(), builder.FontEntry1().end(), &r[86]));
  EXPECT_TRUE(std::equal(builder.FontEntry2().begin(), builder.FontEntry2().end(), &r[256]));
  // Each font entry opens with its own 16-bit index, and the font description follows it. That is
  // why other tests pass data() + 2 to the font functions.
  EXPECT_EQ(shared::ReadI16LE(&r[86]), 0);
  EXPECT_EQ(shared::ReadI16LE(&r[256]), 1);
  EXPECT_EQ(r[426], 0xAB);  // nothing past the record
  // Font fields: Japanese and kana entry 1 (0), Latin and numerals entry 2 (1).
  EXPECT_EQ(shared::ReadI16LE(&r[40]), 0);
  EXPECT_EQ(shared::ReadI16LE(&r[42]), 0);
  EXPECT_EQ(shared::ReadI16LE(&r[44]), 1);
  EXPECT_EQ(shared::ReadI16LE(&r[46]), 1);
}

// Bits 10-11 of the composition word carry the text-frame style's
// alignment: 1, or 2 when its element 12 is set.
TEST_F(MeasureLabelBuilderTest, AlignmentBitsComeFromTheTextFrameStyle) {
  for (uint8_t element12 : {0, 1}) {
    CTextFrameStyle::Values values = document.frameStyle.m_values;
    values.element12 = element12;
    document.frameStyle.TakeDefaults(values);
    CMeasureLabelBuilder builder(&document);
    auto r = Build(builder, "1");
    ASSERT_EQ(result, 1);
    // Both values share direction 2 and bits 8 and 12, which make 0x1102. Alignment 1 adds 0x0400
    // for 0x1502, and alignment 2 adds 0x0800 for 0x1902.
    EXPECT_EQ(shared::ReadU16LE(&r[36]) & 0x3F07, element12 ? 0x1902 : 0x1502);
  }
}

TEST_F(MeasureLabelBuilderTest, TooSmallBuffersAreRefused) {
  CMeasureLabelBuilder builder(&document);
  // 481 bytes cannot hold even the part that does not depend on the text, so the refusal comes
  // before anything is written.
  auto r = Build(builder, "12.5", 481);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](uint8_t b) { return b == 0xAB; }));
  // 482 + 2n is needed: 489 is one short for four characters, and only the
  // mark at 72 has been written.
  r = Build(builder, "12.5", 489);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shared::ReadU16LE(&r[72]), 13);
  EXPECT_EQ(r[0], 0xAB);
  Build(builder, "12.5", 490);
  EXPECT_EQ(result, 1);
  // An empty text is refused although the buffer is large enough, so a caller gets no record for
  // it.
  Build(builder, "", 490);
  EXPECT_EQ(result, 0);
}

// A label of more than 64 characters keeps its first 64: the count comes
// from what was converted, so nothing is read or written past the text.
TEST_F(MeasureLabelBuilderTest, LongTextsKeepTheirFirstSixtyFourUnits) {
  CMeasureLabelBuilder builder(&document);
  std::string longText(70, '7');
  auto r = Build(builder, longText.c_str());
  ASSERT_EQ(result, 1);
  EXPECT_EQ(shared::ReadU32LE(&r[4]), 418u + 2 * 64);
  EXPECT_EQ(shared::ReadU16LE(&r[32]), 0x8000 | 64);
  EXPECT_EQ(shared::ReadU16LE(&r[74 + 2 * 63]), u'7');
  EXPECT_EQ(shared::ReadU16LE(&r[74 + 2 * 64]), 13);
  // Measuring cuts the text at the same place as building, so the measured width agrees with the
  // characters stored.
  EXPECT_EQ(builder.MeasureText(longText.c_str()),
            builder.MeasureText(std::string(64, '7').c_str()));
  // Double-byte characters are never split: 40 of "あ" keep 32.
  std::string kana;
  for (int i = 0; i < 40; ++i) kana += "\x82\xA0";
  // The limit counts bytes of the source text: 40 characters are 80 bytes, and the 64 that are
  // kept make 32 characters.
  r = Build(builder, kana.c_str());
  ASSERT_EQ(result, 1);
  EXPECT_EQ(shared::ReadU16LE(&r[32]), 0x8000 | 32);
}

TEST_F(MeasureLabelBuilderTest, NamedFramesCarryTheirNameBehindTheFonts) {
  CMeasureLabelBuilder builder(&document);
  // Bit 15 of the composition word marks a frame with a name. Setting it by OR keeps the direction
  // and alignment already in the head. The name takes 64 bytes behind the fonts, so the length
  // grows from 426 to 490, which is also why 482 + 2n bytes are asked for even without a name.
  shared::PutU16LE(builder.Head().data() + 36,
                   shared::ReadU16LE(builder.Head().data() + 36) | 0x8000);
  builder.FrameName()[0] = 'N';
  auto r = Build(builder, "12.5");
  ASSERT_EQ(result, 1);
  EXPECT_EQ(shared::ReadU32LE(&r[4]), 490u);
  EXPECT_EQ(r[426], 'N');
  auto spec = CMeasureLabelBuilder::GetLabelFontSpec(r.data(), 490, 1);
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(std::u16string(spec.get()), u"ＭＳ ゴシック,標準");
}

TEST_F(MeasureLabelBuilderTest, CharacterWidths) {
  CMeasureLabelBuilder builder(&document);
  PackedCharStyle style;
  style.charSize = 1000;
  EXPECT_EQ(builder.CharWidth(u'あ', style, 0), 1000);
  EXPECT_EQ(builder.CharWidth(u' ', style, 0), 500);
  // Code 31 is 200 percent, so both widths double.
  style.hScalingCode = 31;
  EXPECT_EQ(builder.CharWidth(u'あ', style, 0), 2000);
  EXPECT_EQ(builder.CharWidth(u' ', style, 0), 1000);
  // A Latin letter takes the font's own advance: size 1024 gives it as is.
  style = PackedCharStyle{};
  style.charSize = 1024;
  EXPECT_EQ(builder.CharWidth(u'W', style, 0),
            TexGetCharAdvance(builder.FontEntry1().data() + 2, u'W'));
}

TEST_F(MeasureLabelBuilderTest, SelectorsPickTheFontEntries) {
  CMeasureLabelBuilder builder(&document);
  ASSERT_EQ(builder.SetLatinFont(u"DejaVu Sans,標準"), 1);
  int mincho = TexGetCharAdvance(builder.FontEntry1().data() + 2, u'W');
  int latin = TexGetCharAdvance(builder.FontEntry2().data() + 2, u'W');
  // Without this check the cases below would prove nothing if both faces happened to give W the
  // same advance.
  ASSERT_NE(mincho, latin);
  PackedCharStyle style;
  style.charSize = 1024;
  struct Case {
    int16_t selector;
    int width;
  };
  // Selectors 1 and -3 reach the second entry and 0 and -2 the first. A selector naming neither,
  // such as 7, falls back to the first.
  const Case cases[] = {{-3, latin}, {1, latin}, {-2, mincho}, {0, mincho}, {7, mincho}};
  for (const Case& c : cases) {
    EXPECT_EQ(builder.CharWidth(u'W', style, c.selector), c.width) << c.selector;
  }
}

TEST_F(MeasureLabelBuilderTest, TextWidthAddsTheSpacingBetweenCharacters) {
  CMeasureLabelBuilder builder(&document);
  builder.CharStyle().charSize = 100;
  EXPECT_EQ(builder.CharStyle().charSpacing, 205);
  // Three characters of 100 and two gaps of 20 make 340; no gap follows the last character.
  EXPECT_EQ(builder.MeasureText("\x82\xA0\x82\xA2\x82\xA4"), 340);  // "あいう"
  EXPECT_EQ(builder.TextWidth(u"あいう"), 340);
  EXPECT_EQ(builder.MeasureText(""), 0);
}

// The label's height (horizontal composition) is its line height.
TEST_F(MeasureLabelBuilderTest, LineHeights) {
  struct Case {
    uint8_t underline;
    uint8_t vScaling;
    uint8_t openFace;
    int height;
  };
  // From a plain height of 1050, an underline adds 100 and vertical code 31, 200 percent, doubles
  // it to 2100.
  const Case cases[] = {{0, 0, 0, 1050}, {1, 0, 0, 1150}, {0, 31, 0, 2100}, {0, 0, 1, 1176}};
  for (const Case& c : cases) {
    CMeasureLabelBuilder builder(&document);
    PackedCharStyle& s = builder.CharStyle();
    // Clears the defaults taken from the document, so that only the fields of this case affect the
    // height.
    s = PackedCharStyle{};
    s.charSize = 1000;
    s.underline = c.underline;
    s.vScalingCode = c.vScaling;
    s.openFace = c.openFace;
    auto r = Build(builder, "\x82\xA0");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(shared::ReadI32LE(&r[20]) - shared::ReadI32LE(&r[12]), c.height);
    EXPECT_EQ(shared::ReadI32LE(&r[16]) - shared::ReadI32LE(&r[8]), 1000);
    EXPECT_EQ(shared::ReadI32LE(&r[8]), 100);
  }
  // Composition direction 0 turns the frame: the text runs down.
  CMeasureLabelBuilder builder(&document);
  builder.CharStyle().charSize = 1000;
  // Clears the three direction bits in the low byte of the composition word. Width and height then
  // change places: 1050 across and 1000 down, against 1000 and 1050 before.
  builder.Head()[36] &= 0xF8;
  auto r = Build(builder, "\x82\xA0");
  EXPECT_EQ(shared::ReadI32LE(&r[16]) - shared::ReadI32LE(&r[8]), 1050);
  EXPECT_EQ(shared::ReadI32LE(&r[20]) - shared::ReadI32LE(&r[12]), 1000);
}

// Style values are converted on their way into the record. Italic step 2 becomes code 3,
// horizontal step 7 becomes code 31, and a relative spacing flag of 0 is stored as an absolute
// flag of 1. The packed style lies at offset 50, the direction in the low bits of the word at 36
// and the rotation at 38.
TEST_F(MeasureLabelBuilderTest, DefaultsComeFromTheDocumentsStyles) {
  document.chars.m_charSize = 100;
  document.chars.m_italic = 2;
  document.chars.m_hScaling = 7;
  document.chars.m_vScaling = 1;
  document.chars.m_rotateAngle = 2;
  document.chars.m_relCharSpacing = 0;
  document.chars.m_charColor = 0x00112233;
  document.frameStyle.m_values.kumi = 5;
  document.frameStyle.m_values.rotation = 90;
  CMeasureLabelBuilder builder(&document);
  auto r = Build(builder, "1");
  ASSERT_EQ(result, 1);
  PackedCharStyle s = PackedCharStyle::Read(&r[50]);
  EXPECT_EQ(s.charSize, TenthPointToInternal(100));
  EXPECT_EQ(s.italicCode, 3);
  EXPECT_EQ(s.hScalingCode, 31);
  EXPECT_EQ(s.vScalingCode, 1);
  EXPECT_EQ(s.rotationCode, 18);
  EXPECT_EQ(s.charSpacing, 205);
  EXPECT_EQ(s.absoluteSpacing, 1);
  EXPECT_EQ(s.charColor, 0x00112233u);
  EXPECT_EQ(shared::ReadU16LE(&r[36]) & 7, 5);
  EXPECT_EQ(shared::ReadU16LE(&r[38]), 90);

  document.frameStyle.m_values.kumi = 0;  // outside 2-6: direction 2
  // A second builder is needed because the first already holds the defaults it was constructed
  // with.
  CMeasureLabelBuilder second(&document);
  r = Build(second, "1");
  EXPECT_EQ(shared::ReadU16LE(&r[36]) & 7, 2);
}

// Setting a font needs a document but not its styles: it works once the styles are gone, yet fails
// with a null document. A null font name is refused as well.
TEST_F(MeasureLabelBuilderTest, WithoutStylesOrDocumentTheDefaultsStayZero) {
  document.withStyles = false;
  CMeasureLabelBuilder builder(&document);
  EXPECT_EQ(builder.CharStyle().charSize, 0);
  EXPECT_EQ(builder.SetJapaneseFont(nullptr), 0);
  EXPECT_EQ(builder.SetJapaneseFont(u"ＭＳ 明朝,標準"), 1);
  CMeasureLabelBuilder lonely(nullptr);
  EXPECT_EQ(lonely.SetLatinFont(u"ＭＳ 明朝,標準"), 0);
  uint16_t code = 0;
  EXPECT_EQ(lonely.GetLabelFontCode(nullptr, 0, &code, 0), 0);
}

TEST_F(MeasureLabelBuilderTest, UnresolvedFontsTakeTheDefaultAttributes) {
  CMeasureLabelBuilder builder(&document);
  // An unknown face still reports success. The entry keeps its index of 1 and receives the default
  // description in place of a resolved one.
  ASSERT_EQ(builder.SetLatinFont(u"No Such Face 42,標準"), 1);
  std::array<uint8_t, kTexFontDescriptionBytes> defaults{};
  GetDefaultTextAttributes(defaults.data());
  EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), builder.FontEntry2().begin() + 2));
  EXPECT_EQ(shared::ReadI16LE(builder.FontEntry2().data()), 1);
}

TEST_F(MeasureLabelBuilderTest, FontsReadBackFromALabel) {
  CMeasureLabelBuilder builder(&document);
  ASSERT_EQ(builder.SetJapaneseFont(u"ＭＳ 明朝,太字"), 1);
  auto r = Build(builder, "12.5");
  ASSERT_EQ(result, 1);
  // Index 0 reads the Japanese entry and index 1 the Latin one. The functions take the record's
  // size separately, so the length stored in it can be checked against it.
  auto japanese = CMeasureLabelBuilder::GetLabelFontSpec(r.data(), 426, 0);
  auto latin = CMeasureLabelBuilder::GetLabelFontSpec(r.data(), 426, 1);
  ASSERT_NE(japanese, nullptr);
  ASSERT_NE(latin, nullptr);
  EXPECT_EQ(std::u16string(japanese.get()), u"ＭＳ 明朝,太字");
  EXPECT_EQ(std::u16string(latin.get()), u"ＭＳ ゴシック,標準");

  uint16_t fromLabel = 0, expected = 0, fromSetup = 0;
  ASSERT_NE(builder.GetLabelFontCode(r.data(), 426, &fromLabel, 0), 0);
  ASSERT_NE(TexGetFontCode(builder.FontEntry1().data() + 2, &expected), 0);
  EXPECT_EQ(fromLabel, expected);
  // With no record to read, the call still succeeds for a builder that has a document; for index 1
  // it gives the Gothic code.
  ASSERT_NE(builder.GetLabelFontCode(nullptr, 0, &fromSetup, 1), 0);
  std::array<uint8_t, kTexFontDescriptionBytes> gothic{};
  ASSERT_EQ(TexAnalyzeText(0, u"ＭＳ ゴシック", gothic.data()), 1);
  ASSERT_NE(TexGetFontCode(gothic.data(), &expected), 0);
  EXPECT_EQ(fromSetup, expected);
}

TEST_F(MeasureLabelBuilderTest, RecordsThatAreNoLabelsGiveNoFonts) {
  CMeasureLabelBuilder builder(&document);
  auto r = Build(builder, "12.5");
  ASSERT_EQ(result, 1);
  std::vector<uint8_t> textFrame = r;
  shared::PutU32LE(&textFrame[26], 0x40);  // kind 20: its text lies in the text block
  EXPECT_EQ(CMeasureLabelBuilder::GetLabelFontSpec(textFrame.data(), 426, 0), nullptr);
  uint16_t code = 0;
  EXPECT_EQ(builder.GetLabelFontCode(textFrame.data(), 426, &code, 0), 0);

  std::vector<uint8_t> shortTable = r;
  // Two font entries need 340 bytes, so a length of 339 is one byte too short to contain them.
  shared::PutU32LE(&shortTable[4], 339);
  EXPECT_EQ(CMeasureLabelBuilder::GetLabelFontSpec(shortTable.data(), 426, 0), nullptr);
  // A length beyond the record's real size is not trusted.
  EXPECT_EQ(CMeasureLabelBuilder::GetLabelFontSpec(r.data(), 425, 0), nullptr);
  EXPECT_EQ(builder.GetLabelFontCode(r.data(), 425, &code, 1), 0);
  // A named frame whose length cannot hold the name.
  std::vector<uint8_t> named = r;
  shared::PutU16LE(&named[36], shared::ReadU16LE(&named[36]) | 0x8000);
  shared::PutU32LE(&named[4], 20);
  EXPECT_EQ(CMeasureLabelBuilder::GetLabelFontSpec(named.data(), 426, 0), nullptr);
  EXPECT_EQ(CMeasureLabelBuilder::GetLabelFontSpec(nullptr, 0, 0), nullptr);
  // A label has just two font entries, so index 2 gives null.
  EXPECT_EQ(CMeasureLabelBuilder::GetLabelFontSpec(r.data(), 426, 2), nullptr);
}

// The 20 bytes of a character style, bit for bit.
TEST(PackedCharStyle, LayoutOfTheTwentyBytes) {
  PackedCharStyle s;
  s.underline = 1;
  s.upperLine = 2;
  s.charBorder = 3;
  s.italicCode = 5;
  s.strikeThrough = 2;
  s.pattern = 6;
  s.rotationCode = 63;
  s.reverse = 1;
  s.hScalingCode = 31;
  s.openFace = 4;
  s.vScalingCode = 16;
  s.bold = 7;
  s.charSize = 0x1FFF;
  s.charSpacing = 205;
  s.baseShift = -2;
  s.absoluteSpacing = 1;
  s.charColor = 0x00112233;
  s.decoColor = 0x00445566;
  uint8_t b[PackedCharStyle::kBytes];
  s.Write(b);
  EXPECT_EQ(shared::ReadU16LE(b), 1 | 2 << 4 | 3 << 8 | 5 << 12);
  EXPECT_EQ(shared::ReadU16LE(b + 2), 2 | 6 << 2 | 63 << 8 | 1 << 15);
  EXPECT_EQ(shared::ReadU16LE(b + 4), 31 | 4 << 5 | 16 << 8 | 7 << 13);
  EXPECT_EQ(shared::ReadU16LE(b + 6), 0x1FFF);
  EXPECT_EQ(shared::ReadU16LE(b + 8), 205);
  // The base shift is a 12-bit two's complement number, so -2 is stored as 0xFFE, and reading must
  // extend the sign to get -2 back. The absolute spacing flag sits above it at bit 13.
  EXPECT_EQ(shared::ReadU16LE(b + 10), 0xFFE | 1 << 13);
  EXPECT_EQ(shared::ReadU32LE(b + 12), 0x00112233u);
  EXPECT_EQ(shared::ReadU32LE(b + 16), 0x00445566u);
  PackedCharStyle back = PackedCharStyle::Read(b);
  EXPECT_EQ(back.baseShift, -2);
  EXPECT_EQ(back.rotationCode, 63);
  EXPECT_EQ(back.bold, 7);
}

// In these tables scaling code 1 is 50 percent and each further code adds 5, so code 16 is 50 + 15
// * 5 = 125. Code 0 stands apart and means 100.
TEST(PackedCharStyle, StepCodes) {
  const int italic[] = {0, 1, 3, 5, 0, 9, 11, 13};
  const int scaling[] = {0, 1, 6, 0, 16, 21, 26, 31};
  const int percent[] = {100, 50, 75, 100, 125, 150, 175, 200};
  for (int step = 0; step < 8; ++step) {
    EXPECT_EQ(PackedCharStyle::ItalicCode(step), italic[step]);
    EXPECT_EQ(PackedCharStyle::ScalingCode(step), scaling[step]);
    // Step 0 yields the same code 0 as step 3, whose pass already checks that it reads back as 100
    // percent.
    if (step > 0) {
      EXPECT_EQ(PackedCharStyle::ScalingPercent(PackedCharStyle::ScalingCode(step)), percent[step]);
    }
  }
}

}  // namespace
