// Activating OLE items in a document with an active view, and the
// document's reactions to their servers' notifications.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "files/AutoBackup.h"
#include "shell/OleItemActivation.h"
#include "OleItemFixture.h"
#include "shell/OleItemFrames.h"
#include "edit/SavedFiguresUndo.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSlot.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "ViewFixture.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "outside/EmbedServer.h"

namespace {

using namespace ole_item_test;

// Undo records of this class are all made in one place in memory, as an
// allocator that hands a freed block out again would make them: a record
// made after another went has the address the other had.
class SameAddressRecord final : public CUndoRecord {
 public:
  explicit SameAddressRecord(int category) : category_(category) {}
  static void* operator new(size_t size) {
    static_assert(sizeof(SameAddressRecord) <= sizeof(slot_));
    EXPECT_LE(size, sizeof(slot_));
    EXPECT_FALSE(taken_) << "one record at a time";
    taken_ = true;
    return slot_;
  }
  static void operator delete(void*) { taken_ = false; }

  int GetCategory() override { return category_; }
  int Undo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override {
    ++undos;
    return 1;
  }
  int Redo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return 1; }

  static inline int undos = 0;

 private:
  alignas(std::max_align_t) static inline unsigned char slot_[128];
  static inline bool taken_ = false;
  int category_;
};

class OleItemActivation : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    SetFocus(view->GetSafeHwnd());
    ASSERT_EQ(doc().GetActiveView(), view);
  }
  CDravDoc& doc() { return *doc_->get(); }

  // A new embedded object of the test server on its frame, its extent as
  // the server reports it.
  COleUtlItem* PlacedItem(CloseLog& log) {
    COleUtlItem* item = doc().GetItemContainer()->NewEmbedItem();
    GiveObject(item, log);
    item->SetServerExtent(2000, 1000);
    ApplyServerExtentToItem(item);
    OleItemSetUpdateFlags(item, ItemAdded);
    EXPECT_EQ(PlaceOleItemOnPage(item, doc().GetFirstPageIndex(), nullptr), 0u);
    EXPECT_EQ(OleItemHasFlags(item, ItemPresent), 1);
    // The insertion ends here: later edits open groups of their own.
    doc().GetUndoManager()->SealAppendGroup();
    return item;
  }
};

TEST_F(OleItemActivation, SavedAndClosedEditCopyTakesTheFrameInOneGroup) {
  CloseLog log;
  COleUtlItem* item = PlacedItem(log);
  const int groups = doc().GetUndoManager()->GetHistoryCount();
  ASSERT_EQ(ActivateOleItem(item, 0, 0), S_OK);
  COleUtlItem* copy = GetOleItemEditCopy(item, 0);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, item);
  EXPECT_EQ(OleItemHasFlags(copy, ItemEditCopy), 1);
  EXPECT_EQ(OleItemHasFlags(item, 0x10000000), 0);

  OnOleItemChange(copy, kOleItemSaved, 0);
  EXPECT_EQ(OleItemHasFlags(copy, ItemServerSaved), 1);
  OnOleItemChange(copy, kOleItemClosed, 0);

  EXPECT_EQ(FrameItemNumber(doc(), copy), copy->GetItemNumber());
  EXPECT_EQ(OleItemHasFlags(item, ItemPresent), 0);
  EXPECT_EQ(OleItemHasFlags(copy, ItemPresent), 1);
  EXPECT_EQ(OleItemHasFlags(copy, ItemEditCopy), 0);
  EXPECT_EQ(GetOleItemEditCopy(item, 0), nullptr);
  // One group, opened by a category-51 request, whose head is the
  // continuable one.
  EXPECT_EQ(doc().GetUndoManager()->GetHistoryCount(), groups + 1);
  CUndoRecord* head = doc().GetUndoManager()->GetActiveList()->GetUndoHead();
  EXPECT_NE(dynamic_cast<CSavedFiguresContinuedUndo*>(head), nullptr);
}

// The whole round through the stand-in server: the user edits the copy in
// the server, saves and closes it; the server's own notifications commit
// the edit, and the original's object never saw the change.
TEST_F(OleItemActivation, EditSavedAndClosedInTheServerCommitsTheCopy) {
  DWORD cookie = 0;
  ASSERT_EQ(RegisterStandInEmbedServer(&cookie), S_OK);
  CDravItemContainer& items = *doc().GetItemContainer();
  ASSERT_EQ(OleUtlCreateNewItem(&items, CLSID_StandInEmbed), S_OK);
  COleUtlItem* item = items.GetMostRecentItem();
  ApplyServerExtentToItem(item);
  OleItemSetUpdateFlags(item, ItemAdded);
  ASSERT_EQ(PlaceOleItemOnPage(item, doc().GetFirstPageIndex(), nullptr), 0u);
  doc().GetUndoManager()->SealAppendGroup();
  const int groups = doc().GetUndoManager()->GetHistoryCount();

  ASSERT_EQ(ActivateOleItem(item, 0, 0), S_OK);
  COleUtlItem* copy = GetOleItemEditCopy(item, 0);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, item);
  IStandInEmbed* server = nullptr;
  ASSERT_EQ(static_cast<COleUtlClientItem*>(copy)->GetObject()->QueryInterface(
                IID_IStandInEmbed, reinterpret_cast<void**>(&server)),
            S_OK);
  const uint8_t edited[] = {'n', 'e', 'w'};
  server->SetNative(edited, sizeof edited);
  server->SaveFromServer();
  EXPECT_EQ(OleItemHasFlags(copy, ItemServerSaved), 1);
  server->CloseFromServer();
  server->Release();

  EXPECT_EQ(FrameItemNumber(doc(), copy), copy->GetItemNumber());
  EXPECT_EQ(OleItemHasFlags(item, ItemPresent), 0);
  EXPECT_EQ(OleItemHasFlags(copy, ItemPresent), 1);
  EXPECT_EQ(doc().GetUndoManager()->GetHistoryCount(), groups + 1);
  IStandInEmbed* original = nullptr;
  ASSERT_EQ(static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
                IID_IStandInEmbed, reinterpret_cast<void**>(&original)),
            S_OK);
  ULONG size = 0;
  original->GetNative(nullptr, 0, &size);
  original->Release();
  EXPECT_EQ(size, 0u);
  CoRevokeClassObject(cookie);
}

// Closing the server with unsaved changes saves them: the copy takes the
// frame. Closing it with none withdraws the copy: the frame keeps the item.
TEST_F(OleItemActivation, ClosingTheServerKeepsTheCopyOnlyWhenItChanged) {
  DWORD cookie = 0;
  ASSERT_EQ(RegisterStandInEmbedServer(&cookie), S_OK);
  for (bool changed : {true, false}) {
    SCOPED_TRACE(changed);
    CDravItemContainer& items = *doc().GetItemContainer();
    ASSERT_EQ(OleUtlCreateNewItem(&items, CLSID_StandInEmbed), S_OK);
    COleUtlItem* item = items.GetMostRecentItem();
    SetOleItemFreshMark(item, 0);
    ApplyServerExtentToItem(item);
    ASSERT_EQ(PlaceOleItemOnPage(item, doc().GetFirstPageIndex(), nullptr), 0u);
    doc().GetUndoManager()->SealAppendGroup();
    ASSERT_EQ(ActivateOleItem(item, 0, 0), S_OK);
    COleUtlItem* copy = GetOleItemEditCopy(item, 0);
    ASSERT_NE(copy, nullptr);
    IStandInEmbed* server = nullptr;
    ASSERT_EQ(static_cast<COleUtlClientItem*>(copy)->GetObject()->QueryInterface(
                  IID_IStandInEmbed, reinterpret_cast<void**>(&server)),
              S_OK);
    const uint8_t edited[] = {'x'};
    if (changed) server->SetNative(edited, sizeof edited);
    server->CloseFromServer();
    server->Release();
    EXPECT_EQ(FrameItemNumber(doc(), item),
              changed ? copy->GetItemNumber() : item->GetItemNumber());
  }
  CoRevokeClassObject(cookie);
}

// After the verb the edited frame is the one selected figure and the view
// is asked to renew its feedback.
TEST_F(OleItemActivation, ActivationSelectsTheFrameAndPostsTheFollowUpCommand) {
  CloseLog log;
  COleUtlItem* item = PlacedItem(log);
  MSG stale{};
  while (PeekMessageW(&stale, view->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  ASSERT_EQ(ActivateOleItem(item, 0, 0), S_OK);
  int32_t page = 0;
  int32_t index = 0;
  GetOleItemFrameLocation(GetOleItemEditCopy(item, 1), &page, &index);
  CSelectionManager* selection = doc().GetSelectionManager();
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  EXPECT_EQ(
      selection->GetSlot(CSelectionManager::kCurrentSlot)->GetSelection()->GetNthFigureNumber(1),
      index);
  MSG posted{};
  ASSERT_TRUE(PeekMessageW(&posted, view->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(posted.wParam, 32781u);
}

TEST_F(OleItemActivation, PicturesStaticAndCompoundItemsGetNoEditCopy) {
  CDravItemContainer& items = *doc().GetItemContainer();
  CloseLog log;
  COleUtlItem* picture = items.NewControlItem();
  SetOleItemProgIDText(picture, u"BW.PictureCtrl.1");
  GiveObject(picture, log);
  ASSERT_EQ(PlaceOleItemOnPage(picture, doc().GetFirstPageIndex(), nullptr), 0u);
  COleUtlItem* still = items.NewStaticItem();
  COleUtlItem* kx = items.NewKXItem();
  const size_t count = items.GetItemCount();

  EXPECT_EQ(ActivateOleItem(picture, 0, 0), S_OK);
  EXPECT_EQ(ActivateOleItem(still, 0, 0), E_FAIL);
  EXPECT_EQ(ActivateOleItem(kx, 0, 0), E_FAIL);
  EXPECT_EQ(items.GetItemCount(), count);
  for (COleUtlItem* item : {picture, still, kx}) {
    EXPECT_EQ(GetOleItemEditCopy(item, 0), nullptr);
    EXPECT_EQ(OleItemHasFlags(item, 0x10000000), 0);
  }
}

TEST_F(OleItemActivation, NewObjectClosedUnsavedLosesItsFrame) {
  CloseLog log;
  COleUtlItem* item = PlacedItem(log);
  SetOleItemFreshMark(item, 1);
  const int page = doc().GetFirstPageIndex();
  const int figures = doc().GetFigureCount(page);

  OnOleItemChange(item, kOleItemClosed, 0);

  EXPECT_EQ(doc().GetFigureCount(page), figures - 1);
  EXPECT_EQ(OleItemHasFlags(item, ItemRemoved), 1);
}

TEST_F(OleItemActivation, UIActiveItemsHoldOneBusySection) {
  CDravItemContainer& items = *doc().GetItemContainer();
  COleUtlItem* first = items.NewEmbedItem();
  COleUtlItem* second = items.NewEmbedItem();
  const LONG before = GetAutoBackupBusyCount();
  for (COleUtlItem* item : {first, second}) {
    OnOleItemChange(item, kOleItemStateChanged, kOleUtlStateInPlaceActive);
    OnOleItemChange(item, kOleItemStateChanged, kOleUtlStateUIActive);
  }
  EXPECT_TRUE(HasOleItemBusyHolder());
  EXPECT_EQ(GetAutoBackupBusyCount(), before + 1);
  OnOleItemChange(first, kOleItemStateChanged, kOleUtlStateInPlaceActive);
  EXPECT_FALSE(HasOleItemBusyHolder());
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
}

// The frame writes of an edited item continue the group its edit was
// committed in only while that group's head lives: once the history that
// held it is cleared, a later record that happens to be made at the same
// address is not taken for it.
TEST_F(OleItemActivation, AFrameWriteAfterTheEditGroupWentOpensAGroupOfItsOwn) {
  CloseLog log;
  COleUtlItem* item = PlacedItem(log);
  CUndoManager& undo = *doc().GetUndoManager();
  // A newest group that a category-51 request continues: the commit of the
  // edit takes it as its group.
  ASSERT_NE(undo.AddRecord(std::make_unique<SameAddressRecord>(undo_category::kAppendContinued)),
            nullptr);
  undo.EndGroup();
  const int groups = undo.GetHistoryCount();
  ASSERT_EQ(ActivateOleItem(item, 0, 0), S_OK);
  COleUtlItem* copy = GetOleItemEditCopy(item, 0);
  ASSERT_NE(copy, nullptr);
  OnOleItemChange(copy, kOleItemSaved, 0);
  OnOleItemChange(copy, kOleItemClosed, 0);
  ASSERT_EQ(FrameItemNumber(doc(), copy), copy->GetItemNumber());
  ASSERT_EQ(undo.GetHistoryCount(), groups) << "the commit continued the newest group";
  ASSERT_EQ(copy->GetState(), kOleUtlStateLoaded);

  undo.ClearAll();
  constexpr int kUnrelatedCategory = 70;
  SameAddressRecord::undos = 0;
  CUndoRecord* unrelated = undo.AddRecord(std::make_unique<SameAddressRecord>(kUnrelatedCategory));
  ASSERT_NE(unrelated, nullptr);
  undo.EndGroup();

  // The server reports a new extent: the frame follows it in a group of
  // its own, which undo takes back alone.
  copy->SetServerExtent(4000, 2000);
  OnOleItemChange(copy, kOleItemSaved, 0);
  EXPECT_EQ(undo.GetHistoryCount(), 2);
  EXPECT_NE(undo.GetActiveList()->GetUndoHead(), unrelated);
  undo.Undo(0);
  EXPECT_EQ(SameAddressRecord::undos, 0);
}

}  // namespace
