// The cone: its base from the first drag, the apex and flanks from the
// second, the handle that sets the base's height and side, and the
// silhouette a fill makes of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "figures/ConeFigure.h"
#include "geometry/EllipseRecord.h"
#include "figures/FillRecord.h"
#include "SolidFigureChecks.h"

using figtest::CompositeFrame;
using figtest::DrawTwoStageFigure;
using figtest::OutlineBounds;
using figtest::PolylinePointsOf;

namespace {

constexpr int kCone = 11;

struct ConeBlock {
  FDMPOINT a, b;
  int32_t ratio;
  int32_t handles;
  FDMPOINT handle;
};

ConeBlock ReadConeBlock(HFDM store, const uint8_t* record) {
  const figtest::BlockWords words(store, record);
  EXPECT_EQ(words.Size(), 40u);
  EXPECT_EQ(words.Kind(), kCone);
  EXPECT_EQ(words.At(4), 0) << "rotation";
  return {words.PointAt(8), words.PointAt(16), words.At(24), words.At(28), words.PointAt(32)};
}

class ConeFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }

  // The first stage alone, as its object stands after one drag step.
  std::unique_ptr<CSpecialFigure> FirstStage(FDMPOINT press, FDMPOINT current) {
    auto cone = CSpecialFigureFactory(&document_).CreateSpecialFigure(kCone);
    cone->ResetRecord();
    EXPECT_EQ(cone->BeginShape(press), 0);
    EXPECT_EQ(cone->FitToRect(press, current), 1);
    return cone;
  }
  geometry::EllipseFields Base(CSpecialFigure* cone) {
    return geometry::ReadEllipseFields(cone->GetChild(0));
  }
  // The cone of the tests: base from (0, 0) to (1000, 500) at 30 degrees
  // (centre (500, 250), radii 500 and 250), apex at apexY.
  std::unique_ptr<CSpecialFigure> Cone(int32_t apexY) {
    return DrawTwoStageFigure(document_, kCone, {0, 0}, {1000, 500}, {500, 300}, {500, apexY});
  }
  std::unique_ptr<CSpecialFigure> Reload(const uint8_t* record) {
    return CSpecialFigureFactory(&document_).CreateFromRecord(record);
  }
  void Fill(std::vector<uint8_t>* record, int16_t type) {
    auto cone = Reload(record->data());
    ASSERT_TRUE(cone);
    CInterior interior;
    interior.m_interiorType = type;
    EXPECT_EQ(cone->ChangeInterior(interior), 1);
    *record = figtest::StoredCopy(cone->GetRecord());
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(ConeFigureTest, TheBaseHeightFollowsTheDepressionInWholeDegrees) {
  struct Case {
    double depression;
    int32_t ry;
  };
  // sin 30 = 8192 / 16384; a level view leaves the least radius 10.
  const Case cases[] = {{0.0, 10}, {30.0, 250}, {30.9, 250}, {90.0, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depression);
    document_.inputSetup.m_depressionAngle = c.depression;
    auto cone = FirstStage({0, 0}, {1000, 500});
    const geometry::EllipseFields base = Base(cone.get());
    EXPECT_EQ(base.cx, 500);
    EXPECT_EQ(base.rx, 500);
    EXPECT_EQ(base.ry, c.ry);
    // The drag goes down: the base's top edge passes through the press
    // point.
    EXPECT_EQ(base.cy, c.ry);
    EXPECT_EQ(base.start, 0);
    EXPECT_EQ(base.end, 23040);
    EXPECT_EQ(cone->GetRecord()[figures::kCompositeSubtypeAt], figures::kSpecialFigure);
  }
}

TEST_F(ConeFigureTest, AWideCornerDragKeepsTheLargestBaseBesideThePressPoint) {
  struct Case {
    FDMPOINT current;
    FDMPOINT centre;
  };
  // ry = 25400 x 8192 / 16384; a drag upward puts the base above the press
  // point.
  const Case cases[] = {{{60000, -100}, {25400, -12700}},
                        {{-60000, 100}, {-25400, 12700}},
                        {{50800, 0}, {25400, -12700}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current.x);
    auto cone = FirstStage({0, 0}, c.current);
    const geometry::EllipseFields base = Base(cone.get());
    EXPECT_EQ((FDMPOINT{base.cx, base.cy}), c.centre);
    EXPECT_EQ(base.rx, 25400);
    EXPECT_EQ(base.ry, 12700);
  }
}

TEST_F(ConeFigureTest, CentreModeDragsTheRadiusFromThePressPoint) {
  document_.inputSetup.m_boxMode = 2;
  auto cone = FirstStage({100, 200}, {-700, 900});
  const geometry::EllipseFields base = Base(cone.get());
  EXPECT_EQ((FDMPOINT{base.cx, base.cy}), (FDMPOINT{100, 200}));
  EXPECT_EQ(base.rx, 800);
  EXPECT_EQ(base.ry, 400);
}

TEST_F(ConeFigureTest, AnApexAboveTheBaseTouchesItWithBothFlanks) {
  auto cone = Cone(-1000);
  ASSERT_TRUE(cone);
  const uint8_t* record = cone->GetRecord();
  ASSERT_EQ(cone->ChildCount(), 2);
  const uint8_t* flanks = cone->GetChild(1);
  EXPECT_EQ(shared::ReadU16LE(flanks + figures::kLengthAt), 42);
  EXPECT_EQ(shared::ReadU16LE(flanks + figures::kStyleAt) & 0x0F00, 0x0100);
  const std::vector<FDMPOINT> points = PolylinePointsOf(flanks);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1], (FDMPOINT{500, -1000}));
  // Each tangent point lies on the base (x^2/a^2 + y^2/b^2 = 1 about its
  // centre) and on the apex's polar line x x0/a^2 + y y0/b^2 = 1, the apex
  // (x0, y0) = (0, -1250) from the centre.
  for (const FDMPOINT t : {points[0], points[2]}) {
    const double x = t.x - 500.0;
    const double y = t.y - 250.0;
    EXPECT_NEAR(x * x / (500.0 * 500) + y * y / (250.0 * 250), 1.0, 0.01);
    EXPECT_NEAR(x * 0 / (500.0 * 500) + y * (-1250.0) / (250.0 * 250), 1.0, 0.01);
  }
  EXPECT_LT(points[0].y, 250);
  EXPECT_NE(points[0].x, points[2].x);
  const ConeBlock block = ReadConeBlock(Store(), record);
  EXPECT_EQ(block.a, (FDMPOINT{0, 0}));
  EXPECT_EQ(block.b, (FDMPOINT{10000, 10000}));
  // Frame -1000..500: ratio 250 x 10000 / 1500.
  EXPECT_EQ(block.ratio, 250 * 10000 / 1500);
  EXPECT_EQ(block.handles, 1);
  EXPECT_EQ(block.handle, (FDMPOINT{5000, 10000}));
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  CSpecialFigureFactory factory(&document_);
  ASSERT_EQ(factory.GetSpecialFigureHandles(record, &handles, &count, 0), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(handles[0], (FDMPOINT{500, 500})) << "the base's near edge";
}

TEST_F(ConeFigureTest, AnApexBelowTheBaseFlipsTheCornersAndSetsTheHandleOnTheFarEdge) {
  auto cone = Cone(2000);
  ASSERT_TRUE(cone);
  const ConeBlock block = ReadConeBlock(Store(), cone->GetRecord());
  EXPECT_EQ(block.a, (FDMPOINT{0, 10000}));
  EXPECT_EQ(block.b, (FDMPOINT{10000, 0}));
  // Frame 0..2000: 10000 - 250 x 20000 / 2000.
  EXPECT_EQ(block.handle, (FDMPOINT{5000, 10000 - 250 * 20000 / 2000}));
  EXPECT_EQ(block.ratio, 250 * 10000 / 2000);
}

TEST_F(ConeFigureTest, AnApexWithinTheBaseHeightGivesOnePointAndFillingAddsNoThirdChild) {
  auto cone = Cone(400);
  ASSERT_TRUE(cone);
  const std::vector<FDMPOINT> flanks = PolylinePointsOf(cone->GetChild(1));
  EXPECT_EQ(flanks, (std::vector<FDMPOINT>(3, FDMPOINT{500, 400})));
  std::vector<uint8_t> record = figtest::StoredCopy(cone->GetRecord());
  Fill(&record, 1);
  auto filled = Reload(record.data());
  ASSERT_TRUE(filled);
  ASSERT_EQ(filled->ChildCount(), 2);
  const uint8_t* base = filled->GetChild(0);
  ASSERT_EQ(figtest::RecordKind(base), 10);
  const uint8_t* outline = FillOutlineAt(base, 0);
  ASSERT_EQ(figtest::RecordKind(outline), 4);
  const geometry::EllipseFields e = geometry::ReadEllipseFields(outline);
  EXPECT_EQ(e.start, 0);
  EXPECT_EQ(e.end, 23040) << "the base's arc is left whole";
  for (int16_t i = 0; i < filled->ChildCount(); ++i) {
    const uint8_t* child = filled->GetChild(i);
    const uint8_t* shape = figtest::RecordKind(child) == 10 ? FillOutlineAt(child, 0) : child;
    EXPECT_NE(figtest::RecordKind(shape), 9) << "no whole base appended";
  }
}

TEST_F(ConeFigureTest, FillingAnUprightConeShowsTheSilhouetteAlone) {
  document_.currentInterior.m_interiorType = 1;
  auto cone = Cone(-1000);
  ASSERT_TRUE(cone);
  ASSERT_EQ(cone->ChildCount(), 1);
  const uint8_t* fill = cone->GetChild(0);
  ASSERT_EQ(figtest::RecordKind(fill), 10);
  const uint8_t* silhouette = FillOutlineAt(fill, 0);
  ASSERT_EQ(figtest::RecordKind(silhouette), 9);
  EXPECT_NE(shared::ReadU16LE(silhouette + figures::kStyleAt) & figures::kBezierClosed, 0);
  // The lower arc runs through the base's bottom; the apex is the top.
  const FDMRECT b = OutlineBounds(Store(), silhouette);
  EXPECT_EQ(b.top, -1000);
  EXPECT_EQ(b.bottom, 500);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 1000);
  EXPECT_EQ(ReadConeBlock(Store(), cone->GetRecord()).handle, (FDMPOINT{5000, 10000}));
}

TEST_F(ConeFigureTest, AHandleOnTheApexSideAddsTheWholeBaseWhenFilled) {
  auto cone = Cone(-1000);
  ASSERT_TRUE(cone);
  std::vector<uint8_t> record = figtest::StoredCopy(cone->GetRecord());
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {500, 100}, 0, 0),
      1);
  // The base is laid out from the frame first: d = 1666 x 1500 / 10000 =
  // 249 over the bottom 500, centre 251; the handle 151 above it.
  const int32_t cy = 500 - 1666 * 1500 / 10000;
  const int32_t ry = cy - 100;
  const FDMRECT frame = CompositeFrame(record.data());
  EXPECT_EQ(frame.bottom, cy + ry);
  const int32_t height = frame.bottom - frame.top;
  const ConeBlock moved = ReadConeBlock(Store(), record.data());
  EXPECT_EQ(moved.handle, (FDMPOINT{5000, (cy - frame.top - ry) * 10000 / height}));
  EXPECT_EQ(moved.ratio, ry * 10000 / height);

  Fill(&record, 1);
  auto filled = Reload(record.data());
  ASSERT_TRUE(filled);
  ASSERT_EQ(filled->ChildCount(), 2);
  const uint8_t* silhouette = FillOutlineAt(filled->GetChild(0), 0);
  ASSERT_EQ(figtest::RecordKind(silhouette), 9);
  const uint8_t* whole = FillOutlineAt(filled->GetChild(1), 0);
  ASSERT_EQ(figtest::RecordKind(whole), 9);
  EXPECT_NE(shared::ReadU16LE(whole + figures::kStyleAt) & figures::kBezierClosed, 0);
  // The whole base as the frame gives it: d = ratio x H / 10000 above the
  // bottom.
  const int32_t d = moved.ratio * height / 10000;
  const FDMRECT b = OutlineBounds(Store(), whole);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 1000);
  EXPECT_EQ(b.bottom, frame.bottom);
  EXPECT_EQ(b.top, frame.bottom - 2 * d);
  // With two children left, the silhouette carries per-point type bytes
  // (behind its 3 n points of 8 bytes and the count word) and none has a low
  // nibble of 0.
  ASSERT_NE(shared::ReadU16LE(silhouette + figures::kStyleAt) & figures::kStyleVertexArray, 0);
  const int n = shared::ReadU16LE(silhouette + figures::kCountAt);
  const uint8_t* types = silhouette + 24 * n + 2;
  for (int i = 0; i < n; ++i) EXPECT_NE(types[i] & 0x0F, 0) << i;
  // The silhouette takes the upper arc: it ends above the base's bottom.
  EXPECT_LT(OutlineBounds(Store(), silhouette).bottom, frame.bottom - d + 1);

  Fill(&record, 0);
  auto plain = Reload(record.data());
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->ChildCount(), 2);
  EXPECT_EQ(figtest::RecordKind(plain->GetChild(0)), 4);
  EXPECT_EQ(geometry::ReadEllipseFields(plain->GetChild(0)).end, 23040);
  EXPECT_EQ(PolylinePointsOf(plain->GetChild(1))[1], (FDMPOINT{500, -1000}));
}

TEST_F(ConeFigureTest, TheBaseHeightNeverPassesItsWidth) {
  auto cone = Cone(-1000);
  ASSERT_TRUE(cone);
  std::vector<uint8_t> record = figtest::StoredCopy(cone->GetRecord());
  CSpecialFigureFactory factory(&document_);
  ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), {500, 9000}, 0, 0), 1);
  auto moved = Reload(record.data());
  const geometry::EllipseFields base = geometry::ReadEllipseFields(moved->GetChild(0));
  EXPECT_EQ(base.ry, 500);
  EXPECT_EQ(base.rx, 500);
  // Below the centre of an upright cone: the near edge, offset 10000.
  EXPECT_EQ(ReadConeBlock(Store(), record.data()).handle.y, 10000);
}

TEST_F(ConeFigureTest, MacroConesSeenFromBelowStartWithTheHandleOnTheApexSide) {
  struct Case {
    double depression;
    bool fromBelow;
  };
  // The macro builder passes -30 as 330.
  const Case cases[] = {{30.0, false}, {330.0, true}, {270.0, true}, {90.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depression);
    auto cone = CSpecialFigureFactory(&document_).CreateSpecialFigure(kCone);
    cone->ResetRecord();
    ASSERT_EQ(
        cone->BuildFromValues({1000, 2000}, {}, 0, {0.0, c.depression, 0.0}, {0, 400, 1500, 0}), 1);
    figtest::FinishSpecialFigure(document_, cone.get());
    const geometry::EllipseFields base = geometry::ReadEllipseFields(cone->GetChild(0));
    EXPECT_EQ((FDMPOINT{base.cx, base.cy}), (FDMPOINT{1000, 2000}));
    EXPECT_EQ(base.rx, 400);
    EXPECT_EQ(base.ry, std::abs(400 * FdmSin(static_cast<int>(c.depression) * 64) / 16384));
    EXPECT_EQ(PolylinePointsOf(cone->GetChild(1))[1], (FDMPOINT{1000, 500}));
    const FDMRECT frame = CompositeFrame(cone->GetRecord());
    const int32_t height = frame.bottom - frame.top;
    const ConeBlock block = ReadConeBlock(Store(), cone->GetRecord());
    EXPECT_EQ(block.handle.y, c.fromBelow ? 10000 - base.ry * 20000 / height : 10000);
  }
}

}  // namespace
