/*
 * Checks the store's integer trigonometry, in which a full turn is 23040 units (64 per degree) and
 * sines, cosines and tangents are scaled by 16384. Tables of worked values fix the direction and
 * rounding of the results, and inputs at the ends of the int range fix the behaviour on overflow.
 * The tests call free functions and share no state.
 */
#include <gtest/gtest.h>

#include <climits>

#include "bwfdm/FdmGeometry.h"

namespace {

TEST(FdmTrigTest, SinesAndCosinesAreScaledBy16384) {
  struct Case {
    int angle, sin, cos;
  };
  const Case cases[] = {{0, 0, 16384},      {1920, 8192, 14189},   {2880, 11585, 11585},
                        {5760, 16384, 0},   {7680, 14189, -8192},  {11520, 0, -16384},
                        {17280, -16384, 0}, {-1920, -8192, 14189}, {23040 + 1920, 8192, 14189}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(FdmSin(c.angle), c.sin);
    EXPECT_EQ(FdmCos(c.angle), c.cos);
  }
}

TEST(FdmTrigTest, ExtremeAnglesReduceFirst) {
  // INT_MAX % 23040 is 17407. The remainder of INT_MIN keeps its sign, -17408, so a turn is added
  // below to compare at 5632.
  const int reduced = INT_MAX % 23040;
  EXPECT_EQ(FdmSin(INT_MAX), FdmSin(reduced));
  EXPECT_EQ(FdmCos(INT_MAX), FdmCos(reduced));
  EXPECT_EQ(FdmCos(INT_MIN), FdmCos(INT_MIN % 23040 + 23040));
}

TEST(FdmTrigTest, VectorAngleRunsFromPlusXTowardPlusY) {
  struct Case {
    FDMPOINT to;
    int angle;
  };
  const FDMPOINT from{10, 10};
  // {20, 9} lies just short of a full turn: atan(1/10) is about 365.48 units, hence 23040 - 365.
  const Case cases[] = {{{20, 10}, 0},    {{20, 20}, 2880},      {{10, 20}, 5760},
                        {{0, 10}, 11520}, {{10, 0}, 17280},      {{20, 0}, 20160},
                        {{10, 10}, 0},    {{20, 9}, 23040 - 365}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
    EXPECT_EQ(FdmVectorAngle(&from, &c.to), c.angle);
  }
}

TEST(FdmTrigTest, NormalizeAngleReducesIntoOneTurn) {
  EXPECT_EQ(FdmNormalizeAngle(-1), 23039);
  EXPECT_EQ(FdmNormalizeAngle(23040), 0);
  EXPECT_EQ(FdmNormalizeAngle(46081), 1);
  EXPECT_EQ(FdmNormalizeAngle(-46080), 0);
}

TEST(FdmTrigTest, VectorLengthRoundsExactlyHalfUp) {
  EXPECT_EQ(FdmVectorLength(3, 4), 5);
  EXPECT_EQ(FdmVectorLength(1, 1), 1);  // 1.414
  EXPECT_EQ(FdmVectorLength(1, 2), 2);  // 2.236
  EXPECT_EQ(FdmVectorLength(2, 2), 3);  // 2.828
  EXPECT_EQ(FdmVectorLength(-6, 0), 6);
  EXPECT_EQ(FdmVectorLength(46340, 46341), 65535);  // 65535.36
  // The true length is about 3.04e9, past INT_MAX, so it is held there.
  EXPECT_EQ(FdmVectorLength(INT_MIN, INT_MIN), INT_MAX);
}

TEST(FdmTrigTest, InverseFunctionsGiveStoreAngles) {
  EXPECT_EQ(FdmAtan(16384), 2880);
  EXPECT_EQ(FdmAtan(-16384), -2880);
  EXPECT_EQ(FdmAtan(0), 0);
  EXPECT_EQ(FdmAsin(8192), 1920);
  EXPECT_EQ(FdmAsin(40000), 5760);  // clamped to 1
  EXPECT_EQ(FdmAcos(0), 5760);
  EXPECT_EQ(FdmAcos(-16384), 11520);
  EXPECT_EQ(FdmSqrt(15), 3u);
  EXPECT_EQ(FdmSqrt(16), 4u);
  // The root is cut, not rounded, or this would give 65536.
  EXPECT_EQ(FdmSqrt(0xFFFFFFFFu), 65535u);
}

}  // namespace
