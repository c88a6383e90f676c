// The open frame's settings against the document's change text-frame
// style (the fit value both ways, base sizes, writing modes, columns), and
// new frames: snapped to whole characters and lines, their empty text, and
// their entry into the page as one undo group; the spacing and line gap
// that follow a resized frame.
#include <gtest/gtest.h>

#include "TextFrameEditingFixture.h"
#include "figures/FrameRecord.h"

namespace {

using Style = CTextFrameStyle;
using seltest::RaisedCode;
using textmaker::kSizeTenths;

int FitOf(const uint8_t* record) {
  return shared::ReadU16LE(record + figures::kTextFrameFitAt) & figures::kTextFrameFitMask;
}

FDMRECT RectOf(const uint8_t* record) {
  const uint8_t* r = record + figures::kTextFrameRectAt;
  return {shared::ReadI32LE(r), shared::ReadI32LE(r + 4), shared::ReadI32LE(r + 8),
          shared::ReadI32LE(r + 12)};
}

class TextFrameSettingsTest : public TextFrameEditingFixture {
 protected:
  Style* Change() { return doc->GetChangeTextFrameStyle(); }
  // The change style with only the given elements set.
  void GiveOnly(std::initializer_list<size_t> elements) {
    Change()->m_unset.fill(1);
    for (size_t e : elements) Change()->m_unset[e] = 0;
  }
  int SizeAt(CTextFrameEditor* editor, int pos) {
    std::vector<uint8_t> a(textstore::kAttributeBytes);
    editor->ReadRange(pos, 1, nullptr, a.data(), nullptr);
    return shared::ReadU16LE(a.data() + textstore::kAttrSizeAt) & textstore::kAttrSizeMask;
  }
};

// ---- Frame settings ----

TEST_F(TextFrameSettingsTest, AFramesFitModeReadAndAppliedToAnotherFrameIsTheSameMode) {
  struct Case {
    int mode;
    int value;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 4}}) {
    SCOPED_TRACE(c.mode);
    OpenWorker(AddFrame({u"ab", 0, c.mode}))->ReadFrameIntoStyle();
    EXPECT_EQ(Change()->m_values.element3, c.value);
    EXPECT_FALSE(Change()->IsUnset(Style::kFitElement));
    worker_.reset();
    CTextFrameEditor* other = OpenWorker(AddFrame({u"ab", 0, (c.mode + 1) % 3}));
    other->ApplyStyleToFrame();
    EXPECT_EQ(FitOf(other->WorkRecord()), c.mode);
    worker_.reset();
  }
}

TEST_F(TextFrameSettingsTest, TwoSelectedFramesOfDifferentFitModesReadAsBothFitBits) {
  const int fixed = AddFrame({u"ab", 0, 0});
  const int growing = AddFrame({u"cd", 0, 1});
  SelectCurrent({fixed, growing});
  doc->RefreshChangeTextFrameStyle();
  EXPECT_EQ(Change()->m_values.element3, 1 | 2);
  EXPECT_FALSE(Change()->IsUnset(Style::kFitElement));
  // A value of both bits writes the lower mode.
  EXPECT_EQ(Style::FitModeOfValue(1 | 2), 0);
  EXPECT_EQ(Style::FitModeOfValue(2 | 4), 1);
}

TEST_F(TextFrameSettingsTest, ANewBaseSizeReachesOnlyTheCharactersOfTheOldBaseSize) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"abc"}));
  std::array<uint8_t, textstore::kAttributeBytes> mask;
  mask.fill(0xFF);
  shared::PutU16LE(mask.data() + textstore::kAttrSizeAt, 0xE000);
  std::array<uint8_t, textstore::kAttributeBytes> value{};
  shared::PutU16LE(value.data() + textstore::kAttrSizeAt, static_cast<uint16_t>(Size(200)));
  editor->ApplyAttributes(2, 3, 0, mask.data(), value.data());
  GiveOnly({Style::kCharSizeElement});
  Change()->m_values.charSize = 180;
  editor->ApplyStyleToFrame();
  EXPECT_EQ(SizeAt(editor, 1), Size(180));
  EXPECT_EQ(SizeAt(editor, 2), Size(200));
  EXPECT_EQ(SizeAt(editor, 3), Size(180));
  EXPECT_EQ(shared::ReadU16LE(editor->WorkRecord() + figures::kTextFrameCharSizeAt), Size(180));
}

// A new base size reaches a superscript group's members, and the group's
// header follows: its width and largest size are those of the new size.
TEST_F(TextFrameSettingsTest, ANewBaseSizeWorksASuperscriptGroupsLayoutValuesOut) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"一二三四"}));
  editor->SetAnnotation(2, 4, 6);
  ASSERT_EQ(TextOf(editor)[1 + 3], 2 * Size(kSizeTenths));
  GiveOnly({Style::kCharSizeElement});
  Change()->m_values.charSize = 180;
  editor->ApplyStyleToFrame();
  const std::u16string header = TextOf(editor).substr(1, 16);
  EXPECT_EQ(header[3], 2 * Size(180));
  EXPECT_EQ(header[4], Size(180));
}

TEST_F(TextFrameSettingsTest, HorizontalToVerticalWritingKeepsTheFramesCentre) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
  const FDMRECT before = RectOf(editor->WorkRecord());
  ASSERT_EQ(before.right - before.left, 8000);
  ASSERT_EQ(before.bottom - before.top, 6000);
  GiveOnly({Style::kKumiElement});
  Change()->m_values.kumi = 1;  // vertical
  editor->ApplyStyleToFrame();
  const FDMRECT after = RectOf(editor->WorkRecord());
  EXPECT_EQ(shared::ReadU16LE(editor->WorkRecord() + figures::kTextFrameNameFlagsAt) & 7, 0);
  EXPECT_EQ(after.left + after.right, before.left + before.right);
  EXPECT_EQ(after.top + after.bottom, before.top + before.bottom);
  EXPECT_EQ(after.right - after.left, 6000);
  EXPECT_EQ(after.bottom - after.top, 8000);
}

TEST_F(TextFrameSettingsTest, ColumnsThatNoLongerFitTheWidthAreReduced) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
  uint8_t* r = editor->WorkRecord();
  shared::PutU16LE(r + figures::kTextFrameColumnCountAt, 4);
  shared::PutI16LE(r + figures::kTextFrameColumnGapAt, 1000);
  // Four columns of a 100-point character and three gaps pass the 8000
  // units of the frame's width; three fit.
  ASSERT_EQ(Size(1000), 1411);
  GiveOnly({Style::kCharSizeElement});
  Change()->m_values.charSize = 1000;
  editor->ApplyStyleToFrame();
  EXPECT_EQ(shared::ReadU16LE(r + figures::kTextFrameColumnCountAt), 3);
}

TEST_F(TextFrameSettingsTest, TheStyleLeavesAnEmptyFrameItWouldMakeOneThatIsRemoved) {
  GiveOnly({Style::kKumiElement, Style::kFitElement});
  Change()->m_values.kumi = 1;
  Change()->m_values.element3 = 4;
  CTextFrameEditor* empty = OpenWorker(AddFrame({u""}), 6);
  const std::vector<uint8_t> before(empty->WorkRecord(), empty->WorkRecord() + 72);
  empty->ApplyFrameStyleToFrame();
  EXPECT_EQ(std::vector<uint8_t>(empty->WorkRecord(), empty->WorkRecord() + 72), before);
  EXPECT_TRUE(empty->IsOpen());
  worker_.reset();
  // A frame with text takes the style and is written back.
  const int frame = AddFrame({u"ab"});
  CTextFrameEditor* kept = OpenWorker(frame, 6);
  kept->ApplyFrameStyleToFrame();
  EXPECT_FALSE(kept->IsOpen());
  const std::vector<uint8_t> stored = Stored(frame);
  EXPECT_EQ(shared::ReadU16LE(stored.data() + figures::kTextFrameNameFlagsAt) & 7, 0);
  // A new writing mode clears the fit.
  EXPECT_EQ(FitOf(stored.data()), 0);
}

// ---- New frames ----

class NewTextFrameTest : public TextFrameSettingsTest {
 protected:
  // A new-frame editor of 12-point characters without spacing and a line
  // gap of 2 points.
  CTextFrameEditor* NewFrameEditor() {
    Style* style = doc->GetTextFrameStyle();
    style->m_values.charSize = 120;
    style->m_values.charSpacing = 0;
    style->m_values.lineSpacing = 20;
    style->m_values.kumi = 0;
    worker_ = std::make_unique<CTextFrameEditor>(doc);
    worker_->PrepareNewFrameRecord();
    return worker_.get();
  }
};

TEST_F(NewTextFrameTest, ADraggedRectangleSnapsToWholeCharactersAndLines) {
  CTextFrameEditor* editor = NewFrameEditor();
  const int32_t pitch = Size(120);
  const int32_t gap = Size(20);
  const int32_t linePitch = pitch + gap;
  struct Case {
    int32_t width, height;
    int code;
    int32_t snappedWidth, snappedHeight;
  };
  const Case cases[] = {
      // 3.5 characters and 2.9 lines: 3 characters and 2 lines.
      {pitch * 7 / 2, linePitch * 29 / 10 - gap, 0, 3 * pitch, 2 * linePitch - gap},
      // Narrower than one character: no width.
      {pitch - 1, linePitch * 3, 2, 0, 3 * linePitch - gap},
      // Lower than one line: no height.
      {pitch * 2, linePitch - gap - 1, 1, 2 * pitch, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    FDMRECT rect{1000, 2000, 1000 + c.width, 2000 + c.height};
    EXPECT_EQ(editor->SnapFrameSize(&rect, false), c.code);
    EXPECT_EQ(rect.left, 1000);
    EXPECT_EQ(rect.top, 2000);
    EXPECT_EQ(rect.right - rect.left, c.snappedWidth);
    EXPECT_EQ(rect.bottom - rect.top, c.snappedHeight);
  }
  // A drag up and to the left keeps its first corner.
  FDMRECT back{1000, 2000, 1000 - pitch * 7 / 2, 2000 - linePitch * 2};
  EXPECT_EQ(editor->SnapFrameSize(&back, false), 0);
  EXPECT_EQ(back.right, 1000 - 3 * pitch);
  EXPECT_EQ(back.bottom, 2000 - (2 * linePitch - gap));
  // Exactly: the rectangle stays.
  FDMRECT exact{0, 0, 0, 500};
  EXPECT_EQ(editor->SnapFrameSize(&exact, true), 2);
  EXPECT_EQ(exact.bottom, 500);
}

TEST_F(NewTextFrameTest, ANewFramesTextIsThreeParagraphEndsInTheStylesFonts) {
  doc->GetTextFrameStyle()->m_values.alphabetFont = u"和文フォント";
  CTextFrameEditor* editor = NewFrameEditor();
  editor->InitialiseNewText(FDMRECT{0, 0, 3000, 2000});
  const uint8_t* r = editor->WorkRecord();
  EXPECT_EQ(editor->CharCount(), 1);
  EXPECT_EQ(shared::ReadI16LE(r + 32), 2);
  EXPECT_EQ(shared::ReadU32LE(r + figures::kTextFrameLengthAt), 72u);
  std::u16string units(3, u'\0');
  editor->ReadChars(0, 3, units.data());
  EXPECT_EQ(units, (std::u16string{13, 13, 13}));
  // The alphabet font that names the Japanese font is the Japanese font.
  EXPECT_EQ(editor->FontCount(), 1);
  EXPECT_EQ(shared::ReadI16LE(r + figures::kTextFrameKanjiFontAt),
            shared::ReadI16LE(r + figures::kTextFrameAlphabetFontAt));
  EXPECT_EQ(SizeAt(editor, 2), Size(120));
}

TEST_F(NewTextFrameTest, ANewFrameEntersThePageInOneUndoGroupAndIsOpened) {
  const int figures = doc->GetFigureCount(page);
  const int groups = Groups();
  CTextFrameEditor* editor = NewFrameEditor();
  ASSERT_TRUE(editor->CreateFrameFromRect(page, FDMRECT{-16000, -16000, -14000, -15000}, false));
  EXPECT_EQ(doc->GetFigureCount(page), figures + 1);
  EXPECT_EQ(Groups(), groups + 1);
  EXPECT_EQ(editor->OpenFrameIndex(), figures);
  EXPECT_EQ(editor->CaretRecord().line, 1);
  EXPECT_EQ(editor->CaretRecord().index, 1);
  editor->EndEditing(1);
  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), figures);
}

TEST_F(NewTextFrameTest, AFailedWriteAbortsTheGroupAndLeavesThePage) {
  const int figures = doc->GetFigureCount(page);
  const int groups = Groups();
  CTextFrameEditor* editor = NewFrameEditor();
  editor->InitialiseNewText(FDMRECT{0, 0, 3000, 2000});
  // No page takes the figure.
  const int missing = -1;
  bool added = true;
  RaisedCode([&] { added = editor->AddNewFrame(missing); });
  SprClearErrorState();
  EXPECT_FALSE(added);
  EXPECT_EQ(Groups(), groups);
  EXPECT_EQ(doc->GetFigureCount(page), figures);
  EXPECT_FALSE(editor->IsOpen());
}

TEST_F(NewTextFrameTest, AFrameAMacroCannotMakeRaisesItsError) {
  CTextFrameEditor* editor = NewFrameEditor();
  const int missing = -1;
  EXPECT_EQ(RaisedCode([&] { editor->CreateFrameByMacro(missing, 0, 0, 20, 50, u"frame"); }),
            0x20209BEu);
  SprClearErrorState();
}

TEST_F(NewTextFrameTest, AMacroFrameOfCountsIsSizedAndNamed) {
  CTextFrameEditor* editor = NewFrameEditor();
  const int figures = doc->GetFigureCount(page);
  editor->CreateFrameByMacro(page, -16000, -16000, 20, 50, u"frame");
  ASSERT_EQ(doc->GetFigureCount(page), figures + 1);
  const FDMRECT rect = RectOf(editor->WorkRecord());
  EXPECT_EQ(rect.right - rect.left, 5 * Size(120));
  // Whole counts are snapped: two lines and the gap between them.
  EXPECT_EQ(rect.bottom - rect.top, 2 * (Size(120) + Size(20)) - Size(20));
  EXPECT_EQ(editor->FrameNameText(), u"frame");
}

// ---- Resizing ----

TEST_F(TextFrameSettingsTest, AWiderFrameRaisesTheSpacingWithinItsLimits) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"abcd"}));
  const int32_t size = Size(kSizeTenths);
  const int32_t line = 4 * size;
  // Three spacings of one character's size: the size's 1024ths.
  EXPECT_EQ(editor->SpacingFromWidth(line, line + 3 * size), 1024);
  EXPECT_EQ(editor->SpacingFromWidth(line, line), 0);
  EXPECT_EQ(editor->SpacingFromWidth(line, line * 20), CTextFrameEditor::kMostSpacing);
  EXPECT_EQ(editor->SpacingFromWidth(line, 0), CTextFrameEditor::kLeastSpacing);
}

TEST_F(TextFrameSettingsTest, AHigherFrameRaisesTheLineGapUpTo4233) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"a\rb\rc"}));
  ASSERT_EQ(editor->LineCount(), 3);
  EXPECT_EQ(editor->GapFromHeight(1000, 1200), 100);
  EXPECT_EQ(editor->GapFromHeight(1000, 30000), CTextFrameEditor::kMostLineGap);
  EXPECT_EQ(editor->GapFromHeight(1000, 0), -(Size(kSizeTenths) / 2));
}

}  // namespace
