/*
 * Checks the conversions between user units and stored ones against fixed results, with most care
 * at the halves and at the ends of the 32-bit range. Two policies show: RoundToInt32 and the angle
 * conversion raise an error when the result does not fit, while the HIMETRIC conversion holds it
 * at the limit. The rounding differs too, half away from zero in the first group and 0.5 added
 * then truncated in the second.
 */
#include <gtest/gtest.h>

#include "shell/services/DocumentError.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/Errors.h"

namespace {

TEST(UnitConversionsTest, RoundToInt32RoundsHalfAwayFromZero) {
  EXPECT_EQ(RoundToInt32(2.5), 3);
  EXPECT_EQ(RoundToInt32(-2.5), -3);
  EXPECT_EQ(RoundToInt32(2.4999), 2);
  EXPECT_EQ(RoundToInt32(2147483647.0), 2147483647);
  EXPECT_EQ(RoundToInt32(-2147483648.0), -2147483647 - 1);
  // Rounding comes before the range check.
  EXPECT_EQ(RoundToInt32(-2147483648.4), -2147483647 - 1);
  EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
}

TEST(UnitConversionsTest, RoundToInt32RaisesOutsideTheRange) {
  // 2147483647.5 rounds up to 2147483648 and -2147483648.5 to -2147483649, each one past the
  // limit, while a fraction of .4 still fits.
  for (double value : {2147483648.0, 2147483647.5, -2147483648.5, -2147483649.0, 1e300}) {
    SCOPED_TRACE(value);
    try {
      RoundToInt32(value);
      FAIL() << "no exception";
    } catch (const CSprException& e) {
      EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BAEu);
      // Read inside the handler, where the record still holds the error just raised.
      EXPECT_EQ(SprGetLastError()->helpContext, 0x2020BAEu + 0x30000u);
    }
  }
}

TEST(UnitConversionsTest, ScaledUnitsRoundBothWays) {
  EXPECT_EQ(PercentToFixed1024(20), 205);
  EXPECT_EQ(Fixed1024ToPercent(205), 20);
  EXPECT_EQ(PercentToFixed1024(100), 1024);
  EXPECT_EQ(PercentToFixed1024(-20), -205);
  EXPECT_EQ(TenthPointToInternal(4608), 6502);
  EXPECT_EQ(TenthPointToInternal(105), 148);  // 148.16
  EXPECT_EQ(InternalToTenthPoint(6502), 4608);
  EXPECT_EQ(InternalToTenthPoint(148), 105);  // 104.89
  EXPECT_DOUBLE_EQ(AngleToRadians(11520), 11520 * 0.000272707695624114);
  // 0xFFFF counts as 65535, not as -1, and is not reduced to a single turn.
  EXPECT_DOUBLE_EQ(AngleToRadians(0xFFFF), 65535 * 0.000272707695624114);
}

// Document units and HIMETRIC: x 2.5 and x 0.4, 0.5 added, truncated toward
// zero; a length read from a container's stream may be any 32-bit value.
TEST(UnitConversionsTest, DocumentUnitsAndHimetricHeldToThe32BitRange) {
  struct Case {
    int32_t length;
    int32_t himetric;
    int32_t document;
  };
  // 1000000000 x 2.5 is beyond 32 bits and is held at INT32_MAX. -3 gives -7 where rounding half
  // away from zero would give -8.
  const Case cases[] = {
      {1000, 2500, 400},
      {3, 8, 1},    // 7.5 + 0.5; 1.2 + 0.5
      {-3, -7, 0},  // -7.5 + 0.5; -1.2 + 0.5
      {INT32_MAX, INT32_MAX, static_cast<int32_t>(INT32_MAX * 0.4 + 0.5)},
      {INT32_MIN, INT32_MIN, static_cast<int32_t>(INT32_MIN * 0.4 + 0.5)},
      {1000000000, INT32_MAX, 400000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(DocToHimetric(c.length), c.himetric);
    EXPECT_EQ(HimetricToDoc(c.length), c.document);
  }
}

}  // namespace

namespace {

TEST(UnitConversionsTest, PointAndPercentFormsOfTheIssueTable) {
  // The functions are called through a pointer, so those listed must keep the signature
  // int32_t(int32_t).
  struct Case {
    int32_t (*convert)(int32_t);
    int32_t in, out;
  } cases[] = {
      {TenthPointToInternal, 100, 141}, {InternalToTenthPoint, 141, 100},
      {PercentToFixed1024, -50, -512},  {Fixed1024ToPercent, -512, -50},
      {PercentToFixed1024, 50, 512},    {Fixed1024ToPercent, 512, 50},
      {Fixed1024ToPercent, -5, 0},      {TenthPointToInternal, -100, -141},
      {Fixed1024ToPercent, 1029, 100},  // 100.49 rounds down
  };
  // -5 x 100 / 1024 = -0.49 rounds to 0, and -50 x 1024 / 100 is exactly -512.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.convert(c.in), c.out);
  }
}

// A degree is 64 store units: 90 x 64 = 5760, and pi radians are 180 x 64 = 11520. Units 3 and 4
// both take 25 as a quarter turn.
TEST(UnitConversionsTest, AnglesByUnit) {
  EXPECT_EQ(UserAngleToInternal(90, kAngleUnitDegrees), 5760);
  EXPECT_EQ(UserAngleToInternal(3.141592653589793, kAngleUnitRadians), 11520);
  EXPECT_EQ(UserAngleToInternal(25, 3), 5760);  // a quarter turn in hundredths
  EXPECT_EQ(UserAngleToInternal(25, 4), 5760);
  EXPECT_DOUBLE_EQ(InternalToUserAngle(5760, kAngleUnitDegrees), 90);
  EXPECT_NEAR(InternalToUserAngle(11520, kAngleUnitRadians), 3.141592653589793, 1e-9);
  EXPECT_NEAR(InternalToUserAngle(5760, 3), 25, 1e-9);
  EXPECT_EQ(DegreesToInternal(0.0078125), 1);  // half a store unit rounds away from zero
  EXPECT_EQ(DegreesToInternal(-0.0078125), -1);
  // 4e7 x 64 = 2.56e9 does not fit 32 bits, so it raises instead of wrapping; the error is then
  // cleared for later tests.
  EXPECT_THROW(DegreesToInternal(4e7), CSprException);
  SprClearErrorState();
}

// The range test and the clamp share the limits -32768 and 32767; a value inside them passes the
// clamp unchanged.
TEST(UnitConversionsTest, SixteenBitRangeAndClamp) {
  EXPECT_TRUE(IsInt16Range(-32768));
  EXPECT_FALSE(IsInt16Range(32768));
  EXPECT_EQ(ClampToInt16(40000), 32767);
  EXPECT_EQ(ClampToInt16(-40000), -32768);
  EXPECT_EQ(ClampToInt16(12), 12);
}

}  // namespace
