// The cylinder: the top ellipse from the first drag, the height from the
// second, the handle that flattens both ends, and the filled form that
// shows the side surface and the end turned to the viewer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "figures/CylinderFigure.h"
#include "geometry/EllipseRecord.h"
#include "figures/FillRecord.h"
#include "SolidFigureChecks.h"

using figtest::CompositeFrame;
using figtest::DrawTwoStageFigure;
using figtest::OutlineBounds;
using figtest::RecordKind;

namespace {

constexpr int kCylinder = 10;

struct CylinderBlock {
  int32_t ratio;
  FDMPOINT handle;
};

CylinderBlock ReadCylinderBlock(HFDM store, const uint8_t* record) {
  const figtest::BlockWords words(store, record);
  EXPECT_EQ(words.Size(), 40u);
  EXPECT_EQ(words.Kind(), kCylinder);
  EXPECT_EQ(words.PointAt(8), (FDMPOINT{0, 0}));
  EXPECT_EQ(words.PointAt(16), (FDMPOINT{10000, 10000}));
  EXPECT_EQ(words.At(28), 1);
  return {words.At(24), words.PointAt(32)};
}

class CylinderFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // Top from (0, 0) to (1000, 500) at 30 degrees: centre (500, 250), radii
  // 500 and 250; the second drag from (500, 300) to (500, y).
  std::unique_ptr<CSpecialFigure> Cylinder(int32_t y) {
    return DrawTwoStageFigure(document_, kCylinder, {0, 0}, {1000, 500}, {500, 300}, {500, y});
  }
  std::unique_ptr<CSpecialFigure> Reload(const std::vector<uint8_t>& record) {
    return CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  }
  void ChangeFill(std::vector<uint8_t>* record, int16_t type, int expected = 1) {
    auto cylinder = Reload(*record);
    ASSERT_TRUE(cylinder);
    CInterior interior;
    interior.m_interiorType = type;
    EXPECT_EQ(cylinder->ChangeInterior(interior), expected);
    *record = figtest::StoredCopy(cylinder->GetRecord());
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(CylinderFigureTest, TheEllipsesFollowTheDepressionInWholeDegrees) {
  struct Case {
    double depression;
    int32_t ry;
  };
  // 500 x sin in 1/16384 (8192 at 30 degrees, 14189 at 60), at least 10.
  const Case cases[] = {{30.0, 250}, {30.5, 250}, {0.0, 10}, {60.0, 433}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depression);
    document_.inputSetup.m_depressionAngle = c.depression;
    auto cylinder = Cylinder(1300);
    ASSERT_TRUE(cylinder);
    const geometry::EllipseFields top = geometry::ReadEllipseFields(cylinder->GetChild(0));
    EXPECT_EQ(top.ry, c.ry);
  }
}

TEST_F(CylinderFigureTest, TheUpperEllipseIsChildZeroWhicheverWayTheHeightIsDragged) {
  struct Case {
    int32_t y;
    int32_t upperY;
    int32_t lowerY;
  };
  // The first stage's ellipse stays where it was; the other moves by the
  // drag's height (1000 either way).
  const Case cases[] = {{1300, 250, 1250}, {-700, -750, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    auto cylinder = Cylinder(c.y);
    ASSERT_TRUE(cylinder);
    ASSERT_EQ(cylinder->ChildCount(), 4);
    const geometry::EllipseFields upper = geometry::ReadEllipseFields(cylinder->GetChild(0));
    const geometry::EllipseFields lower = geometry::ReadEllipseFields(cylinder->GetChild(1));
    EXPECT_EQ(upper.cy, c.upperY);
    EXPECT_EQ(lower.cy, c.lowerY);
    for (const auto& e : {upper, lower}) {
      EXPECT_EQ(e.cx, 500);
      EXPECT_EQ(e.rx, 500);
      EXPECT_EQ(e.ry, 250);
      EXPECT_EQ(e.start, 0);
      EXPECT_EQ(e.end, 23040);
    }
    for (int16_t side = 2; side <= 3; ++side) {
      const uint8_t* line = cylinder->GetChild(side);
      ASSERT_EQ(RecordKind(line), 1);
      const int32_t x = side == 2 ? 0 : 1000;
      const FDMPOINT a = figures::ReadRecordPoint(line + 16);
      const FDMPOINT b = figures::ReadRecordPoint(line + 24);
      EXPECT_EQ(a.x, x);
      EXPECT_EQ(b.x, x);
      EXPECT_EQ(std::min(a.y, b.y), c.upperY);
      EXPECT_EQ(std::max(a.y, b.y), c.lowerY);
    }
    // Frame height 1500: handle at twice the ellipse's half height.
    const CylinderBlock block = ReadCylinderBlock(Store(), cylinder->GetRecord());
    EXPECT_EQ(block.handle, (FDMPOINT{5000, 250 * 20000 / 1500}));
    EXPECT_EQ(block.ratio, 250 * 10000 / 1500);
  }
}

TEST_F(CylinderFigureTest, FilledFromAboveItShowsTheTopWholeAndTheSideSurface) {
  document_.currentInterior.m_interiorType = 1;
  auto cylinder = Cylinder(1300);
  ASSERT_TRUE(cylinder);
  ASSERT_EQ(cylinder->ChildCount(), 2);
  const uint8_t* side = FillOutlineAt(cylinder->GetChild(0), 0);
  const uint8_t* whole = FillOutlineAt(cylinder->GetChild(1), 0);
  ASSERT_EQ(RecordKind(side), 9);
  ASSERT_EQ(RecordKind(whole), 9);
  EXPECT_NE(shared::ReadU16LE(side + figures::kStyleAt) & figures::kBezierClosed, 0);
  // The ends are placed from the frame: ry = 1666 x 1500 / 10000 = 249.
  const int32_t ry = 1666 * 1500 / 10000;
  const FDMRECT top = OutlineBounds(Store(), whole);
  EXPECT_EQ(top.top, 0);
  EXPECT_EQ(top.bottom, 2 * ry);
  // The side surface runs from the top's centre line down to the bottom
  // edge of the lower end.
  const FDMRECT surface = OutlineBounds(Store(), side);
  EXPECT_EQ(surface.top, ry);
  EXPECT_EQ(surface.bottom, 1500);
  EXPECT_EQ(surface.left, 0);
  EXPECT_EQ(surface.right, 1000);
}

TEST_F(CylinderFigureTest, AHandleAboveTheTopCentreLooksFromBelowAndFillsTheBottomWhole) {
  auto cylinder = Cylinder(1300);
  ASSERT_TRUE(cylinder);
  std::vector<uint8_t> record = figtest::StoredCopy(cylinder->GetRecord());
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {500, 100}, 0, 0),
      1);
  // Placed from the frame first: ry 249, upper centre 249; the handle 149
  // above it.
  const CylinderBlock moved = ReadCylinderBlock(Store(), record.data());
  EXPECT_EQ(moved.handle, (FDMPOINT{5000, 0}));
  const FDMRECT frame = CompositeFrame(record.data());
  EXPECT_EQ(frame.top, 249 - 149);
  EXPECT_EQ(frame.bottom, 1251 + 149);
  const int32_t height = frame.bottom - frame.top;
  EXPECT_EQ(moved.ratio, 149 * 10000 / height);

  ChangeFill(&record, 1);
  auto filled = Reload(record);
  ASSERT_EQ(filled->ChildCount(), 2);
  const int32_t ry = moved.ratio * height / 10000;
  const FDMRECT bottom = OutlineBounds(Store(), FillOutlineAt(filled->GetChild(1), 0));
  EXPECT_EQ(bottom.bottom, frame.bottom);
  EXPECT_EQ(bottom.top, frame.bottom - 2 * ry);
  // Seen from below the side surface ends on the lower end's centre line.
  const FDMRECT surface = OutlineBounds(Store(), FillOutlineAt(filled->GetChild(0), 0));
  EXPECT_EQ(surface.top, frame.top);
  EXPECT_EQ(surface.bottom, frame.bottom - ry);

  // A fill on a filled cylinder is left to the command; removing it gives
  // back both ends and both sides.
  ChangeFill(&record, 1, 0);
  ChangeFill(&record, 0);
  auto plain = Reload(record);
  ASSERT_EQ(plain->ChildCount(), 4);
  EXPECT_EQ(RecordKind(plain->GetChild(0)), 4);
  EXPECT_EQ(RecordKind(plain->GetChild(1)), 4);
  EXPECT_EQ(RecordKind(plain->GetChild(2)), 1);
  EXPECT_EQ(RecordKind(plain->GetChild(3)), 1);
  EXPECT_EQ(geometry::ReadEllipseFields(plain->GetChild(0)).cy, frame.top + ry);
  EXPECT_EQ(ReadCylinderBlock(Store(), record.data()).handle.y, 0);
}

TEST_F(CylinderFigureTest, TheHandleBelowTheTopCentreSetsBothEndsAndKeepsTheFill) {
  document_.currentInterior.m_interiorType = 1;
  auto cylinder = Cylinder(1300);
  ASSERT_TRUE(cylinder);
  std::vector<uint8_t> record = figtest::StoredCopy(cylinder->GetRecord());
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {500, 5000}, 0, 0),
      1);
  auto moved = Reload(record);
  ASSERT_EQ(moved->ChildCount(), 2);
  EXPECT_EQ(RecordKind(moved->GetChild(0)), 10);
  // The ends can be no taller than wide: ry 500; the handle on the top's
  // lowest point.
  const FDMRECT frame = CompositeFrame(record.data());
  const int32_t height = frame.bottom - frame.top;
  const CylinderBlock block = ReadCylinderBlock(Store(), record.data());
  EXPECT_EQ(block.ratio, 500 * 10000 / height);
  EXPECT_GT(block.handle.y, 0);
  const FDMRECT top = OutlineBounds(Store(), FillOutlineAt(moved->GetChild(1), 0));
  EXPECT_EQ(top.right - top.left, 1000);
  EXPECT_EQ(top.bottom - top.top, 2 * (block.ratio * height / 10000));
}

TEST_F(CylinderFigureTest, MacroCylindersSeenFromBelowStoreHandleZero) {
  struct Case {
    double depression;
    bool fromBelow;
  };
  const Case cases[] = {{30.0, false}, {330.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depression);
    auto cylinder = CSpecialFigureFactory(&document_).CreateSpecialFigure(kCylinder);
    cylinder->ResetRecord();
    ASSERT_EQ(cylinder->BuildFromValues({0, 0}, {}, 0, {0.0, c.depression, 0.0}, {0, 600, 2000, 0}),
              1);
    figtest::FinishSpecialFigure(document_, cylinder.get());
    const geometry::EllipseFields upper = geometry::ReadEllipseFields(cylinder->GetChild(0));
    const geometry::EllipseFields lower = geometry::ReadEllipseFields(cylinder->GetChild(1));
    EXPECT_EQ((FDMPOINT{lower.cx, lower.cy}), (FDMPOINT{0, 0}));
    EXPECT_EQ((FDMPOINT{upper.cx, upper.cy}), (FDMPOINT{0, -2000}));
    EXPECT_EQ(upper.rx, 600);
    EXPECT_EQ(upper.ry, 300);
    const int32_t height = 2000 + 2 * 300;
    EXPECT_EQ(ReadCylinderBlock(Store(), cylinder->GetRecord()).handle.y,
              c.fromBelow ? 0 : 300 * 20000 / height);
  }
}

TEST_F(CylinderFigureTest, ATurnedCylinderIsFilledUprightAndTurnedBack) {
  auto cylinder = Cylinder(1300);
  ASSERT_TRUE(cylinder);
  const FDMPOINT centre = cylinder->GetFrameCentre();
  ASSERT_EQ(cylinder->RotateByAngle(centre, 5760), 1);
  std::vector<uint8_t> record = figtest::StoredCopy(cylinder->GetRecord());
  const FDMRECT turned = CompositeFrame(record.data());
  // Lying on its side: wider than high.
  ASSERT_GT(turned.right - turned.left, turned.bottom - turned.top);
  ChangeFill(&record, 1);
  auto filled = Reload(record);
  ASSERT_EQ(filled->ChildCount(), 2);
  EXPECT_EQ(figtest::BlockWords(Store(), record.data()).At(4), 5760) << "rotation kept";
  const FDMRECT after = CompositeFrame(record.data());
  EXPECT_NEAR(after.left, turned.left, 2);
  EXPECT_NEAR(after.right, turned.right, 2);
  EXPECT_NEAR(after.top, turned.top, 2);
  EXPECT_NEAR(after.bottom, turned.bottom, 2);
  // The end seen whole is the top, now at the right.
  const FDMRECT end = OutlineBounds(Store(), FillOutlineAt(filled->GetChild(1), 0));
  EXPECT_NEAR(end.right, turned.right, 2);
  EXPECT_NEAR(end.bottom - end.top, 1000, 2);
}

}  // namespace
