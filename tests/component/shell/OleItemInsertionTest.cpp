// Inserting a new object of a class into a document's item container: the
// test server is a class of this process registered under its ProgIDs.
#include <gtest/gtest.h>

#include "OleItemFixture.h"
#include "com/ComApi.h"
#include "win/Registry.h"

namespace {

using namespace ole_item_test;

constexpr CLSID kServerClass = com::MakeGuid("5A1B2C3D-0000-4000-8000-00000000A057");

// The test server's objects report an extent of 4000 x 2000.
class ExtentObject : public StandInObject {
 public:
  ExtentObject() : StandInObject([] {}) {}
  HRESULT GetExtent(DWORD, SIZE* size) override {
    *size = SIZE{4000, 2000};
    return S_OK;
  }
};

class ServerFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    ++created;
    auto* made = new ExtentObject;
    const HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  int created = 0;
};

void SetDefault(const char16_t* path, const char16_t* value) {
  ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, path, REG_SZ, value, 0), ERROR_SUCCESS);
}

class OleItemInsertion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    factory = new ServerFactory;
    ASSERT_EQ(CoRegisterClassObject(kServerClass, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
              S_OK);
    // The test server, and a class claiming a later version of the
    // component's own document.
    SetDefault(u"BW.TestServer.1\\CLSID", u"{5A1B2C3D-0000-4000-8000-00000000A057}");
    SetDefault(u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}\\ProgID", u"BW.TestServer.1");
    SetDefault(u"DRAVIK.Document.10\\CLSID", u"{5A1B2C3D-0000-4000-8000-00000000A057}");
  }
  void TearDown() override {
    CoRevokeClassObject(cookie);
    factory->Release();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"BW.TestServer.1");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"DRAVIK.Document.10");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}");
    CoUninitialize();
  }
  ServerFactory* factory = nullptr;
  DWORD cookie = 0;
};

TEST_F(OleItemInsertion, NewObjectOfAClassBecomesAFreshEmbeddedItemWithTheServersExtent) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.InsertNewObject(u"BW.TestServer.1", 0, nullptr, 0, nullptr, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(factory->created, 1);
  EXPECT_EQ(GetOleItemKind(item), OleItemKindEmbed);
  EXPECT_EQ(GetOleItemProgID(item), u"BW.TestServer.1");
  EXPECT_EQ(GetOleItemFreshMark(item), 1);
  EXPECT_EQ(OleItemHasFlags(item, ItemAdded), 1);
  EXPECT_EQ(items.GetMostRecentItem(), item);
  EXPECT_EQ(items.GetChangedMark(), 1);
  int32_t width = 0;
  int32_t height = 0;
  GetOleItemExtent(item, &width, &height);
  EXPECT_EQ(width, 4000);
  EXPECT_EQ(height, 2000);
  EXPECT_EQ(item->Position().right - item->Position().left, 4000);
}

// Showing the new object needs a pane: without one the insertion fails and
// leaves no item behind for the next commit to make present.
TEST_F(OleItemInsertion, AShownObjectWithoutAPaneLeavesNoItem) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  const size_t count = items.GetItemCount();
  EXPECT_EQ(items.InsertNewObject(u"BW.TestServer.1", 0, nullptr, 0, nullptr, 1), nullptr);
  EXPECT_EQ(factory->created, 1);
  EXPECT_EQ(items.GetItemCount(), count);
  EXPECT_EQ(items.GetMostRecentItem(), nullptr);
}

TEST_F(OleItemInsertion, ComponentsOwnDocumentClassesAndUnknownClassesAreRefused) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  const size_t count = items.GetItemCount();
  // Only the first 13 characters count: another version is refused too.
  EXPECT_EQ(items.InsertNewObject(u"DRAVIK.Document.10", 0, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(items.InsertNewObject(u"BW.NoSuchServer.1", 0, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(factory->created, 0);
  EXPECT_EQ(items.GetItemCount(), count);
  struct Case {
    const char16_t* progId;
    bool own;
  };
  const Case cases[] = {{u"DRAVIK.Document.9", true}, {u"DRAVIK.Document.1", true},
                        {u"DRAV.Document.3", true},   {u"DRAV.Document.77", true},
                        {u"DRAVIK.Docu", false},      {u"BW.TestServer.1", false},
                        {u"dravik.Document.9", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.own);
    EXPECT_EQ(IsOwnDocumentProgID(c.progId), c.own);
  }
}

}  // namespace

namespace {

TEST_F(OleItemInsertion, ControlOfARegisteredClassIsMadeAndOneThatCannotBeMadeLeavesNoItem) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  const size_t count = items.GetItemCount();
  EXPECT_EQ(items.CreateControlItem(CLSID{}), E_INVALIDARG);
  EXPECT_EQ(items.CreateControlItem(com::MakeGuid("5A1B2C3D-0000-4000-8000-0000000000FF")),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(items.InsertControl(u"BW.NoSuchControl.1", 0), nullptr);
  EXPECT_EQ(items.GetItemCount(), count);

  COleUtlItem* control = items.InsertControl(u"BW.TestServer.1", 0);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetOleItemKind(control), OleItemKindControl);
  EXPECT_EQ(OleItemHasFlags(control, ItemAdded), 1);
  EXPECT_EQ(items.GetItemCount(), count + 1);
  int32_t width = 0;
  GetOleItemExtent(control, &width, nullptr);
  EXPECT_EQ(width, 4000);
}

}  // namespace
