// The view-object collection and the view object by name: storing the
// active pane's view, replacing by name, marks, the record's flags and stale
// objects.
#include <gtest/gtest.h>

#include "PageCollectionsFixture.h"
#include "objectmodel/ViewObj.h"
#include "objectmodel/ViewObjs.h"
#include "shared/ByteOrder.h"

namespace pagecalls {
namespace {

// Results are checked from two sides here: through the script members by name, and through the raw
// bytes of the stored record, whose field offsets are written out in the tests.
class ViewObjsTest : public PageCollectionsTest {
 protected:
  // The base set-up runs first because the collection is asked for by name afterwards. A failed
  // ASSERT in SetUp makes gtest skip the test body, so the tests can use objects without checking
  // it.
  void SetUp() override {
    PageCollectionsTest::SetUp();
    objects = DocumentObject(u"ViewObjs");
    ASSERT_TRUE(objects);
  }
  // Assigning an empty ObjectRef drops the reference. Another object kept as a member of this
  // fixture would have to be let go here too.
  void ReleaseObjects() override { objects = ObjectRef(); }

  // A short list leaves the trailing arguments omitted, which is how the tests reach Add's
  // defaults. The name comes first, the page is sixth and the four region coordinates are last.
  bool AddView(std::vector<ScriptValue> args) {
    return CallForBool(objects.get(), u"Add", std::move(args));
  }
  ObjectRef Item(ScriptValue index) { return CallForObject(objects.get(), u"Item", {index}); }
  int Count() { return GetLong(objects.get(), u"Count"); }
  // The index counts from 0, while Item counts from 1: the object Item(Short(2)) is the record
  // Stored(1). A failed read is reported without ending the test, and the caller then sees the
  // buffer's zeros.
  Bytes Stored(uint32_t index) {
    Bytes record(96, 0);
    EXPECT_EQ(doc->ReadViewObject(record.data(), index), 1);
    return record;
  }

  ObjectRef objects;
};

TEST_F(ViewObjsTest, TheClassesHaveTheirIdentifiersAndMembers) {
  EXPECT_TRUE(IsEqualGUID(*objects.Descriptor().iid,
                          com::MakeGuid("205228F7-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(objects.Descriptor().indexCount, 7u);
  EXPECT_EQ(objects.Descriptor().memberCount, 10u);
  // Item needs a stored object to hand out, so one is added before the view object's own
  // descriptor can be checked.
  ASSERT_TRUE(AddView({Text(u"top")}));
  const ObjectRef view = Item(Short(1));
  ASSERT_TRUE(view);
  EXPECT_TRUE(
      IsEqualGUID(*view.Descriptor().iid, com::MakeGuid("205228F9-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(view.Descriptor().indexCount, 8u);
}

TEST_F(ViewObjsTest, AddStoresThePanesViewAndPageOmittedIsSlotB) {
  ASSERT_TRUE(AddView({Text(u"top")}));
  const Bytes r = Stored(0);
  // The slot is the page plus 2. An omitted page counts as 0 and gives 2; page 3 below gives 5.
  EXPECT_EQ(shared::ReadI16LE(r.data() + 34), 2);
  EXPECT_EQ(shared::ReadI16LE(r.data() + 32), pane->GetZoom());
  EXPECT_EQ(shared::ReadU16LE(r.data() + 36), pane->GetInputPlaneMask());
  EXPECT_EQ(shared::ReadU16LE(r.data() + 38), pane->GetViewPlaneMask());
  EXPECT_EQ(shared::ReadU16LE(r.data() + 40), pane->GetSelectPlanes());
  EXPECT_EQ(shared::ReadU16LE(r.data() + 42), pane->GetViewBackPages());
  // These three switches were omitted in the call and are stored as 1. Later tests reach the one
  // at 48 as RecallPlane and the one at 50 as RecallBackPage.
  for (size_t at : {46u, 48u, 50u}) EXPECT_EQ(shared::ReadU16LE(r.data() + at), 1) << at;
  EXPECT_EQ(shared::ReadU16LE(r.data() + 44), 0);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 52), u't');
  ASSERT_TRUE(AddView({Text(u"page 3"), Bool(true), Bool(true), Bool(true), Bool(false), Long(3)}));
  EXPECT_EQ(shared::ReadI16LE(Stored(1).data() + 34), 5);
}

// The page is kept as a 16-bit slot: a page whose slot (B + Page) does not
// fit is no page to store, whatever its width; the largest that fits is
// stored.
TEST_F(ViewObjsTest, AddOfAPageBeyondTheSlotFieldAnswersFalseAndStoresNothing) {
  // With slot = page + 2, 32766 would give 32768 and -32771 would give -32769, each one step
  // outside the 16-bit range. INT32_MAX + 2 does not even fit 32 bits, so the limit has to hold
  // without relying on a 32-bit sum.
  for (int32_t page : {INT32_MAX, INT32_MIN, 32766, -32771}) {
    SCOPED_TRACE(page);
    EXPECT_FALSE(
        AddView({Text(u"far"), Bool(true), Bool(true), Bool(true), Bool(false), Long(page)}));
    EXPECT_EQ(Count(), 0);
  }
  // The upper edge: 32765 + 2 = 32767, the largest signed 16-bit value.
  ASSERT_TRUE(
      AddView({Text(u"far"), Bool(true), Bool(true), Bool(true), Bool(false), Long(32765)}));
  EXPECT_EQ(shared::ReadI16LE(Stored(0).data() + 34), 32767);
}

TEST_F(ViewObjsTest, AddOfAnExistingNameReplacesIt) {
  ASSERT_TRUE(AddView({Text(u"top")}));
  // The second argument is what RecallRegion reads back. Passing False makes the new record differ
  // from the first, so the checks below can tell a replacement from an Add that was ignored.
  ASSERT_TRUE(AddView({Text(u"top"), Bool(false)}));
  EXPECT_EQ(Count(), 1);
  const ObjectRef view = Item(Text(u"top"));
  EXPECT_FALSE(GetLong(view.get(), u"RecallRegion"));
  EXPECT_TRUE(GetLong(view.get(), u"RecallPlane"));
}

TEST_F(ViewObjsTest, IsInputRegionOnlyWithASelectionRegion) {
  ASSERT_TRUE(AddView({Text(u"plain")}));
  // The last four arguments are the region's coordinates in user units. They are stored as 32-bit
  // internal coordinates from offset 16 on, so 10.0 is found at 16 and 40.0 at 28.
  ASSERT_TRUE(AddView({Text(u"region"), Bool(true), Bool(true), Bool(true), Bool(true), Long(1),
                       Real(10.0), Real(20.0), Real(30.0), Real(40.0)}));
  EXPECT_FALSE(GetLong(Item(Short(1)).get(), u"IsInputRegion"));
  EXPECT_TRUE(GetLong(Item(Short(2)).get(), u"IsInputRegion"));
  const Bytes r = Stored(1);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 16), doc->FromUserX(10.0));
  EXPECT_EQ(shared::ReadI32LE(r.data() + 28), doc->FromUserY(40.0));
}

TEST_F(ViewObjsTest, WithoutAnActivePaneAddAnswersFalse) {
  // The values to store come from the active pane. With none, Add answers False instead of raising
  // an error, and the collection stays empty.
  doc->SetActiveView(nullptr);
  EXPECT_FALSE(AddView({Text(u"top")}));
  EXPECT_EQ(Count(), 0);
}

TEST_F(ViewObjsTest, ItemTakesNumbersAndNamesOnly) {
  ASSERT_TRUE(AddView({Text(u"top")}));
  // A Boolean is refused although it could be converted to a number. With one object stored,
  // Short(2) is just past the end and raises the same error as an unknown name.
  for (ScriptValue bad : {Bool(true), Missing(), Text(u"nothing"), Short(2)}) {
    EXPECT_EQ(ErrorOf(objects.get(), u"Item", kSprInvokeMethod, {bad}), kBadIndex);
  }
}

TEST_F(ViewObjsTest, NamesAndFlagsAreWrittenBack) {
  ASSERT_TRUE(AddView({Text(u"one")}));
  ASSERT_TRUE(AddView({Text(u"two")}));
  const ObjectRef second = Item(Short(2));
  // The name "one" belongs to the first object, so this put leaves "two" in place. Two objects
  // sharing a name would make Item by name ambiguous.
  Put(second.get(), u"Name", Text(u"one"));
  EXPECT_EQ(GetText(Item(Short(2)).get(), u"Name"), u"two");
  Put(second.get(), u"Name", Text(u"three"));
  Put(second.get(), u"RecallBackPage", Bool(false));
  // Fetching the object again by its new name shows that the changes reached the document's record
  // and not just the object held in second.
  const ObjectRef again = Item(Text(u"three"));
  ASSERT_TRUE(again);
  EXPECT_FALSE(GetLong(again.get(), u"RecallBackPage"));
  EXPECT_EQ(shared::ReadU16LE(Stored(1).data() + 50), 0);
}

TEST_F(ViewObjsTest, ShowMarkMovesTheMark) {
  ASSERT_TRUE(AddView({Text(u"one")}));
  ASSERT_TRUE(AddView({Text(u"two")}));
  EXPECT_TRUE(CallForBool(objects.get(), u"ShowMark", {Text(u"two")}));
  EXPECT_EQ(doc->GetCurrentViewObject(), 1);
  // The second object already has the mark, so asking for it again answers False. The current
  // index in the document counts from 0, hence 1 for "two" and 0 for Short(1).
  EXPECT_FALSE(CallForBool(objects.get(), u"ShowMark", {Short(2)}));
  EXPECT_TRUE(CallForBool(objects.get(), u"ShowMark", {Short(1)}));
  EXPECT_EQ(doc->GetCurrentViewObject(), 0);
}

TEST_F(ViewObjsTest, DeleteAndAPutOnADeletedRecord) {
  ASSERT_TRUE(AddView({Text(u"one")}));
  ASSERT_TRUE(AddView({Text(u"two")}));
  const ObjectRef second = Item(Short(2));
  // Both objects are fetched before the delete, so one becomes stale while the other must go on
  // working.
  const ObjectRef first = Item(Short(1));
  OwnedScriptValue none;
  ASSERT_EQ(Method(second.get(), u"Delete", {}, &none), 0);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(ErrorOf(second.get(), u"RecallPlane", kSprInvokePut, {Bool(false)}), kBadIndex);
  // The put through the stale object must not land in the remaining record: its RecallPlane is
  // still 1 here and becomes 0 only through first.
  EXPECT_EQ(shared::ReadU16LE(Stored(0).data() + 48), 1);
  EXPECT_EQ(ErrorOf(first.get(), u"RecallPlane", kSprInvokePut, {Bool(false)}), 0);
  EXPECT_EQ(shared::ReadU16LE(Stored(0).data() + 48), 0);
}

TEST_F(ViewObjsTest, EnumeratingVisitsEveryViewObject) {
  for (const char16_t* name : {u"a", u"b", u"c"}) ASSERT_TRUE(AddView({Text(name)}));
  SprEnumerator* walk = SprEnumerate(objects.get());
  std::u16string names;
  OwnedScriptValue item;
  // A fetch answers 0 as long as it delivers an element. Joining the names checks the order as
  // well as the count, since a skipped or repeated object would change the text.
  while (SprEnumFetch(walk, &item) == 0) {
    ObjectRef view(item.GetObject());
    names += GetText(view.get(), u"Name");
  }
  SprEnumRelease(walk);
  EXPECT_EQ(names, u"abc");
}

}  // namespace
}  // namespace pagecalls
