// The undo-record base: the answers every record keeps unless it overrides
// them, and the saved copies of figure records (image frames own their
// image blocks, text frames lose their name flag, paste frames without an
// item cannot be kept), also through the groups that keep them.
#include <gtest/gtest.h>

#include "edit/DeleteFiguresCommand.h"
#include "edit/DragTransformCommand.h"
#include "shell/DravItemContainer.h"
#include "figures/FrameRecord.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "UndoFixture.h"
#include "edit/UndoRecord.h"
#include "bwfdm/FdmError.h"

namespace {

using undotest::Bytes;
using undotest::RecordLog;
using undotest::ScriptedRecord;

TEST(UndoRecordTest, TheBaseAnswers) {
  ScriptedRecord record(31, std::make_shared<RecordLog>());
  CUndoRecord& base = record;
  EXPECT_EQ(base.GetFlags(), 0u);
  EXPECT_EQ(base.GetUndoRedrawMode(), 4);
  EXPECT_EQ(base.GetRedoRedrawMode(), 4);
  EXPECT_EQ(base.RestoresPage(), 0);
  EXPECT_EQ(base.GetPageToShow(0), 9);
  EXPECT_EQ(base.GetPageToShow(1), 9);
}

TEST(UndoRecordTest, ClearingSavePointMarksKeepsTheOtherFlags) {
  ScriptedRecord record(31, std::make_shared<RecordLog>());
  record.SetFlags(CUndoRecord::kUndoReachesSavePoint | CUndoRecord::kRedoReachesSavePoint |
                  CUndoRecord::kClosed | CUndoRecord::kReopened);
  record.ClearSavePointMarks();
  EXPECT_EQ(record.GetFlags(), CUndoRecord::kClosed | CUndoRecord::kReopened);
}

class SavedCopyTest : public undotest::UndoViewTest {
 protected:
  int AppendImageFrame() { return UndoViewTest::AppendImageFrame(&image_); }
  // The image block the stored figure n names.
  MISCBLOCK StoredBlock(int n) {
    const std::vector<Bytes> records = PageRecords(page);
    return shared::ReadU32LE(records.at(static_cast<size_t>(n)).data() + figures::kImageBlockAt);
  }
  static bool HoldsTheImage(MISCBLOCK block) {
    return MiscBlockElementSize(block) == 1 && ContentOf(block) == ImageContent();
  }

  ScriptedRecord record_{undotest::kFigureListCategory, std::make_shared<RecordLog>()};
  MISCBLOCK image_ = 0;
};

TEST_F(SavedCopyTest, AnImageFramesCopyOwnsItsOwnImageBlock) {
  const int n = AppendImageFrame();
  FigureCopy copy = record_.ReadFigureCopy(doc, page, static_cast<int16_t>(n), 1);
  ASSERT_FALSE(copy.empty());
  const MISCBLOCK own = shared::ReadU32LE(copy.data() + figures::kImageBlockAt);
  EXPECT_NE(own, image_);
  EXPECT_TRUE(HoldsTheImage(own));
  record_.ReleaseFigureCopy(copy, 1);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(MiscBlockElementSize(own), 0u) << "the copy's block is freed";
  EXPECT_TRUE(HoldsTheImage(image_));
  EXPECT_EQ(StoredBlock(n), image_);
}

TEST_F(SavedCopyTest, ACopyTakenWithoutFramePreparationSharesTheBlock) {
  const int n = AppendImageFrame();
  FigureCopy copy = record_.ReadFigureCopy(doc, page, static_cast<int16_t>(n), 0);
  EXPECT_EQ(shared::ReadU32LE(copy.data() + figures::kImageBlockAt), image_);
}

// A frame whose text lies in the text block is copied holding its text, so
// that putting it back owes nothing to the area its frame gives back.
TEST_F(SavedCopyTest, CopiesOfTextFramesLoseTheNameFlagAndArePutBackMarked) {
  Bytes text = seltest::TextFrame(0, 0, 500, 200);
  shared::PutU16LE(text.data() + figures::kTextFrameNameFlagsAt, 0x4001);
  shared::PutI32LE(text.data() + figures::kTextFramePlaceAt, -2);  // the store gives it an area
  const int n = Append(text);
  ASSERT_GE(shared::ReadI32LE(PageRecords(page)[static_cast<size_t>(n)].data() +
                              figures::kTextFramePlaceAt),
            0);
  FigureCopy copy = record_.ReadFigureCopy(doc, page, static_cast<int16_t>(n), 1);
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(shared::ReadU16LE(copy.data() + figures::kTextFrameNameFlagsAt), 0x0001);
  EXPECT_EQ(shared::ReadI32LE(copy.data() + figures::kTextFramePlaceAt), -1);
  ASSERT_EQ(doc->DeleteFigure(page, n), 1);
  ASSERT_EQ(CUndoRecord::InsertFigureCopy(doc, page, 0, copy), 1);
  EXPECT_EQ(shared::ReadI32LE(copy.data() + figures::kTextFramePlaceAt), -1);
  EXPECT_EQ(PageRecords(page)[0], copy);
}

// A paste frame whose item cannot be found cannot be kept.
TEST_F(SavedCopyTest, APasteFrameWithoutItemGivesNoKeptCopy) {
  const int n = Append(seltest::FrameOf(13, 92, figures::kPasteFrameRectAt, FDMRECT{0, 0, 40, 40}));
  EXPECT_TRUE(record_.ReadFigureCopy(doc, page, static_cast<int16_t>(n), 1).empty());
  EXPECT_FALSE(record_.ReadFigureCopy(doc, page, static_cast<int16_t>(n), 0).empty());
}

TEST_F(SavedCopyTest, AFigureTheStoreHasNoSizeForGivesNoCopy) {
  Append(figtest::Point(1, 1));
  EXPECT_TRUE(record_.ReadFigureCopy(doc, page, 1, 1).empty());
  EXPECT_TRUE(record_.ReadFigureCopy(doc, page, -1, 0).empty());
}

// A change that deleted an image frame: the undo puts the copy back, whose
// block the store then owns; clearing the history leaves that image alive.
TEST_F(SavedCopyTest, AnImageFramePutBackByUndoKeepsItsImageWhenTheHistoryGoes) {
  const int n = AppendImageFrame();
  SelectWorking({n});
  ASSERT_NE(Manager()->BeginGroup(49, nullptr), nullptr);
  CDeleteFiguresCommand command(doc, 0);
  command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
  ASSERT_EQ(command.Execute(nullptr), 1);
  Manager()->EndGroup();
  EXPECT_EQ(MiscBlockElementSize(image_), 0u) << "the deleted frame's block goes with the commit";

  Manager()->Undo(0);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  const MISCBLOCK restored = StoredBlock(n);
  EXPECT_TRUE(HoldsTheImage(restored));
  Manager()->ClearAll();
  EXPECT_TRUE(HoldsTheImage(restored));
}

// Redoing a drawing group appends copies with blocks of their own: the
// record's copy outlives the undo that frees the store's block, and the
// store's image outlives the record.
TEST_F(SavedCopyTest, RedoneImageFramesNeverShareABlockWithTheRecord) {
  ASSERT_NE(Manager()->BeginGroup(1, nullptr), nullptr);
  const int n = AppendImageFrame();
  Manager()->EndGroup();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const MISCBLOCK stored = StoredBlock(n);
    Manager()->Undo(0);
    EXPECT_EQ(MiscBlockElementSize(stored), 0u);
    Manager()->Redo();
    EXPECT_NE(StoredBlock(n), stored);
    EXPECT_TRUE(HoldsTheImage(StoredBlock(n)));
  }
  const MISCBLOCK stored = StoredBlock(n);
  Manager()->ClearAll();
  EXPECT_TRUE(HoldsTheImage(stored));
}

// A redo that cannot append every copy is rolled back and its group
// dropped: the image blocks made for the copies it had appended go too, as
// do the record's own.
TEST_F(SavedCopyTest, ARedoThatFailsPartWayLeavesNoImageBlockBehind) {
  const uint32_t blocks = MiscBlockCount();
  ASSERT_NE(Manager()->BeginGroup(1, nullptr), nullptr);
  for (int frame = 0; frame < 3; ++frame) AppendImageFrame();
  Manager()->EndGroup();
  Manager()->Undo(0);
  ASSERT_EQ(doc->GetFigureCount(page), 0);

  // The first two copies go in, the third does not.
  BwFdmProbe().PlanFailure("FdmAppendFigure", FDM_ERROR_BLOCK_MEMORY, 2);
  Manager()->Redo();
  BwFdmProbe().Reset();
  EXPECT_EQ(doc->GetFigureCount(page), 0);
  EXPECT_EQ(Manager()->CanRedo(), 0);
  EXPECT_EQ(MiscBlockCount(), blocks);
}

// A kept copy of a paste frame holds its item while the record that keeps
// it lives: the item outlives its deleted frame. The hold is given back
// when the copy goes back into the store or the record goes; an item that
// nothing shows then leaves the document.
TEST_F(SavedCopyTest, AKeptPasteFrameHoldsItsItemOnlyWhileTheRecordNeedsIt) {
  struct Case {
    const char* name;
    bool undone;
  };
  CDravItemContainer& items = *doc->GetItemContainer();
  for (const Case& c : {Case{"deletion undone", true}, Case{"frame deleted", false}}) {
    SCOPED_TRACE(c.name);
    COleUtlItem* item = items.NewEmbedItem();
    OleItemSetUpdateFlags(item, ItemPresent);
    Bytes frame = seltest::FrameOf(13, 92, figures::kPasteFrameRectAt, FDMRECT{0, 0, 40, 40});
    shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, item->GetItemNumber());
    SelectWorking({Append(frame)});
    // The frame is deleted and its item withdrawn, as a deletion of a paste
    // frame does.
    ASSERT_NE(Manager()->BeginGroup(49, nullptr), nullptr);
    CDeleteFiguresCommand command(doc, 0);
    command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
    ASSERT_EQ(command.Execute(nullptr), 1);
    RemoveFrameOleItem(doc, frame.data(), 0);
    Manager()->EndGroup();
    EXPECT_EQ(GetOleItemUseCount(item), 1);
    ASSERT_TRUE(items.Contains(item));

    if (c.undone) {
      Manager()->Undo(0);
      EXPECT_EQ(GetOleItemUseCount(item), 0) << "its frame is in the store again";
    }
    Manager()->ClearAll();
    ASSERT_EQ(items.Contains(item), c.undone);
    if (c.undone) {
      EXPECT_EQ(GetOleItemUseCount(item), 0);
      EXPECT_EQ(OleItemHasFlags(item, ItemPresent), 1) << "shown by its frame again";
    }
  }
}

// Undoing a move writes back copies that only share the moved figures'
// image blocks: when the write-back fails and the page is rolled back, the
// frame still has the image it names.
TEST_F(SavedCopyTest, AMoveWhoseUndoFailsLeavesTheStoredImageAlone) {
  const int n = AppendImageFrame();
  SelectWorking({n});
  DragTransformParams params;
  params.offset = {100, 0};
  CDragTransformCommand command(doc, params);
  ASSERT_TRUE(command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot)));
  ASSERT_EQ(command.Run(nullptr, 1), 1);
  const MISCBLOCK stored = StoredBlock(n);
  ASSERT_TRUE(HoldsTheImage(stored));

  BwFdmProbe().PlanFailure("FdmReplaceFigure", FDM_ERROR_BLOCK_MEMORY);
  Manager()->Undo(0);
  BwFdmProbe().Reset();
  EXPECT_EQ(Manager()->CanUndo(), 0) << "the undo failed";
  EXPECT_EQ(StoredBlock(n), stored);
  EXPECT_TRUE(HoldsTheImage(stored));
}

}  // namespace
