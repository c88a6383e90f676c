// The regular prism and pyramid: the face seen at the depression angle,
// the height, the side counts refused, the face handle, the apex ratio and
// the filled forms.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/GeometryTypes.h"
#include "figures/PrismFigures.h"
#include "SolidFigureChecks.h"

using figtest::CompositeFrame;
using figtest::DrawTwoStageFigure;
using figtest::PolylinePointsOf;
using figtest::RecordKind;
using PrismPoints = std::vector<FDMPOINT>;

namespace {

// These kind numbers are handed to the factory, and the block stored for a finished figure returns
// the same number from Kind().
constexpr int kPrism = 15;
constexpr int kPyramid = 16;

// Store y grows downward, so a negative dy lifts the points and a positive one lowers them. The
// closing point moves with the rest, so a closed face stays closed.
PrismPoints Raised(const PrismPoints& points, int32_t dy) {
  PrismPoints out = points;
  for (FDMPOINT& p : out) p.y += dy;
  return out;
}

// The centre of a face's vertices (the closing point left out).
DPoint Centroid(const PrismPoints& face) {
  DPoint c{0, 0};
  // The face must hold at least one vertex plus the closing point, because both the loop bound and
  // the divisor take one off the size. Counting the repeated vertex would pull the mean towards
  // vertex 0.
  for (size_t i = 0; i + 1 < face.size(); ++i) {
    c.x += face[i].x;
    c.y += face[i].y;
  }
  return {c.x / (face.size() - 1), c.y / (face.size() - 1)};
}

// Which side of the line a-b a point lies on (sign of the cross product).
int SideOf(FDMPOINT a, FDMPOINT b, DPoint p) {
  // The differences from p are doubles, so the products are formed in double rather than in 32-bit
  // integers. With a (0, 0), b (10, 0) and p (0, 5) the result is 50, so 1 stands for a point
  // below a line drawn to the right.
  const double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return c > 0 ? 1 : c < 0 ? -1 : 0;
}

// Fixture shared by the tests below. Setup puts the drawing settings into the document, FirstStage
// or DrawTwoStageFigure then draws with them, and FaceOf and ExpectPrism read the resulting child
// records. Reload goes through the stored bytes instead of the live figure.
class PrismFiguresTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  void Setup(int sides, double azimuth, double depression) {
    document_.inputSetup.m_prismSide = sides;
    document_.inputSetup.m_azimuthalAngle = azimuth;
    document_.inputSetup.m_depressionAngle = depression;
  }
  // Runs only the first drag and returns the figure before any second stage, so it holds at most
  // the face. A refused side count still returns a figure, with no children.
  std::unique_ptr<CSpecialFigure> FirstStage(int kind, FDMPOINT press, FDMPOINT current) {
    auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(kind);
    figure->ResetRecord();
    // BeginShape is expected to return 0 even for side counts that build nothing; the refusal
    // shows in the child count.
    EXPECT_EQ(figure->BeginShape(press), 0);
    figure->FitToRect(press, current);
    return figure;
  }
  // The returned polyline is closed: a face of n sides gives n + 1 points, the last equal to the
  // first.
  PrismPoints FaceOf(CSpecialFigure* figure, int16_t child = 0) {
    return PolylinePointsOf(figtest::OutlineOf(figure->GetChild(child)));
  }
  std::unique_ptr<CSpecialFigure> Reload(const std::vector<uint8_t>& record) {
    return CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  }
  // Both faces and n edges joining them point by point (either way).
  void ExpectPrism(CSpecialFigure* prism, const PrismPoints& face0, const PrismPoints& face1) {
    // The closing point is not a side, so five points mean four sides.
    const int n = static_cast<int>(face0.size()) - 1;
    // This stops the helper before the loops below index children that do not exist. The order is
    // face 0, face 1, then the n edges.
    ASSERT_EQ(prism->ChildCount(), n + 2);
    EXPECT_EQ(FaceOf(prism, 0), face0);
    EXPECT_EQ(FaceOf(prism, 1), face1);
    for (int16_t f = 0; f < 2; ++f) {
      // Each point takes 8 bytes and the rest of the outline record 18, so a four-sided face has 5
      // x 8 + 18 = 58 bytes.
      EXPECT_EQ(shared::ReadU16LE(prism->GetChild(f) + figures::kLengthAt), (n + 1) * 8 + 18);
      EXPECT_EQ(shared::ReadU16LE(prism->GetChild(f) + figures::kStyleAt) & 0x0F00, 0x0500);
    }
    for (int i = 0; i < n; ++i) {
      const uint8_t* edge = prism->GetChild(static_cast<int16_t>(2 + i));
      // The kind is asserted first because offsets 16 and 24 hold the two end points only in a
      // record of this kind.
      ASSERT_EQ(RecordKind(edge), 1);
      const FDMPOINT a = figures::ReadRecordPoint(edge + 16);
      const FDMPOINT b = figures::ReadRecordPoint(edge + 24);
      EXPECT_TRUE((a == face0[i] && b == face1[i]) || (a == face1[i] && b == face0[i])) << i;
    }
  }

  // The figures of one test share this document and its figure store. GoogleTest builds a new
  // fixture for every test, so settings do not carry over.
  figtest::SpecialFigureDocument document_;
};

TEST_F(PrismFiguresTest, FourSidesSeenFromAboveStandOnACornerClockwiseFromTheRight) {
  Setup(4, 0, 90);
  auto prism = FirstStage(kPrism, {0, 0}, {1000, 1000});
  ASSERT_EQ(prism->ChildCount(), 1);
  // At 90 degrees the face is not flattened, so the vertices lie 500 from the centre (500, 500).
  // With y downward, going from right to bottom to left is clockwise.
  EXPECT_EQ(FaceOf(prism.get()),
            (PrismPoints{{1000, 500}, {500, 1000}, {0, 500}, {500, 0}, {1000, 500}}));
  EXPECT_EQ(prism->GetRecord()[figures::kCompositeSubtypeAt], figures::kSpecialFigure);
}

TEST_F(PrismFiguresTest, ThirtyDegreesMakeTheFaceHalfAsHighAsWide) {
  struct Case {
    FDMPOINT current;
    PrismPoints face;
  };
  // sin 30 = 8192 / 16384: a face 1000 wide is 500 high, hung from the
  // press point for a drag down and standing on it for a drag up.
  const Case cases[] = {
      {{1000, 1000}, {{1000, 250}, {500, 500}, {0, 250}, {500, 0}, {1000, 250}}},
      {{1000, -1000}, {{1000, -250}, {500, 0}, {0, -250}, {500, -500}, {1000, -250}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current.y);
    Setup(4, 0, 30);
    // Both kinds must give the same face for the same drag, as they differ only from the second
    // stage on.
    for (int kind : {kPrism, kPyramid}) {
      auto figure = FirstStage(kind, {0, 0}, c.current);
      EXPECT_EQ(FaceOf(figure.get()), c.face);
    }
  }
}

TEST_F(PrismFiguresTest, SevenSidesStepByWholeStoreUnitsAndLeaveAShortLastSide) {
  Setup(7, 0, 90);
  auto prism = FirstStage(kPrism, {0, 0}, {10000, 10000});
  const PrismPoints face = FaceOf(prism.get());
  // The loop below indexes eight points: seven vertices and the closing one.
  ASSERT_EQ(face.size(), 8u);
  // Vertex i: (0, -5000) turned by 90 + i x (3291 / 64) degrees about
  // (5000, 5000), rounded half away from zero.
  for (int i = 0; i < 7; ++i) {
    // The step is 360 x 64 / 7 = 3291.4 cut to 3291, or 51.421875 degrees. Six steps reach
    // 308.53125, so the side back to vertex 0 spans 51.46875 degrees, slightly more than the
    // others.
    const double a = (90.0 + i * (3291 / 64.0)) * M_PI / 180;
    const double x = -std::sin(a) * -5000;
    const double y = std::cos(a) * -5000;
    // The offset is rounded before the centre is added, so halves round away from the centre
    // rather than away from the store origin. Vertex 0 comes to (10000, 5000).
    EXPECT_EQ(face[i], (FDMPOINT{static_cast<int32_t>(std::lround(x)) + 5000,
                                 static_cast<int32_t>(std::lround(y)) + 5000}))
        << i;
  }
  EXPECT_EQ(face[7], face[0]);
}

TEST_F(PrismFiguresTest, SideCountsThePointArraysCannotHoldBuildNothing) {
  struct Case {
    int kind;
    int sides;
    bool built;
  };
  // The pairs 22/23 and 20/21 sit on either side of each kind's upper limit; 0 and -1 test the
  // lower end.
  const Case cases[] = {{kPrism, 22, true},   {kPrism, 23, false},   {kPrism, 0, false},
                        {kPyramid, 20, true}, {kPyramid, 21, false}, {kPyramid, -1, false}};
  for (const Case& c : cases) {
    // Kind and sides in one number: 1523 is a prism of 23 sides, and 1599 a pyramid of -1.
    SCOPED_TRACE(c.kind * 100 + c.sides);
    Setup(c.sides, 45, 30);
    auto first = FirstStage(c.kind, {0, 0}, {1000, 1000});
    EXPECT_EQ(first->ChildCount(), c.built ? 1 : 0);
    // A separate figure enters the second stage directly, so the side count has to be refused
    // there too and not only in the first drag.
    auto second = CSpecialFigureFactory(&document_).CreateSpecialFigure(c.kind);
    second->ResetRecord();
    second->BeginSecondStage({0, 0});
    // BeginSecondStage already creates all children: a prism of 22 sides has 24 (two faces), a
    // pyramid of 20 has 21 (one face).
    EXPECT_EQ(second->ChildCount(), c.built ? c.sides + (c.kind == kPrism ? 2 : 1) : 0);
    EXPECT_EQ(second->FitSecondStage({0, 0}, {0, 500}, first->GetStageOneRecord()) == 1, c.built);
  }
}

TEST_F(PrismFiguresTest, ASecondStageUpwardMakesTheUpperFaceChildZero) {
  Setup(4, 0, 30);
  // Only the difference of the second drag counts: from y 600 to 500 moves the other face up by
  // 100, wherever the drag began.
  auto prism = DrawTwoStageFigure(document_, kPrism, {0, 0}, {1000, 1000}, {500, 600}, {500, 500});
  ASSERT_TRUE(prism);
  const PrismPoints face = {{1000, 250}, {500, 500}, {0, 250}, {500, 0}, {1000, 250}};
  // The drawn face becomes child 1 here, because the face moved up by 100 is the upper one and
  // takes child 0.
  ExpectPrism(prism.get(), Raised(face, -100), face);
  for (int i = 0; i < 4; ++i) {
    const uint8_t* edge = prism->GetChild(static_cast<int16_t>(2 + i));
    const FDMPOINT a = figures::ReadRecordPoint(edge + 16);
    const FDMPOINT b = figures::ReadRecordPoint(edge + 24);
    EXPECT_EQ(std::hypot(b.x - a.x, b.y - a.y), 100.0);
  }
  const figtest::BlockWords block(Store(), prism->GetRecord());
  EXPECT_EQ(block.Size(), 64u);
  EXPECT_EQ(block.Kind(), kPrism);
  EXPECT_EQ(block.PointAt(8), (FDMPOINT{0, 0}));
  // Block positions are in ten-thousandths of the frame, so these two points are its opposite
  // corners.
  EXPECT_EQ(block.PointAt(16), (FDMPOINT{10000, 10000}));
  EXPECT_EQ(block.At(24), 0);
  EXPECT_EQ(block.At(28), 1);
  // Frame -100..500: vertex 0 of child 0 at (1000, 150).
  EXPECT_EQ(block.PointAt(32), (FDMPOINT{10000, 250 * 10000 / 600}));
  EXPECT_EQ(block.At(40), 0);
  EXPECT_EQ(block.At(44), 0);
  // The face's share of the frame height: 500 of 600 gives 8333 after integer division.
  EXPECT_EQ(block.At(48), 500 * 10000 / 600);
  EXPECT_EQ(block.At(52), 0);
  EXPECT_EQ(block.At(56), 4);
  EXPECT_EQ(block.At(60), 0);
}

TEST_F(PrismFiguresTest, FillingAPrismFromAboveKeepsTheUpperFaceAndTheSidesInFront) {
  Setup(6, 45, 30);
  auto prism = DrawTwoStageFigure(document_, kPrism, {0, 0}, {2000, 2000}, {0, 0}, {0, 800});
  ASSERT_TRUE(prism);
  // This second drag goes down, so the drawn face stays child 0 and the new one lies 800 below it.
  const PrismPoints upper = FaceOf(prism.get(), 0);
  const PrismPoints lower = FaceOf(prism.get(), 1);
  ASSERT_EQ(upper.size(), 7u);
  EXPECT_EQ(lower, Raised(upper, 800));
  std::vector<uint8_t> record = figtest::StoredCopy(prism->GetRecord());
  auto object = Reload(record);
  CInterior interior;
  interior.m_interiorType = 1;
  ASSERT_EQ(object->ChangeInterior(interior), 1);
  // Seen from above the side faces in front hang from the edges of the
  // upper face that lie below its centre.
  const double centreY = Centroid(upper).y;
  std::vector<PrismPoints> expected = {upper};
  for (int i = 0; i < 6; ++i) {
    // An edge is judged by its midpoint, since one of its ends may lie above the centre while the
    // edge itself faces the viewer.
    if ((upper[i].y + upper[i + 1].y) / 2.0 > centreY) {
      expected.push_back({upper[i], lower[i], lower[i + 1], upper[i + 1], upper[i]});
    }
  }
  // Vertex 0 lies at 135 degrees, so the edge midpoints are at 165, 225, 285, 345, 45 and 105
  // degrees clockwise from up. Three of them (165, 225, 105) fall below the centre, which with the
  // upper face makes four.
  ASSERT_EQ(expected.size(), 4u);
  ASSERT_EQ(object->ChildCount(), 4);
  for (int16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(RecordKind(object->GetChild(i)), 10);
    EXPECT_EQ(FaceOf(object.get(), i), expected[i]);
  }
  EXPECT_EQ(figtest::BlockWords(Store(), object->GetRecord()).Size(), 64u);
  // Removing the fill must bring back the hidden face and all edges, although the filled form has
  // no children for them.
  interior.m_interiorType = 0;
  ASSERT_EQ(object->ChangeInterior(interior), 1);
  ExpectPrism(object.get(), upper, lower);
}

TEST_F(PrismFiguresTest, APrismSeenFromBelowShowsItsLowerFaceWhole) {
  auto prism = CSpecialFigureFactory(&document_).CreateSpecialFigure(kPrism);
  prism->ResetRecord();
  // AzimuthalAngle 0, depression -30 passed as 330, 4 sides, half width
  // 500, height 800.
  ASSERT_EQ(prism->BuildFromValues({0, 0}, {}, 0, {0.0, 330.0, 0.0}, {4, 500, 800, 0}), 1);
  figtest::FinishSpecialFigure(document_, prism.get());
  // The centre is the given point (0, 0); the half width 500 times sin 30 gives the half height
  // 250. Seen from below, the lower face is child 0 and the other lies 800 above it.
  const PrismPoints face = {{500, 0}, {0, 250}, {-500, 0}, {0, -250}, {500, 0}};
  ExpectPrism(prism.get(), face, Raised(face, -800));
  const figtest::BlockWords block(Store(), prism->GetRecord());
  // The corners are swapped vertically compared with a view from above, which makes the bottom of
  // the frame the origin for y.
  EXPECT_EQ(block.PointAt(8), (FDMPOINT{0, 10000}));
  EXPECT_EQ(block.PointAt(16), (FDMPOINT{10000, 0}));
  // Frame -1050..250: vertex 0 measured from the bottom.
  EXPECT_EQ(block.PointAt(32), (FDMPOINT{10000, 250 * 10000 / 1300}));

  CInterior interior;
  interior.m_interiorType = 1;
  ASSERT_EQ(prism->ChangeInterior(interior), 1);
  EXPECT_EQ(FaceOf(prism.get(), 0), face);
  for (int16_t i = 1; i < prism->ChildCount(); ++i) {
    // Every side face kept hangs above the lower face's upper edges.
    const PrismPoints side = FaceOf(prism.get(), i);
    // Points 0 and 3 are the ends of the edge shared with child 0, in the order checked for the
    // filled prism above. The face is centred on y 0, so a negative mean lies above its centre.
    EXPECT_LT((side[0].y + side[3].y) / 2.0, 0.0);
  }
}

TEST_F(PrismFiguresTest, TheFaceHandleTurnsTheFaceThroughItsPlanPosition) {
  Setup(4, 0, 30);
  auto prism = DrawTwoStageFigure(document_, kPrism, {0, 0}, {1000, 1000}, {0, 0}, {0, 800});
  ASSERT_TRUE(prism);
  // The handle move rewrites these bytes, not the live figure, so the result is read through
  // Reload.
  std::vector<uint8_t> record = figtest::StoredCopy(prism->GetRecord());
  // Dragged onto vertex 1 the face turns by one step.
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {500, 500}, 0, 0),
      1);
  // The target lies 250 below the centre, which divided by sin 30 is 500 in plan, straight down.
  // Vertex 0 therefore lands on the old vertex 1 and the list starts one place later.
  const PrismPoints turned = {{500, 500}, {0, 250}, {500, 0}, {1000, 250}, {500, 500}};
  auto moved = Reload(record);
  ExpectPrism(moved.get(), turned, Raised(turned, 800));
  // The frame spans 0..1300, so the handle's stored y is 500 x 10000 / 1300 = 3846.
  const FDMRECT f = CompositeFrame(record.data());
  EXPECT_EQ(figtest::BlockWords(Store(), record.data()).PointAt(32),
            (FDMPOINT{5000, 500 * 10000 / (f.bottom - f.top)}));
}

TEST_F(PrismFiguresTest, CtrlTiltsTheFaceAndPastTheCentreTurnsTheViewOver) {
  struct Case {
    int32_t handleY;
    int32_t vertex0Y;
    bool turnedOver;
  };
  // Vertex 0 at the bottom (azimuth 90 + 90); the face centre lies at 249
  // (the face ratio of the 1300-high frame), the plan radius is 500: the
  // handle's height over the centre sets the half height.
  const Case cases[] = {{449, 449, false}, {49, 49, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handleY);
    Setup(4, 90, 30);
    auto prism = DrawTwoStageFigure(document_, kPrism, {0, 0}, {1000, 1000}, {0, 0}, {0, 800});
    ASSERT_TRUE(prism);
    ASSERT_EQ(FaceOf(prism.get())[0], (FDMPOINT{500, 500}));
    std::vector<uint8_t> record = figtest::StoredCopy(prism->GetRecord());
    ASSERT_EQ(CSpecialFigureFactory(&document_)
                  .MoveSpecialFigureHandle(record.data(), {500, c.handleY}, 0,
                                           CSpecialFigureFactory::kControlKey),
              1);
    auto moved = Reload(record);
    const PrismPoints face = FaceOf(moved.get(), 0);
    EXPECT_EQ(face, (PrismPoints{{500, c.vertex0Y},
                                 {0, 249},
                                 {500, 249 - (c.vertex0Y - 249)},
                                 {1000, 249},
                                 {500, c.vertex0Y}}));
    const figtest::BlockWords block(Store(), record.data());
    // Past the centre the block takes the swapped corners of a view from below, and the second
    // face changes from 800 below the first to 800 above it.
    EXPECT_EQ(block.PointAt(8), (c.turnedOver ? FDMPOINT{0, 10000} : FDMPOINT{0, 0}));
    EXPECT_EQ(FaceOf(moved.get(), 1), Raised(face, c.turnedOver ? -800 : 800));
  }
}

TEST_F(PrismFiguresTest, APyramidApexWithinTheFaceHeightStoresItsRatio) {
  struct Case {
    int32_t apexY;
    bool within;
  };
  // The face spans 0..500 (1000 wide at 30 degrees).
  const Case cases[] = {{250, true}, {-600, false}, {1200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apexY);
    Setup(4, 0, 30);
    auto pyramid =
        DrawTwoStageFigure(document_, kPyramid, {0, 0}, {1000, 1000}, {500, 0}, {500, c.apexY});
    ASSERT_TRUE(pyramid);
    ASSERT_EQ(pyramid->ChildCount(), 5);
    for (int16_t i = 1; i <= 4; ++i) {
      // Every edge ends at the apex, so the point at offset 24 is the same in all four.
      EXPECT_EQ(figures::ReadRecordPoint(pyramid->GetChild(i) + 24), (FDMPOINT{500, c.apexY}));
    }
    const figtest::BlockWords block(Store(), pyramid->GetRecord());
    EXPECT_EQ(block.Size(), 64u);
    EXPECT_EQ(block.Kind(), kPyramid);
    const FDMRECT f = CompositeFrame(pyramid->GetRecord());
    const int32_t height = f.bottom - f.top;
    // Below is measured from the face's centre at 250, so an apex exactly on the centre counts as
    // not below.
    const bool below = c.apexY > 250;
    EXPECT_EQ(block.At(60), below ? 1 : 0);
    EXPECT_EQ(block.PointAt(8), (below ? FDMPOINT{0, 10000} : FDMPOINT{0, 0}));
    EXPECT_EQ(block.At(48), 500 * 10000 / height);
    if (c.within) {
      // For the apex at 250 the frame is the face itself, 0..500, and the ratio is 250 x 10000 /
      // 500 = 5000. Zero is what an apex outside the face height stores, hence the check for a
      // value other than 0.
      EXPECT_EQ(block.At(52), (c.apexY - f.top) * 10000 / height);
      EXPECT_NE(block.At(52), 0);
    } else {
      EXPECT_EQ(block.At(52), 0);
    }
  }
}

TEST_F(PrismFiguresTest, FillingAPyramidKeepsTheSidesTurnedToTheViewer) {
  struct Case {
    int32_t apexY;
    bool below;
  };
  // The face spans 0..1000 around (about) y 500.
  const Case cases[] = {{-1500, false}, {2500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apexY);
    Setup(5, 45, 30);
    auto pyramid =
        DrawTwoStageFigure(document_, kPyramid, {0, 0}, {2000, 2000}, {1000, 0}, {1000, c.apexY});
    ASSERT_TRUE(pyramid);
    const PrismPoints face = FaceOf(pyramid.get(), 0);
    const FDMPOINT apex = figures::ReadRecordPoint(pyramid->GetChild(1) + 24);
    std::vector<uint8_t> record = figtest::StoredCopy(pyramid->GetRecord());
    auto object = Reload(record);
    CInterior interior;
    interior.m_interiorType = 1;
    ASSERT_EQ(object->ChangeInterior(interior), 1);
    // An apex above shows the side faces whose base edge it lies inside
    // of; an apex below the face shows those it lies outside of (the face
    // hides the others).
    const DPoint centre = Centroid(face);
    const DPoint top{static_cast<double>(apex.x), static_cast<double>(apex.y)};
    std::vector<PrismPoints> expected = {face};
    for (int i = 0; i < 5; ++i) {
      // The centre is inside every edge of the convex face, so an equal sign means the apex is on
      // the inner side of that edge. The comparison with below then keeps the inner edges for an
      // apex above and the outer ones for an apex below.
      const bool inside = SideOf(face[i], face[i + 1], top) == SideOf(face[i], face[i + 1], centre);
      if (inside != c.below) expected.push_back({face[i], apex, face[i + 1], face[i]});
    }
    // At least one side must be kept and at least one dropped, otherwise the case would not test
    // the selection.
    ASSERT_GT(expected.size(), 1u);
    ASSERT_LT(expected.size(), 6u);
    ASSERT_EQ(object->ChildCount(), static_cast<int16_t>(expected.size()));
    for (int16_t i = 0; i < object->ChildCount(); ++i) {
      EXPECT_EQ(FaceOf(object.get(), i), expected[i]);
    }
    for (int16_t i = 1; i < object->ChildCount(); ++i) {
      // A triangle has four points with the closing one: 4 x 8 + 18 = 50 bytes.
      EXPECT_EQ(shared::ReadU16LE(figtest::OutlineOf(object->GetChild(i)) + figures::kLengthAt),
                50);
    }
    interior.m_interiorType = 0;
    ASSERT_EQ(object->ChangeInterior(interior), 1);
    ASSERT_EQ(object->ChildCount(), 6);
    EXPECT_EQ(FaceOf(object.get(), 0), face);
    for (int16_t i = 1; i <= 5; ++i) {
      // Child 0 is the face, so edge child i starts at vertex i - 1.
      EXPECT_EQ(figures::ReadRecordPoint(object->GetChild(i) + 16), face[i - 1]);
      EXPECT_EQ(figures::ReadRecordPoint(object->GetChild(i) + 24), apex);
    }
  }
}

TEST_F(PrismFiguresTest, TheAzimuthTurnsVertexZeroClockwiseFromStraightUp) {
  struct Case {
    double azimuthalAngle;
    FDMPOINT vertex0;
  };
  // The figure's azimuth is AzimuthalAngle + 90 (270 + 90 wraps to 0).
  const Case cases[] = {{270, {500, 0}}, {0, {1000, 500}}, {90, {500, 1000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuthalAngle);
    // A depression of 90 degrees keeps the face unflattened, so vertex 0 lies exactly on the
    // middle of a side of the drag square.
    Setup(4, c.azimuthalAngle, 90);
    auto prism = FirstStage(kPrism, {0, 0}, {1000, 1000});
    EXPECT_EQ(FaceOf(prism.get())[0], c.vertex0);
  }
}

TEST_F(PrismFiguresTest, TheTextAreaIsTheDragAndARebuiltPrismFillsItsRectangle) {
  Setup(6, 45, 30);
  // The drag runs from bottom right to top left, yet the text area must come out with left and top
  // as the smaller values.
  auto prism = FirstStage(kPrism, {1000, 800}, {0, 0});
  FDMRECT area{};
  prism->GetTextArea(&area);
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 1000);
  EXPECT_EQ(area.bottom, 800);
  // The rebuilt figure must fill the given rectangle exactly, even though 3000 by 900 is not the
  // proportion a 30 degree view gives.
  ASSERT_EQ(prism->RebuildShape({0, 0}, {3000, 900}), 1);
  const FDMRECT frame = prism->GetFrame();
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.right, 3000);
  EXPECT_EQ(frame.bottom, 900);
}

TEST_F(PrismFiguresTest, ThePyramidHandleTurnsTheFaceUnderAFixedApex) {
  Setup(4, 0, 30);
  auto pyramid =
      DrawTwoStageFigure(document_, kPyramid, {0, 0}, {1000, 1000}, {500, 0}, {500, -800});
  ASSERT_TRUE(pyramid);
  std::vector<uint8_t> record = figtest::StoredCopy(pyramid->GetRecord());
  // The face (1000, 250), (500, 500), (0, 250), (500, 0) at the bottom of
  // a frame -800..500; dragged onto vertex 1 it turns by one step.
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {500, 500}, 0, 0),
      1);
  auto moved = Reload(record);
  ASSERT_EQ(moved->ChildCount(), 5);
  EXPECT_EQ(FaceOf(moved.get()),
            (PrismPoints{{500, 500}, {0, 250}, {500, 0}, {1000, 250}, {500, 500}}));
  // Only the base ends of the edges follow the turned face; the apex ends must stay where the
  // second drag put them.
  for (int16_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(figures::ReadRecordPoint(moved->GetChild(i) + 24), (FDMPOINT{500, -800}));
  }
  const FDMRECT f = CompositeFrame(record.data());
  // Vertex 0 is now the lowest point of the frame, so its y comes to (500 + 800) x 10000 / 1300 =
  // 10000.
  EXPECT_EQ(figtest::BlockWords(Store(), record.data()).PointAt(32),
            (FDMPOINT{5000, (500 - f.top) * 10000 / (f.bottom - f.top)}));
}

}  // namespace
