// The road (6100), railway (6101) and private railway (6102) commands run
// through their component methods: which figures qualify, the special
// figure each builds with the methods' values, and undo and redo through
// the commands' records.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "edit/EffectUndo.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"

namespace {

using edittest::Bytes;

constexpr int16_t kRoad = 6100;
constexpr int16_t kRail = 6101;
constexpr int16_t kPrivateRail = 6102;
constexpr int32_t kRoadFailed = 0x2020BC2;

class RoadRailCommandsTest : public edittest::EditCommandTest {
 protected:
  // A free curve (kind 8) through the points.
  static Bytes FreeCurve(const std::vector<FDMPOINT>& points) {
    Bytes r = figtest::Polyline(points);
    const uint16_t word = figtest::U16(r, figures::kKindWordAt);
    shared::PutU16LE(r.data() + figures::kKindWordAt, static_cast<uint16_t>((word & ~0x1F) | 8));
    return r;
  }
  Bytes FillOfTwo(const Bytes& a, const Bytes& b) {
    CFillFigure fill;
    fill.SetDocument(doc);
    const Bytes one = figtest::FillOf(a);
    EXPECT_TRUE(fill.SetRecord(one.data()));
    EXPECT_TRUE(fill.AddOutline(b.data()));
    const uint8_t* r = fill.GetRecord();
    return Bytes(r, r + shared::ReadU16LE(r + figures::kLengthAt));
  }
  uint16_t SpecialKindOf(const Bytes& record) {
    CCompositeFigure special;
    special.SetDocument(doc);
    if (figures::RecordKindOf(record.data()) != shared::FigureKind::Composite ||
        !special.SetRecord(record.data())) {
      return CCompositeFigure::kNoSpecialFigureKind;
    }
    return special.GetSpecialFigureKind();
  }
  CUndoRecord* Head() { return Manager()->GetActiveList()->GetUndoHead(); }
};

// Of a free curve and a line only the line is replaced; the component
// method's values: path width 2.0 mm (80 units), colour 0x808080, plain
// style 1. Undo gives the figures back byte for byte, redo builds again.
TEST_F(RoadRailCommandsTest, OfAFreeCurveAndALineOnlyTheLineBecomesARoad) {
  Append(FreeCurve({{0, 0}, {300, 100}, {600, 0}}));
  Append(figtest::Line(0, 1000, 800, 1000));
  const std::vector<Bytes> before = PageRecords(page);
  Select({0, 1});
  ASSERT_EQ(EC(kRoad), 0);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]) << "a free curve never qualifies";
  ASSERT_EQ(SpecialKindOf(after[1]), 57);
  const uint8_t* path = CompositeChildAt(after[1].data(), 0);
  EXPECT_EQ(figures::RecordKindOf(path), shared::FigureKind::Line);
  EXPECT_EQ(shared::ReadU16LE(path + 8), 80);
  EXPECT_EQ(shared::ReadU32LE(path + 10), 0x808080u);
  EXPECT_EQ(shared::ReadU16LE(path + 6) & 0xFF, 0) << "plain style 1, no user style";
  EXPECT_EQ(shared::ReadI32LE(path + 16), 0);
  EXPECT_EQ(shared::ReadI32LE(path + 28), 1000);
  ASSERT_NE(Head(), nullptr);
  EXPECT_EQ(Head()->GetCategory(), 45);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// Each method builds its kind with its values, the record of its category
// heads the group, and undo and redo go through it.
TEST_F(RoadRailCommandsTest, EachMethodBuildsItsFigureAndItsRecordRedoesIt) {
  struct Case {
    int16_t method;
    uint16_t specialKind;
    int category;
  };
  for (const Case& c : {Case{kRoad, 57, 45}, Case{kRail, 27, 46}, Case{kPrivateRail, 58, 47}}) {
    SCOPED_TRACE(c.method);
    ClearPage();
    Append(figtest::Polyline({{0, 0}, {400, 0}, {400, 400}}));
    const std::vector<Bytes> before = PageRecords(page);
    Select({0});
    ASSERT_EQ(EC(c.method), 0);
    const std::vector<Bytes> after = PageRecords(page);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(SpecialKindOf(after[0]), c.specialKind);
    ASSERT_NE(Head(), nullptr);
    EXPECT_EQ(Head()->GetCategory(), c.category);
    EXPECT_EQ(Current(), std::vector<int>{0});
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), std::vector<int>{0});
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), after);
  }
}

// The railway of 6101 takes tie ratio 3: its dashed line (child 2) has the
// user line style {u16 6, 0xE0, 0, 0, 0} and the outer line 2.0 mm.
TEST_F(RoadRailCommandsTest, TheRailwayMethodUsesTieRatioThree) {
  Append(figtest::Line(0, 0, 800, 0));
  Select({0});
  ASSERT_EQ(EC(kRail), 0);
  const Bytes rail = RecordAt(0);
  ASSERT_EQ(SpecialKindOf(rail), 27);
  ASSERT_EQ(shared::ReadU16LE(rail.data() + figures::kCompositeCountAt), 3);
  const uint8_t* outer = CompositeChildAt(rail.data(), 0);
  EXPECT_EQ(shared::ReadU16LE(outer + 8), 80);
  EXPECT_EQ(shared::ReadU32LE(outer + 10), 0x808080u);
  const uint8_t* dashed = CompositeChildAt(rail.data(), 2);
  const uint16_t length = shared::ReadU16LE(dashed + figures::kLengthAt);
  ASSERT_NE(shared::ReadU16LE(dashed + 6) & 0x80, 0) << "the dashed line has a user style";
  const uint8_t* style = dashed + length - 6;
  EXPECT_EQ(shared::ReadU16LE(style), 6);
  EXPECT_EQ(style[2], 0xE0);
}

// What qualifies: a fill of one outline and a composite of two lines that
// meet end to end (joined into one chain) do; a fill of two outlines, a
// composite of two lines apart do not: no qualifying figure raises the
// command-failed error and changes nothing. A selection of locked figures
// only ends the run quietly before the test.
TEST_F(RoadRailCommandsTest, OnlyGuideFiguresQualify) {
  struct Case {
    const char* name;
    Bytes record;
    bool qualifies;
    int32_t error;
  };
  Bytes locked = figtest::Line(0, 0, 500, 0);
  shared::PutU16LE(locked.data(), static_cast<uint16_t>(figtest::U16(locked, 0) | 0x200));
  const Case cases[] = {
      {"fill of one outline", figtest::FillOf(figtest::Ellipse(500, 500, 200, 100)), true, 0},
      {"fill of two outlines",
       FillOfTwo(figtest::Ellipse(500, 500, 200, 100), figtest::Ellipse(500, 500, 100, 50)), false,
       kRoadFailed},
      {"two lines end to end",
       seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                          {figtest::Line(0, 0, 500, 0), figtest::Line(500, 0, 500, 500)}),
       true, 0},
      {"two lines apart",
       seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                          {figtest::Line(0, 0, 500, 0), figtest::Line(0, 900, 500, 900)}),
       false, kRoadFailed},
      {"locked line", locked, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Append(c.record);
    const std::vector<Bytes> before = PageRecords(page);
    Select({0});
    EXPECT_EQ(EC(kRoad), c.error);
    if (c.qualifies) {
      EXPECT_EQ(SpecialKindOf(RecordAt(0)), 57);
    } else {
      EXPECT_EQ(PageRecords(page), before);
    }
  }
}

}  // namespace

namespace {

// A guide composite whose data the road carries over would take the built
// figure past 28000 bytes: the range's EffectRoad answers 0x2020B3D and the
// page stays as it was.
TEST_F(RoadRailCommandsTest, AGuideCompositeWhoseDataWouldPassTheLimitAnswersItsCode) {
  HFDM store = doc->GetStore();
  Bytes guide =
      seltest::Composite(store, figures::kPlainGroup, {figtest::Line(0, 0, 800, 0)});
  const int room = shared::kMaxCompositeBytes - figtest::U16(guide, figures::kLengthAt);
  const std::vector<uint8_t> macro(
      static_cast<size_t>(room - figures::kAttachedEntryHeadBytes - 10), 'm');
  ASSERT_TRUE(figures::SetAttachedBlock(store, guide.data(), figures::kFigureMacroKey, macro));
  Append(guide);
  const std::vector<Bytes> before = PageRecords(page);
  Select({0});
  shared::OwnedScriptValue range;
  ASSERT_EQ(membercalls::Call(doc, u"Range", kSprInvokeMethod, {}, &range), 0);
  IScriptObject* object = range.GetObject();
  ASSERT_NE(object, nullptr);
  shared::OwnedScriptValue answer;
  const int32_t error = membercalls::CallOn(
      object, u"EffectRoad", kSprInvokeMethod,
      {membercalls::D(2.0), membercalls::L(0x808080), membercalls::S(1), membercalls::S(0),
       membercalls::L(0)},
      &answer);
  object->Release();
  EXPECT_EQ(error, 0);
  EXPECT_EQ(answer.ToLong(), 0x2020B3D);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace
