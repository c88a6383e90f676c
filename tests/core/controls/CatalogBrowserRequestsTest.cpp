// The controller's requests for the file dialogs' commands and what it
// relays from the source: a failed operation reaches the owner as
// CATN_FAILURE with its code, number and path.
#include "CatalogBrowserFixture.h"

namespace {

using catalogtest::BrowserFixture;

constexpr uint32_t kAll = 0x01 | 0x02 | 0x10 | 0x20 | 0x100 | 0x2000 | 0x4000;

class CatalogBrowserRequestsTest : public BrowserFixture {};

// A delete the source refuses: the source reports its failure record
// from its own thread and the owner hears code, operation and path.
TEST_F(CatalogBrowserRequestsTest, AFailedOperationReachesTheOwnerWithItsCodeAndPath) {
  BwCatalogScript script;
  script.items = {Item(u"a.bdd", 10, 0, kAll), Item(u"b.bdd", 10, 0, kAll)};
  script.currentFolder = u"C:\\Work";
  BwVdaCatalogLoad(script);
  BwVdaCatalogFailWith(19, static_cast<HRESULT>(0x80030002), 3);
  MakeBrowser(false, false);
  Select({1});
  Focus(1);
  SetFocus(ListWindow());
  owner_.seen.clear();
  browser_->DeleteItems();
  Settle();
  const std::vector<catalogtest::Seen> failures = owner_.Of(CATN_FAILURE);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(failures[0].values[0]), 0x80030002u);
  EXPECT_EQ(failures[0].values[1], 3);
  EXPECT_EQ(failures[0].wide, u"C:\\Work");
}

// Records that are no failure record, or too short for one, are dropped;
// a record without a path goes on with none, and an operation number
// beyond the source's own is passed on as it came.
TEST_F(CatalogBrowserRequestsTest, OnlyWholeFailureRecordsGoOn) {
  MakeBrowser(false, false);
  VdaObject shortRecord = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagCatalogFailure, 4, &shortRecord), 0);
  Keep(shortRecord);
  VdaObject status = nullptr;
  const VdaCatalogStatus statusFields{0, 0, 0, nullptr, 0};
  ASSERT_EQ(VdaCreateCatalogStatus(&statusFields, &status), 0);
  Keep(status);
  VdaObject bare = nullptr;
  const VdaCatalogFailure bareFields{static_cast<int32_t>(0x800F0025), 9, nullptr};
  ASSERT_EQ(VdaCreateCatalogFailure(&bareFields, &bare), 0);
  Keep(bare);
  owner_.seen.clear();
  Feed([&](ICatalogSink*, ICatalogEventSink* events) {
    events->OnEvent(kCatalogEventFailure, shortRecord, 0);
    events->OnEvent(kCatalogEventFailure, status, 0);
    events->OnEvent(kCatalogEventFailure, nullptr, 0);
    events->OnEvent(kCatalogEventFailure, bare, 0);
  });
  const std::vector<catalogtest::Seen> failures = owner_.Of(CATN_FAILURE);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(failures[0].values[0]), 0x800F0025u);
  EXPECT_EQ(failures[0].values[1], 9);
  EXPECT_EQ(failures[0].values[2], 0);
}

}  // namespace
