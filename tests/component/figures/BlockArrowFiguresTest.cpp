// The block arrows: the canonical shape turned to each kind's direction,
// the block, and the handle moves on the unrotated figure.
#include <gtest/gtest.h>

#include "figures/BlockArrowFigures.h"
#include "SpecialFigureDocument.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;
using figtest::PolylinePointsOf;
using Points = std::vector<FDMPOINT>;

namespace {

class BlockArrowFiguresTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // Reads the outline from child 0, so it fits figures whose first child is a polyline. Point 0 is
  // the tip.
  Points PointsOf(CSpecialFigure& figure) { return PolylinePointsOf(figure.GetChild(0)); }

  // GoogleTest builds a new fixture for every test, so an inputSetup value changed in one test
  // does not carry over into the next.
  figtest::SpecialFigureDocument document_;
};

TEST_F(BlockArrowFiguresTest, ARightArrowWithTheDefaults) {
  auto arrow = DrawSpecialFigure(document_, 17, {0, 0}, {1000, 400});
  ASSERT_TRUE(arrow);
  // Walks from the tip to one head corner, in to the shaft, round the tail, out to the other head
  // corner and back to the tip. Indices 1 and 6 are therefore the head corners, 2 to 5 the shaft,
  // and the last point repeats the first to close the outline.
  const Points expected = {{1000, 200}, {500, 400}, {500, 300}, {0, 300},
                           {0, 100},    {500, 100}, {500, 0},   {1000, 200}};
  EXPECT_EQ(PointsOf(*arrow), expected);
  // Eight points give 82 here and the double arrow's eleven give 106: 18 bytes plus 8 for each
  // point.
  EXPECT_EQ(shared::ReadU16LE(arrow->GetChild(0) + 4), 82);

  const std::vector<uint8_t> block = ParameterBlockOf(Store(), arrow->GetRecord());
  ASSERT_EQ(block.size(), 56u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 17);
  // The turn from the canonical left arrow, at 64 units to the degree: 180 x 64 = 11520. The up
  // arrow below stores 90 x 64 = 5760.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 4), 11520);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 0);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 2);
  // From here come two x, y pairs in ten-thousandths of the unturned frame. The head handle is at
  // (5000, 0), its base 500 of 1000 along; the shaft handle is at (10000, 2500), 100 of 400 down.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 32), 5000);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 36), 0);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 40), 10000);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 44), 2500);
}

TEST_F(BlockArrowFiguresTest, EachKindPointsItsTipToItsSide) {
  struct Case {
    int kind;
    FDMPOINT tip;
  };
  // The square frame puts the middle at 500 on both axes, so a quarter turn cannot hide a swapped
  // width and height.
  const Case cases[] = {{17, {1000, 500}}, {18, {0, 500}}, {19, {500, 0}}, {20, {500, 1000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto arrow = DrawSpecialFigure(document_, c.kind, {0, 0}, {1000, 1000});
    ASSERT_TRUE(arrow);
    EXPECT_EQ(PointsOf(*arrow)[0], c.tip);
  }
}

TEST_F(BlockArrowFiguresTest, HandlesOfATurnedArrowFollowItsDirection) {
  auto arrow = DrawSpecialFigure(document_, 17, {0, 0}, {1000, 400});
  ASSERT_TRUE(arrow);
  std::vector<uint8_t> record = figtest::StoredCopy(arrow->GetRecord());
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  CSpecialFigureFactory factory(&document_);
  ASSERT_EQ(factory.GetSpecialFigureHandles(record.data(), &handles, &count, 10), 1);
  ASSERT_EQ(count, 2);
  // On the canonical left arrow the head handle sits above its base and the
  // shaft handle beyond the tail; turned a half turn, below and left.
  EXPECT_EQ(handles[0], (FDMPOINT{500, 410}));
  EXPECT_EQ(handles[1], (FDMPOINT{-10, 300}));
}

TEST_F(BlockArrowFiguresTest, AnUpArrowKeepsItsDirectionThroughAHandleMove) {
  auto arrow = DrawSpecialFigure(document_, 19, {0, 0}, {400, 1000});
  ASSERT_TRUE(arrow);
  EXPECT_EQ(PointsOf(*arrow)[0], (FDMPOINT{200, 0}));
  std::vector<uint8_t> record = figtest::StoredCopy(arrow->GetRecord());
  // The head's base moves from y 500 up to y 300.
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {0, 300}, 0, 0), 1);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), record.data());
  EXPECT_EQ(shared::ReadI32LE(block.data() + 4), 5760);
  // 300 of the 1000 height. The head length is stored along the arrow's own axis, so a vertical
  // drag changes the x share at offset 32, and the turn at offset 4 stays as it was.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 32), 3000);
  auto moved = CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  const Points points = PointsOf(*moved);
  EXPECT_EQ(points[0], (FDMPOINT{200, 0}));
  EXPECT_EQ(points[1].y, 300);
  EXPECT_EQ(points[6].y, 300);
}

TEST_F(BlockArrowFiguresTest, TheShaftHandleOfALeftArrowStopsAtTheMiddle) {
  auto arrow = DrawSpecialFigure(document_, 18, {0, 0}, {1000, 400});
  ASSERT_TRUE(arrow);
  std::vector<uint8_t> record = figtest::StoredCopy(arrow->GetRecord());
  // The drop at 350 lies past the centre line at 200. The share is held at 5000 of 10000, so all
  // four shaft points fall on that line and the shaft has no thickness.
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {1000, 350}, 1, 0),
      1);
  auto moved = CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  const Points points = PointsOf(*moved);
  for (const int i : {2, 3, 4, 5}) EXPECT_EQ(points[i].y, 200) << i;
  EXPECT_EQ(shared::ReadI32LE(ParameterBlockOf(Store(), record.data()).data() + 44), 5000);

  // Moves the same record again, starting from the collapsed shaft, to show that the limit can be
  // left. The lower edge mirrors the upper one: 400 - 40 = 360.
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {1000, 40}, 1, 0),
      1);
  moved = CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  EXPECT_EQ(PointsOf(*moved)[2].y, 40);
  EXPECT_EQ(PointsOf(*moved)[5].y, 360);
}

TEST_F(BlockArrowFiguresTest, DoubleArrowHeadsMeetInTheMiddleAtOneHundredPercent) {
  // Has to be set before the figure is drawn. At 100 each head takes half the width, so both bases
  // and both shaft ends share x 500. With the defaults the left base is at 250.
  document_.inputSetup.m_spArrowLength = 100;
  auto arrow = DrawSpecialFigure(document_, 21, {0, 0}, {1000, 400});
  ASSERT_TRUE(arrow);
  const Points points = PointsOf(*arrow);
  ASSERT_EQ(points.size(), 11u);
  EXPECT_EQ(shared::ReadU16LE(arrow->GetChild(0) + 4), 106);
  for (const int i : {1, 2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(points[i].x, 500) << i;
  EXPECT_EQ(points[5], (FDMPOINT{1000, 200}));
  EXPECT_EQ(shared::ReadI32LE(ParameterBlockOf(Store(), arrow->GetRecord()).data() + 40), 5000);
}

// One handle sets both heads. Dropped at 800 it stops at the middle, 500, where the heads meet;
// dropped at 100 it puts the left base at 100 and the right one at 1000 - 100 = 900.
TEST_F(BlockArrowFiguresTest, TheDoubleArrowsHeadHandleMirrorsBothHeads) {
  auto arrow = DrawSpecialFigure(document_, 21, {0, 0}, {1000, 400});
  ASSERT_TRUE(arrow);
  EXPECT_EQ(PointsOf(*arrow)[1].x, 250);
  std::vector<uint8_t> record = figtest::StoredCopy(arrow->GetRecord());
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {800, 0}, 0, 0), 1);
  auto moved = CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  const Points points = PointsOf(*moved);
  EXPECT_EQ(points[1].x, 500);
  EXPECT_EQ(points[3].x, 500);
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {100, 0}, 0, 0), 1);
  moved = CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  EXPECT_EQ(PointsOf(*moved)[9].x, 100);
  EXPECT_EQ(PointsOf(*moved)[7].x, 900);
}

}  // namespace
