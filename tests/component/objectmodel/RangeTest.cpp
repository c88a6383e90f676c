// The range by name: reading the current selection, adding to it by number
// and by region, releasing from it, and the kinds and line widths of what
// it holds.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "../figures/RecordBuilders.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/Range.h"
#include "SelectionObjectsFixture.h"

namespace selectioncalls {
namespace {

constexpr uint32_t kRangePointTag = 0x00880011;

// Builds the smallest figure used here: plane A in byte 0, the record length of 24 at byte 4 and
// the position at bytes 16 and 20. It serves as a selected figure that is not a line.
Bytes PointRecord(int32_t x, int32_t y) {
  Bytes r(24, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6000);
  shared::PutU16LE(r.data() + 4, 24);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 20, y);
  return r;
}

// A line of the given weight (1/40 mm at record byte 8).
Bytes WeightedLine(int32_t x, uint16_t weight) {
  Bytes r = LineRecord(x, 0, x + 400, 0);
  shared::PutU16LE(r.data() + 8, weight);
  return r;
}

// Holds the document's Range, which is fetched as a method call. The tests set the selection
// either directly, by zero-based figure index, or through Range members, which count figures from
// one.
class RangeTest : public SelectionObjectsTest {
 protected:
  void SetUp() override {
    SelectionObjectsTest::SetUp();
    range = DocumentObject(u"Range", kSprInvokeMethod);
    ASSERT_TRUE(range);
  }
  void TearDown() override {
    // The reference has to go before the base fixture tears down the document it belongs to.
    range = ObjectRef();
    SelectionObjectsTest::TearDown();
  }
  std::vector<double> Indexes() {
    OwnedScriptValue result;
    EXPECT_EQ(Get(range.get(), u"Indexes", &result), 0);
    return ElementsOf(result);
  }
  // Keeps two outcomes apart: the return value is the error raised by the call, and answer
  // receives the member's own result. The answer is also written when the call fails, so its old
  // content does not survive.
  int32_t Run(const char16_t* name, std::vector<ScriptValue> args, int32_t* answer = nullptr) {
    OwnedScriptValue result;
    const int32_t error = Method(range.get(), name, std::move(args), &result);
    if (answer) *answer = result.ToLong();
    return error;
  }
  // A run-time point object at document coordinates (absolute).
  ScriptValue PointAt(testsupport::HostCallsObject& object, int32_t x, int32_t y) {
    // The object answers IsRelative with 0, so X and Y count as absolute. They are given in user
    // units, converted from document coordinates. The value keeps a bare pointer to the caller's
    // object, which must therefore outlive the call.
    object.members = {{u"IsRelative", 1}, {u"X", 2}, {u"Y", 3}};
    object.values = {{1, 0}, {2, doc->ToUserXReal(x)}, {3, doc->ToUserYReal(y)}};
    ScriptValue value;
    value.tag = kRangePointTag;
    value.payload.object = &object;
    return value;
  }
  // Turns a slot into the number macros use: with two background pages, slot 2 is page 0.
  int16_t MacroPage(int slot) const { return static_cast<int16_t>(slot - doc->GetBackPageCount()); }

  ObjectRef range;
};

TEST_F(RangeTest, TheObjectHasItsIdentifierAndFortySixMembers) {
  EXPECT_EQ(*range.Descriptor().iid, com::MakeGuid("205228E1-F42D-11D3-BBF9-00E0290F0CA4"));
  EXPECT_EQ(range.Descriptor().memberCount, 46u);
}

TEST_F(RangeTest, IndexesCountFromOneInSelectionOrder) {
  for (int i = 0; i < 8; ++i) Add(LineRecord(500 * i, 0, 500 * i + 400, 0));
  EXPECT_TRUE(Indexes().empty());
  ASSERT_EQ(Run(u"AddItem", {Short(MacroPage(page)), Shorts({1, 5, 8})}), 0);
  EXPECT_EQ(Indexes(), (std::vector<double>{1, 5, 8}));
  EXPECT_EQ(GetLong(range.get(), u"Count"), 3);
  EXPECT_EQ(GetLong(range.get(), u"Page"), MacroPage(page));
}

TEST_F(RangeTest, ReleaseTakesPositionsInFigureOrderAndSkipsThoseOutside) {
  for (int i = 0; i < 4; ++i) Add(LineRecord(500 * i, 0, 500 * i + 400, 0));
  Select({3, 1, 0, 2});
  int32_t answer = 0;
  // In figure order, positions 1 and 3 are figures 1 and 3, which leaves 2 and 4. Counted in
  // selection order (4, 2, 1, 3) they would be figures 4 and 1, leaving 2 and 3, so the scrambled
  // selection tells the two readings apart. Position 9 is past the end and is skipped without an
  // error.
  ASSERT_EQ(Run(u"Release", {Shorts({1, 3, 9})}, &answer), 0);
  EXPECT_NE(answer, 0);
  std::vector<double> kept = Indexes();
  // Sorted because the test is about which figures remain, not their order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<double>{2, 4}));
  // A single number is refused, as is a real in the array, even the whole number 1.0.
  EXPECT_EQ(Run(u"Release", {Long(1)}), kWrongType);
  EXPECT_EQ(Run(u"Release", {Array({Real(1.0)})}), kWrongType);
}

TEST_F(RangeTest, AddItemChecksItsArgumentsBeforeAnythingChanges) {
  for (int i = 0; i < 3; ++i) Add(LineRecord(500 * i, 0, 500 * i + 400, 0));
  const int16_t here = MacroPage(page);
  struct Case {
    const char* what;
    ScriptValue page;
    ScriptValue figures;
    int32_t error;
  };
  // Two of the lists begin with the valid figure 1 and then fail, so the empty selection checked
  // below shows that nothing is added before the whole list has been examined. INT32_MIN would
  // overflow if 1 were taken from it to get an index.
  Case cases[] = {
      {"not an array", Short(here), Long(1), kWrongType},
      {"not an integer", Short(here), Array({Real(1.5)}), kWrongType},
      {"past the figures", Short(here), Shorts({1, 4}), kInvalidArgument},
      {"the least long", Short(here), Array({Long(1), Long(INT32_MIN)}), kInvalidArgument},
      {"no such page", Short(static_cast<int16_t>(doc->GetPageCount() + 1)), Shorts({1}),
       kInvalidArgument},
  };
  for (Case& c : cases) {
    EXPECT_EQ(Run(u"AddItem", {c.page, c.figures}), c.error) << c.what;
    EXPECT_TRUE(Indexes().empty()) << c.what;
  }
  int32_t answer = 0;
  ASSERT_EQ(Run(u"AddItem", {Short(here), Shorts({3, 1})}, &answer), 0);
  EXPECT_NE(answer, 0);
  // The order of the argument is kept and not sorted into figure order.
  EXPECT_EQ(Indexes(), (std::vector<double>{3, 1}));
  // An added-to selection stays on its page.
  EXPECT_EQ(Run(u"AddItem", {Short(static_cast<int16_t>(here + 1)), Shorts({1})}),
            kInvalidArgument);
}

TEST_F(RangeTest, PageZeroIsTheLastBackgroundPage) {
  shared::PageSetRecord set{};
  ASSERT_EQ(doc->CreatePageSet(&set, 3, 2), 1);
  // The page set's block handles are copied into signed 32-bit values, the form ChangePageSet
  // takes, before the document switches to three normal and two background pages.
  std::array<int32_t, 4> handles{};
  for (size_t i = 0; i < 4; ++i) handles[i] = static_cast<int32_t>(set.blocks[i]);
  doc->ChangePageSet(handles, 3, 2);
  ASSERT_EQ(doc->GetBackPageCount(), 2);
  Add(LineRecord(0, 0, 400, 0), 2);
  ASSERT_EQ(Run(u"AddItem", {Short(0), Shorts({1})}), 0);
  // Page number 0 plus two background pages gives slot 2, where the line was added.
  EXPECT_EQ(selection->GetSelectionPage(CSelectionManager::kCurrentSlot), 2);
  EXPECT_EQ(GetLong(range.get(), u"Page"), 0);
}

TEST_F(RangeTest, AddSelectModesFourAndFiveAreModeOneAndEqualPointsPick) {
  const int a = Add(LineRecord(0, 0, 400, 0));
  const int b = Add(LineRecord(0, 2000, 400, 2000));
  testsupport::HostCallsObject p1, p2;
  // The region from (-100, -100) to (500, 100) encloses the first line and stays clear of the
  // second at y 2000, so each mode must select exactly one figure.
  for (int16_t mode : {1, 4, 5}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(Run(u"ClearSelect", {}), 0);
    int32_t count = 0;
    ASSERT_EQ(
        Run(u"AddSelect",
            {Bool(true), Missing(), PointAt(p1, -100, -100), PointAt(p2, 500, 100), Short(mode)},
            &count),
        0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Indexes(), (std::vector<double>{static_cast<double>(a + 1)}));
  }
  ASSERT_EQ(Run(u"ClearSelect", {}), 0);
  int32_t count = 0;
  // Both points are (200, 2000), on the middle of the second line. A region of no size could not
  // enclose it, so the selection has to come from a pick at that point.
  ASSERT_EQ(Run(u"AddSelect",
                {Bool(true), Missing(), PointAt(p1, 200, 2000), PointAt(p2, 200, 2000), Short(1)},
                &count),
            0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Indexes(), (std::vector<double>{static_cast<double>(b + 1)}));
  // A point argument that is no point selects nothing.
  ASSERT_EQ(Run(u"AddSelect", {Bool(true), Missing(), Long(3)}, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(RangeTest, AddingByRegionOnAnotherPageNeedsReplace) {
  Select({Add(LineRecord(0, 0, 400, 0))});
  testsupport::HostCallsObject p1, p2;
  const int16_t other = MacroPage(page + 1);
  // The first argument is false, so the call would add to the existing selection. That selection
  // lies on another page, so the call is refused and the old selection stays.
  EXPECT_EQ(Run(u"AddSelect", {Bool(false), Short(other), PointAt(p1, 0, 0), PointAt(p2, 10, 10)}),
            kInvalidArgument);
  EXPECT_EQ(Indexes(), (std::vector<double>{1}));
}

TEST_F(RangeTest, IsSelectedElementTellsSomeFromAll) {
  const int l1 = Add(LineRecord(0, 0, 400, 0));
  const int l2 = Add(LineRecord(0, 500, 400, 500));
  const int dot = Add(PointRecord(0, 1000));
  constexpr int16_t kLinesCode = 2;
  struct Case {
    std::initializer_list<int> selected;
    int32_t answer;
  };
  // Besides 0 for no line, the answer is 1 for a single selected line, 2 when several figures are
  // selected and all are lines, and 3 when lines are mixed with something else.
  const Case cases[] = {{{l1, l2, dot}, 3}, {{l1, l2}, 2}, {{l1}, 1}, {{dot}, 0}, {{}, 0}};
  for (const Case& c : cases) {
    Select(c.selected);
    // Starts at -1, which is none of the expected answers, so a result that was never stored would
    // be noticed.
    int32_t answer = -1;
    ASSERT_EQ(Run(u"IsSelectedElement", {Short(kLinesCode)}, &answer), 0);
    EXPECT_EQ(answer, c.answer) << c.selected.size();
  }
}

TEST_F(RangeTest, LineWidthIsCommonToAllOrMinusOne) {
  const int thin1 = Add(WeightedLine(0, 20));
  const int thin2 = Add(WeightedLine(500, 20));
  const int thick = Add(WeightedLine(1000, 40));
  const int dot = Add(PointRecord(0, 1000));
  struct Case {
    std::initializer_list<int> selected;
    double width;
  };
  // A weight of 20 units at 1/40 mm is 0.5 mm. A point in the selection, differing weights or an
  // empty selection each turn the answer into -1.
  const Case cases[] = {
      {{thin1, thin2}, 0.5}, {{thin1, thin2, dot}, -1}, {{thin1, thick}, -1}, {{}, -1}};
  for (const Case& c : cases) {
    Select(c.selected);
    OwnedScriptValue result;
    ASSERT_EQ(Method(range.get(), u"GetLineWidth", {}, &result), 0);
    EXPECT_DOUBLE_EQ(result.ToReal(), c.width) << c.selected.size();
  }
}

TEST_F(RangeTest, MacroTextsComeFromTheSelectedCompositeInFigureOrder) {
  // The helpers below write into this buffer and are not told its size, so it has to be large
  // enough beforehand for the child and the attached texts.
  Bytes group(28000, 0);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  Bytes child = LineRecord(0, 0, 400, 0);
  ASSERT_TRUE(figures::AppendCompositeChild(doc->GetStore(), group.data(), child.data()));
  // The two macro texts are attached under keys 3 and 4 as plain bytes without a terminator; the
  // members hand them back as 16-bit text.
  for (const auto& [key, text] : {std::pair<int, std::string>{3, "FigMacro"}, {4, "EditMacro"}}) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    ASSERT_TRUE(figures::SetAttachedBlock(doc->GetStore(), group.data(), key, bytes));
  }
  const int g = Add(group);
  const int line = Add(LineRecord(0, 500, 400, 500));
  // The line is selected first, yet number 0 must find the group, because the group comes first in
  // figure order.
  Select({line, g});
  struct Case {
    const char16_t* member;
    int32_t num;
    std::u16string text;
  };
  // Number 1 finds no macro text and number 5 lies past the selection; both give an empty text and
  // no error.
  const Case cases[] = {{u"xbwGetFigMacroOne", 0, u"FigMacro"},
                        {u"xbwGetEditMacroOne", 0, u"EditMacro"},
                        {u"xbwGetFigMacroOne", 1, u""},
                        {u"xbwGetFigMacroOne", 5, u""}};
  for (const Case& c : cases) {
    OwnedScriptValue result;
    ASSERT_EQ(Method(range.get(), c.member, {Long(c.num)}, &result), 0);
    shared::CScriptString text;
    result.ToScriptString(text);
    EXPECT_EQ(std::u16string(text.View()), c.text) << c.num;
  }
}

// Blend runs the blend on the selection and answers 1 when it is done;
// its run's errors pass to the macro (one figure 0x2020D4D, none
// 0x2020B21), changing nothing.
TEST_F(RangeTest, BlendRunsItsEditCommandOnTheSelection) {
  const int first = Add(LineRecord(0, 0, 400, 0));
  const int second = Add(LineRecord(0, 400, 400, 400));
  const Bytes before = Read(first);
  // The leading 3 is the number of figures the blend adds between the two lines, so the page ends
  // with 2 + 3 = 5.
  const std::vector<ScriptValue> args{Long(3), Bool(false), Bool(false), Bool(false), Bool(false)};
  Select({first});
  EXPECT_EQ(Run(u"Blend", args), 0x2020D4D);
  Select({});
  EXPECT_EQ(Run(u"Blend", args), 0x2020B21);
  // Checked after both failed runs, so neither may have altered the line or added a figure.
  EXPECT_EQ(Read(first), before);
  EXPECT_EQ(doc->GetFigureCount(page), 2);
  Select({first, second});
  int32_t answer = -1;
  EXPECT_EQ(Run(u"Blend", args, &answer), 0);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(doc->GetFigureCount(page), 5);
}

// The effects keep the run's errors and answer the command's result code:
// 0 after the line became the special figure, 0x202126F when no selected
// figure qualifies (text frames only; nothing changes), and the code the
// command starts with (0x20209B9) when the run stopped before it, as
// without a selection.
TEST_F(RangeTest, TheEffectMembersAnswerTheResultCodeOfTheirCommands) {
  struct Case {
    const char16_t* member;
    std::vector<ScriptValue> args;
    uint16_t specialKind;
  };
  // Each effect is listed with its arguments and the special kind expected in the finished
  // composite.
  const Case cases[] = {
      {u"EffectRoad", {Real(2.0), Long(0x808080), Short(0), Short(4), Long(0x0F0F)}, 57},
      {u"EffectRail", {Real(2.0), Long(0x808080), Long(3)}, 27},
      {u"EffectPrivateRail", {Real(2.0), Long(0x808080), Real(0.5), Real(1.0)}, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    // Deselects and empties the page, so each effect starts with one frame and one line and the
    // final count of 2 holds for every case.
    Select({});
    while (doc->GetFigureCount(page) > 0) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
    const int frame = Add(figtest::TextFrame(0, 0, 800, 400));
    const int line = Add(LineRecord(0, 1000, 400, 1000));
    const Bytes frameBefore = Read(frame);
    const Bytes lineBefore = Read(line);
    int32_t answer = -1;
    // The missing selection shows up in the answer, while the call itself raises no error. Blend
    // and SetLineWidth differ here: they raise one.
    EXPECT_EQ(Run(c.member, c.args, &answer), 0);
    EXPECT_EQ(answer, 0x20209B9) << "nothing selected";
    Select({frame});
    EXPECT_EQ(Run(c.member, c.args, &answer), 0);
    EXPECT_EQ(answer, 0x202126F) << "text frames only";
    EXPECT_EQ(Read(frame), frameBefore);
    EXPECT_EQ(Read(line), lineBefore);
    // In a mixed selection the frame is passed over and the line alone is rebuilt.
    Select({frame, line});
    EXPECT_EQ(Run(c.member, c.args, &answer), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Read(frame), frameBefore);
    // The composite is read at the line's old index, and the count below stays 2, so it replaces
    // the line instead of being added beside it.
    const Bytes built = Read(line);
    ASSERT_EQ(figures::RecordKindOf(built.data()), shared::FigureKind::Composite);
    CCompositeFigure special;
    special.SetDocument(doc);
    ASSERT_TRUE(special.SetRecord(built.data()));
    EXPECT_EQ(special.GetSpecialFigureKind(), c.specialKind);
    EXPECT_EQ(doc->GetFigureCount(page), 2);
  }
}

// SetLineWidth changes only the weights of the selected lines (0.5 mm is 20
// units) and answers the command's result word; without a selection the
// run's error passes to the macro.
TEST_F(RangeTest, SetLineWidthChangesOnlyTheWeights) {
  // Bytes 6 and 10 get values of their own because they border the two weight bytes at 8. A write
  // that was too wide or misplaced would damage them and fail the comparison.
  Bytes styled = LineRecord(0, 1000, 400, 1000);
  shared::PutU16LE(styled.data() + 6, 3);
  shared::PutU32LE(styled.data() + 10, 0x00FF00);
  const int a = Add(WeightedLine(0, 7));
  const int b = Add(styled);
  std::vector<Bytes> expected{Read(a), Read(b)};
  // The expected records differ from the originals in the weight alone: 0.5 mm times 40 is 20
  // units.
  for (Bytes& r : expected) shared::PutU16LE(r.data() + 8, 20);
  Select({a, b});
  int32_t answer = 0;
  ASSERT_EQ(Run(u"SetLineWidth", {Real(0.5)}, &answer), 0);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(Read(a), expected[0]);
  EXPECT_EQ(Read(b), expected[1]);
  Select({});
  EXPECT_EQ(Run(u"SetLineWidth", {Real(0.5)}), 0x2020B21);
}

// ChangePlane moves the selected figures onto the plane, except a locked
// one; undo gives the planes back.
TEST_F(RangeTest, ChangePlaneLeavesALockedFigureOnItsPlane) {
  Bytes locked = LineRecord(0, 1000, 400, 1000);
  // The lock is bit 0x0200 of the first word. Words are little-endian, so it falls into byte 1 and
  // leaves the plane mask in byte 0 unchanged.
  shared::PutU16LE(locked.data(), static_cast<uint16_t>(shared::ReadU16LE(locked.data()) | 0x0200));
  const int free = Add(LineRecord(0, 0, 400, 0));
  const int held = Add(locked);
  const Bytes before[] = {Read(free), Read(held)};
  Select({free, held});
  int32_t answer = 0;
  ASSERT_EQ(Run(u"ChangePlane", {Long(2)}, &answer), 0);
  EXPECT_EQ(answer, 1);
  Bytes moved = before[0];
  // Plane number 2 is mask value 2. The rest of the record must stay as it was, so the whole
  // record is compared.
  moved[0] = 2;
  EXPECT_EQ(Read(free), moved);
  EXPECT_EQ(Read(held), before[1]);
  // One undo step has to take back the entire plane change.
  doc->GetUndoManager()->Undo(0);
  EXPECT_EQ(Read(free), before[0]);
}

TEST_F(RangeTest, EffectRailTakesTieRatiosOneToFive) {
  Select({Add(LineRecord(0, 0, 400, 0))});
  // The bounds are tried from both sides: 0 and 6 fail, 1 and 5 pass. The same selection serves
  // all four, and an accepted ratio may already have rebuilt the line, so the raised error is
  // compared and the answer is ignored.
  for (const auto& [ratio, accepted] : {std::pair{0, false}, {1, true}, {5, true}, {6, false}}) {
    EXPECT_EQ(Run(u"EffectRail", {Real(2.0), Long(0x808080), Long(ratio)}) == 0, accepted) << ratio;
  }
}

TEST_F(RangeTest, ItsBordersParentIsTheDocumentsRange) {
  OwnedScriptValue got;
  ASSERT_EQ(Get(range.get(), u"Border", &got), 0);
  ObjectRef border(got.GetObject());
  OwnedScriptValue parent;
  ASSERT_EQ(Get(border.get(), u"Parent", &parent), 0);
  ASSERT_EQ(parent.Type(), shared::ScriptType::Object);
  // Compares the owner behind the returned object with the document's own range, so an equal but
  // separate range would fail.
  EXPECT_EQ(ObjectRef(parent.GetObject()).Owner<CRange>(), doc->GetRange());
}

// The border Range.Border gives, kept by a macro after the document has
// closed, raises 0x20209B9 instead of reaching the freed document.
TEST_F(RangeTest, ItsBorderHeldPastTheDocumentRaisesNotConnected) {
  OwnedScriptValue got;
  ASSERT_EQ(Get(range.get(), u"Border", &got), 0);
  ASSERT_EQ(got.Type(), shared::ScriptType::Object);
  ObjectRef border(got.GetObject());
  // The range reference is dropped first, so the border alone is still held when the document
  // goes.
  range = ObjectRef();
  doc_.reset();
  OwnedScriptValue none;
  EXPECT_EQ(Call(border.get(), u"Color", kSprInvokePut, {Long(255)}, &none), 0x20209B9);
  EXPECT_EQ(Call(border.get(), u"Weight", kSprInvokePut, {Real(1.0)}, &none), 0x20209B9);
}

}  // namespace
}  // namespace selectioncalls
