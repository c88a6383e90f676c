// The bridge: its width from the figure it starts on, the two flared
// lines, the block with its three handles and the width handle.
#include <gtest/gtest.h>

#include "figures/BridgeFigure.h"
#include "SpecialFigureDocument.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;
using figtest::PolylinePointsOf;
using Points = std::vector<FDMPOINT>;

namespace {

// The kind handed to the drawing helper, which is also the u16 the parameter block starts with.
constexpr int kBridge = 56;

// GoogleTest builds a new fixture for each test, so the weights set on the document in one test do
// not reach the next.
class BridgeFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // The width is read back from the stored parameter block, an i32 at offset 24, so a check covers
  // what was saved with the record and not just what was drawn.
  int32_t StoredWidth(const uint8_t* record) {
    return shared::ReadI32LE(ParameterBlockOf(Store(), record).data() + 24);
  }
  figtest::SpecialFigureDocument document_;
};

// Widths here are 128 plus 40 units per millimetre of border weight. The two borders have
// different weights so that the result tells which was used: 1.0 gives 168, 2.0 gives 208.
TEST_F(BridgeFigureTest, TheWidthComesFromTheFigureUnderTheStart) {
  CBorder under;
  under.m_weight = 1.0;
  document_.figureUnderPick = &under;
  document_.commandBorder.m_weight = 2.0;
  auto bridge = DrawSpecialFigure(document_, kBridge, {0, 0}, {1000, 0});
  ASSERT_TRUE(bridge);
  EXPECT_EQ(document_.picks, (std::vector<FDMPOINT>{{0, 0}}));
  EXPECT_EQ(StoredWidth(bridge->GetRecord()), 128 + 40);

  // Nothing under the start: the bridge input's border.
  document_.figureUnderPick = nullptr;
  bridge = DrawSpecialFigure(document_, kBridge, {0, 0}, {1000, 0});
  ASSERT_TRUE(bridge);
  // The list holds both draws, so a single 227 also shows that the first draw, which found a
  // figure, did not ask for the command border.
  EXPECT_EQ(document_.commandBorderGroups, std::vector<int>{227});
  EXPECT_EQ(StoredWidth(bridge->GetRecord()), 128 + 80);
}

// Weights beyond 100 mm give the widest bridge of the thickest lines.
TEST_F(BridgeFigureTest, HugeWeightsAreHeldToTheirRanges) {
  document_.commandBorder.m_weight = 1e12;
  document_.inputSetup.m_bridgeLineWidth = 1e12;
  auto bridge = DrawSpecialFigure(document_, kBridge, {0, 0}, {10000, 0});
  ASSERT_TRUE(bridge);
  // 100 mm x 40 = 4000, plus the least width of 128.
  EXPECT_EQ(StoredWidth(bridge->GetRecord()), 4128);
  EXPECT_EQ(shared::ReadU16LE(bridge->GetChild(0) + figures::kWeightAt), 4000);
  CBorder border;
  border.m_color = CBorder::kMixedColor;
  // A negative weight is held to 0, which leaves the bare 128 as the width and, in the second
  // call, 0 as the weight of the lines.
  border.m_weight = -1e12;
  ASSERT_EQ(bridge->ChangeBorder(border, 1), 1);
  EXPECT_EQ(StoredWidth(bridge->GetRecord()), 128);
  ASSERT_EQ(bridge->ChangeBorder(border, 0), 1);
  EXPECT_EQ(shared::ReadU16LE(bridge->GetChild(0) + figures::kWeightAt), 0);
}

// A weight of 0 gives the least width, W = 128. The flare is 0.4 W = 51.2, cut to 51, so the outer
// ends lie 64 + 51 = 115 from the centre line.
TEST_F(BridgeFigureTest, TwoFlaredLinesOnEitherSide) {
  document_.commandBorder.m_weight = 0.0;  // hairlines
  document_.inputSetup.m_bridgeLineWidth = 0.5;
  auto bridge = DrawSpecialFigure(document_, kBridge, {0, 0}, {1000, 0});
  ASSERT_TRUE(bridge);
  ASSERT_EQ(bridge->ChildCount(), 2);
  // W 128: the lines 64 from the centre line, flares 51 deep and long.
  EXPECT_EQ(PolylinePointsOf(bridge->GetChild(0)),
            (Points{{0, 115}, {51, 64}, {949, 64}, {1000, 115}}));
  EXPECT_EQ(PolylinePointsOf(bridge->GetChild(1)),
            (Points{{0, -115}, {51, -64}, {949, -64}, {1000, -115}}));
  EXPECT_EQ(shared::ReadU16LE(bridge->GetChild(0) + figures::kWeightAt), 20);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), bridge->GetRecord());
  ASSERT_EQ(block.size(), 64u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 56);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 3);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(bridge->GetShapeHandles(&handles, &count, 0), 1);
  // The width handle comes back at y 63: 179 x 10000 / 230 is cut to 7782, and 230 x 7782 / 10000
  // to 178, counted from -115.
  ASSERT_EQ(count, 3);
  // Kept in 1/10000 of the frame (-115 to 115 high), which loses a unit
  // of the width handle's 64.
  EXPECT_EQ(handles[0], (FDMPOINT{500, -115 + 230 * ((64 + 115) * 10000 / 230) / 10000}));
  EXPECT_EQ(handles[1], (FDMPOINT{0, 0}));
  EXPECT_EQ(handles[2], (FDMPOINT{1000, 0}));
}

// Two runs of 51 would overlap in a length of 100, so each is cut to half the length and the inner
// points of a side coincide at x 50. The distance of 64 from the centre line is unaffected.
TEST_F(BridgeFigureTest, AShortBridgesFlaresMeetInTheMiddle) {
  // 0.8 W = 102.4: a bridge 100 long has flare runs of 50.
  document_.commandBorder.m_weight = 0.0;  // hairlines
  auto bridge = DrawSpecialFigure(document_, kBridge, {0, 0}, {100, 0});
  ASSERT_TRUE(bridge);
  const Points side = PolylinePointsOf(bridge->GetChild(0));
  EXPECT_EQ(side[1], (FDMPOINT{50, 64}));
  EXPECT_EQ(side[2], (FDMPOINT{50, 64}));
}

// The bridge starts 128 + 5 x 40 = 328 wide, a width none of the cases gives, so each has to come
// from the drag. The point at y -250 gives 2 x 250 = 500: the side does not matter, nor does the
// position along the bridge.
TEST_F(BridgeFigureTest, TheWidthHandleSetsTwiceItsDistanceFromTheCentreLine) {
  document_.commandBorder.m_weight = 5.0;
  auto bridge = DrawSpecialFigure(document_, kBridge, {0, 0}, {1000, 0});
  ASSERT_TRUE(bridge);
  CSpecialFigureFactory factory(&document_);
  struct Case {
    FDMPOINT point;
    int32_t width;
  };
  // Onto the centre line: 0, raised to 128. Past 4128 it stops there.
  for (const Case& c : {Case{{500, 0}, 128}, Case{{300, -250}, 500}, Case{{0, 3000}, 4128}}) {
    // Each drag works on its own copy, so every case starts from the same 328-wide bridge.
    std::vector<uint8_t> record = figtest::StoredCopy(bridge->GetRecord());
    ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), c.point, 0, 0), 1);
    EXPECT_EQ(StoredWidth(record.data()), c.width) << c.point;
    auto moved = factory.CreateFromRecord(record.data());
    const Points side = PolylinePointsOf(moved->GetChild(0));
    // The first line stays on the positive side even when the handle was dragged to the negative
    // one.
    EXPECT_EQ(side[1].y, c.width / 2) << c.point;
  }
  // An end handle keeps the width.
  std::vector<uint8_t> record = figtest::StoredCopy(bridge->GetRecord());
  ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), {1000, 1000}, 2, 0), 1);
  EXPECT_EQ(StoredWidth(record.data()), 328);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(factory.GetSpecialFigureHandles(record.data(), &handles, &count, 0), 1);
  // The handles are kept as shares of the frame, so the end may come back a unit off the point it
  // was dragged to.
  EXPECT_NEAR(handles[2].x, 1000, 1);
  EXPECT_NEAR(handles[2].y, 1000, 1);
}

// The second argument of ChangeBorder picks what the weight applies to: 1 sets the bridge's width,
// 0 the weight of its two lines. GetBorder reports the first, (168 - 128) / 40 = 1.0, and
// GetLineWeight the second.
TEST_F(BridgeFigureTest, TheBridgesWeightIsItsWidthOverTheLeast) {
  document_.commandBorder.m_weight = 1.0;
  auto bridge = DrawSpecialFigure(document_, kBridge, {0, 0}, {1000, 0});
  ASSERT_TRUE(bridge);
  CBorder border;
  int present = 0;
  ASSERT_TRUE(bridge->GetBorder(&border, &present));
  EXPECT_DOUBLE_EQ(border.m_weight, 1.0);
  EXPECT_DOUBLE_EQ(bridge->GetLineWeight(), 0.0);
  border.m_color = 0x0000FF;
  border.m_weight = 2.0;
  ASSERT_EQ(bridge->ChangeBorder(border, 1), 1);
  EXPECT_EQ(StoredWidth(bridge->GetRecord()), 208);
  EXPECT_EQ(shared::ReadU32LE(bridge->GetChild(1) + figures::kColourAt), 0x0000FFu);
  ASSERT_EQ(bridge->ChangeBorder(border, 0), 1);
  EXPECT_DOUBLE_EQ(bridge->GetLineWeight(), 2.0);
  // Still 128 + 2 x 40 from the call before: thicker lines do not widen the bridge.
  EXPECT_EQ(StoredWidth(bridge->GetRecord()), 208);
}

}  // namespace
