// The direction of an arc: from its start angle the way the angles grow
// (clockwise on the page) to its end angle, across angle 0 when the end lies
// below the start. Drawing, hit tests, bounds and polygon points all take
// the same arc.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "ViewTestSupport.h"
#include "bwfdm/FdmGeometry.h"

namespace fdmviewtest {

namespace {

constexpr uint16_t kArcWeight = 40;  // about 4 pixels at the panes' zoom
constexpr int kHitTolerance = 3;
constexpr int kRectHalf = 5;
constexpr int kClearPixels = 2;  // around a point off the arc nothing is drawn

struct ArcCase {
  const char* what;
  Rec record;
  std::array<int32_t, 4> bounds;  // left, top, right, bottom
  FDMPOINT start;                 // the point at the start angle
  FDMPOINT middle;                // half way from the start to the end
  FDMPOINT end;                   // the point at the end angle
  FDMPOINT off;                   // half way round the part left out
};

// Circles and a slanted ellipse about the origin, then the corner arcs of a
// rounded rectangle of frame (0, 0)-(1000, 600) with radius 200 as the
// rounded rectangle writes them: each from the line before it to the next
// line, the top-right one across angle 0.
const ArcCase kCases[] = {
    {"quarter",
     fdmtest::Ellipse(0, 0, 1000, 1000, 0, 5760),
     {0, 0, 1000, 1000},
     {1000, 0},
     {707, 707},
     {0, 1000},
     {-707, -707}},
    {"across zero, end past a turn",
     fdmtest::Ellipse(0, 0, 1000, 1000, 17280, 28800),
     {0, -1000, 1000, 1000},
     {0, -1000},
     {1000, 0},
     {0, 1000},
     {-1000, 0}},
    {"start above end: across zero",
     fdmtest::Ellipse(0, 0, 1000, 1000, 17280, 5760),
     {0, -1000, 1000, 1000},
     {0, -1000},
     {1000, 0},
     {0, 1000},
     {-1000, 0}},
    {"start above end: three quarters",
     fdmtest::Ellipse(0, 0, 1000, 1000, 5760, 0),
     {-1000, -1000, 1000, 1000},
     {0, 1000},
     {-707, -707},
     {1000, 0},
     {707, 707}},
    {"start above end: upper half ending at 0",
     fdmtest::Ellipse(0, 0, 1000, 1000, 11520, 0),
     {-1000, -1000, 1000, 0},
     {-1000, 0},
     {0, -1000},
     {1000, 0},
     {0, 1000}},
    {"start above end, slanted a quarter: lower half",
     fdmtest::Ellipse(0, 0, 1000, 500, 17280, 5760, 5760),
     {-500, 0, 500, 1000},
     {500, 0},
     {0, 1000},
     {-500, 0},
     {0, -1000}},
    {"rounded rectangle, top-left corner",
     fdmtest::Ellipse(200, 200, 200, 200, 11520, 17280),
     {0, 0, 200, 200},
     {0, 200},
     {59, 59},
     {200, 0},
     {341, 341}},
    {"rounded rectangle, top-right corner",
     fdmtest::Ellipse(800, 200, 200, 200, 17280, 0),
     {800, 0, 1000, 200},
     {800, 0},
     {941, 59},
     {1000, 200},
     {659, 341}},
    {"rounded rectangle, bottom-right corner",
     fdmtest::Ellipse(800, 400, 200, 200, 0, 5760),
     {800, 400, 1000, 600},
     {1000, 400},
     {941, 541},
     {800, 600},
     {659, 259}},
    {"rounded rectangle, bottom-left corner",
     fdmtest::Ellipse(200, 400, 200, 200, 5760, 11520),
     {0, 400, 200, 600},
     {200, 600},
     {59, 541},
     {0, 400},
     {341, 259}},
};

class FdmArcDirection : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    MakeSurface(320, 320);
    Place(-1300, -1300);
  }

  std::array<int32_t, 4> Bounds(const Rec& r) {
    Rec out(FDM_BOUNDS_BYTES, 0);
    EXPECT_EQ(FdmGetFigureBounds(store_, r.data(), out.data(), 0), 1);
    return {out.ReadI32LE(FDM_BOUNDS_LEFT), out.ReadI32LE(FDM_BOUNDS_TOP),
            out.ReadI32LE(FDM_BOUNDS_RIGHT), out.ReadI32LE(FDM_BOUNDS_BOTTOM)};
  }
  int HitRect(const Rec& r, FDMPOINT p) {
    FDMRECT rect{p.x - kRectHalf, p.y - kRectHalf, p.x + kRectHalf, p.y + kRectHalf};
    return FdmHitRect(store_, r.data(), &rect, FDM_HIT_OUTLINE);
  }
  // Whether any pixel within `reach` of the document point is drawn.
  bool DrawnNear(FDMPOINT p, int reach) {
    int x = FdmMapX(store_, view_, p.x), y = FdmMapY(store_, view_, p.y);
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        if (surface_->At(x + dx, y + dy) == kRed) return true;
      }
    }
    return false;
  }
};

TEST_F(FdmArcDirection, DrawingHitTestsBoundsAndPolygonPointsTakeTheSameArc) {
  for (const ArcCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Bounds.
    EXPECT_EQ(Bounds(c.record), c.bounds);
    // Hit tests by point and by rectangle.
    EXPECT_EQ(FdmHitPoint(store_, c.record.data(), c.middle.x, c.middle.y, kHitTolerance, nullptr),
              FDM_HIT_SEGMENT);
    EXPECT_EQ(FdmHitPoint(store_, c.record.data(), c.off.x, c.off.y, kHitTolerance, nullptr),
              FDM_HIT_NONE);
    EXPECT_EQ(HitRect(c.record, c.middle), 1);
    EXPECT_EQ(HitRect(c.record, c.off), 0);
    // Polygon points: from the start through the middle to the end.
    int32_t out[1 + 2 * 3] = {};
    ASSERT_EQ(FdmGetPolygonPoints(store_, c.record.data(), out, 3, sizeof out), 3);
    EXPECT_EQ(
        (std::array<int32_t, 6>{out[1], out[2], out[3], out[4], out[5], out[6]}),
        (std::array<int32_t, 6>{c.start.x, c.start.y, c.middle.x, c.middle.y, c.end.x, c.end.y}));
    // Drawing.
    MakeSurface(320, 320);
    ASSERT_EQ(Draw(Styled(c.record, 0, kArcWeight, kRed)), 1);
    EXPECT_TRUE(DrawnNear(c.middle, 0));
    EXPECT_FALSE(DrawnNear(c.off, kClearPixels));
  }
}

}  // namespace

}  // namespace fdmviewtest
