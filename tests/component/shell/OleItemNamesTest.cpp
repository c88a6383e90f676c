// The type names, verbs and conversions of an item's class, asked of the
// item's object and the registry keys a test seeds under HKCR\CLSID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OleItemFixture.h"
#include "shell/OleItemNames.h"
#include "ProcessStateGuard.h"
#include "bwpre/Record.h"
#include "com/Guid.h"
#include "com/Persist.h"
#include "win/Clipboard.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace {

using namespace ole_item_test;
using shared::CScriptString;
using shared::ScriptValue;

// The item's own class, and two others that differ in how they declare the item's format: the
// reader can just read it, the editor can also write it.
constexpr CLSID kItemClass = com::MakeGuid("6E11A000-0000-4000-8000-0000000011A0");
constexpr CLSID kReaderClass = com::MakeGuid("6E11A000-0000-4000-8000-0000000011A1");
constexpr CLSID kEditorClass = com::MakeGuid("6E11A000-0000-4000-8000-0000000011A2");
// Relative to HKEY_CLASSES_ROOT. Its default value replaces the built-in text for an unknown type,
// and the fixture's cleanup removes it along with the parent OLE2 key.
constexpr char16_t kUnknownTypeKey[] = u"SoftWare\\Microsoft\\OLE2\\UnknownUserType";

std::u16string ClassKey(const CLSID& clsid) { return u"CLSID\\" + com::GuidToString(clsid); }

// The null value name selects the key's default value, where COM keeps class names, ProgIDs and
// format lists. A failing ASSERT ends this helper but not the test that called it.
void PutClassesValue(const std::u16string& path, const std::u16string& value) {
  ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, path, nullptr, value));
}

// An item's object: answers GetUserType and EnumVerbs as a test sets, and
// IPersist with its class.
class NamedObject : public StandInObject {
 public:
  NamedObject() : StandInObject([] {}) {}
  // IPersist is answered by the inner persist_ member and other interfaces by the base. The
  // reference is added to this object, since persist_ has no count of its own.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IPersist) {
      *out = &persist_;
      AddRef();
      return S_OK;
    }
    return StandInObject::QueryInterface(iid, out);
  }
  // The text comes from CoTaskMemAlloc because the receiver frees it with CoTaskMemFree. Any
  // answer but S_OK leaves the pointer null, including OLE_S_USEREG, which is a success code;
  // callers must not judge by SUCCEEDED alone.
  HRESULT GetUserType(DWORD, LPOLESTR* text) override {
    *text = nullptr;
    if (userTypeAnswer != S_OK) return userTypeAnswer;
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((userType.size() + 1) * sizeof(OLECHAR)));
    std::copy(userType.begin(), userType.end(), *text);
    (*text)[userType.size()] = u'\0';
    return S_OK;
  }
  // Hands out no enumerator. The default OLE_S_USEREG sends the caller to the registry, which is
  // why the verb tests write Verb keys.
  HRESULT EnumVerbs(IEnumOLEVERB** verbs) override {
    *verbs = nullptr;
    return verbsAnswer;
  }

  HRESULT userTypeAnswer = OLE_S_USEREG;
  std::u16string userType;
  HRESULT verbsAnswer = OLE_S_USEREG;
  // All zero stands for an object without a class, and GetClassID then fails.
  CLSID clsid{};

 private:
  // Forwards identity and lifetime to the owner, so a reference held through IPersist keeps the
  // whole object alive and QueryInterface leads back to the other interfaces.
  struct Persist : IPersist {
    explicit Persist(NamedObject& o) : owner(o) {}
    HRESULT QueryInterface(REFIID iid, void** out) override {
      return owner.QueryInterface(iid, out);
    }
    ULONG AddRef() override { return owner.AddRef(); }
    ULONG Release() override { return owner.Release(); }
    HRESULT GetClassID(CLSID* out) override {
      *out = owner.clsid;
      return owner.clsid == CLSID{} ? E_FAIL : S_OK;
    }
    NamedObject& owner;
  } persist_{*this};
};

// Gives each test a document with one embedded item whose object is a NamedObject. Tests steer the
// answers by changing object_, the item's storage and the registry.
class OleItemNames : public ::testing::Test {
 protected:
  void SetUp() override {
    // The classes and the conversion settings the tests write.
    state_.AtEnd([] {
      for (const CLSID& clsid : {kItemClass, kReaderClass, kEditorClass}) {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey(clsid).c_str());
      }
      // Takes the whole OLE2 key, which also covers the unknown-type text that one test writes
      // below it.
      RegDeleteTreeW(HKEY_CLASSES_ROOT, u"SoftWare\\Microsoft\\OLE2");
    });
    doc_ = NewDocument();
    item_ = doc_->GetItemContainer()->NewEmbedItem();
    object_ = new NamedObject;
    static_cast<COleUtlClientItem*>(item_)->SetObject(object_);
    // From here the item's reference keeps the object alive and object_ merely borrows it. After a
    // test calls SetObject(nullptr) on the item, object_ must not be used again.
    object_->Release();
  }
  // The document is a member here, so it outlives this call and is destroyed after the registry
  // keys are gone. As doc_ is declared after state_, it is also destroyed before it.
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
  // A storage recording the clipboard format and user type of the item.
  void GiveStorage(const char16_t* format, const char16_t* userType) {
    IStorage* storage = nullptr;
    // The null name makes a temporary file, and STGM_DELETEONRELEASE removes it with the last
    // reference to the storage. The item holds that reference once this function has released its
    // own.
    ASSERT_EQ(S_OK, StgCreateDocfile(
                        nullptr,
                        STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                        0, &storage));
    ASSERT_EQ(S_OK, WriteFmtUserTypeStg(storage,
                                        static_cast<CLIPFORMAT>(RegisterClipboardFormatW(format)),
                                        const_cast<LPOLESTR>(userType)));
    static_cast<COleUtlClientItem*>(item_)->SetStorage(storage);
    storage->Release();
  }
  // Expects the answer 1, so it suits just the cases where some text is found, the default text
  // included. A null text becomes "<null>" and shows up as a readable mismatch instead of a crash.
  std::u16string UserType(int suffix) {
    LPOLESTR text = nullptr;
    EXPECT_EQ(GetOleItemUserType(item_, &text, USERCLASSTYPE_FULL, suffix), 1);
    std::u16string out = text ? text : u"<null>";
    CoTaskMemFree(text);
    return out;
  }

  DocPtr doc_;
  COleUtlItem* item_ = nullptr;
  NamedObject* object_ = nullptr;
};

// Works down the sources in order of preference by silencing the current one at each step. The
// order of the steps matters, because a source higher up would hide the one being checked.
TEST_F(OleItemNames, UserTypeFallsFromObjectToRegistryToStorageToDefaultText) {
  object_->userTypeAnswer = S_OK;
  object_->userType = u"Own Name";
  EXPECT_EQ(UserType(1), u"Own Name");

  // OLE_S_USEREG with a registered class: the registry's name of it.
  object_->userTypeAnswer = OLE_S_USEREG;
  object_->clsid = kItemClass;
  PutClassesValue(ClassKey(kItemClass), u"Registered Sheet");
  EXPECT_EQ(UserType(1), u"Registered Sheet");

  // An all-zero class falls through to the storage's user type...
  object_->clsid = CLSID{};
  // The stored name is reached although the object answered OLE_S_USEREG, because without a class
  // there is no registry key to look up.
  GiveStorage(u"Sheet Format", u"Stored Sheet");
  EXPECT_EQ(UserType(1), u"Stored Sheet");

  // ...and without a storage to the registry's default text.
  static_cast<COleUtlClientItem*>(item_)->SetStorage(nullptr);
  // The suffix flag appends オブジェクト to the base text: 1 gives 不明オブジェクト and 0 gives 不明. The registry
  // value written next replaces just the base text and takes effect on the following call.
  EXPECT_EQ(UserType(1), u"不明オブジェクト");
  EXPECT_EQ(UserType(0), u"不明");
  ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, kUnknownTypeKey, nullptr, u"未登録"));
  EXPECT_EQ(UserType(1), u"未登録オブジェクト");
  EXPECT_EQ(UserType(0), u"未登録");
}

TEST_F(OleItemNames, UserTypeWithoutObjectOrOutPointerAnswersZero) {
  LPOLESTR text = nullptr;
  // Checked while the item still has its object, so the 0 can only come from the null out pointer.
  EXPECT_EQ(GetOleItemUserType(item_, nullptr, USERCLASSTYPE_FULL, 1), 0);
  static_cast<COleUtlClientItem*>(item_)->SetObject(nullptr);
  EXPECT_EQ(GetOleItemUserType(item_, &text, USERCLASSTYPE_FULL, 1), 0);
  EXPECT_EQ(text, nullptr);
}

TEST_F(OleItemNames, FullTypeNameIsCutToTheBufferAndThenAnswersZero) {
  object_->userTypeAnswer = S_OK;
  struct Case {
    std::u16string name;
    int result;
    std::u16string kept;
  };
  const std::u16string fiftyNine(59, u'x');
  // The size of 50 includes the terminator, so 49 characters fit and answer 1. With 50 or 59 the
  // first 49 are kept and the answer is 0.
  const Case cases[] = {
      {std::u16string(49, u'a'), 1, std::u16string(49, u'a')},
      {std::u16string(50, u'b'), 0, std::u16string(49, u'b')},
      {fiftyNine, 0, std::u16string(49, u'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    object_->userType = c.name;
    char16_t buffer[50];
    EXPECT_EQ(GetOleItemFullTypeName(item_, buffer, 50), c.result);
    EXPECT_EQ(std::u16string(buffer), c.kept);
  }
  // No name from the object or the registry: the unknown text, answer 0.
  object_->userTypeAnswer = E_FAIL;
  char16_t buffer[50];
  // The unknown text fits the buffer, yet the answer is 0. A caller therefore cannot read 0 as
  // "cut", but it can use the buffer in both cases.
  EXPECT_EQ(GetOleItemFullTypeName(item_, buffer, 50), 0);
  EXPECT_EQ(std::u16string(buffer), u"不明オブジェクト");
}

class OleItemConvertList : public OleItemNames {
 protected:
  void SetUp() override {
    // Must come first, because it creates the item and object_ that the following lines use.
    OleItemNames::SetUp();
    object_->clsid = kItemClass;
    PutClassesValue(ClassKey(kItemClass), u"Item Sheet");
    PutClassesValue(ClassKey(kItemClass) + u"\\ProgID", u"Test.ItemSheet.1");
    GiveStorage(u"Sheet Format", u"Item Sheet");
    // The reader only reads the format (and lists another one as
    // read-writable), the editor also writes it; case is ignored.
    PutClassesValue(ClassKey(kReaderClass), u"Sheet Reader");
    PutClassesValue(ClassKey(kReaderClass) + u"\\ProgID", u"Test.Reader.1");
    // The item's format stands second and in lower case, so a match needs both a search through
    // the whole list and a comparison that ignores case.
    PutClassesValue(ClassKey(kReaderClass) + u"\\Conversion\\Readable\\Main", u"Text,sheet format");
    PutClassesValue(ClassKey(kReaderClass) + u"\\Conversion\\Readwritable\\Main", u"Text");
    PutClassesValue(ClassKey(kEditorClass), u"Sheet Editor");
    PutClassesValue(ClassKey(kEditorClass) + u"\\ProgID", u"Test.Editor.1");
    PutClassesValue(ClassKey(kEditorClass) + u"\\Conversion\\Readable\\Main", u"Sheet Format");
    PutClassesValue(ClassKey(kEditorClass) + u"\\Conversion\\Readwritable\\Main",
                    u"Other,Sheet Format");
  }
  // The lists' entries from the run time's first index.
  static std::vector<std::u16string> Entries(ScriptValue& array, int count) {
    std::vector<std::u16string> out;
    for (int i = 0; i < count; ++i) {
      CScriptString text;
      // Slots are addressed from the run time's lower bound, not from 0, so the helper holds
      // whatever index base is in force.
      static_cast<ScriptValue*>(SprArraySlotAt(&array, SprArrayLowerBound() + i))
          ->ToScriptString(text);
      out.emplace_back(text.Text());
    }
    return out;
  }
  // The two lists run in parallel: names[i] and progIds[i] describe the same class.
  struct Lists {
    int count;
    std::vector<std::u16string> names;
    std::vector<std::u16string> progIds;
  };
  Lists Convert(int readable) {
    ScriptValue names;
    ScriptValue progIds;
    names.InitRecord();
    progIds.InitRecord();
    // The texts are copied out below before Clear empties the arrays, so the returned Lists does
    // not depend on them.
    Lists lists{GetOleItemConvertList(item_, &names, &progIds, readable), {}, {}};
    lists.names = Entries(names, lists.count);
    lists.progIds = Entries(progIds, lists.count);
    names.Clear();
    progIds.Clear();
    return lists;
  }
};

TEST_F(OleItemConvertList, ReadableOnlyClassesAreListedOnlyWithTheReadableFlag) {
  // With 0 a class must list "Sheet Format" as read-writable. The reader lists just "Text" there
  // and drops out, leaving the item's own class and the editor. With 1 the readable list is
  // enough, and the count becomes 3.
  const Lists writable = Convert(0);
  EXPECT_EQ(writable.count, 2);
  EXPECT_EQ(writable.names, (std::vector<std::u16string>{u"Item Sheet", u"Sheet Editor"}));
  EXPECT_EQ(writable.progIds, (std::vector<std::u16string>{u"Test.ItemSheet.1", u"Test.Editor.1"}));

  const Lists readable = Convert(1);
  EXPECT_EQ(readable.count, 3);
  EXPECT_EQ(readable.names[0], u"Item Sheet");
  // The item's own class has the fixed first place. The order of the others is left open, so the
  // reader is searched for, not expected at an index.
  EXPECT_NE(std::find(readable.names.begin(), readable.names.end(), u"Sheet Reader"),
            readable.names.end());
  EXPECT_NE(std::find(readable.progIds.begin(), readable.progIds.end(), u"Test.Reader.1"),
            readable.progIds.end());
}

TEST_F(OleItemConvertList, TooLongOwnNameLeavesOnlyTheItemsOwnEntry) {
  // Replaces the name from SetUp with one of 51 characters. It is cut to 49, and the reader and
  // editor are no longer listed, although Convert(1) gives three entries with the short name.
  PutClassesValue(ClassKey(kItemClass), std::u16string(51, u'L'));
  const Lists lists = Convert(1);
  EXPECT_EQ(lists.count, 1);
  EXPECT_EQ(lists.names[0], std::u16string(49, u'L'));
  EXPECT_EQ(lists.progIds[0], u"Test.ItemSheet.1");
}

TEST_F(OleItemConvertList, FormatNameIsTheStoredFormatElseTheClassDefault) {
  char name[256];
  ASSERT_EQ(GetOleItemFormatName(item_, name, sizeof name), 1);
  EXPECT_STREQ(name, "Sheet Format");
  // A standard format is named by its number.
  IStorage* storage = static_cast<COleUtlClientItem*>(item_)->GetStorage();
  // Predefined formats have no registered name to look up, so the number stands in as text: CF_DIB
  // is 8.
  ASSERT_EQ(S_OK, WriteFmtUserTypeStg(storage, CF_DIB, const_cast<LPOLESTR>(u"x")));
  ASSERT_EQ(GetOleItemFormatName(item_, name, sizeof name), 1);
  EXPECT_STREQ(name, "8");
  // No storage: the class's default file format, when it has one.
  static_cast<COleUtlClientItem*>(item_)->SetStorage(nullptr);
  // Without a storage the answer depends on the class's DefaultFile value alone: 0 until that
  // value is written, and its text afterwards.
  EXPECT_EQ(GetOleItemFormatName(item_, name, sizeof name), 0);
  EXPECT_EQ(GetClassDefaultFileFormat(item_, name, sizeof name), 0);
  PutClassesValue(ClassKey(kItemClass) + u"\\DataFormats\\DefaultFile", u"Sheet File");
  ASSERT_EQ(GetOleItemFormatName(item_, name, sizeof name), 1);
  EXPECT_STREQ(name, "Sheet File");
}

class OleItemVerbs : public OleItemNames {
 protected:
  void SetUp() override {
    OleItemNames::SetUp();
    object_->clsid = kItemClass;
  }
  // The key's name is the verb's number, and the value holds the verb's name, menu flags and
  // attributes, separated by commas.
  static void PutVerb(const char16_t* number, const char16_t* value) {
    PutClassesValue(ClassKey(kItemClass) + u"\\Verb\\" + number, value);
  }
};

TEST_F(OleItemVerbs, NegativeVerbsAreNeverCountedListedOrFound) {
  PutVerb(u"-1", u"Show,0,0");
  PutVerb(u"0", u"編集,0,2");
  PutVerb(u"1", u"Open,0,2");
  EXPECT_EQ(CountOleItemVerbs(item_), 2);

  ScriptValue names;
  names.InitRecord();
  ASSERT_EQ(GetOleItemVerbNames(item_, &names), 2);
  CScriptString first;
  static_cast<ScriptValue*>(SprArraySlotAt(&names, SprArrayLowerBound()))->ToScriptString(first);
  EXPECT_EQ(std::u16string(first.Text()), u"編集");
  names.Clear();

  // A name that is not listed answers 0, which is also the number of the first verb here.
  // kOleVerbFailed is kept for the case where the verbs cannot be read at all.
  EXPECT_EQ(FindOleItemVerb(item_, u"Show"), 0);
  EXPECT_EQ(FindOleItemVerb(item_, u"Open"), 1);
  // Indexes of the number start at 1, those of the name at 0.
  EXPECT_EQ(GetOleItemVerbId(item_, 0), kOleVerbFailed);
  // With verbs 0 and 1 registered, index 1 gives verb 0 and index 2 gives verb 1. Index 0 and
  // index 3 lie outside the range and answer kOleVerbFailed.
  EXPECT_EQ(GetOleItemVerbId(item_, 1), 0);
  EXPECT_EQ(GetOleItemVerbId(item_, 2), 1);
  EXPECT_EQ(GetOleItemVerbId(item_, 3), kOleVerbFailed);
  CScriptString name;
  ASSERT_EQ(GetOleItemVerbName(0, item_, name), 1);
  EXPECT_EQ(std::u16string(name.Text()), u"編集");
  ASSERT_EQ(GetOleItemVerbName(1, item_, name), 1);
  EXPECT_EQ(std::u16string(name.Text()), u"Open");
  EXPECT_EQ(GetOleItemVerbName(2, item_, name), 0);
  // A negative index names no verb.
  CScriptString none(u"");
  EXPECT_EQ(GetOleItemVerbName(-1, item_, none), 0);
  EXPECT_EQ(std::u16string(none.Text()), u"");
}

// A verb name longer than the code page's round trip holds reaches its
// caller cut to 95 characters, not dropped.
TEST_F(OleItemVerbs, ALongVerbNameIsCutToNinetyFiveCharacters) {
  const std::u16string longName(120, u'編');
  PutVerb(u"0", (longName + u",0,2").c_str());
  ASSERT_EQ(CountOleItemVerbs(item_), 1);
  CScriptString name;
  ASSERT_EQ(GetOleItemVerbName(0, item_, name), 1);
  EXPECT_EQ(std::u16string(name.Text()), longName.substr(0, 95));
  ScriptValue names;
  names.InitRecord();
  // The list must keep a place for the long name too, or its length would disagree with
  // CountOleItemVerbs.
  EXPECT_EQ(GetOleItemVerbNames(item_, &names), 1);
  names.Clear();
}

TEST_F(OleItemVerbs, ObjectWithoutVerbsCountsZeroAndOtherFailuresMinusOne) {
  // The object refers to the registry, where the class has no Verb key; that counts as having no
  // verbs, not as a failure.
  EXPECT_EQ(CountOleItemVerbs(item_), 0);
  // An error code by its value, but it says that the object has no verbs, so it is counted as 0
  // and kept apart from E_FAIL, which gives -1.
  object_->verbsAnswer = OLEOBJ_E_NOVERBS;
  EXPECT_EQ(CountOleItemVerbs(item_), 0);
  object_->verbsAnswer = E_FAIL;
  EXPECT_EQ(CountOleItemVerbs(item_), -1);
  EXPECT_EQ(FindOleItemVerb(item_, u"Open"), kOleVerbFailed);
  static_cast<COleUtlClientItem*>(item_)->SetObject(nullptr);
  EXPECT_EQ(CountOleItemVerbs(item_), -1);
  EXPECT_EQ(GetOleItemVerbId(item_, 1), kOleVerbFailed);
}

TEST(FindInCommaList, FindsEntriesRegardlessOfCase) {
  struct Case {
    const char* list;
    const char* name;
    int index;
  };
  // An empty entry still takes up a position: in "a,,b" the b has index 2. An empty list has no
  // match and gives -1.
  const Case cases[] = {
      {"a,B,c", "b", 1},  {"a,B,c", "A", 0}, {"a,B,c", "c", 2},
      {"a,B,c", "d", -1}, {"", "a", -1},     {"a,,b", "b", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // The function takes a writable buffer, so each call gets a fresh copy of the list instead of
    // the literal.
    std::string list = c.list;
    EXPECT_EQ(FindInCommaList(list.data(), c.name), c.index);
  }
  // Double-byte entries are whole characters.
  const std::string japanese = *win::WideToAnsi(u"表計算,ｘ");
  std::string list = japanese;
  EXPECT_EQ(FindInCommaList(list.data(), win::WideToAnsi(u"ｘ")->c_str()), 1);
  list = japanese;
  EXPECT_EQ(FindInCommaList(list.data(), win::WideToAnsi(u"表計算")->c_str()), 0);
}

TEST(MultiByteToWideTerminated, CutsToTheCapacityAndTerminates) {
  const std::string text = *win::WideToAnsi(u"編集する");
  char16_t buffer[3];
  // The capacity of 3 counts the terminator, so two of the four characters fit. The result is the
  // number of characters kept, without the terminator.
  EXPECT_EQ(MultiByteToWideTerminated(text.c_str(), buffer, 3), 2);
  EXPECT_EQ(std::u16string(buffer), u"編集");
}

}  // namespace
