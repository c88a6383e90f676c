// The turtle: heading and turns in the document's angle unit, moves that
// draw while the pen is down, the work-area limit, and the marker that
// shows the pen until the macro run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "objectmodel/attributes/ArrowStyle.h"
#include "DocumentMemberCalls.h"
#include "shell/DravView.h"
#include "figures/FigureObject.h"
#include "MacroPaneFixture.h"
#include "interaction/ModeOverlays.h"
#include "shell/services/UnitConversions.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"

namespace {

// Each test starts with the pen down at `middle` and heading 0, which runs along +x. Angles given
// to the commands are degrees; the stored heading is in 64ths of a degree, 23040 to a full turn,
// and grows clockwise on the page because y grows downward.
class MacroTurtleTest : public MacroDrawingTest {
 protected:
  void SetUp() override {
    MacroDrawingTest::SetUp();
    Doc()->SetAngleUnit(kAngleUnitDegrees);
    ASSERT_EQ(Run(668, {At(middle)}), 0u);
  }
  // The turtle has no position of its own: the pen is the document's last point.
  FDMPOINT Pen() const {
    FDMPOINT p{};
    Doc()->GetLastPoint(&p);
    return p;
  }
  // The marker's record has its point count at offset 16 and its points from 18 on, 8 bytes each,
  // so point 1 has x at 26 and y at 30. A line record differs: its coordinates start at 16.
  static FDMPOINT PointOf(const uint8_t* record, int k) {
    return {shared::ReadI32LE(record + 18 + 8 * k), shared::ReadI32LE(record + 22 + 8 * k)};
  }
};

TEST_F(MacroTurtleTest, SettingTheHeadingTo90DegreesPointsUpThePage) {
  ASSERT_EQ(Run(667, {90.0}), 0u);
  // The user's 90 degrees count counter-clockwise, so they are stored as 270: 23040 - 5760 =
  // 17280.
  EXPECT_EQ(commands->GetTurtleHeading(), 23040 - 5760);
  ASSERT_EQ(Run(312, {10.0}), 0u);
  EXPECT_EQ(Pen().x, middle.x);
  // A millimetre is 40 internal units, which makes 10 mm 400.
  EXPECT_EQ(Pen().y, middle.y - 400) << "10 mm toward smaller y";
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> line = Figure(0);
  EXPECT_EQ(line[2] & 0x1F, 1) << "a plain line, no arrowheads";
  EXPECT_EQ(shared::ReadI32LE(line.data() + 16), middle.x);
  EXPECT_EQ(shared::ReadI32LE(line.data() + 20), middle.y);
  EXPECT_EQ(shared::ReadI32LE(line.data() + 28), middle.y - 400);
  ASSERT_EQ(Run(34, {5.0}), 0u);
  EXPECT_EQ(Pen().y, middle.y - 200) << "backward moves against the heading";
}

TEST_F(MacroTurtleTest, TurnsBeyondAFullTurnAreRefused) {
  ASSERT_EQ(Run(615, {30.0}), 0u);
  const int32_t heading = commands->GetTurtleHeading();
  EXPECT_EQ(heading, 30 * 64);
  const struct {
    int32_t number;
    double angle;
    uint32_t code;
    int32_t heading;
  } cases[] = {
      {615, -400.0, 0x2020BE9u, heading},
      {615, -360.0, 0u, heading},
      {460, 360.0, 0u, heading},
      {460, 40.0, 0u, 23040 - 10 * 64},
      {615, 400.0, 0x2020BE9u, 23040 - 10 * 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " " << c.angle);
    EXPECT_EQ(Run(c.number, {c.angle}), c.code);
    EXPECT_EQ(commands->GetTurtleHeading(), c.heading);
  }
  for (int32_t number : {615, 460, 667, 312, 34, 668}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(Run(number, {}), 0x2020BECu);
  }
  EXPECT_EQ(commands->GetTurtleHeading(), 23040 - 10 * 64);
  EXPECT_EQ(Run(312, {-1.0}), 0x2020BE9u);
  // NaN compares false with every number, so a check for negative distances alone would let it
  // through.
  EXPECT_EQ(Run(34, {std::nan("")}), 0x2020BE9u) << "no distance at all";
}

TEST_F(MacroTurtleTest, PenDownDrawsEvenAZeroMoveAndPenUpOnlyMoves) {
  // The pen draws plain lines whatever heads the arrow style asks for.
  CArrowStyle* style = Doc()->GetArrowStyle();
  const int16_t keptSide = style->m_arrowSide;
  style->m_arrowSide = 4;  // heads at both ends
  const uint32_t drawn = Run(312, {0.0});
  // The style is restored before the first assertion, since a failing ASSERT returns from the test
  // at once.
  style->m_arrowSide = keptSide;
  ASSERT_EQ(drawn, 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> line = Figure(0);
  EXPECT_EQ(line[2] & 0x1F, 1) << "a line, not an arrow composite";
  // Start and end coincide: a move of 0 still stores a line, of no length.
  EXPECT_EQ(shared::ReadI32LE(line.data() + 16), shared::ReadI32LE(line.data() + 24));
  EXPECT_EQ(shared::ReadI32LE(line.data() + 20), shared::ReadI32LE(line.data() + 28));
  // Command 571 lifts the pen and 570 lowers it again.
  ASSERT_EQ(Run(571, {}), 0u);
  ASSERT_EQ(Run(312, {10.0}), 0u);
  EXPECT_EQ(Pen().x, middle.x + 400) << "heading 0 runs along +x";
  EXPECT_EQ(FiguresOnPage(), 1) << "pen up stores nothing";
  ASSERT_EQ(Run(570, {}), 0u);
  ASSERT_EQ(Run(312, {1.0}), 0u);
  EXPECT_EQ(FiguresOnPage(), 2);
}

TEST_F(MacroTurtleTest, AMoveOutsideTheWorkAreaKeepsThePosition) {
  FDMRECT area{};
  Doc()->GetWorkArea(&area);
  const FDMPOINT before = Pen();
  EXPECT_EQ(Run(668, {At({area.right + 40, middle.y})}), 0x2020BAEu);
  EXPECT_EQ(Pen().x, before.x);
  // Heading 0 points at the right edge, so this distance in user units ends exactly on it, and one
  // more unit is refused.
  const double toEdge = Doc()->LengthToUser(area.right - before.x);
  EXPECT_EQ(Run(312, {toEdge + 1}), 0x2020BAEu);
  EXPECT_EQ(Pen().x, before.x);
  EXPECT_EQ(FiguresOnPage(), 0) << "nothing drawn";
  EXPECT_EQ(Run(312, {toEdge}), 0u) << "the edge itself belongs to the area";
  EXPECT_EQ(Pen().x, area.right);
  EXPECT_EQ(Run(668, {int32_t{3}}), 0x2020BE9u);
}

TEST_F(MacroTurtleTest, TheMarkerIsATriangleSizedByThePagesSmallerSide) {
  view->SetFeedbackSwitch(true);
  const int32_t side = std::min(Doc()->GetPageWidth(), Doc()->GetPageHeight());
  // The triangle reaches `l` back from the pen and `w` to either side, both whole-number divisions
  // of the smaller page side.
  const int32_t l = side / 10, w = side / 40;
  ASSERT_EQ(Run(671, {}), 0u);
  CFigureOverlay* marker = commands->GetTurtleMarker();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->IsShown());
  ASSERT_NE(marker->GetFigure(), nullptr);
  const uint8_t* r = marker->GetFigure()->GetRecord();
  EXPECT_EQ(r[2] & 0x1F, 6);
  EXPECT_EQ(r[0], 255) << "a work record";
  EXPECT_EQ(shared::ReadU16LE(r + 16), 4);
  EXPECT_NE(shared::ReadU16LE(r + 6) & 0x0400, 0) << "closed";
  const FDMPOINT p = middle;
  // The tip is at the pen and comes again as the fourth point to close the outline.
  const FDMPOINT along[] = {p, {p.x - l, p.y - w}, {p.x - l, p.y + w}, p};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(PointOf(r, k).x, along[k].x) << k;
    EXPECT_EQ(PointOf(r, k).y, along[k].y) << k;
  }
  // Turning up the page turns the marker with it.
  ASSERT_EQ(Run(667, {90.0}), 0u);
  // The record is fetched again after the turn, as the marker may have been given a new shape.
  r = marker->GetFigure()->GetRecord();
  // The quarter turn takes each offset (x, y) from the pen to (y, -x), so the back corner (-l, -w)
  // becomes (-w, l), below the pen.
  const FDMPOINT up[] = {p, {p.x - w, p.y + l}, {p.x + w, p.y + l}, p};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(PointOf(r, k).x, up[k].x) << k;
    EXPECT_EQ(PointOf(r, k).y, up[k].y) << k;
  }
  // A shown marker follows every move, drawn or not.
  ASSERT_EQ(Run(312, {5.0}), 0u);
  EXPECT_EQ(PointOf(marker->GetFigure()->GetRecord(), 0).y, p.y - 200);
  ASSERT_EQ(Run(668, {At({p.x + 400, p.y})}), 0u);
  EXPECT_EQ(PointOf(marker->GetFigure()->GetRecord(), 0).x, p.x + 400);
  // The jump keeps the heading, so the back corners are still `l` below the tip.
  EXPECT_EQ(PointOf(marker->GetFigure()->GetRecord(), 1).y, p.y + l);
}

TEST_F(MacroTurtleTest, TheEndOfAMacroRunHidesTheMarkerAndShowBringsItBack) {
  view->SetFeedbackSwitch(true);
  ASSERT_EQ(Run(671, {}), 0u);
  shared::OwnedScriptValue none;
  // The end of a run is signalled by calling the document's member by name, as a script would.
  ASSERT_EQ(membercalls::Call(Doc(), u"xbwFinishExecMacro", kSprInvokeMethod, {}, &none), 0);
  CFigureOverlay* marker = commands->GetTurtleMarker();
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->IsShown());
  EXPECT_EQ(marker->GetFigure(), nullptr) << "the shape is detached";
  ASSERT_EQ(Run(312, {5.0}), 0u) << "a hidden marker does not follow";
  ASSERT_EQ(Run(671, {}), 0u);
  ASSERT_NE(marker->GetFigure(), nullptr);
  EXPECT_TRUE(marker->IsShown());
  // The 5 mm moved while hidden are 200 units; showing the marker builds it from the pen's present
  // position, not from where it was last seen.
  EXPECT_EQ(PointOf(marker->GetFigure()->GetRecord(), 0).x, middle.x + 200)
      << "shown again at the current position";
  ASSERT_EQ(Run(409, {}), 0u);
  EXPECT_FALSE(marker->IsShown());
}

}  // namespace
