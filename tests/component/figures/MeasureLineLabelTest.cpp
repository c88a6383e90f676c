/*
 * Checks how a measure line turns numbers, lengths and angles into label text, and how it takes
 * settings from a document setup and writes them back. The plain TEST cases call static functions
 * of CMeasureLineFigure and need no document. The fixture cases work on one document and one
 * figure: a test edits the setup or the unit, has the figure apply the setup, and then reads label
 * text, Data() or the built record. After an edit the setup is applied again before the next
 * check. Expected labels are Shift_JIS bytes, so limits on label length count bytes and not
 * characters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "MeasureLineTestSupport.h"

namespace mllabel {

using mltest::Label;
using mltest::MeasureDocument;

class MeasureLineLabelTest : public ::testing::Test {
 protected:
  MeasureLineLabelTest() { figure.SetDocument(&document); }
  // Takes the document's setup with defaults forced.
  void Apply() { figure.ApplySetup(document.setup, true); }
  std::string Length(int32_t length) {
    char text[64] = {};
    figure.FormatLength(length, text);
    return text;
  }
  // Declared before the figure, which receives its address in the constructor, so the document is
  // destroyed after the figure.
  MeasureDocument document;
  CMeasureLineFigure figure;
};

TEST(MeasureLineFormatNumber, RoundsAndNeverWritesASign) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // The row with -3.2 gives 0.0 and not 3.2: a negative value is written as zero and its digits
  // are dropped. 9.96 to one place carries through to 10.0, so rounding may add a digit in front.
  const Case cases[] = {{2.345, 2, "2.35"}, {0.0, 0, "0"}, {-3.2, 1, "0.0"}, {9.96, 1, "10.0"}};
  for (const Case& c : cases) {
    char buffer[64];
    EXPECT_STREQ(CMeasureLineFigure::FormatNumber(c.value, buffer, c.decimals), c.text)
        << c.value << " with " << c.decimals;
  }
}

TEST(MeasureLineFormatNumber, DecimalsAreHeldToSeven) {
  char buffer[64];
  // The fill leaves no zero byte in the buffer, so the first comparison also fails if FormatNumber
  // does not end its text. A request for 100 decimals is treated as 7; taken as it stands it would
  // need more than these 64 bytes.
  std::fill(std::begin(buffer), std::end(buffer), 'z');
  EXPECT_STREQ(CMeasureLineFigure::FormatNumber(1.5, buffer, 100), "1.5000000");
  EXPECT_STREQ(CMeasureLineFigure::FormatNumber(1.5, buffer, 7), "1.5000000");
  EXPECT_STREQ(CMeasureLineFigure::FormatNumber(1.25, buffer, 6), "1.250000");
}

TEST(MeasureLineFormatNumber, ParsesDigitsAndOneDecimalPoint) {
  // Parsing stops at the first character it cannot use, so the mm is ignored. In -3 that character
  // is the sign itself: nothing has been read yet and the result is 0, as for the empty text.
  EXPECT_DOUBLE_EQ(CMeasureLineFigure::ParseDecimal("12.25mm"), 12.25);
  EXPECT_DOUBLE_EQ(CMeasureLineFigure::ParseDecimal(""), 0);
  EXPECT_DOUBLE_EQ(CMeasureLineFigure::ParseDecimal("-3"), 0);
}

TEST(MeasureLineFormatNumber, ToleranceAddsSubtractsOrStandsAlone) {
  char buffer[64];
  EXPECT_STREQ(CMeasureLineFigure::ApplyToleranceText("10.5", "+0.2", buffer, 1), "10.7");
  EXPECT_STREQ(CMeasureLineFigure::ApplyToleranceText("10.5", "-0.2", buffer, 1), "10.3");
  const char* other =
      "\x81\x7D"
      "0.2";  // a plus-minus sign first
  // EXPECT_EQ on two char pointers compares addresses. This tolerance starts with neither + nor -,
  // and the very pointer passed in comes back, not a copy in buffer, so the result lives only as
  // long as the caller's text.
  EXPECT_EQ(CMeasureLineFigure::ApplyToleranceText("10.5", other, buffer, 1), other);
}

TEST_F(MeasureLineLabelTest, LengthsInInchesAndMillimetres) {
  document.setup.m_valid = 2;
  document.unit.mode = 1;
  Apply();
  // Lengths count 40 units to the millimetre: 1016 / 40 is 25.4 mm, one inch, written with the two
  // decimals of m_valid. Below, 400 / 40 is 10 mm with none.
  EXPECT_EQ(Length(1016), "1.00");
  document.setup.m_valid = 0;
  document.unit.mode = 0;
  Apply();
  EXPECT_EQ(Length(400), "10");
}

TEST_F(MeasureLineLabelTest, CustomUnitExponents) {
  // 2400 / 1200 is 2. Exponent 5 is written out as E5, with m_autoValue set it is left off the
  // text, and exponent 2 is multiplied in: 2 * 100 gives 200.
  document.unit = {2, 1200.0, 5};
  Apply();
  EXPECT_EQ(Length(2400), "2E5");
  document.setup.m_autoValue = 1;
  Apply();
  EXPECT_EQ(Length(2400), "2");
  document.setup.m_autoValue = 0;
  document.unit.exponent = 2;
  Apply();
  EXPECT_EQ(Length(2400), "200");
}

TEST_F(MeasureLineLabelTest, AnglesInEveryForm) {
  struct Case {
    double degrees;
    uint8_t angleUnit;
    uint8_t valid;
    const char* text;
  };
  // The literals are split where a digit follows a hex escape, because the digit would otherwise
  // be read as part of the escape. In the 29.9999 row the fraction is 59.994 minutes, which rounds
  // to 60 and becomes one more degree and 0 minutes. In radians 45 degrees is 0.7854, or 0.785 to
  // three places.
  const Case cases[] = {
      {45, 4, 1,
       "45\x93\x78"
       "0\x95\xAA"},  // 45 度 0 分
      {45, 2, 2,
       "45\xDF"
       "0'0\""},  // 45 ﾟ 0 ' 0 "
      {45, 5, 3, "0.785rad"},
      {29.9999, 4, 1,
       "30\x93\x78"
       "0\x95\xAA"},  // the carry reaches the degrees
      {45, 0, 1, "45.0"},
      {45, 3, 0, "45\x93\x78"},
  };
  for (const Case& c : cases) {
    document.setup.m_angleUnit = c.angleUnit;
    document.setup.m_valid = c.valid;
    Apply();
    // FormatAngle takes radians and leaves its text in the label of segment 0, which Label reads
    // back.
    figure.FormatAngle(c.degrees * std::numbers::pi / 180);
    EXPECT_EQ(Label(figure), c.text) << int(c.angleUnit) << "/" << int(c.valid);
  }
}

TEST_F(MeasureLineLabelTest, TextHeightFromTenthPoints) {
  Apply();
  // Starts at -1 so that a width never written is caught. The height follows from 100 tenth points
  // being 10 / 72 inch: at 1016 units to the inch that is 141.1, returned as 141, and 282 once
  // m_charVDouble is set.
  int32_t width = -1;
  EXPECT_EQ(figure.MeasureText(100, "12", &width), 141);
  EXPECT_GT(width, 0);
  document.setup.m_charVDouble = 1;
  Apply();
  EXPECT_EQ(figure.MeasureText(100, "12", &width), 282);
}

TEST(MeasureLineSystemFontMap, MapsTheFiveSystemNamesOnly) {
  // The match is on the whole text of name, comma and style. The last row has a system name
  // without a style and comes back unchanged, as does a name that is already mapped.
  const std::pair<std::u16string, std::u16string> rows[] = {
      {u"ｼｽﾃﾑ明朝,標準", u"ＭＳ 明朝,標準"},
      {u"ｼｽﾃﾑｺﾞｼｯｸ,標準", u"ＭＳ ゴシック,標準"},
      {u"ｼｽﾃﾑ欧文,標準", u"CenturyOldst,Roman"},
      {u"ｼｽﾃﾑ欧文,斜体", u"CenturyOldst,斜体"},
      {u"ｼｽﾃﾑ欧文,太字", u"CenturyOldst,太字"},
      {u"ＭＳ 明朝,標準", u"ＭＳ 明朝,標準"},
      {u"ｼｽﾃﾑ欧文", u"ｼｽﾃﾑ欧文"},
  };
  for (const auto& [name, mapped] : rows)
    EXPECT_EQ(CMeasureLineFigure::SystemFontMap(name), mapped);
}

TEST_F(MeasureLineLabelTest, LabelComposesSymbolUnitAndCutsAtThirtyBytes) {
  document.setup.m_symbolLength = 1;  // "φ" before the value
  document.setup.m_unit = 1;
  document.setup.m_unitChar = {'m', 'm'};
  Apply();
  char buffer[64];
  EXPECT_STREQ(figure.BuildLabelText("12", "12", buffer, true),
               "\x83\xD3"
               "12mm");
  document.setup.m_unitChar.fill('u');
  document.setup.m_unitChar.back() = 0;
  Apply();
  // Two bytes of symbol and 26 of value make 28, so only two of the fifteen u's of the unit fit
  // below the limit of 30.
  const std::string value(26, '9');
  EXPECT_EQ(std::string(figure.BuildLabelText(value.c_str(), value.c_str(), buffer, true)),
            "\x83\xD3" + value + "uu");
}

// A value text from the host may be longer than the 32-byte label field:
// it is cut to 31 bytes at most, never inside a double-byte character, and
// the next segment's field stays as it was.
TEST_F(MeasureLineLabelTest, ALongLabelTextIsCutOnACharacterBoundary) {
  const std::string kanji = "\x88\x9F";  // one double-byte character
  struct Row {
    std::string text;
    size_t kept;
  };
  // The field holds 31 bytes of text and an ending zero. After 30 letters one byte is left, so the
  // two-byte character is dropped whole and the B does not move up into the gap. After 29 letters
  // the character fits exactly.
  const Row rows[] = {
      {std::string(30, 'A') + kanji + "B", 30},  // the character would end at byte 31
      {std::string(29, 'A') + kanji + "BB", 31},  // it ends at byte 30, one more fits
      {std::string(40, 'C'), 31},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kept);
    // Segment 1 is written first, so a write running past the field of segment 0 would change it.
    figure.SetLabelText(1, "next");
    figure.SetLabelText(0, row.text.c_str());
    const auto& labels = figure.Data().labelText;
    EXPECT_EQ(std::string(labels[0].data()), row.text.substr(0, row.kept));
    for (size_t i = row.kept; i < labels[0].size(); ++i) EXPECT_EQ(labels[0][i], 0) << i;
    EXPECT_STREQ(labels[1].data(), "next");
  }
}

TEST_F(MeasureLineLabelTest, ApplySetupKeepsOrDefaultsAnInvalidValue) {
  document.setup.m_outerLine = 500;
  Apply();
  EXPECT_EQ(figure.Data().outerLine, 500);
  // 30 is a value the figure refuses. Without forced defaults the 500 taken earlier stays; with
  // them it becomes 240.
  document.setup.m_outerLine = 30;
  figure.ApplySetup(document.setup, false);
  EXPECT_EQ(figure.Data().outerLine, 500);
  figure.ApplySetup(document.setup, true);
  EXPECT_EQ(figure.Data().outerLine, 240);
}

TEST_F(MeasureLineLabelTest, GuidePostTakesFixedAndSpecialSettings) {
  // Plain and SP values differ so the checks can tell which ones were taken: arrow type 3 and not
  // 1, size 150 and not 90. Style and autoValue are set to 0 here but come out as 2 and 1, because
  // this kind fixes them.
  CMLineSetup& s = document.setup;
  s.m_measureLineType = figures::kMeasureGuidePost;
  s.m_style = 0;
  s.m_autoValue = 0;
  s.m_arrowType = 1;
  s.m_arrowTypeSP = 3;
  s.m_arrowLengthSP = 55;
  s.m_lineColor = 0x111111;
  s.m_lineColorSP = 0x00FF00;
  s.m_charSize = 90;
  s.m_charSizeSP = 150;
  s.m_charBoldSP = 1;
  Apply();
  const figures::MeasureLineData& d = figure.Data();
  EXPECT_EQ(d.kind, figures::kMeasureGuidePost);
  EXPECT_EQ(d.style, 2);
  EXPECT_EQ(d.autoValue, 1);
  EXPECT_EQ(d.dragLinePresence, 1);
  EXPECT_EQ(d.charDirection, 1);
  EXPECT_EQ(d.arrowType, 3);
  EXPECT_EQ(d.arrowLength, 55);
  EXPECT_EQ(d.lineColor, 0x00FF00u);
  EXPECT_EQ(d.charSize, 150);
  EXPECT_EQ(d.charBold, 1);
  EXPECT_EQ(d.outerLine, 240);
}

TEST_F(MeasureLineLabelTest, CopySettingsToWritesTheSettingsBack) {
  document.setup.m_measureLineType = figures::kMeasureVertical;
  document.setup.m_outerLine = 321;
  document.setup.m_permissible = 1;
  Apply();
  figure.SetPoint(0, {0, 0});
  figure.SetPoint(1, {0, 800});
  // The points are 800 units apart, which is 20 mm; CopySettingsTo later writes this computed text
  // into m_autoValueChar.
  figure.ComputeValue({0, 0});
  CMLineSetup out;
  figure.CopySettingsTo(&out);
  EXPECT_EQ(out.m_measureLineType, figures::kMeasureVertical);
  EXPECT_EQ(out.m_outerLine, 321);
  EXPECT_STREQ(reinterpret_cast<const char*>(out.m_autoValueChar.data()), "20");
  EXPECT_EQ(out.m_permissibleChar, document.setup.m_permissibleChar);
}

// The selection twin starts unset: its fonts are marked as not set (its
// texts keep their marks). A measure line does not take a text or font
// marked as not set, and writing its settings back clears the marks of
// what it wrote.
TEST_F(MeasureLineLabelTest, TextsAndFontsMarkedNotSetKeepTheFiguresOwn) {
  Apply();
  // A copy, because Data() returns a reference whose content changes with the next ApplySetup.
  // Kanji and kana start with the same font, so one copy serves both checks.
  const std::u16string ownFont = figure.Data().kanjiFont;
  CMLineSetup& twin = document.change;
  // Set before ResetToUnset to show that the reset leaves a text's mark alone; the loop then finds
  // it next to the font marks.
  twin.SetTextUnset(CMLineSetup::kUnsetUnitChar, true);
  twin.ResetToUnset();
  for (int i = 0; i < CMLineSetup::kUnsetTextCount; ++i) {
    const auto text = static_cast<CMLineSetup::UnsetText>(i);
    EXPECT_EQ(twin.IsTextUnset(text),
              text == CMLineSetup::kUnsetUnitChar || text >= CMLineSetup::kUnsetKanjiFont)
        << i;
  }
  const std::array<uint8_t, 16> cm{'c', 'm'};
  twin.m_unitChar = cm;
  twin.m_symbolRadiusChar = {'r'};
  twin.m_kanjiFont.SetText(u"Other");
  twin.m_kanaFont.SetText(u"Other");
  figure.ApplySetup(twin, false);
  const figures::MeasureLineData& d = figure.Data();
  EXPECT_STREQ(reinterpret_cast<const char*>(d.unitChar.data()), "mm");
  EXPECT_STREQ(reinterpret_cast<const char*>(d.symbols[figures::kSymbolRadius].text.data()), "r");
  EXPECT_EQ(d.kanjiFont, ownFont);
  EXPECT_EQ(d.kanaFont, ownFont);
  twin.SetTextUnset(CMLineSetup::kUnsetUnitChar, false);
  twin.SetTextUnset(CMLineSetup::kUnsetKanjiFont, false);
  // With two marks cleared, the unit text and the kanji font get through while the kana font is
  // still refused. The reference d shows the new values without being fetched again.
  figure.ApplySetup(twin, false);
  EXPECT_STREQ(reinterpret_cast<const char*>(d.unitChar.data()), "cm");
  EXPECT_EQ(d.kanjiFont, u"Other");
  EXPECT_EQ(d.kanaFont, ownFont);

  twin.ResetToUnset();
  figure.CopySettingsTo(&twin);
  // A measure line other than the guide post writes the plain fonts only,
  // and with Permissible 0 the two tolerance texts.
  for (CMLineSetup::UnsetText written :
       {CMLineSetup::kUnsetPermissibleChar1, CMLineSetup::kUnsetPermissibleChar2,
        CMLineSetup::kUnsetUnitChar, CMLineSetup::kUnsetSymbolChamferingChar,
        CMLineSetup::kUnsetKanjiFont, CMLineSetup::kUnsetKanaFont, CMLineSetup::kUnsetAlphabetFont,
        CMLineSetup::kUnsetNumericFont}) {
    EXPECT_FALSE(twin.IsTextUnset(written)) << int(written);
  }
  EXPECT_TRUE(twin.IsTextUnset(CMLineSetup::kUnsetKanjiFontSP));
  EXPECT_TRUE(twin.IsTextUnset(CMLineSetup::kUnsetAlphabetFontSP));
}

TEST_F(MeasureLineLabelTest, LabelFramesBelongToTheirSegments) {
  // Two segments with a tolerance on the same line: two frames each.
  document.setup.m_measureLineType = figures::kMeasureSerialHorizontal;
  document.setup.m_permissible = 1;
  Apply();
  figure.SetPoint(0, {0, 0});
  figure.SetPoint(1, {4000, 0});
  figure.ComputeValue({4000, 0});
  figure.SetInputPoint(1, 0, 2000, -2000);
  figure.SetPoint(2, {8000, 0});
  figure.SetPointCount(3);
  figure.AddSegmentPoint(true);
  ASSERT_EQ(figure.Build(), 1);
  std::vector<int> frames;
  for (const mltest::Child& c : mltest::ChildrenOf(figure.GetRecord())) {
    // The index counts all children of the record, hidden ones too, and is the numbering
    // SegmentOfLabelFrame takes. It answers -1 for a child that is not a label frame.
    if (c.kind == shared::FigureKind::LargeTextFrame) frames.push_back(c.index);
  }
  // The second segment's label is empty and has no symbol or unit: its
  // tolerance frame is its only one.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(figure.SegmentOfLabelFrame(frames[0] - 1), -1);
  EXPECT_EQ(figure.SegmentOfLabelFrame(frames[0]), 0);
  EXPECT_EQ(figure.SegmentOfLabelFrame(frames[1]), 0);
  EXPECT_EQ(figure.SegmentOfLabelFrame(frames[2]), 1);
  EXPECT_EQ(figure.SegmentOfLabelFrame(frames[2] + 1), -1);
}

}  // namespace mllabel
