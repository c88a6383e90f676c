// The Bezier handle methods (6030-6035) on the selected anchors of a
// curve, each one undoable step.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/BezierHandleCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"

namespace bezierhandles {

using edittest::Bytes;

struct Handles {
  FDMPOINT leaving;
  FDMPOINT arriving;
};

// A Bezier through the anchors; segment s's handles from handles[s]
// (straight when none), type bytes when given.
Bytes Curve(const std::vector<FDMPOINT>& anchors, const std::vector<Handles>& handles = {},
            const std::vector<uint8_t>& types = {}) {
  const int n = static_cast<int>(anchors.size());
  Bytes r = figtest::Raw(9, static_cast<uint16_t>(24 * n + 2));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) figures::PutRecordPoint(r.data() + 18 + 8 * i, anchors[i]);
  for (size_t s = 0; s < handles.size(); ++s) {
    figures::PutRecordPoint(r.data() + 18 + 8 * n + 16 * s, handles[s].leaving);
    figures::PutRecordPoint(r.data() + 18 + 8 * n + 16 * s + 8, handles[s].arriving);
  }
  if (!types.empty()) {
    shared::PutU16LE(r.data() + figures::kStyleAt, figures::kStyleVertexArray);
    r.insert(r.end(), types.begin(), types.end());
    if (types.size() & 1) r.push_back(0);
    shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  }
  return r;
}

FDMPOINT HandleOf(const Bytes& r, int s, int which) {
  const int n = figtest::U16(r, figures::kCountAt);
  return figures::ReadRecordPoint(r.data() + 18 + 8 * n + 16 * s + 8 * which);
}
constexpr int kLeaving = 0;
constexpr int kArriving = 1;

uint8_t TypeOf(const Bytes& r, int i) {
  const int n = figtest::U16(r, figures::kCountAt);
  EXPECT_TRUE(figtest::U16(r, figures::kStyleAt) & figures::kStyleVertexArray);
  return r.at(static_cast<size_t>(24 * n + 2 + i));
}

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

class BezierHandleCommandTest : public edittest::EditCommandTest {
 protected:
  // Stores the curve as figure 0 and selects the anchors in point editing.
  void SelectAnchors(const Bytes& curve, const std::vector<int16_t>& anchors) {
    Append(curve);
    SelectCurrent({0});
    CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
    ASSERT_NE(item, nullptr);
    for (int16_t a : anchors) item->TogglePoint(a);
    selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  }
  // Runs the method, checks it made one step that undo takes back byte for
  // byte, and answers the changed record.
  Bytes RunAndUndo(int16_t number) {
    const Bytes before = RecordAt(0);
    EXPECT_EQ(EC(number), 0);
    const Bytes after = RecordAt(0);
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    Manager()->Undo(0);
    EXPECT_EQ(RecordAt(0), before) << "undo gives the curve back";
    return after;
  }
  void TearDown() override {
    selection->SetFeedbackState(0);
    edittest::EditCommandTest::TearDown();
  }
};

TEST_F(BezierHandleCommandTest, CornerPointsOnAnOpenCurvesFirstAnchorZeroOnlyItsLeavingHandle) {
  SelectAnchors(
      Curve({{0, 0}, {100, 0}, {200, 0}}, {{{10, 10}, {-10, 10}}, {{10, -10}, {-10, -10}}}), {0});
  const Bytes r = RunAndUndo(6033);
  EXPECT_TRUE(Same(HandleOf(r, 0, kLeaving), {0, 0}));
  EXPECT_TRUE(Same(HandleOf(r, 0, kArriving), {-10, 10}));
  EXPECT_TRUE(Same(HandleOf(r, 1, kLeaving), {10, -10}));
  EXPECT_EQ(TypeOf(r, 0) >> 4, 3) << "type bytes were added and the anchor is a corner";
  EXPECT_EQ(TypeOf(r, 1) >> 4, 0);
}

// A curve inside a composite is changed in place; a special figure loses
// its parameters and becomes a plain group (of one curve: the curve
// itself), the other child staying as it was.
TEST_F(BezierHandleCommandTest, ACurveChildIsChangedInPlaceAndASpecialFigureBecomesPlain) {
  const Bytes curve =
      Curve({{0, 0}, {100, 0}, {200, 0}}, {{{10, 10}, {-10, 10}}, {{10, -10}, {-10, -10}}});
  const Bytes line = figtest::Line(0, 50, 200, 50);
  struct Case {
    const char* name;
    Bytes figure;
    bool unwrapped;
  };
  const Case cases[] = {
      {"plain group", seltest::Composite(doc->GetStore(), figures::kPlainGroup, {line, curve}),
       false},
      {"special figure of two", SpecialFigure({line, curve}), false},
      {"special figure of one", SpecialFigure({curve}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Append(c.figure);
    const int child = c.unwrapped ? 0 : 1;
    SelectCurrent({0});
    CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
    ASSERT_NE(item, nullptr);
    CSelectionItem* childItem = item->AddChild(static_cast<int16_t>(child), 0);
    ASSERT_NE(childItem, nullptr);
    childItem->TogglePoint(0);
    selection->SetFeedbackState(CSelectionManager::kPointEditingState);
    const Bytes before = RecordAt(0);
    const Bytes r = RunAndUndo(6033);
    Bytes changed;
    if (c.unwrapped) {
      ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Bezier);
      changed = r;
    } else {
      ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
      EXPECT_EQ(r[figures::kCompositeSubtypeAt], figures::kPlainGroup);
      const uint8_t* kept = CompositeChildAt(r.data(), 0);
      const uint8_t* was = CompositeChildAt(before.data(), 0);
      EXPECT_EQ(Bytes(kept, kept + line.size()), Bytes(was, was + line.size()));
      const uint8_t* at = CompositeChildAt(r.data(), 1);
      changed.assign(at, at + shared::ReadU16LE(at + figures::kLengthAt));
    }
    EXPECT_TRUE(Same(HandleOf(changed, 0, kLeaving), {0, 0}));
    EXPECT_TRUE(Same(HandleOf(changed, 0, kArriving), {-10, 10}));
    EXPECT_EQ(TypeOf(changed, 0) >> 4, 3);
    selection->SetFeedbackState(0);
  }
}

TEST_F(BezierHandleCommandTest, CurvePointsOnAStraightSegmentGiveHandlesOfAThirdOfTheChord) {
  SelectAnchors(Curve({{0, 0}, {300, 0}}), {0, 1});
  const Bytes r = RunAndUndo(6031);
  EXPECT_TRUE(Same(HandleOf(r, 0, kLeaving), {100, 0}));
  EXPECT_TRUE(Same(HandleOf(r, 0, kArriving), {-100, 0}));
  EXPECT_EQ(TypeOf(r, 0) >> 4, 3);
  EXPECT_EQ(TypeOf(r, 1) >> 4, 3);
}

// The top-left corner of the edited figures' extent becomes the last input
// point.
TEST_F(BezierHandleCommandTest, TheEditedExtentsCornerIsTheLastInputPoint) {
  SelectAnchors(Curve({{1000, 500}, {1300, 800}}), {0, 1});
  doc->SetLastPoint({0, 0});
  ASSERT_EQ(EC(6031), 0);
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  EXPECT_EQ(last.x, 1000);
  EXPECT_EQ(last.y, 500);
}

TEST_F(BezierHandleCommandTest, StraighteningAnchorsTwoToFourStraightensOnlyTheirSegments) {
  std::vector<Handles> handles(5, Handles{{5, 5}, {-5, 5}});
  SelectAnchors(Curve({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}}, handles),
                {2, 3, 4});
  const Bytes r = RunAndUndo(6034);
  for (int s = 0; s < 5; ++s) {
    const bool straight = s == 2 || s == 3;
    EXPECT_EQ(Same(HandleOf(r, s, kLeaving), {0, 0}), straight) << "segment " << s;
    EXPECT_EQ(Same(HandleOf(r, s, kArriving), {0, 0}), straight) << "segment " << s;
  }
}

TEST_F(BezierHandleCommandTest, SmoothTurnsBothHandlesOntoOneLineAcrossTheBisector) {
  // Anchor 1 is a corner (type 3) whose handles point up-left and
  // up-right: their bisector points up, so the handles turn level.
  SelectAnchors(Curve({{0, 0}, {100, 0}, {200, 0}}, {{{0, 0}, {-30, 30}}, {{30, 30}, {0, 0}}},
                      {0x00, 0x32, 0x00}),
                {1});
  const Bytes r = RunAndUndo(6030);
  EXPECT_TRUE(Same(HandleOf(r, 0, kArriving), {-42, 0}));
  EXPECT_TRUE(Same(HandleOf(r, 1, kLeaving), {42, 0}));
  EXPECT_EQ(TypeOf(r, 1), 0x02) << "smooth, the end style nibble kept";
}

TEST_F(BezierHandleCommandTest, SymmetricGivesTheMissingSideAnOppositeHandle) {
  SelectAnchors(Curve({{0, 0}, {100, 0}, {200, 0}}, {{{0, 0}, {0, 0}}, {{30, 40}, {0, 0}}}), {1});
  const Bytes r = RunAndUndo(6032);
  const FDMPOINT in = HandleOf(r, 0, kArriving);
  // The filled handle is a third of the chord (33 long), turned against
  // the leaving one (3, 4 direction).
  EXPECT_NEAR(in.x, -20, 1);
  EXPECT_NEAR(in.y, -26, 1);
  EXPECT_TRUE(Same(HandleOf(r, 1, kLeaving), {30, 40}));
  EXPECT_EQ(TypeOf(r, 1) >> 4, 6);
}

TEST_F(BezierHandleCommandTest, CurveThroughPointsLaysTheMiddleHandlesAlongTheNeighboursLine) {
  SelectAnchors(Curve({{0, 0}, {100, 100}, {200, 0}}), {0, 1, 2});
  const Bytes r = RunAndUndo(6035);
  // At the open start the handle follows the chord; at the middle anchor
  // both handles lie along the line from anchor 0 to anchor 2.
  const FDMPOINT first = HandleOf(r, 0, kLeaving);
  EXPECT_EQ(first.x, first.y);
  EXPECT_GT(first.x, 0);
  EXPECT_TRUE(Same(HandleOf(r, 0, kArriving), {-47, 0}));
  EXPECT_TRUE(Same(HandleOf(r, 1, kLeaving), {47, 0}));
  const FDMPOINT last = HandleOf(r, 1, kArriving);
  EXPECT_NEAR(last.x, -last.y, 1);
  EXPECT_LT(last.x, 0);
}

struct NothingCase {
  int16_t number;
  std::vector<int16_t> anchors;
  uint32_t code;
};

TEST_F(BezierHandleCommandTest, ARunThatChangesNothingRaisesItsNothingToDoCode) {
  // Handles everywhere and no type bytes: smoothing has no typed anchor,
  // and one anchor makes no segment to straighten or curve.
  const std::vector<NothingCase> cases{
      {6030, {1}, 0x2020D50}, {6034, {1}, 0x2020D51}, {6035, {1}, 0x2020D51}};
  for (const NothingCase& c : cases) {
    ClearPage();
    SelectAnchors(Curve({{0, 0}, {100, 0}, {200, 0}}, {{{5, 5}, {-5, 5}}, {{5, 5}, {-5, 5}}}),
                  c.anchors);
    const Bytes before = RecordAt(0);
    EXPECT_EQ(static_cast<uint32_t>(EC(c.number)), c.code) << c.number;
    EXPECT_EQ(RecordAt(0), before) << c.number;
    EXPECT_EQ(Manager()->CanUndo(), 0) << c.number;
  }
}

// A stored curve of 6499 bytes (270 anchors and a 13-byte macro block)
// has no room for its 270 type bytes: the members that add them raise the
// full-curve code and leave the curve and the history as they were; the
// members that need no type bytes still edit it.
TEST_F(BezierHandleCommandTest, TypeBytesThatWouldPassTheRecordLimitAreRefused) {
  std::vector<FDMPOINT> anchors;
  for (int32_t i = 0; i < 270; ++i) anchors.push_back({10 * i, (i % 2) * 50});
  // Segments 1 and 2 are curved, the others straight: every member has
  // something to change at anchors 1-3.
  Bytes curve = Curve(anchors, {{{0, 0}, {0, 0}}, {{5, 5}, {-5, 5}}, {{5, 5}, {-5, 5}}});
  curve.resize(6500, 0);
  const char macro[13] = "full curve!!";
  ASSERT_NE(FdmSetFigureData(doc->GetStore(), curve.data(), figures::kFigureMacroKey, macro,
                             sizeof macro),
            0);
  curve.resize(shared::ReadU16LE(curve.data() + figures::kLengthAt));
  ASSERT_EQ(curve.size(), 6499u);
  const struct {
    int16_t number;
    uint32_t code;
  } cases[] = {{6031, 0x2020BB0}, {6032, 0x2020BB0}, {6033, 0x2020BB0},
               {6030, 0},         {6034, 0},         {6035, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ClearPage();
    SelectAnchors(curve, {1, 2, 3});
    EXPECT_EQ(static_cast<uint32_t>(EC(c.number)), c.code);
    const Bytes after = RecordAt(0);
    if (c.code != 0) {
      EXPECT_EQ(after, curve);
      EXPECT_EQ(Manager()->CanUndo(), 0);
    } else {
      EXPECT_NE(after, curve);
      EXPECT_EQ(after.size(), curve.size()) << "no type bytes were added";
      EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    }
  }
}

}  // namespace bezierhandles
