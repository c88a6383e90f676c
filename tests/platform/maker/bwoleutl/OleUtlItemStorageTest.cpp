// The library's storage calls for client items: the item's own storage in
// memory, copying a sub-storage into it, making the item's object from it,
// and whether the item has changes to save. The stand-in embedding server
// plays the object.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bwoleutl/OleUtlItemStorage.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/Persist.h"
#include "outside/EmbedServer.h"

namespace oleutl_item_storage_test {

// Owns one reference and releases it at the end of its scope, so a failed ASSERT that leaves a
// test early still gives the interface back. Copying is deleted because two holders of the same
// pointer would release it twice.
template <typename Interface>
struct ItemStorageRef {
  Interface* p = nullptr;
  ItemStorageRef() = default;
  ItemStorageRef(const ItemStorageRef&) = delete;
  ItemStorageRef& operator=(const ItemStorageRef&) = delete;
  ~ItemStorageRef() {
    if (p) p->Release();
  }
  // For calls that return an interface through void**. Whatever p held before is overwritten
  // without a release, so pass this only while p is null.
  void** Out() { return reinterpret_cast<void**>(&p); }
};

class OleUtlItemStorage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_)); }
  void TearDown() override { CoRevokeClassObject(cookie_); }

  // A storage in memory holding a stand-in object with the native bytes
  // and the extent, saved without its class.
  static IStorage* StorageHolding(const std::vector<uint8_t>& native, SIZE extent) {
    IStorage* storage = nullptr;
    // The caller owns the reference this call yields. The tests put it into the p of an
    // ItemStorageRef, which releases it.
    EXPECT_EQ(S_OK, StgCreateDocfile(
                        nullptr,
                        STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                        0, &storage));
    ItemStorageRef<IStandInEmbed> object;
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_StandInEmbed, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IStandInEmbed, object.Out()));
    object.p->SetNative(native.data(), static_cast<ULONG>(native.size()));
    ItemStorageRef<IOleObject> ole;
    object.p->QueryInterface(IID_IOleObject, ole.Out());
    ole.p->SetExtent(DVASPECT_CONTENT, &extent);
    ItemStorageRef<IPersistStorage> persist;
    object.p->QueryInterface(IID_IPersistStorage, persist.Out());
    // FALSE says that this is not the storage the object was loaded from, which is true of an
    // object that was only just created.
    EXPECT_EQ(S_OK, persist.p->Save(storage, FALSE));
    return storage;
  }

  // Gives an empty vector when the item has no object or the object lacks IStandInEmbed, so a
  // comparison with expected bytes fails instead of crashing.
  static std::vector<uint8_t> NativeOf(const COleUtlClientItem& item) {
    ItemStorageRef<IStandInEmbed> object;
    if (!item.GetObject() ||
        FAILED(item.GetObject()->QueryInterface(IID_IStandInEmbed, object.Out()))) {
      return {};
    }
    uint8_t bytes[16] = {};
    ULONG size = 0;
    object.p->GetNative(bytes, sizeof bytes, &size);
    // The reported size is capped at the 16 bytes of the buffer, so the end iterator stays inside
    // it whatever GetNative answers.
    return std::vector<uint8_t>(bytes, bytes + std::min<ULONG>(size, sizeof bytes));
  }

  DWORD cookie_ = 0;
};

TEST_F(OleUtlItemStorage, AnItemMadeFromACopyOfASubStorageHoldsItsObjectAndItsOwnCopy) {
  const std::vector<uint8_t> native = {3, 1, 4, 1, 5};
  ItemStorageRef<IStorage> sub;
  sub.p = StorageHolding(native, SIZE{2500, 1250});
  COleUtlOcxItem item;
  // An item without its own storage refuses both calls, each in its own way: the copy answers 0
  // and the creation E_UNEXPECTED.
  EXPECT_EQ(0, OleUtlCopyToItemStorage(&item, sub.p));
  EXPECT_EQ(E_UNEXPECTED, OleUtlCreateItemFromStorage(&item, CLSID_StandInEmbed));

  ASSERT_EQ(S_OK, OleUtlMakeItemStorage(&item));
  ASSERT_NE(nullptr, item.GetStorage());
  EXPECT_EQ(0, OleUtlCopyToItemStorage(&item, nullptr));
  ASSERT_EQ(1, OleUtlCopyToItemStorage(&item, sub.p));
  // The copy stands on its own: the sub-storage may go.
  sub.p->Release();
  // Cleared because the reference was released by hand; the holder's destructor would otherwise
  // release it a second time.
  sub.p = nullptr;

  ASSERT_EQ(S_OK, OleUtlCreateItemFromStorage(&item, CLSID_StandInEmbed));
  EXPECT_EQ(native, NativeOf(item));
  int32_t width = 0;
  int32_t height = 0;
  // The extent travelled with the object: 2500 by 1250 was set before the save in StorageHolding
  // and comes back from the object made out of the copy.
  item.GetServerExtent(&width, &height);
  EXPECT_EQ(2500, width);
  EXPECT_EQ(1250, height);
}

TEST_F(OleUtlItemStorage, AClassThatCannotBeMadeOrReadLeavesTheItemsObject) {
  ItemStorageRef<IStorage> sub;
  sub.p = StorageHolding({9}, SIZE{10, 10});
  COleUtlOcxItem item;
  ASSERT_EQ(S_OK, OleUtlMakeItemStorage(&item));
  // An empty own storage holds nothing the object could read.
  EXPECT_TRUE(FAILED(OleUtlCreateItemFromStorage(&item, CLSID_StandInEmbed)));
  EXPECT_EQ(nullptr, item.GetObject());
  // With a readable object in the item's storage, the next failure can only come from the class,
  // which nobody registered.
  ASSERT_EQ(1, OleUtlCopyToItemStorage(&item, sub.p));
  const CLSID unknown = com::MakeGuid("0F0E0D0C-0B0A-0908-0706-050403020100");
  EXPECT_TRUE(FAILED(OleUtlCreateItemFromStorage(&item, unknown)));
  EXPECT_EQ(nullptr, item.GetObject());
}

TEST_F(OleUtlItemStorage, AnItemNeedsSavingWhileItsWordOrItsObjectSaysSo) {
  ItemStorageRef<IStorage> sub;
  sub.p = StorageHolding({1, 2}, SIZE{10, 10});
  COleUtlOcxItem item;
  // A new item has no object to ask and a zero dirty word, so the answer is 0.
  EXPECT_EQ(0, OleUtlItemNeedsSaving(&item));
  item.SetDirtyWord(1);
  EXPECT_EQ(1, OleUtlItemNeedsSaving(&item));
  item.SetDirtyWord(0);
  ASSERT_EQ(S_OK, OleUtlMakeItemStorage(&item));
  ASSERT_EQ(1, OleUtlCopyToItemStorage(&item, sub.p));
  ASSERT_EQ(S_OK, OleUtlCreateItemFromStorage(&item, CLSID_StandInEmbed));
  // Just loaded: nothing to save.
  EXPECT_EQ(0, OleUtlItemNeedsSaving(&item));
  ItemStorageRef<IStandInEmbed> object;
  ASSERT_EQ(S_OK, item.GetObject()->QueryInterface(IID_IStandInEmbed, object.Out()));
  // The item's own word is still 0 here, so the 1 expected below has to come from the object,
  // whose native data has changed since it was loaded.
  const uint8_t changed[] = {7};
  ASSERT_EQ(S_OK, object.p->SetNative(changed, sizeof changed));
  EXPECT_EQ(1, OleUtlItemNeedsSaving(&item));
}

}  // namespace oleutl_item_storage_test
