// Dividing the selected line or arc into equal parts, as the divide mode
// runs the command: the pieces take its place and are selected, in one
// step.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/DivideFigureCommand.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "shared/FigureKind.h"

namespace dividefigure {

using edittest::Bytes;
using shared::FigureKind;

// Divides figures with CDivideFigureCommand and compares the records that take their place. Most
// tests append a figure as number 0, run the command through the selection and look at the raised
// code, where 0 means that nothing was raised, and then at the pieces, the selection and the undo.
// Lines, arcs, polylines, Bezier curves and fills of one outline can be divided, and closed
// figures can first be opened at a given start point. The static DividePath and DivideArc are also
// called directly; they return the division points or angles, one more than the parts, or nothing
// when the division is not possible.
constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;

class DivideFigureCommandTest : public edittest::EditCommandTest {
 protected:
  // The figure to divide must be number 0. The result is the code raised by the run, or 0, so a
  // refusal can be compared like a value.
  uint32_t Divide(int parts) {
    SelectCurrent({0});
    CDivideFigureCommand command(doc, parts);
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
};

// The division points run from the end with the smaller x (smaller y on
// lines steeper than 45 degrees) in rounded steps, whatever the line's
// direction: piece i runs from point i to point i + 1.
TEST_F(DivideFigureCommandTest, ALinesPiecesRunFromItsSmallerEndInRoundedSteps) {
  struct Case {
    FDMPOINT from, to;
    int parts;
    std::vector<FDMPOINT> points;
  };
  // The first line is drawn from 100 to 0, yet its pieces start at 0. 100 into 3 gives 33 and 66,
  // and the last point is the line's own end, so the last piece is 34 long. In the steep case y
  // moves by 200 / 4 = 50 and x by 25.
  const std::vector<Case> cases{
      {{100, 0}, {0, 0}, 3, {{0, 0}, {33, 0}, {66, 0}, {100, 0}}},
      {{5, 90}, {5, 0}, 2, {{5, 0}, {5, 45}, {5, 90}}},
      // Flatter than 45 degrees: steps in x, y on the line.
      {{0, 0}, {100, 50}, 2, {{0, 0}, {50, 25}, {100, 50}}},
      // Steeper: steps in y from the lower end.
      {{100, 200}, {0, 0}, 4, {{0, 0}, {25, 50}, {50, 100}, {75, 150}, {100, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " into " << c.parts);
    ClearPage();
    Append(figtest::Line(c.from.x, c.from.y, c.to.x, c.to.y));
    ASSERT_EQ(Divide(c.parts), 0u);
    std::vector<Bytes> pieces;
    // There is one piece fewer than there are points. Writing the test as i + 1 < size also avoids
    // an unsigned wrap on an empty list.
    for (size_t i = 0; i + 1 < c.points.size(); ++i) {
      pieces.push_back(
          figtest::Line(c.points[i].x, c.points[i].y, c.points[i + 1].x, c.points[i + 1].y));
    }
    // The whole page is compared, so this also shows that the divided line is gone and that the
    // pieces stand in order.
    EXPECT_EQ(PageRecords(page), pieces);
  }
}

TEST_F(DivideFigureCommandTest, ALineIntoFourBecomesFourSelectedLinesInOneStep) {
  Bytes line = figtest::Line(kX, kY, kX + 400, kY);
  // The two ends get different style bits, so it can be seen which piece inherits which end.
  shared::PutU16LE(line.data() + figures::kStyleAt, 0x0100 | 0x0800);
  Append(line);
  Append(figtest::Line(kX, kY + 500, kX + 100, kY + 500));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Divide(4), 0u);
  ASSERT_EQ(Count(), 5);
  for (int i = 0; i < 4; ++i) {
    Bytes piece = figtest::Line(kX + 100 * i, kY, kX + 100 * (i + 1), kY);
    // The outer ends keep their styles: the first piece has 0x0100, the last has 0x0800, and the
    // cuts between the pieces have none.
    const uint16_t style = (i == 0 ? 0x0100 : 0) | (i == 3 ? 0x0800 : 0);
    shared::PutU16LE(piece.data() + figures::kStyleAt, style);
    EXPECT_EQ(RecordAt(i), piece) << "piece " << i;
  }
  // The neighbour had number 1 and moves up to 4, because the four pieces are put in at the place
  // of the divided line and not at the end of the page.
  EXPECT_EQ(RecordAt(4), before[1]);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2, 3}));
  // One step under the division's own head (36), whose redo divides again.
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 36);
  const std::vector<Bytes> after = PageRecords(page);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Current(), std::vector<int>{0});
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(DivideFigureCommandTest, EachPartMustBeAtLeastFourUnits) {
  struct Case {
    int32_t length;
    uint32_t code;
  };
  // 7 units into 2 parts would be 3.5 each and are refused; 8 give exactly 4 each.
  for (const Case c : {Case{7, 0x2020BC2u}, Case{8, 0u}}) {
    ClearPage();
    Append(figtest::Line(kX, kY, kX + c.length, kY));
    EXPECT_EQ(Divide(2), c.code) << c.length;
    EXPECT_EQ(Count(), c.code ? 1 : 2) << c.length;
  }
}

// A kind that cannot be divided is passed over without an error, unlike a line that is too short,
// which raises a code.
TEST_F(DivideFigureCommandTest, AFigureOfAnotherKindStaysAndTheRunSucceeds) {
  Append(figtest::Point(kX, kY));
  const std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(Divide(3), 0u);
  EXPECT_EQ(PageRecords(page), before);
}

// Angles count in 64ths of a degree, so a whole turn is 360 * 64 = 23040.
Bytes Arc(uint16_t start, uint16_t end) {
  Bytes r = figtest::Ellipse(kX, kY, 1000, 1000);
  shared::PutU16LE(r.data() + figures::kArcStartAt, start);
  shared::PutU16LE(r.data() + figures::kArcEndAt, end);
  return r;
}
// The angles come back as int, so they compare directly with the int tables and can be reduced by
// a whole turn.
std::pair<int, int> AnglesOf(const Bytes& r) {
  return {shared::ReadU16LE(r.data() + figures::kArcStartAt),
          shared::ReadU16LE(r.data() + figures::kArcEndAt)};
}

TEST_F(DivideFigureCommandTest, AFullCircleIntoFourGivesQuarterArcsFromItsStartAngle) {
  Append(Arc(0, 23040));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Divide(4), 0u);
  ASSERT_EQ(Count(), 4);
  // 23040 / 4 = 5760. The last piece ends at 23040 and not at 0, so its end stays greater than its
  // start.
  const std::pair<int, int> quarters[] = {{0, 5760}, {5760, 11520}, {11520, 17280}, {17280, 23040}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(AnglesOf(RecordAt(i)), quarters[i]) << i;
    Bytes expected = before[0];
    shared::PutU16LE(expected.data() + figures::kArcStartAt,
                     static_cast<uint16_t>(quarters[i].first));
    shared::PutU16LE(expected.data() + figures::kArcEndAt,
                     static_cast<uint16_t>(quarters[i].second));
    EXPECT_EQ(RecordAt(i), expected) << "only the angles change, piece " << i;
  }
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2, 3}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(DivideFigureCommandTest, AnArcOfThreeDegreesOrLessIsNotDivided) {
  struct Case {
    uint16_t end;
    uint32_t code;
  };
  // 192 is 3 * 64, exactly three degrees, and is still refused; one unit more is accepted.
  for (const Case c : {Case{192, 0x2020BC2u}, Case{193, 0u}}) {
    SCOPED_TRACE(c.end);
    ClearPage();
    Append(Arc(0, c.end));
    const std::vector<Bytes> before = PageRecords(page);
    EXPECT_EQ(Divide(2), c.code);
    if (c.code != 0) {
      EXPECT_EQ(PageRecords(page), before);
      continue;
    }
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(AnglesOf(RecordAt(0)).first, 0);
    // 193 has no whole half, so the test leaves the middle angle open and only asks that the two
    // pieces meet there.
    EXPECT_EQ(AnglesOf(RecordAt(0)).second, AnglesOf(RecordAt(1)).first);
    EXPECT_EQ(AnglesOf(RecordAt(1)).second, 193);
  }
}

// A line has fixed fields for its two points, while the other kinds used here have a point list.
// That list must not be empty, since front and back are read without a check.
std::vector<FDMPOINT> EndsOf(const Bytes& r) {
  const FigureKind kind = figures::RecordKindOf(r.data());
  if (kind == FigureKind::Line) {
    return {figures::ReadRecordPoint(r.data() + figures::kLineFirstAt),
            figures::ReadRecordPoint(r.data() + figures::kLineSecondAt)};
  }
  const std::vector<FDMPOINT> p = figtest::PointsOf(r.data());
  return {p.front(), p.back()};
}
// The length is summed segment by segment along the points, so it measures the way round corners
// and not the distance between the ends.
int32_t PathLength(const Bytes& r) {
  if (figures::RecordKindOf(r.data()) == FigureKind::Line) {
    const std::vector<FDMPOINT> e = EndsOf(r);
    return FdmVectorLength(e[1].x - e[0].x, e[1].y - e[0].y);
  }
  const std::vector<FDMPOINT> p = figtest::PointsOf(r.data());
  int32_t length = 0;
  for (size_t i = 1; i < p.size(); ++i) {
    length += FdmVectorLength(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
  }
  return length;
}
bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

TEST(DividePathTest, PointsLieAtEqualLengthsAlongThePath) {
  // An L of 300 + 300: into 3 parts of 200, the second point on the corner's
  // far side.
  const std::vector<FDMPOINT> points =
      CDivideFigureCommand::DividePath({{0, 0}, {300, 0}, {300, 300}}, 3);
  // The second division point lies 400 along the path: 300 to the corner and 100 up the second
  // side, which is (300, 100).
  const std::vector<FDMPOINT> expected{{0, 0}, {200, 0}, {300, 100}, {300, 300}};
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(Same(points[i], expected[i])) << i;
  // The limit of four units per part holds here too: 7 into 2 gives an empty list, and 8 gives the
  // start, the middle and the end.
  EXPECT_TRUE(CDivideFigureCommand::DividePath({{0, 0}, {7, 0}}, 2).empty());
  EXPECT_EQ(CDivideFigureCommand::DividePath({{0, 0}, {8, 0}}, 2).size(), 3u);
}

// 53 units into 13 parts: the base is 4 and one unit is left over. Adding
// that unit to every odd part would pass the path's end before the last
// part, so that the last points fell on the end; each part must keep its
// length.
TEST(DividePathTest, TheRemainderNeverRunsThePointsPastTheEnd) {
  const std::vector<FDMPOINT> points = CDivideFigureCommand::DividePath({{0, 0}, {53, 0}}, 13);
  ASSERT_EQ(points.size(), 14u);
  for (size_t i = 1; i < points.size(); ++i) {
    // Points bunched at the end would show up as steps of 0. Thirteen steps of 4 make 52, which
    // leaves a single unit to hand out.
    const int32_t step = points[i].x - points[i - 1].x;
    EXPECT_GE(step, 4) << "part " << i - 1;
    EXPECT_LE(step, 5) << "part " << i - 1;
  }
}

TEST_F(DivideFigureCommandTest, APolylineBecomesPiecesMeetingAtTheDivisionPoints) {
  Append(figtest::Polyline({{kX, kY}, {kX + 300, kY}, {kX + 300, kY + 300}}));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Divide(3), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(RecordAt(0), figtest::Line(kX, kY, kX + 200, kY)) << "two points become a line";
  // This piece runs 100 to the corner and 100 beyond it, so it keeps the corner as a middle point
  // and remains a polyline.
  EXPECT_EQ(RecordAt(1), figtest::Polyline({{kX + 200, kY}, {kX + 300, kY}, {kX + 300, kY + 100}}));
  EXPECT_EQ(RecordAt(2), figtest::Line(kX + 300, kY + 100, kX + 300, kY + 300));
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(DivideFigureCommandTest, AFillOfOneOutlineIsDividedAlongItOnTheFillsPlane) {
  Bytes outline = figtest::Polyline({{kX, kY}, {kX + 400, kY}, {kX + 400, kY + 400}}, 0);
  Bytes fill = figtest::FillOf(outline);
  // The plane is set on the fill after the outline has gone into it, so a 3 in the pieces comes
  // from the fill.
  fill[figures::kPlaneAt] = 3;
  Append(fill);
  ASSERT_EQ(Divide(2), 0u);
  ASSERT_EQ(Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const Bytes r = RecordAt(i);
    EXPECT_EQ(r[figures::kPlaneAt], 3) << i;
    // The outline's two sides make 800, so each piece has 400. The edge that would close the fill
    // from the last point back to the first is not counted.
    EXPECT_EQ(PathLength(r), 400) << i;
  }
  EXPECT_TRUE(Same(EndsOf(RecordAt(0))[1], FDMPOINT{kX + 400, kY}));
}

// With two outlines there is no single path to follow, so the fill is refused and left unchanged.
TEST_F(DivideFigureCommandTest, AFillOfTwoOutlinesIsRefused) {
  Append(seltest::FillOfOutlines(
      {figtest::Ellipse(kX, kY, 1000, 1000), figtest::Ellipse(kX, kY, 500, 500)}));
  const std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(Divide(2), 0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(DivideFigureCommandTest, AClosedPolylineOpensAtTheStartPointFirst) {
  // A closed polyline keeps its first point again as its last.
  Append(figtest::Polyline(
      {{kX, kY}, {kX + 400, kY}, {kX + 400, kY + 400}, {kX, kY + 400}, {kX, kY}}, 0x0400));
  SelectCurrent({0});
  const FDMPOINT start{kX + 200, kY};
  // The command is built here and not through Divide, which passes no start point.
  CDivideFigureCommand command(doc, 2, 1, &start);
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  ASSERT_EQ(Count(), 2);
  EXPECT_TRUE(Same(EndsOf(RecordAt(0))[0], start));
  // The outline is 1600 long, so a piece has 800: from the middle of the first side 200 to the
  // corner, 400 along the next side and 200 back, which ends opposite the start.
  EXPECT_TRUE(Same(EndsOf(RecordAt(0))[1], (FDMPOINT{kX + 200, kY + 400})));
  EXPECT_TRUE(Same(EndsOf(RecordAt(1))[1], start));
  EXPECT_EQ(PathLength(RecordAt(0)), 800);
  EXPECT_EQ(PathLength(RecordAt(1)), 800);
}

// A start point of (0, 0) stands for none given: the division is refused
// even on a closed polyline that passes through it.
TEST_F(DivideFigureCommandTest, AStartPointAtTheOriginIsRefused) {
  // The first side runs from x -200 to 200 at y 0, so the origin really lies on the outline and
  // the refusal is not due to a point off the path.
  Append(figtest::Polyline({{-200, 0}, {200, 0}, {200, 400}, {-200, 400}, {-200, 0}}, 0x0400));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  const FDMPOINT origin{0, 0};
  CDivideFigureCommand command(doc, 2, 1, &origin);
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }),
            0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
}

// A whole circle with a start point opens there: the halves run from the
// point's angle round and back to it.
TEST_F(DivideFigureCommandTest, AWholeCircleOpensAtTheStartPointFirst) {
  Append(figtest::Ellipse(kX, kY, 1000, 1000));
  FDMPOINT start{};
  // The start point is taken from the circle itself at 5760, a quarter turn, so the expected
  // angles are known.
  ASSERT_TRUE(FdmArcPointAt(doc->GetStore(), &start, RecordAt(0).data(), 5760));
  SelectCurrent({0});
  CDivideFigureCommand command(doc, 2, 1, &start);
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  ASSERT_EQ(Count(), 2);
  const std::pair<int, int> first = AnglesOf(RecordAt(0));
  const std::pair<int, int> second = AnglesOf(RecordAt(1));
  // The start point has whole coordinates, so the angle found from it may be off by one unit. The
  // opposite angle, 5760 + 11520 = 17280, is allowed a degree.
  EXPECT_NEAR(first.first, 5760, 1);
  EXPECT_NEAR(first.second, 17280, 64);
  EXPECT_EQ(second.first, first.second);
  // The remainder lets the second half end either at 5760 or a whole turn later at 28800.
  EXPECT_EQ(second.second % 23040, first.first);
}

// A closed Bezier curve cut at the start point is one open curve from the
// point round to it again, then divided.
TEST_F(DivideFigureCommandTest, AClosedBezierCurveOpensAtTheStartPointFirst) {
  const FDMPOINT anchors[] = {
      {kX, kY}, {kX + 400, kY}, {kX + 400, kY + 400}, {kX, kY + 400}, {kX, kY}};
  // Five anchors need 18 + 40 bytes and the four segments 16 bytes each, together 122 = 24 * 5 +
  // 2.
  Bytes curve = figtest::Raw(9, 24 * 5 + 2);
  shared::PutU16LE(curve.data() + figures::kCountAt, 5);
  for (int i = 0; i < 5; ++i) figures::PutRecordPoint(curve.data() + 18 + 8 * i, anchors[i]);
  // The closed bit is added to the style that is already there, so the other bits keep their
  // values.
  shared::PutU16LE(curve.data() + figures::kStyleAt,
                   static_cast<uint16_t>(shared::ReadU16LE(curve.data() + figures::kStyleAt) |
                                         figures::kBezierClosed));
  Append(curve);
  SelectCurrent({0});
  const FDMPOINT start{kX + 200, kY};
  CDivideFigureCommand command(doc, 2, 1, &start);
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  ASSERT_EQ(Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const Bytes r = RecordAt(i);
    EXPECT_EQ(figures::RecordKindOf(r.data()), FigureKind::Bezier) << i;
    const std::vector<FDMPOINT> p = figtest::PointsOf(r.data());
    // The first piece runs from the start point to the point opposite and the second one back
    // again, so the two ends change places.
    const FDMPOINT from = i == 0 ? start : FDMPOINT{kX + 200, kY + 400};
    const FDMPOINT to = i == 0 ? FDMPOINT{kX + 200, kY + 400} : start;
    EXPECT_NEAR(p.front().x, from.x, 2) << i;
    EXPECT_NEAR(p.front().y, from.y, 2) << i;
    EXPECT_NEAR(p.back().x, to.x, 2) << i;
    EXPECT_NEAR(p.back().y, to.y, 2) << i;
  }
}

TEST_F(DivideFigureCommandTest, AnEllipseIsDividedIntoArcsOfEqualOutlineLength) {
  Append(figtest::Ellipse(kX, kY, 2000, 1000));
  const Bytes whole = RecordAt(0);
  ASSERT_EQ(Divide(4), 0u);
  ASSERT_EQ(Count(), 4);
  int previousEnd = 0;
  for (int i = 0; i < 4; ++i) {
    const std::pair<int, int> angles = AnglesOf(RecordAt(i));
    // Each piece must begin at exactly the angle where the one before ended, and the last must end
    // at 23040, so the pieces cover the outline without gap or overlap.
    EXPECT_EQ(angles.first, previousEnd) << "pieces meet, piece " << i;
    EXPECT_GT(angles.second, angles.first) << i;
    previousEnd = angles.second;
  }
  EXPECT_EQ(previousEnd, 23040);
  // By symmetry the quarters of equal length end on the axes.
  EXPECT_NEAR(AnglesOf(RecordAt(0)).second, 5760, 64);
  // The tolerance of 64 is one degree, as the angle for a given outline length is only found
  // approximately.
  EXPECT_NEAR(AnglesOf(RecordAt(1)).second, 11520, 64);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), std::vector<Bytes>{whole});
}

TEST_F(DivideFigureCommandTest, ABezierCurveIsDividedIntoCurvesOfEqualLength) {
  // A straight curve of two segments (handles on the chord), 600 long.
  // 24 bytes per anchor and 2 more: the head, the count, three anchors and
  // two relative handles per segment.
  Bytes curve = figtest::Raw(9, 24 * 3 + 2);
  shared::PutU16LE(curve.data() + figures::kCountAt, 3);
  const FDMPOINT anchors[] = {{kX, kY}, {kX + 300, kY}, {kX + 600, kY}};
  for (int i = 0; i < 3; ++i) figures::PutRecordPoint(curve.data() + 18 + 8 * i, anchors[i]);
  // Handles are offsets from their anchors: 100 forward from a segment's first anchor and 100 back
  // from its second, which puts them at the thirds of the 300 units.
  const FDMPOINT handles[] = {{100, 0}, {-100, 0}, {100, 0}, {-100, 0}};
  for (int i = 0; i < 4; ++i) figures::PutRecordPoint(curve.data() + 42 + 8 * i, handles[i]);
  Append(curve);
  ASSERT_EQ(Divide(3), 0u);
  ASSERT_EQ(Count(), 3);
  // The cuts at 200 and 400 fall inside the segments, so the middle piece runs across the anchor
  // at 300.
  const int32_t ends[] = {kX + 200, kX + 400, kX + 600};
  int32_t from = kX;
  for (int i = 0; i < 3; ++i) {
    const Bytes r = RecordAt(i);
    EXPECT_EQ(figures::RecordKindOf(r.data()), FigureKind::Bezier) << i;
    const std::vector<FDMPOINT> p = figtest::PointsOf(r.data());
    EXPECT_NEAR(p.front().x, from, 2) << i;
    EXPECT_NEAR(p.back().x, ends[i], 2) << i;
    // The next piece is measured from where this one really ended, so rounding at one cut does not
    // count against the next.
    from = p.back().x;
  }
}

// The store keeps no such arc, so the division is asked directly.
TEST_F(DivideFigureCommandTest, AnArcWhoseExtentTheStoreCannotHoldIsNotDivided) {
  // The centre's x is 647 below the largest int32_t value, too close for an ellipse of this size.
  Bytes arc = figtest::Ellipse(2147483000, 0, 1000, 1000);
  EXPECT_TRUE(CDivideFigureCommand::DivideArc(doc->FigureStore(), arc.data(), 2).empty());
  Bytes inside = figtest::Ellipse(0, 0, 1000, 1000);
  // The same size at the origin works, which shows that the empty answer came from the position.
  // Two parts give three angles.
  EXPECT_EQ(CDivideFigureCommand::DivideArc(doc->FigureStore(), inside.data(), 2).size(), 3u);
}

TEST_F(DivideFigureCommandTest, PiecesThatWouldOverfillThePageAreRefused) {
  const Bytes line = figtest::Line(kX, kY, kX + 400, kY);
  for (int n = 0; n < 29999; ++n) Append(line);
  // 29999 + 3 pieces pass 30001; 29999 + 2 do not.
  EXPECT_EQ(Divide(3), 0x2020CAAu);
  // The refusal leaves the page as it was, so the next division starts from the same 29999
  // figures.
  EXPECT_EQ(Count(), 29999);
  EXPECT_EQ(Divide(2), 0u);
  EXPECT_EQ(Count(), 30000);
}

}  // namespace dividefigure
