// The slanted cuboid: its top face along the right and left angles, the
// height, the corner handle and the filled form.
#include <gtest/gtest.h>

#include <cmath>

#include "figures/SlantedCuboidFigure.h"
#include "SolidFigureChecks.h"

using figtest::CompositeFrame;
using figtest::DrawTwoStageFigure;
using figtest::PolylinePointsOf;
using figtest::RecordKind;
using CuboidPoints = std::vector<FDMPOINT>;

namespace {

constexpr int kSlantedCuboid = 13;

// Since y grows downward, a positive dy lowers the face and a negative one raises it.
CuboidPoints Lowered(const CuboidPoints& points, int32_t dy) {
  CuboidPoints out = points;
  for (FDMPOINT& p : out) p.y += dy;
  return out;
}

class SlantedCuboidFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // Serves both forms of the figure, as the filled children are records of another kind than the
  // wireframe faces.
  CuboidPoints FaceOf(CSpecialFigure* cuboid, int16_t child = 0) {
    return PolylinePointsOf(figtest::OutlineOf(cuboid->GetChild(child)));
  }
  std::unique_ptr<CSpecialFigure> Reload(const std::vector<uint8_t>& record) {
    return CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  }
  // The cuboid of the tests: the top face dragged from (0, 0) straight up
  // to (0, -1000) at the default angles 45 and 30, then 800 high.
  std::unique_ptr<CSpecialFigure> Cuboid() {
    // The first pair of points drags out the top face and the second pair sets the height, which
    // is the difference of their y values.
    return DrawTwoStageFigure(document_, kSlantedCuboid, {0, 0}, {0, -1000}, {0, 0}, {0, 800});
  }
  void ExpectWireframe(CSpecialFigure* cuboid, const CuboidPoints& top,
                       const CuboidPoints& bottom) {
    // The order of children is fixed: upper face, lower face, then the four upright edges, edge i
    // joining corner i of both faces. The faces hold five points, the last repeating the first, so
    // the edges use just the first four.
    ASSERT_EQ(cuboid->ChildCount(), 6);
    EXPECT_EQ(FaceOf(cuboid, 0), top);
    EXPECT_EQ(FaceOf(cuboid, 1), bottom);
    for (int16_t i = 0; i < 4; ++i) {
      const uint8_t* edge = cuboid->GetChild(2 + i);
      ASSERT_EQ(RecordKind(edge), 1);
      EXPECT_EQ(shared::ReadU16LE(edge + figures::kStyleAt) & 0x0F00, 0x0500);
      const FDMPOINT a = figures::ReadRecordPoint(edge + 16);
      const FDMPOINT b = figures::ReadRecordPoint(edge + 24);
      // An edge may be stored in either direction.
      EXPECT_TRUE((a == top[i] && b == bottom[i]) || (a == bottom[i] && b == top[i]));
    }
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(SlantedCuboidFigureTest, TheTopFaceRunsAlongTheRightAndLeftAngles) {
  auto cuboid = Cuboid();
  ASSERT_TRUE(cuboid);
  const CuboidPoints top = FaceOf(cuboid.get());
  ASSERT_EQ(top.size(), 5u);
  // Right: 23040 - 45 x 64, up to the right; left: (30 + 180) x 64.
  const int right = 23040 - 45 * 64;
  const int left = (30 + 180) * 64;
  // Taking the angle modulo a half turn compares the lines and ignores which way along them the
  // side runs. The tolerance of 8, an eighth of a degree, allows for corners rounded to whole
  // units.
  auto direction = [](FDMPOINT a, FDMPOINT b) { return FdmVectorAngle(&a, &b) % 11520; };
  EXPECT_EQ(top[0], (FDMPOINT{0, 0}));
  EXPECT_NEAR(direction(top[0], top[1]), right % 11520, 8);
  EXPECT_NEAR(direction(top[0], top[3]), left % 11520, 8);
  EXPECT_NEAR(top[2].x, 0, 1);
  // The drag's end is the corner opposite the start; the other two corners follow from where the
  // two directions meet.
  EXPECT_NEAR(top[2].y, -1000, 1);
  EXPECT_EQ(top[4], top[0]);
  // Corners 0, 1, 2 never turn clockwise.
  EXPECT_GE(CSpecialFigure::TurnDirection(top[0], top[1], top[2]), 0);
  ExpectWireframe(cuboid.get(), top, Lowered(top, 800));
  const figtest::BlockWords block(Store(), cuboid->GetRecord());
  EXPECT_EQ(block.Size(), 40u);
  EXPECT_EQ(block.Kind(), kSlantedCuboid);
  EXPECT_EQ(block.At(24), 0);
  const FDMRECT f = CompositeFrame(cuboid->GetRecord());
  // The block keeps corner 0 as a share of the whole figure's frame in ten-thousandths, cut to
  // whole numbers. For a frame from -1000 to 800 the y share is 1000 x 10000 / 1800 = 5555.
  EXPECT_EQ(block.PointAt(32), (FDMPOINT{(0 - f.left) * 10000 / (f.right - f.left),
                                         (0 - f.top) * 10000 / (f.bottom - f.top)}));
}

TEST_F(SlantedCuboidFigureTest, ParallelAnglesOrLongSidesFailAndKeepThePreviousFace) {
  struct Case {
    double right, left;
    FDMPOINT current;
  };
  // 45 and 135, or 0 and 0, make the two directions parallel; a side of
  // more than 25400 is refused.
  const Case cases[] = {{45, 135, {0, -1000}}, {0, 0, {0, -1000}}, {45, 30, {0, -60000}}};
  // With 45 and 135 both directions come to 20160, and with 0 and 0 they are opposite, so no
  // corner can be found where they meet. In the last case the angles are fine, but a diagonal of
  // 60000 needs sides of about 53800 and 43900.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right + c.left);
    document_.inputSetup.m_cubeRightAngle = c.right;
    document_.inputSetup.m_cubeLeftAngle = c.left;
    auto cuboid = CSpecialFigureFactory(&document_).CreateSpecialFigure(kSlantedCuboid);
    cuboid->ResetRecord();
    ASSERT_EQ(cuboid->BeginShape({100, 100}), 1);
    EXPECT_EQ(cuboid->FitToRect({100, 100}, c.current), 0);
    // Nothing was fitted yet, so all five points of the face still lie on the start point.
    EXPECT_EQ(FaceOf(cuboid.get()), CuboidPoints(5, FDMPOINT{100, 100}));
  }
  // A face drawn before stays when a later step fails.
  document_.inputSetup.m_cubeRightAngle = 45;
  document_.inputSetup.m_cubeLeftAngle = 30;
  auto cuboid = CSpecialFigureFactory(&document_).CreateSpecialFigure(kSlantedCuboid);
  cuboid->ResetRecord();
  cuboid->BeginShape({0, 0});
  ASSERT_EQ(cuboid->FitToRect({0, 0}, {0, -1000}), 1);
  const CuboidPoints drawn = FaceOf(cuboid.get());
  // Same refusal as before, now with a good face in place, which must survive it unchanged.
  EXPECT_EQ(cuboid->FitToRect({0, 0}, {0, -60000}), 0);
  EXPECT_EQ(FaceOf(cuboid.get()), drawn);
}

TEST_F(SlantedCuboidFigureTest, TheUpperFaceIsChildZeroWhenDraggedUp) {
  // The height drag goes from 500 to -300, that is 800 upward, so the face drawn first becomes the
  // lower one and its raised copy takes child 0.
  auto cuboid =
      DrawTwoStageFigure(document_, kSlantedCuboid, {0, 0}, {0, -1000}, {0, 500}, {0, -300});
  ASSERT_TRUE(cuboid);
  auto reference = Cuboid();
  const CuboidPoints drawn = FaceOf(reference.get());
  ExpectWireframe(cuboid.get(), Lowered(drawn, -800), drawn);
}

TEST_F(SlantedCuboidFigureTest, FilledItKeepsTheTopAndTheSidesTurnedToTheViewer) {
  auto cuboid = Cuboid();
  ASSERT_TRUE(cuboid);
  const CuboidPoints top = FaceOf(cuboid.get(), 0);
  const CuboidPoints bottom = FaceOf(cuboid.get(), 1);
  std::vector<uint8_t> record = figtest::StoredCopy(cuboid->GetRecord());
  auto object = Reload(record);
  CInterior interior;
  interior.m_interiorType = 1;
  ASSERT_EQ(object->ChangeInterior(interior), 1);
  // The sides in front are those below the face's centre.
  const double centreY = (top[0].y + top[2].y) / 2.0;
  std::vector<CuboidPoints> expected = {top};
  for (int i = 0; i < 4; ++i) {
    if ((top[i].y + top[i + 1].y) / 2.0 > centreY) {
      // The points are compared in order, so each side must run down at corner i, along the lower
      // face and back up at corner i + 1.
      expected.push_back({top[i], bottom[i], bottom[i + 1], top[i + 1], top[i]});
    }
  }
  ASSERT_EQ(expected.size(), 3u);
  ASSERT_EQ(object->ChildCount(), 3);
  for (int16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(RecordKind(object->GetChild(i)), 10);
    EXPECT_EQ(FaceOf(object.get(), i), expected[i]);
  }
  interior.m_interiorType = 0;
  ASSERT_EQ(object->ChangeInterior(interior), 1);
  // The filled form has no child for the lower face, yet clearing the fill must bring back the
  // exact wireframe.
  ExpectWireframe(object.get(), top, bottom);
}

TEST_F(SlantedCuboidFigureTest, TheHandleMovesCornerZeroAndCornerTwoTheOtherWay) {
  // The interior is set before drawing, so the cuboid is filled from the start. It is reset
  // further down to draw a plain twin, whose first child supplies the corners before the move.
  document_.currentInterior.m_interiorType = 1;
  auto cuboid = Cuboid();
  ASSERT_TRUE(cuboid);
  ASSERT_EQ(cuboid->ChildCount(), 3) << "filled";
  std::vector<uint8_t> record = figtest::StoredCopy(cuboid->GetRecord());
  document_.currentInterior.m_interiorType = 0;
  auto plain = Cuboid();
  const CuboidPoints top = FaceOf(plain.get(), 0);
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {50, 100}, 0, 0), 1);
  CuboidPoints moved = top;
  // Corner 0 is also the closing point, so both entries change. Corners 1 and 3 stay, and with
  // corner 2 going the opposite way, from about (0, -1000) to (-50, -1100), the face keeps its
  // centre.
  moved[0] = moved[4] = {50, 100};
  moved[2] = {top[2].x - 50, top[2].y - 100};
  auto after = Reload(record);
  ASSERT_EQ(after->ChildCount(), 3) << "filled again";
  EXPECT_EQ(FaceOf(after.get(), 0), moved);
  CInterior none;
  none.m_interiorType = 0;
  ASSERT_EQ(after->ChangeInterior(none), 1);
  // Clearing the fill exposes the lower face, which must have followed the moved corners at the
  // old height of 800.
  ExpectWireframe(after.get(), moved, Lowered(moved, 800));
  const FDMRECT f = CompositeFrame(after->GetRecord());
  // The share is taken from the new frame, since moving the corners changes the frame as well.
  EXPECT_EQ(figtest::BlockWords(Store(), after->GetRecord()).PointAt(32),
            (FDMPOINT{(50 - f.left) * 10000 / (f.right - f.left),
                      (100 - f.top) * 10000 / (f.bottom - f.top)}));
}

TEST_F(SlantedCuboidFigureTest, MacroCuboidsStandOnTheGivenPoint) {
  auto cuboid = CSpecialFigureFactory(&document_).CreateSpecialFigure(kSlantedCuboid);
  cuboid->ResetRecord();
  // The given point becomes corner 0 of the lower face, and the upper face stands 500 above it.
  // The call must be followed by the finishing step before the record is checked.
  ASSERT_EQ(cuboid->BuildFromValues({1000, 1000}, {}, 0, {45.0, 30.0, 0.0}, {0, 800, 600, 500}), 1);
  figtest::FinishSpecialFigure(document_, cuboid.get());
  // Right side 800 along 23040 - 45 x 64, left side 600 along 11520 + 30 x
  // 64 (each offset length x fixed-point cosine / 16384).
  const int g = 23040 - 45 * 64;
  const int t = 11520 + 30 * 64;
  // Multiplying first and then dividing in whole numbers cuts toward zero, and the expected
  // corners must be cut the same way: 800 at 45 degrees gives 565, so p1 is (1565, 435).
  const FDMPOINT p1{1000 + 800 * FdmCos(g) / 16384, 1000 + 800 * FdmSin(g) / 16384};
  const FDMPOINT p3{1000 + 600 * FdmCos(t) / 16384, 1000 + 600 * FdmSin(t) / 16384};
  CuboidPoints bottom = {
      {1000, 1000}, p1, {p1.x + p3.x - 1000, p1.y + p3.y - 1000}, p3, {1000, 1000}};
  // Swapping corners 1 and 3 reverses the turning direction while corners 0 and 2 stay, matching
  // the rule that the first three corners never turn clockwise.
  if (CSpecialFigure::TurnDirection(bottom[0], bottom[1], bottom[2]) < 0)
    std::swap(bottom[1], bottom[3]);
  ExpectWireframe(cuboid.get(), Lowered(bottom, -500), bottom);
}

}  // namespace
