// The single square bracket: its orientations, the block that always says
// kind 40, and the corner handle.
#include <gtest/gtest.h>

#include "SpecialFigureDocument.h"
#include "figures/SquareBracketFigure.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;
using figtest::PolylinePointsOf;
using Points = std::vector<FDMPOINT>;

namespace {

class SquareBracketFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }

  figtest::SpecialFigureDocument document_;
};

TEST_F(SquareBracketFigureTest, OrientationsAndTheirStoredBlocks) {
  // One bracket drawn in the same 200 by 1000 frame: its kind, the type set in the input setup,
  // and the rotation and points expected from them.
  struct Case {
    int kind;
    int16_t type;
    // In store units, 5760 to the quarter turn, so the four orientations are 0, 5760, 11520 and
    // 17280.
    int32_t rotation;
    Points points;
  };
  // The corner cut is 500 / 10000 of the length of the back. Upright that is 50 of 1000; lying on
  // its side the back is only 200 long, so the cut is 10.
  const Case cases[] = {
      {40, 1, 0, {{200, 0}, {0, 50}, {0, 950}, {200, 1000}}},
      // Closing: the back on the right.
      {41, 1, 11520, {{0, 1000}, {200, 950}, {200, 50}, {0, 0}}},
      // Lying on its side: the back at the top, open downward.
      {40, 2, 5760, {{200, 1000}, {190, 0}, {10, 0}, {0, 1000}}},
      {41, 2, 17280, {{0, 0}, {10, 1000}, {190, 1000}, {200, 0}}},
      {42, 1, 0, {{200, 0}, {0, 50}, {0, 950}, {200, 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type);
    // The type has to be in the setup before the figure is drawn.
    document_.inputSetup.m_bracketType = c.type;
    auto bracket = DrawSpecialFigure(document_, c.kind, {0, 0}, {200, 1000});
    ASSERT_TRUE(bracket);
    const uint8_t* child = bracket->GetChild(0);
    EXPECT_EQ(PolylinePointsOf(child), c.points);
    EXPECT_EQ(shared::ReadU16LE(child + 4), 50);
    // The shift binds tighter than the mask, so this reads bits 10 and 11 of the word; 1 there
    // would mean closed.
    EXPECT_EQ(shared::ReadU16LE(child + 6) >> 10 & 3, 0);  // open
    const std::vector<uint8_t> block = ParameterBlockOf(Store(), bracket->GetRecord());
    ASSERT_EQ(block.size(), 48u);
    // Kinds 41 and 42 are stored as 40 too, so the rotation is what tells a closing bracket from
    // an opening one.
    EXPECT_EQ(shared::ReadU16LE(block.data()), 40);
    EXPECT_EQ(shared::ReadI32LE(block.data() + 4), c.rotation);
    EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 1);
    EXPECT_EQ(shared::ReadI32LE(block.data() + 32), 0);
    EXPECT_EQ(shared::ReadI32LE(block.data() + 36), 500);
  }
}

TEST_F(SquareBracketFigureTest, TheHandleSitsOutsideTheBackAndCannotPassTheMiddle) {
  auto bracket = DrawSpecialFigure(document_, 40, {0, 0}, {200, 1000});
  ASSERT_TRUE(bracket);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(bracket->GetShapeHandles(&handles, &count, 10), 1);
  // The 10 passed in moves the handle that far out from the back at x 0, level with the corner at
  // y 50.
  EXPECT_EQ(handles[0], (FDMPOINT{-10, 50}));

  // The move rewrites the record it is given, so it works on a copy and the figure is then created
  // anew from that copy.
  std::vector<uint8_t> record = figtest::StoredCopy(bracket->GetRecord());
  CSpecialFigureFactory factory(&document_);
  ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), {-10, 800}, 0, 0), 1);
  auto moved = factory.CreateFromRecord(record.data());
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->GetRuntimeClass()->m_lpszClassName, std::string("CSquareBracketFigure"));
  // A drag to y 800 is held at the middle, 500, which is stored as 5000. The two corners then
  // coincide, but the polyline still has four points.
  const Points angle = {{200, 0}, {0, 500}, {0, 500}, {200, 1000}};
  EXPECT_EQ(PolylinePointsOf(moved->GetChild(0)), angle);
  EXPECT_EQ(shared::ReadI32LE(ParameterBlockOf(Store(), record.data()).data() + 36), 5000);
}

TEST_F(SquareBracketFigureTest, AStoredClosingBracketTurnsBackAfterAHandleMove) {
  auto bracket = DrawSpecialFigure(document_, 41, {0, 0}, {200, 1000});
  ASSERT_TRUE(bracket);
  std::vector<uint8_t> record = figtest::StoredCopy(bracket->GetRecord());
  // The closing bracket's lower corner handle, dragged up on the screen,
  // cuts deeper into the corners.
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {210, 800}, 0, 0),
      1);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), record.data());
  // The rotation has to survive the move, since without it the block would describe an opening
  // bracket.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 4), 11520);
  // The handle is measured after turning back by half a turn: y 800 becomes 1000 - 800 = 200,
  // which is 2000 / 10000 of the height.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 36), 2000);
  auto moved = CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  const Points expected = {{0, 1000}, {200, 800}, {200, 200}, {0, 0}};
  EXPECT_EQ(PolylinePointsOf(moved->GetChild(0)), expected);
}

TEST_F(SquareBracketFigureTest, ZeroRatioGivesSquareCorners) {
  // With no cut the two back corners fall on the frame's own corners, again as four points.
  document_.inputSetup.m_bracketRatio = 0;
  auto bracket = DrawSpecialFigure(document_, 40, {0, 0}, {200, 1000});
  ASSERT_TRUE(bracket);
  const Points expected = {{200, 0}, {0, 0}, {0, 1000}, {200, 1000}};
  EXPECT_EQ(PolylinePointsOf(bracket->GetChild(0)), expected);
}

}  // namespace
