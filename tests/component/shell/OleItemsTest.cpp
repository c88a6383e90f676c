// The kinds, frame kinds, extents, flags and edit copies of a document's
// OLE items, reached through the document's item container.
#include <gtest/gtest.h>

#include "shell/DravOleItems.h"
#include "OleItemFixture.h"
#include "shell/services/UnitConversions.h"

namespace {

using namespace ole_item_test;

// Checks what a document's OLE items answer about their kind, frame kind, extent and flags, and
// how they behave together with their edit copies. Items come from the container's factory
// methods; a test then changes a property or flag and reads back the effect. An item and its edit
// copy are linked both ways, and these links carry frame locations, scaling and removal from one
// to the other until they are dissolved. The removal tests log for each close whether the item was
// updating at that moment, which shows the order of the steps.
TEST(OleItems, KindFollowsTheTypeWordAndTheOleType) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  struct Case {
    uint32_t typeWord;
    int oleType;
    int32_t kind;
  };
  // With type words 256 and 512 the OLE type decides: 1 is a link, 2 embedded, 3 static and other
  // tested values none. The words 768, 1024 and 1280 have kinds of their own, and 100 gives none
  // even with a valid OLE type.
  const Case cases[] = {
      {256, 1, OleItemKindLink},    {512, 1, OleItemKindLink},    {256, 2, OleItemKindEmbed},
      {512, 2, OleItemKindEmbed},   {512, 3, OleItemKindStatic},  {256, 3, OleItemKindStatic},
      {1024, 2, OleItemKindStatic}, {768, 1, OleItemKindControl}, {1280, 2, OleItemKindKX},
      {512, 4, OleItemKindNone},    {512, 0, OleItemKindNone},    {100, 2, OleItemKindNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typeWord << "/" << c.oleType);
    // One item serves all cases, because the kind is worked out from the two current values and
    // not fixed when the item is created.
    item->SetClassTypeWord(c.typeWord);
    item->SetOleType(c.oleType);
    EXPECT_EQ(GetOleItemKind(item), c.kind);
  }
  // Kind 0 answers the failure values and stores nothing.
  int32_t width = -5;
  // The last case left the item with kind none, which this and the calls below rely on.
  EXPECT_EQ(GetOleItemExtent(item, &width, nullptr), 0);
  EXPECT_EQ(width, -5);
  EXPECT_EQ(GetOleItemIndex(item), -1);
  EXPECT_EQ(GetOleItemFramePage(item), -1);
  EXPECT_EQ(GetOleItemDataBlock(item), 0u);
}

TEST(OleItems, FrameKindsOfTheItemClasses) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  struct Case {
    const char16_t* progId;
    int32_t kind;
  };
  // A control's frame kind follows its ProgID, and one that is not known falls back to '0', the
  // same as an embedded item.
  const Case controls[] = {{u"BW.Chart.1", '6'},
                           {u"BW.PictureCtrl.1", '2'},
                           {u"BW.MovieCtrl.1", '8'},
                           {u"BW.ImitateMarqueeCtrl.1", ':'},
                           {u"Other.Control.1", '0'}};
  for (const Case& c : controls) {
    COleUtlItem* control = items.NewControlItem();
    SetOleItemProgIDText(control, c.progId);
    EXPECT_EQ(GetOleItemFrameKind(control), c.kind);
  }
  EXPECT_EQ(GetOleItemFrameKind(items.NewLinkItem()), '.');
  EXPECT_EQ(GetOleItemFrameKind(items.NewEmbedItem()), '0');
  EXPECT_EQ(GetOleItemFrameKind(items.NewStaticItem()), '4');
  EXPECT_EQ(GetOleItemFrameKind(items.NewKXItem()), '4');
  EXPECT_EQ(GetOleItemFrameKind(nullptr), -1);
}

TEST(OleItems, FrameCodesConvertBothWays) {
  struct Case {
    int32_t kind;
    int32_t code;
  };
  const Case cases[] = {{',', 19}, {'.', 20}, {'2', 22}, {'4', 23},
                        {'6', 24}, {'8', 25}, {':', 26}, {'<', 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(FrameCodeFromKind(c.kind), c.code);
    EXPECT_EQ(FrameKindFromCode(c.code), c.kind);
    // A kind passed in place of a code comes back unchanged. This works because the codes 19 to 27
    // lie below the character values of the kinds, which start at ',' (44).
    EXPECT_EQ(FrameKindFromCode(c.kind), c.kind);
  }
  EXPECT_EQ(FrameKindFromCode(21), '0');
  // The pair '0' and 21 is also the fallback in both directions: the unknown kind 'Z' gives 21,
  // and the unknown code 99 gives '0'.
  EXPECT_EQ(FrameCodeFromKind('0'), 21);
  EXPECT_EQ(FrameCodeFromKind('Z'), 21);
  EXPECT_EQ(FrameKindFromCode(99), '0');
}

TEST(OleItems, HimetricConversionsRoundHalfUp) {
  // One document unit is 2.5 himetric units: 3 gives 7.5, rounded up to 8, and 3000 converts back
  // to exactly 1200.
  EXPECT_EQ(DocToHimetric(3), 8);
  EXPECT_EQ(HimetricToDoc(3000), 1200);
}

TEST(OleItems, ZeroExtentRequestsKeepTheStoredValueOrTakeTheDefault) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_EQ(GetOleItemExtent(item, &width, &height), 1);
  EXPECT_EQ(width, 3000);
  EXPECT_EQ(height, 3000);
  EXPECT_EQ(item->Position().right, 3000);
  EXPECT_EQ(item->Position().bottom, 3000);

  SetOleItemExtent(item, 1, 5000);
  // Written directly into the frame information, because SetOleItemExtent treats 0 as a request
  // and does not store it.
  GetOleItemFrameInfo(item)->extentWidth = 0;  // as a stored extent of 0 read from a file
  // Each side is settled by itself: the width has a stored 0 and takes the default 3000, while the
  // height keeps its stored 5000.
  SetOleItemExtent(item, 0, 0);
  GetOleItemExtent(item, &width, &height);
  EXPECT_EQ(width, 3000);
  EXPECT_EQ(height, 5000);
  SetOleItemExtent(item, 700, 0);
  GetOleItemExtent(item, &width, &height);
  EXPECT_EQ(width, 700);
  EXPECT_EQ(height, 5000);
}

TEST(OleItems, RemoveRequestSetsRemovedClearsAddedAndNeverCloses) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  CloseLog log;
  GiveObject(item, log);
  OleItemSetUpdateFlags(item, ItemAdded);
  // Unlike ItemRemoved and ItemDeleteOnCommit in the tests below, the request leaves the item's
  // object open, so the log stays empty.
  OleItemSetUpdateFlags(item, ItemRemoveRequest);
  EXPECT_EQ(OleItemHasFlags(item, ItemRemoved), 1);
  EXPECT_EQ(OleItemHasFlags(item, ItemAdded), 0);
  EXPECT_TRUE(log.updating.empty());

  // Added and removed exclude each other, and the one set last wins.
  OleItemSetUpdateFlags(item, ItemAdded);
  EXPECT_EQ(OleItemHasFlags(item, ItemRemoved), 0);
  EXPECT_EQ(OleItemHasFlags(item, ItemAdded), 1);
}

TEST(OleItems, RemovingAnItemWithAnEditCopyClosesTheCopyWhileUpdatingAndUnlinksThem) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  CloseLog itemLog;
  GiveObject(item, itemLog);
  COleUtlItem* copy = CreateOleItemEditCopy(item, 1);
  ASSERT_NE(copy, nullptr);
  // Mode 1 still makes a real copy of an embedded item; pictures and static items get themselves
  // back.
  ASSERT_NE(copy, item);
  CloseLog copyLog;
  GiveObject(copy, copyLog);
  EXPECT_EQ(GetOleItemEditCopy(item, 0), copy);
  EXPECT_EQ(GetOleItemEditBase(copy), item);

  OleItemSetUpdateFlags(item, ItemRemoved);

  // The copy's object is closed twice, first with the updating mark on and then with it off. The
  // item's own object is not closed at all.
  ASSERT_EQ(copyLog.updating.size(), 2u);
  EXPECT_TRUE(copyLog.updating[0]);
  EXPECT_FALSE(copyLog.updating[1]);
  EXPECT_TRUE(itemLog.updating.empty());
  EXPECT_EQ(OleItemHasFlags(copy, ItemRemoved), 1);
  EXPECT_EQ(OleItemHasFlags(copy, 0x10000000), 0);
  // Both ends of the link are cleared, so neither item can reach the other after the removal.
  EXPECT_EQ(GetOleItemEditCopy(item, 0), nullptr);
  EXPECT_EQ(GetOleItemEditBase(copy), nullptr);
}

TEST(OleItems, RemovingAnItemWithoutACopyClosesItOnceWhileUpdating) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  CloseLog log;
  GiveObject(item, log);
  // With no edit copy to close, the close falls on the item's own object, and this flag triggers
  // it just as ItemRemoved does.
  OleItemSetUpdateFlags(item, ItemDeleteOnCommit);
  EXPECT_EQ(log.updating, std::vector<bool>{true});
  EXPECT_EQ(OleItemHasFlags(item, 0x10000000), 0);
}

TEST(OleItems, EditCopiesOfPicturesAndStaticItemsAreTheItemsThemselves) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* picture = items.NewControlItem();
  SetOleItemProgIDText(picture, u"BW.PictureCtrl.1");
  COleUtlItem* still = items.NewStaticItem();
  // The result may be the item passed in, so a caller must compare the two before treating it as a
  // separate item.
  EXPECT_EQ(CreateOleItemEditCopy(picture, 1), picture);
  EXPECT_EQ(CreateOleItemEditCopy(still, 1), still);
  EXPECT_EQ(OleItemHasFlags(still, ItemHasEditCopy), 0);

  // Mode 0 copies a static item, but static items keep no links.
  COleUtlItem* copy = CreateOleItemEditCopy(still, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, still);
  EXPECT_EQ(OleItemHasFlags(copy, ItemEditCopy), 1);
  EXPECT_EQ(GetOleItemEditCopy(still, 0), nullptr);
  // The lookup in mode 1 mirrors the creation: a static item is its own edit copy, while mode 0
  // reports only a linked one.
  EXPECT_EQ(GetOleItemEditCopy(still, 1), still);
}

TEST(OleItems, FrameLocationReachesEveryEditCopyDownTheChain) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  COleUtlItem* copy = CreateOleItemEditCopy(item, 0);
  COleUtlItem* copyOfCopy = CreateOleItemEditCopy(copy, 0);
  // Set once on the base. Reaching the copy of the copy takes two steps along the links.
  SetOleItemFrameLocation(item, 7, 12);
  for (COleUtlItem* each : {item, copy, copyOfCopy}) {
    int32_t page = 0;
    int32_t index = 0;
    GetOleItemFrameLocation(each, &page, &index);
    EXPECT_EQ(page, 7);
    EXPECT_EQ(index, 12);
  }
  // Started from the middle of the chain, so the links towards the base and towards the further
  // copy both have to go.
  DissolveOleItemEditLinks(copy);
  for (COleUtlItem* each : {item, copy, copyOfCopy}) {
    EXPECT_EQ(GetOleItemEditCopy(each, 0), nullptr);
    EXPECT_EQ(GetOleItemEditBase(each), nullptr);
  }
}

TEST(OleItems, FrameRectangleIsScaledOnlyWhileTheCopyIsOpen) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  COleUtlItem* copy = CreateOleItemEditCopy(item, 0);
  item->SetServerExtent(1000, 3000);
  copy->SetServerExtent(3000, 2000);
  // The frame is 100 by 100 units with its corner at (10, 20).
  const paste_frame::Record record = FrameRecord(item->GetItemNumber(), {10, 20, 110, 120});

  // In-place active does not count as open, so the rectangle is taken over unscaled.
  copy->SetState(kOleUtlStateInPlaceActive);
  SetOleItemFrameRect(item, record.data());
  EXPECT_EQ(GetOleItemFrameInfo(item)->frameRect.right, 110);
  EXPECT_EQ(GetOleItemFrameInfo(item)->frameRect.bottom, 120);

  copy->SetState(kOleUtlStateOpen);
  // Each side is multiplied by the item's server extent over the copy's, and the left and top
  // edges stay where they are.
  SetOleItemFrameRect(item, record.data());
  const RECT rect = GetOleItemFrameInfo(item)->frameRect;
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 10 + 33);    // 100 x 1000 / 3000 = 33.3
  EXPECT_EQ(rect.bottom, 20 + 150);  // 100 x 3000 / 2000
}

TEST(OleItems, FrameRectangleComesBackIntoBothRectanglesOfTheRecord) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  paste_frame::Record record = FrameRecord(item->GetItemNumber(), {1, 2, 3, 4});
  // Both calls find the item by the number in the record, and the item holds the rectangle between
  // them.
  StoreFrameRectInItem(doc.get(), record.data());
  // Names the same item with different coordinates, so 1 and 4 below can only have come from the
  // item.
  paste_frame::Record other = FrameRecord(item->GetItemNumber(), {50, 60, 70, 80});
  RestoreFrameRectFromItem(doc.get(), other.data());
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    EXPECT_EQ(shared::ReadI32LE(other.data() + at), 1);
    // Four 32-bit values make up a rectangle, so offset 12 is the last one, the bottom edge.
    EXPECT_EQ(shared::ReadI32LE(other.data() + at + 12), 4);
  }
}

}  // namespace
