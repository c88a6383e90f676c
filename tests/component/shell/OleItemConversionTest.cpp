// Converting an embedded object to another class and activating it as
// another class, against the stand-in server registered under a second
// class that reads the first's data (and under a standard static class).
#include <gtest/gtest.h>

#include <string>

#include "shell/DravOleItems.h"
#include "shell/OleItemConversion.h"
#include "OleItemFixture.h"
#include "ProcessStateGuard.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "win/Registry.h"

namespace {

using namespace ole_item_test;

constexpr CLSID kNextClass = com::MakeGuid("5B1E4C20-7A3D-4E11-9C51-2F0A6B7D8E77");
constexpr char16_t kNextProgId[] = u"BW.StandInNext.1";
constexpr CLSID kStaticMetafile = com::MakeGuid("00000315-0000-0000-C000-000000000046");

class OleItemConversion : public ::testing::Test {
 protected:
  // Each undo step is queued as soon as its registration succeeds, so an assertion that fails
  // further down still leaves the earlier ones to be revoked in TearDown.
  void SetUp() override {
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&first_));
    state_.AtEnd([this] { CoRevokeClassObject(first_); });
    ASSERT_EQ(S_OK, RegisterStandInEmbedServerAs(kNextClass, &next_));
    state_.AtEnd([this] { CoRevokeClassObject(next_); });
    const std::u16string guid = com::GuidToString(kNextClass);
    // The string is captured by value because the local is gone when the step runs. Queuing it
    // before the writes also covers a setup that stops between the two keys.
    state_.AtEnd([guid] {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, kNextProgId);
      RegDeleteTreeW(HKEY_CLASSES_ROOT, (u"CLSID\\" + guid).c_str());
    });
    // The two entries serve opposite directions: the first leads from the ProgID to the class, the
    // second from the class back to the name an item reports.
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, std::u16string(kNextProgId) + u"\\CLSID",
                                    nullptr, guid));
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u"CLSID\\" + guid + u"\\ProgID", nullptr,
                                    kNextProgId));
    // A conversion the test made treats the first class as the next one.
    state_.AtEnd([] { CoTreatAsClass(CLSID_StandInEmbed, CLSID{}); });
  }
  // The queued steps read fixture members such as the cookies, so they run here, while the fixture
  // is still whole.
  void TearDown() override { state_.Release(); }

  // A new embedded object of the first server holding the text.
  COleUtlItem* NewEmbedded(const char* native) {
    CDravItemContainer& items = *doc_->GetItemContainer();
    EXPECT_EQ(S_OK, OleUtlCreateNewItem(&items, CLSID_StandInEmbed));
    COleUtlItem* item = items.GetMostRecentItem();
    IStandInEmbed* server = nullptr;
    static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
        IID_IStandInEmbed, reinterpret_cast<void**>(&server));
    // The length leaves out the terminating zero, so NativeOf gives back exactly the text passed
    // in.
    server->SetNative(reinterpret_cast<const uint8_t*>(native), std::strlen(native));
    server->Release();
    return item;
  }
  static CLSID ClassOf(COleUtlItem* item) {
    return OleUtlGetItemClsid(static_cast<COleUtlClientItem*>(item));
  }

  DocPtr doc_ = NewDocument();
  DWORD first_ = 0;
  DWORD next_ = 0;
  testsupport::ProcessStateGuard state_;
};

TEST_F(OleItemConversion, ConvertingToAProgIdGivesTheItemAnObjectOfThatClassWithItsData) {
  COleUtlItem* item = NewEmbedded("kept");
  ASSERT_EQ(1, ConvertOleItem(item, kNextProgId));
  // All three must change together: the object's class, the item's ProgID text and the data, which
  // has to survive the move to the new object.
  EXPECT_EQ(kNextClass, ClassOf(item));
  EXPECT_EQ(std::u16string(kNextProgId), static_cast<COleUtlClientItem*>(item)->GetProgIDText());
  EXPECT_EQ("kept", NativeOf(item));
  // Already of that class: nothing to do, and still 1.
  EXPECT_EQ(1, ConvertOleItem(item, kNextProgId));
  EXPECT_EQ("kept", NativeOf(item));
}

TEST_F(OleItemConversion, OnlyTheLeadingCharactersOfAStaticClassNameCount) {
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, RegisterStandInEmbedServerAs(kStaticMetafile, &cookie));
  COleUtlItem* item = NewEmbedded("picture");
  // The words after StaticMetafile are ignored, so this name still selects the static metafile
  // class registered above.
  EXPECT_EQ(1, ConvertOleItem(item, u"StaticMetafile of any kind"));
  EXPECT_EQ(kStaticMetafile, ClassOf(item));
  EXPECT_EQ("picture", NativeOf(item));
  // This registration is not queued in the fixture. Only EXPECT checks stand in between, so a
  // failed one still reaches the revoke.
  CoRevokeClassObject(cookie);
}

TEST_F(OleItemConversion, ConversionsThatCannotBeMadeChangeNothing) {
  COleUtlItem* item = NewEmbedded("same");
  CDravItemContainer& items = *doc_->GetItemContainer();
  COleUtlItem* picture = items.NewStaticItem();
  // Three rows fail on the item or a null argument, two on the class: one name resolves to
  // nothing, the other names a static class for which no server is registered.
  const struct {
    const char* what;
    COleUtlItem* item;
    const char16_t* name;
  } cases[] = {
      {"not an embedded item", picture, kNextProgId},
      {"no item", nullptr, kNextProgId},
      {"no name", item, nullptr},
      {"a name of no class", item, u"BW.NoSuchServer.1"},
      {"a static class without a server", item, u"StaticDib"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(0, ConvertOleItem(c.item, c.name));
    EXPECT_EQ(0, ActivateOleItemAs(c.item, c.name));
    // The embedded item is checked in every row, also when the call was made on another item or on
    // none.
    EXPECT_EQ(CLSID_StandInEmbed, ClassOf(item));
    EXPECT_EQ("same", NativeOf(item));
  }
  CLSID treatAs{};
  // S_FALSE means that no TreatAs entry exists, so the refused activations left nothing in the
  // registry either.
  EXPECT_EQ(S_FALSE, CoGetTreatAsClass(CLSID_StandInEmbed, &treatAs));
}

TEST_F(OleItemConversion, ActivatingAsAnotherClassTreatsTheOldClassAsItInTheRegistry) {
  COleUtlItem* item = NewEmbedded("treated");
  ASSERT_EQ(1, ActivateOleItemAs(item, kNextProgId));
  EXPECT_EQ(win::RegReadString(HKEY_CLASSES_ROOT,
                               u"CLSID\\" + com::GuidToString(CLSID_StandInEmbed) + u"\\TreatAs"),
            com::GuidToString(kNextClass));
  EXPECT_EQ(kNextClass, ClassOf(item));
  EXPECT_EQ("treated", NativeOf(item));
  // New objects of the old class are made by the new one as well.
  COleUtlItem* later = NewEmbedded("later");
  // The item was created with the old class id, and COM followed the TreatAs entry. The entry
  // affects every later creation of that class, so SetUp queues its removal.
  EXPECT_EQ(kNextClass, ClassOf(later));
  EXPECT_EQ(1, ActivateOleItemAs(item, kNextProgId));
}

}  // namespace
