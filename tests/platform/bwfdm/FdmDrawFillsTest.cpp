// Drawing of fills: patterns, transparency, fill styles, user patterns and
// gradations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ViewTestSupport.h"

namespace fdmviewtest {

namespace {

constexpr uint16_t kTransparent = 0x0001;
constexpr uint16_t kFillStyle2 = 0x0002;
constexpr uint16_t kGradation = 0x0004;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kGrey = 0x808080;

// The largest difference of one channel between two colours.
int ChannelDistance(COLORREF a, COLORREF b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return d;
}

// An outline without a visible line, as fills without a frame carry.
class FdmDrawFills : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    MakeSurface(200, 200, kGrey);
    Place(-100, -100);
  }
  COLORREF AtDoc(int x, int y) {
    return surface_->At(FdmMapX(store_, view_, x), FdmMapY(store_, view_, y));
  }
};

TEST_F(FdmDrawFills, Pattern1PaintsTheFillColourAndPattern2TheSecond) {
  for (uint8_t index : {0, 1}) {
    SCOPED_TRACE(index + 1);
    MakeSurface(200, 200, kGrey);
    Rec fill = Fill({Unframed(Square(0, 0, 1000, 1000))}, FillSetup{index, 0, 0, kRed, kBlue, {}});
    ASSERT_EQ(Draw(Refreshed(fill)), 1);
    EXPECT_EQ(AtDoc(500, 500), index == 0 ? kRed : kBlue);
    EXPECT_EQ(AtDoc(1500, 500), kGrey);
  }
}

// Stock pattern 15: horizontal lines 8 dots apart, its first row set.
TEST_F(FdmDrawFills, ATransparentHatchLeavesTheBackgroundBetweenItsLines) {
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    MakeSurface(200, 200, kGrey);
    FillSetup setup{14, uint16_t(transparent ? kTransparent : 0), 0, kRed, kBlue, {}};
    ASSERT_EQ(Draw(Refreshed(Fill({Unframed(Square(0, 0, 1000, 1000))}, setup))), 1);
    int left = FdmMapX(store_, view_, 0), top = FdmMapY(store_, view_, 0);
    for (int row = 0; row < 16; ++row) {
      COLORREF expected = row % 8 == 0 ? kRed : transparent ? kGrey : kBlue;
      EXPECT_EQ(surface_->At(left + 5, top + row), expected) << row;
    }
  }
}

TEST_F(FdmDrawFills, UserBlockOfAlternateRowsGivesOnePixelStripesAtZoom1000) {
  FillSetup setup{0,    0,     0,
                  kRed, kBlue, {UserBlock8({0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00})}};
  ASSERT_EQ(Draw(Refreshed(Fill({Unframed(Square(0, 0, 1000, 1000))}, setup))), 1);
  int left = FdmMapX(store_, view_, 0), top = FdmMapY(store_, view_, 0);
  for (int row = 0; row < 20; ++row) {
    for (int column : {0, 3, 17, 40}) {
      EXPECT_EQ(surface_->At(left + column, top + row), row % 2 == 0 ? kRed : kBlue)
          << column << ", " << row;
    }
  }
  // At zoom 2000 each dot is two pixels.
  MakeSurface(200, 200, kGrey);
  Place(-100, -100, 2000);
  ASSERT_EQ(Draw(Refreshed(Fill({Unframed(Square(0, 0, 1000, 1000))}, setup))), 1);
  left = FdmMapX(store_, view_, 0);
  top = FdmMapY(store_, view_, 0);
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(surface_->At(left + 1, top + row), (row / 2) % 2 == 0 ? kRed : kBlue) << row;
  }
}

// At zoom 2000 eight dots of a 1:1 pattern span 16 pixels: a 16-dot block
// is drawn dot for pixel, before an 8-dot block of 2-pixel dots.
TEST_F(FdmDrawFills, UserPatternsTakeTheBlockThatFitsTheZoom) {
  std::vector<uint8_t> block16{16, 16};
  for (int row = 0; row < 16; ++row) {
    uint8_t bits = row % 4 == 0 ? 0xFF : 0x00;  // a set row every fourth
    block16.push_back(bits);
    block16.push_back(bits);
  }
  FillSetup setup{0,     0,
                  0,     kRed,
                  kBlue, {UserBlock8({0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}), block16}};
  for (int zoom : {1000, 2000}) {
    SCOPED_TRACE(zoom);
    MakeSurface(200, 200, kGrey);
    Place(-100, -100, zoom);
    ASSERT_EQ(Draw(Refreshed(Fill({Unframed(Square(0, 0, 1000, 1000))}, setup))), 1);
    int left = FdmMapX(store_, view_, 0), top = FdmMapY(store_, view_, 0);
    for (int row = 0; row < 8; ++row) {
      bool set = zoom == 1000 ? row % 2 == 0 : row % 4 == 0;
      EXPECT_EQ(surface_->At(left + 2, top + row), set ? kRed : kBlue) << row;
    }
  }
}

// Blocks that do not lie within the record leave the inside unpainted;
// the outline still draws.
TEST_F(FdmDrawFills, BlocksOutsideTheRecordPaintNothing) {
  struct Case {
    const char* what;
    uint16_t flags;
    std::vector<uint8_t> block;
    int offsetChange;  // moves the block's table entry
  };
  const Case cases[] = {
      {"pattern block past the end", 0, UserBlock8({0xFF}), 200},
      {"pattern block inside the table", 0, UserBlock8({0xFF}), -60},
      {"pattern of a width no block has", 0, {12, 12, 0xFF, 0xFF}, 0},
      {"gradation block cut short", kGradation, {1, 0, 32, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeSurface(200, 200, kGrey);
    Rec outline = Styled(Square(0, 0, 1000, 1000), 0x0400, 0, kYellow);
    Rec fill = Refreshed(Fill({outline}, FillSetup{0, c.flags, 34, kRed, kBlue, {c.block}}));
    int entry = 44 + 2;
    fill.U16(entry, static_cast<uint16_t>(fill.ReadU16LE(entry) + c.offsetChange));
    ASSERT_EQ(Draw(fill), 1);
    EXPECT_EQ(surface_->Count(kRed) + surface_->Count(kBlue), 0);
    EXPECT_EQ(AtDoc(0, 500), kYellow);
  }
}

TEST_F(FdmDrawFills, OverlapIsLeftOutWithFillStyle1AndFilledWithFillStyle2) {
  for (uint16_t flags : {uint16_t(0), kFillStyle2}) {
    SCOPED_TRACE(flags);
    MakeSurface(200, 200, kGrey);
    Rec fill = Fill({Unframed(Square(0, 0, 1000, 1000)), Unframed(Square(500, 500, 1500, 1500))},
                    FillSetup{0, flags, 0, kRed, kBlue, {}});
    ASSERT_EQ(Draw(Refreshed(fill)), 1);
    EXPECT_EQ(AtDoc(250, 250), kRed);
    EXPECT_EQ(AtDoc(1250, 1250), kRed);
    EXPECT_EQ(AtDoc(750, 750), flags ? kRed : kGrey);
  }
}

TEST_F(FdmDrawFills, OutlinesDrawWithTheirOwnLinesOverTheInside) {
  Rec outline = Styled(Square(0, 0, 1000, 1000), 0x0400, 40, kYellow);
  ASSERT_EQ(Draw(Refreshed(Fill({outline}, FillSetup{0, 0, 0, kRed, kBlue, {}}))), 1);
  EXPECT_EQ(AtDoc(0, 500), kYellow);
  EXPECT_EQ(AtDoc(500, 500), kRed);
  // Draw quality 2 leaves the inside out and keeps the outline.
  MakeSurface(200, 200, kGrey);
  ASSERT_EQ(FdmSetViewMode(store_, view_, 49), 1);
  ASSERT_EQ(Draw(Refreshed(Fill({outline}, FillSetup{0, 0, 0, kRed, kBlue, {}}))), 1);
  EXPECT_EQ(AtDoc(0, 500), kYellow);
  EXPECT_EQ(AtDoc(500, 500), kGrey);
}

class FdmGradations : public FdmDrawFills {
 protected:
  void SetUp() override {
    FdmDrawFills::SetUp();
    MakeSurface(260, 200, kGrey);
    Place(-100, -100);
  }
  // A 2000 x 1000 fill of a gradation from black to white.
  Rec GradationFill(uint8_t code, std::vector<std::vector<uint8_t>> blocks) {
    FillSetup setup{0, kGradation, code, kBlack, kWhite, std::move(blocks)};
    return Refreshed(Fill({Unframed(Square(0, 0, 2000, 1000))}, setup));
  }
  // One step of a gradation whose axis is the length: the colour change
  // from one pixel to the next.
  int Step(int units) { return 255 / std::max(1, FdmDocToDeviceLengthX(store_, view_, units)) + 1; }
};

TEST_F(FdmGradations, LinearRunsFromTheFirstColourAtItsStartToTheSecondAtItsEnd) {
  ASSERT_EQ(Draw(GradationFill(34, {GradationBlock(0, 500, 2000, 500, {})})), 1);
  EXPECT_LE(ChannelDistance(AtDoc(0, 500), kBlack), Step(2000));
  EXPECT_LE(ChannelDistance(AtDoc(2000 - 10, 500), kWhite), Step(2000));
  EXPECT_LE(ChannelDistance(AtDoc(1000, 500), RGB(127, 127, 127)), Step(2000));
  // Bands lie across the axis.
  EXPECT_EQ(AtDoc(1000, 100), AtDoc(1000, 900));
}

TEST_F(FdmGradations, ATransitionStopPutsItsColourAtItsPercentOfTheAxis) {
  ASSERT_EQ(Draw(GradationFill(34, {GradationBlock(0, 500, 2000, 500, {{50, kGreen}})})), 1);
  EXPECT_LE(ChannelDistance(AtDoc(1000, 500), kGreen), Step(2000));
  EXPECT_LE(ChannelDistance(AtDoc(0, 500), kBlack), Step(2000));
  // Half way to the stop: half of the stop's green.
  EXPECT_LE(ChannelDistance(AtDoc(500, 500), RGB(0, 127, 0)), Step(2000));
}

// Each shape has the first colour at its start point and the second at its
// axis end.
TEST_F(FdmGradations, EveryShapeRunsFromItsStartToItsAxisEnd) {
  struct Case {
    const char* shape;
    uint8_t code;
    int sx, sy, ex, ey;  // axis, relative to the bounding rectangle
    int px, py;          // a point that tells the shape
    double at;           // its place between the colours
  };
  const Case cases[] = {
      {"linear", 34, 1000, 500, 2000, 500, 1500, 100, 0.5},
      {"radial", 40, 1000, 500, 500, 0, 1500, 500, 500 / 707.1},
      {"box", 42, 1000, 500, 1500, 0, 1250, 750, 0.5},
      {"ellipse", 40, 1000, 500, 2000, 1000, 1707, 500, 0.5},
      {"rectangle", 36, 1000, 500, 2000, 1000, 1500, 500, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    MakeSurface(260, 200, kGrey);
    ASSERT_EQ(Draw(GradationFill(c.code, {GradationBlock(c.sx, c.sy, c.ex, c.ey, {})})), 1);
    EXPECT_LE(ChannelDistance(AtDoc(c.sx, c.sy), kBlack), Step(1000));
    // The end, or a point a few pixels inside the fill for ends on its edge.
    int ex = std::min(c.ex, 1970), ey = std::clamp(c.ey, 30, 970);
    EXPECT_LE(ChannelDistance(AtDoc(ex, ey), kWhite), 3 * Step(500));
    int grey = static_cast<int>(c.at * 255);
    EXPECT_LE(ChannelDistance(AtDoc(c.px, c.py), RGB(grey, grey, grey)), 2 * Step(500));
  }
}

// Old code 0x90: a rectangle gradation centred on the fill, the corners in
// the second colour; 0x88: linear, centred, horizontal, mirrored.
TEST_F(FdmGradations, OldCodesWithoutABlockTakeTheirTypeCentreAndAngle) {
  ASSERT_EQ(Draw(GradationFill(0x90, {})), 1);
  EXPECT_LE(ChannelDistance(AtDoc(1000, 500), kBlack), Step(1000));
  EXPECT_LE(ChannelDistance(AtDoc(10, 10), kWhite), 2 * Step(500));
  // Half way out along either axis: half way between the colours.
  EXPECT_LE(ChannelDistance(AtDoc(500, 500), AtDoc(1000, 250)), Step(500));
  EXPECT_LE(ChannelDistance(AtDoc(500, 500), RGB(127, 127, 127)), Step(500));
  MakeSurface(260, 200, kGrey);
  ASSERT_EQ(Draw(GradationFill(0x88, {})), 1);
  EXPECT_LE(ChannelDistance(AtDoc(1000, 500), kBlack), Step(1000));
  EXPECT_LE(ChannelDistance(AtDoc(500, 200), AtDoc(1500, 800)), Step(1000));
  EXPECT_LE(ChannelDistance(AtDoc(10, 500), kWhite), 2 * Step(1000));
}

}  // namespace

}  // namespace fdmviewtest
