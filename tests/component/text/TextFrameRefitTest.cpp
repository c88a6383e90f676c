// The refit of text frames: the scaling of a frame's characters by mode and
// limits, the collection of frame rectangles, and the re-layout of a
// composite's frames with the document's page set put back on every path.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FrameRecord.h"
#include "RecordBuilders.h"
#include "TextDocumentFixture.h"
#include "text/TextFrameRecords.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {

using textest::RectOf;
using textest::SameRect;

using shared::ReadI32LE;
using shared::ReadU16LE;

// Checks how text frames are rescaled, on a page through ScaleTextFrame and inside a record in
// memory through RelayoutTextFrames. Most cases build records, make an editor call and read sizes,
// spacing and rectangles back from the raw bytes. For a composite, AllocRectBuffer and
// CollectTextFrameRects run before the re-layout, so that the buffer holds one rectangle per frame
// found; a lone frame is passed with its rectangle alone. Further cases make the append raise or
// damage the composite's child table, and the last two cover temporary page sets and the removal
// of scale guides.
class TextFrameRefitTest : public TextDocumentTest {
 protected:
  // A composite holding the given children.
  std::vector<uint8_t> Composite(const std::vector<std::vector<uint8_t>>& children) {
    // Far more room than the children need, because AppendCompositeChild extends the record in
    // place and is told no capacity. The vector keeps this size, so the record's true length has
    // to be read from its head.
    std::vector<uint8_t> c(28000, 0);
    figures::InitCompositeRecord(c.data());
    for (const auto& child : children) {
      // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function that
      // returns void.
      EXPECT_TRUE(figures::AppendCompositeChild(doc->FigureStore(), c.data(), child.data()));
    }
    return c;
  }
};

// A row sets what is asked against what is achieved, and the two part where the size meets a
// limit: 20 tenths at 25 % would be 5, stops at 10, and so achieves 50 %, which then also holds
// for the line spacing and the frame.
struct ScaleCase {
  const char* name;
  int32_t sizeTenths;
  int mode;
  int percent;
  // Expected: the size in tenths (0: the internal size scaled by percent),
  // the achieved percentage of the line spacing, and whether the frame
  // takes the requested rectangle's size at an achieved percentage (0:
  // keeps its own).
  int32_t expectedTenths;
  double spacingPercent;
  double framePercent;
};

TEST_F(TextFrameRefitTest, ScaleTextFrameScalesByModeWithinOneTo250Points) {
  const ScaleCase cases[] = {
      {"mode 0 at 50 %: size and spacing halve, the frame stays", 100, 0, 50, 0, 50, 0},
      {"mode 1 at 50 %: nothing scales", 100, 1, 50, 100, 100, 0},
      {"mode 2 at 50 %: nothing scales", 100, 2, 50, 100, 100, 0},
      {"250 pt at 200 %: stays, the frame takes the requested size", 2500, 0, 200, 2500, 100, 100},
      {"1 pt at 50 %: stays, the frame takes the requested size", 10, 0, 50, 10, 100, 100},
      {"2 pt at 25 %: stops at 1 pt, the frame shrinks to 50 %", 20, 0, 25, 10, 50, 50},
      {"200 pt at 200 %: stops at 250 pt, the frame grows to 125 %", 2000, 0, 200, 2500, 125, 125},
      {"a negative percentage counts by its size", 100, 0, -50, 0, 50, 0},
  };
  const FDMRECT frame{1000, 2000, 1400, 2200};
  // Odd sides make the rounding visible. The position at (0, 0) must have no effect, as a resized
  // frame stays around its own centre.
  const FDMRECT requested{0, 0, 1001, 601};
  const FDMPOINT centre{1200, 2100};
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> record = NewFrame(frame, c.sizeTenths, 100);
    // Taken from the built record, so that the expected values start from the same internal
    // integers that the scaling works on.
    const int32_t size = CTextFrameEditor::RecordCharSize(record.data());
    const int32_t spacing = ReadU16LE(record.data() + figures::kTextFrameLineSpacingAt);
    const int page = FirstNormalPage();
    // The count before the append is the index the new figure gets; it grows from case to case
    // because the rows share one page.
    const int index = doc->GetFigureCount(page);
    ASSERT_TRUE(doc->AppendFigure(page, record.data()));
    CTextFrameEditor editor(doc.get());
    ASSERT_EQ(editor.ScaleTextFrame(page, index, c.mode, c.percent, 0, requested), 1);
    const std::vector<uint8_t> back = ReadBack(page, index);
    // Three ways to the expected size: 0 scales the internal size with integer division, a value
    // equal to the starting size means unchanged, and any other value is the limit the size stops
    // at. For -50 the absolute value makes it half the size.
    const int32_t expectedSize = c.expectedTenths == 0 ? std::abs(c.percent) * size / 100
                                 : c.expectedTenths == c.sizeTenths
                                     ? size
                                     : TenthPointToInternal(c.expectedTenths);
    EXPECT_EQ(CTextFrameEditor::RecordCharSize(back.data()), expectedSize);
    EXPECT_EQ(ReadU16LE(back.data() + figures::kTextFrameLineSpacingAt),
              static_cast<int32_t>(std::trunc(c.spacingPercent * spacing * 0.01)));
    FDMRECT expected = frame;
    if (c.framePercent != 0) {
      // Adding 99 hundredths before cutting off rounds a broken result up. At 125 % the width is
      // 125125 + 99 = 125224, cut to 1252, and the height 75125 + 99 = 75224, cut to 752.
      const int32_t w = static_cast<int32_t>(std::trunc((c.framePercent * 1001 + 99) * 0.01));
      const int32_t h = static_cast<int32_t>(std::trunc((c.framePercent * 601 + 99) * 0.01));
      // Each side is the centre plus or minus an integer half, so an odd size loses one unit: a
      // width of 1001 gives 500 on either side and a frame 1000 wide.
      expected = {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
    }
    EXPECT_TRUE(SameRect(RectOf(back.data()), expected))
        << RectOf(back.data()).left << " " << RectOf(back.data()).top << " "
        << RectOf(back.data()).right << " " << RectOf(back.data()).bottom;
  }
}

TEST_F(TextFrameRefitTest, TwoPointTextAtAQuarterShrinksTheFrameToHalfRoundedUp) {
  std::vector<uint8_t> record = NewFrame({0, 0, 400, 400}, 20, 0);
  const int page = FirstNormalPage();
  ASSERT_TRUE(doc->AppendFigure(page, record.data()));
  CTextFrameEditor editor(doc.get());
  // 50 % of 1001 is 500.5, rounded up by 0.99: 501 (halves of 250).
  ASSERT_EQ(editor.ScaleTextFrame(page, 0, 0, 25, 0, {0, 0, 1001, 1001}), 1);
  // The frame from 0 to 400 has its centre at 200, so the edges come to -50 and 450.
  const FDMRECT r = RectOf(ReadBack(page, 0).data());
  EXPECT_EQ(r.left, 200 - 250);
  EXPECT_EQ(r.right, 200 + 250);
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(ReadBack(page, 0).data()), TenthPointToInternal(10));
}

TEST_F(TextFrameRefitTest, AFrameWithoutACharacterSizeOrAnExtremePercentageStaysWhole) {
  std::vector<uint8_t> record = NewFrame({0, 0, 400, 200}, 100, 50);
  // Put into the finished record, because a zero size handed to NewFrame is replaced by a default.
  CTextFrameEditor::SetRecordCharSize(record.data(), 0);
  const int page = FirstNormalPage();
  ASSERT_TRUE(doc->AppendFigure(page, record.data()));
  CTextFrameEditor editor(doc.get());
  // Without a size there is nothing to scale: the call still reports 1, and the requested 100 x 50
  // is not taken over.
  ASSERT_EQ(editor.ScaleTextFrame(page, 0, 0, 25, 0, {0, 0, 100, 50}), 1);
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(ReadBack(page, 0).data()), 0);
  EXPECT_TRUE(SameRect(RectOf(ReadBack(page, 0).data()), {0, 0, 400, 200}));
  // The most negative percentage: far past 250 pt, held there.
  std::vector<uint8_t> other = NewFrame({0, 0, 400, 200}, 100, 50);
  ASSERT_TRUE(doc->AppendFigure(page, other.data()));
  // The magnitude of INT32_MIN does not fit in 32 signed bits, so a plain negation in the scaling
  // would overflow; the result still has to end at the upper limit.
  ASSERT_EQ(editor.ScaleTextFrame(page, 1, 0, INT32_MIN, 0, {0, 0, 400, 200}), 1);
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(ReadBack(page, 1).data()), TenthPointToInternal(2500));
}

TEST_F(TextFrameRefitTest, ScaleTextFrameFailsWithoutAFrame) {
  CTextFrameEditor editor(doc.get());
  // The page is empty, so there is no figure 0 to load, and 0 is returned instead of 1.
  EXPECT_EQ(editor.ScaleTextFrame(FirstNormalPage(), 0, 0, 50, 0, {0, 0, 10, 10}), 0);
}

TEST_F(TextFrameRefitTest, CollectTextFrameRectsByRecordKind) {
  CTextFrameEditor editor(doc.get());
  editor.AllocRectBuffer();
  // Starts at -1 so that a call that finds no frame can be seen to leave it alone.
  FDMRECT out{-1, -1, -1, -1};
  // A composite without text frames: 0, the buffer stays empty.
  std::vector<uint8_t> plain =
      Composite({figtest::Line(0, 0, 10, 10), figtest::Ellipse(0, 0, 5, 5)});
  EXPECT_EQ(editor.CollectTextFrameRects(plain.data(), &out), 0);
  EXPECT_EQ(MiscBlockSize(editor.RectBuffer()), 0u);
  EXPECT_EQ(out.left, -1);
  // A lone frame: its rectangle; 3 for a simple one, 2 for a full one.
  std::vector<uint8_t> simple = NewFrame({1, 2, 3, 4}, 100, 0);
  EXPECT_EQ(editor.CollectTextFrameRects(simple.data(), &out), 3);
  EXPECT_TRUE(SameRect(out, {1, 2, 3, 4}));
  std::vector<uint8_t> full = figtest::TextFrame(5, 6, 7, 8);
  EXPECT_EQ(editor.CollectTextFrameRects(full.data(), &out), 2);
  EXPECT_TRUE(SameRect(out, {5, 6, 7, 8}));
  EXPECT_EQ(MiscBlockSize(editor.RectBuffer()), 0u);
  // A composite with two frames: both in child order, the last returned.
  std::vector<uint8_t> group =
      Composite({NewFrame({10, 20, 30, 40}, 100, 0), figtest::Line(0, 0, 10, 10),
                 NewFrame({50, 60, 70, 80}, 100, 0)});
  EXPECT_EQ(editor.CollectTextFrameRects(group.data(), &out), 4);
  EXPECT_TRUE(SameRect(out, {50, 60, 70, 80}));
  // An entry is four 32-bit edges, 16 bytes; two frames make 32, and the line between them adds
  // none.
  ASSERT_EQ(MiscBlockSize(editor.RectBuffer()), 32u);
  // Offsetting moves every entry.
  ASSERT_EQ(editor.OffsetRects(5, -5), 1);
  // The first argument moves left and right, the second top and bottom: {10, 20, 30, 40} becomes
  // {15, 15, 35, 35}.
  uint8_t entries[32];
  ASSERT_EQ(MiscBlockRead(editor.RectBuffer(), 0, 32, entries), 32u);
  EXPECT_TRUE(SameRect(RectOf(entries - figures::kTextFrameRectAt), {15, 15, 35, 35}));
  EXPECT_TRUE(SameRect(RectOf(entries + 16 - figures::kTextFrameRectAt), {55, 55, 75, 75}));
  // A measure line's label frame does not count.
  group[figures::kCompositeSubtypeAt] = figures::kMeasureLine;
  EXPECT_EQ(editor.CollectTextFrameRects(group.data(), &out), 0);
  editor.FreeRectBuffer();
  // Without a buffer there is nothing to move, and the call reports 0 instead of failing harder.
  EXPECT_EQ(editor.OffsetRects(1, 1), 0);
}

// A composite read from a damaged document: its child count or an offset
// entry points past the record. Such a child is no text frame, and nothing
// is read past the record's own bytes.
TEST_F(TextFrameRefitTest, ACompositeWithChildrenPastItsLengthCollectsNothing) {
  struct Damage {
    const char* name;
    int countAdd;      // added to the child count
    // Subtracted from the record's length to give the offset, so -40 points 40 bytes past the end,
    // while 4 leaves too few bytes for a head whose length word stands at offset 4.
    int entryFromEnd;  // entry 0 set this far before the record's end (0: kept)
  };
  const Damage cases[] = {
      {"count past the table", 2000, 0},
      {"entry past the end", 0, -40},
      {"child head cut at the end", 0, 4},
      {"child longer than what is left", 0, 20},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.name);
    std::vector<uint8_t> group = Composite({NewFrame({10, 20, 30, 40}, 100, 0)});
    const uint16_t length = ReadU16LE(group.data() + figures::kLengthAt);
    // Cut to the stated length so that the vector ends where the record does; in the 28000-byte
    // buffer a read past the record would go unnoticed.
    group.resize(length);
    shared::PutU16LE(group.data() + figures::kCompositeCountAt,
                     static_cast<uint16_t>(1 + damage.countAdd));
    if (damage.entryFromEnd != 0) {
      shared::PutU16LE(group.data() + figures::kCompositeTableAt,
                       static_cast<uint16_t>(length - damage.entryFromEnd));
    }
    // In the first case entry 0 itself is intact, but a count of 2001 is enough to have child 0
    // refused as well.
    EXPECT_EQ(ChildKind(group.data(), 0), -1);
    // As large as the builder's buffer, so the copy cannot be refused for want of room.
    std::vector<uint8_t> out(28000);
    EXPECT_EQ(CopyChildRecord(doc->FigureStore(), group.data(), 0, out.data(), out.size()), 0);
    CTextFrameEditor editor(doc.get());
    editor.AllocRectBuffer();
    FDMRECT rect{-1, -1, -1, -1};
    // No frame (0), or no working copy of a record the store refuses (-1).
    EXPECT_LE(editor.CollectTextFrameRects(group.data(), &rect), 0);
    EXPECT_EQ(MiscBlockSize(editor.RectBuffer()), 0u);
    EXPECT_EQ(rect.left, -1);
  }
}

TEST_F(TextFrameRefitTest, RelayoutTextFramesScalesEveryFrameOfAComposite) {
  std::vector<uint8_t> group =
      Composite({NewFrame({0, 0, 400, 200}, 100, 0), figtest::Line(0, 0, 10, 10),
                 NewFrame({0, 300, 400, 500}, 200, 0)});
  // Read before the call, since the re-layout changes the composite in place. Children 0 and 2 are
  // the frames; child 1 is the line.
  const int32_t firstSize = CTextFrameEditor::RecordCharSize(CompositeChildAt(group.data(), 0));
  const int32_t secondSize = CTextFrameEditor::RecordCharSize(CompositeChildAt(group.data(), 2));
  const shared::PageSetRecord before = doc->GetPageSet();
  // A page number set on purpose, so that a current page left changed by the re-layout shows in
  // the comparison below.
  doc->SetCurrentPage(5);
  CTextFrameEditor editor(doc.get());
  editor.AllocRectBuffer();
  FDMRECT last{};
  ASSERT_EQ(editor.CollectTextFrameRects(group.data(), &last), 4);
  // The size passed is the capacity of the buffer, not the length of the record in it.
  EXPECT_EQ(editor.RelayoutTextFrames(group.data(), group.size(), 0, 50, 50, last), 1);
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(CompositeChildAt(group.data(), 0)), firstSize / 2);
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(CompositeChildAt(group.data(), 2)), secondSize / 2);
  EXPECT_EQ(figures::RecordKindOf(CompositeChildAt(group.data(), 1)), shared::FigureKind::Line);
  // The document's own page set and page are back, and no page took a frame.
  EXPECT_TRUE(CDravDoc::IsSamePageSet(doc->GetPageSet(), before));
  EXPECT_EQ(doc->GetCurrentPage(), 5);
  EXPECT_EQ(doc->GetFigureCount(FirstNormalPage()), 0);
}

TEST_F(TextFrameRefitTest, ALoneFrameIsLaidOutWithoutTouchingTheDocumentsPages) {
  const int page = FirstNormalPage();
  std::vector<uint8_t> other = figtest::Line(0, 0, 10, 10);
  // A figure already on the page stands as witness: the re-layout must neither add to the page nor
  // replace this line.
  ASSERT_TRUE(doc->AppendFigure(page, other.data()));
  std::vector<uint8_t> frame = NewFrame({0, 0, 400, 200}, 100, 0);
  // NewFrame returns a vector of just the record's length; the re-layout writes its result back
  // into this buffer and is told its size.
  frame.resize(28000);
  const int32_t size = CTextFrameEditor::RecordCharSize(frame.data());
  CTextFrameEditor editor(doc.get());
  // No rectangle buffer is allocated here: for a lone frame the rectangle argument is enough.
  EXPECT_EQ(editor.RelayoutTextFrames(frame.data(), frame.size(), 0, 200, 200, {0, 0, 800, 400}),
            1);
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(frame.data()), size * 2);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(figures::RecordKindOf(ReadBack(page, 0).data()), shared::FigureKind::Line);
}

// The document of a re-layout whose append raises, as the store's errors
// are raised: everything else is the real document's.
class RaisingAppendDocument : public ITextFrameDocument {
 public:
  explicit RaisingAppendDocument(CDravDoc* doc) : doc_(doc) {}
  HFDM FigureStore() const override { return doc_->FigureStore(); }
  shared::PageSetRecord* EditablePageSet() override { return doc_->EditablePageSet(); }
  int GetCurrentPage() const override { return doc_->GetCurrentPage(); }
  void SetCurrentPage(int page) override { doc_->SetCurrentPage(page); }
  int GetBackPageCount() const override { return doc_->GetBackPageCount(); }
  int GetNormalPageCount() const override { return doc_->GetNormalPageCount(); }
  // No return statement is needed, as the raise leaves the function by an exception.
  int AppendFigureTo(const shared::PageSetRecord*, int, uint8_t*) override {
    ThrowDocumentError(kErrNotConnected);
  }
  CCharStyle* GetCharStyle() override { return doc_->GetCharStyle(); }
  CTextFrameStyle* GetTextFrameStyle() override { return doc_->GetTextFrameStyle(); }
  LONG FireInquire(LONG messageNo, LONG buttonSetNo, LONG initialResult,
                   std::initializer_list<const char16_t*> texts) override {
    return doc_->FireInquire(messageNo, buttonSetNo, initialResult, texts);
  }

 private:
  // Borrowed from the fixture, which owns the document; it must outlive this object.
  CDravDoc* doc_;
};

TEST_F(TextFrameRefitTest, ARaisingRelayoutPutsThePageSetAndPageBack) {
  std::vector<uint8_t> group = Composite({NewFrame({0, 0, 400, 200}, 100, 0)});
  const shared::PageSetRecord before = doc->GetPageSet();
  doc->SetCurrentPage(3);
  RaisingAppendDocument raising(doc.get());
  CTextFrameEditor editor(&raising);
  editor.AllocRectBuffer();
  FDMRECT last{};
  // Collecting does not go through the raising append, so it succeeds, and the exception comes
  // from within the re-layout itself.
  ASSERT_EQ(editor.CollectTextFrameRects(group.data(), &last), 4);
  EXPECT_THROW(editor.RelayoutTextFrames(group.data(), group.size(), 0, 50, 50, last),
               CSprException);
  // Keeps the error raised here from carrying over into what runs next.
  SprClearErrorState();
  EXPECT_TRUE(CDravDoc::IsSamePageSet(doc->GetPageSet(), before));
  EXPECT_EQ(doc->GetCurrentPage(), 3);
}

TEST_F(TextFrameRefitTest, ATemporaryPageSetThatCannotBeMadeNamesNoBlock) {
  // Nonzero block numbers to begin with, so that the failed call can be seen to overwrite them;
  // left in place they would name blocks the set does not own.
  shared::PageSetRecord set{{1, 2, 3, 4}};
  EXPECT_EQ(CreateTemporaryPageSet(nullptr, &set, true, 0, 0), -1);
  for (uint32_t block : set.blocks) EXPECT_EQ(block, kNoPageSetBlock);
  // A made one holds two pages and no background pages when minimal.
  ASSERT_EQ(CreateTemporaryPageSet(doc->FigureStore(), &set, true, 7, 3), 0);
  int slots = 0;
  int reserved = 0;
  ASSERT_TRUE(FdmGetPageCount(doc->FigureStore(), reinterpret_cast<const FDMPAGESET*>(&set), &slots,
                              &reserved));
  EXPECT_EQ(slots, 4);
  EXPECT_EQ(reserved, 0);
  ReleaseTemporaryPageSet(doc->FigureStore(), &set, true);
  // Releasing also resets the numbers, so the set no longer refers to blocks it has given up.
  for (uint32_t block : set.blocks) EXPECT_EQ(block, kNoPageSetBlock);
}

TEST_F(TextFrameRefitTest, RemoveScaleGuidePastTheEndChangesNothing) {
  const int page = FirstNormalPage();
  PagePlaneSettings* settings = doc->GetPageObject(page);
  ASSERT_NE(settings, nullptr);
  // Added straight to the page's list; differing orientations and positions tell later which of
  // the two is left.
  settings->scaleGuides.push_back({doc.get(), settings, ScaleGuide::kHorizontal, 100});
  settings->scaleGuides.push_back({doc.get(), settings, ScaleGuide::kVertical, 200});
  // Cleared after the setup, so that the flag below reflects the removals alone.
  doc->ClearModified(true);
  // Three refusals: the index just past two guides, a negative index and a page beyond the slots.
  // None of them may mark the document modified.
  EXPECT_EQ(doc->RemoveScaleGuide(page, 2), 0);
  EXPECT_EQ(doc->RemoveScaleGuide(page, -1), 0);
  EXPECT_EQ(doc->RemoveScaleGuide(doc->GetPageSlotCount() + 5, 0), 0);
  EXPECT_EQ(settings->scaleGuides.size(), 2u);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->GetScaleGuide(page, 2), nullptr);
  ASSERT_NE(doc->GetScaleGuide(page, 1), nullptr);
  EXPECT_EQ(doc->GetScaleGuide(page, 1)->position, 200);
  EXPECT_EQ(doc->RemoveScaleGuide(page, 0), 1);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_EQ(settings->scaleGuides.size(), 1u);
  // The remaining guide has moved down from index 1 to 0, so an index held across a removal no
  // longer names the same guide.
  EXPECT_EQ(doc->GetScaleGuide(page, 0)->orientation, ScaleGuide::kVertical);
}

}  // namespace
