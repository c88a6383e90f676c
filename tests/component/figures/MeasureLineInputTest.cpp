/*
 * Drives a measure-line figure as a user would and checks where its label, offset and angles end
 * up. The usual path is Kind to choose the measure type, Points to place the measured points,
 * ComputeValue to derive the value, then SetInputPoint for pointer positions, after which the
 * state is read through D() or Label. Tests that need the finished record call Build before
 * GetRecord. The expected numbers work out at 40 units to the millimetre, so 4000 reads "100", and
 * 64 angle steps to the degree, so 2880 is 45 degrees.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "MeasureLineTestSupport.h"
#include "bwfdm/FdmGeometry.h"
#include "win/Input.h"

namespace mlinput {

using mltest::Label;
using mltest::MeasureDocument;

class MeasureLineInputTest : public ::testing::Test {
 protected:
  MeasureLineInputTest() { figure.SetDocument(&document); }
  // Setup fields reach the figure through ApplySetup, so a test that changes others, such as
  // m_charDirection, must do so before calling this.
  void Kind(uint8_t kind) {
    document.setup.m_measureLineType = kind;
    figure.ApplySetup(document.setup, true);
  }
  // Overwrites slots from 0 upwards and sets the count to the list size. Offsets from earlier
  // input survive, which the parallel test relies on.
  void Points(std::initializer_list<FDMPOINT> points) {
    int i = 0;
    for (FDMPOINT p : points) figure.SetPoint(i++, p);
    figure.SetPointCount(i);
  }
  const figures::MeasureLineData& D() const { return figure.Data(); }
  // Declared before the figure so that it is built first and destroyed last, since the figure is
  // handed its address.
  MeasureDocument document;
  CMeasureLineFigure figure;
};

TEST_F(MeasureLineInputTest, ExplicitHorizontalOffsetIsHeldTo20000) {
  Kind(figures::kMeasureHorizontal);
  Points({{0, 1000}, {4000, 3000}});
  figure.ComputeValue({4000, 3000});
  // The offset counts from the mean height of the two points, (1000 + 3000) / 2 = 2000, so this
  // pointer asks for 30000. Its x of 1000 is not used: the label stays at the midpoint, 2000.
  figure.SetInputPoint(1, 8, 1000, 2000 + 30000);
  EXPECT_EQ(D().offset, 20000);
  EXPECT_EQ(D().labelY[0], 2000 + 20000);
  EXPECT_EQ(D().labelX[0], 2000);
  EXPECT_EQ(Label(figure), "100");
}

TEST_F(MeasureLineInputTest, ThirdParallelPointSpacingIsHeldTo8000) {
  Kind(figures::kMeasureParallelHorizontal);
  Points({{0, 0}, {4000, 0}});
  figure.ComputeValue({4000, 0});
  figure.SetInputPoint(1, 8, 2000, -2000);
  ASSERT_EQ(D().offset, -2000);
  // With a third point present, the same input call sets the spacing from the first dimension line
  // instead of the offset. The pointer at -12000 is 10000 beyond the offset of -2000 and is cut to
  // 8000, keeping its sign.
  Points({{0, 0}, {4000, 0}, {8000, 0}});
  figure.SetInputPoint(1, 8, 4000, -2000 - 10000);
  EXPECT_EQ(D().spacing, -8000);
  EXPECT_EQ(D().labelY[1], -2000 - 8000);
  figure.SetInputPoint(1, 8, 4000, -2000 + 10000);
  EXPECT_EQ(D().spacing, 8000);
}

TEST_F(MeasureLineInputTest, FarDiameterPointerKeepsThePreviousLabel) {
  Kind(figures::kMeasureDiameter);
  // For circles the second point holds the radii, not a position.
  Points({{0, 0}, {400, 400}});
  figure.ComputeValue({0, 0});
  figure.SetInputPoint(1, 0, 800, 0);
  ASSERT_EQ(D().labelX[0], 800);
  EXPECT_EQ(Label(figure), "20");  // twice the radius of 10 mm
  figure.SetInputPoint(1, 0, 40000, 0);
  EXPECT_EQ(D().labelX[0], 800);
  EXPECT_EQ(D().labelY[0], 0);
}

TEST_F(MeasureLineInputTest, CentredRadiusLabelSitsHalfwayOnThePointersSide) {
  Kind(figures::kMeasureRadius);
  Points({{0, 0}, {800, 800}});
  figure.ComputeValue({0, 0});
  figure.SetInputPoint(1, 0, 2000, 0);
  ASSERT_EQ(Label(figure), "20");
  // The label goes to half the radius, 800 / 2 = 400, along the horizontal set by the first input.
  // The pointer's y of 100 is dropped and only its side counts.
  figure.SetInputPoint(2, 4, -3000, 100);
  EXPECT_EQ(D().labelX[0], -400);
  EXPECT_EQ(D().labelY[0], 0);
  EXPECT_EQ(D().secondAngle, 1);  // the pointer lies outside the circle
  figure.SetInputPoint(2, 4, 300, 100);
  EXPECT_EQ(D().labelX[0], 400);
  EXPECT_EQ(D().secondAngle, 0);
}

TEST_F(MeasureLineInputTest, ArcPointerOnTheChordGivesTheLargestRadius) {
  Kind(figures::kMeasureArc);
  Points({{-4000, 0}, {4000, 0}});
  figure.ComputeValue({0, 0});
  // Three units above a chord of half-length 4000 would need a radius of about 2.67 million, so
  // the limit of 25400 applies.
  figure.SetInputPoint(1, 0, 0, 3);
  EXPECT_NEAR(D().offset, 25400, 1);
  const FDMPOINT centre{D().x[4], D().y[4]};
  EXPECT_NEAR(FdmVectorLength(-4000 - centre.x, -centre.y), 25400, 1);
  EXPECT_LT(centre.y, 0);  // on the side away from the pointer
  EXPECT_EQ(Label(figure), "200");
}

TEST_F(MeasureLineInputTest, VerticalObliqueLineAngles) {
  for (uint8_t direction : {0, 1}) {
    document.setup.m_charDirection = direction;
    Kind(figures::kMeasureOblique);
    Points({{500, 0}, {500, 4000}});
    figure.ComputeValue({500, 4000});
    // 270 degrees times 64. The text follows the line for direction 0 and stays level for
    // direction 1.
    EXPECT_EQ(D().segmentAngle[0], 17280);
    EXPECT_EQ(D().textAngle, direction ? 0u : 17280u);
    EXPECT_EQ(Label(figure), "100");
  }
}

TEST_F(MeasureLineInputTest, AngleLabelAcrossTheVertexMeasuresTheOppositeAngle) {
  Kind(figures::kMeasureAngle);
  // Two lines crossing at the origin, picked on their right-hand and lower
  // halves: the angle from 0 to 45 degrees.
  Points({{-4000, 0}, {4000, 0}, {-4000, -4000}, {4000, 4000}});
  // Slots 6 and 7 hold the picked positions that choose the halves, while the count stays at 4 for
  // the line ends. Slot 4 receives the crossing point.
  figure.SetPoint(6, {4000, 0});
  figure.SetPoint(7, {4000, 4000});
  figure.SetPointCount(4);
  figure.ComputeValue({0, 0});
  ASSERT_EQ(D().x[4], 0);
  ASSERT_EQ(D().firstAngle, 0);
  ASSERT_EQ(D().secondAngle, 2880);
  figure.SetInputPoint(1, 0, 2000, 400);
  EXPECT_EQ(D().firstAngle, 0);
  // This pointer is opposite the measured sector, so both angles gain 180 degrees, 11520 steps.
  figure.SetInputPoint(1, 0, -2000, -400);
  EXPECT_EQ(D().firstAngle, 11520);
  EXPECT_EQ(D().secondAngle, 11520 + 2880);
  EXPECT_EQ(D().offset, FdmVectorLength(2000, 400));
}

TEST_F(MeasureLineInputTest, AngleBetweenParallelLinesIsBuiltAsADistance) {
  Kind(figures::kMeasureAngle);
  Points({{0, 0}, {4000, 0}, {0, 2000}, {4000, 2000}});
  figure.ComputeValue({0, 0});
  // Equal angles mark the parallel case, which has no vertex to draw an arc around.
  ASSERT_EQ(D().firstAngle, D().secondAngle);
  figure.SetInputPoint(1, 0, 1000, 1000);
  figure.SetInputPoint(2, 0, 1000, 1000);
  ASSERT_EQ(figure.Build(), 1);
  EXPECT_EQ(mltest::CountKind(figure.GetRecord(), shared::FigureKind::Circle), 0);
  const auto lines = mltest::LinesOf(figure.GetRecord());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].a.x, 1000);
  EXPECT_EQ(std::abs(lines[0].b.y - lines[0].a.y), 2000);
}

TEST_F(MeasureLineInputTest, LeaderHeldToTheAxesFromItsAnchor) {
  Kind(figures::kMeasureLeader);
  Points({{0, 0}, {4000, 0}});
  // The anchor is this point dropped onto the line, so y goes from 30 to 0.
  figure.ComputeValue({1000, 30});
  ASSERT_EQ(D().x[2], 1000);
  ASSERT_EQ(D().y[2], 0);
  // The pointer is 300 across and 3000 up from the anchor. The larger distance wins, so x snaps
  // back to 1000.
  figure.SetInputPoint(1, 4, 1300, -3000);
  EXPECT_EQ(D().labelX[0], 1000);
  EXPECT_EQ(D().labelY[0], -3000);
  EXPECT_EQ(D().offset, 3000);
}

TEST_F(MeasureLineInputTest, PageLimitsRefuseTheRightEdgeButNeverACircle) {
  Kind(figures::kMeasureHorizontal);
  Points({{0, 0}, {4000, 0}});
  figure.ComputeValue({4000, 0});
  figure.SetInputPoint(1, 0, 2000, -2000);
  ASSERT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  uint8_t* record = figure.GetRecord();
  uint8_t bounds[FDM_BOUNDS_BYTES];
  ASSERT_TRUE(FdmGetFigureBounds(document.FigureStore(), record, bounds, 0));
  const int32_t right = shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT);
  // Puts the right edge exactly on 17257, the first refused value; one unit less is accepted.
  ASSERT_TRUE(FdmMoveFigure(document.FigureStore(), record, 17257 - right, 0));
  CMeasureLineFigure checker;
  checker.SetDocument(&document);
  EXPECT_FALSE(checker.IsWithinPageLimits(record));
  ASSERT_TRUE(FdmMoveFigure(document.FigureStore(), record, -1, 0));
  EXPECT_TRUE(checker.IsWithinPageLimits(record));

  CMeasureLineFigure circle;
  circle.SetDocument(&document);
  document.setup.m_measureLineType = figures::kMeasureRadius;
  circle.ApplySetup(document.setup, true);
  // The centre alone is already far past 17257, yet the circle must pass.
  circle.SetPoint(0, {30000, 0});
  circle.SetPoint(1, {400, 400});
  circle.ComputeValue({0, 0});
  circle.SetInputPoint(1, 0, 31000, 0);
  ASSERT_EQ(circle.Build(), 1);
  circle.StoreSettings();
  EXPECT_TRUE(checker.IsWithinPageLimits(circle.GetRecord()));
}

TEST_F(MeasureLineInputTest, LongSerialLineShedsPointsWithOneBeepEach) {
  // Stacked tolerances give every segment three label frames.
  document.setup.m_permissible = 2;
  document.setup.m_symbolLength = 1;
  Kind(figures::kMeasureSerialHorizontal);
  Points({{0, 0}, {2000, 0}});
  figure.ComputeValue({2000, 0});
  figure.SetInputPoint(1, 0, 1000, -2000);
  for (int i = 2; i < 10; ++i) {
    figure.SetPoint(i, {2000 * i, 0});
    figure.SetPointCount(i + 1);
    figure.AddSegmentPoint(true);
  }
  ASSERT_EQ(D().pointCount, 10);
  // Clears the beep count, so that only beeps from the next Build are counted.
  BwResetInput();
  ASSERT_EQ(figure.Build(), 1);
  const int left = D().pointCount;
  EXPECT_LT(left, 10);
  EXPECT_GE(left, 2);
  EXPECT_EQ(BwMessageBeepCount(), static_cast<unsigned>(10 - left));
  EXPECT_LE(shared::ReadU16LE(figure.GetRecord() + figures::kLengthAt), 6426);
  // One point more would not have fitted.
  figure.SetPoint(left, {2000 * left, 0});
  figure.SetPointCount(left + 1);
  BwResetInput();
  figure.Build();
  EXPECT_EQ(BwMessageBeepCount(), 1u);
}

}  // namespace mlinput
