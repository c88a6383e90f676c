// The library's item list: numbering, the most recent item, deleting and
// removing items, and the items' part of a stream.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "bwoleutl/OleUtlItemContainer.h"
#include "com/Storage.h"

namespace {

TEST(OleUtlItemContainer, NumbersItemsAndForgetsADeletedRecentItem) {
  COleUtlItemContainer container(nullptr);
  COleUtlItem* first = OleUtlAddItem(&container, std::make_unique<COleUtlEmbedItem>());
  COleUtlItem* second = OleUtlAddItem(&container, std::make_unique<COleUtlStaticItem>());
  EXPECT_EQ(first->GetItemNumber(), 1);
  EXPECT_EQ(second->GetItemNumber(), 2);
  EXPECT_EQ(first->GetContainer(), &container);
  EXPECT_EQ(container.GetMostRecentItem(), second);
  EXPECT_EQ(container.GetItemList(), (std::vector<COleUtlItem*>{first, second}));

  OleUtlDeleteItem(second, 1);
  EXPECT_EQ(container.GetMostRecentItem(), nullptr);
  EXPECT_EQ(container.GetItemList(), std::vector<COleUtlItem*>{first});
  // Numbers are not given twice.
  EXPECT_EQ(OleUtlAddItem(&container, std::make_unique<COleUtlKXItem>())->GetItemNumber(), 3);
}

TEST(OleUtlItemContainer, RemovedItemsLeaveTheListButStayAlive) {
  COleUtlItemContainer container(nullptr);
  COleUtlItem* item = OleUtlAddItem(&container, std::make_unique<COleUtlLinkItem>());
  OleUtlRemoveItem(item);
  EXPECT_FALSE(container.Contains(item));
  EXPECT_EQ(container.GetItemCount(), 0u);
  // Still a live object until the container goes.
  EXPECT_EQ(item->GetOleType(), kOleUtlTypeLink);
  OleUtlDeleteItem(item, 1);
  EXPECT_EQ(item->GetOleType(), kOleUtlTypeLink);
}

// A client item that records the state changes it hears of, with the
// state it still had.
class StateRecordingItem final : public COleUtlEmbedItem {
 public:
  void OnChange(int notification, int32_t value) override {
    if (notification == kOleUtlChangedState) heard.emplace_back(value, GetState());
  }
  std::vector<std::pair<int32_t, int>> heard;
};

TEST(OleUtlItemContainer, TheItemStateMessageMovesTheNumberedClientItem) {
  COleUtlItemContainer container(nullptr);
  OleUtlAddItem(&container, std::make_unique<COleUtlStaticItem>());
  auto* item = static_cast<StateRecordingItem*>(
      OleUtlAddItem(&container, std::make_unique<StateRecordingItem>()));
  ASSERT_EQ(item->GetItemNumber(), 2);
  EXPECT_EQ(OleUtlChangeItemState(&container, 2, kOleUtlStateInPlaceActive), 1);
  EXPECT_EQ(item->GetState(), kOleUtlStateInPlaceActive);
  EXPECT_EQ(
      item->heard,
      (std::vector<std::pair<int32_t, int>>{{kOleUtlStateInPlaceActive, kOleUtlStateLoaded}}));
  // An unknown number, an item that is no client item, a state that is
  // none of the four and no container change nothing.
  EXPECT_EQ(OleUtlChangeItemState(&container, 3, kOleUtlStateOpen), 0);
  EXPECT_EQ(OleUtlChangeItemState(&container, 1, kOleUtlStateOpen), 0);
  EXPECT_EQ(OleUtlChangeItemState(&container, 2, 40), 0);
  EXPECT_EQ(OleUtlChangeItemState(nullptr, 2, kOleUtlStateOpen), 0);
  EXPECT_EQ(item->GetState(), kOleUtlStateInPlaceActive);
  EXPECT_EQ(item->heard.size(), 1u);
}

TEST(OleUtlItemContainer, ItemsLibraryPartRoundTripsAndRefusesShortStreams) {
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  COleUtlEmbedItem written;
  written.SetProgIDText(u"BW.Chart.1");
  written.Position() = RECT{1, 2, 3, 4};
  written.SetServerExtent(500, 600);
  written.SetDrawAspect(kOleUtlAspectIcon);
  ASSERT_EQ(written.SaveLibraryPart(stream), S_OK);
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  COleUtlEmbedItem read;
  ASSERT_EQ(read.LoadLibraryPart(stream), S_OK);
  EXPECT_EQ(read.GetProgIDText(), u"BW.Chart.1");
  EXPECT_EQ(read.Position().bottom, 4);
  EXPECT_EQ(read.GetDrawAspect(), kOleUtlAspectIcon);
  int32_t width = 0;
  read.GetServerExtent(&width, nullptr);
  EXPECT_EQ(width, 500);

  // A ProgID count past any class name is a damaged stream.
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  COleUtlItem plain(kOleUtlTypeWordObject, kOleUtlTypeEmbed);
  ASSERT_EQ(plain.SaveLibraryPart(stream), S_OK);
  ASSERT_EQ(OleUtlWriteU32(stream, 100000), S_OK);
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  COleUtlEmbedItem damaged;
  EXPECT_EQ(damaged.LoadLibraryPart(stream), STG_E_READFAULT);
  EXPECT_TRUE(damaged.GetProgIDText().empty());
  stream->Release();
}

}  // namespace
