// The page setup and the page-setup collection reached as macros and the
// application core reach them: the document's PageSetup member, the
// collection made by its ProgID, and their members by name.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AttributeObjectCalls.h"
#include "FileSizeLimit.h"
#include "objectmodel/PageSetupFile.h"
#include "objectmodel/PageSetupMembers.h"
#include "objectmodel/PageSetups.h"
#include "bwpre/Record.h"
#include "com/ComApi.h"
#include "com/Storage.h"
#include "ruzare/Paper.h"
#include "shared/ByteOrder.h"
#include "zidu/OleFactory.h"

namespace {

using attributecalls::AttributeObjectTest;
using attributecalls::ObjectRef;
using membercalls::D;
using membercalls::L;
using membercalls::S;
using membercalls::T;
using shared::OwnedScriptValue;
using shared::ScriptType;
using shared::ScriptValue;

// The error number these tests expect when TextDrawingStyle is put with something other than a
// record, or with a member outside its range. An unknown paper name raises a different number,
// kPrnUnknownPaper.
constexpr int32_t kCommandFailed = 0x2020BC2;

// A record of named values built for a put.
class NamedRecord {
 public:
  NamedRecord() { value_.InitRecord(); }
  // Stores one value under its name and hands back the record itself, so several members can be
  // chained in one expression, as in Real(u"TopMargin", 33.25).Text(...).
  NamedRecord& Set(const char16_t* name, ScriptValue value) {
    OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(name));
    shared::AssignRuntimeSlot(value_, key, value);
    return *this;
  }
  NamedRecord& Real(const char16_t* name, double v) { return Set(name, D(v).Make()); }
  NamedRecord& Long(const char16_t* name, int32_t v) { return Set(name, L(v).Make()); }
  NamedRecord& Text(const char16_t* name, const char16_t* v) { return Set(name, T(v).Make()); }
  // Makes a record a member of this one, as the two character styles need. A Copy goes in and not
  // inner.value_ itself, because inner stays the owner of its value and may be destroyed
  // independently.
  NamedRecord& Nested(const char16_t* name, NamedRecord& inner) {
    ScriptValue copy;
    copy.Copy(inner.value_);
    return Set(name, copy);
  }
  const ScriptValue& Value() const { return value_; }

 private:
  OwnedScriptValue value_;
};

// The member of a record result under a name; null when absent.
const ScriptValue* MemberOf(const ScriptValue& record, const char16_t* name) {
  OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(name));
  const SprValue* found = SprArrayFind(&record, &key);
  // The result is a pointer and not an owned value, so the record has to stay alive while the
  // caller reads through it.
  return found ? static_cast<const ScriptValue*>(SprValueResolve(found)) : nullptr;
}

std::u16string TextOf(const ScriptValue* value) {
  if (!value) return u"<none>";
  shared::CScriptString holder;
  value->ToScriptString(holder);
  return std::u16string(holder.View());
}

// Calls a member with arguments already made, which the run time's stack
// takes over; the error number raised.
int32_t CallWith(IScriptObject* object, const char16_t* name, uint32_t flags,
                 std::vector<ScriptValue> args, SprValue* result) {
  // Asks for room for the arguments above the present top and keeps the index of the first new
  // slot. With a top of 10 and one argument, the height asked for is 11. The filling, the frame
  // and the unwinding below all work from this index.
  const uint32_t first =
      SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) {
    *SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)) = args[i];
  }
  shared::ArgFrame frame{};
  // The frame passes the arguments as a start index and a count into the run time's stack, not as
  // pointers, so the slots must be filled before the call.
  frame.first = first;
  frame.count = static_cast<uint16_t>(args.size());
  int32_t error = 0;
  try {
    object->InvokeMember(-1, name, flags, &frame, result);
  } catch (const CSprException& e) {
    // The raised error is turned into a return value here, and the run time's error state is
    // cleared so that it does not carry over into the next call of the test.
    SprClearErrorState();
    error = e.Number();
  }
  // Reached after success and after a caught CSprException alike, so a refused put also gives back
  // its argument slots.
  SprStackUnwind(&SprValueStack, first);
  return error;
}

class PageSetupMembersTest : public AttributeObjectTest {
 protected:
  // Fetches the setup through the document's PageSetup member. A fatal failure here makes
  // GoogleTest skip the test body, so the tests can use setup without checking it again.
  void SetUp() override {
    AttributeObjectTest::SetUp();
    setup = ObjectOf(u"PageSetup");
    ASSERT_TRUE(setup);
  }
  // The reference to the setup is dropped before the base class takes down what it built, so the
  // setup is not held across that step.
  void TearDown() override {
    setup = ObjectRef();
    AttributeObjectTest::TearDown();
  }

  // Reads the setup's settings as one block of bytes, which lets the tests compare whole states
  // and look at stored values by offset. It checks with EXPECT because an ASSERT cannot be used in
  // a function that returns a value.
  std::vector<uint8_t> BinaryData(IScriptObject* object) {
    OwnedScriptValue result;
    EXPECT_EQ(attributecalls::Invoke(object, u"xbwBinaryData", kSprInvokeGet, {}, &result), 0);
    SprBytesHolder bytes{};
    SprValueToBytes(&result, &bytes);
    std::vector<uint8_t> out(static_cast<const uint8_t*>(bytes.bytes),
                             static_cast<const uint8_t*>(bytes.bytes) + bytes.length);
    // The bytes have to be copied into the vector before this call, since the holder's buffer is
    // gone afterwards.
    SprBytesFree(bytes.length, bytes.bytes);
    return out;
  }
  // Puts a whole record to TextDrawingStyle and returns the error number, 0 when the put was
  // taken. Members left out of the record are allowed: most tests here send just one or two.
  int32_t PutStyle(const NamedRecord& record) {
    // A plain ScriptValue and not an owning one, because CallWith passes it on to the run time's
    // stack. An owning holder would release the same value a second time.
    ScriptValue arg;
    arg.Copy(record.Value());
    OwnedScriptValue none;
    return CallWith(setup.get(), u"TextDrawingStyle", kSprInvokePut, {arg}, &none);
  }

  ObjectRef setup;
};

// Pins the shape of the member tables. In the collection's table entries 1 to 3 have neither name
// nor getter, so 10 entries and 7 indexed names agree: 10 - 3 = 7. Adding or removing a member
// means changing these counts as well.
TEST_F(PageSetupMembersTest, TheSetupHas8MembersAndTheCollection7In10Entries) {
  const SprClassDescriptor& own = setup.Descriptor();
  EXPECT_EQ(own.memberCount, 8u);
  EXPECT_EQ(own.indexCount, 8u);
  const SprClassDescriptor& collection = PageSetupsMemberTable();
  EXPECT_EQ(collection.memberCount, 10u);
  EXPECT_EQ(collection.indexCount, 7u);
  for (size_t entry : {1u, 2u, 3u}) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(collection.members[entry].name, nullptr);
    EXPECT_EQ(collection.members[entry].get, nullptr);
  }
}

TEST_F(PageSetupMembersTest, BinaryDataOfANewSetupHoldsTheDefaultsInPlace) {
  const std::vector<uint8_t> block = BinaryData(setup.get());
  ASSERT_EQ(block.size(), 1936u);
  // Lengths are stored in hundredths of a millimetre: the 2000 at offset 256 is the top margin of
  // 20 mm that TextDrawingStyle reports.
  EXPECT_EQ(shared::ReadI32LE(&block[256]), 2000);
  EXPECT_EQ(shared::ReadI16LE(&block[274]), 1);
  // The decoration is stored as little-endian UTF-16, two bytes a character. Its five characters
  // fill offsets 280 to 289, and the zero checked at 290 ends the text.
  const std::u16string decoration = {shared::ReadU16LE(&block[280]), shared::ReadU16LE(&block[282]),
                                     shared::ReadU16LE(&block[284]), shared::ReadU16LE(&block[286]),
                                     shared::ReadU16LE(&block[288])};
  EXPECT_EQ(decoration, u"- ? -");
  EXPECT_EQ(shared::ReadU16LE(&block[290]), 0);
  EXPECT_EQ(shared::ReadI16LE(&block[1650]), 3);
}

// Putting a name on the document's own setup raises no error and has no effect: reading Name
// afterwards still gives Empty. Setups made by a collection's Add do answer with their name.
TEST_F(PageSetupMembersTest, TheDocumentsSetupHasNoName) {
  EXPECT_EQ(PutError(setup.get(), u"Name", T(u"Mine")), 0);
  OwnedScriptValue result;
  EXPECT_EQ(attributecalls::Invoke(setup.get(), u"Name", kSprInvokeGet, {}, &result), 0);
  EXPECT_EQ(result.Type(), ScriptType::Empty);
}

TEST_F(PageSetupMembersTest, TextDrawingStyleOfANewSetupGivesItsDefaultsInMillimetresAndPoints) {
  OwnedScriptValue record;
  ASSERT_EQ(attributecalls::Invoke(setup.get(), u"TextDrawingStyle", kSprInvokeGet, {}, &record),
            0);
  ASSERT_EQ(record.Type(), ScriptType::Record);
  struct Expected {
    const char16_t* name;
    double value;
  };
  const Expected reals[] = {{u"TopMargin", 20},
                            {u"BottomMargin", 20},
                            {u"LeftMargin", 10},
                            {u"RightMargin", 10},
                            {u"PageNumberMargin", 10},
                            {u"TopOrnamentMargin", 15},
                            {u"BottomOrnamentMargin", 15},
                            {u"InitialPageNumber", 1},
                            {u"XPaperCount", 1},
                            {u"YPaperCount", 1}};
  // Each member is compared through ToReal, so margins in millimetres and whole numbers such as
  // the sheet counts can share one table. The ASSERT on the pointer comes first because the next
  // line reads through it.
  for (const Expected& e : reals) {
    SCOPED_TRACE(membercalls::Narrow(e.name));
    const ScriptValue* member = MemberOf(record, e.name);
    ASSERT_NE(member, nullptr);
    EXPECT_DOUBLE_EQ(member->ToReal(), e.value);
  }
  EXPECT_EQ(TextOf(MemberOf(record, u"PageNumberDecoration")), u"- ? -");
  EXPECT_EQ(TextOf(MemberOf(record, u"PaperName")), u"A4");
  for (const char16_t* style : {u"PageNumberCharStyle", u"OrnamentCharStyle"}) {
    const ScriptValue* nested = MemberOf(record, style);
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->Type(), ScriptType::Record);
    EXPECT_DOUBLE_EQ(MemberOf(*nested, u"Size")->ToReal(), 10.5);
    EXPECT_EQ(MemberOf(*nested, u"Spacing")->ToLong(), 0);
    EXPECT_EQ(MemberOf(*nested, u"SpacingUnit")->ToLong(), 1);
  }
}

// A number and a text are both refused, even though the text happens to be the name of a member.
// The put wants a record and does not try to interpret anything else.
TEST_F(PageSetupMembersTest, TextDrawingStyleTakesOnlyARecord) {
  OwnedScriptValue none;
  for (const membercalls::Value& wrong : {L(3), T(u"TopMargin")}) {
    EXPECT_EQ(
        attributecalls::Invoke(setup.get(), u"TextDrawingStyle", kSprInvokePut, {wrong}, &none),
        kCommandFailed);
  }
}

TEST_F(PageSetupMembersTest, ARefusedValueLeavesEverySettingAsItWas) {
  const std::vector<uint8_t> before = BinaryData(setup.get());
  struct Case {
    const char16_t* name;
    double value;
    bool taken;
  };
  // The page number is tried on both sides of its limits: -9 and 10000 are the last values taken,
  // -10 and 10001 the first refused. PageNumberPosition has a gap rather than a plain range, since
  // 9 is refused while 11 is taken.
  const Case cases[] = {
      {u"InitialPageNumber", -9, true},   {u"InitialPageNumber", 10000, true},
      {u"InitialPageNumber", -10, false}, {u"InitialPageNumber", 10001, false},
      {u"PageNumberPosition", 9, false},  {u"PageNumberPosition", 11, true},
      {u"PaintPattern", 3, false},        {u"TopMargin", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name) + " " + std::to_string(c.value));
    NamedRecord record;
    record.Real(u"LeftMargin", 12.5).Real(c.name, c.value);
    // The block is read afresh for each case because the cases run on one setup, and those that
    // are taken change it. Comparing with the state at the start of the test would fail after the
    // first taken case.
    const std::vector<uint8_t> start = BinaryData(setup.get());
    EXPECT_EQ(PutStyle(record), c.taken ? 0 : kCommandFailed);
    const std::vector<uint8_t> after = BinaryData(setup.get());
    if (c.taken) {
      // The left margin of 12.5 mm sent along with the tested value arrives as 12.5 * 100 = 1250.
      EXPECT_EQ(shared::ReadI32LE(&after[264]), 1250);
    } else {
      EXPECT_EQ(after, start);
    }
  }
  // Shows that the taken cases really changed the block, so the equal blocks of the refused cases
  // do not come from puts that do nothing at all.
  EXPECT_NE(BinaryData(setup.get()), before);
}

TEST_F(PageSetupMembersTest, CharacterSizesAndSpacingAreStoredFromPointsAndMillimetres) {
  struct Case {
    double points;
    int32_t stored;  // 0: refused
  };
  // Sizes go in as points and are stored in hundredths of a millimetre, points * 2540 / 72 as a
  // whole number: 5 gives 176.4, stored as 176, and 10.5 gives 370.4, stored as 370. The values
  // 4.9 and 50.1 lie outside the accepted range.
  const Case cases[] = {{4.9, 0}, {5, 176}, {10.5, 370}, {50.1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    NamedRecord style;
    style.Real(u"Size", c.points);
    NamedRecord record;
    record.Nested(u"OrnamentCharStyle", style);
    // The offset is the start of the OrnamentCharStyle part, 1300, plus the place of the size in
    // it, 336. The vector is a temporary that lives to the end of this statement, so the number
    // must be read here; a pointer kept for later would dangle.
    const int32_t before = shared::ReadI32LE(&BinaryData(setup.get())[1300 + 336]);
    EXPECT_EQ(PutStyle(record), c.stored ? 0 : kCommandFailed);
    const int32_t after = shared::ReadI32LE(&BinaryData(setup.get())[1300 + 336]);
    // A refused size must leave the one before it. For 50.1 that is the 370 stored by the 10.5
    // case just ahead of it, so the order of the cases matters.
    EXPECT_EQ(after, c.stored ? c.stored : before);
  }
  NamedRecord spacing;
  // The style record carries no Size, so a nested record may be partial too. The spacing of 3 is
  // stored as 300, and the unit goes in unchanged as 2.
  spacing.Real(u"Spacing", 3).Long(u"SpacingUnit", 2);
  NamedRecord record;
  record.Nested(u"PageNumberCharStyle", spacing);
  ASSERT_EQ(PutStyle(record), 0);
  const std::vector<uint8_t> block = BinaryData(setup.get());
  EXPECT_EQ(shared::ReadI32LE(&block[316 + 340]), 300);
  EXPECT_EQ(shared::ReadI16LE(&block[316 + 344]), 2);
}

TEST_F(PageSetupMembersTest, SheetCountsBelowOneAndEmptyOrnamentsAreNormalised) {
  NamedRecord first;
  first.Text(u"TopCenterOrnament", u"Heading").Long(u"XPaperCount", 0);
  ASSERT_EQ(PutStyle(first), 0);
  std::vector<uint8_t> block = BinaryData(setup.get());
  // A sheet count of 0 is not refused but raised to 1, unlike the out-of-range page numbers, which
  // raise an error.
  EXPECT_EQ(block[1932], 1);
  EXPECT_EQ(shared::ReadU16LE(&block[688 + 102]), u'H');
  NamedRecord cleared;
  cleared.Text(u"TopCenterOrnament", u"");
  ASSERT_EQ(PutStyle(cleared), 0);
  block = BinaryData(setup.get());
  EXPECT_EQ(shared::ReadU16LE(&block[688 + 102]), 0);
  OwnedScriptValue record;
  ASSERT_EQ(attributecalls::Invoke(setup.get(), u"TextDrawingStyle", kSprInvokeGet, {}, &record),
            0);
  EXPECT_EQ(TextOf(MemberOf(record, u"TopCenterOrnament")), u"");
}

TEST_F(PageSetupMembersTest, ANewPaperReachesTheDocumentsPageAndMarksItModified) {
  doc->SetModifiedAndClearUndo();
  ASSERT_TRUE(doc->IsModified());
  // The document measures its page in fortieths of a millimetre: A4 is 210 mm wide, and 210 * 40 =
  // 8400. A3 below gives 297 * 40 = 11880 by 420 * 40 = 16800.
  ASSERT_EQ(doc->GetPageWidth(), 8400);
  NamedRecord same;
  same.Text(u"PaperName", u"A4");
  ASSERT_EQ(PutStyle(same), 0);
  EXPECT_EQ(doc->GetPageWidth(), 8400);

  NamedRecord unknown;
  unknown.Text(u"PaperName", u"A0");
  // A paper name that is not known raises the paper library's own error number, and the page keeps
  // its A4 width.
  EXPECT_EQ(PutStyle(unknown), kPrnUnknownPaper);
  EXPECT_EQ(doc->GetPageWidth(), 8400);

  NamedRecord a3;
  a3.Text(u"PaperName", u"A3");
  ASSERT_EQ(PutStyle(a3), 0);
  EXPECT_EQ(doc->GetPageWidth(), 11880);
  EXPECT_EQ(doc->GetPageHeight(), 16800);
}

}  // namespace

// The component library's class-object entry, linked into this test.
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object);

namespace {

// A collection made as the application core makes it: by its ProgID.
class PageSetupsTest : public AttributeObjectTest {
 protected:
  // Registers the module's class factories so that CLSIDFromProgID can find the ProgID. The module
  // state has to be switched first, because UpdateRegistryAll works on the factories of the
  // current MFC module.
  void SetUp() override {
    AttributeObjectTest::SetUp();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll(TRUE));
    path_ = std::filesystem::path(testing::TempDir()) / "page-setups.bps";
    // The file name is the same for all tests of this fixture, so a file left by an earlier run is
    // removed. The test that loads a missing file depends on this.
    std::filesystem::remove(path_);
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    AttributeObjectTest::TearDown();
  }

  // Goes the COM way from ProgID to class identifier, class factory, object and script interface.
  // A factory or object that cannot be made gives an empty ObjectRef, which callers check with
  // ASSERT_TRUE where they go on to use it.
  ObjectRef NewCollection() {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"BW.DrawingPageSetups.2", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_PageSetups);
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    if (!factory) return ObjectRef();
    IUnknown* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)),
              S_OK);
    factory->Release();
    if (!object) return ObjectRef();
    IScriptObject* script = nullptr;
    object->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script));
    // QueryInterface has added a reference of its own for script, so the first one can be given
    // back without ending the object.
    object->Release();
    return ObjectRef(script);
  }
  // Calls a method with one text argument and expects no error. A result that is not an object
  // becomes an empty ObjectRef; CallError below is for calls where the error number or the plain
  // result matters.
  ObjectRef Call(IScriptObject* object, const char16_t* name, const char16_t* argument) {
    OwnedScriptValue result;
    EXPECT_EQ(attributecalls::Invoke(object, name, kSprInvokeMethod, {T(argument)}, &result), 0);
    if (result.Type() != ScriptType::Object) return ObjectRef();
    return ObjectRef(result.GetObject());
  }
  int32_t CallError(IScriptObject* object, const char16_t* name, const char16_t* argument,
                    OwnedScriptValue* result) {
    return attributecalls::Invoke(object, name, kSprInvokeMethod, {T(argument)}, result);
  }
  std::vector<uint8_t> BinaryData(IScriptObject* object) {
    OwnedScriptValue result;
    EXPECT_EQ(attributecalls::Invoke(object, u"xbwBinaryData", kSprInvokeGet, {}, &result), 0);
    SprBytesHolder bytes{};
    SprValueToBytes(&result, &bytes);
    std::vector<uint8_t> out(static_cast<const uint8_t*>(bytes.bytes),
                             static_cast<const uint8_t*>(bytes.bytes) + bytes.length);
    SprBytesFree(bytes.length, bytes.bytes);
    return out;
  }
  std::u16string Path() const { return path_.u16string(); }
  // A file of the page-setup form with head (tag, count) and entry bytes.
  void WriteFile(int32_t tag, int32_t count, const std::vector<uint8_t>& entries) {
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(Path().c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                               0, &storage),
              S_OK);
    std::vector<uint8_t> head(8);
    // Both numbers of the head are big-endian. A tag of 2561 with a count of 2 becomes the bytes
    // 00 00 0A 01 00 00 00 02.
    shared::PutU32BE(head.data(), static_cast<uint32_t>(tag));
    shared::PutU32BE(head.data() + 4, static_cast<uint32_t>(count));
    for (const auto& [name, bytes] :
         {std::pair{u"DravPrint10", head}, std::pair{u"PrintStyle10", entries}}) {
      IStream* stream = nullptr;
      ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                      &stream),
                S_OK);
      ULONG written = 0;
      stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
      stream->Release();
    }
    storage->Commit(0);
    // The file was created with STGM_SHARE_EXCLUSIVE, so it must be closed here before a
    // collection can open it in Load.
    storage->Release();
  }
  // Finds out what a collection holds by asking for each name these tests use; an absent one
  // answers Empty without an error. The result follows the order of this list, not that of the
  // collection. The check against Count catches setups under other names and duplicates.
  std::vector<std::u16string> Names(IScriptObject* collection) {
    std::vector<std::u16string> names;
    const int32_t count = GetLong(collection, u"Count");
    for (const char16_t* name : {u"First", u"Second", u"Third", u"Old one", u"Old two"}) {
      OwnedScriptValue result;
      EXPECT_EQ(CallError(collection, u"Item", name, &result), 0);
      if (result.Type() == ScriptType::Object) names.push_back(name);
    }
    EXPECT_EQ(static_cast<size_t>(count), names.size());
    return names;
  }

 private:
  std::filesystem::path path_;
};

TEST_F(PageSetupsTest, ACollectionSavesThreeSetupsAndLoadsThemBackEqual) {
  ObjectRef saved = NewCollection();
  ASSERT_TRUE(saved);
  std::vector<ObjectRef> setups;
  for (const char16_t* name : {u"First", u"Second", u"Third"})
    setups.push_back(Call(saved.get(), u"Add", name));
  NamedRecord changes;
  // Just the second of the three setups is changed, so entries that were swapped or mixed up on
  // the way through the file would show as differing blocks.
  changes.Real(u"TopMargin", 33.25).Text(u"BottomRightOrnament", u"Page end");
  {
    ScriptValue arg;
    arg.Copy(changes.Value());
    OwnedScriptValue none;
    ASSERT_EQ(CallWith(setups[1].get(), u"TextDrawingStyle", kSprInvokePut, {arg}, &none), 0);
  }
  EXPECT_EQ(GetText(setups[2].get(), u"Name"), u"Third");
  OwnedScriptValue answer;
  ASSERT_EQ(CallError(saved.get(), u"Save", Path().c_str(), &answer), 0);
  EXPECT_EQ(answer.ToLong(), 0);

  ObjectRef loaded = NewCollection();
  ASSERT_TRUE(loaded);
  ASSERT_EQ(CallError(loaded.get(), u"Load", Path().c_str(), &answer), 0);
  EXPECT_EQ(answer.ToLong(), 0);
  ASSERT_EQ(GetLong(loaded.get(), u"Count"), 3);
  const char16_t* names[] = {u"First", u"Second", u"Third"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ObjectRef copy = Call(loaded.get(), u"Item", names[i]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(BinaryData(copy.get()), BinaryData(setups[i].get()));
  }
  ObjectRef second = Call(loaded.get(), u"Item", u"Second");
  // Checks one changed value by itself: 33.25 mm is stored as 3325, where a new setup has 2000.
  // Two blocks that had both fallen back to the defaults would be equal above but fail here.
  EXPECT_EQ(shared::ReadI32LE(&BinaryData(second.get())[256]), 3325);
}

// A save over an earlier file that runs out of room (a size limit standing
// for a full disk) raises its error and leaves the earlier file byte for
// byte, so it still loads.
TEST_F(PageSetupsTest, ASaveThatRunsOutOfRoomRaisesItsErrorAndKeepsTheOldFile) {
  ObjectRef collection = NewCollection();
  ASSERT_TRUE(collection);
  Call(collection.get(), u"Add", u"Old one");
  OwnedScriptValue answer;
  ASSERT_EQ(CallError(collection.get(), u"Save", Path().c_str(), &answer), 0);
  const auto fileBytes = [this] {
    std::ifstream in(std::filesystem::path(Path()), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::vector<char> before = fileBytes();
  // A file that cannot be opened reads as an empty vector, so without this check two failed reads
  // would pass as an unchanged file.
  ASSERT_FALSE(before.empty());

  // Brings the collection to five setups. An entry in the file takes 42 + 1954 = 1996 bytes, so
  // five need 9980, well over the 4096 allowed below.
  for (const char16_t* name : {u"First", u"Second", u"Third", u"Old two"})
    Call(collection.get(), u"Add", name);
  {
    // The limit is confined to this inner block, so that the later reading and loading run without
    // it.
    testsupport::FileSizeLimit limit(4096);
    OwnedScriptValue none;
    EXPECT_EQ(CallError(collection.get(), u"Save", Path().c_str(), &none),
              kPageSetupFileHeadNotWritten);
  }
  EXPECT_EQ(fileBytes(), before);
  ObjectRef loaded = NewCollection();
  ASSERT_EQ(CallError(loaded.get(), u"Load", Path().c_str(), &answer), 0);
  EXPECT_EQ(Names(loaded.get()), std::vector<std::u16string>{u"Old one"});
}

TEST_F(PageSetupsTest, AddOfAnExistingNameAnswersItAndDeleteOfAnUnknownOneIsFalse) {
  ObjectRef collection = NewCollection();
  ASSERT_TRUE(collection);
  ObjectRef first = Call(collection.get(), u"Add", u"First");
  ObjectRef again = Call(collection.get(), u"Add", u"First");
  // Compares the setups behind the two references, not the references: the second Add hands out
  // the setup that is already there and leaves Count at 1.
  EXPECT_EQ(again.Owner<CPageSetup>(), first.Owner<CPageSetup>());
  EXPECT_EQ(GetLong(collection.get(), u"Count"), 1);

  OwnedScriptValue result;
  // Names are matched with regard to case, so "first" does not find "First". Delete reports this
  // as False and raises no error, just as Item answers Empty for an unknown name.
  EXPECT_EQ(CallError(collection.get(), u"Delete", u"first", &result), 0);
  EXPECT_FALSE(result.ToBoolean());
  EXPECT_EQ(GetLong(collection.get(), u"Count"), 1);
  OwnedScriptValue missing;
  EXPECT_EQ(CallError(collection.get(), u"Item", u"Nothing", &missing), 0);
  EXPECT_EQ(missing.Type(), ScriptType::Empty);

  // A setup deleted while a macro holds it lives on without a name.
  OwnedScriptValue deleted;
  EXPECT_EQ(CallError(collection.get(), u"Delete", u"First", &deleted), 0);
  EXPECT_TRUE(deleted.ToBoolean());
  EXPECT_EQ(GetLong(collection.get(), u"Count"), 0);
  OwnedScriptValue name;
  // The reference in first keeps the setup usable after its removal. Its Name now reads as Empty,
  // the same answer the document's own setup gives.
  EXPECT_EQ(attributecalls::Invoke(first.get(), u"Name", kSprInvokeGet, {}, &name), 0);
  EXPECT_EQ(name.Type(), ScriptType::Empty);
}

// A file read whole takes the place of the collection's setups: the old
// ones are gone, not kept beside the file's.
TEST_F(PageSetupsTest, AFileReadWholeReplacesTheSetupsOfTheCollection) {
  ObjectRef saved = NewCollection();
  ASSERT_TRUE(saved);
  Call(saved.get(), u"Add", u"First");
  OwnedScriptValue answer;
  ASSERT_EQ(CallError(saved.get(), u"Save", Path().c_str(), &answer), 0);

  ObjectRef collection = NewCollection();
  ASSERT_TRUE(collection);
  Call(collection.get(), u"Add", u"Old one");
  Call(collection.get(), u"Add", u"Old two");
  ASSERT_EQ(CallError(collection.get(), u"Load", Path().c_str(), &answer), 0);
  // Names also compares its findings with Count, so this fails as well if an old setup stayed in
  // the collection next to the loaded one.
  EXPECT_EQ(Names(collection.get()), std::vector<std::u16string>{u"First"});
}

TEST_F(PageSetupsTest, AFileThatCannotBeReadKeepsTheListAndRaisesItsError) {
  ObjectRef collection = NewCollection();
  ASSERT_TRUE(collection);
  Call(collection.get(), u"Add", u"Old one");
  Call(collection.get(), u"Add", u"Old two");
  const std::vector<std::u16string> before = Names(collection.get());
  ASSERT_EQ(before.size(), 2u);

  // A file that does not exist changes nothing and raises nothing.
  OwnedScriptValue answer;
  EXPECT_EQ(CallError(collection.get(), u"Load", Path().c_str(), &answer), 0);
  EXPECT_EQ(Names(collection.get()), before);

  // One whole entry of two announced, then a head of another format.
  std::vector<uint8_t> entry(42 + 1954, 0);
  // Written big-endian, as the bytes 00 4E, like the numbers of the head. The blocks read through
  // xbwBinaryData are little-endian, so the two forms cannot be compared byte for byte.
  shared::PutU16BE(entry.data(), u'N');
  entry[42 + 1930] = 1;
  struct Case {
    int32_t tag;
    int32_t count;
  };
  // The first case has the tag 2561 but announces two entries where the stream holds one. The
  // second announces the one entry that is there, under the tag 2562. Both end in the same error.
  for (const Case& c : {Case{2561, 2}, Case{2562, 1}}) {
    SCOPED_TRACE(c.tag);
    WriteFile(c.tag, c.count, entry);
    OwnedScriptValue none;
    EXPECT_EQ(CallError(collection.get(), u"Load", Path().c_str(), &none),
              kPageSetupFileUnreadable);
    // In the first case the one complete entry must not have been added either: the list changes
    // when the whole file has been read, or not at all.
    EXPECT_EQ(Names(collection.get()), before);
  }
}

}  // namespace
