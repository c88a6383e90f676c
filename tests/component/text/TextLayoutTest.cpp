// The line layout of an open frame: Japanese line-start and line-end
// rules, whole Latin words, spreading tolerance, tabs, scaling, the
// 200-line limit, frames that grow to their text, and character advances.
#include <gtest/gtest.h>

#include <string>

#include "TextEngineFixture.h"

namespace {

using textengine::kSize;

constexpr uint16_t kKeepWords = 0x0040;

class TextLayoutTest : public TextEngineTest {
 protected:
  int Layout(std::u16string_view text, int32_t width) {
    SetRect(0, 0, width, 30000);
    SetText(text);
    return editor->Reflow(1, 0, editor->CharCount() + 1, 0);
  }
  void SetComposition(uint16_t word) { shared::PutU16LE(editor->WorkRecord() + 36, word); }
  int Advance1024(char16_t c, int font) {
    uint8_t d[kTexFontDescriptionBytes];
    editor->FontDescriptionOf(font, d);
    return editor->GetCharWidth1024(c, d);
  }
  int Latin(char16_t c) { return kSize * Advance1024(c, textengine::kLatinId) / 1024; }
};

// Positions: 0 the opening paragraph end, the text from 1.
TEST_F(TextLayoutTest, AnIdeographicFullStopNeverStartsALine) {
  ASSERT_EQ(Layout(u"一二三四五六七八九十。終", 1000), 2);
  EXPECT_EQ(editor->LineCount(), 2);
  EXPECT_EQ(editor->Line(1).start, 1);
  EXPECT_EQ(editor->Line(2).start, 10);  // 十 goes with its full stop
  EXPECT_TRUE(editor->Line(1).flags & textlayout::kLineSpread);
}

TEST_F(TextLayoutTest, AnOpeningCornerBracketNeverEndsALine) {
  ASSERT_EQ(Layout(u"一二三四五六七八九「十」", 1000), 2);
  EXPECT_EQ(editor->Line(2).start, 10);  // 「 moves on with 十
  // Without prohibitions the line is filled.
  SetComposition(0x0080);
  ASSERT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 2);
  EXPECT_EQ(editor->Line(2).start, 11);
}

TEST_F(TextLayoutTest, KeptLatinWordsBreakBeforeTheOverflowingWordWithTheSpaceUncounted) {
  const int abcd = Latin(u'a') + Latin(u'b') + Latin(u'c') + Latin(u'd');
  const int width = abcd + kSize / 3 + Latin(u'e') + Latin(u'f') + 1;
  SetComposition(kKeepWords);
  ASSERT_EQ(Layout(u"abcd efgh", width), 2);
  EXPECT_EQ(editor->Line(2).start, 6);  // e
  EXPECT_EQ(editor->Line(1).endX, abcd);
  // Letter by letter the line takes "abcd ef".
  SetComposition(0);
  ASSERT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 2);
  EXPECT_EQ(editor->Line(2).start, 8);  // g
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineIsComposedAgainWithBreaksAnywhere) {
  SetComposition(kKeepWords);
  const int width = Latin(u'a') + Latin(u'b') + Latin(u'c') + 1;
  ASSERT_GE(Layout(u"abcdefgh", width), 2);
  EXPECT_EQ(editor->Line(2).start, 4);
}

TEST_F(TextLayoutTest, ALineWithin4UnitsFitsAndFartherIsSpread) {
  struct Case {
    int32_t width;
    bool spread;
  } cases[] = {{904, false}, {905, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ASSERT_EQ(Layout(u"一二三四五六七八九十", c.width), 2);
    EXPECT_EQ(editor->Line(2).start, 10);
    EXPECT_EQ((editor->Line(1).flags & textlayout::kLineSpread) != 0, c.spread);
    EXPECT_EQ(editor->Line(1).endX, 900);
  }
  EXPECT_EQ(editor->SpreadLine(4), CTextFrameEditor::kSpreadDone);
  EXPECT_EQ(editor->SpreadLine(-4), CTextFrameEditor::kSpreadDone);
  EXPECT_EQ(editor->SpreadLine(5), CTextFrameEditor::kSpreadFailed);
}

TEST_F(TextLayoutTest, ATabAtTheLineStartReachesTwoPitchesLessTheBaseSpacing) {
  shared::PutI16LE(editor->WorkRecord() + 50, 102);  // about a tenth of the size
  editor->InitLayoutValues();
  ASSERT_EQ(editor->BaseSpacing(), 10);
  ASSERT_EQ(editor->Pitch(), 110);
  EXPECT_EQ(editor->NextTabWidth(0, 10000), 2 * 110 - 10);
  // Under 10 short of a stop: on to the next one.
  EXPECT_EQ(editor->NextTabWidth(205, 10000), 440 - 10 - 205);
  // A stop past the line's end: the rest of the line.
  EXPECT_EQ(editor->NextTabWidth(0, 200), 199);
}

TEST_F(TextLayoutTest, HorizontalScalingCodesStretchTheAdvance) {
  struct Case {
    int code;
    int advance;
  } cases[] = {{0, 100}, {1, 50}, {11, 100}, {31, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetText(u"字");
    auto a = textengine::Attributes(kSize);
    a[textstore::kAttrHScaleAt] = static_cast<uint8_t>(c.code);
    uint8_t font[4] = {};
    editor->OverwriteRecords(1, 1, a.data(), font);
    editor->InitLayoutValues();
    editor->MeasureChar(1, 1);
    EXPECT_EQ(editor->Slot(1).advance, c.advance);
  }
}

// Lines follow at the line spacing plus the size; a line as high as that
// pitch takes two.
TEST_F(TextLayoutTest, ALineAsHighAsThePitchTakesTwoPitches) {
  ASSERT_EQ(Layout(u"一\r二", 1000), 2);
  EXPECT_EQ(editor->Line(1).pitch, 2 * kSize);
  shared::PutU16LE(editor->WorkRecord() + 48, 50);
  ASSERT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 2);
  EXPECT_EQ(editor->Line(1).pitch, kSize + 50);
  EXPECT_EQ(editor->Line(2).offset, kSize + 50);
}

TEST_F(TextLayoutTest, The201stLineMakesTheFrameFullAndTheCountStaysAt200) {
  shared::PutU16LE(editor->WorkRecord() + 48, 50);
  std::u16string text;
  for (int i = 0; i < 250; ++i) text += u"字\r";
  EXPECT_EQ(Layout(text, 1000), -1);
  EXPECT_EQ(editor->LineCount(), 200);
}

TEST_F(TextLayoutTest, AFrameOfFitMode1GrowsToItsText) {
  editor->WorkRecord()[62] = 1;
  shared::PutU16LE(editor->WorkRecord() + 48, 50);
  SetRect(0, 40, 1000, 50);
  SetText(u"一\r二\r三");
  ASSERT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 3);
  EXPECT_EQ(RectField(1), 40);
  EXPECT_EQ(RectField(3), 40 + 2 * (kSize + 50) + kSize);
}

TEST_F(TextLayoutTest, ProportionalCharactersMeasureByTheirAdvanceAndIdeographsTheSize) {
  EXPECT_EQ(Advance1024(u'一', textengine::kJapaneseId), 1024);
  const int a = Advance1024(u'A', textengine::kLatinId);
  EXPECT_GT(a, 300);
  EXPECT_LT(a, 1024);
  EXPECT_LT(Advance1024(u'i', textengine::kLatinId), Advance1024(u'W', textengine::kLatinId));
  SetText(u"A 一");
  editor->InitLayoutValues();
  editor->MeasureChar(1, 0);
  EXPECT_EQ(editor->Slot(0).advance, kSize * a / 1024);
  // A space after a Latin letter is a word space, a third of the size.
  editor->MeasureChar(2, 1);
  EXPECT_EQ(editor->Slot(1).advance, kSize / 3);
  EXPECT_TRUE(editor->Slot(1).flags & textlayout::kSlotWordSpace);
  editor->MeasureChar(3, 2);
  EXPECT_EQ(editor->Slot(2).advance, kSize);
}

TEST_F(TextLayoutTest, TypingIntoTheTextLaysTheLinesOutAgain) {
  ASSERT_EQ(Layout(u"一二三四五", 1000), 1);
  auto a = textengine::Attributes(kSize);
  uint8_t font[4] = {};
  const std::u16string more(6, u'字');
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> fonts;
  for (size_t i = 0; i < more.size(); ++i) {
    attrs.insert(attrs.end(), a.begin(), a.end());
    fonts.insert(fonts.end(), font, font + 4);
  }
  ASSERT_EQ(editor->InsertAtLine(1, 3, 6, more.data(), attrs.data(), fonts.data(), false), 6);
  EXPECT_EQ(editor->LineCount(), 2);
  EXPECT_EQ(editor->Line(2).start, 11);
  editor->DeleteSelection({1, 3, 2, 8});
  EXPECT_EQ(editor->LineCount(), 1);
}

}  // namespace

namespace {

// Rectangles of document files may hold any values.
TEST_F(TextLayoutTest, FarApartFrameSidesLayOutWithoutOverflow) {
  for (int fitMode : {0, 1, 2}) {
    SCOPED_TRACE(fitMode);
    editor->WorkRecord()[62] = static_cast<uint8_t>(fitMode);
    SetRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    SetText(u"一二三\r四");
    EXPECT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 2);
    EXPECT_EQ(editor->Line(2).start, 5);
  }
}

}  // namespace

namespace {

// Lines move on column by column; a record claiming more columns than a
// line record can name is laid out in as many as it can.
TEST_F(TextLayoutTest, LinesThatDoNotFitMoveToTheNextColumnUpTo32) {
  shared::PutU16LE(editor->WorkRecord() + 48, 50);
  shared::PutU16LE(editor->WorkRecord() + 54, 2);
  ASSERT_EQ(Layout(u"一\r二\r三", 1000), 3);
  SetRect(0, 0, 1000, 500);  // two lines a column
  ASSERT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 3);
  EXPECT_EQ(editor->Line(2).flags & textlayout::kLineColumnMask, 0);
  EXPECT_EQ(editor->Line(2).offset, 150);
  EXPECT_EQ(editor->Line(3).flags & textlayout::kLineColumnMask, 1);
  EXPECT_EQ(editor->Line(3).offset, 0);
  // 140 columns: laid out in 32, a line each.
  shared::PutU16LE(editor->WorkRecord() + 54, 140);
  SetRect(0, 0, 1000, 3200);
  SetText(std::u16string(400, u'字'));
  EXPECT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), -1);
  EXPECT_EQ(editor->LineCount(), 32);
  EXPECT_EQ(editor->Line(32).flags & textlayout::kLineColumnMask, 31);
}

}  // namespace
