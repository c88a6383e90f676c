// Paste frames of a document reach its OLE items by item number: the
// item's kind decides what activating the frame does, and its extent is
// the frame's natural size.
#include <gtest/gtest.h>

#include "shell/DravOleItems.h"
#include "OleItemFixture.h"
#include "figures/PasteFrameFigure.h"
#include "bwpre/Errors.h"
#include "objectmodel/attributes/ShapeInfo.h"

namespace {

using namespace ole_item_test;

class DravFrameItemTest : public testing::Test {
 protected:
  // A paste frame of the document naming item `number`.
  std::unique_ptr<CPasteFrameFigure> Frame(int32_t number) {
    auto frame = std::make_unique<CPasteFrameFigure>();
    frame->SetDocument(doc.get());
    const paste_frame::Record record = FrameRecord(number);
    std::copy(record.begin(), record.end(), frame->GetRecord());
    return frame;
  }
  COleUtlItem* Add(COleUtlItem* item, int32_t number) {
    item->SetItemNumber(number);
    return item;
  }
  uint32_t ActivationError(CPasteFrameFigure& frame) {
    try {
      frame.Activate();
    } catch (const CSprException& e) {
      return static_cast<uint32_t>(e.Number());
    }
    return 0;
  }

  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
};

TEST_F(DravFrameItemTest, ItemsAreFoundByTheirNumber) {
  COleUtlItem* movie = Add(items.NewControlItem(), 7);
  SetOleItemProgIDText(movie, u"BW.MovieCtrl.1");
  auto* link = static_cast<CDravLinkItem*>(Add(items.NewLinkItem(), 8));

  IFrameItem* found = doc->FindFrameItem(7);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetItemKind(), OleItemKindControl);
  EXPECT_EQ(found->GetFrameKind(), '8');
  EXPECT_FALSE(found->IsLinkItem());

  found = doc->FindFrameItem(8);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetFrameKind(), '.');
  EXPECT_TRUE(found->IsLinkItem());
  EXPECT_FALSE(found->IsLinkLocked());
  link->SetLinkLock(1);
  EXPECT_TRUE(found->IsLinkLocked());

  EXPECT_EQ(doc->FindFrameItem(9), nullptr);
  // Without an active view no frame is selected.
  EXPECT_EQ(doc->GetSelectedFrameItem(), nullptr);
}

// A static picture and a compound document are refused before anything
// else is looked at; the frame's record stays as it was.
TEST_F(DravFrameItemTest, StaticAndCompoundItemsRefuseActivation) {
  Add(items.NewStaticItem(), 3);
  Add(items.NewKXItem(), 4);
  for (int32_t number : {3, 4}) {
    auto frame = Frame(number);
    const paste_frame::Record before = FrameRecord(number);
    EXPECT_EQ(ActivationError(*frame), CPasteFrameFigure::kErrNotActivatable) << number;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), frame->GetRecord())) << number;
  }
  // A frame whose item is gone cannot be activated.
  auto orphan = Frame(12);
  EXPECT_EQ(ActivationError(*orphan), CPasteFrameFigure::kErrActivationFailed);
}

// The natural size of an embedded object is its stored extent: 1000 x 500
// HIMETRIC is 10 x 5 mm.
TEST_F(DravFrameItemTest, NaturalSizeIsTheItemsExtent) {
  COleUtlItem* object = Add(items.NewEmbedItem(), 5);
  SetOleItemExtent(object, 1000, 500);
  auto frame = Frame(5);
  frame->SetNaturalSize();
  EXPECT_DOUBLE_EQ(doc->GetShapeInfo()->m_width, 10.0);
  EXPECT_DOUBLE_EQ(doc->GetShapeInfo()->m_height, 5.0);
}

}  // namespace
