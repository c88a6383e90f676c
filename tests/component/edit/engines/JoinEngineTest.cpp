// The join engine on a composite's children, and the record operations it
// joins with.
#include <gtest/gtest.h>

#include <vector>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecordTool.h"
#include "edit/engines/JoinEngine.h"
#include "RecordBuilders.h"
#include "edit/engines/RecordCopyTool.h"
#include "TestFigureDocument.h"

using figtest::Bytes;

namespace {

using figtest::PointsOf;
using figtest::Polyline;

bool Same(const std::vector<FDMPOINT>& a, const std::vector<FDMPOINT>& b) {
  // The form of std::equal with both end iterators also compares the lengths, so a missing or
  // extra point makes the lists differ.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](FDMPOINT p, FDMPOINT q) { return p.x == q.x && p.y == q.y; });
}

// A quarter arc of radius r about a centre from one store angle to another.
Bytes Arc(FDMPOINT centre, int16_t r, uint16_t start, uint16_t end) {
  // An arc is an ellipse record with its start and end angles in the words at 28 and 30, counted
  // in 1/64 degree: 17280 is 270 degrees.
  Bytes arc = figtest::Ellipse(centre.x, centre.y, r, r);
  shared::PutU16LE(arc.data() + 28, start);
  shared::PutU16LE(arc.data() + 30, end);
  return arc;
}

class JoinEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { composite_.SetDocument(&document_); }
  // A failed ASSERT_TRUE returns from Add only; the calling test runs on with one child fewer.
  void Add(const Bytes& record) { ASSERT_TRUE(composite_.AddChild(record.data(), 0, 0, 1)); }
  int Join(uint16_t area = 0) {
    // Only the second setting varies between tests; the others stay 0.
    return JoinEngine::JoinComposite(&document_, &composite_, JoinSettings{0, area, 0, 0, 0});
  }
  const uint8_t* Child(int16_t i) { return composite_.GetChild(i); }
  // Copies exactly the bytes the length word covers, so a later comparison sees a changed length
  // as well as changed content, and the copy stays valid while the composite is edited.
  Bytes Record() {
    const uint8_t* r = composite_.GetRecord();
    return {r, r + shared::ReadU16LE(r + figures::kLengthAt)};
  }

  figtest::TestFigureDocument document_;
  CCompositeFigure composite_;
};

// The gap is applied to x and y alike: 4 in either direction still joins, 5 does not. Join answers
// 1 in both cases, so only the child count tells whether lines were joined. At the joint the first
// line's end (100, 0) is kept and the second line's start is dropped.
TEST_F(JoinEngineTest, LinesMeetingWithinTheToleranceBecomeOnePolyline) {
  struct Case {
    int32_t gap;
    int16_t children;
  };
  for (const Case c : {Case{4, 1}, Case{5, 2}, Case{-4, 1}}) {
    SCOPED_TRACE(c.gap);
    composite_.ResetRecord();
    Add(figtest::Line(0, 0, 100, 0));
    Add(figtest::Line(100 + c.gap, c.gap, 200, 50));
    const Bytes before = Record();
    ASSERT_EQ(Join(), 1);
    ASSERT_EQ(composite_.ChildCount(), c.children);
    if (c.children == 2) {
      EXPECT_EQ(Record(), before);
      continue;
    }
    ASSERT_EQ(figures::RecordKindOf(Child(0)), shared::FigureKind::Polyline);
    EXPECT_TRUE(Same(PointsOf(Child(0)), {{0, 0}, {100, 0}, {200, 50}}));
  }
}

TEST_F(JoinEngineTest, TheAreaWidensTheTolerance) {
  // The first pair is 184 - 100 = 84 apart, the second 1170 - 1085 = 85, so four lines become one
  // polyline and two lines.
  Add(figtest::Line(0, 0, 100, 0));
  Add(figtest::Line(184, 0, 300, 0));
  Add(figtest::Line(1000, 0, 1085, 0));
  Add(figtest::Line(1000 + 85 + 85, 0, 1300, 0));
  ASSERT_EQ(JoinEngine::JoinComposite(&document_, &composite_, JoinEngine::kDefaultSettings), 1);
  // 84 apart join at area 4; 85 apart do not.
  EXPECT_EQ(composite_.ChildCount(), 3);
  EXPECT_EQ(figures::RecordKindOf(Child(0)), shared::FigureKind::Polyline);
}

// The short line's ends are not linked to each other, so its start is still
// free for the next line.
TEST_F(JoinEngineTest, ALineWhoseEndsMeetEachOtherStillJoinsAnother) {
  // Both ends of the short line, at 0 and 3, lie within the tolerance of the next line's start at
  // 1.
  Add(figtest::Line(0, 0, 3, 0));
  Add(figtest::Line(1, 0, 1000, 0));
  ASSERT_EQ(Join(), 1);
  ASSERT_EQ(composite_.ChildCount(), 1);
  ASSERT_EQ(figures::RecordKindOf(Child(0)), shared::FigureKind::Polyline);
  EXPECT_EQ(PointsOf(Child(0)).size(), 3u);
}

TEST_F(JoinEngineTest, MembersFollowedBackwardsAreTurnedRound) {
  // Stored out of order and direction: a chain 0-10, 10-20, 20-30 along x.
  Add(figtest::Line(20, 0, 10, 0));
  Add(figtest::Line(0, 0, 10, 0));
  Add(figtest::Line(30, 0, 20, 0));
  ASSERT_EQ(Join(), 1);
  ASSERT_EQ(composite_.ChildCount(), 1);
  // The chain starts at figure 1, the lowest with a free end.
  EXPECT_TRUE(Same(PointsOf(Child(0)), {{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
}

TEST_F(JoinEngineTest, ALoopClosesAndKeepsItsFirstFiguresPlace) {
  Add(figtest::Line(5000, 5000, 6000, 6000));  // meets nothing
  Add(figtest::Line(0, 0, 100, 0));
  Add(figtest::Line(100, 0, 100, 100));
  Add(figtest::Line(100, 100, 0, 100));
  Add(figtest::Line(0, 100, 0, 0));
  ASSERT_EQ(Join(), 1);
  ASSERT_EQ(composite_.ChildCount(), 2);
  EXPECT_EQ(figures::RecordKindOf(Child(0)), shared::FigureKind::Line);
  const uint8_t* loop = Child(1);
  ASSERT_EQ(figures::RecordKindOf(loop), shared::FigureKind::Polyline);
  // Bits 10 and 11 of the style word hold 1 for a closed polyline. The shift binds tighter than
  // the mask, so no parentheses are needed.
  EXPECT_EQ(shared::ReadU16LE(loop + 6) >> 10 & 3, 1);
  // Four lines give five points, because a closed polyline repeats its first point at the end.
  EXPECT_TRUE(Same(PointsOf(loop), {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
}

TEST_F(JoinEngineTest, AnArcMakesTheChainABezierCurve) {
  Add(figtest::Line(0, 0, 100, 0));
  Add(Arc({100, 100}, 100, 17280, 0));  // from (100, 0) round to (200, 100)
  ASSERT_EQ(Join(), 1);
  ASSERT_EQ(composite_.ChildCount(), 1);
  ASSERT_EQ(figures::RecordKindOf(Child(0)), shared::FigureKind::Bezier);
  // For a curve the points compared are the anchors: the quarter arc adds only its end (200, 100).
  EXPECT_TRUE(Same(PointsOf(Child(0)), {{0, 0}, {100, 0}, {200, 100}}));
}

TEST_F(JoinEngineTest, AClosedFigureJoinsNothing) {
  // The circle passes through (100, 0), where the line starts, and still offers no end to join.
  Add(figtest::Ellipse(0, 0, 100, 100));
  Add(figtest::Line(100, 0, 300, 0));
  const Bytes before = Record();
  ASSERT_EQ(Join(), 1);
  EXPECT_EQ(Record(), before);
}

TEST_F(JoinEngineTest, AJoinPastThePointLimitLeavesTheCompositeAsItWas) {
  std::vector<FDMPOINT> first, second;
  for (int i = 0; i < 400; ++i) first.push_back({i, 0});
  // The second polyline starts at (399, 1), one unit from the first one's end, so the two do meet.
  // Their join would need about 800 points and is refused with 0, unlike the 1 given when nothing
  // meets.
  for (int i = 0; i < 400; ++i) second.push_back({399 + i, 1});
  Add(Polyline(first));
  Add(Polyline(second));
  const Bytes before = Record();
  EXPECT_EQ(Join(), 0);
  EXPECT_EQ(Record(), before);
}

TEST(RecordJoinTest, JoinRecordsTakesPlaneOneForMixedPlanes) {
  figtest::TestFigureDocument document;
  const FigureRecordTool tool(document.FigureStore());
  Bytes a = Polyline({{0, 0}, {10, 0}});
  Bytes b = Polyline({{10, 0}, {10, 10}});
  Bytes out(6500);
  a[0] = 3;
  b[0] = 3;
  // Byte 0 is the plane: 3 with 3 stays 3, while 3 with 4 becomes 1. A line is refused with 0,
  // since both records must be polylines here.
  ASSERT_EQ(tool.JoinRecords(a.data(), b.data(), out.data()), 1);
  EXPECT_EQ(out[0], 3);
  b[0] = 4;
  ASSERT_EQ(tool.JoinRecords(a.data(), b.data(), out.data()), 1);
  EXPECT_EQ(out[0], 1);
  EXPECT_TRUE(Same(PointsOf(out.data()), {{0, 0}, {10, 0}, {10, 10}}));
  const Bytes line = figtest::Line(10, 0, 20, 0);
  EXPECT_EQ(tool.JoinRecords(a.data(), line.data(), out.data()), 0);
}

TEST(RecordJoinTest, CloseIfNearClosesWithinTheTolerance) {
  figtest::TestFigureDocument document;
  const FigureRecordTool tool(document.FigureStore());
  Bytes open = Polyline({{0, 0}, {100, 0}, {100, 100}, {3, 3}});
  Bytes out(6500);
  // The ends differ by 3 on each axis, so tolerance 2 leaves the copy open and 3 closes it. The
  // answer is 1 both times; 0 means that the kind is refused. Closing overwrites the last point
  // (3, 3) with the first, so the count stays at four.
  ASSERT_EQ(tool.CloseIfNear(open.data(), 2, out.data()), 1);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 6) >> 10 & 3, 0);
  ASSERT_EQ(tool.CloseIfNear(open.data(), 3, out.data()), 1);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 6) >> 10 & 3, 1);
  EXPECT_TRUE(Same(PointsOf(out.data()), {{0, 0}, {100, 0}, {100, 100}, {0, 0}}));
  const Bytes line = figtest::Line(0, 0, 1, 1);
  EXPECT_EQ(tool.CloseIfNear(line.data(), 3, out.data()), 0);
}

TEST(RecordJoinTest, ReverseTurnsPolylinesAndRefusesOtherKinds) {
  Bytes polyline = Polyline({{0, 0}, {5, 0}, {5, 5}});
  ASSERT_EQ(RecordCopyTool::Reverse(polyline.data()), 1);
  EXPECT_TRUE(Same(PointsOf(polyline.data()), {{5, 5}, {5, 0}, {0, 0}}));
  Bytes line = figtest::Line(0, 0, 1, 1);
  const Bytes before = line;
  // A refused record must come back unchanged, because Reverse works in place.
  EXPECT_EQ(RecordCopyTool::Reverse(line.data()), 0);
  EXPECT_EQ(line, before);
}

}  // namespace
