// The host's figure hook: the figures asked for land on the first normal
// page (or the normal page named) of the next page set a view is opened
// on, once, and the page is told until its store goes.
#include <gtest/gtest.h>

#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using fdmtest::Line;
using fdmtest::Polyline;

constexpr int kSampleSlots = 4;
constexpr int kSampleBackgroundPages = 2;

// A store with one page set of kSampleSlots slots, kSampleBackgroundPages of them
// background pages.
struct StoreWithPages {
  StoreWithPages() {
    store = FdmCreateStore();
    EXPECT_EQ(FdmCreatePageSet(store, &pageSet, kSampleSlots, kSampleBackgroundPages), 1);
  }
  ~StoreWithPages() {
    FdmRefreshPageInfo(store, &pageSet);
    for (uint32_t block : pageSet.blocks) MiscBlockFree(block);
    FdmDestroyStore(store);
  }
  std::vector<uint8_t> Figure(int page, int n) const {
    int kind = 0, size = 0;
    EXPECT_EQ(FdmGetFigureInfo(store, &pageSet, page, n, &kind, &size), 1);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    EXPECT_EQ(
        FdmReadPageFigure(store, &pageSet, page, n, bytes.data(), size, FDM_PART_WHOLE, nullptr),
        size);
    return bytes;
  }
  HFDM store = nullptr;
  FDMPAGESET pageSet{};
};

TEST(FdmSample, AskedFiguresLandOnTheFirstNormalPageOfTheNextViewOnce) {
  const std::vector<uint8_t> line = Line(-16000, -16000, -15000, -15500, 40).bytes;
  const std::vector<uint8_t> box =
      Polyline({{-14000, -14000}, {-12000, -14000}, {-12000, -13000}, {-14000, -14000}}).bytes;
  HFDM store = nullptr;
  FDMPAGESET pageSet{};
  int page = 0;
  {
    StoreWithPages pages;
    BwFdmPutFiguresOnNextView({line, box});
    const int view = FdmOpenView(pages.store, &pages.pageSet);
    ASSERT_NE(view, 0);
    const int firstNormal = kSampleBackgroundPages + 1;
    EXPECT_EQ(FdmGetFigureCount(pages.store, &pages.pageSet, firstNormal), 2);
    // The store's own bounds fields aside, the records are those given.
    EXPECT_EQ(pages.Figure(firstNormal, 0), line);
    EXPECT_EQ(pages.Figure(firstNormal, 1).size(), box.size());
    ASSERT_TRUE(BwFdmSamplePage(&store, &pageSet, &page));
    EXPECT_EQ(store, pages.store);
    EXPECT_EQ(page, firstNormal);
    EXPECT_EQ(FdmGetFigureCount(store, &pageSet, page), 2);

    // Once: the next view puts nothing.
    FdmCloseView(pages.store, view);
    const int again = FdmOpenView(pages.store, &pages.pageSet);
    EXPECT_EQ(FdmGetFigureCount(pages.store, &pages.pageSet, firstNormal), 2);
    FdmCloseView(pages.store, again);
  }
  // The store is gone: so is the page.
  EXPECT_FALSE(BwFdmSamplePage(&store, &pageSet, &page));
}

// A later normal page named gets the figures, the first none; a page the
// set has no slot for, or no normal page at all, gets nothing and no page
// is told.
TEST(FdmSample, AskedFiguresLandOnTheNormalPageNamedOrNowhere) {
  const std::vector<uint8_t> line = Line(-16000, -16000, -15000, -15500, 40).bytes;
  struct Case {
    int normalPage;
    bool lands;
  };
  for (const Case& c : {Case{2, true}, Case{kSampleSlots, false}, Case{0, false}}) {
    SCOPED_TRACE(c.normalPage);
    StoreWithPages pages;
    BwFdmPutFiguresOnNextView({line}, c.normalPage);
    const int view = FdmOpenView(pages.store, &pages.pageSet);
    ASSERT_NE(view, 0);
    int figures = 0;
    for (int slot = 0; slot < kSampleSlots + 1; ++slot) {
      const int count = FdmGetFigureCount(pages.store, &pages.pageSet, slot);
      if (count > 0) figures += count;
    }
    HFDM store = nullptr;
    FDMPAGESET pageSet{};
    int page = 0;
    EXPECT_EQ(BwFdmSamplePage(&store, &pageSet, &page), c.lands);
    if (c.lands) {
      EXPECT_EQ(page, kSampleBackgroundPages + c.normalPage);
      EXPECT_EQ(FdmGetFigureCount(pages.store, &pages.pageSet, page), 1);
      EXPECT_EQ(pages.Figure(page, 0), line);
      EXPECT_EQ(figures, 1) << "the first normal page gets nothing";
    } else {
      EXPECT_EQ(figures, 0);
    }
    FdmCloseView(pages.store, view);
  }
}

// The sample's page is told as the caller's figures' page is: its five
// figures on the first normal page, until the store goes.
TEST(FdmSample, TheSamplesPageIsToldUntilItsStoreGoes) {
  HFDM store = nullptr;
  FDMPAGESET pageSet{};
  int page = 0;
  {
    StoreWithPages pages;
    BwFdmPutSampleOnNextView();
    const int view = FdmOpenView(pages.store, &pages.pageSet);
    ASSERT_NE(view, 0);
    ASSERT_TRUE(BwFdmSamplePage(&store, &pageSet, &page));
    EXPECT_EQ(store, pages.store);
    EXPECT_EQ(page, kSampleBackgroundPages + 1);
    EXPECT_EQ(FdmGetFigureCount(store, &pageSet, page), 5);
    FdmCloseView(pages.store, view);
  }
  EXPECT_FALSE(BwFdmSamplePage(&store, &pageSet, &page));
}

}  // namespace
