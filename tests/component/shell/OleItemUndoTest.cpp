// The document's OLE items through the undo manager's transactions: the
// sweeps at begin, commit and rollback, the re-tying of items to frames,
// and the paste-frame draw callback's answers for items.
#include <gtest/gtest.h>

#include "OleItemFixture.h"
#include "OleItemUndo.h"
#include "PasteFrameDrawing.h"
#include "UndoManager.h"

namespace {

using namespace ole_item_test;

void CommitEmptyOperation(CDravDoc& doc) {
  doc.GetUndoManager()->BeginOperation();
  doc.GetUndoManager()->EndOperation();
}

void RollBackEmptyOperation(CDravDoc& doc) {
  doc.GetUndoManager()->BeginOperation();
  doc.GetUndoManager()->AbortGroup();
}

TEST(OleItemUndo, CommitMakesAddedItemsPresentAndReplacedOnesAbsent) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* added = items.NewEmbedItem();
  OleItemSetUpdateFlags(added, ItemAdded);
  COleUtlItem* replaced = items.NewEmbedItem();
  OleItemSetUpdateFlags(replaced, ItemPresent | ItemAdded | ItemReplaced);
  AddOleItemUse(replaced);
  COleUtlItem* removed = items.NewStaticItem();
  OleItemSetUpdateFlags(removed, ItemPresent);
  OleItemSetUpdateFlags(removed, ItemRemoveRequest);

  CommitEmptyOperation(*doc);

  EXPECT_EQ(OleItemHasFlags(added, ItemPresent), 1);
  EXPECT_EQ(OleItemHasFlags(added, ItemAdded), 0);
  // ItemReplaced wins over ItemAdded; the undo record's use keeps the item.
  ASSERT_TRUE(items.Contains(replaced));
  EXPECT_EQ(OleItemHasFlags(replaced, ItemPresent), 0);
  // Removed without uses: gone.
  EXPECT_FALSE(items.Contains(removed));
}

TEST(OleItemUndo, RollbackRemovesAddedItemsThatNoUndoRecordUses) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* used = items.NewEmbedItem();
  OleItemSetUpdateFlags(used, ItemAdded);
  AddOleItemUse(used);
  COleUtlItem* copy = CreateOleItemEditCopy(used, 0);
  AddOleItemUse(copy);
  COleUtlItem* unused = items.NewEmbedItem();
  OleItemSetUpdateFlags(unused, ItemAdded);

  RollBackEmptyOperation(*doc);

  ASSERT_TRUE(items.Contains(used));
  EXPECT_EQ(GetOleItemEditCopy(used, 0), nullptr);
  EXPECT_FALSE(items.Contains(unused));
}

TEST(OleItemUndo, RemovedEditCopyGoesAtTheNextBeginNotAtCommit) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.NewEmbedItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  COleUtlItem* copy = CreateOleItemEditCopy(item, 0);
  ASSERT_NE(copy, nullptr);
  CUndoManager& undo = *doc->GetUndoManager();

  // The server closed the copy unsaved: it is withdrawn from its frame.
  EndOleItemEditCopy(copy);
  EXPECT_EQ(OleItemHasFlags(copy, ItemRemoved | ItemEditCopy), 1);
  EXPECT_EQ(GetOleItemEditCopy(item, 0), nullptr);
  EXPECT_TRUE(items.Contains(copy));

  undo.BeginOperation();
  EXPECT_FALSE(items.Contains(copy));
  undo.EndOperation();
  EXPECT_TRUE(items.Contains(item));
}

TEST(OleItemUndo, SupersededItemsAreDeletedAfterABackup) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.NewEmbedItem();
  COleUtlItem* copy = CreateOleItemEditCopy(item, 0);
  DeleteSupersededOleItems(doc.get());
  EXPECT_FALSE(items.Contains(item));
  ASSERT_TRUE(items.Contains(copy));
  EXPECT_EQ(GetOleItemEditBase(copy), nullptr);
}

TEST(OleItemUndo, RetyingBindsAnItemToTheLowerOfTwoFramesWithItsNumber) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  const int page = doc->GetFirstPageIndex();
  paste_frame::Record frame = FrameRecord(item->GetItemNumber());
  ASSERT_EQ(doc->AppendFigure(page, FrameRecord(999).data()), 1);
  ASSERT_EQ(doc->AppendFigure(page, frame.data()), 1);
  frame = FrameRecord(item->GetItemNumber());
  ASSERT_EQ(doc->AppendFigure(page, frame.data()), 1);
  SetOleItemFrameLocation(item, 0, 0);

  // A rollback ties the items again.
  RollBackEmptyOperation(*doc);

  int32_t tiedPage = 0;
  int32_t index = 0;
  GetOleItemFrameLocation(item, &tiedPage, &index);
  EXPECT_EQ(tiedPage, page);
  EXPECT_EQ(index, 1);
}

TEST(OleItemUndo, DrawCallbackCopiesThePresentationAndNotesTheLocation) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  item->SetNativePresentation({1, 2, 3, 4, 5});
  paste_frame::Record frame = FrameRecord(item->GetItemNumber());
  const MISCBLOCK block = GetOleItemDataBlock(item);
  shared::PutU32LE(frame.data() + paste_frame::kDataBlockAt, block);
  MiscBlockInsert(block, 0, 2, "xy");

  EXPECT_EQ(PasteFrameDrawCallback(frame.data(), 4, 9, doc.get(), kDrawRequestPresentation), 1);
  std::vector<uint8_t> copied(MiscBlockSize(block));
  MiscBlockRead(block, 0, static_cast<uint32_t>(copied.size()), copied.data());
  EXPECT_EQ(copied, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(GetOleItemFramePage(item), 4);

  // While the edit copy is open its presentation is shown.
  COleUtlItem* copy = CreateOleItemEditCopy(item, 0);
  copy->SetNativePresentation({9});
  copy->SetState(kOleUtlStateOpen);
  EXPECT_EQ(PasteFrameDrawCallback(frame.data(), 4, 9, doc.get(), kDrawRequestPresentation), 1);
  EXPECT_EQ(MiscBlockSize(block), 1u);

  EXPECT_EQ(
      PasteFrameDrawCallback(FrameRecord(999).data(), 4, 9, doc.get(), kDrawRequestPresentation),
      3);
}

TEST(OleItemUndo, ReleasedFrameDeletesItsItemOnlyWhenNeitherPresentNorUsed) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* present = items.NewEmbedItem();
  OleItemSetUpdateFlags(present, ItemPresent);
  COleUtlItem* used = items.NewEmbedItem();
  AddOleItemUse(used);
  COleUtlItem* unused = items.NewEmbedItem();
  for (COleUtlItem* item : {present, used, unused}) {
    EXPECT_EQ(PasteFrameDrawCallback(FrameRecord(item->GetItemNumber()).data(), 1, 0, doc.get(),
                                     kDrawRequestRelease),
              1);
  }
  EXPECT_TRUE(items.Contains(present));
  EXPECT_TRUE(items.Contains(used));
  EXPECT_FALSE(items.Contains(unused));
}

}  // namespace
