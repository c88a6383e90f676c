/*
 * Checks MiscFormatReal, which writes a double in exponent form into a caller's buffer. One table
 * fixes the text and the returned length for values that can be shown. The other fixes the
 * refusal: a return of 0 with the first byte of the buffer untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "bwmisc32/MiscFormat.h"

namespace {

// Rounding can carry into the exponent: 9.9996e8 with 3 decimals would round to 10.000E+08 and so
// comes out as 1.000E+09. The exponent has two digits at least and a third only where needed, as
// in E-300.
TEST(MiscFormat, RealsInExponentFormWithTheGivenDecimals) {
  struct Case {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {123456789.0, 3, "1.235E+08"}, {1000000.0, 3, "1.000E+06"},
      {-0.00042, 1, "-4.2E-04"},     {7.0, 0, "7E+00"},
      {0.0, 2, "0.00E+00"},          {9.9996e8, 3, "1.000E+09"},
      {2.5e-300, 2, "2.50E-300"},    {-1.5e12, 4, "-1.5000E+12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char buffer[32] = {};
    const int length = MiscFormatReal(c.value, c.digits, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), c.text);
    EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
  }
}

TEST(MiscFormat, WritesNothingForWhatItCannotShow) {
  const double infinite = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int digits;
    int size;
  } cases[] = {
      {infinite, 3, 32},
      {std::nan(""), 3, 32},
      {1.0, -1, 32},
      {1.0, kMiscMaxRealDigits + 1, 64},
      // "1.235E+08" needs 10 bytes with its NUL.
      {123456789.0, 3, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    char buffer[64];
    // Filled with 'x' so that even a lone NUL written by a refused call would show.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(MiscFormatReal(c.value, c.digits, buffer, c.size), 0);
    EXPECT_EQ(buffer[0], 'x');
  }
  // Nine characters and the NUL fill this exactly; the returned length leaves the NUL out.
  char exact[10];
  EXPECT_EQ(MiscFormatReal(123456789.0, 3, exact, sizeof exact), 9);
  EXPECT_EQ(std::string(exact), "1.235E+08");
}

}  // namespace
