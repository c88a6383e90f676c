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

// A new folder the source cannot make (its folder is not on the disk)
// comes back as a failure of operation 5 with the folder as its path.
TEST_F(CatalogBrowserRequestsTest, ANewFolderThatCannotBeMadeIsReportedAsAFailure) {
  BwCatalogScript script;
  script.currentFolder = u"C:\\nowhere\\at all";
  BwVdaCatalogLoad(script);
  MakeBrowser(false, false);
  owner_.seen.clear();
  EXPECT_FALSE(browser_->NewFolder());
  Settle();
  const std::vector<catalogtest::Seen> failures = owner_.Of(CATN_FAILURE);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(failures[0].values[0]), 0x80070003u);
  EXPECT_EQ(failures[0].values[1], 5);
  EXPECT_EQ(failures[0].wide, u"C:\\nowhere\\at all");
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

// The clip folders: at most nine taken, a named one shown by its name,
// another by its path; going to an entry hands the source that entry, an
// index beyond them goes nowhere.
TEST_F(CatalogBrowserRequestsTest, ClipFoldersAreShownByNameOrPathAndLeadThere) {
  std::vector<BwCatalogClipFolder> store{{u"仕事", u"C:\\Work"}, {u"", u"C:\\Data"}};
  BwVdaCatalogSetClipFolders(store);
  MakeBrowser(false, false);
  const std::vector<CCatalogBrowser::ClipFolder> folders = browser_->ClipFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].text, u"仕事");
  EXPECT_EQ(folders[0].path, u"C:\\Work");
  EXPECT_EQ(folders[1].text, u"C:\\Data");
  EXPECT_TRUE(browser_->GoToClipFolder(1));
  EXPECT_FALSE(browser_->GoToClipFolder(2));
  EXPECT_FALSE(browser_->GoToClipFolder(-1));
  std::vector<std::u16string> went;
  for (const BwCatalogCall& call : CallsOf(6)) went.push_back(call.text);
  EXPECT_EQ(went, std::vector<std::u16string>{u"C:\\Data"});
  // The store keeps nine.
  std::vector<BwCatalogClipFolder> many;
  for (int i = 0; i < 12; ++i) many.push_back({u"", u"C:\\" + std::u16string(1, static_cast<char16_t>(u'a' + i))});
  BwVdaCatalogSetClipFolders(many);
  EXPECT_EQ(browser_->ClipFolders().size(), 9u);
}

// Requests the browser refuses before the source hears of them: a new
// folder the status flags forbid, registering with nothing selected,
// resuming when no opening waits for a download (the browser keeps what it
// holds itself); the others reach the source by their codes.
TEST_F(CatalogBrowserRequestsTest, RefusedRequestsReachNothingAndTheOthersTheirCodes) {
  BwCatalogScript script;
  script.items = {Item(u"a.bdd", 10, 0, kAll)};
  script.currentFolder = u"C:\\Work";
  BwVdaCatalogLoad(script);
  MakeBrowser(false, false);
  Feed([](ICatalogSink* sink, ICatalogEventSink*) {
    VdaCatalogStatus fields{0x8, 0, 0, nullptr, 0x400};
    VdaObject status = nullptr;
    VdaCreateCatalogStatus(&fields, &status);
    sink->OnStatus(0, status);
    VdaFreeObject(status);
  });
  EXPECT_FALSE(browser_->NewFolder());
  EXPECT_FALSE(browser_->RegisterSelectedInClipFolder());
  EXPECT_FALSE(browser_->Resume(1));
  EXPECT_FALSE(browser_->Resume(0));
  EXPECT_TRUE(browser_->StopWork());
  EXPECT_TRUE(browser_->RegisterCurrentLocation());
  Select({0});
  EXPECT_TRUE(browser_->RegisterSelectedInClipFolder());
  std::vector<int64_t> codes;
  for (const BwCatalogCall& call : CallsOf(19)) codes.push_back(call.args[0]);
  EXPECT_EQ(codes, (std::vector<int64_t>{kCatalogCommandStop, kCatalogCommandRegisterLocation,
                                         kCatalogCommandRegisterItems}));
  EXPECT_EQ(BwVdaCatalogClipFolders(),
            (std::vector<BwCatalogClipFolder>{{u"", u"C:\\Work\\a.bdd"}, {u"", u"C:\\Work"}}));
}

// A list of paths becomes the list's rows, each named by its last part.
TEST_F(CatalogBrowserRequestsTest, PathsBecomeTheListsContent) {
  MakeBrowser(false, false);
  ASSERT_TRUE(browser_->ShowPaths({u"C:\\D\\a.drv", u"C:\\D\\sub\\b.drv", u""}));
  Settle();
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(std::u16string(browser_->Item(0)->columns[1]), u"a.drv");
  EXPECT_EQ(std::u16string(browser_->Item(1)->columns[1]), u"b.drv");
  EXPECT_EQ(CallsOf(25).size(), 1u);
}

}  // namespace
