// The frames on the pages a page operation takes away: a paste frame's OLE
// item is kept by the undo record and shown again by its undo; an image
// frame comes back with its image, also after redo and a second undo.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "figures/FrameRecord.h"
#include "shared/ByteOrder.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"

namespace {

using undotest::Bytes;

class PageUndoFramesTest : public undotest::UndoViewTest {};

// A deleted page's paste frame: the page record holds one use of the
// frame's item, so that the item outlives the deletion; undo shows the
// item again on its page, redo withdraws it, and the use goes with the
// record.
TEST_F(PageUndoFramesTest, APageDeletionKeepsThePasteFramesItemForItsUndo) {
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  Bytes frame = seltest::FrameOf(13, 92, figures::kPasteFrameRectAt, FDMRECT{0, 0, 40, 40});
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, item->GetItemNumber());
  const int slot = page + 1;
  ASSERT_EQ(doc->AppendFigure(slot, figtest::Line(0, 0, 10, 10).data()), 1);
  ASSERT_EQ(doc->AppendFigure(slot, frame.data()), 1);
  SetOleItemFrameLocation(item, slot, 1);
  const int position = slot - doc->GetBackPageCount();

  ASSERT_EQ(doc->DeletePages(CDravDoc::kPageGroup, position, 1, 1), 1);
  EXPECT_EQ(doc->GetFigureCount(slot), 0);
  EXPECT_FALSE(OleItemHasFlags(item, ItemPresent));
  EXPECT_EQ(GetOleItemUseCount(item), 1);
  ASSERT_TRUE(doc->GetItemContainer()->Contains(item));

  Manager()->Undo(0);
  ASSERT_EQ(doc->GetFigureCount(slot), 2);
  EXPECT_TRUE(OleItemHasFlags(item, ItemPresent));
  EXPECT_EQ(GetOleItemFramePage(item), slot);
  Manager()->Redo();
  EXPECT_FALSE(OleItemHasFlags(item, ItemPresent));
  Manager()->Undo(0);
  EXPECT_TRUE(OleItemHasFlags(item, ItemPresent));
  Manager()->ClearAll();
  EXPECT_EQ(GetOleItemUseCount(item), 0);
}

// A copy onto a page with new items for its frames: undo withdraws the new
// item, which the record keeps; redo copies again without new items and
// binds the copied frame to the item the first copy made.
TEST_F(PageUndoFramesTest, RedoOfACopyWithNewItemsBindsTheFrameToTheSameItem) {
  COleUtlItem* item = doc->GetItemContainer()->NewStaticItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  Bytes frame = seltest::FrameOf(13, 92, figures::kPasteFrameRectAt, FDMRECT{0, 0, 40, 40});
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, GetOleItemIndex(item));
  const int source = page + 1, target = page + 5;
  ASSERT_EQ(doc->AppendFigure(source, frame.data()), 1);
  SetOleItemFrameLocation(item, source, 0);
  const int backPages = doc->GetBackPageCount();
  auto itemNumberOnTarget = [&] {
    Bytes head(FDM_HEAD_BYTES);
    EXPECT_EQ(doc->ReadFigure(target, 0, head.data(), FDM_HEAD_BYTES, FDM_PART_HEAD), 1);
    return shared::ReadI32LE(head.data() + paste_frame::kItemNumberAt);
  };

  ASSERT_EQ(doc->CopyPages(CDravDoc::kPageGroup, target - backPages, CDravDoc::kPageGroup,
                           source - backPages, source - backPages, 0, 1, 1),
            1);
  const int32_t number = itemNumberOnTarget();
  ASSERT_NE(number, GetOleItemIndex(item));
  COleUtlItem* copy = doc->GetItemContainer()->FindItemByIndex(number);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(OleItemHasFlags(copy, ItemPresent));

  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(target), 0);
  EXPECT_FALSE(OleItemHasFlags(copy, ItemPresent));
  ASSERT_TRUE(doc->GetItemContainer()->Contains(copy));
  EXPECT_EQ(GetOleItemUseCount(copy), 1);
  Manager()->Redo();
  ASSERT_EQ(doc->GetFigureCount(target), 1);
  EXPECT_EQ(itemNumberOnTarget(), number);
  EXPECT_TRUE(OleItemHasFlags(copy, ItemPresent));
  EXPECT_TRUE(OleItemHasFlags(item, ItemPresent));
  Manager()->ClearAll();
  EXPECT_EQ(GetOleItemUseCount(copy), 0);
}

// The deleted page's image frame: every undo gives the page an image block
// of its own with the image, while the record keeps its copy's block for
// the next undo.
TEST_F(PageUndoFramesTest, APageDeletionGivesTheImageFrameItsImageBackAtEveryUndo) {
  MISCBLOCK block = 0;
  const int frame = AppendImageFrame(&block);
  const int position = page - doc->GetBackPageCount();
  auto imageOnPage = [&] {
    Bytes record(FDM_HEAD_BYTES);
    EXPECT_EQ(doc->ReadFigure(page, frame, record.data(), FDM_HEAD_BYTES, FDM_PART_HEAD), 1);
    return shared::ReadU32LE(record.data() + figures::kImageBlockAt);
  };
  ASSERT_EQ(doc->DeletePages(CDravDoc::kPageGroup, position, 1, 1), 1);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Manager()->Undo(0);
    ASSERT_EQ(doc->GetFigureCount(page), frame + 1);
    const MISCBLOCK shown = imageOnPage();
    ASSERT_NE(shown, 0u);
    EXPECT_EQ(ContentOf(shown), ImageContent());
    Manager()->Redo();
    EXPECT_EQ(doc->GetFigureCount(page), 0);
  }
  Manager()->Undo(0);
  EXPECT_EQ(ContentOf(imageOnPage()), ImageContent());
  Manager()->ClearAll();
  EXPECT_EQ(ContentOf(imageOnPage()), ImageContent());
}

// A page holding an image frame copied by the page operation, then the
// copy taken away again (deleted by hand, or the inserting copy undone):
// the copy's image frame had an image block of its own, so that the
// commit of the removal leaves the source page's image as it was.
TEST_F(PageUndoFramesTest, RemovingACopiedPageLeavesTheSourcePagesImage) {
  struct Case {
    const char* name;
    int insertMode;
    bool undoTheCopy;
  };
  const Case cases[] = {
      {"inserted copy deleted", 1, false},
      {"inserted copy undone", 1, true},
      {"copy onto a page deleted", 0, false},
  };
  const int back = doc->GetBackPageCount();
  const int position = page - back;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(doc->DeletePages(CDravDoc::kPageGroup, 1, doc->GetPageCount(), 0), 1);
    Manager()->ClearAll();
    MISCBLOCK block = 0;
    const int frame = AppendImageFrame(&block);
    auto imageOf = [&](int slot) {
      Bytes record(FDM_HEAD_BYTES);
      EXPECT_EQ(doc->ReadFigure(slot, frame, record.data(), FDM_HEAD_BYTES, FDM_PART_HEAD), 1);
      return shared::ReadU32LE(record.data() + figures::kImageBlockAt);
    };
    ASSERT_EQ(doc->CopyPages(CDravDoc::kPageGroup, position + 1, CDravDoc::kPageGroup, position,
                             position, c.insertMode, 1, 0),
              1);
    ASSERT_EQ(doc->GetFigureCount(page + 1), frame + 1);
    EXPECT_NE(imageOf(page + 1), imageOf(page));
    EXPECT_EQ(ContentOf(imageOf(page + 1)), ImageContent());
    if (c.undoTheCopy) {
      Manager()->Undo(0);
    } else {
      ASSERT_EQ(doc->DeletePages(CDravDoc::kPageGroup, position + 1, 1, 1), 1);
    }
    Manager()->ClearAll();
    ASSERT_EQ(doc->GetFigureCount(page), frame + 1);
    EXPECT_EQ(imageOf(page), block);
    EXPECT_EQ(ContentOf(imageOf(page)), ImageContent());
  }
}

// Undoing a copy that added the figures to a page takes the copied image
// frame away with the block the copy gave it: the commit frees that block
// and leaves the source page's own, also after a redo and a second undo.
TEST_F(PageUndoFramesTest, UndoingACopyOntoAPageFreesTheCopysImageBlock) {
  MISCBLOCK block = 0;
  const int frame = AppendImageFrame(&block);
  const int target = page + 1;
  const int position = page - doc->GetBackPageCount();
  auto imageOf = [&](int slot) {
    Bytes record(FDM_HEAD_BYTES);
    EXPECT_EQ(doc->ReadFigure(slot, frame, record.data(), FDM_HEAD_BYTES, FDM_PART_HEAD), 1);
    return shared::ReadU32LE(record.data() + figures::kImageBlockAt);
  };
  ASSERT_EQ(doc->CopyPages(CDravDoc::kPageGroup, position + 1, CDravDoc::kPageGroup, position,
                           position, 0, 1, 0),
            1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(doc->GetFigureCount(target), frame + 1);
    const MISCBLOCK copied = imageOf(target);
    ASSERT_NE(copied, block);
    Manager()->Undo(0);
    EXPECT_EQ(doc->GetFigureCount(target), 0);
    Manager()->ClearAll();
    EXPECT_EQ(MiscBlockSize(copied), 0u);
    EXPECT_EQ(imageOf(page), block);
    EXPECT_EQ(ContentOf(block), ImageContent());
    ASSERT_EQ(doc->CopyPages(CDravDoc::kPageGroup, position + 1, CDravDoc::kPageGroup, position,
                             position, 0, 1, 0),
              1);
  }
}

}  // namespace
