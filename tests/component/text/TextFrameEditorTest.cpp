// The text-frame editor without text layout: new simple frames from the
// document's text settings, and a frame loaded from a page, changed and
// written back.
#include <gtest/gtest.h>

#include <vector>

#include "figures/FrameRecord.h"
#include "TextDocumentFixture.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmTextFrame.h"
#include "bwtex/TexAttributes.h"
#include "shared/ByteOrder.h"

namespace {

using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

// Checks the frame records that the editor builds and stores, mostly by reading little-endian
// fields straight from the record bytes. The first cases look at a fresh record from NewFrame
// alone. The later ones append such a record to a page, open it by page and figure index with
// LoadFrame and compare what the page then holds. A loaded frame becomes valid only after
// PrepareFrame, and its changes reach the page when the editing ends with a commit.
class TextFrameEditorTest : public TextDocumentTest {};

TEST_F(TextFrameEditorTest, ANewFrameIsAnEmptySimpleFrameWithTheDocumentsSettings) {
  // Set before NewFrame, which takes character spacing and fonts from the style as it builds the
  // record; size and line spacing are passed as arguments, in tenths of a point.
  doc->GetTextFrameStyle()->m_values.charSpacing = 20;
  doc->GetTextFrameStyle()->m_values.kanjiFont = u"ＭＳ ゴシック,太字";
  doc->GetTextFrameStyle()->m_values.alphabetFont = u"ＭＳ 明朝,斜体";
  const std::vector<uint8_t> r = NewFrame({100, 200, 900, 600}, 120, 30);
  // An assertion that stops the test, because the reads below go to fixed offsets and would run
  // past a shorter or empty record.
  ASSERT_EQ(r.size(), 418u);
  EXPECT_EQ(r[0], 255);
  // Only the low five bits are compared: a head word such as 0x6016 also gives 22 under this mask.
  EXPECT_EQ(ReadU16LE(r.data() + 2) & 0x1F, 22);
  EXPECT_EQ(ReadU32LE(r.data() + figures::kTextFrameLengthAt), 418u);
  EXPECT_EQ(ReadI32LE(r.data() + 8), 100);
  EXPECT_EQ(ReadI32LE(r.data() + 12), 200);
  EXPECT_EQ(ReadI32LE(r.data() + 16), 900);
  EXPECT_EQ(ReadI32LE(r.data() + 20), 600);
  EXPECT_EQ(ReadU32LE(r.data() + figures::kTextFramePlaceAt), 0xFFFFFFFFu);
  EXPECT_TRUE(figures::IsSimpleTextFrame(r.data()));
  EXPECT_EQ(ReadU16LE(r.data() + figures::kTextFrameCharCountAt), 1);  // no characters
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(r.data()), TenthPointToInternal(120));
  EXPECT_EQ(ReadU16LE(r.data() + figures::kTextFrameLineSpacingAt), TenthPointToInternal(30));
  EXPECT_EQ(ReadU16LE(r.data() + figures::kSimpleTextFrameCharSpacingAt), PercentToFixed1024(20));
  // The store reads the frame's two fonts out of the record.
  const auto* pageSet = reinterpret_cast<const FDMPAGESET*>(&doc->GetPageSet());
  // FdmGetTextFrameFont is given no buffer length, so each array must have room for the whole font
  // description.
  uint8_t japanese[168];
  uint8_t latin[168];
  ASSERT_EQ(FdmGetTextFrameFont(doc->FigureStore(), pageSet, r.data(), static_cast<int>(r.size()),
                                FDM_FONT_JAPANESE, japanese),
            1);
  ASSERT_EQ(FdmGetTextFrameFont(doc->FigureStore(), pageSet, r.data(), static_cast<int>(r.size()),
                                FDM_FONT_LATIN, latin),
            1);
  EXPECT_EQ(TexFontText(japanese), u"ＭＳ ゴシック,太字");
  EXPECT_EQ(TexFontText(latin), u"ＭＳ 明朝,斜体");
}

TEST_F(TextFrameEditorTest, WithoutASizeInTheStylesANewFrameTakesTenAndAHalfPoints) {
  // With 0 in the style and 0 as the size argument, the fallback of 105 tenths applies.
  doc->GetTextFrameStyle()->m_values.charSize = 0;
  const std::vector<uint8_t> r = NewFrame({0, 0, 10, 10}, 0, 0);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(r.data()), TenthPointToInternal(105));
}

TEST_F(TextFrameEditorTest, ASizeBeyond250PointsIsHeldThere) {
  // 10000 tenths are 1000 points, four times the limit of 2500 tenths.
  const std::vector<uint8_t> r = NewFrame({0, 0, 10, 10}, 10000, 0);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(r.data()), TenthPointToInternal(2500));
}

TEST_F(TextFrameEditorTest, AnInvertedRectangleGivesNoRecord) {
  // Left 100 lies beyond right 50; in the next call top 100 lies beyond bottom 10.
  EXPECT_TRUE(NewFrame({100, 0, 50, 10}, 100, 0).empty());
  EXPECT_TRUE(NewFrame({0, 100, 50, 10}, 100, 0).empty());
}

TEST_F(TextFrameEditorTest, ALoadedFrameIsWrittenBackWhenTheEditingEnds) {
  std::vector<uint8_t> r = NewFrame({0, 0, 400, 200}, 100, 0);
  const int page = FirstNormalPage();
  ASSERT_TRUE(doc->AppendFigure(page, r.data()));
  CTextFrameEditor editor(doc.get());
  ASSERT_EQ(editor.LoadFrame(page, 0), 1);
  EXPECT_EQ(editor.GetFrameRect().right, 400);
  EXPECT_FALSE(editor.IsValid());  // loaded, not yet prepared
  editor.PrepareFrame();
  ASSERT_TRUE(editor.IsValid());
  // While it is edited the stored frame is untouched.
  editor.SetFrameRect({10, 20, 30, 40});
  // Offset 16 holds the right edge, still 400 on the page although the editor already has 30.
  EXPECT_EQ(ReadI32LE(ReadBack(page, 0).data() + 16), 400);
  editor.EndEditing(CTextFrameEditor::kEndCommit);
  const std::vector<uint8_t> back = ReadBack(page, 0);
  EXPECT_EQ(ReadI32LE(back.data() + 8), 10);
  EXPECT_EQ(ReadI32LE(back.data() + 20), 40);
  EXPECT_EQ(ReadU16LE(back.data() + figures::kTextFrameNameFlagsAt) & 0x4000, 0);
  EXPECT_FALSE(editor.IsValid());
}

TEST_F(TextFrameEditorTest, OnlyTextFramesLoad) {
  std::vector<uint8_t> r = NewFrame({0, 0, 400, 200}, 100, 0);
  const int page = FirstNormalPage();
  CTextFrameEditor editor(doc.get());
  EXPECT_EQ(editor.LoadFrame(page, 0), 0);  // no figure there
  ASSERT_TRUE(doc->AppendFigure(page, r.data()));
  std::vector<uint8_t> line(32, 0);
  // The word at 2 gives kind 1 in its low five bits instead of 22, and the word at 4 states the
  // record's length of 32 bytes.
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  ASSERT_TRUE(doc->AppendFigure(page, line.data()));
  EXPECT_EQ(editor.LoadFrame(page, 1), 0);
  EXPECT_EQ(editor.LoadFrame(page, 0), 1);
}

}  // namespace
