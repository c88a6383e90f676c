// The rounded rectangle: its radius held to the frame, the joined outline
// with its block, the plain-group form, rebuilds on scaling and the handle.
#include <gtest/gtest.h>

#include "figures/FigureObjectFactory.h"
#include "figures/RoundRectangleFigure.h"
#include "SpecialFigureDocument.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;

namespace {

// The anchors of a Bezier record.
std::vector<FDMPOINT> AnchorsOf(const uint8_t* bezier) {
  std::vector<FDMPOINT> anchors;
  // The anchor count is the word at byte 16; the points follow from byte 18, eight bytes each.
  const int n = shared::ReadU16LE(bezier + 16);
  for (int i = 0; i < n; ++i) anchors.push_back(figures::ReadRecordPoint(bezier + 18 + 8 * i));
  return anchors;
}

class RoundRectangleFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // Stops after BeginShape, while the figure still has its eight separate children: lines in 0 to
  // 3 and corner arcs in 4 to 7. DrawSpecialFigure carries the drawing through to the finished
  // figure, which by default is joined into one outline.
  std::unique_ptr<CSpecialFigure> Begin(FDMPOINT start) {
    auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kRoundedKind);
    figure->ResetRecord();
    EXPECT_EQ(figure->BeginShape(start), 1);
    return figure;
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(RoundRectangleFigureTest, TheRadiusIsHeldToTheFrame) {
  struct Case {
    int32_t requested;
    int32_t width;
    int32_t height;
    int fits;
    int32_t radius;
  };
  // The last row is the plain case: half of 600 less 10 allows 290, so the requested 200 stands.
  // In the first row 60 / 2 - 10 leaves just 20 of the requested 200.
  const Case cases[] = {
      {200, 1000, 60, 1, 20},         // half the height less 10
      {200, 1000, 30, 1, 10},         // half below 20: 10
      {200, 1000, 20, 0, 0},          // twice 10 reaches the height
      {5000, 10000, 10000, 1, 4000},  // at most 4000
      {5, 1000, 1000, 1, 20},         // at least 20
      {200, 1000, 600, 1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requested << " in " << c.width << " x " << c.height);
    document_.inputSetup.m_roundCornerLength = c.requested;
    auto figure = Begin({100, 100});
    ASSERT_EQ(figure->ChildCount(), 8);
    EXPECT_EQ(figure->FitToRect({100, 100}, {100 + c.width, 100 + c.height}), c.fits);
    const uint8_t* top = figure->GetChild(0);
    const uint8_t* topLeft = figure->GetChild(4);
    // A refused frame still leaves eight children, and the top line keeps the start point that
    // BeginShape gave it.
    if (!c.fits) {
      // The children stay as they were built.
      EXPECT_EQ(figures::ReadRecordPoint(top + 16), (FDMPOINT{100, 100}));
      continue;
    }
    // The straight piece gives up one radius at each end and the arc's centre lies one radius
    // inside both edges. For 1000 x 60 the line runs from x 120 to 1080 and the centre is (120,
    // 120).
    EXPECT_EQ(figures::ReadRecordPoint(top + 16), (FDMPOINT{100 + c.radius, 100}));
    EXPECT_EQ(figures::ReadRecordPoint(top + 24), (FDMPOINT{100 + c.width - c.radius, 100}));
    EXPECT_EQ(figures::ReadRecordPoint(topLeft + 16), (FDMPOINT{100 + c.radius, 100 + c.radius}));
    EXPECT_EQ(shared::ReadI16LE(topLeft + 24), c.radius);
    EXPECT_EQ(shared::ReadI16LE(topLeft + 26), c.radius);
  }
}

TEST_F(RoundRectangleFigureTest, CornerArcsRunFromThePreviousLineToTheNext) {
  auto figure = Begin({0, 0});
  // The corners are passed in reverse, lower right first, and the pieces must still come out as
  // for a frame from (0, 0) to (1000, 600).
  ASSERT_EQ(figure->FitToRect({1000, 600}, {0, 0}), 1);
  struct Arc {
    FDMPOINT centre;
    uint16_t start;
    uint16_t end;
  };
  // Angles count 64 to the degree with y growing downward, so 11520 points left, 17280 up, 0 right
  // and 5760 down. Each arc starts where the one before it ended; the top-right one ends at 0, not
  // at 23040, so its end is smaller than its start.
  const Arc expected[] = {{{200, 200}, 11520, 17280},
                          {{800, 200}, 17280, 0},
                          {{800, 400}, 0, 5760},
                          {{200, 400}, 5760, 11520}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* arc = figure->GetChild(static_cast<int16_t>(4 + i));
    EXPECT_EQ(figures::ReadRecordPoint(arc + 16), expected[i].centre);
    EXPECT_EQ(shared::ReadU16LE(arc + 28), expected[i].start);
    EXPECT_EQ(shared::ReadU16LE(arc + 30), expected[i].end);
    EXPECT_EQ(shared::ReadU16LE(arc + 6) & 0xFF00, 0x0100);
  }
}

// Each corner of the plain group is the quarter its angles name, the
// top-right one across angle 0 included: the store meets the outline at the
// corner and not half way round the part of the circle left out, which lies
// inside the frame, and turns the corner into points from its start to its
// end.
TEST_F(RoundRectangleFigureTest, EachCornerOfTheGroupIsTheQuarterBetweenItsLines) {
  // With this setting the pieces stay separate, which lets the arcs be asked for their points one
  // by one as children 4 to 7.
  document_.inputSetup.m_roundRectangleData = 2;
  auto figure = DrawSpecialFigure(document_, figtest::kRoundedKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  struct Corner {
    FDMPOINT start;
    FDMPOINT middle;
    FDMPOINT end;
    FDMPOINT left;  // half way round the part of the circle left out
  };
  // For the top-left corner the centre is (200, 200) and the radius 200; 200 x cos 45 is about
  // 141, giving 200 - 141 = 59 for the middle and 200 + 141 = 341 for the point across the centre.
  const Corner corners[] = {{{0, 200}, {59, 59}, {200, 0}, {341, 341}},
                            {{800, 0}, {941, 59}, {1000, 200}, {659, 341}},
                            {{1000, 400}, {941, 541}, {800, 600}, {659, 259}},
                            {{200, 600}, {59, 541}, {0, 400}, {341, 259}}};
  // Probes the whole group, not one arc, with a small rectangle reaching 5 units to each side of
  // the point.
  auto meets = [&](FDMPOINT p) {
    const FDMRECT near{p.x - 5, p.y - 5, p.x + 5, p.y + 5};
    return FdmHitRect(Store(), figure->GetRecord(), &near, FDM_HIT_OUTLINE);
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Corner& c = corners[i];
    EXPECT_EQ(meets(c.middle), 1);
    // No straight side passes near this point, so a hit here would mean that an arc was taken the
    // long way round.
    EXPECT_EQ(meets(c.left), 0);
    // Room for one leading word and three x, y pairs; the comparison below begins after that word.
    // The order of the pairs also proves the direction of the arc.
    int32_t out[1 + 2 * 3] = {};
    ASSERT_EQ(FdmGetPolygonPoints(Store(), figure->GetChild(static_cast<int16_t>(4 + i)), out, 3,
                                  sizeof out),
              3);
    EXPECT_EQ(
        (std::vector<int32_t>(out + 1, out + 7)),
        (std::vector<int32_t>{c.start.x, c.start.y, c.middle.x, c.middle.y, c.end.x, c.end.y}));
  }
}

TEST_F(RoundRectangleFigureTest, AJoinedFigureIsOneClosedBezierWithA48ByteBlock) {
  auto figure = DrawSpecialFigure(document_, figtest::kRoundedKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  ASSERT_EQ(figure->ChildCount(), 1);
  const uint8_t* outline = figure->GetChild(0);
  EXPECT_EQ(figures::RecordKindOf(outline), shared::FigureKind::Bezier);
  EXPECT_NE(shared::ReadU16LE(outline + 6) & figures::kBezierClosed, 0);
  const std::vector<FDMPOINT> anchors = AnchorsOf(outline);
  // Four sides with two ends each give eight anchors, and the ninth repeats the first to close the
  // outline.
  ASSERT_EQ(anchors.size(), 9u);
  EXPECT_EQ(anchors[0], (FDMPOINT{200, 0}));
  EXPECT_EQ(anchors[1], (FDMPOINT{800, 0}));
  EXPECT_EQ(anchors[2], (FDMPOINT{1000, 200}));
  EXPECT_EQ(anchors[8], anchors[0]);

  const std::vector<uint8_t> block = ParameterBlockOf(Store(), figure->GetRecord());
  ASSERT_EQ(block.size(), 48u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 1);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 200);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 1);
  // The handle is stored as a share of the frame in ten-thousandths: 200 x 10000 / 1000 across,
  // and 0 down because it sits on the top edge.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 32), 2000);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 36), 0);
  EXPECT_EQ(GetCompositeFigureType(figure->GetRecord()), 1);
}

TEST_F(RoundRectangleFigureTest, DataTwoKeepsAPlainGroupOfEightPieces) {
  document_.inputSetup.m_roundRectangleData = 2;
  auto figure = DrawSpecialFigure(document_, figtest::kRoundedKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->GetRecord()[figures::kCompositeSubtypeAt], 2);
  EXPECT_EQ(figure->ChildCount(), 8);
  // Without a parameter block the record counts as an ordinary group: its type is 0, and the fill
  // applied below is turned down.
  EXPECT_TRUE(ParameterBlockOf(Store(), figure->GetRecord()).empty());
  EXPECT_EQ(GetCompositeFigureType(figure->GetRecord()), 0);
  document_.currentInterior.m_interiorType = 1;
  EXPECT_EQ(figure->ApplyFillAttributes(document_.currentInterior), 0);
}

TEST_F(RoundRectangleFigureTest, AFrameNoLargerThanTheMinimumIsDropped) {
  document_.inputBorder.m_weight = 1.0;  // minimum 40
  // The limit itself is already too small: a height of 40 yields no figure, 41 does.
  EXPECT_FALSE(DrawSpecialFigure(document_, figtest::kRoundedKind, {0, 0}, {1000, 40}));
  EXPECT_TRUE(DrawSpecialFigure(document_, figtest::kRoundedKind, {0, 0}, {1000, 41}));
}

TEST_F(RoundRectangleFigureTest, AScaledFigureKeepsItsRadiusInDocumentUnits) {
  auto figure = DrawSpecialFigure(document_, figtest::kRoundedKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  FDMMATRIX twice;
  FdmMatrixIdentity(&twice);
  // The matrix holds the scale twice, in its coefficients and in scaleX and scaleY, so both are
  // set to agree.
  twice.m00 = twice.m11 = twice.scaleX = twice.scaleY = 2.0;
  ASSERT_TRUE(figure->Transform(&twice));
  const std::vector<FDMPOINT> anchors = AnchorsOf(figure->GetChild(0));
  ASSERT_EQ(anchors.size(), 9u);
  // Scaling the points alone would put this anchor at 400. The outline is rebuilt in the 2000 x
  // 1200 frame with the old radius, so the top line runs from 200 to 2000 - 200.
  EXPECT_EQ(anchors[0], (FDMPOINT{200, 0}));
  EXPECT_EQ(anchors[1], (FDMPOINT{1800, 0}));
  EXPECT_EQ(anchors[2], (FDMPOINT{2000, 200}));
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), figure->GetRecord());
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 200);
  // The radius is unchanged but the frame is twice as wide, so the handle's share halves: 200 x
  // 10000 / 2000.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 32), 1000);
}

TEST_F(RoundRectangleFigureTest, ScaledBelowTwentyUnitsTheFigureStaysAsTransformed) {
  auto figure = DrawSpecialFigure(document_, figtest::kRoundedKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  FDMMATRIX small;
  FdmMatrixIdentity(&small);
  small.m00 = small.m11 = small.scaleX = small.scaleY = 0.01;
  // The frame shrinks to 10 x 6, too low for even the smallest radius, so the rebuild fails. A
  // false result does not mean an untouched figure: the points are already scaled, and the anchor
  // at 200 is now at 2.
  EXPECT_FALSE(figure->Transform(&small));
  const std::vector<FDMPOINT> anchors = AnchorsOf(figure->GetChild(0));
  EXPECT_EQ(anchors[0], (FDMPOINT{2, 0}));
}

TEST_F(RoundRectangleFigureTest, TheHandleSetsTheRadiusUpToTheMiddle) {
  struct Case {
    int32_t x;
    int32_t radius;
  };
  // The middle stops the handle at 500; the frame then holds the radius to
  // 600 / 2 - 10.
  for (const Case c : {Case{250, 250}, Case{-50, 20}, Case{900, 290}, Case{300, 290}}) {
    SCOPED_TRACE(c.x);
    auto figure = DrawSpecialFigure(document_, figtest::kRoundedKind, {0, 0}, {1000, 600});
    ASSERT_TRUE(figure);
    // The handle move rewrites the record in place, so it works on a copy; the new figure and the
    // block are then both read from that copy.
    std::vector<uint8_t> record = figtest::StoredCopy(figure->GetRecord());
    ASSERT_EQ(
        CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {c.x, 0}, 0, 0),
        1);
    auto moved = CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
    ASSERT_TRUE(moved);
    const std::vector<FDMPOINT> anchors = AnchorsOf(moved->GetChild(0));
    EXPECT_EQ(anchors[0], (FDMPOINT{c.radius, 0}));
    const std::vector<uint8_t> block = ParameterBlockOf(document_.FigureStore(), record.data());
    EXPECT_EQ(shared::ReadI32LE(block.data() + 24), c.radius);
    // The stored handle follows the radius that was granted, not the point dragged to: a drag to
    // 900 stores 290 x 10000 / 1000 = 2900.
    EXPECT_EQ(shared::ReadI32LE(block.data() + 32), c.radius * 10);
  }
}

}  // namespace
