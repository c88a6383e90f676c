/*
 * Checks decimal rounding in three kinds and the test for the first byte of a two-byte character.
 */
#include <gtest/gtest.h>

#include "bwmisc32/MiscRound.h"
#include "bwmisc32/MiscString.h"

namespace {

// Halves and ups go away from zero, downs towards it: -1.25 gives -1.3, -1.2 and -1.3. Negative
// digits round left of the point, so 149 with -2 gives 100, 100 and 200.
TEST(MiscRound, ThreeKindsToDecimalPlaces) {
  struct Case {
    double value;
    int digits;
    double half, down, up;
  } cases[] = {
      {1.25, 1, 1.3, 1.2, 1.3},    {-1.25, 1, -1.3, -1.2, -1.3},     {1.21, 1, 1.2, 1.2, 1.3},
      {17.0, 0, 17.0, 17.0, 17.0}, {149.0, -2, 100.0, 100.0, 200.0}, {0.0004, 3, 0.0, 0.0, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(MiscRoundHalf(c.value, c.digits), c.half);
    EXPECT_DOUBLE_EQ(MiscRoundDown(c.value, c.digits), c.down);
    EXPECT_DOUBLE_EQ(MiscRoundUp(c.value, c.digits), c.up);
  }
}

TEST(MiscRound, LeadBytesOfCodePage932) {
  for (int b : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(MiscIsLeadByte(static_cast<BYTE>(b)));
  for (int b : {0x41, 0x80, 0xA0, 0xDF, 0xFD}) EXPECT_FALSE(MiscIsLeadByte(static_cast<BYTE>(b)));
}

}  // namespace
