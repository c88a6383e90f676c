// Inserting a new object of a class into a document's item container: the
// test server is a class of this process registered under its ProgIDs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "IconFile.h"
#include "shell/OleItemFilePath.h"
#include "OleItemFixture.h"
#include "shell/OleItemIcons.h"
#include "ProcessStateGuard.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "com/ComApi.h"
#include "win/Registry.h"
#include "win/Image.h"

namespace {

using namespace ole_item_test;

// The registry paths in SetUp, its cleanup and the icon tests spell this GUID out again as text.
// Change it here and those strings must change too, or the ProgIDs lead to a class for which no
// factory is registered.
constexpr CLSID kServerClass = com::MakeGuid("5A1B2C3D-0000-4000-8000-00000000A057");

// The test server's objects report an extent of 4000 x 2000.
class ExtentObject : public StandInObject {
 public:
  ExtentObject() : StandInObject([] {}) {}
  // Ignores the aspect argument, so content and icon requests get the same extent.
  HRESULT GetExtent(DWORD, SIZE* size) override {
    *size = SIZE{4000, 2000};
    return S_OK;
  }
};

// Counts the objects it hands out, which lets a test tell an insertion refused before creation
// (created stays 0) from one that fails after the object was made (created is 1).
class ServerFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    // Counted before QueryInterface, so an object that lacks the requested interface still shows
    // up as a creation.
    ++created;
    auto* made = new ExtentObject;
    const HRESULT hr = made->QueryInterface(iid, object);
    // Drops the creation reference: on success the caller holds the remaining one, and on a failed
    // QueryInterface this call destroys the object.
    made->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  int created = 0;
};

// Writes the unnamed value of the key and creates the key when it does not exist, so callers need
// no separate create step. A failing ASSERT leaves this helper but not the calling test, which
// goes on with the failure recorded.
void SetDefault(const char16_t* path, const char16_t* value) {
  ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, path, REG_SZ, value, 0), ERROR_SUCCESS);
}

class OleItemInsertion : public ::testing::Test {
 protected:
  // Cleanups are queued next to the step they undo, and the one for the registry before the first
  // key is written. If an ASSERT stops SetUp halfway, googletest still calls TearDown, and what
  // was done so far has its cleanup in place.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
    // The test server, and a class claiming a later version of the
    // component's own document.
    state_.AtEnd([] {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, u"BW.TestServer.1");
      RegDeleteTreeW(HKEY_CLASSES_ROOT, u"DRAVIK.Document.10");
      // Removes the subkeys as well, so the DefaultIcon key that some tests add needs no cleanup
      // of its own.
      RegDeleteTreeW(HKEY_CLASSES_ROOT, u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}");
    });
    // The fixture keeps this creation reference until the end, so that tests can read
    // factory->created whatever COM does with its own reference.
    factory = new ServerFactory;
    state_.AtEnd([this] { factory->Release(); });
    // REGCLS_MULTIPLEUSE lets one registration serve repeated activations; the icon test creates
    // several objects in a row from it.
    ASSERT_EQ(CoRegisterClassObject(kServerClass, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
              S_OK);
    state_.AtEnd([this] { CoRevokeClassObject(cookie); });
    SetDefault(u"BW.TestServer.1\\CLSID", u"{5A1B2C3D-0000-4000-8000-00000000A057}");
    SetDefault(u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}\\ProgID", u"BW.TestServer.1");
    // Points the component's own kind of ProgID at a server that works. A refusal of this ProgID
    // must then come from its name, not from a class that cannot be created.
    SetDefault(u"DRAVIK.Document.10\\CLSID", u"{5A1B2C3D-0000-4000-8000-00000000A057}");
  }
  // The cleanups capture this, so they are released here while the fixture's members still exist.
  // Each test's DocPtr is a local of the test body and is destroyed before this runs.
  void TearDown() override { state_.Release(); }
  ServerFactory* factory = nullptr;
  // Filled by CoRegisterClassObject and needed again to revoke the class.
  DWORD cookie = 0;
  testsupport::ProcessStateGuard state_;
};

TEST_F(OleItemInsertion, NewObjectOfAClassBecomesAFreshEmbeddedItemWithTheServersExtent) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  // After the ProgID come the icon switch, icon file, icon index, label and the switch for showing
  // the object at once; here they are all off.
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
  // The item's rectangle takes its width straight from the reported extent of 4000, without a unit
  // conversion.
  EXPECT_EQ(item->Position().right - item->Position().left, 4000);
}

// Showing the new object needs a pane: without one the insertion fails and
// leaves no item behind for the next commit to make present.
TEST_F(OleItemInsertion, AShownObjectWithoutAPaneLeavesNoItem) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  const size_t count = items.GetItemCount();
  EXPECT_EQ(items.InsertNewObject(u"BW.TestServer.1", 0, nullptr, 0, nullptr, 1), nullptr);
  // The server did create its object, so the failure comes after creation and the container has to
  // take the half-made item back out. The count and the most recent item below check that nothing
  // still refers to it.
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
  // Both refusals happen before the factory is asked. For DRAVIK.Document.10 that matters most,
  // because its CLSID key leads to the working test server.
  EXPECT_EQ(factory->created, 0);
  EXPECT_EQ(items.GetItemCount(), count);
  struct Case {
    const char16_t* progId;
    bool own;
  };
  // "DRAV.Document" is exactly 13 characters, so whatever follows it is ignored. "DRAVIK.Docu" has
  // 11 and is too short to match, and the lower-case "dravik" shows that the comparison respects
  // case.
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
  // An all-zero class is rejected as an argument, while a well-formed but unregistered one gets
  // COM's own error. InsertControl reports its failure as a null item instead of a code.
  EXPECT_EQ(items.CreateControlItem(CLSID{}), E_INVALIDARG);
  EXPECT_EQ(items.CreateControlItem(com::MakeGuid("5A1B2C3D-0000-4000-8000-0000000000FF")),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(items.InsertControl(u"BW.NoSuchControl.1", 0), nullptr);
  EXPECT_EQ(items.GetItemCount(), count);

  // The same server class gave an embedded item through InsertNewObject. The item's kind therefore
  // follows from the call used, not from the class.
  COleUtlItem* control = items.InsertControl(u"BW.TestServer.1", 0);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetOleItemKind(control), OleItemKindControl);
  EXPECT_EQ(OleItemHasFlags(control, ItemAdded), 1);
  EXPECT_EQ(items.GetItemCount(), count + 1);
  int32_t width = 0;
  // Either dimension that is not wanted may be passed as null; here it is the height.
  GetOleItemExtent(control, &width, nullptr);
  EXPECT_EQ(width, 4000);
}

}  // namespace

namespace {

TEST(OleItemIcons, CountFileIconsCountsTheIconsOfAFile) {
  const std::string three = ::testing::TempDir() + "count-three.ico";
  test_support::WriteIconFile(three, 3);
  const std::string text = ::testing::TempDir() + "count-text.txt";
  std::ofstream(text) << "no icons";
  // Widens byte by byte, which gives the right path only while the temporary directory's name is
  // ASCII.
  const std::u16string wideThree(three.begin(), three.end());
  const std::u16string wideText(text.begin(), text.end());
  EXPECT_EQ(CountFileIcons(wideThree.c_str()), 3);
  EXPECT_EQ(CountFileIcons(wideText.c_str()), 0);
  EXPECT_EQ(CountFileIcons(u""), 0);
  EXPECT_EQ(CountFileIcons(nullptr), 0);
}

TEST_F(OleItemInsertion, AnObjectShownAsAnIconTakesTheFilesIconOrTheClassDefault) {
  const std::string path = ::testing::TempDir() + "insert-three.ico";
  test_support::WriteIconFile(path, 3);
  const std::u16string file(path.begin(), path.end());
  const std::string text = ::testing::TempDir() + "insert-text.txt";
  std::ofstream(text) << "no icons";
  const std::u16string textFile(text.begin(), text.end());
  // No test creates server.ico, so an expected index of 4 shows that the registered index is taken
  // as it stands, not checked against a file's icon count.
  SetDefault(u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}\\DefaultIcon", u"server.ico,4");
  // The class's name serves as the label when the caller passes none.
  SetDefault(u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}", u"Test Server Object");
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();

  struct Case {
    const char16_t* iconFile;
    int index;
    const char16_t* label;
    std::u16string wantFile;
    int wantIndex;
    std::u16string wantLabel;
  };
  // The index belongs to the file it came with. With the text file and index 1, both are dropped
  // and "server.ico,4" supplies file and index together. The label is chosen separately: a given
  // one is kept even when the icon falls back to the class default.
  const Case cases[] = {
      // An index beyond the file's three icons becomes 0.
      {file.c_str(), 5, u"Mine", file, 0, u"Mine"},
      {file.c_str(), 2, nullptr, file, 2, u"Test Server Object"},
      // A file without icons, and no file: the class's default icon.
      {textFile.c_str(), 1, nullptr, u"server.ico", 4, u"Test Server Object"},
      {nullptr, 1, u"Label", u"server.ico", 4, u"Label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    COleUtlItem* item =
        items.InsertNewObject(u"BW.TestServer.1", 1, c.iconFile, c.index, c.label, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(IsOleItemShownAsIcon(item), 1);
    EXPECT_EQ(item->GetIconInfo().iconFile, c.wantFile);
    EXPECT_EQ(item->GetIconInfo().iconIndex, c.wantIndex);
    EXPECT_EQ(item->GetIconInfo().label, c.wantLabel);
  }

  // A class without a default icon shows its content.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}\\DefaultIcon");
  // Asking for an icon that the class does not have does not fail the insertion; the request is
  // dropped. SetOleItemDisplayAsIcon on an existing item returns an error in the same situation.
  COleUtlItem* plain = items.InsertNewObject(u"BW.TestServer.1", 1, nullptr, 0, nullptr, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(IsOleItemShownAsIcon(plain), 0);
}

TEST_F(OleItemInsertion, DisplayAsIconSwitchesAClientItemBothWays) {
  SetDefault(u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}\\DefaultIcon", u"server.ico,1");
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.InsertNewObject(u"BW.TestServer.1", 0, nullptr, 0, nullptr, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(SetOleItemDisplayAsIcon(item, 1), 0u);
  EXPECT_EQ(IsOleItemShownAsIcon(item), 1);
  EXPECT_EQ(item->GetIconInfo().iconIndex, 1);
  EXPECT_EQ(SetOleItemDisplayAsIcon(item, 0), 0u);
  EXPECT_EQ(IsOleItemShownAsIcon(item), 0);
  // Once the class is gone, the content cannot be shown again.
  ASSERT_EQ(SetOleItemDisplayAsIcon(item, 1), 0u);
  // The factory stays registered with COM and just the registry key goes. That is enough to make
  // the switch back fail, and the item must then stay an icon, not end up between both states.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, u"CLSID\\{5A1B2C3D-0000-4000-8000-00000000A057}");
  EXPECT_EQ(SetOleItemDisplayAsIcon(item, 0), 0x2020B1Au);
  EXPECT_EQ(IsOleItemShownAsIcon(item), 1);

  // A static item is turned down with a different code from the one for a class that lacks what
  // the switch needs.
  COleUtlItem* picture = items.NewStaticItem();
  EXPECT_EQ(SetOleItemDisplayAsIcon(picture, 1), 0x2020BC2u);
}

// A class without a default icon cannot be shown as one: the switch fails
// and the item keeps showing its content.
TEST_F(OleItemInsertion, DisplayAsIconFailsWhenTheClassHasNoIcon) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.InsertNewObject(u"BW.TestServer.1", 0, nullptr, 0, nullptr, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(SetOleItemDisplayAsIcon(item, 1), 0x2020B1Au);
  EXPECT_EQ(IsOleItemShownAsIcon(item), 0);
}

// The container's notification reaches every object that answers it.
class NotifiedObject : public com::SimpleUnknown<IBwContainerNotify, IID_IBwContainerNotify> {
 public:
  // Keeps the kinds in order of arrival, so a test sees lost, repeated and reordered notifications
  // alike.
  HRESULT OnContainerNotify(LONG kind) override {
    kinds.push_back(kind);
    return S_OK;
  }
  HRESULT QueryContainerState(LONG, LONG, LONG*) override { return S_FALSE; }
  HRESULT UpdateContainerState(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG) override {
    return S_OK;
  }
  std::vector<LONG> kinds;
};

TEST_F(OleItemInsertion, NotifyControlObjectsReachesObjectsThatAnswerTheInterface) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  auto* control = static_cast<COleUtlClientItem*>(items.NewControlItem());
  auto* notified = new NotifiedObject;
  control->SetObject(notified);
  // Puts an embedded object and a static item beside the control, so the notification has to get
  // past items of other kinds.
  items.InsertNewObject(u"BW.TestServer.1", 0, nullptr, 0, nullptr, 0);
  items.NewStaticItem();
  items.NotifyControlObjects(21);
  items.NotifyControlObjects(7);
  EXPECT_EQ(notified->kinds, (std::vector<LONG>{21, 7}));
  // The test's own reference keeps the object valid for reading kinds, independently of the item's
  // reference.
  notified->Release();
}

}  // namespace

namespace {

TEST(OleItemFilePath, FailuresBecomeTheComponentsCodes) {
  struct Case {
    uint32_t result;
    uint32_t code;
  };
  // The results are held as uint32_t because literals such as 0x80030002 do not fit a signed
  // 32-bit HRESULT, and brace initialization rejects the narrowing. The cast in the loop restores
  // the type. Several results share one code, so a code cannot be mapped back to its result.
  const Case cases[] = {
      {0x80030002u, 0x2020CC9}, {0x80030008u, 0x20209BD}, {0x8007000Eu, 0x20209BD},
      {0x80030070u, 0x2020CCD}, {0x800300FCu, 0x2020CC5}, {0x800F0007u, 0x2020CC5},
      {0x800F0022u, 0x2020CC5}, {0x800F0029u, 0x2020CC5}, {0x800F002Cu, 0x2020CC5},
      {0x800F002Du, 0x2020CC5}, {0x80030106u, 0x2020CCE}, {0x80070005u, 0x2020CCE},
      {0x800F0005u, 0x2020CC6}, {0x800F0006u, 0x2020CC6}, {0x800F0008u, 0x2020CF2},
      {0x80004005u, 0x2020CF2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(ObjectFileErrorCode(static_cast<HRESULT>(c.result)), c.code);
  }
}

TEST(OleItemFilePath, AReadableFileIsUsableAndAMissingOneIsNotFound) {
  const std::string path = ::testing::TempDir() + "usable-object-file.txt";
  std::ofstream(path) << "object";
  const std::u16string file(path.begin(), path.end());
  EXPECT_EQ(CheckObjectFilePath(file.c_str()), 0u);
  const std::u16string missing = file + u".missing";
  // The same code that the table above expects for 0x80030002. An empty path and one of 300
  // characters, beyond Windows' MAX_PATH of 260, share another code, as paths that cannot name a
  // file.
  EXPECT_EQ(CheckObjectFilePath(missing.c_str()), 0x2020CC9u);
  EXPECT_EQ(CheckObjectFilePath(u""), 0x2020CC5u);
  EXPECT_EQ(CheckObjectFilePath(std::u16string(300, u'a').c_str()), 0x2020CC5u);
}

}  // namespace
