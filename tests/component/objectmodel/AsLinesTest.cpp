// The assist-line collection and the assist line by name: adding with its
// checks and defaults, the record's fields through the line's members,
// borders, reversed axes, stale objects and the document going away.
#include <gtest/gtest.h>

#include "objectmodel/AsLine.h"
#include "objectmodel/AsLines.h"
#include "PageCollectionsFixture.h"
#include "shared/ByteOrder.h"

namespace pagecalls {
namespace {

class AsLinesTest : public PageCollectionsTest {
 protected:
  // The collection is asked of the document, so the base set-up has to run first.
  void SetUp() override {
    PageCollectionsTest::SetUp();
    lines = DocumentObject(u"AssistLines");
    ASSERT_TRUE(lines);
  }
  void ReleaseObjects() override { lines = ObjectRef(); }

  // Add with the arguments given by position; the rest take their defaults.
  bool AddLine(std::vector<ScriptValue> args) {
    return CallForBool(lines.get(), u"Add", std::move(args));
  }
  ObjectRef Item(ScriptValue index) { return CallForObject(lines.get(), u"Item", {index}); }
  int Count() { return GetLong(lines.get(), u"Count"); }
  // Reads the raw 112-byte record, to check what was really stored and not just what the members
  // report. The index counts from 0 here, while Item and Delete count from 1: Item(Short(1))
  // belongs to Stored(0). A failed read is reported but does not end the test.
  Bytes Stored(uint32_t index) {
    Bytes record(112, 0);
    EXPECT_EQ(doc->ReadAssistLine(record.data(), index), 1);
    return record;
  }

  ObjectRef lines;
};

TEST_F(AsLinesTest, TheClassesHaveTheirIdentifiersAndMembers) {
  EXPECT_TRUE(
      IsEqualGUID(*lines.Descriptor().iid, com::MakeGuid("305988E0-3B37-11CF-AD20-0020AF9AAFFE")));
  // The collection has more entries than indexed names, 10 against 7.
  EXPECT_EQ(lines.Descriptor().indexCount, 7u);
  EXPECT_EQ(lines.Descriptor().memberCount, 10u);
  ASSERT_TRUE(AddLine({Text(u"grid")}));
  const ObjectRef line = Item(Short(1));
  ASSERT_TRUE(line);
  EXPECT_TRUE(
      IsEqualGUID(*line.Descriptor().iid, com::MakeGuid("205228BF-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(line.Descriptor().indexCount, 20u);
}

TEST_F(AsLinesTest, AddChecksAnglesAndIntervals) {
  struct Case {
    const char* what;
    std::vector<ScriptValue> args;
    bool added;
  };
  // Arguments go by position: the fourth is the mode, the fifth and sixth are AngleX and AngleY,
  // the eleventh is IntervalX. AngleX fails one step past 45 on either side, and AngleY is taken
  // at 45 but not at 136. In mode 1 an IntervalX of 0 is refused, while leaving it out brings in
  // the default and the line is added.
  const Case cases[] = {
      {"AngleX 46", {Text(u"a"), Short(3), Bool(true), Short(2), Short(46)}, false},
      {"AngleX -46", {Text(u"a"), Short(3), Bool(true), Short(2), Short(-46)}, false},
      {"AngleY 45", {Text(u"b"), Short(3), Bool(true), Short(2), Short(0), Short(45)}, true},
      {"AngleY 136", {Text(u"c"), Short(3), Bool(true), Short(2), Short(0), Short(136)}, false},
      {"mode 1, IntervalX 0",
       {Text(u"d"), Short(3), Bool(true), Short(1), Short(0), Short(90), Long(0), Long(0), Short(1),
        Short(1), Real(0.0)},
       false},
      {"mode 1", {Text(u"e"), Short(3), Bool(true), Short(1)}, true},
  };
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AddLine(c.args), c.added);
    expected += c.added ? 1 : 0;
    // Counting after each case shows at once if a refused call still left a record behind.
    EXPECT_EQ(Count(), expected);
  }
}

TEST_F(AsLinesTest, DefaultsFillTheRecord) {
  ASSERT_TRUE(AddLine({Text(u"grid")}));
  const Bytes r = Stored(0);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 0), u'g');
  // Offsets 36 and 38 are the two axis flags, both set by default.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 36), 1);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 38), 1);
  // Offset 40 is the X colour and offset 48 the X line style less one, so the 0 expected there
  // means style 1.
  EXPECT_EQ(shared::ReadU32LE(r.data() + 40), 65535u);
  EXPECT_EQ(shared::ReadU32LE(r.data() + 44), 65535u);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 48), 0);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 50), 0);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 52), 0);
  // The angles are read as signed 16-bit numbers, since AngleX may be negative.
  EXPECT_EQ(shared::ReadI16LE(r.data() + 72), 0);
  EXPECT_EQ(shared::ReadI16LE(r.data() + 74), 90);
  // The interval is kept in internal units, so the expected number comes from the document's own
  // conversion of 10.0.
  EXPECT_EQ(shared::ReadI32LE(r.data() + 76), doc->LengthToInternalX(10.0));
  EXPECT_EQ(shared::ReadI32LE(r.data() + 84), 5);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 88), 5);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 92), 1);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 98), 1);
  // The last twelve bytes of the record must stay zero.
  for (size_t i = 100; i < 112; ++i) EXPECT_EQ(r[i], 0) << i;
}

TEST_F(AsLinesTest, TheThirtyThirdAddAnswersTrueAndAddsNothing) {
  // No argument is required, not even the name, so empty calls can fill the collection to its
  // limit of 32.
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(AddLine({}));
  // A true answer is therefore no proof that a line was added; only Count shows it.
  EXPECT_TRUE(AddLine({}));
  EXPECT_EQ(Count(), 32);
}

TEST_F(AsLinesTest, PutsOutsideTheirValuesChangeNothing) {
  ASSERT_TRUE(AddLine({Text(u"grid")}));
  const ObjectRef line = Item(Text(u"grid"));
  ASSERT_TRUE(line);
  const Bytes before = Stored(0);
  Put(line.get(), u"TargetAxis", Short(5));
  Put(line.get(), u"mode", Short(3));
  // Comparing all 112 bytes also catches a refused put that changed some other field.
  EXPECT_EQ(Stored(0), before);
  Put(line.get(), u"TargetAxis", Short(2));
  Put(line.get(), u"mode", Short(1));
  const Bytes after = Stored(0);
  // TargetAxis 2 clears the first axis flag and keeps the second. The mode is stored less one, so
  // mode 1 becomes 0 at offset 92.
  EXPECT_EQ(shared::ReadU16LE(after.data() + 36), 0);
  EXPECT_EQ(shared::ReadU16LE(after.data() + 38), 1);
  EXPECT_EQ(shared::ReadU16LE(after.data() + 92), 0);
  EXPECT_EQ(GetLong(line.get(), u"TargetAxis"), 2);
  EXPECT_EQ(GetLong(line.get(), u"mode"), 1);
}

TEST_F(AsLinesTest, ANameAnotherLineHasChangesNothing) {
  ASSERT_TRUE(AddLine({Text(u"one")}));
  ASSERT_TRUE(AddLine({Text(u"two")}));
  const ObjectRef second = Item(Short(2));
  Put(second.get(), u"Name", Text(u"one"));
  // Both the object and the record are checked, because a refused name must reach neither. The
  // stored first letter tells "two" from "one".
  EXPECT_EQ(GetText(second.get(), u"Name"), u"two");
  EXPECT_EQ(shared::ReadU16LE(Stored(1).data()), u't');
  Put(second.get(), u"Name", Text(u"three"));
  // The line is fetched again, so the new name has to come from the collection and not from the
  // object it was put into.
  EXPECT_EQ(GetText(Item(Short(2)).get(), u"Name"), u"three");
}

TEST_F(AsLinesTest, WithTheXAxisReversedXMinReadsTheRightEdge) {
  // The last four arguments give the extent: XMin reads the first of them, 10, and XMax the third,
  // 50.
  ASSERT_TRUE(AddLine({Text(u"r"), Short(3), Bool(true), Short(2), Short(0), Short(90), Long(65535),
                       Long(65535), Short(1), Short(1), Real(10.0), Real(10.0), Short(5), Short(5),
                       Bool(true), Real(10.0), Real(20.0), Real(50.0), Real(60.0)}));
  const ObjectRef line = Item(Short(1));
  EXPECT_DOUBLE_EQ(GetReal(line.get(), u"XMin"), 10.0);
  EXPECT_DOUBLE_EQ(GetReal(line.get(), u"XMax"), 50.0);
  const ObjectRef unit = DocumentObject(u"CoordinateUnit");
  // The axis is turned after the line was added, so the swap must also work for a line that
  // already exists.
  Put(unit.get(), u"DirectionX", Bool(false));
  ASSERT_TRUE(doc->IsXAxisReversed());
  const Bytes r = Stored(0);
  // Offsets 56 and 64 hold the left and right edges with 16384 added, which has to come off before
  // the conversion to user units.
  const double left = doc->ToUserXReal(shared::ReadI32LE(r.data() + 56) - 16384);
  const double right = doc->ToUserXReal(shared::ReadI32LE(r.data() + 64) - 16384);
  // With equal edges the two checks below would pass even if nothing were swapped.
  ASSERT_NE(left, right);
  EXPECT_DOUBLE_EQ(GetReal(line.get(), u"XMin"), right);
  EXPECT_DOUBLE_EQ(GetReal(line.get(), u"XMax"), left);
}

TEST_F(AsLinesTest, BorderXShowsTheXColourStyleAndWeight) {
  ASSERT_TRUE(AddLine({Text(u"b"), Short(3), Bool(true), Short(2), Short(0), Short(90), Long(255),
                       Long(65280), Short(3), Short(4)}));
  ObjectRef border;
  {
    // The line object lives only inside this block, so the border is used below after its line
    // reference is gone.
    const ObjectRef line = Item(Short(1));
    border = CallForObject(line.get(), u"BorderX", {}, kSprInvokeGet);
  }
  ASSERT_TRUE(border);
  EXPECT_EQ(GetLong(border.get(), u"Color"), 255);
  EXPECT_EQ(GetLong(border.get(), u"LineStyle"), 3);
  EXPECT_DOUBLE_EQ(GetReal(border.get(), u"weight"), 8.0);
  // The border outlives the line object it came from and writes through.
  Put(border.get(), u"LineStyle", Short(2));
  // The line style is stored less one: style 2 is written as 1.
  EXPECT_EQ(shared::ReadU16LE(Stored(0).data() + 48), 1);
  const ObjectRef line = Item(Short(1));
  const ObjectRef borderY = CallForObject(line.get(), u"BorderY", {}, kSprInvokeGet);
  EXPECT_EQ(GetLong(borderY.get(), u"Color"), 65280);
  EXPECT_EQ(GetLong(borderY.get(), u"LineStyle"), 4);
  // Putting the Y border into BorderX copies its colour and style.
  OwnedScriptValue none;
  ScriptValue object;
  shared::MakeObjectValue(object, borderY.get(), 1);
  ASSERT_EQ(Call(line.get(), u"BorderX", kSprInvokePut, {object}, &none), 0);
  // The Y border's colour 65280 arrives in the X colour at offset 40, and its style 4 is stored as
  // 3 at offset 48.
  EXPECT_EQ(shared::ReadU32LE(Stored(0).data() + 40), 65280u);
  EXPECT_EQ(shared::ReadU16LE(Stored(0).data() + 48), 3);
}

// The parent of a line's border is a new line object read anew by the name
// of the line the border came from: it sees what was written since.
TEST_F(AsLinesTest, ABordersParentIsTheAssistLineOfItsName) {
  // A line ahead of "grid" gives the latter index 1, so a parent that wrongly fell back to the
  // first line would be noticed.
  ASSERT_TRUE(AddLine({Text(u"first")}));
  ASSERT_TRUE(
      AddLine({Text(u"grid"), Short(3), Bool(true), Short(2), Short(0), Short(90), Long(255)}));
  ObjectRef border;
  {
    const ObjectRef line = Item(Text(u"grid"));
    border = CallForObject(line.get(), u"BorderY", {}, kSprInvokeGet);
  }
  ASSERT_TRUE(border);
  Put(border.get(), u"Color", Long(0x00FF00));
  const ObjectRef parent = CallForObject(border.get(), u"Parent", {}, kSprInvokeGet);
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent.Owner<CAsLine>()->GetIndex(), 1);
  EXPECT_EQ(GetText(parent.get(), u"Name"), u"grid");
  // The colour is read through a second border, taken from the new parent, to show that the first
  // border's put reached the record.
  const ObjectRef parentsBorder = CallForObject(parent.get(), u"BorderY", {}, kSprInvokeGet);
  EXPECT_EQ(GetLong(parentsBorder.get(), u"Color"), 0x00FF00);
  // Once the line of that name is gone there is no parent.
  EXPECT_TRUE(CallForBool(lines.get(), u"Delete", {Text(u"grid")}));
  OwnedScriptValue none;
  // The get itself succeeds with 0; a missing parent is an Empty value, not an error.
  ASSERT_EQ(Get(border.get(), u"Parent", &none), 0);
  EXPECT_EQ(none.Type(), shared::ScriptType::Empty);
}

TEST_F(AsLinesTest, ItemTakesNumbersAndNamesOnly) {
  ASSERT_TRUE(AddLine({Text(u"grid")}));
  for (ScriptValue bad : {Bool(true), Text(u""), Text(u"nothing"), Short(2), Short(0)}) {
    EXPECT_EQ(ErrorOf(lines.get(), u"Item", kSprInvokeMethod, {bad}), kBadIndex);
  }
  // A real number is taken as an index too.
  EXPECT_EQ(GetText(Item(Real(1.0)).get(), u"Name"), u"grid");
}

TEST_F(AsLinesTest, DeleteByNumberByNameAndOtherwiseTheFirst) {
  for (const char16_t* name : {u"a", u"b", u"c", u"d"}) ASSERT_TRUE(AddLine({Text(name)}));
  // An unknown name deletes nothing. From a, b, c, d the next calls remove c by name, then b as
  // number 2 of a, b, d. The Bool is neither number nor name and takes the first, a, so d is left.
  // Item, in contrast, refuses a Bool.
  EXPECT_FALSE(CallForBool(lines.get(), u"Delete", {Text(u"zz")}));
  EXPECT_TRUE(CallForBool(lines.get(), u"Delete", {Text(u"c")}));
  EXPECT_TRUE(CallForBool(lines.get(), u"Delete", {Short(2)}));
  EXPECT_TRUE(CallForBool(lines.get(), u"Delete", {Bool(true)}));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(GetText(Item(Short(1)).get(), u"Name"), u"d");
}

TEST_F(AsLinesTest, APutOnALineWhoseRecordWasDeletedRaisesBadIndex) {
  ASSERT_TRUE(AddLine({Text(u"one")}));
  ASSERT_TRUE(AddLine({Text(u"two")}));
  // The object must be fetched before the delete, so that it outlives its record.
  const ObjectRef second = Item(Short(2));
  ASSERT_TRUE(CallForBool(lines.get(), u"Delete", {Short(2)}));
  // The stale object has to raise an error instead of writing to the line that remains.
  EXPECT_EQ(ErrorOf(second.get(), u"AngleX", kSprInvokePut, {Short(10)}), kBadIndex);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(GetText(Item(Short(1)).get(), u"Name"), u"one");
}

TEST_F(AsLinesTest, ALineAndItsBorderRaiseNotConnectedOnceTheDocumentIsGone) {
  ASSERT_TRUE(AddLine({Text(u"one")}));
  const ObjectRef line = Item(Short(1));
  const ObjectRef border = CallForObject(line.get(), u"BorderY", {}, kSprInvokeGet);
  ASSERT_TRUE(border);
  // The document goes while line and border are still held, so each of them has to notice the loss
  // on its next call, for gets as well as puts.
  doc_.reset();
  doc = nullptr;
  EXPECT_EQ(ErrorOf(line.get(), u"Name", kSprInvokeGet, {}), kNotConnected);
  EXPECT_EQ(ErrorOf(line.get(), u"AngleX", kSprInvokePut, {Short(1)}), kNotConnected);
  EXPECT_EQ(ErrorOf(border.get(), u"Color", kSprInvokePut, {Long(255)}), kNotConnected);
}

TEST_F(AsLinesTest, AnObjectThatIsNoBorderIsIgnoredByBorderX) {
  ASSERT_TRUE(AddLine({Text(u"one")}));
  const ObjectRef line = Item(Short(1));
  const Bytes before = Stored(0);
  ScriptValue object;
  // The collection is a valid object of the wrong class, so the put has to check the class and not
  // just that an object came.
  shared::MakeObjectValue(object, lines.get(), 1);
  // The put is dropped without an error, and the unchanged record confirms that nothing was
  // written.
  EXPECT_EQ(ErrorOf(line.get(), u"BorderX", kSprInvokePut, {object}), 0);
  EXPECT_EQ(Stored(0), before);
}

}  // namespace
}  // namespace pagecalls
