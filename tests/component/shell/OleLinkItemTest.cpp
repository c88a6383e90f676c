// Linked items and their source files: the update option the lock and
// AutoUpdate give the link object, the source's name, bringing a link up to
// date, moving it to another file and breaking it, each an undoable step on
// its frame; a link saved with the document names its source again.
#include <gtest/gtest.h>

#include "shell/DravOleItems.h"
#include "OleItemFixture.h"
#include "shell/OleItemFrames.h"
#include "edit/UndoManager.h"
#include "ViewFixture.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/OleLink.h"

namespace {

using namespace ole_item_test;

class OleLinkItem : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    SetFocus(view->GetSafeHwnd());
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_EQ(RegisterStandInEmbedServer(&cookie_), S_OK);
  }
  void TearDown() override {
    CoRevokeClassObject(cookie_);
    ActiveViewTest::TearDown();
  }
  CDravDoc& doc() { return *doc_->get(); }
  CUndoManager& undo() { return *doc().GetUndoManager(); }

  // A link to the file on its own frame, the insertion sealed.
  CDravLinkItem* PlacedLink(const std::u16string& file) {
    CDravItemContainer& items = *doc().GetItemContainer();
    EXPECT_EQ(OleUtlCreateLinkFromFile(&items, file.c_str()), S_OK);
    // The creating call answers only a status, so the new item is taken as the container's most
    // recent one; nothing may add another item in between.
    auto* link = dynamic_cast<CDravLinkItem*>(items.GetMostRecentItem());
    EXPECT_NE(link, nullptr);
    ApplyServerExtentToItem(link);
    EXPECT_EQ(PlaceOleItemOnPage(link, doc().GetFirstPageIndex(), nullptr), 0u);
    undo().SealAppendGroup();
    return link;
  }
  // Looks up where the item's frame lies and reads that record anew, so a record kept from an
  // earlier call does not follow later changes.
  paste_frame::Record Frame(COleUtlItem* item) {
    int32_t page = 0;
    int32_t index = 0;
    GetOleItemFrameLocation(item, &page, &index);
    paste_frame::Record record{};
    EXPECT_EQ(doc().ReadFigure(page, index, record.data(), paste_frame::kRecordSize,
                               paste_frame::kReadParts),
              1);
    return record;
  }
  int32_t FrameNumber(COleUtlItem* item) {
    return shared::ReadI32LE(Frame(item).data() + paste_frame::kItemNumberAt);
  }

  DWORD cookie_ = 0;
};

// The update option as the link object itself keeps it.
DWORD LinkObjectOption(CDravLinkItem* link) {
  IOleLink* ole = nullptr;
  // A failed query answers 0, which is neither OLEUPDATE_ALWAYS (1) nor OLEUPDATE_ONCALL (3), so a
  // comparison with either fails.
  if (FAILED(link->GetObject()->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&ole)))) {
    return 0;
  }
  DWORD option = 0;
  ole->GetUpdateOptions(&option);
  ole->Release();
  return option;
}

// A paste frame reaches its link's source file through the frame item.
TEST_F(OleLinkItem, TheFrameItemOfALinkAnswersItsSourceFile) {
  const std::u16string file = WriteObjectFile("frame_link_source.bdd", "x");
  CDravLinkItem* link = PlacedLink(file);
  // The key is the number stored in the frame's record, not the link pointer, so the lookup starts
  // from the frame as a reader of the page would.
  IFrameItem* item = doc().FindFrameItem(static_cast<uint32_t>(FrameNumber(link)));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsLinkItem());
  EXPECT_EQ(item->GetLinkFileName(), file);
}

TEST_F(OleLinkItem, LockingALinkSetsOnCallAndUnlockingRestoresTheOptionOfAutoUpdate) {
  const std::u16string file = WriteObjectFile("link-lock.bin", "x");
  CDravLinkItem* link = PlacedLink(file);
  link->SetAutoUpdate(1);
  EXPECT_EQ(LinkObjectOption(link), 1u);
  link->SetLinkLock(1);
  EXPECT_EQ(LinkObjectOption(link), 3u);
  // The lock overrides the link object's option, not the AutoUpdate setting, which unlocking needs
  // to restore the option.
  EXPECT_EQ(link->GetAutoUpdate(), 1);
  // Locked: a new AutoUpdate is kept but leaves the option alone.
  link->SetAutoUpdate(1);
  EXPECT_EQ(LinkObjectOption(link), 3u);
  link->SetLinkLock(0);
  EXPECT_EQ(LinkObjectOption(link), 1u);
  EXPECT_EQ(link->GetUpdateOption(), 1);
  // Without the lock, AutoUpdate 0 gives the same 3 as locking does, so the option alone cannot
  // tell the two states apart.
  link->SetAutoUpdate(0);
  EXPECT_EQ(LinkObjectOption(link), 3u);
}

TEST_F(OleLinkItem, AnEditCopyOfALinkNamesTheSameSourceWithTheSameOption) {
  const std::u16string file = WriteObjectFile("link-copy.bin", "shown");
  CDravLinkItem* link = PlacedLink(file);
  link->SetAutoUpdate(0);
  auto* copy = dynamic_cast<CDravLinkItem*>(CreateOleItemEditCopy(link, 0));
  ASSERT_NE(copy, nullptr);
  // The copy must be an object of its own, or the checks below would only read the link itself.
  ASSERT_NE(copy, link);
  EXPECT_EQ(LinkObjectOption(copy), 3u);
  std::u16string source;
  ASSERT_EQ(copy->GetLinkSourceName(CDravLinkItem::kLinkSourceWhole, &source), 1);
  EXPECT_EQ(source, file);
  EXPECT_EQ(NativeOf(copy), "shown");
}

TEST_F(OleLinkItem, UpdateReadsTheSourceAgainUnlessLockedOrShownAsAnIcon) {
  const std::u16string file = WriteObjectFile("link-update.bin", "old");
  CDravLinkItem* link = PlacedLink(file);
  // Same name, new content: the link still holds "old" until an update reads the file.
  WriteObjectFile("link-update.bin", "new");

  link->SetLinkLock(1);
  // A refused update answers an aspect code, where a completed one answers 0 below.
  EXPECT_EQ(link->UpdateLink(), kOleUtlAspectContent);
  EXPECT_EQ(NativeOf(link), "old");
  // The lock goes first, so that the icon aspect alone is the reason for the next refusal.
  link->SetLinkLock(0);
  link->SetDrawAspect(kOleUtlAspectIcon);
  EXPECT_EQ(link->UpdateLink(), kOleUtlAspectIcon);
  EXPECT_EQ(NativeOf(link), "old");
  link->SetDrawAspect(kOleUtlAspectContent);

  EXPECT_EQ(link->UpdateLink(), 0);
  EXPECT_EQ(NativeOf(link), "new");
  EXPECT_EQ(link->GetDirtyWord(), 1);
}

TEST_F(OleLinkItem, ChangedSourceGoesToACopyOnTheFrameInOneUndoStep) {
  const std::u16string first = WriteObjectFile("link-first.bin", "first");
  const std::u16string second = WriteObjectFile("link-second.bin", "second");
  CDravLinkItem* link = PlacedLink(first);
  const int groups = undo().GetHistoryCount();

  COleUtlItem* copy = link->ChangeLinkSource(second.c_str());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, link);
  EXPECT_EQ(NativeOf(copy), "second");
  // The original keeps its own data, because undo brings this very item back.
  EXPECT_EQ(NativeOf(link), "first");
  // The frame's record now names the copy, and the present flag has moved from the link to it.
  EXPECT_EQ(FrameNumber(copy), copy->GetItemNumber());
  EXPECT_EQ(OleItemHasFlags(copy, ItemPresent), 1);
  EXPECT_EQ(OleItemHasFlags(link, ItemPresent), 0);
  // The copy has taken over the frame, so it is no longer found as the link's pending edit copy.
  EXPECT_EQ(GetOleItemEditCopy(link, 0), nullptr);
  EXPECT_EQ(undo().GetHistoryCount(), groups + 1);

  // Undo puts the link's frame back; the undo record kept the link alive.
  undo().Undo(0);
  EXPECT_EQ(FrameNumber(link), link->GetItemNumber());
  EXPECT_EQ(doc().GetItemContainer()->FindItemByIndex(link->GetItemNumber()), link);
}

TEST_F(OleLinkItem, AMissingSourceChangesNothing) {
  const std::u16string file = WriteObjectFile("link-kept.bin", "kept");
  CDravLinkItem* link = PlacedLink(file);
  // Both counts are taken before the failing call, to show that it leaves neither a stray copy in
  // the container nor an empty undo step.
  const size_t items = doc().GetItemContainer()->GetItemCount();
  const int groups = undo().GetHistoryCount();
  EXPECT_EQ(link->ChangeLinkSource(u"/nonexistent/link.bin"), nullptr);
  EXPECT_EQ(FrameNumber(link), link->GetItemNumber());
  EXPECT_EQ(GetOleItemEditCopy(link, 0), nullptr);
  EXPECT_EQ(undo().GetHistoryCount(), groups);
  EXPECT_EQ(doc().GetItemContainer()->GetItemCount(), items);
}

TEST_F(OleLinkItem, BreakingALinkPutsAStaticPictureOnTheFrameInOneUndoStep) {
  const std::u16string file = WriteObjectFile("link-break.bin", "shown");
  CDravLinkItem* link = PlacedLink(file);
  // Width and height differ, so an extent with its sides swapped would be noticed.
  SetOleItemExtent(link, 4000, 2000);
  // Must be read before BreakLink, which rewrites the record.
  const paste_frame::Record before = Frame(link);
  const int groups = undo().GetHistoryCount();

  ASSERT_EQ(link->BreakLink(), S_OK);
  // The link still leads to the frame's place, but the number in the record there is now the
  // picture's.
  COleUtlItem* picture = doc().GetItemContainer()->FindItemByIndex(FrameNumber(link));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(GetOleItemKind(picture), OleItemKindStatic);
  EXPECT_EQ(OleItemHasFlags(picture, ItemPresent), 1);
  EXPECT_EQ(OleItemHasFlags(link, ItemPresent), 0);
  EXPECT_EQ(undo().GetHistoryCount(), groups + 1);
  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(picture, &width, &height);
  EXPECT_EQ(width, 4000);
  EXPECT_EQ(height, 2000);
  // The old plane and rectangles; bits 1, 8 and 16 of the word at 50 set,
  // 4 clear.
  const paste_frame::Record after = Frame(picture);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(std::vector<uint8_t>(after.begin() + paste_frame::kRectAt,
                                 after.begin() + paste_frame::kZoomBaseAt),
            std::vector<uint8_t>(before.begin() + paste_frame::kRectAt,
                                 before.begin() + paste_frame::kZoomBaseAt));
  const uint16_t word = shared::ReadU16LE(after.data() + paste_frame::kFlagsAt);
  // Other bits are ignored: a word of 0x19 passes both checks, while 0x1D passes this one and
  // fails the next because of its 4.
  EXPECT_EQ(word & (1 | 8 | 16), 1 | 8 | 16);
  EXPECT_EQ(word & 4, 0);

  undo().Undo(0);
  EXPECT_EQ(FrameNumber(link), link->GetItemNumber());
}

}  // namespace
