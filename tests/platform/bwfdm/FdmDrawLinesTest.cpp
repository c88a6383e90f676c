// Drawing of lines, arcs, curves, dots and arrowheads, planes, clips and
// view modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ViewTestSupport.h"

namespace fdmviewtest {

namespace {

// Runs of equal colours along row y from x = from (exclusive end to).
std::vector<std::pair<COLORREF, int>> RowRuns(const Surface& s, int y, int from, int to) {
  std::vector<std::pair<COLORREF, int>> runs;
  std::vector<COLORREF> pixels = s.Pixels();
  for (int x = from; x < to; ++x) {
    COLORREF c = pixels[static_cast<size_t>(y) * s.width() + x];
    if (runs.empty() || runs.back().first != c) runs.push_back({c, 0});
    ++runs.back().second;
  }
  return runs;
}

// The lengths of the runs of a dashed line: drawn, left out, drawn, ...
// without the last (cut short) run.
std::vector<int> DashLengths(const Surface& s, COLORREF ink, int y) {
  RECT box = s.BoundsOf(ink);
  std::vector<int> lengths;
  for (auto [colour, length] : RowRuns(s, y, box.left, box.right)) lengths.push_back(length);
  if (!lengths.empty()) lengths.pop_back();
  return lengths;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

class FdmDrawLines : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    MakeSurface(480, 120);
    Place(-400, -300);
  }
  int Px(int units) { return FdmDocToDeviceLengthX(store_, view_, units); }
};

TEST_F(FdmDrawLines, WeightIsADocumentLengthAtTheZoomAndZeroIsOnePixel) {
  ASSERT_EQ(Draw(Styled(fdmtest::Line(0, 0, 4000, 0), 0, 40, kRed)), 1);
  RECT stroke = surface_->BoundsOf(kRed);
  EXPECT_NEAR(Width(stroke), 378, 1);
  EXPECT_NEAR(Height(stroke), 4, 1);
  EXPECT_EQ(surface_->Count(kRed), Width(stroke) * Height(stroke));  // solid
  EXPECT_EQ(stroke.left, FdmMapX(store_, view_, 0));

  MakeSurface(480, 120);
  ASSERT_EQ(Draw(Styled(fdmtest::Line(0, 0, 4000, 0), 0, 0, kRed)), 1);
  RECT hair = surface_->BoundsOf(kRed);
  EXPECT_EQ(Height(hair), 1);
  EXPECT_EQ(Width(hair), Px(4000));
  EXPECT_EQ(hair.top, FdmMapY(store_, view_, 0));
}

// Styles 2 to 5 in cells as long as the line is wide: at weight 0 a cell
// is a pixel.
TEST_F(FdmDrawLines, LineStylesDrawTheirDashCycles) {
  struct Case {
    uint16_t styleBits;
    std::vector<int> cycle;
  };
  const Case cases[] = {
      {1, {8, 4}},
      {2, {2, 2}},
      {3, {8, 3, 2, 3}},
      {4, {8, 3, 2, 3, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.styleBits + 1);
    MakeSurface(480, 120);
    ASSERT_EQ(Draw(Styled(fdmtest::Line(0, 0, 4000, 0), c.styleBits, 0, kRed)), 1);
    std::vector<int> lengths = DashLengths(*surface_, kRed, FdmMapY(store_, view_, 0));
    ASSERT_GE(lengths.size(), 2 * c.cycle.size());
    for (size_t i = 0; i < lengths.size(); ++i)
      EXPECT_EQ(lengths[i], c.cycle[i % c.cycle.size()]) << i;
  }
}

// Flat ends stop at the end points; mitred corners fill the outer corner.
TEST_F(FdmDrawLines, WideLinesHaveFlatEndsAndMitredCorners) {
  ASSERT_EQ(Draw(Styled(Square(0, 0, 2000, 800), 0x0400, 80, kRed)), 1);
  int width = Px(80);
  int left = FdmMapX(store_, view_, 0), top = FdmMapY(store_, view_, 0);
  EXPECT_EQ(surface_->At(left - width / 2, top - width / 2), kRed);
  EXPECT_EQ(surface_->At(left - width / 2 - 1, top - width / 2 - 1), kWhite);
  MakeSurface(480, 120);
  ASSERT_EQ(Draw(Styled(fdmtest::Line(0, 0, 2000, 0), 0, 80, kRed)), 1);
  RECT stroke = surface_->BoundsOf(kRed);
  EXPECT_EQ(stroke.left, FdmMapX(store_, view_, 0));
  EXPECT_EQ(stroke.right, FdmMapX(store_, view_, 2000));
}

TEST_F(FdmDrawLines, WideDashedLinesShowTheirGaps) {
  ASSERT_EQ(Draw(Styled(fdmtest::Line(0, 0, 4000, 0), 1, 40, kRed)), 1);
  RECT stroke = surface_->BoundsOf(kRed);
  int width = Height(stroke);
  int middle = (stroke.top + stroke.bottom) / 2;
  std::vector<int> lengths = DashLengths(*surface_, kRed, middle);
  ASSERT_GE(lengths.size(), 4u);
  for (size_t i = 0; i < lengths.size(); ++i) {
    EXPECT_NEAR(lengths[i], (i % 2 == 0 ? 8 : 4) * width, 1) << i;
  }
}

TEST_F(FdmDrawLines, UserLineStylesDrawOneCellPerPatternBit) {
  for (uint16_t weight : {0, 32}) {
    SCOPED_TRACE(weight);
    MakeSurface(480, 120);
    Rec line = WithUserStyle(Styled(fdmtest::Line(0, 0, 4000, 0), 0, weight, kRed), 8, {0xF0});
    ASSERT_EQ(Draw(line), 1);
    RECT stroke = surface_->BoundsOf(kRed);
    int cell = Height(stroke);
    std::vector<int> lengths = DashLengths(*surface_, kRed, (stroke.top + stroke.bottom) / 2);
    ASSERT_GE(lengths.size(), 4u);
    for (int length : lengths) EXPECT_NEAR(length, 4 * cell, 1);
  }
  // A first cell left out: the line starts with a gap.
  MakeSurface(480, 120);
  ASSERT_EQ(Draw(WithUserStyle(Styled(fdmtest::Line(0, 0, 4000, 0), 0, 0, kRed), 8, {0x0F})), 1);
  EXPECT_EQ(surface_->BoundsOf(kRed).left, FdmMapX(store_, view_, 0) + 4);
  // No cell drawn: no line at all, nor its arrowhead.
  MakeSurface(480, 120);
  Rec none = WithUserStyle(Styled(fdmtest::Line(0, 0, 4000, 0), 0x0800, 40, kRed), 1, {0});
  ASSERT_EQ(Draw(none), 1);
  EXPECT_EQ(surface_->Count(kWhite), 480 * 120);
}

TEST_F(FdmDrawLines, PlaneMaskChoosesThePlanesAndPartsAlwaysDraw) {
  Rec a = Styled(fdmtest::Line(0, 0, 4000, 0), 0, 0, kRed);
  Rec c = Styled(fdmtest::Line(0, 200, 4000, 200), 0, 0, kBlue);
  c.bytes[0] = 3;
  Rec part = Styled(fdmtest::Line(0, 400, 4000, 400), 0, 0, kGreen);
  part.bytes[0] = 255;
  ASSERT_EQ(FdmSetViewColor(store_, view_, 0x0001), 1);
  ASSERT_EQ(Draw({&a, &c, &part}), 1);
  EXPECT_GT(surface_->Count(kRed), 0);
  EXPECT_EQ(surface_->Count(kBlue), 0);
  EXPECT_GT(surface_->Count(kGreen), 0);
  // Planes 15 and 16 answer to bits 14 and 15.
  MakeSurface(480, 120);
  a.bytes[0] = 15;
  c.bytes[0] = 16;
  ASSERT_EQ(FdmSetViewColor(store_, view_, 0x8000), 1);
  ASSERT_EQ(Draw({&a, &c}), 1);
  EXPECT_EQ(surface_->Count(kRed), 0);
  EXPECT_GT(surface_->Count(kBlue), 0);
}

TEST_F(FdmDrawLines, NothingIsDrawnOutsideTheViewClip) {
  surface_->FillRandomly(7);
  std::vector<COLORREF> before = surface_->Pixels();
  const RECT inside{100, 20, 300, 90};  // inclusive corners
  ASSERT_EQ(
      FdmSetViewClip(store_, view_, inside.left, inside.top, inside.right + 1, inside.bottom + 1),
      1);
  Rec big = Fill({Square(-400, -300, 5000, 1000)}, FillSetup{0, 0, 0, kRed, kBlack, {}});
  Rec cross = Styled(fdmtest::Line(-400, -300, 5000, 1000), 0, 80, kBlue);
  ASSERT_EQ(Draw({&big, &cross}), 1);
  std::vector<COLORREF> after = surface_->Pixels();
  int changedInside = 0;
  for (int y = 0; y < surface_->height(); ++y) {
    for (int x = 0; x < surface_->width(); ++x) {
      size_t i = static_cast<size_t>(y) * surface_->width() + x;
      bool in = x >= inside.left && x <= inside.right && y >= inside.top && y <= inside.bottom;
      if (!in) {
        ASSERT_EQ(after[i], before[i]) << x << ", " << y;
      } else if (after[i] != before[i]) {
        ++changedInside;
      }
    }
  }
  EXPECT_EQ(after[static_cast<size_t>(inside.bottom) * surface_->width() + inside.right], kRed);
  EXPECT_GT(changedInside, 0);
}

// Arc 0 to 5760 runs from (cx + rx, cy) clockwise to (cx, cy + ry).
TEST_F(FdmDrawLines, ArcOutlineOfAFillClosesByItsChordOrThroughItsCentre) {
  for (bool chord : {true, false}) {
    SCOPED_TRACE(chord);
    MakeSurface(480, 120);
    Place(-200, -200);
    Rec arc = fdmtest::Ellipse(0, 0, 1000, 1000, 0, 5760);
    arc.U16(6, chord ? 0x0200 : 0);
    ASSERT_EQ(Draw(Fill({arc}, FillSetup{0, 0, 0, kRed, kBlack, {}})), 1);
    // Near the centre, inside the quarter: only the sector holds it.
    EXPECT_EQ(surface_->At(FdmMapX(store_, view_, 150), FdmMapY(store_, view_, 150)),
              chord ? kWhite : kRed);
    // Between the chord and the arc: both hold it.
    EXPECT_EQ(surface_->At(FdmMapX(store_, view_, 600), FdmMapY(store_, view_, 600)), kRed);
    // The other quarters hold nothing.
    EXPECT_EQ(surface_->At(FdmMapX(store_, view_, -150), FdmMapY(store_, view_, 150)), kWhite);
  }
}

TEST_F(FdmDrawLines, SlantTurnsTheEllipse) {
  for (uint16_t slant : {0, 5760}) {
    SCOPED_TRACE(slant);
    MakeSurface(300, 300);
    Place(-1000, -1000);
    ASSERT_EQ(Draw(Styled(fdmtest::Ellipse(0, 0, 800, 400, 0, 23040, slant), 0, 0, kRed)), 1);
    RECT box = surface_->BoundsOf(kRed);
    int wide = Px(1600) + 1, narrow = Px(800) + 1;
    EXPECT_NEAR(Width(box), slant ? narrow : wide, 1);
    EXPECT_NEAR(Height(box), slant ? wide : narrow, 1);
  }
}

TEST_F(FdmDrawLines, ClosedPolylinesCloseAndTracesStayOpen) {
  struct Case {
    uint16_t closure;
    bool closingEdge;
  };
  for (Case c :
       {Case{0x0000, false}, Case{0x0400, true}, Case{0x0800, true}, Case{0x0C00, false}}) {
    SCOPED_TRACE(c.closure);
    MakeSurface(480, 120);
    Rec open = fdmtest::Polyline({{0, 0}, {2000, 0}, {2000, 800}, {0, 800}});
    ASSERT_EQ(Draw(Styled(open, c.closure, 0, kRed)), 1);
    int leftEdge = FdmMapX(store_, view_, 0);
    EXPECT_EQ(surface_->At(leftEdge, FdmMapY(store_, view_, 400)), c.closingEdge ? kRed : kWhite);
  }
}

// The curve of a Bezier record is the cubic of its anchors and handles; a
// free curve passes through its defining points.
TEST_F(FdmDrawLines, CurvesFollowTheirCubics) {
  MakeSurface(300, 300);
  Place(-200, -200);
  Rec curve = Styled(fdmtest::Bezier({{0, 0, 0, 2400}, {2400, 0, 0, 0, 0, 2400}}), 0x2000, 0, kRed);
  ASSERT_EQ(Draw(curve), 1);
  // B(1/2) = (P0 + 3 P1 + 3 P2 + P3) / 8 with P1 = (0, 2400), P2 = (2400, 2400).
  int x = FdmMapX(store_, view_, 1200), y = FdmMapY(store_, view_, 1800);
  int near = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) near += surface_->At(x + dx, y + dy) == kRed;
  EXPECT_GT(near, 0);
  EXPECT_EQ(surface_->At(FdmMapX(store_, view_, 1200), FdmMapY(store_, view_, 0)), kWhite);

  MakeSurface(300, 300);
  Rec free(18 + 2 + 3 * 8, 8);
  free.U16(4, uint16_t(free.bytes.size())).U16(16, 0).U16(18, 3);
  free.I32(20, 0).I32(24, 0).I32(28, 1200).I32(32, 1800).I32(36, 2400).I32(40, 0);
  ASSERT_EQ(Draw(Styled(free, 0, 0, kBlue)), 1);
  EXPECT_EQ(surface_->At(FdmMapX(store_, view_, 1200), FdmMapY(store_, view_, 1800)), kBlue);
  EXPECT_EQ(surface_->At(FdmMapX(store_, view_, 0), FdmMapY(store_, view_, 0)), kBlue);
}

// Type 1 open strokes, 2 a filled head, 3 a disk: each adds ink around the
// line's end, the filled head more than the open one.
TEST_F(FdmDrawLines, VertexTypesDrawArrowheadsAtTheEnds) {
  auto inkNearEnd = [&](uint16_t styleBits) {
    MakeSurface(480, 120);
    Place(-400, -600);
    Draw(Styled(fdmtest::Line(0, 0, 4000, 0), styleBits, 8, kRed));
    std::vector<COLORREF> pixels = surface_->Pixels();
    int endX = FdmMapX(store_, view_, 4000), endY = FdmMapY(store_, view_, 0), ink = 0;
    for (int y = endY - 20; y <= endY + 20; ++y)
      for (int x = endX - 20; x <= endX + 20; ++x)
        ink += pixels[static_cast<size_t>(y) * surface_->width() + x] == kRed;
    return ink;
  };
  int plain = inkNearEnd(0);
  int open = inkNearEnd(1 << 10), filled = inkNearEnd(2 << 10), disk = inkNearEnd(3 << 10);
  EXPECT_GT(open, plain);
  EXPECT_GT(filled, open);
  EXPECT_GT(disk, plain);
  EXPECT_EQ(inkNearEnd(2 << 8), plain);  // a head at the first point is far from the end
}

TEST_F(FdmDrawLines, DotsTakeTheirStyleAndSize) {
  struct Case {
    uint16_t style;  // dot style - 1
    uint16_t size;   // dot size - 1
    int across;      // document units
    bool centreInked;
  };
  const Case cases[] = {
      {0, 3, 16, true},    // plain dot, no size
      {1, 0, 40, true},    // disk, size 1
      {1, 3, 144, true},   // disk, size 4
      {2, 2, 96, true},    // square
      {5, 3, 144, false},  // circle
      {6, 3, 144, false},  // square outline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style + 1 << " size " << c.size + 1);
    MakeSurface(100, 100);
    Place(-500, -500);
    ASSERT_EQ(Draw(Styled(fdmtest::Point(0, 0), c.style, c.size, kRed)), 1);
    RECT box = surface_->BoundsOf(kRed);
    EXPECT_NEAR(Width(box), Px(c.across), 1);
    EXPECT_NEAR(Height(box), Px(c.across), 1);
    EXPECT_EQ(surface_->At(FdmMapX(store_, view_, 0), FdmMapY(store_, view_, 0)) == kRed,
              c.centreInked);
  }
  MakeSurface(480, 120);
  ASSERT_EQ(Draw(Styled(PointSet({{0, 0}, {1000, 0}, {2000, 400}}), 1, 1, kBlue)), 1);
  for (auto [x, y] : {std::pair{0, 0}, {1000, 0}, {2000, 400}}) {
    EXPECT_EQ(surface_->At(FdmMapX(store_, view_, x), FdmMapY(store_, view_, y)), kBlue);
  }
}

TEST_F(FdmDrawLines, DraftAndSimplifiedModesAndTheEndOfAPass) {
  Rec dashed = Styled(fdmtest::Line(0, 0, 4000, 0), 1, 40, kRed);
  ASSERT_EQ(FdmSetViewMode(store_, view_, 1), 1);
  ASSERT_EQ(Draw(dashed), 1);
  EXPECT_EQ(Height(surface_->BoundsOf(kRed)), 1);  // draft: one pixel
  EXPECT_GT(DashLengths(*surface_, kRed, surface_->BoundsOf(kRed).top).size(), 2u);

  MakeSurface(480, 120);
  ASSERT_EQ(FdmSetViewMode(store_, view_, 17), 1);
  ASSERT_EQ(Draw(dashed), 1);
  RECT solid = surface_->BoundsOf(kRed);
  EXPECT_EQ(surface_->Count(kRed), Width(solid) * Height(solid));  // styles drawn solid

  MakeSurface(480, 120);
  ASSERT_EQ(FdmSetViewMode(store_, view_, 128), 1);
  ASSERT_EQ(FdmOrd34(store_, view_), 1);
  ASSERT_EQ(FdmSetViewMode(store_, view_, 1), 1);
  ASSERT_EQ(FdmOrd34(store_, view_), 1);  // back to mode 0
  ASSERT_EQ(Draw(dashed), 1);
  EXPECT_NEAR(Height(surface_->BoundsOf(kRed)), 4, 1);
}

TEST_F(FdmDrawLines, MonochromeViewsDrawGreysOfTheColoursBrightness) {
  ASSERT_EQ(FdmSetViewMonochrome(store_, view_, 1), 1);
  ASSERT_EQ(Draw(Styled(fdmtest::Line(0, 0, 4000, 0), 0, 0, 0x20C0FF)), 1);
  // R 255, G 192, B 32: (255 x 30 + 192 x 59 + 32 x 11) / 100 = 193.
  EXPECT_EQ(surface_->Count(RGB(193, 193, 193)), Px(4000));
}

TEST_F(FdmDrawLines, BadRecordsFailTheCallBeforeAnythingIsDrawn) {
  Rec good = Styled(fdmtest::Line(0, 0, 4000, 0), 0, 0, kRed);
  Rec bad = fdmtest::Polyline({{0, 0}, {10, 10}});
  bad.U16(16, 50);  // more points than the record holds
  EXPECT_EQ(Draw({&good, &bad}), 0);
  EXPECT_EQ(surface_->Count(kRed), 0);
  EXPECT_EQ(FdmDrawRecords(store_, view_, nullptr, 1), 0);
  EXPECT_EQ(FdmDrawRecords(store_, view_, nullptr, 0), 1);
}

}  // namespace

}  // namespace fdmviewtest
