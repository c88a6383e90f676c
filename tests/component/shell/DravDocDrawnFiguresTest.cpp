// Figures that arrive whole: copies between page sets, a page set taken
// over from elsewhere, and drawn figures added as one undoable step,
// offered to the picked targets or built into their special figure.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <vector>

#include "AppFixture.h"
#include "objectmodel/attributes/Border.h"
#include "figures/CompositeFigure.h"
#include "shell/DravDoc.h"
#include "figures/FigureObjectFactory.h"
#include "objectmodel/attributes/InputSetup.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

// The document ends through InternalRelease and not through delete, so every smart pointer that
// holds one needs this deleter; the default one would call delete on it.
struct ReleaseDrawnDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using DrawnDocPtr = std::unique_ptr<CDravDoc, ReleaseDrawnDoc>;

// The figure numbers of a selection slot, in selection order.
std::vector<int> SlotFigures(CDravDoc& doc, int slot) {
  std::vector<int> figures;
  // A slot without a selection object gives an empty list, so a test can compare "nothing
  // selected" with {} and needs no null check of its own.
  if (const CSelection* selection = doc.GetSelectionManager()->GetSelection(slot)) {
    for (const auto& item : selection->Items()) figures.push_back(item->GetNumber());
  }
  return figures;
}

// InitializeData has to run before the document is used: it makes the store, the page set and the
// managers that the tests reach through the document.
DrawnDocPtr NewDrawnDocument() {
  DrawnDocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// Builds a 32-byte line record, little-endian: plane in byte 0, type at 2, record length at 4,
// line weight 8 at 8, then the two end points as x, y pairs from 16 on. All other bytes stay 0.
// The low five bits of byte 2 tell the figure's form, so the type 0x6001 reads as 1 there, which
// later checks rely on.
std::vector<uint8_t> DrawnLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t plane = 1) {
  std::vector<uint8_t> r(32, 0);
  r[0] = plane;
  shared::PutU16LE(r.data() + 2, 0x6001);
  // The length field repeats the size of the vector; both must change together if the record
  // grows.
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU16LE(r.data() + 8, 8);
  shared::PutI32LE(r.data() + 16, x1);
  shared::PutI32LE(r.data() + 20, y1);
  shared::PutI32LE(r.data() + 24, x2);
  shared::PutI32LE(r.data() + 28, y2);
  return r;
}

std::unique_ptr<CFigureObject> LineObject(CDravDoc& doc, const std::vector<uint8_t>& record) {
  return CreateFigureObjectFromRecord(&doc, record.data());
}

// The buffer is sized for a composite record, so the same helper reads plain lines and built
// figures. It returns a value, which rules out the ASSERT macros; a failed read is therefore only
// recorded, and the caller goes on with whatever the buffer holds.
std::vector<uint8_t> ReadBack(CDravDoc& doc, int page, int index) {
  std::vector<uint8_t> buffer(CDravDoc::kCompositeRecordBytes);
  EXPECT_EQ(doc.ReadFigure(page, index, buffer.data(), int(buffer.size()), FDM_PART_WHOLE), 1);
  return buffer;
}

class DravDocDrawnFigures : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc = NewDrawnDocument();
    page = doc->GetFirstPageIndex();
  }
  // The document goes first, while the application fixture is still up. The setting is then put
  // back to 1 because it lives in the application and not in the document, and one test leaves it
  // at 0.
  void TearDown() override {
    doc.reset();
    app.SetSelectAfterDraw(1);
    AppTest::TearDown();
  }

  // Puts figures of the page into the special-target slot 3.
  void PickTargets(std::initializer_list<int> figures) {
    CSelectionManager* selection = doc->GetSelectionManager();
    // The working slot is emptied first, so that nothing an earlier step left there reaches the
    // target slot with the swap.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) selection->AddToWorkingSelection(page, figure);
    selection->SwapSlots(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot);
  }

  DrawnDocPtr doc;
  int page = 0;
};

// Without an active pane a drawing group gets no head: the figure is added
// and the history stays empty.
TEST_F(DravDocDrawnFigures, NewFigureIsAppendedOnTheInputPlane) {
  // The same record goes in by two ways: AppendFigure stores it as it is, while AddNewFigure puts
  // its figure on the input plane. The second figure therefore reads back with plane 1 and not 7.
  std::vector<uint8_t> line = DrawnLine(0, 0, 100, 0, /*plane=*/7);
  ASSERT_EQ(doc->AppendFigure(page, line.data()), 1);
  auto figure = LineObject(*doc, line);
  ASSERT_EQ(doc->AddNewFigure(page, figure.get()), 1);
  EXPECT_EQ(doc->GetFigureCount(page), 2);
  EXPECT_EQ(ReadBack(*doc, page, 1)[0], 1);
  EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), 0);
  EXPECT_EQ(doc->GetUndoManager()->GetNesting(), 0);
}

TEST_F(DravDocDrawnFigures, SelectAfterDrawDecidesWhetherTheNewFigureIsTheSelection) {
  struct Case {
    int32_t selectAfterDraw;
    std::vector<int> selected;
  };
  for (const Case& c : {Case{1, {1}}, Case{0, {}}}) {
    app.SetSelectAfterDraw(c.selectAfterDraw);
    // A fresh document for each case starts the numbering again: the appended line is figure 0 and
    // the drawn one figure 1, which is the number the first case expects.
    doc = NewDrawnDocument();
    std::vector<uint8_t> first = DrawnLine(0, 0, 100, 0);
    doc->AppendFigure(page, first.data());
    CSelectionManager* selection = doc->GetSelectionManager();
    // Figure 0 waits in the working slot before the drawing. It must not turn up in the current
    // slot in either case: the result is figure 1 alone or nothing.
    selection->AddToWorkingSelection(page, 0);
    auto figure = LineObject(*doc, DrawnLine(0, 50, 100, 50));
    ASSERT_EQ(doc->AddNewFigure(page, figure.get()), 1);
    EXPECT_EQ(SlotFigures(*doc, CSelectionManager::kCurrentSlot), c.selected) << c.selectAfterDraw;
  }
}

TEST_F(DravDocDrawnFigures, RefusedAppendDiscardsItsUndoGroup) {
  auto figure = LineObject(*doc, DrawnLine(0, 0, 100, 0));
  // Slots count from 0, so the slot count itself is already out of range; the 5 more only make the
  // distance plain.
  int beyondLastSlot = doc->GetPageSlotCount() + 5;
  EXPECT_EQ(doc->AddNewFigure(beyondLastSlot, figure.get()), 0);
  EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), 0);
  // A nesting of 0 shows that the group opened for the drawing was closed again on the failure
  // path. Left open, it would swallow the next step.
  EXPECT_EQ(doc->GetUndoManager()->GetNesting(), 0);
  EXPECT_EQ(doc->AddNewFigure(page, nullptr), 0);
}

TEST_F(DravDocDrawnFigures, AbortedGroupRollsThePageDataBack) {
  CUndoManager* undo = doc->GetUndoManager();
  std::vector<uint8_t> kept = DrawnLine(0, 0, 100, 0);
  doc->AppendFigure(page, kept.data());
  ASSERT_NE(undo->BeginGroup(CDravDoc::kUndoReplace, nullptr), nullptr);
  // A group opened inside covers nothing of its own.
  EXPECT_EQ(undo->BeginGroup(CDravDoc::kUndoReplace, nullptr), nullptr);
  std::vector<uint8_t> dropped = DrawnLine(0, 10, 100, 10);
  doc->AppendFigure(page, dropped.data());
  // Deleting figure 0 leaves only the dropped line, so the page holds one figure before the
  // rollback and one after it.
  doc->DeleteFigure(page, 0);
  undo->AbortGroup();
  EXPECT_EQ(doc->GetFigureCount(page), 1) << "the inner level rolls nothing back";
  undo->AbortGroup();
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  // The count is 1 either way, so the start point's y at offset 20 decides: 0 is the kept line, 10
  // would be the dropped one.
  EXPECT_EQ(shared::ReadI32LE(ReadBack(*doc, page, 0).data() + 20), 0);
  EXPECT_EQ(undo->GetHistoryCount(), 0);
  EXPECT_EQ(undo->GetNesting(), 0);
}

// Aborting a group that continues the newest one rolls back the
// continuation's change and removes the continued group.
TEST_F(DravDocDrawnFigures, AbortedContinuationRemovesTheContinuedGroup) {
  CUndoManager* undo = doc->GetUndoManager();
  CUndoRecord* head = undo->BeginGroup(CDravDoc::kUndoReplace, nullptr);
  ASSERT_NE(head, nullptr);
  std::vector<uint8_t> first = DrawnLine(0, 0, 100, 0);
  doc->AppendFigure(page, first.data());
  undo->EndGroup();
  // Passing the head of the newest group reopens that group instead of starting another: the same
  // record comes back, now flagged as reopened.
  EXPECT_EQ(undo->BeginGroup(CDravDoc::kUndoReplace, head), head);
  EXPECT_TRUE(head->HasFlags(CUndoRecord::kReopened));
  std::vector<uint8_t> second = DrawnLine(0, 10, 100, 10);
  doc->AppendFigure(page, second.data());
  undo->AbortGroup();
  // The first line was added before the group was closed and stays; only the second is rolled
  // back. The history is empty all the same, so the first line can no longer be undone.
  EXPECT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(undo->GetHistoryCount(), 0);
}

TEST_F(DravDocDrawnFigures, CopyAppendsTheWholeFigureToAnotherPageSet) {
  std::vector<uint8_t> line = DrawnLine(5, 6, 700, 800, 3);
  doc->AppendFigure(page, line.data());
  shared::PageSetRecord scratch{};
  doc->GetScratchPageSet(&scratch, 0);
  ASSERT_EQ(doc->CopyFigureTo(&doc->GetPageSet(), page, 0, &scratch, 1), 1);
  std::vector<uint8_t> copy(CDravDoc::kFigureRecordBytes);
  ASSERT_EQ(doc->ReadFigureFrom(&scratch, 1, 0, copy.data(), int(copy.size()), FDM_PART_WHOLE), 1);
  // Only the 32 bytes of the line are compared; the buffer is sized for a figure record, and what
  // follows the line in it is not looked at.
  EXPECT_TRUE(std::equal(line.begin(), line.end(), copy.begin()));
  // The page holds figure 0 only, so index 1 names no figure and the copy reports 0.
  EXPECT_EQ(doc->CopyFigureTo(&doc->GetPageSet(), page, 1, &scratch, 1), 0);
  ASSERT_EQ(doc->CopyFigureTo(&scratch, 1, 0, &doc->GetPageSet(), doc->GetSpecialPageIndex()), 1);
  EXPECT_EQ(doc->GetFigureCount(doc->GetSpecialPageIndex()), 1);
}

TEST_F(DravDocDrawnFigures, ChangePageSetTakesOverTheHandlesWithoutOwningThem) {
  FDMPAGESET other{};
  // Three pages and one background page need two slots more, 3 + 1 + 2 = 6. This is the slot count
  // the document must report after the change, with its first page at index 2.
  ASSERT_TRUE(FdmCreatePageSet(doc->GetStore(), &other, 3 + 1 + 2, 1));
  shared::PageSetRecord old = doc->GetPageSet();
  std::array<int32_t, 4> handles{};
  for (int i = 0; i < 4; ++i) handles[i] = static_cast<int32_t>(other.blocks[i]);

  std::array<int32_t, 4> negative = handles;
  // One negative handle is enough to refuse the whole set: the document keeps its old page set and
  // still owns it.
  negative[2] = -1;
  doc->ChangePageSet(negative, 3, 1);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(doc->GetPageSet(), old));
  EXPECT_TRUE(doc->OwnsPageSet());

  // A selection made on the old pages must not outlive them, as its figure numbers would point
  // into the new set. The change has to empty the current slot.
  doc->GetSelectionManager()->AddToWorkingSelection(2, 0);
  doc->GetSelectionManager()->CommitWorkingSelection(0, 0);
  doc->ChangePageSet(handles, 3, 1);
  EXPECT_FALSE(doc->OwnsPageSet());
  EXPECT_EQ(doc->GetPageSet().blocks[0], other.blocks[0]);
  EXPECT_EQ(doc->GetPageSlotCount(), 6);
  EXPECT_EQ(doc->GetFirstPageIndex(), 2);
  EXPECT_EQ(doc->GetPagePlaneSettings().size(), 4u);
  EXPECT_EQ(doc->GetSelectionManager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 0);
  // The old set belonged to the document, so its blocks are freed in the change; a freed handle
  // reports size 0.
  EXPECT_EQ(MiscBlockSize(old.blocks[0]), 0u);

  std::vector<uint8_t> line = DrawnLine(0, 0, 10, 10);
  ASSERT_EQ(doc->AppendFigure(2, line.data()), 1);
  // The line appended through the document is counted through the caller's own record too, as both
  // name the same blocks.
  EXPECT_EQ(FdmGetFigureCount(doc->GetStore(), &other, 2), 1);
  doc.reset();
  EXPECT_NE(MiscBlockElementSize(other.blocks[0]), 0u);
  // The blocks outlive the document because it never owned them, so the test that made them has to
  // free them.
  for (uint32_t block : other.blocks) MiscBlockFree(block);
}

TEST_F(DravDocDrawnFigures, ADrawnLineGivenKind27BecomesAThreeLineRailway) {
  app.GetInputSetup()->m_railLineInterval = 4;
  auto figure = LineObject(*doc, DrawnLine(0, 0, 1000, 0));
  ASSERT_EQ(doc->AddDrawnFigure(page, figure.get(), 27), 1);
  // One figure only: the drawn line is stored as a child of the railway and not beside it.
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  std::vector<uint8_t> built = ReadBack(*doc, page, 0);
  EXPECT_EQ(GetCompositeFigureType(built.data()), 27);
  auto railway = CreateFigureObjectFromRecord(doc.get(), built.data());
  ASSERT_TRUE(railway);
  auto* composite = dynamic_cast<CCompositeFigure*>(railway.get());
  ASSERT_NE(composite, nullptr);
  ASSERT_EQ(composite->ChildCount(), 3);
  // The drawn line's weight 8 is raised to 40; the inner lines are 24
  // narrower, the middle one white, the upper one dashed for interval 4.
  EXPECT_EQ(shared::ReadU16LE(composite->GetChild(0) + 8), 40);
  // The raised weight 40 less 24 gives 16.
  EXPECT_EQ(shared::ReadU16LE(composite->GetChild(1) + 8), 16);
  EXPECT_EQ(shared::ReadU32LE(composite->GetChild(1) + 10), 0xFFFFFFu);
  const uint8_t* dashed = composite->GetChild(2);
  // A plain line takes 32 bytes; the dashed one is 6 longer, and the two values checked next lie
  // in that added part.
  ASSERT_EQ(shared::ReadU16LE(dashed + 4), 38);
  EXPECT_EQ(shared::ReadU16LE(dashed + 32), 8);
  EXPECT_EQ(dashed[34], 0xF0);
  std::array<uint8_t, 64> block{};
  ASSERT_EQ(FdmGetFigureData(doc->GetStore(), built.data(), 5, block.data(), 64), 56);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 4);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 2);
}

TEST_F(DravDocDrawnFigures, DrawnRoadAndPrivateRailwayGetTheirLayouts) {
  app.GetInputSetup()->m_privateRailWidth = 0.5;
  app.GetInputSetup()->m_privateRailInterval = 2.0;
  CBorder* border = doc->GetBorder(0);
  // The border's weight is changed only for the two drawings and put back afterwards.
  const double weight = border->m_weight;
  border->m_weight = 1.0;
  auto road = LineObject(*doc, DrawnLine(0, 0, 1000, 0));
  ASSERT_EQ(doc->AddDrawnFigure(page, road.get(), 57), 1);
  auto ticks = LineObject(*doc, DrawnLine(0, 500, 1000, 500));
  ASSERT_EQ(doc->AddDrawnFigure(page, ticks.get(), 58), 1);
  border->m_weight = weight;

  std::vector<uint8_t> roadRecord = ReadBack(*doc, page, 0);
  EXPECT_EQ(GetCompositeFigureType(roadRecord.data()), 57);
  // Offset 6 of a composite record holds the number of its children; a road has just its path.
  EXPECT_EQ(shared::ReadU16LE(roadRecord.data() + 6), 1);
  std::vector<uint8_t> tickRecord = ReadBack(*doc, page, 1);
  EXPECT_EQ(GetCompositeFigureType(tickRecord.data()), 58);
  // Ticks of 1 mm (the line weight) every 2 mm along the 0.5 mm path.
  EXPECT_EQ(shared::ReadU16LE(tickRecord.data() + 6), 13);
  std::array<uint8_t, 64> block{};
  ASSERT_EQ(FdmGetFigureData(doc->GetStore(), tickRecord.data(), 5, block.data(), 64), 56);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 40);
  // The interval is stored as a double in the last 8 bytes of the 56-byte block, low word first.
  // The two halves are joined and reinterpreted, and 2.0 can be compared exactly because it is
  // stored as it was set.
  uint64_t bits =
      shared::ReadU32LE(block.data() + 48) | uint64_t{shared::ReadU32LE(block.data() + 52)} << 32;
  EXPECT_EQ(std::bit_cast<double>(bits), 2.0);

  auto figure = LineObject(*doc, DrawnLine(0, 0, 1000, 0));
  // Kind 26 has no layout here, so the wrapping answers 0 instead of raising an error.
  EXPECT_EQ(doc->WrapDrawnFigure(page, figure.get(), 26), 0);
}

// A drawn figure that cannot carry the layout (a point has no line)
// raises the layout's error and adds nothing.
TEST_F(DravDocDrawnFigures, ALayoutThatFailsRaisesItsErrorAndAddsNothing) {
  std::vector<uint8_t> point(24, 0);
  point[0] = 1;
  shared::PutU16LE(point.data() + 2, 0x6000);
  shared::PutU16LE(point.data() + 4, 24);
  for (int kind : {27, 57, 58}) {
    auto figure = CreateFigureObjectFromRecord(doc.get(), point.data());
    ASSERT_NE(figure, nullptr);
    try {
      doc->AddDrawnFigure(page, figure.get(), kind);
      // Reached only when the call returns normally, so a layout that fails without raising is
      // reported with its kind.
      ADD_FAILURE() << kind << ": no error";
    } catch (const CSprException& e) {
      // The code is the same one that a failed data creation raises.
      EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x20209B9u) << kind;
    }
    EXPECT_EQ(doc->GetFigureCount(page), 0) << kind;
  }
}

// A drawn road or railway that meets its picked target is joined to it in
// the target's place, and the joined path is laid out again as the kind
// drawn: a road line of one child, a railway of three.
TEST_F(DravDocDrawnFigures, DrawnLineMeetingAPickedTargetIsJoinedAndLaidOutAgainInPlace) {
  const struct {
    int kind;
    int children;
  } cases[] = {{57, 1}, {27, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The pages are emptied for each kind, so the target is figure 1 again. The other line takes
    // number 0 and lies at y 500, out of reach; with it, a result at index 1 shows that the
    // target's place was kept.
    doc->ClearAllPages(1, 1);
    std::vector<uint8_t> other = DrawnLine(0, 500, 100, 500);
    std::vector<uint8_t> target = DrawnLine(0, 0, 1000, 0);
    doc->AppendFigure(page, other.data());
    doc->AppendFigure(page, target.data());
    PickTargets({1});
    // The area 4 tolerance: ends meet within 4 x 20 + 4 = 84 on each axis.
    auto drawn = LineObject(*doc, DrawnLine(2000, 100, 1084, -84));
    ASSERT_EQ(doc->AddDrawnFigure(page, drawn.get(), c.kind), 1);
    ASSERT_EQ(doc->GetFigureCount(page), 2);
    std::vector<uint8_t> joined = ReadBack(*doc, page, 1);
    ASSERT_EQ(GetCompositeFigureType(joined.data()), c.kind);
    auto built = CreateFigureObjectFromRecord(doc.get(), joined.data());
    auto* composite = dynamic_cast<CCompositeFigure*>(built.get());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->ChildCount(), c.children);
    // The path: the target and the drawn line as one polyline.
    const uint8_t* path = composite->GetChild(0);
    EXPECT_EQ(path[2] & 0x1F, 6);
    // Three points, not four: the drawn end (1084, -84) is exactly 84 away from the target's end
    // (1000, 0) on both axes and merges into it. The points start at offset 18 with 8 bytes each,
    // so the second has x 1000, the target's value, and the third is the drawn line's far end
    // (2000, 100).
    ASSERT_EQ(shared::ReadU16LE(path + 16), 3);
    EXPECT_EQ(shared::ReadI32LE(path + 18 + 8), 1000);
    EXPECT_EQ(shared::ReadI32LE(path + 18 + 16), 2000);
    EXPECT_EQ(shared::ReadI32LE(path + 18 + 20), 100);
    EXPECT_EQ(doc->GetUndoManager()->GetMainList()->GetUndoHead()->GetCategory(),
              CDravDoc::kUndoReplace);
    EXPECT_EQ(SlotFigures(*doc, CSelectionManager::kCurrentSlot), std::vector<int>{1});
  }
}

TEST_F(DravDocDrawnFigures, DrawnLineMissingThePickedTargetsIsWrappedInstead) {
  std::vector<uint8_t> target = DrawnLine(0, 0, 1000, 0);
  doc->AppendFigure(page, target.data());
  PickTargets({0});
  // The gap is 1085 - 1000 = 85, one more than the tolerance of 84, so the lines do not meet.
  auto drawn = LineObject(*doc, DrawnLine(1085, 0, 2000, 0));
  ASSERT_EQ(doc->AddDrawnFigure(page, drawn.get(), 57), 1);
  ASSERT_EQ(doc->GetFigureCount(page), 2);
  // The picked target is still a plain line, form 1, in its old place; the drawn road follows it
  // as a figure of its own.
  EXPECT_EQ(ReadBack(*doc, page, 0)[2] & 0x1F, 1);
  EXPECT_EQ(GetCompositeFigureType(ReadBack(*doc, page, 1).data()), 57);
  // The refused join leaves no group behind; without an active pane the
  // drawing group has no head.
  EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), 0);
  EXPECT_EQ(doc->GetUndoManager()->GetNesting(), 0);
}

}  // namespace
