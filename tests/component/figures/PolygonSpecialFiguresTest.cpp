// The polygonal special figures: chamfered rectangle, parallelogram,
// trapezoid, rhombus and cross, their blocks and handle moves.
#include <gtest/gtest.h>

#include <limits>

#include "figures/PolygonSpecialFigures.h"
#include "SpecialFigureDocument.h"

using figtest::CopyOf;
using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;
using figtest::PolylinePointsOf;
using Points = std::vector<FDMPOINT>;

namespace {

// The document belongs to the fixture, and gtest builds a new fixture for each test, so a setting
// written to document_.inputSetup in one test does not reach the next. Parameter blocks are looked
// up in this document's store, so a figure's block can be read only while the document is alive.
class PolygonSpecialFiguresTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  std::unique_ptr<CSpecialFigure> Draw(int kind, FDMPOINT start, FDMPOINT end, bool shift = false) {
    return DrawSpecialFigure(document_, kind, start, end, shift);
  }
  // Reads the outline from the figure's first child record. A rhombus that has been drawn and
  // stored is itself a bare polyline, so its test reads the record directly instead.
  Points PointsOf(CSpecialFigure& figure) { return PolylinePointsOf(figure.GetChild(0)); }
  // The offset counts bytes from the start of the parameter block and is not checked against its
  // size. The block is fetched again on each call, so it shows the values after the latest change.
  int32_t BlockI32(CSpecialFigure& figure, int offset) {
    return shared::ReadI32LE(ParameterBlockOf(Store(), figure.GetRecord()).data() + offset);
  }
  // Drags handle index of the stored figure to point and loads the result.
  std::unique_ptr<CSpecialFigure> DragHandle(CSpecialFigure& figure, FDMPOINT point, int index) {
    // The handle moves in a byte copy, so the figure passed in keeps its own record and a test can
    // drag it a second time from the same start.
    std::vector<uint8_t> record = figtest::StoredCopy(figure.GetRecord());
    CSpecialFigureFactory factory(&document_);
    // EXPECT is needed here: ASSERT returns without a value, which does not compile in a function
    // that returns a pointer.
    EXPECT_EQ(factory.MoveSpecialFigureHandle(record.data(), point, index, 0), 1);
    return factory.CreateFromRecord(record.data());
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(PolygonSpecialFiguresTest, AChamferIsHeldToHalfTheShorterSide) {
  auto figure = Draw(figtest::kChamferKind, {0, 0}, {100, 60});
  ASSERT_TRUE(figure);
  // The stored length is 200, but half the shorter side is 60 / 2 = 30, so 30 is cut off. On the
  // 60-high sides the two cuts meet, which leaves (100, 30) and (0, 30) in the list twice.
  const Points expected = {{30, 0},  {70, 0}, {100, 30}, {100, 30}, {70, 60},
                           {30, 60}, {0, 30}, {0, 30},   {30, 0}};
  EXPECT_EQ(PointsOf(*figure), expected);
  EXPECT_EQ(shared::ReadU16LE(figure->GetChild(0) + 6) >> 10 & 3, 1);  // closed
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), figure->GetRecord());
  ASSERT_EQ(block.size(), 48u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 2);
  // The block keeps the requested 200 beside the ratio in use: 30 of the width 100 is 3000
  // ten-thousandths. Later refits start from the 200.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 200);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 32), 3000);
}

// ChamferLength comes from settings records: a negative length cuts
// nothing off, as 0 does, instead of pushing the corners outwards.
TEST_F(PolygonSpecialFiguresTest, ANegativeChamferCutsNothing) {
  // The smallest int32_t has no positive counterpart in 32 bits, so it also covers arithmetic that
  // would negate the length.
  for (const int32_t length : {-50, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(length);
    document_.inputSetup.m_chamferLength = length;
    // The left edge is at -100, so adding the smallest length to it unheld would leave the 32-bit
    // range.
    auto figure = Draw(figtest::kChamferKind, {-100, -60}, {0, 0});
    ASSERT_TRUE(figure);
    // With nothing cut off there are still nine points: the two ends of a cut fall on the same
    // corner, and the closing point repeats the first.
    const Points expected = {{-100, -60}, {0, -60},  {0, -60},    {0, 0},     {0, 0},
                             {-100, 0},   {-100, 0}, {-100, -60}, {-100, -60}};
    EXPECT_EQ(PointsOf(*figure), expected);
  }
}

TEST_F(PolygonSpecialFiguresTest, TheChamferHandleKeepsAtLeast20AndTheFrameLimit) {
  struct Case {
    int32_t x;
    int32_t length;
  };
  // In a 1000 x 600 frame the upper limit is 300. A drag to 250 is taken as it is, 5 and -100 are
  // raised to 20, and 900 is lowered to 300.
  for (const Case c : {Case{250, 250}, Case{5, 20}, Case{900, 300}, Case{-100, 20}}) {
    SCOPED_TRACE(c.x);
    auto figure = Draw(figtest::kChamferKind, {0, 0}, {1000, 600});
    ASSERT_TRUE(figure);
    auto moved = DragHandle(*figure, {c.x, 0}, 0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(PointsOf(*moved)[0], (FDMPOINT{c.length, 0}));
    EXPECT_EQ(BlockI32(*moved, 24), c.length);
    // The ratio is in ten-thousandths of the width, so at a width of 1000 it is ten times the
    // length.
    EXPECT_EQ(BlockI32(*moved, 32), c.length * 10);
  }
}

TEST_F(PolygonSpecialFiguresTest, AScaledChamferIsRefittedWithItsStoredLength) {
  auto figure = Draw(figtest::kChamferKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  FDMMATRIX half;
  FdmMatrixIdentity(&half);
  // The matrix elements and the separate scale fields are set together so that both describe the
  // same halving.
  half.m00 = half.m11 = half.scaleX = half.scaleY = 0.5;
  ASSERT_TRUE(figure->Transform(&half));
  // 500 x 300 holds the stored 200 to 150; a plain scale would give 100.
  EXPECT_EQ(PointsOf(*figure)[0], (FDMPOINT{150, 0}));
  EXPECT_EQ(BlockI32(*figure, 32), 3000);
  ASSERT_TRUE(figure->Transform(&half));
  // 250 x 150 holds it to 75.
  EXPECT_EQ(PointsOf(*figure)[0], (FDMPOINT{75, 0}));
  // Neither the 150 nor the 75 replaced the requested length, so the limit is worked out from 200
  // at each refit.
  EXPECT_EQ(BlockI32(*figure, 24), 200);
}

TEST_F(PolygonSpecialFiguresTest, AParallelogramFollowsItsEdgeDirections) {
  auto figure = Draw(figtest::kParallelogramKind, {0, 0}, {1000, 400});
  ASSERT_TRUE(figure);
  // The 45-degree side through (1000, 400) rises 400 and so runs 400 to the right, reaching (1400,
  // 0). The same shift takes the start corner down to (-400, 400), so the outline is wider than
  // the dragged rectangle.
  const Points expected = {{0, 0}, {1400, 0}, {1000, 400}, {-400, 400}, {0, 0}};
  EXPECT_EQ(PointsOf(*figure), expected);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), figure->GetRecord());
  ASSERT_EQ(block.size(), 40u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 3);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 4), 0);      // 23040 less a turn
  EXPECT_EQ(shared::ReadI32LE(block.data() + 8), 0);      // corner A on the left
  // The frame runs from -400 to 1400 and point 0 lies 400 from its left edge: 400 * 10000 / 1800
  // is 2222 after truncation.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 32), 2222);  // 400 of 1800
  EXPECT_EQ(figure->GetOperationGuidance(), 45);
}

TEST_F(PolygonSpecialFiguresTest, AParallelogramLeaningTheOtherWayPutsCornerAOnTheRight) {
  document_.inputSetup.m_parallelAngle2 = 135.0;
  auto figure = Draw(figtest::kParallelogramKind, {0, 0}, {1000, 400});
  ASSERT_TRUE(figure);
  // At 135 degrees the side through (1000, 400) rises to the left and meets the top edge at 600.
  // The outline now stays inside the dragged rectangle, with the start corner on the frame's left
  // edge.
  const Points expected = {{0, 0}, {600, 0}, {1000, 400}, {400, 400}, {0, 0}};
  EXPECT_EQ(PointsOf(*figure), expected);
  EXPECT_EQ(BlockI32(*figure, 8), 10000);
  // The top edge's free vertex lies 400 in from the right edge.
  EXPECT_EQ(BlockI32(*figure, 32), 4000);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(figure->GetShapeHandles(&handles, &count, 0), 1);
  // The handle sits on the free vertex of the top edge, which is point 1 here and not point 0.
  EXPECT_EQ(handles[0], (FDMPOINT{600, 0}));
}

// Parallel edge lines have no crossing, so no corners can be worked out. FitToRect reports 0 and
// leaves the five points where BeginShape put them, all on the start point.
TEST_F(PolygonSpecialFiguresTest, EqualEdgeDirectionsKeepThePreviousPoints) {
  document_.inputSetup.m_parallelAngle1 = 45.0;
  document_.inputSetup.m_parallelAngle2 = 45.0;
  auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kParallelogramKind);
  figure->ResetRecord();
  ASSERT_EQ(figure->BeginShape({30, 40}), 1);
  EXPECT_EQ(figure->FitToRect({30, 40}, {1000, 400}), 0);
  EXPECT_EQ(PointsOf(*figure), Points(5, FDMPOINT{30, 40}));
}

TEST_F(PolygonSpecialFiguresTest, FromTheCentreTheStartPointIsTheMiddle) {
  document_.inputSetup.m_boxMode = 2;
  auto figure = Draw(figtest::kParallelogramKind, {0, 0}, {1000, 400});
  ASSERT_TRUE(figure);
  // The start corner is the end point mirrored through the centre, (-1000, -400). The height is
  // then 800, so the slanted sides shift by 800: 1000 + 800 = 1800, and -1800 on the other side.
  const Points expected = {{-1000, -400}, {1800, -400}, {1000, 400}, {-1800, 400}, {-1000, -400}};
  EXPECT_EQ(PointsOf(*figure), expected);
}

TEST_F(PolygonSpecialFiguresTest, ShiftMakesTheParallelogramsSidesEqual) {
  auto figure = Draw(figtest::kParallelogramKind, {0, 0}, {1000, 400}, true);
  ASSERT_TRUE(figure);
  const Points points = PointsOf(*figure);
  EXPECT_EQ(points[1], (FDMPOINT{1400, 0}));
  // The 45-degree side drawn out to 1400 (cosine 11585 / 16384, truncated).
  EXPECT_EQ(points[3], (FDMPOINT{-989, 989}));
  // The fourth corner follows from the other two: 1400 - 989 = 411.
  EXPECT_EQ(points[2], (FDMPOINT{411, 989}));
}

TEST_F(PolygonSpecialFiguresTest, TheParallelogramHandleSlidesTheTopEdge) {
  auto figure = Draw(figtest::kParallelogramKind, {0, 0}, {1000, 400});
  ASSERT_TRUE(figure);
  auto moved = DragHandle(*figure, {100, 0}, 0);
  ASSERT_TRUE(moved);
  // Point 0 moves 100 to the right and the opposite corner 100 to the left, so the centre and the
  // frame stay. The ratio becomes 500 of 1800, truncated to 2777.
  const Points expected = {{100, 0}, {1400, 0}, {900, 400}, {-400, 400}, {100, 0}};
  EXPECT_EQ(PointsOf(*moved), expected);
  EXPECT_EQ(BlockI32(*moved, 32), 2777);
}

TEST_F(PolygonSpecialFiguresTest, TheParallelogramMacroBuilderChecksItsReach) {
  auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kParallelogramKind);
  figure->ResetRecord();
  ASSERT_EQ(figure->BuildFromValues({0, 0}, {1000, 400}, 0, {0.0, 45.0, 0.0}, {}), 1);
  const Points expected = {{0, 0}, {1400, 0}, {1000, 400}, {-400, 400}, {0, 0}};
  EXPECT_EQ(PointsOf(*figure), expected);

  auto far = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kParallelogramKind);
  far->ResetRecord();
  // Half a degree apart the corners lie beyond reach.
  EXPECT_EQ(far->BuildFromValues({0, 0}, {1000, 400}, 0, {0.0, 0.5, 0.0}, {}), 0);
}

// Edge directions come from settings and macros: one beyond a million
// degrees draws as a million degrees, one that is no number as 0.
TEST_F(PolygonSpecialFiguresTest, EdgeAnglesBeyondAnyTurnAreHeld) {
  // This is 1048576 degrees. At 64 steps to the degree it still fits in 32 bits, which 1e12 would
  // not.
  constexpr double kHeld = 1 << 20;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double given;
    double drawnAs;
  };
  for (const Case c : {Case{1e12, kHeld}, Case{-1e12, -kHeld}, Case{nan, 0.0}}) {
    SCOPED_TRACE(c.given);
    // Draws the same rectangle by either route, from the document's settings or from values passed
    // in by a macro, so that both can be held to the same limits.
    auto pointsFor = [this](double angle1, bool macro) {
      auto figure =
          CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kParallelogramKind);
      figure->ResetRecord();
      if (macro) {
        EXPECT_EQ(figure->BuildFromValues({0, 0}, {1000, 400}, 0, {angle1, 45.0, 0.0}, {}), 1);
      } else {
        document_.inputSetup.m_parallelAngle1 = angle1;
        EXPECT_EQ(figure->BeginShape({0, 0}), 1);
        EXPECT_EQ(figure->FitToRect({0, 0}, {1000, 400}), 1);
      }
      return PointsOf(*figure);
    };
    for (const bool macro : {false, true}) {
      const Points expected = pointsFor(c.drawnAs, macro);
      EXPECT_EQ(pointsFor(c.given, macro), expected);
      // Without this check the comparison above would also pass if neither figure had been drawn.
      EXPECT_NE(expected, Points(5, FDMPOINT{0, 0}));
    }
  }
}

// Drawn from the centre with two nearly equal edge directions, the corners
// mirrored through the start point would leave the 32-bit range: the
// points stay as they were.
TEST_F(PolygonSpecialFiguresTest, CornersBeyondTheCoordinateRangeKeepThePreviousPoints) {
  document_.inputSetup.m_boxMode = 2;
  document_.inputSetup.m_parallelAngle1 = 0.0;
  document_.inputSetup.m_parallelAngle2 = 1.0 / 64;
  auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kParallelogramKind);
  figure->ResetRecord();
  ASSERT_EQ(figure->BeginShape({0, 0}), 1);
  ASSERT_EQ(figure->FitToRect({0, 0}, {1000, 400}), 1);
  const Points near = PointsOf(*figure);
  // Mirroring makes the height 800000. At 1/64 degree, with a tangent of about 0.00027, the shift
  // is roughly 2.9 thousand million, above the 32-bit limit of about 2.1. The height of 400 used
  // before gave only about 2.9 million.
  EXPECT_EQ(figure->FitToRect({0, 0}, {1000, 400000}), 0);
  EXPECT_EQ(PointsOf(*figure), near);
}

TEST_F(PolygonSpecialFiguresTest, RebuildScalesTheParallelogramOntoTheRectangle) {
  auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kParallelogramKind);
  figure->ResetRecord();
  ASSERT_EQ(figure->BeginShape({0, 0}), 1);
  // FitToRect puts two corners on the rectangle and lets the others stick out. RebuildShape makes
  // the whole frame match it instead.
  ASSERT_EQ(figure->RebuildShape({0, 0}, {900, 300}), 1);
  const FDMRECT frame = figure->GetFrame();
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.right, 900);
  EXPECT_EQ(frame.bottom, 300);
}

TEST_F(PolygonSpecialFiguresTest, TheTrapezoidRatioSetsTheTopEdge) {
  struct Case {
    int32_t ratio;
    int32_t left;
    int32_t right;
  };
  // The ratio is the top edge in percent of the base, centred over it. At 50 the inset is 250 on
  // both sides, stored as 2500 of 10000; at 0 the top edge shrinks to the point (500, 0).
  for (const Case c : {Case{100, 0, 1000}, Case{50, 250, 750}, Case{0, 500, 500}}) {
    SCOPED_TRACE(c.ratio);
    document_.inputSetup.m_trapezoidRatio = c.ratio;
    auto figure = Draw(figtest::kTrapezoidKind, {0, 0}, {1000, 400});
    ASSERT_TRUE(figure);
    const Points expected = {{c.left, 0}, {c.right, 0}, {1000, 400}, {0, 400}, {c.left, 0}};
    EXPECT_EQ(PointsOf(*figure), expected);
    EXPECT_EQ(BlockI32(*figure, 32), 5000 - 50 * c.ratio);
  }
}

TEST_F(PolygonSpecialFiguresTest, TheTrapezoidHandleStopsAtTheMiddle) {
  auto figure = Draw(figtest::kTrapezoidKind, {0, 0}, {1000, 400});
  ASSERT_TRUE(figure);
  auto moved = DragHandle(*figure, {900, 0}, 0);
  ASSERT_TRUE(moved);
  // A drag to 900 passes the middle and is held at 500, so the two top vertices meet instead of
  // crossing over.
  const Points expected = {{500, 0}, {500, 0}, {1000, 400}, {0, 400}, {500, 0}};
  EXPECT_EQ(PointsOf(*moved), expected);
  EXPECT_EQ(BlockI32(*moved, 32), 5000);
  moved = DragHandle(*figure, {100, 0}, 0);
  EXPECT_EQ(PointsOf(*moved)[1], (FDMPOINT{900, 0}));
}

TEST_F(PolygonSpecialFiguresTest, ARhombusIsStoredAsAPlainClosedPolyline) {
  auto figure = Draw(figtest::kRhombusKind, {0, 0}, {101, 51});
  ASSERT_TRUE(figure);
  const uint8_t* record = figure->GetRecord();
  ASSERT_EQ(figures::RecordKindOf(record), shared::FigureKind::Polyline);
  EXPECT_EQ(shared::ReadU16LE(record + 6) >> 10 & 3, 1);
  // Halves are truncated: 101 / 2 gives 50 and 51 / 2 gives 25.
  const Points expected = {{0, 25}, {50, 0}, {101, 25}, {50, 51}, {0, 25}};
  EXPECT_EQ(PolylinePointsOf(record), expected);
  EXPECT_EQ(shared::ReadU16LE(record + 4), 18 + 8 * 5);
}

TEST_F(PolygonSpecialFiguresTest, TheRhombusMidpointsFollowTheCornerOrder) {
  auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kRhombusKind);
  figure->ResetRecord();
  ASSERT_EQ(figure->BeginShape({101, 51}), 1);
  // Before any drag the outline is not one point.
  EXPECT_EQ(PointsOf(*figure)[4], (FDMPOINT{105, 55}));
  ASSERT_EQ(figure->FitToRect({101, 51}, {0, 0}), 1);
  // The half side is truncated first and then taken from the start point: 51 - 25 = 26 and 101 -
  // 50 = 51. That is why the midpoints differ from the 25 and 50 of the opposite drag.
  const Points expected = {{101, 26}, {51, 51}, {0, 26}, {51, 0}, {101, 26}};
  EXPECT_EQ(PointsOf(*figure), expected);
}

TEST_F(PolygonSpecialFiguresTest, TheCrossAndItsTwoHandles) {
  auto figure = Draw(figtest::kCrossKind, {0, 0}, {1000, 800});
  ASSERT_TRUE(figure);
  // The arms begin a quarter of the way in: 250 of the width 1000 and 200 of the height 800.
  const Points expected = {{250, 0},   {750, 0},   {750, 200}, {1000, 200}, {1000, 600},
                           {750, 600}, {750, 800}, {250, 800}, {250, 600},  {0, 600},
                           {0, 200},   {250, 200}, {250, 0}};
  EXPECT_EQ(PointsOf(*figure), expected);
  EXPECT_EQ(ParameterBlockOf(Store(), figure->GetRecord()).size(), 56u);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(figure->GetShapeHandles(&handles, &count, 10), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(handles[0], (FDMPOINT{250, -10}));
  EXPECT_EQ(handles[1], (FDMPOINT{-10, 200}));

  // Handle 0 sets the left side of the upright arm, and the right side mirrors it at 1000 - 100 =
  // 900.
  auto moved = DragHandle(*figure, {100, 0}, 0);
  Points points = PointsOf(*moved);
  EXPECT_EQ(points[0].x, 100);
  EXPECT_EQ(points[11].x, 100);
  EXPECT_EQ(points[1].x, 900);
  EXPECT_EQ(points[6].x, 900);
  EXPECT_EQ(BlockI32(*moved, 32), 1000);

  // This drag starts from the result of the first. 700 is past the middle and is held at 400, so
  // the level arm closes up and its ratio becomes 5000.
  moved = DragHandle(*moved, {0, 700}, 1);
  points = PointsOf(*moved);
  EXPECT_EQ(points[3].y, 400);
  EXPECT_EQ(points[4].y, 400);
  EXPECT_EQ(BlockI32(*moved, 44), 5000);

  // The bytes are copied first because assigning to moved destroys the old figure and its record.
  const std::vector<uint8_t> before = CopyOf(moved->GetRecord());
  // The cross has two handles, so index 2 names none: the call still answers 1 but changes
  // nothing.
  moved = DragHandle(*moved, {10, 10}, 2);
  EXPECT_EQ(CopyOf(moved->GetRecord()), before);
}

}  // namespace
