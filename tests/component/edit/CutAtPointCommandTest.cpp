// Cutting the selected figure at a point, as the cut mode runs the
// command: the pieces take the figure's place and are selected, in one
// step that undo takes back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/CutAtPointCommand.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionRecords.h"

namespace cutatpoint {

using edittest::Bytes;

// A corner of the page, which lies around (-16385, -16385).
constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;

// Angles count in 64ths of a degree, so 5760 is a quarter turn and 23040 the full circle. The
// ellipse record is built first and its two angle fields are then overwritten, which makes an arc
// of it.
Bytes Arc(uint16_t start, uint16_t end) {
  Bytes r = figtest::Ellipse(kX, kY, 1000, 1000);
  shared::PutU16LE(r.data() + figures::kArcStartAt, start);
  shared::PutU16LE(r.data() + figures::kArcEndAt, end);
  return r;
}
// Both angles are read as unsigned 16-bit values and widened to int. An end may lie past one full
// turn: 11520 + 23040 = 34560 fits here but would turn negative as a signed 16-bit value.
int StartOf(const Bytes& r) { return shared::ReadU16LE(r.data() + figures::kArcStartAt); }
int EndOf(const Bytes& r) { return shared::ReadU16LE(r.data() + figures::kArcEndAt); }

// Each test appends its figures, cuts, and compares whole page records. Figure 0 is the one that
// Cut selects, so the figure to be cut has to be appended first. Tests that name a child, or
// select two figures, set up the selection themselves and run the command directly.
class CutAtPointCommandTest : public edittest::EditCommandTest {
 protected:
  // Cuts figure 0 at the point (a full circle opened at the second), as
  // the mode runs it: the run-time error, 0 when none.
  uint32_t Cut(FDMPOINT at, FDMPOINT second) {
    SelectCurrent({0});
    CCutAtPointCommand command(doc);
    // The points have to be set before the command runs, as ExecuteCommand is given nothing but
    // the command.
    command.SetPoints(at.x, at.y, second.x, second.y);
    // A refusal is raised as a run-time error. RaisedCode turns it into a number, so a test can
    // compare the code and still look at the page afterwards.
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  // Passing the same point twice serves the figures that need no separate opening point, a closed
  // polyline or curve among them.
  uint32_t Cut(FDMPOINT at) { return Cut(at, at); }
  // The point comes from the same geometry library as the records, so a test can name a cut by
  // angle although the command takes coordinates. EXPECT is used because a gtest ASSERT cannot
  // stand in a function that returns a value.
  FDMPOINT ArcPoint(const Bytes& arc, int angle) {
    FDMPOINT p{};
    EXPECT_TRUE(FdmArcPointAt(doc->GetStore(), &p, arc.data(), angle));
    return p;
  }
  // The one step, under the cut's own head (33), undoes to the records
  // before, and its redo cuts again.
  void ExpectOneStepBackTo(const std::vector<Bytes>& before) {
    // The count is absolute, so the history must be empty before the cut and the test may run one
    // successful cut before calling this. Figures put on the page with Append leave no step of
    // their own.
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    // A failing ASSERT leaves this helper, not the test that called it; it keeps the next line
    // from reading through a null head.
    ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
    EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 33);
    // Records and selection must be copied before Undo, since the redo below is measured against
    // the state that the cut itself left.
    const std::vector<Bytes> after = PageRecords(page);
    const std::vector<int> selected = Current();
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), after);
    EXPECT_EQ(Current(), selected);
  }
};

TEST_F(CutAtPointCommandTest, ALineCutInsideGivesTwoLinesWithTheStartStyleOnTheFirstOnly) {
  Bytes line = figtest::Line(kX, kY, kX + 100, kY);
  // Two style bits are set so that the pieces can be told apart: 0x0100 must stay with the piece
  // holding the old start, 0x0800 with the piece holding the old end.
  shared::PutU16LE(line.data() + figures::kStyleAt, 0x0100 | 0x0800);
  Append(line);
  Append(figtest::Line(kX, kY + 500, kX + 100, kY + 500));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Cut({kX + 40, kY}), 0u);
  ASSERT_EQ(Count(), 3);
  Bytes first = figtest::Line(kX, kY, kX + 40, kY);
  shared::PutU16LE(first.data() + figures::kStyleAt, 0x0100);
  Bytes second = figtest::Line(kX + 40, kY, kX + 100, kY);
  shared::PutU16LE(second.data() + figures::kStyleAt, 0x0800);
  // Whole records are compared, so a stray style bit or a wrong kind fails as surely as a wrong
  // coordinate.
  EXPECT_EQ(RecordAt(0), first);
  EXPECT_EQ(RecordAt(1), second);
  EXPECT_EQ(RecordAt(2), before[1]) << "the other figure stays after the pieces";
  EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
  ExpectOneStepBackTo(before);
}

TEST_F(CutAtPointCommandTest, AnEndOrAPointOffTheFigureCutsNothing) {
  // The first two points are the line's own ends, where a cut would leave a piece without length.
  // The third lies 300 units off the line.
  const std::vector<FDMPOINT> points{{kX, kY}, {kX + 100, kY}, {kX + 40, kY + 300}};
  for (FDMPOINT at : points) {
    ClearPage();
    Append(figtest::Line(kX, kY, kX + 100, kY));
    const std::vector<Bytes> before = PageRecords(page);
    EXPECT_EQ(Cut(at), 0x2020BC2u) << at.x << ", " << at.y;
    EXPECT_EQ(PageRecords(page), before);
    // A refused cut must not leave an empty step that the user could undo.
    EXPECT_EQ(Manager()->CanUndo(), 0);
  }
}

// The command cuts one figure: with two selected it cuts neither.
TEST_F(CutAtPointCommandTest, TwoSelectedFiguresAreNotCut) {
  Append(figtest::Line(kX, kY, kX + 100, kY));
  Append(figtest::Line(kX, kY + 50, kX + 100, kY + 50));
  const std::vector<Bytes> before = PageRecords(page);
  // The point used below lies inside the first line, so it is the second selected figure that
  // makes the command refuse.
  SelectCurrent({0, 1});
  CCutAtPointCommand command(doc);
  command.SetPoints(kX + 40, kY, kX + 40, kY);
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }),
            0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->CanUndo(), 0);
}

TEST_F(CutAtPointCommandTest, AnArcIsCutAtTheAngleButNotWithinADegreeOfItsEnds) {
  struct Case {
    int angle;
    bool cut;
  };
  // The arc runs from 0 to 9000 and one degree is 64 units. Angles 60 and 64 are too near the
  // start, 8940 is 60 units from the end, and 65 is the first angle past the start's margin.
  for (const Case c :
       {Case{4500, true}, Case{60, false}, Case{64, false}, Case{8940, false}, Case{65, true}}) {
    // Clearing the page makes the new arc figure 0 again, whatever the round before left behind.
    ClearPage();
    const Bytes arc = Arc(0, 9000);
    Append(arc);
    const FDMPOINT at = ArcPoint(arc, c.angle);
    if (!c.cut) {
      EXPECT_EQ(Cut(at), 0x2020BC2u) << c.angle;
      EXPECT_EQ(Count(), 1);
      continue;
    }
    ASSERT_EQ(Cut(at), 0u) << c.angle;
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(StartOf(RecordAt(0)), 0);
    // The command receives a point and has to work the angle out again, so one unit of difference
    // is allowed.
    EXPECT_NEAR(EndOf(RecordAt(0)), c.angle, 1);
    // No tolerance here: the second piece must start at exactly the angle where the first ends, or
    // the arc would have a gap or an overlap.
    EXPECT_EQ(StartOf(RecordAt(1)), EndOf(RecordAt(0)));
    EXPECT_EQ(EndOf(RecordAt(1)), 9000);
  }
}

TEST_F(CutAtPointCommandTest, AFullCircleOpensAtTheSecondPointAndIsCutThere) {
  const Bytes circle = Arc(0, 23040);
  Append(circle);
  // The circle is opened at 11520, giving an arc from 11520 to 34560. On that arc the cut angle
  // 5760 is met one turn later, at 28800, so the pieces span 270 and 90 degrees.
  ASSERT_EQ(Cut(ArcPoint(circle, 5760), ArcPoint(circle, 11520)), 0u);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(StartOf(RecordAt(0)), 11520);
  EXPECT_EQ(EndOf(RecordAt(0)), 5760 + 23040);
  EXPECT_EQ(StartOf(RecordAt(1)), 5760 + 23040);
  EXPECT_EQ(EndOf(RecordAt(1)), 11520 + 23040);
}

TEST_F(CutAtPointCommandTest, AClosedPolylineCutOnASegmentBecomesOneOpenPolylineFromThere) {
  Append(figtest::Polyline({{kX, kY}, {kX + 1000, kY}, {kX + 1000, kY + 600}, {kX, kY + 600}},
                           0x0400));
  const std::vector<Bytes> before = PageRecords(page);
  const FDMPOINT at{kX + 1000, kY + 300};
  ASSERT_EQ(Cut(at), 0u);
  // One cut opens a closed outline without dividing it, so the page still holds one figure.
  ASSERT_EQ(Count(), 1);
  const Bytes r = RecordAt(0);
  EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Polyline);
  EXPECT_EQ(figtest::U16(r, figures::kStyleAt) & 0x0C00, 0) << "open";
  const std::vector<FDMPOINT> points = figtest::PointsOf(r.data());
  // The cut point must stand at both ends with the old corners between them. The count is held to
  // a lower bound only, and the checks below fix the two ends.
  ASSERT_GE(points.size(), 5u);
  EXPECT_EQ(points.front().x, at.x);
  EXPECT_EQ(points.front().y, at.y);
  EXPECT_EQ(points.back().x, at.x);
  EXPECT_EQ(points.back().y, at.y);
  EXPECT_EQ(Current(), std::vector<int>{0});
  ExpectOneStepBackTo(before);
}

TEST_F(CutAtPointCommandTest, AnOpenPolylineCutAtItsSecondVertexGivesTwoLines) {
  Append(figtest::Polyline({{kX, kY}, {kX + 100, kY + 100}, {kX + 200, kY}}));
  ASSERT_EQ(Cut({kX + 100, kY + 100}), 0u);
  ASSERT_EQ(Count(), 2);
  // Each side of the vertex keeps two points, and a piece of two points must come out as a line
  // record, not as a polyline.
  EXPECT_EQ(RecordAt(0), figtest::Line(kX, kY, kX + 100, kY + 100));
  EXPECT_EQ(RecordAt(1), figtest::Line(kX + 100, kY + 100, kX + 200, kY));
}

// A Bezier curve of straight segments through the anchors (every handle
// on its anchor).
Bytes StraightBezier(const std::vector<FDMPOINT>& anchors, uint16_t style = 0) {
  // Each anchor takes 24 bytes, of which the loop below writes 8; the other 16 stay as Raw leaves
  // them. Three anchors give a size of 24 * 3 + 2 = 74.
  Bytes r = figtest::Raw(9, static_cast<uint16_t>(24 * anchors.size() + 2));
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(anchors.size()));
  for (size_t i = 0; i < anchors.size(); ++i) {
    // The anchors lie one after another in steps of 8 bytes, not interleaved with the rest of each
    // anchor's 24.
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + 8 * i, anchors[i]);
  }
  return r;
}

// Anchors are given relative to the page corner as pairs, which keeps the expected lists short and
// lets whole vectors be compared.
std::vector<std::pair<int32_t, int32_t>> AnchorsOf(const Bytes& r) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const FDMPOINT& p : figtest::PointsOf(r.data())) out.emplace_back(p.x - kX, p.y - kY);
  return out;
}

TEST_F(CutAtPointCommandTest, AnOpenBezierCurveIsCutWithANewAnchorAtThePoint) {
  Append(StraightBezier({{kX, kY}, {kX + 1000, kY}, {kX + 1000, kY + 1000}}));
  const std::vector<Bytes> before = PageRecords(page);
  // The point is halfway along the first segment. The new anchor belongs to both pieces, so three
  // anchors become two and three.
  ASSERT_EQ(Cut({kX + 500, kY}), 0u);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(AnchorsOf(RecordAt(0)), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {500, 0}}));
  EXPECT_EQ(AnchorsOf(RecordAt(1)),
            (std::vector<std::pair<int32_t, int32_t>>{{500, 0}, {1000, 0}, {1000, 1000}}));
  EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
  ExpectOneStepBackTo(before);
  // Its ends cut nothing.
  ClearPage();
  // The same curve is appended again, so the records saved before the first cut also serve to
  // check this refusal.
  Append(StraightBezier({{kX, kY}, {kX + 1000, kY}, {kX + 1000, kY + 1000}}));
  EXPECT_EQ(Cut({kX, kY}), 0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
}

// A cut on a segment adds an anchor first: a curve of 250 anchors takes
// no more (0x2020BB0, nothing changed); one of 249 is cut.
TEST_F(CutAtPointCommandTest, ACurveOf250AnchorsTakesNoCutOnASegment) {
  for (const auto& [anchors, code] : {std::pair{249, 0u}, std::pair{250, 0x2020BB0u}}) {
    SCOPED_TRACE(anchors);
    ClearPage();
    std::vector<FDMPOINT> points;
    // Anchors stand 10 units apart, which puts the cut at kX + 5 in the middle of the first
    // segment and not on an anchor.
    for (int i = 0; i < anchors; ++i) points.push_back({kX + 10 * i, kY});
    Append(StraightBezier(points));
    const std::vector<Bytes> before = PageRecords(page);
    EXPECT_EQ(Cut({kX + 5, kY}), code);
    if (code != 0) {
      EXPECT_EQ(PageRecords(page), before);
      continue;
    }
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(figtest::U16(RecordAt(0), figures::kCountAt), 2);
    // With 249 anchors the insertion makes 250. The first piece takes the old first anchor and the
    // new one; the second takes the new one and the 248 left, 249 again.
    EXPECT_EQ(figtest::U16(RecordAt(1), figures::kCountAt), anchors);
  }
}

TEST_F(CutAtPointCommandTest, AClosedBezierCurveBecomesOneOpenCurveFromThePoint) {
  Append(
      StraightBezier({{kX, kY}, {kX + 1000, kY}, {kX + 1000, kY + 1000}, {kX, kY + 1000}, {kX, kY}},
                     figures::kBezierClosed));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Cut({kX + 1000, kY + 400}), 0u);
  ASSERT_EQ(Count(), 1);
  const Bytes opened = RecordAt(0);
  EXPECT_EQ(shared::ReadU16LE(opened.data() + figures::kStyleAt) & figures::kBezierClosed, 0);
  // The closed curve stores its first anchor again as its last. Opening it elsewhere merges that
  // pair into a single {0, 0} and puts the cut point at both ends: 5 - 1 + 2 = 6 anchors.
  EXPECT_EQ(AnchorsOf(opened),
            (std::vector<std::pair<int32_t, int32_t>>{
                {1000, 400}, {1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 400}}));
  ExpectOneStepBackTo(before);
}

// The selection names the middle child (a line) of a composite of three:
// the composite keeps four children, the line's two pieces in its place.
TEST_F(CutAtPointCommandTest, ACompositesChildIsCutInPlace) {
  const Bytes left = figtest::Line(kX, kY + 200, kX + 50, kY + 200);
  const Bytes middle = figtest::Line(kX, kY, kX + 100, kY);
  const Bytes right = figtest::Line(kX + 200, kY, kX + 300, kY);
  Append(seltest::Composite(doc->GetStore(), 0, {left, middle, right}));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  ASSERT_NE(item, nullptr);
  // AddChild narrows the selection from the whole composite to its child at index 1. Cut is not
  // used here because it would select figure 0 afresh, without the child.
  ASSERT_NE(item->AddChild(1, 0), nullptr);
  CCutAtPointCommand command(doc);
  command.SetPoints(kX + 40, kY, kX + 40, kY);
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  ASSERT_EQ(Count(), 1);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  ASSERT_EQ(ContainerChildCount(r.data()), 4);
  const std::pair<int32_t, int32_t> starts[] = {
      {kX, kY + 200}, {kX, kY}, {kX + 40, kY}, {kX + 200, kY}};
  // The x of each child's second end, in child order: the left line, the piece up to the cut, the
  // piece from it, and the right line.
  const int32_t ends[] = {kX + 50, kX + 40, kX + 100, kX + 300};
  for (int i = 0; i < 4; ++i) {
    std::vector<uint8_t> child;
    ASSERT_TRUE(CopyContainerChild(doc->GetStore(), r.data(), i, &child));
    ASSERT_EQ(figures::RecordKindOf(child.data()), shared::FigureKind::Line) << i;
    EXPECT_EQ(figtest::I32(child, figures::kLineFirstAt), starts[i].first) << i;
    EXPECT_EQ(figtest::I32(child, figures::kLineFirstAt + 4), starts[i].second) << i;
    EXPECT_EQ(figtest::I32(child, figures::kLineSecondAt), ends[i]) << i;
  }
  // The selection names the composite on the page, not the pieces inside it.
  EXPECT_EQ(Current(), std::vector<int>{0});
  ExpectOneStepBackTo(before);
}

// A composite takes at most 201 children: cutting one of 199 into two
// leaves 200; cutting one of 200 would leave 201 and is refused with
// 0x2020B3C, the page as it was.
TEST_F(CutAtPointCommandTest, ACutThatWouldTakeACompositePast201ChildrenIsRefused) {
  for (const int count : {199, 200}) {
    SCOPED_TRACE(count);
    ClearPage();
    std::vector<Bytes> children;
    for (int i = 0; i < count; ++i) {
      // The children lie 10 units apart in y, so the cut point at kY falls on child 0 alone, the
      // one that is named below.
      children.push_back(figtest::Line(kX, kY + 10 * i, kX + 100, kY + 10 * i));
    }
    Append(seltest::Composite(doc->GetStore(), 0, children));
    const std::vector<Bytes> before = PageRecords(page);
    SelectCurrent({0});
    ASSERT_NE(selection->GetFirstItem(CSelectionManager::kCurrentSlot)->AddChild(0, 0), nullptr);
    CCutAtPointCommand command(doc);
    command.SetPoints(kX + 40, kY, kX + 40, kY);
    const uint32_t code = seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
    if (count == 200) {
      EXPECT_EQ(code, 0x2020B3Cu);
      EXPECT_EQ(PageRecords(page), before);
      continue;
    }
    ASSERT_EQ(code, 0u);
    EXPECT_EQ(ContainerChildCount(RecordAt(0).data()), 200);
  }
}

// A grandchild named through the child's own item is cut inside the
// inner composite; the outer composite keeps its other child.
TEST_F(CutAtPointCommandTest, AGrandchildIsCutInsideItsComposite) {
  const Bytes other = figtest::Line(kX, kY + 500, kX + 100, kY + 500);
  const Bytes inner = seltest::Composite(
      doc->GetStore(), 0,
      {figtest::Line(kX, kY + 200, kX + 50, kY + 200), figtest::Line(kX, kY, kX + 100, kY)});
  Append(seltest::Composite(doc->GetStore(), 0, {other, inner}));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  // AddChild returns the child's own item, and naming a child on that item goes one level deeper.
  // Both indices are 1: the inner composite within the outer, then the line at kY within the
  // inner.
  CSelectionItem* child = selection->GetFirstItem(CSelectionManager::kCurrentSlot)->AddChild(1, 0);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->AddChild(1, 0), nullptr);
  CCutAtPointCommand command(doc);
  command.SetPoints(kX + 40, kY, kX + 40, kY);
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(ContainerChildCount(r.data()), 2);
  std::vector<uint8_t> part;
  ASSERT_TRUE(CopyContainerChild(doc->GetStore(), r.data(), 0, &part));
  EXPECT_EQ(figtest::I32(part, figures::kLineFirstAt + 4), kY + 500) << "the other child stays";
  ASSERT_TRUE(CopyContainerChild(doc->GetStore(), r.data(), 1, &part));
  ASSERT_EQ(figures::RecordKindOf(part.data()), shared::FigureKind::Composite);
  // The extra piece is counted in the inner composite, which grows from two children to three,
  // while the outer one stays at two.
  ASSERT_EQ(ContainerChildCount(part.data()), 3);
  const int32_t ends[] = {kX + 50, kX + 40, kX + 100};
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> line;
    ASSERT_TRUE(CopyContainerChild(doc->GetStore(), part.data(), i, &line));
    EXPECT_EQ(figtest::I32(line, figures::kLineSecondAt), ends[i]) << i;
  }
  ExpectOneStepBackTo(before);
}

// A special figure made of one polyline loses its parameters and is cut
// as that polyline.
TEST_F(CutAtPointCommandTest, ASpecialFigureIsCutAsTheFigureItIsMadeOf) {
  Append(SpecialFigure({figtest::Polyline({{kX, kY}, {kX + 100, kY}, {kX + 100, kY + 100}})}));
  const std::vector<Bytes> before = PageRecords(page);
  // The cut falls on the middle vertex, so both pieces have two points and become plain lines.
  // Undo must bring back the special figure itself, since the saved records hold it whole.
  ASSERT_EQ(Cut({kX + 100, kY}), 0u);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(RecordAt(0), figtest::Line(kX, kY, kX + 100, kY));
  EXPECT_EQ(RecordAt(1), figtest::Line(kX + 100, kY, kX + 100, kY + 100));
  ExpectOneStepBackTo(before);
}

// A page holds at most 30000 figures: a line cut in two adds one, which
// a page of 30000 cannot take (0x2020CAA, nothing changed).
TEST_F(CutAtPointCommandTest, ACutThatWouldPassThePageLimitIsRefused) {
  const Bytes line = figtest::Line(kX, kY, kX + 100, kY);
  Append(line);
  // The filler points lie far from the cut, and they are added after the line so that it stays
  // figure 0.
  const Bytes filler = figtest::Point(kX + 5000, kY + 5000);
  while (Count() < 29999) Append(filler);
  ASSERT_EQ(Cut({kX + 40, kY}), 0u);
  EXPECT_EQ(Count(), 30000);
  // Undo brings the page back to 29999 figures, and one more filler then fills it to the limit.
  Manager()->Undo(0);
  ASSERT_EQ(RecordAt(0), line);
  Append(filler);
  // The undone step is dropped here, so that the history count at the end speaks for the refused
  // cut alone.
  Manager()->ClearAll();
  EXPECT_EQ(Cut({kX + 40, kY}), 0x2020CAAu);
  EXPECT_EQ(Count(), 30000);
  EXPECT_EQ(RecordAt(0), line);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

TEST_F(CutAtPointCommandTest, AMeasureLineIsNotCut) {
  Append(seltest::Composite(doc->GetStore(), figures::kMeasureLine,
                            {figtest::Line(kX, kY, kX + 100, kY)}));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  // The line is named as a child, just as in the plain composite, and the point lies inside it.
  // The refusal therefore comes from the measure line around it, not from the point.
  ASSERT_NE(selection->GetFirstItem(CSelectionManager::kCurrentSlot)->AddChild(0, 0), nullptr);
  CCutAtPointCommand command(doc);
  command.SetPoints(kX + 40, kY, kX + 40, kY);
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace cutatpoint
