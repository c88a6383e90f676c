// The circle and ellipse modes: radius limits, constructions, shape
// angles, arcs, the three-point circle, fills and the Bezier output.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "interaction/CircleInputMode.h"
#include "interaction/EllipseInputMode.h"
#include "shared/FigureKind.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::operator==;

// Drives the circle and ellipse modes with direct mouse calls in page coordinates and checks the
// geometry they store. A test sets construction, shape and output in the input setup, starts a
// mode by its type number, drags, and decodes the last record with Read. Some shapes need a second
// gesture, and there the mode's gesture state or work record is checked in between. Angles are in
// 1/64 degree, so 5760 is 90°, 11520 is 180° and 23040 is a full turn.
constexpr int kCircleType = 14;
constexpr int kEllipseType = 15;
// Starts the same mode class as type 14; the type number alone makes it a road circle.
constexpr int kRoadCircleType = 26;

// The field order matters, because Read fills the struct by position.
struct Ellipse {
  FDMPOINT centre;
  int16_t rx, ry;
  uint16_t start, end;
  int16_t rotation;
};

// Expects an unfilled circle or ellipse record of at least 34 bytes: the centre at 16, radii at
// 24, angles at 28 and rotation at 32. The values are copied out, so the result stays good after
// the bytes are gone.
Ellipse Read(const uint8_t* r) {
  return {FDMPOINT{shared::ReadI32LE(r + 16), shared::ReadI32LE(r + 20)},
          shared::ReadI16LE(r + 24),
          shared::ReadI16LE(r + 26),
          shared::ReadU16LE(r + 28),
          shared::ReadU16LE(r + 30),
          shared::ReadI16LE(r + 32)};
}

class EllipticInputModesTest : public drawtest::DrawingModeTest {
 protected:
  CInputSetup* Input() { return doc->GetInputSetup(); }
};

TEST_F(EllipticInputModesTest, TheMinimumRadiusFollowsTheLineWeight) {
  auto* mode = Start<CCircleInputMode>(kCircleType);
  struct Case {
    double weight;
    int32_t minimum;
  };
  // The mode isn't restarted between cases, so the minimum has to follow the border's weight as it
  // is at the call.
  for (const Case c : {Case{0.9, 10}, Case{1.2, 30}, Case{2.5, 50}}) {
    SCOPED_TRACE(c.weight);
    doc->GetBorder(0)->m_weight = c.weight;
    EXPECT_EQ(mode->MinimumRadius(), c.minimum);
  }
  // A tiny drag is held at the minimum.
  doc->GetBorder(0)->m_weight = 1.2;
  Input()->m_circleMode = CCircleInputMode::kCentreRadius;
  Input()->m_circleShape = 1;
  // The drag alone would give radius 5, but weight 1.2 has a minimum of 30. The weight was set
  // again above because the loop left it at 2.5, whose minimum is 50.
  Drag(mode, At(0, 0), At(5, 0));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Read(LastRecord().data()).rx, 30);
}

TEST_F(EllipticInputModesTest, ABoundingBoxDragBeyond50800IsHeldAtRadius25400) {
  Input()->m_ellipseMode = CEllipseInputMode::kBoundingBox;
  Input()->m_ellipseShape = 1;
  auto* mode = Start<CEllipseInputMode>(kEllipseType);
  // Half of 60000 would be 30000, so the horizontal radius is cut to 25400. The pressed edge stays
  // put, which places the centre at -14000 + 25400 = 11400. The height of 600 is within the limit
  // and gives radius 300.
  Drag(mode, At(-14000, -12000), At(-14000 + 60000, -12000 + 600));
  ASSERT_EQ(Count(), 1);
  const Ellipse e = Read(LastRecord().data());
  EXPECT_EQ(e.rx, 25400);
  EXPECT_EQ(e.centre.x, -14000 + 25400);
  EXPECT_EQ(e.centre.y, -12000 + 300);
  EXPECT_EQ(e.ry, 300);
}

TEST_F(EllipticInputModesTest, AHalfEllipseSplitByTheHorizontalAxisTakesItsSideFromThePoint) {
  Input()->m_ellipseMode = CEllipseInputMode::kCentreRadii;
  Input()->m_ellipseShape = 3;
  auto* mode = Start<CEllipseInputMode>(kEllipseType);
  struct Case {
    FDMPOINT to;
    UINT keys;
    uint16_t start, end;
  };
  // A point with positive y takes the half from 0° to 180°. Ctrl swaps it for the other half, and
  // so does a negative y. The radii are the distances along each axis, so y = -500 still gives
  // 500.
  const Case cases[] = {{At(800, 500), kNoKeys, 0, 11520},
                        {At(800, 500), kCtrl, 11520, 23040},
                        {At(800, -500), kNoKeys, 11520, 23040}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Drag(mode, At(0, 0), c.to, c.keys);
    const Ellipse e = Read(LastRecord().data());
    EXPECT_EQ(e.start, c.start);
    EXPECT_EQ(e.end, c.end);
    EXPECT_EQ(e.rx, 800);
    EXPECT_EQ(e.ry, 500);
  }
}

TEST_F(EllipticInputModesTest, AFullTurnArcIsStoredFromZero) {
  Input()->m_circleMode = CCircleInputMode::kCentreRadius;
  Input()->m_circleShape = 4;
  auto* mode = Start<CCircleInputMode>(kCircleType);
  // The radius, then the arc's start, then its end at the start.
  Drag(mode, At(0, 0), At(1000, 0));
  // The first drag only fixes the radius; an arc needs a second press and release for its angles.
  EXPECT_EQ(mode->GetGestureState(), CEllipticInputMode::kChoosingArcStart);
  mode->OnMouseMove(kNoKeys, page, 0, 1000);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 1000);
  mode->OnMouseMove(MK_LBUTTON, page, 0, 1000);
  mode->OnMouseMove(MK_LBUTTON, page, 0, 1000);
  mode->OnLButtonUp(kNoKeys, page, 0, 1000);
  ASSERT_EQ(Count(), 1);
  const Ellipse e = Read(LastRecord().data());
  // Start and end are both chosen at 90°. The arc is stored as 0 to 23040 and not as 5760 to
  // 28800, nor as an empty arc.
  EXPECT_EQ(e.start, 0);
  EXPECT_EQ(e.end, 23040);
  EXPECT_EQ(e.rotation, 0);
  EXPECT_EQ(e.rx, 1000);
}

TEST_F(EllipticInputModesTest, AnArcRunsBetweenTheChosenAngles) {
  Input()->m_circleMode = CCircleInputMode::kCentreRadius;
  Input()->m_circleShape = 4;
  auto* mode = Start<CCircleInputMode>(kCircleType);
  Drag(mode, At(0, 0), At(1000, 0));
  mode->OnMouseMove(kNoKeys, page, 0, 1000);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 1000);
  mode->OnMouseMove(MK_LBUTTON, page, 0, 1000);
  // The press at (0, 1000) set the start to 90°; this move takes the end to 180°.
  mode->OnMouseMove(MK_LBUTTON, page, -1000, 0);
  mode->OnLButtonUp(kNoKeys, page, -1000, 0);
  const Ellipse e = Read(LastRecord().data());
  // Without Ctrl from the end's angle (180°) to the start's (90°).
  EXPECT_EQ(e.start, 11520);
  // The end would be smaller than the start, so a full turn is added: 5760 + 23040 = 28800. The
  // sweep is 28800 - 11520 = 17280, which is 270°.
  EXPECT_EQ(e.end, 5760 + 23040);
}

TEST_F(EllipticInputModesTest, ThreeCollinearPointsLeaveTheCircleAsItWas) {
  Input()->m_circleMode = CCircleInputMode::kThreePoints;
  Input()->m_circleShape = 1;
  auto* mode = Start<CCircleInputMode>(kCircleType);
  Drag(mode, At(0, 0), At(2000, 0));
  // The drag gives the first two points, and its release leaves the mode sizing until the third is
  // chosen.
  ASSERT_EQ(mode->GetGestureState(), CEllipticInputMode::kSizing);
  mode->OnMouseMove(kNoKeys, page, 1000, 1000);
  const Ellipse before = Read(mode->GetWorkRecord());
  EXPECT_TRUE(before.centre == At(1000, 0));
  EXPECT_EQ(before.rx, 1000);
  // (3000, 0) lies on the line through the first two points, where no circle exists, so the work
  // record must keep the last good one.
  mode->OnMouseMove(kNoKeys, page, 3000, 0);
  const Ellipse after = Read(mode->GetWorkRecord());
  EXPECT_TRUE(after.centre == before.centre);
  EXPECT_EQ(after.rx, before.rx);
  // This point lies on the same circle from the other side, so the centre comes out at (1000, 0)
  // again.
  mode->OnMouseMove(kNoKeys, page, 1000, -1000);
  mode->OnLButtonUp(kNoKeys, page, 1000, -1000);
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(Read(LastRecord().data()).centre == At(1000, 0));
}

TEST_F(EllipticInputModesTest, RoadTypesNeverAddAFill) {
  doc->GetInterior()->m_interiorType = 1;
  Input()->m_circleMode = CCircleInputMode::kCentreRadius;
  Input()->m_circleShape = 1;
  auto* mode = Start<CCircleInputMode>(kCircleType);
  Drag(mode, At(0, 0), At(1000, 0));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Fill);
  mode = Start<CCircleInputMode>(kRoadCircleType);
  ASSERT_EQ(mode->GetStyle(), 57);
  // Tab is fed as down for the road drag, and the interior type is still 1, yet the record must
  // not be a fill.
  BwFeedKey(VK_TAB, true);
  Drag(mode, At(5000, 0), At(6000, 0));
  ASSERT_EQ(Count(), 2);
  EXPECT_NE(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Fill);
}

TEST_F(EllipticInputModesTest, OutputForm2HandsOverABezierCurve) {
  Input()->m_ellipseMode = CEllipseInputMode::kCentreRadii;
  Input()->m_ellipseShape = 1;
  Input()->m_ellipseData = CEllipticInputMode::kBezierOutput;
  auto* mode = Start<CEllipseInputMode>(kEllipseType);
  Drag(mode, At(0, 0), At(1000, 600));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Bezier);
  // A filled half ellipse becomes one closed outline.
  Input()->m_ellipseShape = 3;
  doc->GetInterior()->m_interiorType = 1;
  // The mode takes the new shape and interior without a restart. The drag starts at y = 3000,
  // clear of the first figure.
  Drag(mode, At(0, 3000), At(1000, 3600));
  ASSERT_EQ(Count(), 2);
  const Bytes fill = LastRecord();
  ASSERT_EQ(figures::RecordKindOf(fill.data()), shared::FigureKind::Fill);
  ASSERT_EQ(shared::ReadU16LE(fill.data() + 6), 1);
  // The arc closed through the centre: its last anchors are the centre and
  // the first anchor again.
  const uint8_t* outline = fill.data() + shared::ReadU16LE(fill.data() + 44);
  ASSERT_EQ(figures::RecordKindOf(outline), shared::FigureKind::Bezier);
  EXPECT_NE(shared::ReadU16LE(outline + 6) & figures::kBezierClosed, 0);
  const int n = shared::ReadU16LE(outline + 16);
  ASSERT_GE(n, 4);
  // Anchors start at 18 with 8 bytes each. With n = 5, anchor 3 is the centre and anchor 4 repeats
  // anchor 0.
  const auto anchor = [&](int i) { return figures::ReadRecordPoint(outline + 18 + 8 * i); };
  EXPECT_TRUE(anchor(n - 2) == At(0, 3000));
  EXPECT_TRUE(anchor(n - 1) == anchor(0));
}

TEST_F(EllipticInputModesTest, TheRotationStepTurnsTheEllipseToThePoint) {
  Input()->m_ellipseMode = CEllipseInputMode::kCentreRadii;
  Input()->m_ellipseShape = 1;
  Input()->m_ellipseRotate = 1;
  auto* mode = Start<CEllipseInputMode>(kEllipseType);
  Drag(mode, At(0, 0), At(1000, 500));
  EXPECT_EQ(mode->GetGestureState(), CEllipseInputMode::kChoosingRotation);
  // The radii are fixed by now, but nothing reaches the page until the rotation is chosen.
  EXPECT_EQ(Count(), 0);
  // (0, 800) lies at 90° from the centre, which gives 5760. Only its direction counts: the
  // distance of 800 leaves the radii at 1000 and 500.
  mode->OnMouseMove(kNoKeys, page, 0, 800);
  mode->OnLButtonUp(kNoKeys, page, 0, 800);
  ASSERT_EQ(Count(), 1);
  const Ellipse e = Read(LastRecord().data());
  EXPECT_EQ(e.rotation, 5760);
  EXPECT_TRUE(e.centre == At(0, 0)) << "centre and radii turn about the centre";
  EXPECT_EQ(e.rx, 1000);
  EXPECT_EQ(e.ry, 500);
}

TEST_F(EllipticInputModesTest, HalfAndQuarterCirclesTakeTheirSideAndTurnToThePoint) {
  Input()->m_circleMode = CCircleInputMode::kCentreRadius;
  auto* mode = Start<CCircleInputMode>(kCircleType);
  struct Case {
    int16_t shape;
    UINT keys;
    uint16_t start, end;
  };
  // Shape 2 is a half and shape 3 a quarter. Without keys they run from 180° or 270° up to 360°;
  // with Ctrl they run from 0° up to 180° or 90°.
  const Case cases[] = {{2, kNoKeys, 11520, 23040},
                        {2, kCtrl, 0, 11520},
                        {3, kNoKeys, 17280, 23040},
                        {3, kCtrl, 0, 5760}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shape << " " << c.keys);
    Input()->m_circleShape = c.shape;
    mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
    mode->OnMouseMove(c.keys, page, 0, 1000);
    mode->OnLButtonUp(c.keys, page, 0, 1000);
    const Ellipse e = Read(LastRecord().data());
    EXPECT_EQ(e.start, c.start);
    EXPECT_EQ(e.end, c.end);
    // The turn towards (0, 1000) is stored as the rotation alone, so start and end are the same as
    // for an unturned figure.
    EXPECT_EQ(e.rotation, 5760);
    EXPECT_EQ(e.rx, 1000);
  }
}

TEST_F(EllipticInputModesTest, TheSquareDragTakesTheLongerSideAsTheDiameter) {
  Input()->m_circleMode = CCircleInputMode::kSquareDrag;
  Input()->m_circleShape = 1;
  auto* mode = Start<CCircleInputMode>(kCircleType);
  // The longer side, 300, is the diameter, so the radius is 150. The square grows the way the drag
  // went, so the centre's y is -150 and not -50, the middle of the dragged height.
  Drag(mode, At(0, 0), At(300, -100));
  ASSERT_EQ(Count(), 1);
  const Ellipse e = Read(LastRecord().data());
  EXPECT_EQ(e.rx, 150);
  EXPECT_TRUE(e.centre == At(150, -150)) << e.centre.x << "," << e.centre.y;
}

TEST_F(EllipticInputModesTest, APressWithoutAMoveAddsNothingAndKeepsSizing) {
  auto* mode = Start<CEllipseInputMode>(kEllipseType);
  Click(mode, At(0, 0));
  EXPECT_EQ(Count(), 0);
  // The release without a move leaves the mode tracking, so Escape still has a gesture to end. It
  // answers 1 and exactly one notice is found.
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 0, 0), 1);
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
}

}  // namespace
