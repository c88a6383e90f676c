// The rectangle callout: the first stage's rectangle, the jet's base on the
// edge that faces the tip, the stored block, the text area and the error of
// a text frame that cannot be made.
#include <gtest/gtest.h>

#include <vector>

#include "figures/RectCalloutFigure.h"
#include "SpecialFigureDocument.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

using figtest::DrawTwoStageFigure;
using figtest::PolylinePointsOf;
using figtest::SpecialFigureDocument;

namespace {

// Draws rectangle callouts through the factory and checks the outline polyline, the stored
// parameter block and the text area as plain numbers. The first stage gives a closed rectangle of
// five points; the second adds the tip and turns the outline into eight points, with the tip first
// and last and the jet's base at indexes 1 and 6. Jet, margin and box settings are read from the
// document's input settings, so the tests set them before drawing.
constexpr int kRectCallout = 23;

bool SamePoint(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

class RectCalloutFigureTest : public ::testing::Test {
 protected:
  // Stops after the first stage, so the plain rectangle can be seen before a tip is added.
  // GetDragOrigin takes current by pointer and may adjust it together with the origin, so it has
  // to run before FitToRect, which uses both.
  std::unique_ptr<CSpecialFigure> FirstStage(FDMPOINT press, FDMPOINT current) {
    auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(kRectCallout);
    figure->ResetRecord();
    EXPECT_EQ(figure->BeginShape(press), 0);
    FDMPOINT origin{};
    figure->GetDragOrigin(&origin, press, &current);
    EXPECT_EQ(figure->FitToRect(origin, current), 1);
    return figure;
  }
  // The callout over the rectangle (0, 0)-(1000, 1000) with its tip at tip.
  std::unique_ptr<CSpecialFigure> Callout(FDMPOINT tip) {
    // The tip is given for both points of the second stage, so the outline ends exactly there.
    return DrawTwoStageFigure(document_, kRectCallout, {0, 0}, {1000, 1000}, tip, tip);
  }

  SpecialFigureDocument document_;
};

TEST_F(RectCalloutFigureTest, TheFirstStageRectangleIsAtLeast160OnEachSide) {
  struct Case {
    const char* name;
    int16_t boxMode;
    int16_t withText;
    FDMPOINT current;
    FDMRECT expected;
  };
  // Box mode 1 drags from a corner and mode 2 from the centre. The minimum applies to each side by
  // itself: in the last case the half height of 40 becomes 80 while the half width of 100 stays.
  // Without text, a centred box keeps even a half height of 40.
  const Case cases[] = {
      {"100 x 40 from a corner: 160 x 160 centred 80 towards the drag",
       1,
       0,
       {100, 40},
       {0, 0, 160, 160}},
      {"the same drag up and left", 1, 0, {-100, -40}, {-160, -160, 0, 0}},
      {"a drag of 160 or more keeps its size", 1, 0, {400, 200}, {0, 0, 400, 200}},
      {"centred: the half sizes are the drag", 2, 0, {100, 40}, {-100, -40, 100, 40}},
      {"centred with text: a small half size becomes 80", 2, 1, {100, 40}, {-100, -80, 100, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings are written on each pass, since the document is shared by all the cases and
    // would otherwise keep the previous values.
    document_.inputSetup.m_boxMode = c.boxMode;
    document_.inputSetup.m_spFigIsText = c.withText;
    auto figure = FirstStage({0, 0}, c.current);
    const std::vector<FDMPOINT> points = PolylinePointsOf(figure->GetChild(0));
    ASSERT_EQ(points.size(), 5u);
    EXPECT_TRUE(SamePoint(points[0], {c.expected.left, c.expected.top}));
    EXPECT_TRUE(SamePoint(points[1], {c.expected.left, c.expected.bottom}));
    EXPECT_TRUE(SamePoint(points[2], {c.expected.right, c.expected.bottom}));
    EXPECT_TRUE(SamePoint(points[3], {c.expected.right, c.expected.top}));
    EXPECT_TRUE(SamePoint(points[4], points[0]));
    EXPECT_EQ(shared::ReadU16LE(figure->GetChild(0) + figures::kStyleAt), 0x100);
    // Five points at 8 bytes behind an 18-byte head: 18 + 40 = 58. The fifth repeats the first to
    // close the outline.
    EXPECT_EQ(shared::ReadU16LE(figure->GetChild(0) + figures::kLengthAt), 58);
  }
}

TEST_F(RectCalloutFigureTest, JetWidth20AndRatio50GiveABaseFrom2000To3000) {
  int32_t start = 0;
  int32_t end = 0;
  CRectCalloutFigure::JetBase(20, 50, &start, &end);
  // The values are ten-thousandths of the edge, so on an edge 1000 long the base runs from 200 to
  // 300.
  EXPECT_EQ(start, 2000);
  EXPECT_EQ(end, 3000);
}

TEST_F(RectCalloutFigureTest, TheJetStandsOnTheEdgeThatFacesTheTip) {
  document_.inputSetup.m_rCallOutJetWidth = 20;
  document_.inputSetup.m_rCallOutJetRatio = 50;
  struct Case {
    const char* name;
    FDMPOINT tip;
    // The outline's second and seventh points: the jet's base.
    FDMPOINT base1;
    // The order of the two base points matters: on the top and right edges the first has the
    // smaller coordinate, on the bottom and left edges the larger. This fits an outline that goes
    // round in one direction whichever edge carries the jet.
    FDMPOINT base2;
  };
  // A tip level with the centre is a tie, and the edges settle it differently: top and right use
  // 2000 to 3000, bottom and left the mirrored 7000 to 8000. Below the rectangle, x = 500 gives
  // 800 and 700, while x = 300 gives 300 and 200.
  const Case cases[] = {
      {"straight below: the bottom edge, mirrored (7000 to 8000)",
       {500, 3000},
       {800, 1000},
       {700, 1000}},
      {"below, left of the centre: the bottom edge, 2000 to 3000",
       {300, 3000},
       {300, 1000},
       {200, 1000}},
      {"to the right: the right edge", {3000, 500}, {1000, 200}, {1000, 300}},
      {"straight above: the top edge", {500, -3000}, {200, 0}, {300, 0}},
      {"to the left: the left edge", {-3000, 500}, {0, 800}, {0, 700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto callout = Callout(c.tip);
    ASSERT_NE(callout, nullptr);
    const std::vector<FDMPOINT> points = PolylinePointsOf(callout->GetChild(0));
    ASSERT_EQ(points.size(), 8u);
    EXPECT_TRUE(SamePoint(points[0], c.tip));
    EXPECT_TRUE(SamePoint(points[7], c.tip));
    EXPECT_TRUE(SamePoint(points[1], c.base1)) << points[1].x << "," << points[1].y;
    EXPECT_TRUE(SamePoint(points[6], c.base2)) << points[6].x << "," << points[6].y;
    EXPECT_EQ(shared::ReadU16LE(callout->GetChild(0) + figures::kStyleAt), 0x500);
    // Eight points: 18 + 8 x 8 = 82 bytes.
    EXPECT_EQ(shared::ReadU16LE(callout->GetChild(0) + figures::kLengthAt), 82);
  }
}

TEST_F(RectCalloutFigureTest, TheBlockHoldsTheJetTheTipAndTheRectangle) {
  document_.inputSetup.m_rCallOutJetWidth = 20;
  document_.inputSetup.m_rCallOutJetRatio = 50;
  document_.inputSetup.m_spFigTextMargin = 120;
  auto callout = Callout({500, 3000});
  ASSERT_NE(callout, nullptr);
  const std::vector<uint8_t> block =
      figtest::ParameterBlockOf(document_.FigureStore(), callout->GetRecord());
  ASSERT_EQ(block.size(), 80u);
  auto i32 = [&](int at) { return shared::ReadI32LE(block.data() + at); };
  EXPECT_EQ(shared::ReadU16LE(block.data()), 23);
  EXPECT_EQ(i32(4), 0);
  EXPECT_EQ(i32(8), 0);
  EXPECT_EQ(i32(16), 10000);
  EXPECT_EQ(i32(20), 10000);
  // The start of the jet's base is stored here and its end, 3000, apart from it at offset 64.
  EXPECT_EQ(i32(24), 2000);
  EXPECT_EQ(i32(28), 1);
  // The frame runs from (0, 0) to (1000, 3000).
  EXPECT_EQ(i32(32), 5000);
  EXPECT_EQ(i32(36), 10000);
  EXPECT_EQ(i32(48), 0);
  EXPECT_EQ(i32(52), 0);
  EXPECT_EQ(i32(56), 10000);
  // The frame includes the tip and is 3000 high, so the rectangle's bottom at 1000 is 10000 x 1000
  // / 3000 = 3333, with the fraction cut off. Reading it back gives 999.9, so positions taken from
  // the block can be one unit short.
  EXPECT_EQ(i32(60), 3333);
  EXPECT_EQ(i32(64), 3000);
  EXPECT_EQ(i32(72), 120);
  EXPECT_EQ(callout->ChildCount(), 1);
}

TEST_F(RectCalloutFigureTest, MovingTheTipToTheRightPutsTheJetOnTheRightEdge) {
  auto callout = Callout({500, 3000});
  ASSERT_NE(callout, nullptr);
  // The callout has a single handle, its tip, at index 0. Moving it changes the frame as well as
  // the edge that carries the jet.
  callout->MoveShapeHandle({3000, 500}, 0);
  const std::vector<FDMPOINT> points = PolylinePointsOf(callout->GetChild(0));
  EXPECT_TRUE(SamePoint(points[0], {3000, 500}));
  EXPECT_EQ(points[1].x, 1000);
  EXPECT_EQ(points[6].x, 1000);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(callout->GetShapeHandles(&handles, &count, 0), 1);
  ASSERT_EQ(count, 1);
  // The handle goes through 1/10000 of the frame and back, truncating.
  EXPECT_EQ(handles[0].x, 3000);
  EXPECT_NEAR(handles[0].y, 500, 1);
}

TEST_F(RectCalloutFigureTest, TheReferencePointIsTheOutlinesSecondPoint) {
  auto callout = Callout({500, 3000});
  ASSERT_NE(callout, nullptr);
  FDMPOINT reference{};
  ASSERT_TRUE(callout->GetReferencePoint(&reference));
  // The jet settings are left at their defaults here, so the expected point is taken from the
  // outline and not written as a number.
  EXPECT_TRUE(SamePoint(reference, PolylinePointsOf(callout->GetChild(0))[1]));
}

TEST_F(RectCalloutFigureTest, WithoutATextFrameRecordStoringRaises0x2020E80) {
  document_.inputSetup.m_spFigIsText = 1;
  try {
    // The figure is not needed, only the exception: with text switched on, drawing the callout
    // also has to make a text frame.
    Callout({500, 3000});
    ADD_FAILURE() << "no exception";
  } catch (const CSprException& e) {
    // Clears the error state left by the exception, so that later calls do not find it set.
    SprClearErrorState();
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020E80u);
  }
}

TEST_F(RectCalloutFigureTest, TheTextAreaIsTheRectangleLessTheMarginOrA160Square) {
  bool fitted = false;
  FDMRECT area = CRectCalloutFigure::CalloutTextArea({0, 0, 1000, 600}, 100, &fitted);
  // The margin is taken off all four sides: 1000 x 600 less 100 leaves (100, 100) to (900, 500).
  EXPECT_TRUE(fitted);
  EXPECT_TRUE(SamePoint({area.left, area.top}, {100, 100}));
  EXPECT_TRUE(SamePoint({area.right, area.bottom}, {900, 500}));
  // A margin over half the rectangle: 160 x 160 centred in it.
  area = CRectCalloutFigure::CalloutTextArea({0, 0, 1000, 600}, 600, &fitted);
  // The flag was true from the call above, so this also shows that it is written when the margin
  // does not fit. The square is the centre (500, 300) plus and minus 80.
  EXPECT_FALSE(fitted);
  EXPECT_TRUE(SamePoint({area.left, area.top}, {420, 220}));
  EXPECT_TRUE(SamePoint({area.right, area.bottom}, {580, 380}));
}

}  // namespace
