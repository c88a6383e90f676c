// OLE items saved with the document's storage and read back into another
// document: the list of items with their frame information, and each
// embedded object and link in its "BWSG_" sub-storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/DravOleItems.h"
#include "OleItemFixture.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItemStorage.h"
#include "shell/OleItemTransfer.h"
#include "ProcessStateGuard.h"
#include "files/StorageErrors.h"
#include "TestSupport.h"
#include "XbwErrorEvents.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "outside/EmbedServer.h"

namespace {

using namespace ole_item_test;

template <class T>
struct StorageTestRef {
  T* p = nullptr;
  StorageTestRef() = default;
  StorageTestRef(const StorageTestRef&) = delete;
  StorageTestRef& operator=(const StorageTestRef&) = delete;
  ~StorageTestRef() {
    if (p) p->Release();
  }
  // The slot is handed out without releasing what it already holds, so each holder is filled once.
  T** Out() { return &p; }
  void** OutVoid() { return reinterpret_cast<void**>(&p); }
  T* operator->() const { return p; }
};

class OleItemStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_));
    // Queued only after the registration succeeded: a failed ASSERT_EQ leaves SetUp, so no revoke
    // is queued for a cookie that was never given out.
    state_.AtEnd([this] { CoRevokeClassObject(cookie_); });
  }
  // The queued lambda reads cookie_ through this, so it has to run while the fixture still exists.
  void TearDown() override { state_.Release(); }

  // A new embedded object of the stand-in server whose server has
  // reported, with its native data.
  static COleUtlItem* NewEmbedded(CDravItemContainer& items, const std::vector<uint8_t>& native) {
    EXPECT_EQ(S_OK, OleUtlCreateNewItem(&items, CLSID_StandInEmbed));
    // The create call returns only an HRESULT, so the new item is picked up as the container's
    // most recent one. Nothing may create another item between the two calls.
    COleUtlItem* item = items.GetMostRecentItem();
    SetOleItemFreshMark(item, 0);
    StorageTestRef<IStandInEmbed> data;
    auto* client = static_cast<COleUtlClientItem*>(item);
    EXPECT_EQ(S_OK, client->GetObject()->QueryInterface(IID_IStandInEmbed, data.OutVoid()));
    EXPECT_EQ(S_OK, data->SetNative(native.data(), static_cast<ULONG>(native.size())));
    return item;
  }

  static std::vector<uint8_t> NativeOf(COleUtlItem* item) {
    auto* client = dynamic_cast<COleUtlClientItem*>(item);
    if (!client || !client->GetObject()) return {};
    StorageTestRef<IStandInEmbed> data;
    if (FAILED(client->GetObject()->QueryInterface(IID_IStandInEmbed, data.OutVoid()))) return {};
    uint8_t bytes[16] = {};
    ULONG size = 0;
    data->GetNative(bytes, sizeof bytes, &size);
    // The reported size is capped at the buffer: an object reporting 20 bytes yields the first 16,
    // not a read past the end.
    return std::vector<uint8_t>(bytes, bytes + std::min<ULONG>(size, sizeof bytes));
  }

  // Each byte of the path becomes one UTF-16 unit, so the temp root and the name are expected to
  // be ASCII.
  static std::u16string FilePath(const char* name) {
    const std::string path = testsupport::TempRoot() + "/" + name;
    return std::u16string(path.begin(), path.end());
  }

  // Declared before state_ and so destroyed after it; the lambda held by the guard can still read
  // it.
  DWORD cookie_ = 0;
  testsupport::ProcessStateGuard state_;
};

TEST_F(OleItemStorage, SubStorageNamesCarryTheItemNumber) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = NewEmbedded(*doc->GetItemContainer(), {1});
  item->SetItemNumber(0x1A);
  char16_t name[kSubStorageNameCapacity + 1] = {};
  GetOleItemSubStorageName(item, name);
  // The item number 0x1A fills the first four digits, 001A. The fields 000C, 0001 and 0 follow it.
  EXPECT_EQ(std::u16string(u"BWSG_001A000C00010"), std::u16string(name));
}

TEST_F(OleItemStorage, AnEmbeddedItemSavedToAFileLoadsIntoANewContainer) {
  const std::u16string path = FilePath("items.bwd");
  const std::vector<uint8_t> native = {7, 0, 0xA5, 3};
  int32_t number = 0;
  int32_t frameKind = 0;
  {
    DocPtr doc = NewDocument();
    CDravItemContainer& items = *doc->GetItemContainer();
    COleUtlItem* item = NewEmbedded(items, native);
    // Width and height differ from each other and from the default of 3000, so swapped or
    // defaulted values would show after the load.
    SetOleItemExtent(item, 4200, 2100);
    // Number and frame kind are noted now, because the item goes with its document at the end of
    // this scope and both are compared after the load.
    number = item->GetItemNumber();
    frameKind = GetOleItemFrameKind(item);
    // A second object whose server has not reported yet still needs its
    // frame fitted, so the save leaves it out.
    COleUtlItem* unfitted = NewEmbedded(items, {9});
    SetOleItemFreshMark(unfitted, 1);
    // Set after the last change to the items and right before the save, the order each save in
    // these tests follows.
    items.SetSaveMarks(1);

    // Declared after the document and so released before it. The exclusive hold on the file has to
    // end with this scope, or StgOpenStorage below could not open it.
    StorageTestRef<IStorage> root;
    ASSERT_EQ(S_OK,
              StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               root.Out()));
    ASSERT_EQ(S_OK, SaveOleItems(&items, root.p));
    EXPECT_EQ(0, items.GetSavingWord());
    // The container records the sub-storage of the item it saved.
    char16_t name[kSubStorageNameCapacity + 1] = {};
    GetOleItemSubStorageName(item, name);
    EXPECT_TRUE(items.IsSubStorageRecorded(name));
    GetOleItemSubStorageName(unfitted, name);
    EXPECT_FALSE(items.IsSubStorageRecorded(name));
    // The docfile was opened without STGM_TRANSACTED, so Commit has no transaction to publish; it
    // flushes the root storage to the file.
    ASSERT_EQ(S_OK, root->Commit(0));
  }

  StorageTestRef<IStorage> root;
  ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                 0, root.Out()));
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  ASSERT_EQ(S_OK, items.LoadItems(root.p));
  // Two objects were made and one is expected here: the unfitted one never reached the file.
  ASSERT_EQ(1u, items.GetItemCount());
  // The lookup uses the number the item had in the first document, so the number has to survive
  // the round trip as well.
  COleUtlItem* loaded = items.FindItemByIndex(number);
  ASSERT_NE(nullptr, loaded);
  EXPECT_NE(nullptr, dynamic_cast<CDravEmbedItem*>(loaded));
  // Loaded, and present only once the document was read.
  EXPECT_TRUE(OleItemHasFlags(loaded, ItemLoaded));
  EXPECT_FALSE(OleItemHasFlags(loaded, ItemPresent));
  // Promotion swaps the two flags: it sets ItemPresent and clears ItemLoaded.
  items.PromoteLoadedItems();
  EXPECT_TRUE(OleItemHasFlags(loaded, ItemPresent));
  EXPECT_FALSE(OleItemHasFlags(loaded, ItemLoaded));

  auto* client = static_cast<COleUtlClientItem*>(loaded);
  ASSERT_NE(nullptr, client->GetObject());
  StorageTestRef<IPersistStorage> persist;
  ASSERT_EQ(S_OK, client->GetObject()->QueryInterface(IID_IPersistStorage, persist.OutVoid()));
  CLSID clsid{};
  // The class is asked of the live object, which shows that the right server was started and not
  // merely that an item record was read.
  ASSERT_EQ(S_OK, persist->GetClassID(&clsid));
  EXPECT_EQ(CLSID_StandInEmbed, clsid);

  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(loaded, &width, &height);
  EXPECT_EQ(4200, width);
  EXPECT_EQ(2100, height);
  EXPECT_EQ(frameKind, GetOleItemFrameInfo(loaded)->frameKind);
  EXPECT_EQ(native, NativeOf(loaded));
  // A later item takes no number an item read back carries.
  EXPECT_GT(items.NewEmbedItem()->GetItemNumber(), number);
}

TEST_F(OleItemStorage, ALinkSavedToAFileLoadsBackNamingItsSourceWithItsOptionAndWhatItShowed) {
  const std::u16string path = FilePath("links.bwd");
  const std::u16string source = WriteObjectFile("links-source.stg", "before");
  int32_t number = 0;
  {
    DocPtr doc = NewDocument();
    CDravItemContainer& items = *doc->GetItemContainer();
    ASSERT_EQ(S_OK, OleUtlCreateLinkFromFile(&items, source.c_str()));
    auto* link = dynamic_cast<CDravLinkItem*>(items.GetMostRecentItem());
    ASSERT_NE(nullptr, link);
    ApplyServerExtentToItem(link);
    // After the load this setting has to come back as kOleUtlUpdateOnCall.
    link->SetAutoUpdate(0);
    number = link->GetItemNumber();
    items.SetSaveMarks(1);
    StorageTestRef<IStorage> root;
    ASSERT_EQ(S_OK,
              StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               root.Out()));
    ASSERT_EQ(S_OK, SaveOleItems(&items, root.p));
    ASSERT_EQ(S_OK, root->Commit(0));
  }
  // The source changes between save and load, so the bytes tell where they came from: "before" can
  // only be what the document's storage kept, and "after" can only come from UpdateLink reading
  // the source again.
  WriteObjectFile("links-source.stg", "after");

  StorageTestRef<IStorage> root;
  ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                 0, root.Out()));
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  ASSERT_EQ(S_OK, items.LoadItems(root.p));
  auto* loaded = dynamic_cast<CDravLinkItem*>(items.FindItemByIndex(number));
  ASSERT_NE(nullptr, loaded);
  std::u16string name;
  // Success is 1 here, while UpdateLink further down answers 0 for it.
  ASSERT_EQ(1, loaded->GetLinkSourceName(CDravLinkItem::kLinkSourceWhole, &name));
  EXPECT_EQ(source, name);
  EXPECT_EQ(kOleUtlUpdateOnCall, loaded->GetUpdateOption());
  EXPECT_EQ(std::vector<uint8_t>({'b', 'e', 'f', 'o', 'r', 'e'}), NativeOf(loaded));
  EXPECT_EQ(0, loaded->UpdateLink());
  EXPECT_EQ(std::vector<uint8_t>({'a', 'f', 't', 'e', 'r'}), NativeOf(loaded));
}

TEST_F(OleItemStorage, AMissingObjectLeavesNoItem) {
  // A null name gives the docfile a temporary file, which STGM_DELETEONRELEASE removes with the
  // last reference. The holder stands outside the first document's scope because the same open
  // storage is loaded from later.
  StorageTestRef<IStorage> root;
  ASSERT_EQ(S_OK,
            StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, root.Out()));
  {
    DocPtr doc = NewDocument();
    CDravItemContainer& items = *doc->GetItemContainer();
    NewEmbedded(items, {1, 2});
    items.SetSaveMarks(1);
    ASSERT_EQ(S_OK, SaveOleItems(&items, root.p));
  }
  // The object's sub-storage goes; the list still names the item.
  StorageTestRef<IEnumSTATSTG> names;
  ASSERT_EQ(S_OK, root->EnumElements(0, nullptr, 0, names.Out()));
  STATSTG stat{};
  std::u16string sub;
  while (names->Next(1, &stat, nullptr) == S_OK) {
    // One item was saved, so the one sub-storage met here is its own. Streams in the root are
    // passed over.
    if (stat.type == STGTY_STORAGE) sub = stat.pwcsName;
    // The enumerator allocates each name with the COM allocator and the caller frees it; sub has
    // its own copy by then.
    CoTaskMemFree(stat.pwcsName);
  }
  // A search from the back limited to position 0 is a starts-with test. It also fails on an empty
  // name, so DestroyElement is not reached when no sub-storage was found.
  ASSERT_EQ(0u, sub.rfind(u"BWSG_", 0));
  ASSERT_EQ(S_OK, root->DestroyElement(sub.c_str()));

  // The item goes, with its error reported; the load itself goes through.
  DocPtr doc = NewDocument();
  // Has to listen before the load, because the missing object is reported as an event and
  // LoadItems still returns S_OK.
  XbwErrorEvents events(doc.get());
  CDravItemContainer& items = *doc->GetItemContainer();
  EXPECT_EQ(S_OK, items.LoadItems(root.p));
  EXPECT_EQ(0u, items.GetItemCount());
  // Exactly one event is expected, pairing the storage error with the code MapStorageError gives
  // for it.
  EXPECT_EQ((std::vector<std::pair<LONG, LONG>>{
                {STG_E_FILENOTFOUND, MapStorageError(STG_E_FILENOTFOUND)}}),
            events.Errors());
}

}  // namespace
