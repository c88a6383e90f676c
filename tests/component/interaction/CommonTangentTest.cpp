// The common tangent of two circles: the pair classification, the chosen
// tangent, and the line mode's tangent sub-mode picking circles on a page.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "interaction/LineInputMode.h"
#include "shared/FigureKind.h"
#include "win/Input.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kNoKeys;
using drawtest::PointAt;
using drawtest::operator==;

// The input mode type that the tests pass to Start to get a CLineInputMode.
constexpr int kLineType = 10;

// A circle record (kind 4): centre at 16 and 20, both radii at 24 and 26.
Bytes Circle(int32_t x, int32_t y, int16_t r) {
  // The last field written ends at byte 32, inside the record's 34. The radii are signed 16-bit
  // values, so a test circle's radius can be at most 32767.
  Bytes record = figtest::Raw(4, 34);
  shared::PutI32LE(record.data() + 16, x);
  shared::PutI32LE(record.data() + 20, y);
  shared::PutI16LE(record.data() + 24, r);
  shared::PutI16LE(record.data() + 26, r);
  shared::PutU16LE(record.data() + 30, 23040);
  return record;
}

TEST(CommonTangentTest, ClassifiesEveryPairOfCircles) {
  struct Case {
    const char* name;
    Bytes a;
    Bytes b;
    int16_t code;
  };
  // The code follows from the centre distance d against the radii's difference and sum. For radii
  // 100 and 50, d = 10 is below 50 and gives 0, d = 50 gives 1, d = 150 gives 3 and d = 400 gives
  // 4; radii 100 and 100 at d = 150 lie between 0 and 200 and give 2. Codes 0 to 4 equal the
  // number of common tangents; identical circles share infinitely many and get -1.
  const Case cases[] = {
      {"identical", Circle(0, 0, 100), Circle(0, 0, 100), -1},
      {"concentric", Circle(0, 0, 100), Circle(0, 0, 50), 0},
      {"inside", Circle(0, 0, 100), Circle(10, 0, 50), 0},
      {"touching inside", Circle(0, 0, 100), Circle(0, 50, 50), 1},
      {"intersecting", Circle(0, 0, 100), Circle(150, 0, 100), 2},
      {"touching outside", Circle(0, 0, 100), Circle(150, 0, 50), 3},
      {"separate", Circle(0, 0, 100), Circle(400, 0, 50), 4},
      {"separate, small first", Circle(400, 0, 50), Circle(0, 0, 100), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CLineInputMode::ClassifyCirclePair(c.a.data(), c.b.data()), c.code);
  }
}

// Adds nothing to the base fixture but gives these tests their own suite name, since GoogleTest
// does not allow TEST and TEST_F in one suite.
class TangentDocumentTest : public drawtest::DrawingModeTest {};

TEST_F(TangentDocumentTest, TouchingInsideOnAVerticalLineGivesAHorizontalTangent) {
  const Bytes big = Circle(0, 0, 1000);
  const Bytes small = Circle(0, 500, 500);
  FDMPOINT t1{}, t2{};
  // Starts as the opposite of the expected answer, so a call that leaves it unset fails the test.
  bool touching = false;
  EXPECT_EQ(CLineInputMode::ComputeCommonTangent(doc->GetStore(), big.data(), small.data(),
                                                 At(0, 900), At(100, 900), &t1, &t2, &touching),
            1);
  EXPECT_TRUE(t1 == At(0, 1000)) << t1.x << "," << t1.y;
  // Both circles touch the tangent at the same point (0, 1000), which gives no direction for a
  // line. The second point is therefore a point 400 units further along the tangent, and touching
  // tells the caller so.
  EXPECT_TRUE(t2 == At(400, 1000)) << t2.x << "," << t2.y;
  EXPECT_TRUE(touching);
}

TEST_F(TangentDocumentTest, EqualCirclesPickedNearTheirTopsGiveTheUpperOuterTangent) {
  const Bytes left = Circle(0, 0, 200);
  const Bytes right = Circle(1000, 0, 200);
  FDMPOINT t1{}, t2{};
  bool touching = true;
  // The picks lie about 190 from their centres, not on the radius of 200, so a pick need not be
  // exact. With equal radii the outer tangents run parallel to the centre line at y = -200 and y =
  // 200, and the picks' side chooses between them.
  EXPECT_EQ(CLineInputMode::ComputeCommonTangent(doc->GetStore(), left.data(), right.data(),
                                                 At(10, -190), At(990, -190), &t1, &t2, &touching),
            4);
  EXPECT_TRUE(t1 == At(0, -200)) << t1.x << "," << t1.y;
  EXPECT_TRUE(t2 == At(1000, -200)) << t2.x << "," << t2.y;
  EXPECT_FALSE(touching);
  // Near the bottoms the lower one.
  CLineInputMode::ComputeCommonTangent(doc->GetStore(), left.data(), right.data(), At(10, 190),
                                       At(990, 190), &t1, &t2, &touching);
  EXPECT_TRUE(t1 == At(0, 200));
  EXPECT_TRUE(t2 == At(1000, 200));
}

TEST_F(TangentDocumentTest, PicksOnFacingSidesOfSeparateCirclesGiveAnInnerTangent) {
  const Bytes left = Circle(0, 0, 200);
  const Bytes right = Circle(1000, 0, 200);
  FDMPOINT t1{}, t2{};
  bool touching = false;
  // Both picks lie exactly on their circles, as 120 and 160 make 200, but one is above the centre
  // line and the other below it, so the tangent has to cross over.
  CLineInputMode::ComputeCommonTangent(doc->GetStore(), left.data(), right.data(), At(120, -160),
                                       At(880, 160), &t1, &t2, &touching);
  // The inner tangent crosses the centre line at the midpoint.
  EXPECT_GT(t1.x, 0);
  EXPECT_LT(t1.y, 0);
  EXPECT_LT(t2.x, 1000);
  EXPECT_GT(t2.y, 0);
  // The contact points mirror each other about (500, 0): roughly (80, -183) and (920, 183), so x
  // adds up to 1000 and y to 0. The tolerance of 2 takes up the rounding to whole units.
  EXPECT_NEAR(t1.x + t2.x, 1000, 2);
  EXPECT_NEAR(t1.y + t2.y, 0, 2);
}

TEST_F(TangentDocumentTest, TheSubModeDrawsTheTangentOfTwoPickedCircles) {
  doc->GetInputSetup()->m_lineMode = CLineInputMode::kTangent;
  Append(Circle(0, 0, 500));
  Append(Circle(3000, 0, 500));
  auto* mode = Start<CLineInputMode>(kLineType);
  mode->ShowGuidance();
  EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{11});
  Click(mode, At(0, -500));
  EXPECT_EQ(mode->GetGestureState(), CLineInputMode::kFirstCirclePicked);
  Click(mode, At(3000, -500));
  EXPECT_EQ(mode->GetGestureState(), CLineInputMode::kFollowing);
  // The end slides along the tangent.
  Click(mode, At(3500, -400));
  // The two circles and the new line.
  ASSERT_EQ(Count(), 3);
  const Bytes line = LastRecord();
  EXPECT_TRUE(PointAt(line, 16) == At(0, -500));
  // The last click was at y = -400, 100 units off the tangent; its x is kept and the end is put on
  // the tangent at y = -500.
  EXPECT_TRUE(PointAt(line, 24) == At(3500, -500));
}

TEST_F(TangentDocumentTest, PickingOneCircleTwiceBeeps) {
  doc->GetInputSetup()->m_lineMode = CLineInputMode::kTangent;
  Append(Circle(0, 0, 500));
  auto* mode = Start<CLineInputMode>(kLineType);
  Click(mode, At(0, -500));
  // The beep counter keeps running, so the test compares against a reading taken just before the
  // click.
  const unsigned beeps = BwMessageBeepCount();
  // Another point of the same circle, a quarter turn from the first pick: the circle is what must
  // differ, not the place clicked.
  Click(mode, At(500, 0));
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(mode->GetGestureState(), CLineInputMode::kFirstCirclePicked);
}

// A circle of radius 0 is its own centre of similarity: no tangent can be
// computed from it, and the pick is refused.
TEST_F(TangentDocumentTest, ACircleOfRadiusZeroIsRefusedWithABeep) {
  doc->GetInputSetup()->m_lineMode = CLineInputMode::kTangent;
  Append(Circle(0, 0, 500));
  Append(Circle(3000, 0, 0));
  auto* mode = Start<CLineInputMode>(kLineType);
  Click(mode, At(0, -500));
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, At(3000, 0));
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  // The refusal keeps the first pick, so the gesture still waits for a second circle.
  EXPECT_EQ(mode->GetGestureState(), CLineInputMode::kFirstCirclePicked);
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
  // Just the two circles: Escape ends the gesture without adding a line.
  EXPECT_EQ(Count(), 2);
}

}  // namespace
