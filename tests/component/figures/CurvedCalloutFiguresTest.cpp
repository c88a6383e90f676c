// The rounded-rectangle and ellipse callouts: the jet's base from the
// members, the corner radius asked and held, the body and the ellipse a
// drag with text gives, the jet's side and gap, and the radius handle.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "figures/EllipseCalloutFigure.h"
#include "figures/RoundRectCalloutFigure.h"
#include "SpecialFigureDocument.h"
#include "shared/ByteOrder.h"

using figtest::PolylinePointsOf;
using figtest::SpecialFigureDocument;

namespace {

// The two kinds are the codes the factory takes, and the stored parameter block carries the same
// number in its first 16-bit word, as the last test checks.
constexpr int kRoundRectCallout = 24;
constexpr int kEllipseCallout = 25;

// The helpers stop a callout at a chosen point: Make gives an empty figure, FirstStage a body
// without its jet, SecondStage the body with its jet while its parts are still separate children.
// Tests that need the parameter block use figtest's FinishSpecialFigure or DrawTwoStageFigure
// instead.
class CurvedCalloutFiguresTest : public ::testing::Test {
 protected:
  // The kind and Figure must belong together: the cast gives null for a mismatch, and callers use
  // the result without checking it. ResetRecord comes before any stage is begun.
  template <typename Figure>
  std::unique_ptr<Figure> Make(int kind) {
    std::unique_ptr<CSpecialFigure> made =
        CSpecialFigureFactory(&document_).CreateSpecialFigure(kind);
    made->ResetRecord();
    return std::unique_ptr<Figure>(dynamic_cast<Figure*>(made.release()));
  }
  // The first stage dragged from press to current.
  template <typename Figure>
  std::unique_ptr<Figure> FirstStage(int kind, FDMPOINT press, FDMPOINT current) {
    auto figure = Make<Figure>(kind);
    figure->BeginShape(press);
    FDMPOINT origin{};
    // current goes in by address, so FitToRect gets the corner as GetDragOrigin leaves it, which
    // need not be the one the test passed.
    figure->GetDragOrigin(&origin, press, &current);
    EXPECT_EQ(figure->FitToRect(origin, current), 1);
    return figure;
  }
  // The second stage over a first stage of (0, 0)-(1000, 1000), not stored.
  template <typename Figure>
  std::unique_ptr<Figure> SecondStage(int kind, FDMPOINT tip) {
    // The second stage is a new figure that reads the first one's record, so first has to stay
    // alive until FitSecondStage has returned.
    auto first = FirstStage<Figure>(kind, {0, 0}, {1000, 1000});
    auto figure = Make<Figure>(kind);
    figure->BeginSecondStage(tip);
    EXPECT_EQ(figure->FitSecondStage(tip, tip, first->GetStageOneRecord()), 1);
    return figure;
  }

  // Figures are made against this document, so a test changes inputSetup before it makes one. Each
  // test gets a fresh fixture, but a setting made inside a loop stays for the later rounds.
  SpecialFigureDocument document_;
};

// Both take a byte offset into a record, not a field index, and widen the signed value to 32 bits.
int32_t I16At(const uint8_t* record, int at) { return shared::ReadI16LE(record + at); }
int32_t I32At(const uint8_t* record, int at) { return shared::ReadI32LE(record + at); }

TEST_F(CurvedCalloutFiguresTest, TheDefaultMembersGiveAJetBaseFrom1000To2000) {
  auto figure = Make<CRoundRectCalloutFigure>(kRoundRectCallout);
  figure->BeginSecondStage({0, 0});
  EXPECT_EQ(figure->JetStart(), 1000);
  EXPECT_EQ(figure->JetEnd(), 2000);
}

TEST_F(CurvedCalloutFiguresTest, TheRadiusAskedIsHeldToTheBodyAndTo20Through4000) {
  struct Case {
    int32_t side;
    int32_t asked;
    int32_t radius;
  };
  // The upper limit is the part of the side before the jet's base, 1000 in 10000 by default. A
  // side of 3000 allows 300, so 5000 asked gives 300; a side of 50000 would allow 5000, so the
  // fixed 4000 decides. 0 is raised to 20, and 100 lies within both limits.
  const Case cases[] = {{3000, 5000, 300}, {50000, 5000, 4000}, {3000, 0, 20}, {3000, 100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " asked " + std::to_string(c.asked));
    auto figure = Make<CRoundRectCalloutFigure>(kRoundRectCallout);
    figure->BeginSecondStage({0, 0});
    EXPECT_EQ(figure->LayOutFromValues({0, 0}, {c.side, c.side}, {c.side / 2, 3 * c.side}, c.asked),
              c.radius);
    // Children 0 to 3 are the corner arcs, and all four must carry the radius that was returned.
    for (int16_t arc = 0; arc < 4; ++arc) EXPECT_EQ(I16At(figure->GetChild(arc), 24), c.radius);
  }
}

TEST_F(CurvedCalloutFiguresTest, WithTextA100CornerDragGivesA168Body) {
  document_.inputSetup.m_spFigIsText = 1;
  auto figure = FirstStage<CRoundRectCalloutFigure>(kRoundRectCallout, {0, 0}, {100, 100});
  // Half sizes raised to 80, then grown by 4: the part before the jet's
  // base is 16 and the radius cannot fall below 20.
  EXPECT_EQ(figure->Radius(), 20);
  // Before the jet is added, children 4 to 7 are the left, bottom, right and top edges. Offset 16
  // holds the x of a line's first point and offset 20 its y. The width of 168 is twice 80 + 4.
  const uint8_t* left = figure->GetChild(4);
  const uint8_t* bottom = figure->GetChild(5);
  EXPECT_EQ(I32At(left, 16), 0);
  EXPECT_EQ(I32At(bottom, 20), 168);
  EXPECT_EQ(I32At(figure->GetChild(6), 16), 168);
  EXPECT_EQ(I32At(figure->GetChild(7), 20), 0);
}

TEST_F(CurvedCalloutFiguresTest, TheJetStandsOnTheBottomNearTheTip) {
  struct Case {
    const char* name;
    FDMPOINT tip;
    int32_t base1;
    int32_t base2;
  };
  // Defaults: s 1000, e 2000 of the bottom side (0 to 1000).
  const Case cases[] = {
      {"between the bottom-right corner and straight down: 80 to 90 %", {700, 3000}, 800, 900},
      {"between straight down and the bottom-left corner: 10 to 20 %", {300, 3000}, 100, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto figure = SecondStage<CRoundRectCalloutFigure>(kRoundRectCallout, c.tip);
    ASSERT_EQ(figure->ChildCount(), 8);
    // With the jet, the last child is no longer a plain edge but a polyline along the jet's side:
    // points 1 and 3 are the base and point 2 the tip.
    const std::vector<FDMPOINT> jet = PolylinePointsOf(figure->GetChild(7));
    ASSERT_EQ(jet.size(), 5u);
    EXPECT_EQ(jet[1].x, c.base1);
    EXPECT_EQ(jet[3].x, c.base2);
    EXPECT_EQ(jet[1].y, 1000);
    EXPECT_EQ(jet[2].x, c.tip.x);
    EXPECT_EQ(jet[2].y, c.tip.y);
    EXPECT_EQ(shared::ReadU16LE(figure->GetChild(7) + figures::kLengthAt), 64);
    // The three edges left carry vertex type 1 at both ends.
    for (int16_t edge = 4; edge < 7; ++edge) {
      // 0x500 is a 1 in each of the two two-bit fields under the mask, one for each end of the
      // line.
      EXPECT_EQ(shared::ReadU16LE(figure->GetChild(edge) + figures::kStyleAt) & 0x0F00, 0x500);
    }
  }
}

TEST_F(CurvedCalloutFiguresTest, TheRadiusHandleLeftOfTheBodyAsksForANegativeRadius) {
  auto figure = SecondStage<CRoundRectCalloutFigure>(kRoundRectCallout, {500, 3000});
  figtest::FinishSpecialFigure(document_, figure.get());
  // Handle 1 sets the radius from its distance to the body's left edge at 0, so x = -500 asks for
  // -500 and is held to the minimum of 20.
  figure->MoveShapeHandle({-500, 0}, 1);
  const std::vector<uint8_t> block =
      figtest::ParameterBlockOf(document_.FigureStore(), figure->GetRecord());
  ASSERT_EQ(block.size(), 80u);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 20);
  // A radius within the body's jet-free part is taken (the body's corner
  // comes back from 1/10000 of the frame, truncated).
  figure->MoveShapeHandle({60, 0}, 1);
  EXPECT_NEAR(
      shared::ReadI32LE(
          figtest::ParameterBlockOf(document_.FigureStore(), figure->GetRecord()).data() + 24),
      60, 1);
}

TEST_F(CurvedCalloutFiguresTest, TheRadiusHandleStandsHalfAMarkAboveTheBody) {
  auto figure = figtest::DrawTwoStageFigure(document_, kRoundRectCallout, {0, 0}, {1000, 1000},
                                            {500, 3000}, {500, 3000});
  ASSERT_NE(figure, nullptr);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(figure->GetShapeHandles(&handles, &count, 0), 1);
  ASSERT_EQ(count, 2);
  // Kept as a copy, because the second call sets handles again.
  const FDMPOINT unmoved = handles[1];
  EXPECT_NEAR(unmoved.x, 100, 1);  // body left + r
  EXPECT_NEAR(unmoved.y, 0, 1);    // body top
  ASSERT_EQ(figure->GetShapeHandles(&handles, &count, 50), 1);
  EXPECT_EQ(handles[1].x, unmoved.x);
  EXPECT_EQ(handles[1].y, unmoved.y - 50);
}

TEST_F(CurvedCalloutFiguresTest, MovingTheEllipsesTipTurnsItsGap) {
  document_.inputSetup.m_eCallOutJetDeg = 5;
  auto figure = figtest::DrawTwoStageFigure(document_, kEllipseCallout, {0, 0}, {1000, 1000},
                                            {500, 3000}, {500, 3000});
  ASSERT_NE(figure, nullptr);
  // Handle 0 is the tip. It goes from straight below the centre to straight right of it, so the
  // gap has to be cut anew.
  figure->MoveShapeHandle({3000, 500}, 0);
  ASSERT_EQ(figure->ChildCount(), 1);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(figure->GetShapeHandles(&handles, &count, 0), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(handles[0].x, 3000);
  EXPECT_NEAR(handles[0].y, 500, 1);
  const std::vector<uint8_t> block =
      figtest::ParameterBlockOf(document_.FigureStore(), figure->GetRecord());
  ASSERT_EQ(block.size(), 80u);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 160);  // the half-width kept
}

TEST_F(CurvedCalloutFiguresTest, AnEllipseWithTextDraggedFromItsCentreHasRadiiOf113) {
  document_.inputSetup.m_spFigIsText = 1;
  document_.inputSetup.m_boxMode = 2;
  auto figure = FirstStage<CEllipseCalloutFigure>(kEllipseCallout, {0, 0}, {100, 100});
  EXPECT_EQ(I16At(figure->GetChild(0), 24), 113);
  EXPECT_EQ(I16At(figure->GetChild(0), 26), 113);
  // The centre's x stays on the press point, as the drag runs outward from the centre.
  EXPECT_EQ(I32At(figure->GetChild(0), 16), 0);
}

TEST_F(CurvedCalloutFiguresTest, TheEllipsesGapIsTwiceTheHalfWidthAroundTheTip) {
  document_.inputSetup.m_eCallOutJetDeg = 5;
  struct Case {
    const char* name;
    FDMPOINT tip;
    int32_t shift;
  };
  const Case cases[] = {
      {"a tip below", {500, 3000}, 0},
      {"a tip direction not above the half-width", {3000, 520}, 23040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto figure = SecondStage<CEllipseCalloutFigure>(kEllipseCallout, c.tip);
    const int32_t t = figure->TipDirection();
    ASSERT_LE(t, c.shift ? 160 : 23040);
    const uint8_t* arc = figure->GetChild(0);
    // Read unsigned, because a shifted end passes 32767: a t of 29 gives a start of 29 + 160 +
    // 23040 = 23229 and an end of 45949.
    const int32_t start = shared::ReadU16LE(arc + 28);
    const int32_t end = shared::ReadU16LE(arc + 30);
    // The arc runs from t + w round to t - w, its end written one turn on.
    EXPECT_EQ(start, t + 160 + c.shift);
    EXPECT_EQ(end, t - 160 + c.shift + 23040);
    EXPECT_EQ(start - (end - 23040), 320);
    // The ellipse less its gap: the frame holds the whole ellipse.
    const FDMRECT frame = figure->GetFrame();
    EXPECT_LE(frame.left, 0);
    EXPECT_LE(frame.top, 0);
    EXPECT_GE(frame.right, 1000);
    const std::vector<FDMPOINT> jet = PolylinePointsOf(figure->GetChild(1));
    ASSERT_EQ(jet.size(), 3u);
    EXPECT_EQ(jet[1].x, c.tip.x);
    EXPECT_EQ(jet[1].y, c.tip.y);
  }
}

// The half-width is ECallOutJetDeg x 32 kept in 16 bits, whatever a stored
// setting holds.
TEST_F(CurvedCalloutFiguresTest, TheJetHalfWidthIsDegreesTimes32In16Bits) {
  const struct {
    int32_t degrees;
    uint16_t halfWidth;
  } cases[] = {{5, 160}, {2048, 0}, {-1, 65504}, {INT32_MAX, 65504}, {INT32_MIN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    document_.inputSetup.m_eCallOutJetDeg = c.degrees;
    auto figure = Make<CEllipseCalloutFigure>(kEllipseCallout);
    figure->BeginSecondStage({0, 0});
    EXPECT_EQ(figure->JetHalfWidth(), c.halfWidth);
  }
}

TEST_F(CurvedCalloutFiguresTest, StoredCalloutsWithoutTextAreOneCurve) {
  for (int kind : {kRoundRectCallout, kEllipseCallout}) {
    SCOPED_TRACE(kind);
    auto figure = figtest::DrawTwoStageFigure(document_, kind, {0, 0}, {1000, 1000}, {500, 3000},
                                              {500, 3000});
    ASSERT_NE(figure, nullptr);
    // Storing joins the separate parts into one Bezier curve. The kind then survives only in the
    // parameter block, not in the child's record kind.
    EXPECT_EQ(figure->ChildCount(), 1);
    EXPECT_EQ(figures::RecordKindOf(figure->GetChild(0)), shared::FigureKind::Bezier);
    const std::vector<uint8_t> block =
        figtest::ParameterBlockOf(document_.FigureStore(), figure->GetRecord());
    ASSERT_EQ(block.size(), 80u);
    EXPECT_EQ(shared::ReadU16LE(block.data()), kind);
  }
}

}  // namespace
