// The single parenthesis: its orientations and the block that always says
// kind 32, the layout of stroke and arcs, the radius limits, the joined
// path and its handle.
#include <gtest/gtest.h>

#include <array>

#include "figures/ParenthesisFigure.h"
#include "SpecialFigureDocument.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;

namespace {

// Angles count 5760 to the quarter turn and grow clockwise on the page: 5760 points down, 11520
// left and 17280 up. A full turn of 23040 fits the unsigned 16-bit fields.
struct ParenthesisArc {
  FDMPOINT centre;
  int16_t rx, ry;
  uint16_t start, end;
};

// Reads the layout of an arc child: the centre at 16, the two radii at 24 and 26, the angles at 28
// and 30. A joined figure has a single Bezier child instead, so use this on a dragged figure's
// children 1 and 2.
ParenthesisArc ParenthesisArcOf(const uint8_t* r) {
  return {figures::ReadRecordPoint(r + 16), shared::ReadI16LE(r + 24), shared::ReadI16LE(r + 26),
          shared::ReadU16LE(r + 28), shared::ReadU16LE(r + 30)};
}

class ParenthesisFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // Gives the figure with its parts still apart: child 0 is the stroke, 1 and 2 are the arcs.
  // DrawSpecialFigure gives the joined form with one child, so tests of the layout use this
  // helper.
  std::unique_ptr<CSpecialFigure> Dragged(int kind, FDMPOINT from, FDMPOINT to) {
    return figtest::DragSpecialFigure(document_, kind, from, to);
  }
  FDMRECT Bounds(const uint8_t* record) {
    // The buffer starts zeroed because EXPECT_TRUE does not leave the function. A failed query is
    // reported and then yields an empty rectangle rather than stray bytes.
    uint8_t b[FDM_BOUNDS_BYTES] = {};
    EXPECT_TRUE(FdmGetFigureBounds(Store(), record, b, 0));
    return {shared::ReadI32LE(b + FDM_BOUNDS_LEFT), shared::ReadI32LE(b + FDM_BOUNDS_TOP),
            shared::ReadI32LE(b + FDM_BOUNDS_RIGHT), shared::ReadI32LE(b + FDM_BOUNDS_BOTTOM)};
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(ParenthesisFigureTest, OrientationsAreStoredAsKind32Turned) {
  struct Case {
    int kind;
    int16_t type;
    int32_t rotation;
  };
  // Kind 33 adds a half turn, 11520, to kind 32, and type 2 adds a quarter turn, 5760. Kind 33
  // with type 2 thus holds 11520 + 5760 = 17280.
  const Case cases[] = {{32, 1, 0},     {33, 1, 11520}, {32, 2, 5760},
                        {33, 2, 17280}, {34, 1, 0},     {35, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type);
    document_.inputSetup.m_bracketType = c.type;
    auto figure = DrawSpecialFigure(document_, c.kind, {0, 0}, {300, 2000});
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->ChildCount(), 1);
    EXPECT_EQ(figures::RecordKindOf(figure->GetChild(0)), shared::FigureKind::Bezier);
    const std::vector<uint8_t> block = ParameterBlockOf(Store(), figure->GetRecord());
    ASSERT_EQ(block.size(), 48u);
    // The kind in the block does not tell an opening parenthesis from a closing one. The rotation
    // at 4 does, so a reader needs both.
    EXPECT_EQ(shared::ReadU16LE(block.data()), 32);
    EXPECT_EQ(shared::ReadI32LE(block.data() + 4), c.rotation);
    EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 1);
    // ParenthesisRatio 20: arcs 1000 of the height's 10000.
    EXPECT_EQ(shared::ReadI32LE(block.data() + 32), 0);
    // The stored share is half the ratio, since the two arcs divide it between them: 20 per cent
    // of 10000 is 2000, and 1000 goes to either arc.
    EXPECT_EQ(shared::ReadI32LE(block.data() + 36), 1000);
  }
}

TEST_F(ParenthesisFigureTest, AnOpeningParenthesisBendsRightFromAStrokeOnTheLeft) {
  auto figure = Dragged(32, {0, 0}, {300, 2000});
  const uint8_t* stroke = figure->GetChild(0);
  // The arcs take 1000 / 10000 of the height 2000, which is 200, so the stroke runs from 200 to
  // 1800 and meets them at both ends.
  EXPECT_EQ(figures::ReadRecordPoint(stroke + 16), (FDMPOINT{0, 200}));
  EXPECT_EQ(figures::ReadRecordPoint(stroke + 24), (FDMPOINT{0, 1800}));
  const ParenthesisArc upper = ParenthesisArcOf(figure->GetChild(1));
  EXPECT_EQ(upper.centre, (FDMPOINT{300, 200}));
  EXPECT_EQ(upper.rx, 300);
  EXPECT_EQ(upper.ry, 200);
  EXPECT_EQ(upper.start, 11520);  // left, towards the stroke
  EXPECT_EQ(upper.end, 17280);    // up, to the tip
  const ParenthesisArc lower = ParenthesisArcOf(figure->GetChild(2));
  EXPECT_EQ(lower.centre, (FDMPOINT{300, 1800}));
  // The lower arc starts at the tip, straight down from its centre, and ends at the left where the
  // stroke stops.
  EXPECT_EQ(lower.start, 5760);
  EXPECT_EQ(lower.end, 11520);
  // Closing: the same turned by a half turn about the frame's centre.
  auto closing = Dragged(33, {0, 0}, {300, 2000});
  // The half turn about (150, 1000) takes (0, 200) to (300, 1800). Child 1, the upper arc before
  // the turn, therefore ends up at the bottom of the page.
  EXPECT_EQ(figures::ReadRecordPoint(closing->GetChild(0) + 16), (FDMPOINT{300, 1800}));
  EXPECT_EQ(ParenthesisArcOf(closing->GetChild(1)).centre, (FDMPOINT{0, 1800}));
}

TEST_F(ParenthesisFigureTest, ArcRadiiStayWithin20And4000) {
  struct Case {
    FDMPOINT corner;
    int16_t rx, ry;
  };
  // ParenthesisRatio 20: the vertical radius a tenth of the height.
  const Case cases[] = {{{5, 1000}, 20, 100}, {{9000, 60000}, 4000, 4000}, {{300, 100}, 300, 20}};
  // The width 5 is raised to 20. The corner (9000, 60000) would give radii of 9000 and 6000, both
  // cut to 4000. The height 100 would give 10, raised to 20.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.corner);
    auto figure = Dragged(32, {0, 0}, c.corner);
    for (int16_t arc : {1, 2}) {
      EXPECT_EQ(ParenthesisArcOf(figure->GetChild(arc)).rx, c.rx);
      EXPECT_EQ(ParenthesisArcOf(figure->GetChild(arc)).ry, c.ry);
    }
  }
}

TEST_F(ParenthesisFigureTest, AFrameLowerThanTwoArcsIsStretchedUntilTheArcsMeet) {
  document_.inputSetup.m_parenthesisRatio = 100;  // arcs half the height
  auto dragged = Dragged(32, {0, 0}, {200, 30});
  // 30 x 5000 / 10000 = 15 is raised to 20; the height becomes 40.
  const uint8_t* stroke = dragged->GetChild(0);
  // Both ends of the stroke fall on y 20: the upper arc ends where the lower one begins, and the
  // stroke has no length.
  EXPECT_EQ(figures::ReadRecordPoint(stroke + 16), (FDMPOINT{0, 20}));
  EXPECT_EQ(figures::ReadRecordPoint(stroke + 24), (FDMPOINT{0, 20}));
  auto figure = DrawSpecialFigure(document_, 32, {0, 0}, {200, 30});
  ASSERT_TRUE(figure);
  // A stroke without length does not break the joining; the result is still one child, 20 + 20 =
  // 40 high.
  ASSERT_EQ(figure->ChildCount(), 1);
  const FDMRECT box = Bounds(figure->GetRecord());
  EXPECT_EQ(box.bottom - box.top, 40);
}

TEST_F(ParenthesisFigureTest, DraggingRightToLeftMovesTheFrameInsteadOfMirroring) {
  auto figure = Dragged(32, {300, 2000}, {0, 0});
  // These are the points that the drag from (0, 0) to (300, 2000) gives, so the frame is put in
  // order before the layout is made.
  EXPECT_EQ(figures::ReadRecordPoint(figure->GetChild(0) + 16), (FDMPOINT{0, 200}));
  EXPECT_EQ(ParenthesisArcOf(figure->GetChild(1)).centre, (FDMPOINT{300, 200}));
}

TEST_F(ParenthesisFigureTest, TheHandleSetsTheArcHeightAndStopsAtTheMiddle) {
  auto figure = DrawSpecialFigure(document_, 32, {0, 0}, {300, 2000});
  ASSERT_TRUE(figure);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(figure->GetShapeHandles(&handles, &count, 10), 1);
  ASSERT_EQ(count, 1);
  // The handle sits where the stroke meets the upper arc, at (0, 200), moved out to the left by
  // the 10 passed to GetShapeHandles.
  EXPECT_EQ(handles[0], (FDMPOINT{-10, 200}));
  const uint8_t* before = figure->GetChild(0);
  // Length and colour are noted before the move because the rebuilt curve must keep both; only its
  // points may change.
  const uint16_t length = shared::ReadU16LE(before + 4);
  const uint32_t colour = shared::ReadU32LE(before + 10);

  CSpecialFigureFactory factory(&document_);
  struct Case {
    FDMPOINT point;
    int32_t ratio;
  };
  // Height 500 of 2000 is a share of 2500. Height 1900 would be 9500, but beyond 5000 the arcs
  // would overlap, so it stops there.
  for (const Case& c : {Case{{-10, 500}, 2500}, Case{{-10, 1900}, 5000}}) {
    std::vector<uint8_t> record = figtest::StoredCopy(figure->GetRecord());
    ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), c.point, 0, 0), 1);
    EXPECT_EQ(shared::ReadI32LE(ParameterBlockOf(Store(), record.data()).data() + 36), c.ratio);
    auto moved = factory.CreateFromRecord(record.data());
    ASSERT_TRUE(moved);
    const uint8_t* child = moved->GetChild(0);
    EXPECT_EQ(shared::ReadU16LE(child + 4), length);
    EXPECT_EQ(shared::ReadU32LE(child + 10), colour);
    // The upper arc now reaches down to the handle: the stroke's top is
    // the curve's second anchor.
    EXPECT_EQ(figures::ReadRecordPoint(child + 18 + 8), (FDMPOINT{0, c.ratio / 5}));
  }
}

TEST_F(ParenthesisFigureTest, AClosingParenthesisKeepsItsTurnAfterAHandleMove) {
  auto figure = DrawSpecialFigure(document_, 33, {0, 0}, {300, 2000});
  ASSERT_TRUE(figure);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  CSpecialFigureFactory factory(&document_);
  ASSERT_EQ(factory.GetSpecialFigureHandles(figure->GetRecord(), &handles, &count, 0), 1);
  // This is the opening parenthesis's handle (0, 200) after the half turn about (150, 1000).
  EXPECT_EQ(handles[0], (FDMPOINT{300, 1800}));
  std::vector<uint8_t> record = figtest::StoredCopy(figure->GetRecord());
  // The point has to be turned back before it is measured: 1500 becomes 500 from the top, a share
  // of 2500. Taken as it stands it would be 7500 and stop at 5000.
  ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), {300, 1500}, 0, 0), 1);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), record.data());
  EXPECT_EQ(shared::ReadI32LE(block.data() + 4), 11520);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 36), 2500);
  const FDMRECT box = Bounds(record.data());
  // The move changes the arcs inside the frame, not the frame itself.
  EXPECT_EQ((std::array{box.left, box.top, box.right, box.bottom}), (std::array{0, 0, 300, 2000}));
}

}  // namespace
