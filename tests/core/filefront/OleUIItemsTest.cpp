// The document's OLE objects as the links and convert dialogs reach them:
// the list over the component's collection and each object's members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeScriptObject.h"
#include "ProcessStateGuard.h"
#include "com/AutomationErrors.h"
#include "com/OleContainer.h"
#include "ole/OleUIItems.h"
#include "win/Clipboard.h"
#include "win/Registry.h"

namespace {

using coretest::FakeScriptObject;
using Args = std::vector<const SprValue*>;

// A collection of count objects whose "Item" fails for the indexes in failing.
class Collection {
 public:
  // Object i answers index i + 1. The handler for "Item" captures this, so a Collection has to
  // stay where it was built; the failing indexes are copied into the handler and outlive the
  // argument.
  explicit Collection(int count, std::vector<int> failing = {})
      : objects(static_cast<size_t>(count)) {
    collection.Property(u"Count", coretest::LongValue(count));
    collection.On(u"Item", [this, failing](const Args& args, SprValue* result) {
      const int index =
          shared::ScriptValue(*static_cast<const shared::ScriptValue*>(args[0])).ToLong();
      for (int bad : failing) {
        if (bad == index) SprRaiseError(SprErrIllegalCall);
      }
      // Indexes count from 1: index 1 gives objects[0]. Index 0 would become a huge size_t, which
      // at() answers with an exception instead of reading outside the vector.
      objects.at(static_cast<size_t>(index - 1)).ToObjectValue(result);
    });
    for (size_t i = 0; i < objects.size(); ++i) {
      // Only the first object has a ProgID of its own, so a test can tell that the list starts
      // with it.
      objects[i].Property(u"ProgID", coretest::TextValue(i == 0 ? u"First" : u"Other"));
    }
  }
  FakeScriptObject collection;
  std::vector<FakeScriptObject> objects;
};

TEST(OleUIItems, AnEmptyCollectionGivesAnEmptyListWithoutAskingForItems) {
  Collection source(0);
  // The list gives back one reference when it is destroyed. This AddRef supplies it, so the count
  // is 1 again after the inner block.
  source.collection.AddRef();
  {
    core::CBxOCXUIItemList list(&source.collection);
    // Asking for the head position is what loads the list; with a count of 0 it is loaded all the
    // same.
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_TRUE(list.IsLoaded());
  }
  EXPECT_TRUE(source.collection.CallsOf(u"Item").empty());
  EXPECT_EQ(source.collection.refs, 1);
}

TEST(OleUIItems, TheCountIsAskedUntilTheListIsLoadedThenCached) {
  Collection source(3);
  source.collection.AddRef();
  core::CBxOCXUIItemList list(&source.collection);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCount(), 3);
  // Before the load each GetCount asks the component, so two calls make two reads. GetHeadPosition
  // then makes the third while it loads.
  EXPECT_EQ(source.collection.CallsOf(u"Count").size(), 2u);
  POSITION position = list.GetHeadPosition();
  const size_t afterLoad = source.collection.CallsOf(u"Count").size();
  EXPECT_EQ(afterLoad, 3u);
  // The component now says 7, but the loaded list has to keep answering 3 without another read.
  source.collection.Property(u"Count", coretest::LongValue(7));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(source.collection.CallsOf(u"Count").size(), afterLoad);
  std::vector<std::u16string> progIds;
  while (position) {
    std::u16string progId;
    // GetNext returns the item at the position and moves the position on; it becomes null after
    // the last item, which ends the loop.
    EXPECT_EQ(list.GetNext(position)->GetProgId(&progId), S_OK);
    progIds.push_back(progId);
  }
  EXPECT_EQ(progIds, (std::vector<std::u16string>{u"First", u"Other", u"Other"}));
}

TEST(OleUIItems, AFailingItemLeavesTheOthersAndTheirReferencesAreGivenBack) {
  // Index 2 fails, which is objects[1]; indexes 1 and 3 still give their objects.
  Collection source(3, {2});
  source.collection.AddRef();
  {
    core::CBxOCXUIItemList list(&source.collection);
    int items = 0;
    for (POSITION position = list.GetHeadPosition(); position; list.GetNext(position)) ++items;
    EXPECT_EQ(items, 2);
    // The count stays the component's 3 although only two items were listed, so it can't be used
    // as the number of steps through the list.
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(source.collection.CallsOf(u"Item").size(), 3u);
    // The fake starts with one reference of its own; anything above that is held by the loaded
    // list.
    EXPECT_GT(source.objects[0].refs, 1);
  }
  // Every object is back at its own single reference, including objects[1], which was never handed
  // out.
  for (const FakeScriptObject& object : source.objects) EXPECT_EQ(object.refs, 1);
  EXPECT_EQ(source.collection.refs, 1);
}

TEST(OleUIItems, DoVerbMapsTheComponentsAnswer) {
  struct Case {
    int32_t code;
    HRESULT result;
  };
  // 4 (class not registered) and 6 (any other failure) keep "application
  // not found" for what it says.
  const Case cases[] = {{0, S_OK},
                        {1, MakeHResult(0x800401F7u)},
                        {2, MakeHResult(0x8004000Bu)},
                        {3, MakeHResult(0x800401EAu)},
                        {4, MakeHResult(0x80040154u)},
                        {5, MakeHResult(0x8007000Eu)},
                        {6, MakeHResult(0x80004005u)},
                        {9, MakeHResult(0x80004005u)}};
  // Each code gets a fresh object, so exactly one call is expected on it. Code 9 is not among the
  // known answers and gives the same general failure as 6.
  for (const Case& c : cases) {
    FakeScriptObject object;
    object.On(u"xbwDoVerb", [&](const Args&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetLong(c.code);
    });
    object.AddRef();
    core::CBxOCXUIItem item(&object, nullptr);
    EXPECT_EQ(item.DoVerb(-3), c.result) << c.code;
    ASSERT_EQ(object.CallsOf(u"xbwDoVerb").size(), 1u);
    // The verb number reaches the component unchanged, negative ones too.
    EXPECT_EQ(object.CallsOf(u"xbwDoVerb")[0]->args.at(0).ToLong(), -3);
  }
  FakeScriptObject failing;
  failing.On(u"xbwDoVerb", [](const Args&, SprValue*) { SprRaiseError(SprErrIllegalCall); });
  failing.AddRef();
  core::CBxOCXUIItem item(&failing, nullptr);
  const HRESULT failed = item.DoVerb(0);
  EXPECT_TRUE(FAILED(failed));
  // An error raised by the member comes back as a failure distinct from E_FAIL, the result for
  // answer 6, so the two cases can be told apart.
  EXPECT_NE(failed, E_FAIL);
  FakeScriptObject without;
  without.AddRef();
  core::CBxOCXUIItem unknown(&without, nullptr);
  // An object lacking the member gives the unknown-name error, whereas an item with no object at
  // all reports success.
  EXPECT_EQ(unknown.DoVerb(0), DISP_E_UNKNOWNNAME);
  core::CBxOCXUIItem none(nullptr, nullptr);
  EXPECT_EQ(none.DoVerb(0), S_OK);
}

TEST(OleUIItems, IconInfoNeedsAllIconMembers) {
  FakeScriptObject object;
  object.Property(u"IconFileName", coretest::TextValue(u"C:\\x.dll"));
  object.Property(u"IconIndex", coretest::LongValue(3));
  object.Property(u"DisplayAsIcon", coretest::BooleanValue(false));
  object.AddRef();
  core::CBxOCXUIItem item(&object, nullptr);
  std::u16string file = u"kept", label = u"kept";
  // IconLabel is still missing, and one missing member is enough to fail the whole query. Since
  // the result is otherwise the icon index, failure is -1 and not 0.
  EXPECT_EQ(item.GetIconInfo(&file, &label), -1);
  EXPECT_EQ(item.SetIconInfo(u"y.dll", u"Label", 2), DISP_E_UNKNOWNNAME);
  // The members are checked before the first write, so a failed SetIconInfo leaves no half-changed
  // icon.
  EXPECT_TRUE(object.puts.empty());

  object.Property(u"IconLabel", coretest::TextValue(u"Picture"));
  EXPECT_EQ(item.GetIconInfo(&file, &label), 3);
  EXPECT_EQ(file, u"C:\\x.dll");
  EXPECT_EQ(label, u"Picture");
  EXPECT_EQ(item.GetIconInfo(nullptr, &label), -1);
  EXPECT_EQ(item.SetIconInfo(nullptr, u"Label", 2), E_INVALIDARG);
  EXPECT_EQ(item.SetIconInfo(u"y.dll", u"Label", 2), S_OK);
  // The fake records the names in upper case. DisplayAsIcon is written last and turns from false
  // to true, though the caller never passes it.
  EXPECT_EQ(object.puts, (std::vector<std::u16string>{u"ICONFILENAME", u"ICONLABEL", u"ICONINDEX",
                                                      u"DISPLAYASICON"}));
  EXPECT_EQ(coretest::TextOf(object.Get(u"IconFileName")), u"y.dll");
  EXPECT_EQ(object.Get(u"IconIndex").ToLong(), 2);
  EXPECT_TRUE(object.Get(u"DisplayAsIcon").ToBoolean());
}

TEST(OleUIItems, SetLinkSourceWritesTheItemWithTheFile) {
  FakeScriptObject object;
  object.Property(u"LinkFileName", coretest::TextValue(u"old.drw"));
  object.Property(u"LinkItemName", coretest::TextValue(u"Page1"));
  object.AddRef();
  core::CBxOCXUIItem item(&object, nullptr);
  EXPECT_EQ(item.SetLinkSource(u"new.drw", u"Page2"), S_OK);
  std::u16string file, linkItem;
  EXPECT_EQ(item.GetLinkSource(&file, &linkItem), S_OK);
  EXPECT_EQ(file, u"new.drw");
  EXPECT_EQ(linkItem, u"Page2");
  // A null item name is written as empty text; the old "Page2" must not survive beside the new
  // file. A null file is refused instead.
  EXPECT_EQ(item.SetLinkSource(u"third.drw", nullptr), S_OK);
  EXPECT_EQ(item.GetLinkSource(&file, &linkItem), S_OK);
  EXPECT_EQ(file, u"third.drw");
  EXPECT_EQ(linkItem, u"");
  EXPECT_EQ(item.SetLinkSource(nullptr, u"x"), E_INVALIDARG);
  EXPECT_EQ(item.GetLinkSource(nullptr, nullptr), E_INVALIDARG);
}

TEST(OleUIItems, ValueGettersAnswerTheirFailureValues) {
  FakeScriptObject object;
  // "Selected" exists but raises, while the other members don't exist; both kinds of failure end
  // in the same false or 0.
  object.On(u"Selected", [](const Args&, SprValue*) { SprRaiseError(SprErrIllegalCall); });
  object.AddRef();
  core::CBxOCXUIItem item(&object, nullptr);
  EXPECT_FALSE(item.IsSelected());
  EXPECT_FALSE(item.GetDisplayAsIcon());
  EXPECT_FALSE(item.GetAutoUpdate());
  EXPECT_EQ(item.GetOleType(), 0);
  EXPECT_EQ(item.GetDocFormat(), 0);
  // The outputs start with stale contents to show that a failing getter clears them.
  std::u16string name = u"stale";
  EXPECT_EQ(item.GetUserTypeName(&name), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(name, u"");
  CLSID clsid{1, 2, 3, {4}};
  EXPECT_EQ(item.GetClassId(&clsid), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(clsid, CLSID{});
}

// Classes that read the format "BwOleItemFormat", and an object stored in it.
class ClassLists : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char16_t* clsid :
         {u"{B5000001-0000-0000-0000-000000000001}", u"{B5000001-0000-0000-0000-000000000002}"}) {
      const std::u16string key = u"CLSID\\" + std::u16string(clsid);
      // The key is captured by value because the handler runs after this loop's variable is gone.
      guard_.AtEnd([key] { RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str()); });
      RegSetValueW(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, u"Reader class", 0);
      RegSetValueW(HKEY_CLASSES_ROOT, (key + u"\\Insertable").c_str(), REG_SZ, u"", 0);
      // The format is listed by name, and only under Readwritable, so the list of classes that
      // merely read it stays empty.
      RegSetValueW(HKEY_CLASSES_ROOT, (key + u"\\Conversion\\Readwritable\\Main").c_str(), REG_SZ,
                   u"BwOleItemFormat", 0);
    }
    // Only the first class gets a ProgID; the second shows what the ProgID list does without one.
    RegSetValueW(HKEY_CLASSES_ROOT, u"CLSID\\{B5000001-0000-0000-0000-000000000001}\\ProgID",
                 REG_SZ, u"BwOleItem.Reader", 0);
    // DocFormat holds a number. Registering the name yields the number that leads back to the name
    // stored in the registry.
    format_ = RegisterClipboardFormatA("BwOleItemFormat");
  }
  testsupport::ProcessStateGuard guard_;
  UINT format_ = 0;
};

TEST_F(ClassLists, AFormatOfZeroKeepsThePreviousList) {
  FakeScriptObject object;
  object.Property(u"DocFormat", coretest::LongValue(static_cast<int32_t>(format_)));
  object.AddRef();
  core::CBxOCXUIItem item(&object, nullptr);
  CLSID clsid{};
  EXPECT_FALSE(item.NextListedClass(&clsid, nullptr));  // none begun
  item.BeginReadWriteClassList();
  std::u16string userType;
  ASSERT_TRUE(item.NextListedClass(&clsid, &userType));
  EXPECT_EQ(userType, u"Reader class");
  object.Property(u"DocFormat", coretest::LongValue(0));
  // With format 0 nothing is begun anew: the next call continues with the second class, and the
  // one after it finds the end.
  item.BeginReadWriteClassList();
  EXPECT_TRUE(item.NextListedClass(nullptr, nullptr));  // the second class of the first list
  EXPECT_FALSE(item.NextListedClass(&clsid, nullptr));
  item.BeginReadClassList();  // still format 0
  EXPECT_FALSE(item.NextListedClass(&clsid, nullptr));

  // A new list: the classes' ProgIDs, where they have one.
  object.Property(u"DocFormat", coretest::LongValue(static_cast<int32_t>(format_)));
  item.BeginReadWriteClassList();
  std::vector<std::u16string> progIds;
  LPOLESTR progId = nullptr;
  // Two classes allow two tries, but only one text comes out, whichever class is listed first.
  for (int i = 0; i < 2; ++i) {
    if (item.NextListedProgId(&progId)) {
      progIds.emplace_back(progId);
      // The text belongs to the caller, who copies it before freeing it with the COM task
      // allocator.
      CoTaskMemFree(progId);
    }
  }
  EXPECT_EQ(progIds, std::vector<std::u16string>{u"BwOleItem.Reader"});
  EXPECT_FALSE(item.NextListedProgId(&progId));
  item.BeginReadClassList();  // "Readable" names no class
  EXPECT_FALSE(item.NextListedClass(&clsid, nullptr));
}

TEST(OleUIItems, TheCollectionsEnumeratorOrNone) {
  FakeScriptObject enumerator;
  Collection source(1);
  source.collection.On(u"_NewEnum",
                       [&](const Args&, SprValue* result) { enumerator.ToObjectValue(result); });
  source.collection.AddRef();
  {
    core::CBxOCXUIItemList list(&source.collection);
    IUnknown* found = list.GetNewEnum();
    ASSERT_NE(found, nullptr);
    // GetNewEnum hands over a counted reference; without this Release the enumerator would not
    // return to 1 below.
    found->Release();
  }
  EXPECT_EQ(enumerator.refs, 1);
  // This collection has no "_NewEnum" member, which gives null just as a list over no collection
  // does.
  Collection without(1);
  without.collection.AddRef();
  core::CBxOCXUIItemList list(&without.collection);
  EXPECT_EQ(list.GetNewEnum(), nullptr);
  core::CBxOCXUIItemList none(nullptr);
  EXPECT_EQ(none.GetNewEnum(), nullptr);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(none.GetHeadPosition(), nullptr);
}

}  // namespace
