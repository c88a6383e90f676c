// The fillet command as the fillet mode runs it: two picked lines joined at
// their corner by extending or trimming them, by a chamfer line or by a
// rounding arc, each run one undoable step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EditCommandFixture.h"
#include "RecordBuilders.h"
#include "edit/FilletCommand.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/EditSetup.h"

namespace fillettest {

using edittest::Bytes;

constexpr uint32_t kNoCrossing = 0x2020C2C;
constexpr uint32_t kSizeTooLarge = 0x2020C2D;
constexpr uint32_t kAngle = 0x2021178;
constexpr uint32_t kCommandFailed = 0x2020BC2;

using Ends = std::vector<std::pair<int32_t, int32_t>>;

// An arc of the circle: its upper half.
Bytes HalfCircle(int32_t cx, int32_t cy, int16_t r) {
  Bytes arc = figtest::Ellipse(cx, cy, r, r);
  shared::PutU16LE(arc.data() + figures::kArcEndAt, 11520);
  return arc;
}

struct ArcSpan {
  int start;
  int end;
};
ArcSpan SpanOf(const Bytes& arc) {
  return {figtest::U16(arc, figures::kArcStartAt), figtest::U16(arc, figures::kArcEndAt)};
}
double DistanceOf(FDMPOINT a, FDMPOINT b) {
  return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// An arc of the circle from 0 to end.
Bytes ArcTo(int32_t cx, int32_t cy, int16_t r, uint16_t end) {
  Bytes arc = figtest::Ellipse(cx, cy, r, r);
  shared::PutU16LE(arc.data() + figures::kArcEndAt, end);
  return arc;
}

Ends EndsOf(const Bytes& line) {
  return {{figtest::I32(line, 16), figtest::I32(line, 20)},
          {figtest::I32(line, 24), figtest::I32(line, 28)}};
}

class FilletCommandTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    edittest::EditCommandTest::SetUp();
    setup = doc->GetEditSetup();
    saved = {setup->m_filletMode, setup->m_filletLen1, setup->m_filletLen2, setup->m_filletLen3};
  }
  void TearDown() override {
    setup->m_filletMode = static_cast<int16_t>(saved[0]);
    setup->m_filletLen1 = saved[1];
    setup->m_filletLen2 = saved[2];
    setup->m_filletLen3 = saved[3];
    edittest::EditCommandTest::TearDown();
  }
  // Draws the two figures, selects them and keeps the page as it was.
  void Draw2(const Bytes& first, const Bytes& second) {
    ClearPage();
    Append(first);
    Append(second);
    SelectCurrent({0, 1});
    before = PageRecords(page);
  }
  // Runs the command with the settings and picks on figures 0 and 1; the
  // error the run raised, 0 when none.
  uint32_t RunFillet(int16_t mode, FDMPOINT pick1, FDMPOINT pick2, int32_t len1 = 0,
                     int32_t len2 = 0, int32_t radius = 0) {
    setup->m_filletMode = mode;
    setup->m_filletLen1 = len1;
    setup->m_filletLen2 = len2;
    setup->m_filletLen3 = radius;
    return seltest::RaisedCode([&] {
      CFilletCommand command(doc);
      command.SetPicks(0, pick1.x, pick1.y, 1, pick2.x, pick2.y);
      selection->ExecuteCommand(command, nullptr);
    });
  }
  CEditSetup* setup = nullptr;
  std::vector<int32_t> saved;
  std::vector<Bytes> before;
};

TEST_F(FilletCommandTest, ConnectExtendsTrimsOrJoinsTheLinesAtTheirCrossing) {
  const struct {
    const char* name;
    Bytes first;
    Bytes second;
    FDMPOINT pick1;
    FDMPOINT pick2;
    Ends ends1;
    Ends ends2;
  } cases[] = {
      {"meeting beyond their ends",
       figtest::Line(100, 0, 1000, 0),
       figtest::Line(0, 100, 0, 1000),
       {500, 0},
       {0, 500},
       {{0, 0}, {1000, 0}},
       {{0, 0}, {0, 1000}}},
      {"crossing, picked on one side",
       figtest::Line(-500, 0, 1000, 0),
       figtest::Line(0, 1000, 0, -500),
       {500, 0},
       {0, 500},
       {{0, 0}, {1000, 0}},
       {{0, 1000}, {0, 0}}},
      {"on one line",
       figtest::Line(-1000, 0, -100, 0),
       figtest::Line(100, 0, 1000, 0),
       {-500, 0},
       {500, 0},
       {{-1000, 0}, {0, 0}},
       {{0, 0}, {1000, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw2(c.first, c.second);
    ASSERT_EQ(RunFillet(CFilletCommand::kConnect, c.pick1, c.pick2), 0u);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(EndsOf(RecordAt(0)), c.ends1);
    EXPECT_EQ(EndsOf(RecordAt(1)), c.ends2);
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(FilletCommandTest, ParallelLinesOnTwoLinesDoNotMeet) {
  Draw2(figtest::Line(0, 0, 1000, 0), figtest::Line(0, 100, 1000, 100));
  EXPECT_EQ(RunFillet(CFilletCommand::kConnect, {500, 0}, {500, 100}), kNoCrossing);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FilletCommandTest, AChamferCutsTheCornerWithANewLineOnTheInputPlane) {
  Draw2(figtest::Line(0, 0, 1000, 0), figtest::Line(0, 0, 0, 1000));
  ASSERT_EQ(RunFillet(CFilletCommand::kChamfer, {500, 0}, {0, 500}, 100, 200), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(EndsOf(RecordAt(0)), (Ends{{100, 0}, {1000, 0}}));
  EXPECT_EQ(EndsOf(RecordAt(1)), (Ends{{0, 200}, {0, 1000}}));
  const Bytes added = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(added.data()), shared::FigureKind::Line);
  EXPECT_EQ(EndsOf(added), (Ends{{100, 0}, {0, 200}}));
  EXPECT_EQ(added[figures::kPlaneAt], activePane->GetInputPlaneNumber());
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FilletCommandTest, AFilletRoundsTheCornerWithAQuarterArc) {
  Draw2(figtest::Line(0, 0, 1000, 0), figtest::Line(0, 0, 0, 1000));
  ASSERT_EQ(RunFillet(CFilletCommand::kFillet, {500, 0}, {0, 500}, 0, 0, 100), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(EndsOf(RecordAt(0)), (Ends{{100, 0}, {1000, 0}}));
  EXPECT_EQ(EndsOf(RecordAt(1)), (Ends{{0, 100}, {0, 1000}}));
  const Bytes arc = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(arc.data()), shared::FigureKind::Circle);
  EXPECT_EQ(figtest::I32(arc, 16), 100);
  EXPECT_EQ(figtest::I32(arc, 20), 100);
  EXPECT_EQ(shared::ReadI16LE(arc.data() + 24), 100);
  EXPECT_EQ(figtest::U16(arc, figures::kArcEndAt) - figtest::U16(arc, figures::kArcStartAt), 5760);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FilletCommandTest, RefusedCornersLeaveThePageAsItWas) {
  // 20 degrees: the second line toward (940, 342).
  const Bytes slanted = figtest::Line(0, 0, 940, 342);
  const struct {
    const char* name;
    Bytes first;
    Bytes second;
    FDMPOINT pick2;
    int16_t mode;
    int32_t len1;
    int32_t radius;
    uint32_t code;
  } cases[] = {
      {"chamfer past six sevenths",
       figtest::Line(0, 0, 1000, 0),
       figtest::Line(0, 0, 0, 1000),
       {0, 500},
       CFilletCommand::kChamfer,
       900,
       0,
       kSizeTooLarge},
      {"fillet past six sevenths",
       figtest::Line(0, 0, 1000, 0),
       figtest::Line(0, 0, 0, 1000),
       {0, 500},
       CFilletCommand::kFillet,
       0,
       900,
       kSizeTooLarge},
      {"chamfer of 20 degrees",
       figtest::Line(0, 0, 1000, 0),
       slanted,
       {470, 171},
       CFilletCommand::kChamfer,
       10,
       0,
       kAngle},
      {"fillet of 20 degrees",
       figtest::Line(0, 0, 1000, 0),
       slanted,
       {470, 171},
       CFilletCommand::kFillet,
       0,
       10,
       kAngle},
      {"two arcs",
       HalfCircle(0, 0, 500),
       HalfCircle(600, 0, 500),
       {600, 500},
       CFilletCommand::kFillet,
       0,
       100,
       kCommandFailed},
      {"a polyline",
       seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}}),
       figtest::Line(0, 0, 0, 1000),
       {0, 500},
       CFilletCommand::kConnect,
       0,
       0,
       kCommandFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw2(c.first, c.second);
    EXPECT_EQ(RunFillet(c.mode, {500, 0}, c.pick2, c.len1, c.len1, c.radius), c.code);
    EXPECT_EQ(PageRecords(page), before);
  }
}

}  // namespace fillettest

namespace fillettest {

// A line and an arc, or two arcs, meet at a crossing of the whole
// ellipses, the one nearest the arc's pick by angle; the arc keeps its
// picked part and takes word 6 bit 8.
TEST_F(FilletCommandTest, ConnectMeetsAnArcAtItsCrossingNearestThePick) {
  // The line y = 300 crosses the circle of radius 500 at (400, 300), 2360
  // on the arc, and at (-400, 300); the arc is picked at 45 degrees.
  Draw2(figtest::Line(1000, 300, 2000, 300), HalfCircle(0, 0, 500));
  ASSERT_EQ(RunFillet(CFilletCommand::kConnect, {1500, 300}, {354, 354}), 0u);
  EXPECT_EQ(EndsOf(RecordAt(0)), (Ends{{400, 300}, {2000, 300}}));
  const Bytes arc = RecordAt(1);
  EXPECT_EQ(SpanOf(arc).start, 2360);
  EXPECT_EQ(SpanOf(arc).end, 11520);
  EXPECT_NE(figtest::U16(arc, figures::kStyleAt) & 0x0100, 0) << "word 6 bit 8";
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);

  // Two circles of 500 around (0, 0) and (600, 0) cross at (300, 400),
  // 3400 on the first and 8120 on the second, and at (300, -400).
  Draw2(HalfCircle(0, 0, 500), HalfCircle(600, 0, 500));
  ASSERT_EQ(RunFillet(CFilletCommand::kConnect, {354, 354}, {600, 500}), 0u);
  EXPECT_EQ(SpanOf(RecordAt(0)).start, 0);
  EXPECT_EQ(SpanOf(RecordAt(0)).end, 3400);
  EXPECT_EQ(SpanOf(RecordAt(1)).start, 0);
  EXPECT_EQ(SpanOf(RecordAt(1)).end, 8120);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// The line y = 0 from 2000 meets the circle of radius 1000 at (1000, 0),
// the start of its upper half: a chamfer takes 200 on the line and 300
// along the arc (1100 in 1/64 degree); a fillet of 100 touches both.
TEST_F(FilletCommandTest, ALineAndAnArcAreChamferedAndRounded) {
  const Bytes line = figtest::Line(2000, 0, 3000, 0);
  const Bytes arc = HalfCircle(0, 0, 1000);
  Draw2(line, arc);
  ASSERT_EQ(RunFillet(CFilletCommand::kChamfer, {2500, 0}, {707, 707}, 200, 300), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(EndsOf(RecordAt(0)), (Ends{{1200, 0}, {3000, 0}}));
  EXPECT_EQ(SpanOf(RecordAt(1)).start, 1100);
  EXPECT_EQ(SpanOf(RecordAt(1)).end, 11520);
  const Bytes cut = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(cut.data()), shared::FigureKind::Line);
  const Ends cutEnds = EndsOf(cut);
  EXPECT_EQ(cutEnds[0], (std::pair<int32_t, int32_t>{1200, 0}));
  const FDMPOINT onArc{cutEnds[1].first, cutEnds[1].second};
  EXPECT_NEAR(DistanceOf(onArc, {0, 0}), 1000, 2);
  EXPECT_NEAR(FigureRecordTool::GetAngle({0, 0}, onArc), 1100, 2);
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);

  // The fillet's centre lies 100 above the line and 1100 from the circle's
  // centre: (1095, 100); it touches the line at (1095, 0) and the circle
  // at 1000 / 1100 of the way to it.
  Draw2(line, arc);
  ASSERT_EQ(RunFillet(CFilletCommand::kFillet, {2500, 0}, {707, 707}, 0, 0, 100), 0u);
  ASSERT_EQ(Count(), 3);
  const Ends moved = EndsOf(RecordAt(0));
  EXPECT_NEAR(moved[0].first, 1095, 1);
  EXPECT_EQ(moved[0].second, 0);
  const Bytes round = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(round.data()), shared::FigureKind::Circle);
  EXPECT_NEAR(figtest::I32(round, 16), 1095, 1);
  EXPECT_NEAR(figtest::I32(round, 20), 100, 1);
  EXPECT_EQ(shared::ReadI16LE(round.data() + 24), 100);
  const int touch = FigureRecordTool::GetAngle({0, 0}, {1095, 100});
  EXPECT_NEAR(SpanOf(RecordAt(1)).start, touch, 2);
  EXPECT_EQ(SpanOf(RecordAt(1)).end, 11520);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// Two arcs connected at (300, 400) are each cut back along their circle by
// their distance (100 on a radius of 500: 733 in 1/64 degree), and a new
// line joins the two points.
TEST_F(FilletCommandTest, TwoArcsAreChamferedAlongTheirCircles) {
  Draw2(HalfCircle(0, 0, 500), HalfCircle(600, 0, 500));
  ASSERT_EQ(RunFillet(CFilletCommand::kChamfer, {354, 354}, {600, 500}, 100, 100), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(SpanOf(RecordAt(0)).start, 0);
  EXPECT_EQ(SpanOf(RecordAt(0)).end, 3400 - 733);
  EXPECT_EQ(SpanOf(RecordAt(1)).start, 0);
  EXPECT_EQ(SpanOf(RecordAt(1)).end, 8120 - 733);
  const Bytes cut = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(cut.data()), shared::FigureKind::Line);
  const Ends ends = EndsOf(cut);
  const FDMPOINT onFirst{ends[0].first, ends[0].second};
  const FDMPOINT onSecond{ends[1].first, ends[1].second};
  EXPECT_NEAR(DistanceOf(onFirst, {0, 0}), 500, 2);
  EXPECT_NEAR(FigureRecordTool::GetAngle({0, 0}, onFirst), 3400 - 733, 2);
  EXPECT_NEAR(DistanceOf(onSecond, {600, 0}), 500, 2);
  EXPECT_NEAR(FigureRecordTool::GetAngle({600, 0}, onSecond), 8120 - 733, 2);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// The upper half of the ellipse around (0, 0) with radii 2000 and 1000,
// and its points by the ellipse's own parameter, measured independently of
// the command: arc lengths by a fine sum of chords from (2000, 0).
constexpr double kHalfPi = 1.5707963267948966;
Bytes HalfEllipse() {
  Bytes arc = figtest::Ellipse(0, 0, 2000, 1000);
  shared::PutU16LE(arc.data() + figures::kArcEndAt, 11520);
  return arc;
}
struct EllipsePoint {
  double x;
  double y;
};
EllipsePoint OnHalfEllipse(double t) { return {2000 * std::cos(t), 1000 * std::sin(t)}; }
// The point of the half ellipse at the arc length d from (2000, 0).
EllipsePoint AlongHalfEllipse(double d) {
  constexpr int kSteps = 200000;
  double walked = 0;
  EllipsePoint p = OnHalfEllipse(0);
  for (int i = 1; i <= kSteps; ++i) {
    const EllipsePoint q = OnHalfEllipse(2 * kHalfPi * i / kSteps);
    walked += std::hypot(q.x - p.x, q.y - p.y);
    if (walked >= d) return q;
    p = q;
  }
  return p;
}
// The distance from p to the whole ellipse and the point of it nearest p.
double DistanceToEllipse(FDMPOINT p, EllipsePoint* nearest) {
  constexpr int kSteps = 400000;
  double best = 1e300;
  for (int i = 0; i < kSteps; ++i) {
    const EllipsePoint q = OnHalfEllipse(4 * kHalfPi * i / kSteps);
    const double d = std::hypot(q.x - p.x, q.y - p.y);
    if (d < best) {
      best = d;
      *nearest = q;
    }
  }
  return best;
}
int AngleTo(EllipsePoint p) {
  return FigureRecordTool::GetAngle(
      {0, 0}, {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))});
}

// The line y = 0 from 3000 meets the half ellipse at (2000, 0), the start
// of the arc: a chamfer takes 200 on the line and 500 along the ellipse
// itself, where it bends hardest.
TEST_F(FilletCommandTest, AChamferMeasuresAlongAnEllipse) {
  Draw2(figtest::Line(3000, 0, 4000, 0), HalfEllipse());
  ASSERT_EQ(RunFillet(CFilletCommand::kChamfer, {3500, 0}, {1414, 707}, 200, 500), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(EndsOf(RecordAt(0)), (Ends{{2200, 0}, {4000, 0}}));
  const EllipsePoint expected = AlongHalfEllipse(500);
  const Bytes cut = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(cut.data()), shared::FigureKind::Line);
  const Ends ends = EndsOf(cut);
  EXPECT_EQ(ends[0], (std::pair<int32_t, int32_t>{2200, 0}));
  EXPECT_NEAR(ends[1].first, expected.x, 3);
  EXPECT_NEAR(ends[1].second, expected.y, 3);
  EXPECT_NEAR(SpanOf(RecordAt(1)).start, AngleTo(expected), 2);
  EXPECT_EQ(SpanOf(RecordAt(1)).end, 11520);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// A fillet between a line on y = 0 and the half ellipse: its centre lies
// the radius above the line and the radius from the ellipse, outside it,
// or inside when the line is picked inside; the line ends under the centre
// and the arc starts where the ellipse comes nearest the centre; the
// fillet's own ends point at those two points.
TEST_F(FilletCommandTest, AFilletTouchesALineAndAnEllipse) {
  const struct {
    const char* name;
    Bytes line;
    FDMPOINT pick;
    int32_t radius;
    bool inside;
    int moving;  // the line's end that moves
  } cases[] = {
      {"outside", figtest::Line(3000, 0, 4000, 0), {3500, 0}, 100, false, 0},
      {"inside", figtest::Line(-300, 0, 300, 0), {0, 0}, 200, true, 1},
  };
  const auto gap = [](int a, int b) {
    const int d = ((a - b) % 23040 + 23040) % 23040;
    return std::min(d, 23040 - d);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw2(c.line, HalfEllipse());
    ASSERT_EQ(RunFillet(CFilletCommand::kFillet, c.pick, {1414, 707}, 0, 0, c.radius), 0u);
    ASSERT_EQ(Count(), 3);
    const Bytes round = RecordAt(2);
    ASSERT_EQ(figures::RecordKindOf(round.data()), shared::FigureKind::Circle);
    EXPECT_EQ(shared::ReadI16LE(round.data() + 24), c.radius);
    EXPECT_EQ(shared::ReadI16LE(round.data() + 26), c.radius);
    const FDMPOINT centre{figtest::I32(round, 16), figtest::I32(round, 20)};
    EXPECT_NEAR(centre.y, c.radius, 1);
    EXPECT_EQ(centre.x < 2000, c.inside);
    EllipsePoint touch{};
    EXPECT_NEAR(DistanceToEllipse(centre, &touch), c.radius, 2);
    EXPECT_GT(touch.y, 0) << "on the arc's staying part";
    const Ends line = EndsOf(RecordAt(0));
    const Ends drawn = EndsOf(c.line);
    EXPECT_NEAR(line[c.moving].first, centre.x, 1);
    EXPECT_EQ(line[c.moving].second, 0);
    EXPECT_EQ(line[1 - c.moving], drawn[1 - c.moving]);
    EXPECT_NEAR(SpanOf(RecordAt(1)).start, AngleTo(touch), 3);
    EXPECT_EQ(SpanOf(RecordAt(1)).end, 11520);
    const ArcSpan fillet = SpanOf(round);
    const int toLine = FigureRecordTool::GetAngle(centre, {line[c.moving].first, 0});
    const int toEllipse = FigureRecordTool::GetAngle(
        centre,
        {static_cast<int32_t>(std::lround(touch.x)), static_cast<int32_t>(std::lround(touch.y))});
    EXPECT_TRUE((gap(fillet.start, toLine) <= 64 && gap(fillet.end, toEllipse) <= 64) ||
                (gap(fillet.start, toEllipse) <= 64 && gap(fillet.end, toLine) <= 64))
        << fillet.start << " " << fillet.end << " " << toLine << " " << toEllipse;
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(FilletCommandTest, RefusedCornersWithArcsLeaveThePageAsItWas) {
  const struct {
    const char* name;
    Bytes first;
    Bytes second;
    FDMPOINT pick1;
    FDMPOINT pick2;
    int16_t mode;
    int32_t len2;
    int32_t radius;
    uint32_t code;
  } cases[] = {
      {"a line that misses the arc",
       figtest::Line(1000, 2000, 2000, 2000),
       HalfCircle(0, 0, 500),
       {1500, 2000},
       {354, 354},
       CFilletCommand::kConnect,
       0,
       0,
       kNoCrossing},
      {"a chamfer past twice the radius",
       figtest::Line(2000, 0, 3000, 0),
       HalfCircle(0, 0, 1000),
       {2500, 0},
       {707, 707},
       CFilletCommand::kChamfer,
       2001,
       0,
       kSizeTooLarge},
      // 500 along an arc of 2000 (1/64 degree) leaves 167, less than 2000 / 7.
      {"a chamfer leaving less than a seventh of the arc",
       figtest::Line(2000, 0, 3000, 0),
       ArcTo(0, 0, 1000, 2000),
       {2500, 0},
       {963, 269},
       CFilletCommand::kChamfer,
       500,
       0,
       kSizeTooLarge},
      {"a fillet as large as the circle, inside it",
       figtest::Line(-300, 0, 300, 0),
       HalfCircle(0, 0, 500),
       {0, 0},
       {354, 354},
       CFilletCommand::kFillet,
       0,
       500,
       kSizeTooLarge},
      {"a chamfer past the ellipse's longest chord",
       figtest::Line(3000, 0, 4000, 0),
       HalfEllipse(),
       {3500, 0},
       {1414, 707},
       CFilletCommand::kChamfer,
       4001,
       0,
       kSizeTooLarge},
      // No circle of 1000 inside the half ellipse touches the line y = 0.
      {"a fillet inside an ellipse too low for it",
       figtest::Line(-300, 0, 300, 0),
       HalfEllipse(),
       {0, 0},
       {1414, 707},
       CFilletCommand::kFillet,
       0,
       1000,
       kSizeTooLarge},
      {"two full circles",
       figtest::Ellipse(0, 0, 500, 500),
       figtest::Ellipse(600, 0, 500, 500),
       {0, 500},
       {600, 500},
       CFilletCommand::kConnect,
       0,
       0,
       kCommandFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw2(c.first, c.second);
    EXPECT_EQ(RunFillet(c.mode, c.pick1, c.pick2, 100, c.len2, c.radius), c.code);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(FilletCommandTest, AChamferOnAFullPageIsRefused) {
  Draw2(figtest::Line(0, 0, 1000, 0), figtest::Line(0, 0, 0, 1000));
  const Bytes filler = figtest::Point(5000, 5000);
  while (Count() < CFilletCommand::kMaxPageFigures) Append(filler);
  const Bytes first = RecordAt(0);
  EXPECT_EQ(RunFillet(CFilletCommand::kChamfer, {500, 0}, {0, 500}, 100, 100), 0x2020CAAu);
  EXPECT_EQ(Count(), CFilletCommand::kMaxPageFigures);
  EXPECT_EQ(RecordAt(0), first);
}

}  // namespace fillettest
