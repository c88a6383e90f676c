/*
 * Checks rounding to 32 bits, the error raised out of range, and the percent, point and angle
 * scalings against fixed pairs of input and result.
 */
#include <gtest/gtest.h>

#include "bwpre/Errors.h"
#include "DocumentError.h"
#include "UnitConversions.h"

namespace {

TEST(UnitConversionsTest, RoundToInt32RoundsHalfAwayFromZero) {
  EXPECT_EQ(RoundToInt32(2.5), 3);
  EXPECT_EQ(RoundToInt32(-2.5), -3);
  EXPECT_EQ(RoundToInt32(2.4999), 2);
  EXPECT_EQ(RoundToInt32(2147483647.0), 2147483647);
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  EXPECT_EQ(RoundToInt32(-2147483648.0), -2147483647 - 1);
}

TEST(UnitConversionsTest, RoundToInt32RaisesOutsideTheRange) {
  for (double value : {2147483648.0, -2147483649.0, 1e300}) {
    SCOPED_TRACE(value);
    try {
      RoundToInt32(value);
      // FAIL() returns from the test, so the first value that does not raise ends the loop.
      FAIL() << "no exception";
    } catch (const CSprException& e) {
      EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BAEu);
      EXPECT_EQ(SprGetLastError()->helpContext, 0x2020BAEu + 0x30000u);
    }
  }
}

TEST(UnitConversionsTest, ScaledUnitsRoundBothWays) {
  // 20 x 1024 / 100 = 204.8, which rounds to 205; back, 205 x 100 / 1024 = 20.02 gives 20.
  EXPECT_EQ(PercentToFixed1024(20), 205);
  EXPECT_EQ(Fixed1024ToPercent(205), 20);
  EXPECT_EQ(PercentToFixed1024(100), 1024);
  EXPECT_EQ(PercentToFixed1024(-20), -205);
  EXPECT_EQ(TenthPointToInternal(4608), 6502);
  EXPECT_EQ(TenthPointToInternal(105), 148);  // 148.16
  EXPECT_EQ(InternalToTenthPoint(6502), 4608);
  EXPECT_EQ(InternalToTenthPoint(148), 105);  // 104.89
  EXPECT_DOUBLE_EQ(AngleToRadians(11520), 11520 * 0.000272707695624114);
  EXPECT_DOUBLE_EQ(AngleToRadians(0xFFFF), 65535 * 0.000272707695624114);
}

}  // namespace
