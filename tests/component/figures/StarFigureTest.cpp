// The star: its outer points, the three styles and how each is kept, the
// free star's depth handle, and the point counts it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "SpecialFigureDocument.h"
#include "figures/StarFigure.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;
using figtest::PolylinePointsOf;
using Points = std::vector<FDMPOINT>;

namespace {

// Kind number of the star, also the first word of the parameter block that the free star keeps.
constexpr int kStar = 7;
// A frame of the layout square's own size: the star is not scaled.
constexpr FDMPOINT kOrigin{0, 0};
constexpr FDMPOINT kUnitCorner{10000, 10000};

// Rounds halves away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. A plain cast would
// cut toward zero and put expected points one unit off.
int32_t StarRoundAway(double v) {
  return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// StarOuter point k of n: (0, -5000) turned by k x (23040 div n) store units
// about the origin, moved to the square's centre.
FDMPOINT StarOuter(int n, int k) {
  // The division 23040 / n must stay an integer one: for seven points it gives 3291, not 3291.43,
  // and the expected points depend on that loss.
  const double a = k * (23040 / n) * M_PI / 11520;
  // Point 0 is the top, (5000, 0), and k runs clockwise on the screen: point 1 of 4 is (10000,
  // 5000). Rounding comes before the shift to the centre, so opposite points round alike.
  return {StarRoundAway(std::cos(a) * 0 - std::sin(a) * -5000) + 5000,
          StarRoundAway(std::sin(a) * 0 + std::cos(a) * -5000) + 5000};
}

class StarFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // Must run before the star is drawn, as the figure takes its values from the input setup. The
  // type counts from 1, and the range is the free star's depth in percent.
  void Setup(int points, int type, int range) {
    document_.inputSetup.m_starPointNum = points;
    document_.inputSetup.m_starType = type;
    document_.inputSetup.m_starRange = range;
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(StarFigureTest, APentagramIsOnePlainPolylineThroughEverySecondPoint) {
  Setup(5, 2, 50);
  auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
  ASSERT_TRUE(star);
  const uint8_t* record = star->GetRecord();
  ASSERT_EQ(figures::RecordKindOf(record), shared::FigureKind::Polyline);
  // Five points step by two: 0, 2, 4, then 6 - 5 = 1, 3, and back to 0. The first point is
  // repeated, so there are six entries.
  const Points expected = {StarOuter(5, 0), StarOuter(5, 2), StarOuter(5, 4),
                           StarOuter(5, 1), StarOuter(5, 3), StarOuter(5, 0)};
  EXPECT_EQ(PolylinePointsOf(record), expected);
  EXPECT_EQ(shared::ReadU16LE(record + 6) >> 10 & 3, 1) << "closed";
  // No parameter block is kept for this style, and so the factory finds no handles on the record.
  EXPECT_TRUE(ParameterBlockOf(Store(), record).empty());
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  EXPECT_EQ(CSpecialFigureFactory(&document_).GetSpecialFigureHandles(record, &handles, &count, 0),
            0);
}

TEST_F(StarFigureTest, LinesStyleStepsThroughThePoints) {
  struct Case {
    int n;
    // Indices of the outer points in drawing order, taken modulo n. For eight points 0, 3, 6 goes
    // on to 9 - 8 = 1. The step must share no factor with n, or the line would close before
    // reaching every point.
    std::vector<int> order;
  };
  // Odd counts step n div 2, even ones 3; four points make a square.
  const Case cases[] = {
      {7, {0, 3, 6, 2, 5, 1, 4, 0}}, {8, {0, 3, 6, 1, 4, 7, 2, 5, 0}}, {4, {0, 3, 2, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Setup(c.n, 2, 50);
    auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
    ASSERT_TRUE(star);
    Points expected;
    for (int k : c.order) expected.push_back(StarOuter(c.n, k));
    EXPECT_EQ(PolylinePointsOf(star->GetRecord()), expected);
  }
}

TEST_F(StarFigureTest, SevenPointsTurnBy3291AndCloseOnTheFirstPoint) {
  Setup(7, 1, 50);
  auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
  ASSERT_TRUE(star);
  const Points points = PolylinePointsOf(star->GetRecord());
  // Seven outer and seven inner vertices alternate, with outer ones at even indices, and the first
  // vertex is repeated at the end.
  ASSERT_EQ(points.size(), 15u);
  const double a = 3291 * M_PI / 11520;
  EXPECT_EQ(points[2], (FDMPOINT{StarRoundAway(5000 * std::sin(a)) + 5000,
                                 StarRoundAway(-5000 * std::cos(a)) + 5000}));
  // Seven steps of 3291 fall 3 units short of a full turn.
  const double last = 6 * 3291 * M_PI / 11520;
  EXPECT_EQ(points[12], (FDMPOINT{StarRoundAway(5000 * std::sin(last)) + 5000,
                                  StarRoundAway(-5000 * std::cos(last)) + 5000}));
  // The last vertex has to equal the first exactly. A seventh turn of 3291 would land on (4996, 0)
  // and leave a gap of four units.
  EXPECT_EQ(points[14], points[0]);
}

TEST_F(StarFigureTest, OutlineVerticesLieWhereTheLinesBetweenOuterPointsCross) {
  Setup(5, 1, 50);
  auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
  ASSERT_TRUE(star);
  const Points points = PolylinePointsOf(star->GetRecord());
  ASSERT_EQ(points.size(), 11u);
  // Inner vertex 0 lies on the line P0 P2 and on the line P1 P4.
  FDMPOINT crossing{};
  // Each line joins an outer point to the one two places on: P0 to P2, and P1 back to P4. They
  // cross between P0 and P1, which is why the result is expected at index 1.
  ASSERT_TRUE(CSpecialFigure::LineCrossing(StarOuter(5, 0), StarOuter(5, 2), StarOuter(5, 1),
                                           StarOuter(5, 4), &crossing));
  EXPECT_EQ(points[1], crossing);
  EXPECT_EQ(points[2], StarOuter(5, 1));
}

TEST_F(StarFigureTest, MultiplesOfSixGiveTrianglesInAPlainGroup) {
  struct Case {
    int n;
    std::vector<std::vector<int>> triangles;
  };
  // Triangle j joins points j, j + n/3 and j + 2n/3, giving n/3 triangles. The step of 3 used for
  // other even counts would fail here: with six points it goes 0, 3, 0 and draws only a diameter.
  const Case cases[] = {{6, {{0, 2, 4}, {1, 3, 5}}},
                        {12, {{0, 4, 8}, {1, 5, 9}, {2, 6, 10}, {3, 7, 11}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Setup(c.n, 2, 50);
    auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
    ASSERT_TRUE(star);
    const uint8_t* record = star->GetRecord();
    ASSERT_EQ(figures::RecordKindOf(record), shared::FigureKind::Composite);
    // The group is a plain one without parameters, so the triangles are ordinary polylines, each
    // repeating its first point.
    EXPECT_EQ(record[figures::kCompositeSubtypeAt], figures::kPlainGroup);
    EXPECT_TRUE(ParameterBlockOf(Store(), record).empty());
    ASSERT_EQ(star->ChildCount(), static_cast<int16_t>(c.triangles.size()));
    for (size_t j = 0; j < c.triangles.size(); ++j) {
      const auto& t = c.triangles[j];
      const Points expected = {StarOuter(c.n, t[0]), StarOuter(c.n, t[1]), StarOuter(c.n, t[2]),
                               StarOuter(c.n, t[0])};
      EXPECT_EQ(PolylinePointsOf(star->GetChild(static_cast<int16_t>(j))), expected) << j;
    }
  }
}

TEST_F(StarFigureTest, FilledTrianglesBecomeOneFillOfAllOfThem) {
  Setup(6, 2, 50);
  // With an interior set, the same six points that gave a group of two triangles must give a
  // single fill record with two outlines.
  document_.currentInterior.m_interiorType = 1;
  auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
  ASSERT_TRUE(star);
  const uint8_t* record = star->GetRecord();
  ASSERT_EQ(figures::RecordKindOf(record), shared::FigureKind::Fill);
  EXPECT_EQ(shared::ReadU16LE(record + figures::kFillOutlineCountAt), 2);
  EXPECT_NE(shared::ReadU16LE(record + figures::kFillFlagsAt) & figures::kFillStyle2, 0);
}

TEST_F(StarFigureTest, FullDepthPutsEachInnerVertexOnItsEdgeMidpoint) {
  Setup(5, 3, 100);
  auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
  ASSERT_TRUE(star);
  // Style 3 keeps its polyline as a child of the star, beside a parameter block, so the points are
  // read from child 0 and not from the star's own record as in styles 1 and 2.
  ASSERT_EQ(star->ChildCount(), 1);
  const Points points = PolylinePointsOf(star->GetChild(0));
  ASSERT_EQ(points.size(), 11u);
  for (int k = 0; k < 5; ++k) {
    const FDMPOINT a = StarOuter(5, k);
    const FDMPOINT b = StarOuter(5, (k + 1) % 5);
    // Inner vertex k sits at the odd index 2k + 1, between outer points k and k + 1. The modulo
    // takes the last edge back to point 0.
    EXPECT_EQ(points[2 * k + 1], (FDMPOINT{(a.x + b.x) / 2, (a.y + b.y) / 2})) << k;
  }
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), star->GetRecord());
  ASSERT_EQ(block.size(), 56u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 7);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 2);
  // The centre: x in the middle, y 5000 / (the lowest point's y) of the
  // frame's height.
  int32_t lowest = 0;
  // Y grows downward, so the lowest point has the largest y.
  for (int k = 0; k < 5; ++k) lowest = std::max(lowest, StarOuter(5, k).y);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 40), 5000);
  // For five points the lowest y is 9045, so the centre is stored as 50000000 / 9045 = 5527. It
  // lies below half height because the star does not reach the bottom of the layout square.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 44), 50000000 / lowest);
}

TEST_F(StarFigureTest, TheDepthMovesTheInnerVertexAlongItsRay) {
  struct Case {
    int depth;
    FDMPOINT vertex;
  };
  // The first edge midpoint of four points is (7500, 2500): a diagonal
  // ray, its y taken at depth percent of the way and x from the ray.
  for (const Case& c : {Case{50, {6250, 3750}}, Case{0, {5000, 5000}}, Case{100, {7500, 2500}}}) {
    Setup(4, 3, c.depth);
    auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
    ASSERT_TRUE(star);
    EXPECT_EQ(PolylinePointsOf(star->GetChild(0))[1], c.vertex) << c.depth;
  }
}

// A depth past what the coordinates hold leaves no star.
TEST_F(StarFigureTest, AnUnholdableDepthBuildsNoStar) {
  // The depth itself fits in 32 bits, but a vertex at two thousand million percent of its ray does
  // not. The result must be an empty pointer and not a star with wrapped coordinates.
  Setup(5, 3, 2000000000);
  EXPECT_FALSE(DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner));
}

TEST_F(StarFigureTest, ARebuiltStarFillsItsFrame) {
  Setup(5, 3, 50);
  auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
  ASSERT_TRUE(star);
  // Five outer points span only 245 to 9755 across and 0 to 9045 down, so scaling the layout
  // square would leave margins. The rebuild must stretch the star's own extent to the new frame,
  // with a separate scale on each axis.
  ASSERT_EQ(star->RebuildShape({100, 200}, {2100, 1200}), 1);
  const FDMRECT frame = star->GetFrame();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array{frame.left, frame.top, frame.right, frame.bottom}),
            (std::array{100, 200, 2100, 1200}));
}

TEST_F(StarFigureTest, TheHandleDraggedThroughTheCentreLeavesTheLeastDepth) {
  Setup(5, 3, 50);
  auto star = DrawSpecialFigure(document_, kStar, kOrigin, kUnitCorner);
  ASSERT_TRUE(star);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  // The 0 asks for no outward offset, so the handle can be compared directly with the vertex.
  ASSERT_EQ(star->GetShapeHandles(&handles, &count, 0), 1);
  ASSERT_EQ(count, 1);
  const Points before = PolylinePointsOf(star->GetChild(0));
  // The handle is kept in 1/10000 of the frame: within a unit of the
  // inner vertex before the top point.
  EXPECT_NEAR(handles[0].x, before[9].x, 1);
  EXPECT_NEAR(handles[0].y, before[9].y, 1);

  // Only the copy is changed by the drag; the original star is still needed below for its bounds.
  std::vector<uint8_t> record = figtest::StoredCopy(star->GetRecord());
  CSpecialFigureFactory factory(&document_);
  // The handle's position reflected through the layout centre (5000, 5000), so the drag ends on
  // the opposite side of it.
  const FDMPOINT farSide{10000 - handles[0].x, 10000 - handles[0].y};
  ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), farSide, 0, 0), 1);
  auto moved = factory.CreateFromRecord(record.data());
  ASSERT_TRUE(moved);
  const Points after = PolylinePointsOf(moved->GetChild(0));
  ASSERT_EQ(after.size(), 11u);
  // The centre the handle works about, from the block's second handle.
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), record.data());
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  // The bounds of the original star serve for the moved one as well, because a depth drag leaves
  // the outer points in place.
  ASSERT_TRUE(FdmGetFigureBounds(Store(), star->GetRecord(), bounds, 0));
  const int32_t left = shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT);
  const int32_t top = shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
  const int32_t width = shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT) - left;
  const int32_t height = shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM) - top;
  // The centre is stored in ten-thousandths of the frame. Multiplying before dividing keeps the
  // precision; the other order would lose it to integer division.
  const FDMPOINT centre{left + width * shared::ReadI32LE(block.data() + 40) / 10000,
                        top + height * shared::ReadI32LE(block.data() + 44) / 10000};
  auto distance = [](FDMPOINT a, FDMPOINT b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // Midpoint of the edge between the last outer point and the closing top point. The dragged
  // handle's vertex lies on the ray through it.
  const FDMPOINT lastMid{(after[8].x + after[10].x) / 2, (after[8].y + after[10].y) / 2};
  const int32_t e = static_cast<int32_t>(std::lround(distance(centre, lastMid)));
  // The least depth is 3 percent, with e / 100 cut to an integer first: an e of 4045 gives 40 x 3
  // = 120, not 121.
  const double least = e / 100 * 3;
  for (int i = 1; i < 11; i += 2) {
    const FDMPOINT mid{(after[i - 1].x + after[i + 1].x) / 2,
                       (after[i - 1].y + after[i + 1].y) / 2};
    // Every inner vertex keeps the same fraction of its own ray as the dragged one, least / e. The
    // tolerance of 1.5 allows for both coordinates being rounded.
    const double expected = std::round(distance(centre, mid) * least / e);
    EXPECT_NEAR(distance(centre, after[i]), expected, 1.5) << i;
    EXPECT_EQ(after[i - 1], before[i - 1]) << "outer points stay";
  }
}

TEST_F(StarFigureTest, PointCountsAndStylesOutsideTheirRangesBuildNothing) {
  struct Case {
    int points;
    int type;
  };
  // Point counts of 0, 2 and 21 are refused with valid types, and types 0 and 4 with a valid
  // count, so each case has one value out of range.
  for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{21, 3}, Case{5, 0}, Case{5, 4}}) {
    SCOPED_TRACE(testing::Message() << c.points << " " << c.type);
    Setup(c.points, c.type, 50);
    auto star = CSpecialFigureFactory(&document_).CreateSpecialFigure(kStar);
    star->ResetRecord();
    EXPECT_EQ(star->BeginShape({0, 0}), 0);
    EXPECT_EQ(star->ChildCount(), 0);
    // The values count styles from 0 where the setup counts from 1, so types 0 and 4 become -1 and
    // 3 and are out of range on this route too.
    const std::array<int32_t, 4> values{c.points, c.type - 1, 50, 0};
    auto built = CSpecialFigureFactory(&document_).CreateSpecialFigure(kStar);
    built->ResetRecord();
    EXPECT_EQ(built->BuildFromValues({0, 0}, {100, 100}, 0, {}, values), 0);
    EXPECT_EQ(built->ChildCount(), 0);
  }
}

TEST_F(StarFigureTest, TheMacroStarTakesItsValuesAndFitsTheFrame) {
  // The setup is deliberately unlike the values passed below. Nine points in style 1 would give 19
  // vertices, so the six found show that the values were used.
  Setup(9, 1, 50);
  auto star = CSpecialFigureFactory(&document_).CreateSpecialFigure(kStar);
  star->ResetRecord();
  ASSERT_EQ(star->BuildFromValues(kOrigin, {20000, 20000}, 0, {}, {5, 1, 50, 0}), 1);
  const Points points = PolylinePointsOf(star->GetRecord());
  ASSERT_EQ(points.size(), 6u);
  // Style 1 in the values is the lines style, so the second vertex is outer point 2. The layout
  // square is scaled by 20000 / 10000 = 2 as a whole, without stretching the star to the frame's
  // edges as a rebuild does.
  EXPECT_EQ(points[1], (FDMPOINT{2 * StarOuter(5, 2).x, 2 * StarOuter(5, 2).y}));
}

}  // namespace
