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
  // The composition word of a horizontal frame (direction 1).
  void SetComposition(uint16_t word) { shared::PutU16LE(editor->WorkRecord() + 36, word | 1); }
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

// The same through the layout: the tab that opens a line takes 2 pitches
// less the base spacing and the ideograph behind it starts there.
TEST_F(TextLayoutTest, ALaidOutTabAtTheLineStartReachesTwoPitchesLessTheBaseSpacing) {
  shared::PutI16LE(editor->WorkRecord() + 50, 102);
  editor->InitLayoutValues();
  ASSERT_EQ(editor->Pitch(), 110);
  ASSERT_EQ(Layout(u"\t一", 10000), 1);
  ASSERT_EQ(editor->LayoutLine(1), 0);
  EXPECT_EQ(editor->Slot(0).advance, 2 * 110 - 10);
  // The ideograph takes the pitch: its size and the base spacing.
  EXPECT_EQ(editor->Line(1).endX - editor->Line(1).startX, 2 * 110 - 10 + 110);
}

// A run of commas that may not start a line keeps its ideograph with it:
// the line would end after two ideographs, 800 short, more than spreading
// may give one share (the base size), so it is composed again with a break
// allowed between any two characters and filled. A line short by less is
// spread instead.
TEST_F(TextLayoutTest, ALineThatCannotBeSpreadIsComposedAgainInTheRelaxedPass) {
  struct Case {
    const char16_t* text;
    int line2;
    bool spread;
  } cases[] = {{u"一二三、、、、、、、、、", 11, false}, {u"一二三四五六七八九、、", 9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    ASSERT_EQ(Layout(c.text, 1000), 2);
    EXPECT_EQ(editor->Line(2).start, c.line2);
    EXPECT_EQ((editor->Line(1).flags & textlayout::kLineSpread) != 0, c.spread);
  }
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

namespace {

// A layout from a changed line stops where a line starts as before; the
// lines behind it keep their own records.
TEST_F(TextLayoutTest, LinesBehindAnUnchangedBreakKeepTheirPlaces) {
  shared::PutU16LE(editor->WorkRecord() + 48, 50);
  ASSERT_EQ(Layout(u"一\r二\r三", 1000), 3);
  const textlayout::TextLineRecord second = editor->Line(2);
  const textlayout::TextLineRecord third = editor->Line(3);
  ASSERT_EQ(second.offset, kSize + 50);
  editor->Reflow(1, 1, 1, 0);
  EXPECT_EQ(editor->Line(2).offset, second.offset);
  EXPECT_EQ(editor->Line(2).endX, second.endX);
  EXPECT_EQ(editor->Line(3).offset, third.offset);
  // A first line grown higher moves the lines behind it.
  auto big = textengine::Attributes(2 * kSize);
  uint8_t font[4] = {};
  editor->OverwriteRecords(1, 1, big.data(), font);
  editor->Reflow(1, 1, 1, 0);
  const textlayout::TextLineRecord& first = editor->Line(1);
  EXPECT_EQ(editor->Line(2).offset, first.offset + first.pitch);
  EXPECT_EQ(editor->Line(3).offset, editor->Line(2).offset + editor->Line(2).pitch);
}

}  // namespace

namespace {

using textlayout::TextLineRecord;

// A paragraph property group written into a document may claim entries of
// any length: an entry that reaches past its group counts as absent.
TEST_F(TextLayoutTest, APropertyEntryReachingPastItsGroupIsLeftOut) {
  struct Case {
    char16_t entry;
    int endX;
  } cases[] = {{0x0302, 1000}, {0x0300 | 200, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.entry));
    const std::u16string text = {30, 6, c.entry, 2, 6, 30, u'一', u'二', u'三'};
    EXPECT_EQ(Layout(text, 1000), 1);
    EXPECT_EQ(editor->Line(1).endX, c.endX);  // 2: aligned at the end
  }
}

// The writing direction turns the frame into the layout's space: lines run
// down a vertical frame and follow one another from right to left.
TEST_F(TextLayoutTest, TheWritingDirectionTurnsTheFrameForTheLayout) {
  struct Case {
    uint16_t direction;
    FDMRECT layout;
    int lines;
  } cases[] = {
      {1, {0, 0, 300, 1000}, 4},  {0, {0, -300, 1000, 0}, 2},  {4, {0, -300, 1000, 0}, 2},
      {5, {-1000, 0, 0, 300}, 2}, {3, {-300, -1000, 0, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    shared::PutU16LE(editor->WorkRecord() + 36, c.direction);
    SetRect(0, 0, 300, 1000);
    SetText(u"一二三四五六七八九十一二");
    editor->Reflow(1, 0, editor->CharCount() + 1, 0);
    const FDMRECT l = editor->LayoutFrameRect();
    EXPECT_EQ(l.left, c.layout.left);
    EXPECT_EQ(l.top, c.layout.top);
    EXPECT_EQ(l.right, c.layout.right);
    EXPECT_EQ(l.bottom, c.layout.bottom);
    EXPECT_EQ(editor->LineCount(), c.lines);
  }
}

// A frame that follows its text grows across its lines: a vertical one
// toward its left.
TEST_F(TextLayoutTest, AVerticalFrameOfFitMode1GrowsToItsLeft) {
  struct Case {
    uint16_t direction;
    FDMRECT rect;
    FDMRECT grown;
  } cases[] = {
      {0, {0, 0, 300, 1000}, {50, 0, 300, 1000}},
      {1, {0, 0, 1000, 300}, {0, 0, 1000, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    shared::PutU16LE(editor->WorkRecord() + 36, c.direction);
    editor->WorkRecord()[62] = 1;
    shared::PutU16LE(editor->WorkRecord() + 48, 50);
    SetRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    SetText(u"一二三四五六七八九十一二");
    ASSERT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 2);
    EXPECT_EQ(editor->Line(2).start, 11);
    EXPECT_EQ(RectField(0), c.grown.left);
    EXPECT_EQ(RectField(1), c.grown.top);
    EXPECT_EQ(RectField(2), c.grown.right);
    EXPECT_EQ(RectField(3), c.grown.bottom);
  }
}

// A one-line frame that follows its text is as long as its line, never
// shorter than it was, grown from its anchor.
TEST_F(TextLayoutTest, AOneLineFrameTakesItsLinesLengthFromItsAnchor) {
  struct Case {
    uint16_t anchor;
    std::u16string_view text;
    FDMRECT rect;
    FDMRECT fitted;
  } cases[] = {
      {0, u"一二三", {1000, 0, 1100, 100}, {1000, 0, 1300, 100}},
      {1, u"一二三", {1000, 0, 1100, 100}, {900, 0, 1200, 100}},
      {2, u"一二三", {1000, 0, 1100, 100}, {800, 0, 1100, 100}},
      {0, u"一二三", {1000, 0, 3000, 100}, {1000, 0, 3000, 100}},
      {0, u"", {1000, 0, 1050, 100}, {1000, 0, 1100, 100}},
      {0, u"一", {1000, 0, 1050, 40}, {1000, 0, 1100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.anchor << " " << c.text.size());
    shared::PutU16LE(editor->WorkRecord() + 36, static_cast<uint16_t>(2 | c.anchor << 10));
    editor->WorkRecord()[62] = 1;
    SetRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    SetText(c.text);
    EXPECT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 1);
    EXPECT_EQ(editor->LineCount(), 1);
    EXPECT_EQ(editor->Line(1).startX, 0);
    EXPECT_EQ(RectField(0), c.fitted.left);
    EXPECT_EQ(RectField(1), c.fitted.top);
    EXPECT_EQ(RectField(2), c.fitted.right);
    EXPECT_EQ(RectField(3), c.fitted.bottom);
  }
}

TEST_F(TextLayoutTest, AnOpenEndedFrameGivesItsLastColumnRoomForEveryLine) {
  shared::PutU16LE(editor->WorkRecord() + 48, 50);
  for (bool open : {false, true}) {
    SCOPED_TRACE(open);
    editor->SetOpenEnded(open);
    SetRect(0, 0, 1000, 250);  // two lines
    SetText(u"一\r二\r三");
    EXPECT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), open ? 3 : -1);
    EXPECT_EQ(editor->LineCount(), open ? 3 : 2);
    if (open) {
      EXPECT_EQ(editor->Line(3).areaRight - editor->Line(3).areaLeft,
                CTextFrameEditor::kOpenEndedDepth);
      EXPECT_EQ(editor->Line(3).offset, 300);
    }
  }
}

TEST_F(TextLayoutTest, ALayoutMarksTheLinesItChangedForRedraw) {
  shared::PutU16LE(editor->WorkRecord() + 48, 50);
  ASSERT_EQ(Layout(u"一\r二\r三", 1000), 3);
  auto marked = [&] {
    std::vector<int> lines;
    for (int i = 0; i < 6; ++i) {
      if (editor->LineNeedsRedraw(i)) lines.push_back(i);
    }
    editor->ClearRedrawMarks();
    return lines;
  };
  marked();
  editor->Reflow(1, 1, 1, 0);
  EXPECT_EQ(marked(), std::vector<int>{1});
  // A higher first line moves the two behind it.
  auto big = textengine::Attributes(2 * kSize);
  uint8_t font[4] = {};
  editor->OverwriteRecords(1, 1, big.data(), font);
  editor->Reflow(1, 1, 1, 0);
  EXPECT_EQ(marked(), (std::vector<int>{1, 2, 3}));
  // A line the text no longer holds is drawn away.
  editor->DeleteRange(4, 2);
  editor->Reflow(2, 4, 4, 0);
  EXPECT_EQ(editor->LineCount(), 2);
  EXPECT_EQ(marked(), (std::vector<int>{2, 3}));
}

int SlotsLength(const CTextFrameEditor& e, bool withParagraphEnd) {
  int length = 0;
  for (int i = 0; i < e.SlotCount(); ++i) {
    if (e.Slot(i).code == 13 && !withParagraphEnd) continue;
    length += e.Slot(i).advance + e.Slot(i).spacing;
  }
  return length;
}

TEST_F(TextLayoutTest, LayingALineOutAgainGivesItsComposedLength) {
  ASSERT_EQ(Layout(u"一二三四五六七八九十。終", 1000), 2);
  ASSERT_TRUE(editor->Line(1).flags & textlayout::kLineSpread);
  EXPECT_EQ(editor->LayoutLine(1), 1);
  EXPECT_EQ(editor->SlotCount(), 9);
  EXPECT_EQ(SlotsLength(*editor, false), 1000);
  EXPECT_EQ(editor->LayoutLine(2), 0);
  EXPECT_EQ(editor->SlotCount(), 4);  // 十。終 and the paragraph end
  const TextLineRecord& second = editor->Line(2);
  EXPECT_EQ(SlotsLength(*editor, false), second.endX - second.startX);
}

TEST_F(TextLayoutTest, ADetachedRunLeavesTheLinesSlotsAsTheyWere) {
  ASSERT_EQ(Layout(u"一二三四五\tab", 1000), 1);
  ASSERT_EQ(editor->LayoutLine(1), 0);
  std::vector<textlayout::LineSlot> before;
  for (int i = 0; i < editor->SlotCount() + 3; ++i) before.push_back(editor->Slot(i));
  const int count = editor->SlotCount();
  std::vector<std::pair<int, int>> drawn;
  EXPECT_EQ(
      editor->LayoutDetachedRun(
          500, 3, 6, [&](const textlayout::LineSlot& s, int x) { drawn.emplace_back(s.code, x); }),
      300);
  EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{u'三', 500}, {u'四', 600}, {u'五', 700}}));
  EXPECT_EQ(editor->SlotCount(), count);
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(editor->Slot(static_cast<int>(i)).code, before[i].code);
    EXPECT_EQ(editor->Slot(static_cast<int>(i)).advance, before[i].advance);
    EXPECT_EQ(editor->Slot(static_cast<int>(i)).spacing, before[i].spacing);
    EXPECT_EQ(editor->Slot(static_cast<int>(i)).flags, before[i].flags);
  }
}

// A superscript group: header, one member, trailer.
std::u16string SuperscriptOf(char16_t member) {
  std::u16string g = {28, 16, 39, 0, 0, 0, 0, 0, 0x0601, 0, 0, 0, 0, 1, 16, 28};
  g += member;
  g += u"\x1D\x01\x1D";
  return g;
}

TEST_F(TextLayoutTest, LineExtentsLeaveSuperscriptGroupsOutOnlyInThePlainMode) {
  SetText(u"一" + SuperscriptOf(u'字'));
  auto big = textengine::Attributes(2 * kSize);
  uint8_t font[4] = {};
  editor->OverwriteRecords(18, 1, big.data(), font);
  editor->InitLayoutValues();
  struct Case {
    int mode;
    int ascent, descent, reach, largest;
  } cases[] = {
      {CTextFrameEditor::kExtentPlain, 50, 50, 50 + 12, kSize},
      {CTextFrameEditor::kExtentGroups, 100, 100, 100 + 24, 2 * kSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    int ascent = -1, descent = -1, top = -1, bottom = -1, largest = -1;
    editor->MeasureLineExtents(1, 22, c.mode, &ascent, &descent, &top, &bottom, &largest);
    EXPECT_EQ(ascent, c.ascent);
    EXPECT_EQ(descent, c.descent);
    EXPECT_EQ(top, c.ascent);
    EXPECT_EQ(bottom, c.reach);
    EXPECT_EQ(largest, c.largest);
  }
}

// A superscript group of three parts stored with its layout values: "一二"
// of type 7 (standing on the reference), "三" of type 4 (centred on it,
// 50 down) and "四五" of type 1 (hanging from it, 100 down), the group as
// wide as its header says.
std::u16string StackedGroup(int width) {
  std::u16string g = {
      28, 16, 39, static_cast<char16_t>(width), 100, 0, 0, 0, 0x0702, 50, 0x0401, 100, 0x0102,
      5,  16, 28};
  g += u"一二三四五";
  g += u"\x1D\x05\x1D";
  return g;
}

TEST_F(TextLayoutTest, ASuperscriptGroupTakesItsStoredWidthWithItsPartsStacked) {
  for (int width : {200, 250}) {
    SCOPED_TRACE(width);
    ASSERT_EQ(Layout(u"甲" + StackedGroup(width) + u"乙", 1000), 1);
    EXPECT_EQ(editor->Line(1).endX, 100 + width + 100);
    // The parts stand from the reference 100 above (type 7) to 200 below
    // (type 1 hanging from 100 down).
    EXPECT_EQ(editor->Line(1).ascent, 100);
    EXPECT_EQ(editor->Line(1).height, 300);
    ASSERT_EQ(editor->LayoutLine(1), 0);
    // The group's first member holds its width, the others none.
    EXPECT_EQ(editor->Slot(17).advance + editor->Slot(17).spacing, width);
    for (int k = 18; k < 22; ++k) {
      EXPECT_EQ(editor->Slot(k).advance + editor->Slot(k).spacing, 0) << k;
      EXPECT_TRUE(editor->Slot(k).flags & textlayout::kSlotGroupMember) << k;
    }
  }
}

// The group is one unit for line breaking: it moves whole to the next line.
TEST_F(TextLayoutTest, AStackedSuperscriptGroupBreaksWhole) {
  ASSERT_EQ(Layout(u"一二三四五六七八" + StackedGroup(250) + u"乙", 1000), 2);
  EXPECT_EQ(editor->Line(2).start, 9);
  EXPECT_EQ(editor->Line(2).endX - editor->Line(2).startX, 250 + 100);
}

// Indents in base pitches: the first line's from the first word of the
// entry, the other lines' from the second.
TEST_F(TextLayoutTest, ParagraphIndentsNarrowItsLines) {
  SetRect(0, 0, 1000, 30000);
  SetComposition(0x0100 | 0x0010);  // far-side characters, pitch mode 1
  SetText(u"一二三四五六七八九十一二三四五六七八九十");
  const char16_t indents[] = {0x0403, 2 << 8 | 1, 1 << 8 | 0};
  ASSERT_EQ(editor->SetParagraphEntry(1, 0, textstore::kIndentTag, 3, indents), 7);
  ASSERT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 3);
  const TextLineRecord& first = editor->Line(1);
  EXPECT_EQ(first.startX, 200);
  EXPECT_EQ(first.limitX, 900);
  EXPECT_TRUE(first.flags & textlayout::kLineIndented);
  EXPECT_EQ(first.flags & 0x3300, 0x1100);  // the frame's alignment and pitch mode
  EXPECT_EQ(editor->Line(2).start, 8 + 7);
  EXPECT_EQ(editor->Line(2).startX, 100);
  EXPECT_EQ(editor->Line(2).limitX, 1000);
  EXPECT_EQ(editor->Line(3).start, 15 + 9);
}

TEST_F(TextLayoutTest, AParagraphsOwnPitchReplacesTheFrames) {
  shared::PutU16LE(editor->WorkRecord() + 48, 200);
  struct Case {
    int value;  // -1: no entry
    int pitch;
  } cases[] = {{-1, 300}, {0x8000, 200}, {400, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SetRect(0, 0, 1000, 30000);
    SetText(u"一\r二");
    if (c.value >= 0) {
      const char16_t entry[] = {0x0202, static_cast<char16_t>(c.value)};
      ASSERT_EQ(editor->SetParagraphEntry(1, 0, textstore::kLineSpacingTag, 2, entry), 6);
    }
    ASSERT_EQ(editor->Reflow(1, 0, editor->CharCount() + 1, 0), 2);
    EXPECT_EQ(editor->Line(1).pitch, c.pitch);
    EXPECT_EQ(editor->Line(2).pitch, 300);
  }
}

// An even-spacing group keeps its gap (and one unit more for as many first
// members as its header says) between its members.
TEST_F(TextLayoutTest, AnEvenSpacingGroupSpacesItsMembersByItsHeader) {
  std::u16string text = u"一";
  text += std::u16string{28, 8, 38, 0x8003, 20, 1 << 8 | 3, 8, 28};
  text += u"二三四";
  text += u"\x1D\x03\x1D";
  text += u"五";
  ASSERT_EQ(Layout(text, 1000), 1);
  ASSERT_EQ(editor->LayoutLine(1), 0);
  struct Case {
    int slot;
    int spacing;
  } cases[] = {{9, 21}, {10, 20}, {11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_TRUE(editor->Slot(c.slot).flags & textlayout::kSlotGroupMember);
    EXPECT_EQ(editor->Slot(c.slot).spacing, c.spacing);
  }
  EXPECT_FALSE(editor->Slot(15).flags & textlayout::kSlotGroupMember);
  EXPECT_EQ(editor->Line(1).endX, 5 * kSize + 41);
}

// Slots carry which decorations their run has, for drawing.
TEST_F(TextLayoutTest, SlotsCarryTheirRunsDecorations) {
  SetText(u"一");
  struct Case {
    int byte;
    uint8_t value;
    uint16_t flag;
  } cases[] = {{0, 0x01, 0x0010}, {0, 0x10, 0x0020}, {1, 0x01, 0x0040},
               {2, 0x01, 0x0080}, {2, 0x04, 0x0100}, {10, 0x00, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    auto a = textengine::Attributes(textengine::kSize);
    a[c.byte] = c.value;
    uint8_t font[4] = {};
    editor->OverwriteRecords(1, 1, a.data(), font);
    editor->InitLayoutValues();
    editor->MeasureChar(1, 1);
    EXPECT_EQ(editor->Slot(1).flags & 0x01F0, c.flag);
  }
}

}  // namespace

namespace {

// A frame whose width follows its text aligns its centred and end-aligned
// lines within its longest line, not within the room it grew in.
TEST_F(TextLayoutTest, AFrameGrowingAcrossAlignsItsLinesWithinTheWidestLine) {
  struct Case {
    int alignment;
    int starts[3];
  };
  // Lines of 400, 200 and 300 units.
  for (const Case& c : {Case{0, {0, 0, 0}}, Case{1, {0, 100, 50}}, Case{2, {0, 200, 100}}}) {
    SCOPED_TRACE(c.alignment);
    SetComposition(static_cast<uint16_t>(c.alignment << 10));
    editor->WorkRecord()[62] = 2;
    ASSERT_EQ(Layout(u"一二三四\r一二\r一二三", 1000), 3);
    EXPECT_EQ(RectField(2) - RectField(0), 4 * kSize);
    for (int line = 1; line <= 3; ++line) {
      SCOPED_TRACE(line);
      const auto& rec = editor->Line(line);
      EXPECT_EQ(rec.startX, c.starts[line - 1]);
      EXPECT_EQ(rec.endX - rec.startX, (line == 1 ? 4 : line == 2 ? 2 : 3) * kSize);
      EXPECT_EQ(rec.limitX, 4 * kSize);
      EXPECT_EQ(rec.flags & textlayout::kLineAlignPending, 0);
    }
  }
}

TEST_F(TextLayoutTest, AOneLineFrameGrowingAcrossIsAsWideAsItsCentredLine) {
  SetComposition(1 << 10);
  editor->WorkRecord()[62] = 2;
  ASSERT_EQ(Layout(u"一二", 1000), 1);
  EXPECT_EQ(RectField(2) - RectField(0), 2 * kSize);
  EXPECT_EQ(editor->Line(1).startX, 0);
}

}  // namespace
