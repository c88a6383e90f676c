/*
 * Checks the helpers that turn integers, fixed-point values, bit strings and hex digits into text
 * or bytes, along with small point-list and fraction helpers. The tests call free functions on
 * local buffers and share no state, so they can run in any order. Formatting calls report success
 * as 1 or 0, and the buffer is then compared character by character.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/NumberText.h"
#include "shared/ByteOrder.h"

namespace {

TEST(NumberTextTest, RepeatedPointsKeepTheirLastOccurrence) {
  // Layout: a u16 count, then 8 bytes per point, x and y as little-endian i32.
  std::vector<uint8_t> list(2 + 8 * 5, 0);
  const int32_t xy[] = {1, 1, 2, 2, 1, 1, 3, 3, 2, 2};
  shared::PutU16LE(list.data(), 5);
  for (int i = 0; i < 10; ++i) shared::PutI32LE(list.data() + 2 + 4 * i, xy[i]);
  // Of (1,1) (2,2) (1,1) (3,3) (2,2) the first two go, so the list becomes (1,1) (3,3) (2,2) with
  // count 3. Their x values then stand at offsets 2, 10 and 18.
  EXPECT_EQ(RemoveRepeatedPoints(list.data()), 2);
  EXPECT_EQ(shared::ReadU16LE(list.data()), 3);
  EXPECT_EQ(shared::ReadI32LE(list.data() + 2), 1);
  EXPECT_EQ(shared::ReadI32LE(list.data() + 10), 3);
  EXPECT_EQ(shared::ReadI32LE(list.data() + 18), 2);
  GeoPoint points[] = {{5, 5}, {5, 5}};
  // Two equal points give 0 just as an empty array does, so a result of 0 does not tell a caller
  // that the points differ.
  EXPECT_EQ(RemoveRepeatedPointsInArray(2, points), 0);
  EXPECT_EQ(RemoveRepeatedPointsInArray(0, points), 0);
}

TEST(NumberTextTest, IntegerHelpers) {
  int32_t p = 9, q = 4;
  OrderPair(&p, &q);
  EXPECT_EQ(p, 4);
  uint16_t a = 12, b = 18;
  // The common divisor 6 is returned and both numbers are divided in place: 12 / 6 = 2 and 18 / 6
  // = 3.
  EXPECT_EQ(ReduceFraction(&a, &b), 6);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  uint16_t zero = 0, other = 0;
  EXPECT_EQ(ReduceFraction(&zero, &other), 0);
  EXPECT_EQ(CeilDiv(0, 3), 0);
  EXPECT_EQ(CeilDiv(7, 3), 3);
  EXPECT_EQ(CeilDiv(6, 3), 2);
  // A zero divisor yields 0 instead of a division fault.
  EXPECT_EQ(CeilDiv(6, 0), 0);
  // Positions count from 1 in groups of three: 7 opens the group 7 to 9, 6 closes 4 to 6, and 11
  // lies past the total of 10, which gives 0.
  EXPECT_EQ(PositionInGroup(7, 3, 10), 1);
  EXPECT_EQ(PositionInGroup(6, 3, 10), 3);
  EXPECT_EQ(PositionInGroup(11, 3, 10), 0);
  EXPECT_EQ(DecimalDigitCount(0), 1);
  EXPECT_EQ(DecimalDigitCount(-45), 3);
  // The digit count stops at six, and a minus sign adds one more, hence 6 and 7 for eight-digit
  // numbers.
  EXPECT_EQ(DecimalDigitCount(12345678), 6);
  EXPECT_EQ(DecimalDigitCount(-12345678), 7);
}

TEST(NumberTextTest, FormatIntegerRightAlignsItsDigits) {
  char buffer[16];
  EXPECT_EQ(FormatInteger(buffer, -5, 4, kFormatZeroFill), 1);
  EXPECT_STREQ(buffer, "-005");
  EXPECT_EQ(FormatInteger(buffer, 42, 5, 0), 1);
  EXPECT_STREQ(buffer, "   42");
  EXPECT_EQ(FormatInteger(buffer, 12345, 4, 0), 0);
  EXPECT_EQ(FormatInteger(buffer, -123, 3, 0), 0);  // a digit may not take the sign's place
  // The width of 3 covers the sign and the integer part only; the point and two decimals follow
  // it. -250 / 100 = -2.50 therefore takes six characters.
  EXPECT_EQ(FormatFixed(buffer, -250, 3, 2, 100, 0), 1);
  EXPECT_STREQ(buffer, "- 2.50");  // the sign keeps position 0
  EXPECT_EQ(FormatFixed(buffer, -25, 3, 2, 100, kFormatZeroFill), 1);
  EXPECT_STREQ(buffer, "-00.25");
  EXPECT_EQ(FormatFixed(buffer, 5, 3, 1, 0, 0), 0);
}

TEST(NumberTextTest, FormatFixedTakesTheWholeInt32Range) {
  char buffer[32];
  // -2147483648 / -1 is 2147483648, one past the i32 range.
  EXPECT_EQ(FormatFixed(buffer, INT32_MIN, 12, 2, -1, 0), 1);
  EXPECT_STREQ(buffer, "  2147483648.00");
  // Width 11 is the tightest fit here: one sign and ten digits.
  EXPECT_EQ(FormatFixed(buffer, INT32_MIN, 11, 1, 1, 0), 1);
  EXPECT_STREQ(buffer, "-2147483648.0");
  // 10^10 x 1999999999 passes the i64 range; the digits are those of
  // trunc(10^10 x 1999999999 / 2000000000).
  EXPECT_EQ(FormatFixed(buffer, 1999999999, 2, 10, 2000000000, 0), 1);
  EXPECT_STREQ(buffer, " 0.9999999995");
  EXPECT_EQ(FormatFixed(buffer, -7, 2, 3, INT32_MIN, 0), 1);
  EXPECT_STREQ(buffer, "-0.000");
}

TEST(NumberTextTest, NegativeWidthsAndDecimalsWriteNothing) {
  struct Case {
    int width;
    int decimals;
  };
  const Case cases[] = {{-1, 0}, {-4, 2}, {2, -1}, {0, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " " << c.decimals);
    char area[24];
    // The call writes at offset 8 of a filled area, so a stray byte on either side of the target
    // would show too.
    std::fill(std::begin(area), std::end(area), 'x');
    const std::string before(area, sizeof area);
    // FormatInteger takes no decimals, so it joins in only where the width alone is negative.
    if (c.decimals == 0) {
      EXPECT_EQ(FormatInteger(area + 8, -5, c.width, 0), 0);
    }
    EXPECT_EQ(FormatFixed(area + 8, -5, c.width, c.decimals, 1, 0), 0);
    // A refused call must not even leave a terminating zero.
    EXPECT_EQ(std::string(area, sizeof area), before);
  }
}

// A user line style's text form (its bit string) becomes the record's
// six-byte block: the bit count, then the four pattern bytes.
TEST(NumberTextTest, PackUserLineStylePutsTheBitCountBeforeThePattern) {
  uint8_t pattern[4];
  BitStringToBytes("111100001100", pattern);
  uint8_t block[kUserLineStyleBlockBytes];
  // The filler makes any byte that the packing leaves unwritten fail the comparison.
  std::fill(std::begin(block), std::end(block), uint8_t{0xEE});
  PackUserLineStyle(12, pattern, block);
  const uint8_t expected[] = {12, 0, 0xF0, 0xC0, 0x00, 0x00};
  EXPECT_TRUE(std::equal(std::begin(block), std::end(block), std::begin(expected)));
  // A count above 255 proves that both count bytes are stored, low byte first.
  PackUserLineStyle(0x0120, pattern, block);
  EXPECT_EQ(shared::ReadU16LE(block), 0x0120);
}

TEST(NumberTextTest, BitStringsAndHexPairs) {
  const uint8_t bytes[4] = {0xA0, 0x01, 0xFF, 0x00};
  EXPECT_EQ(BytesToBitString(bytes, 4), "1010");
  // Length 0 stands for all 32 bits.
  EXPECT_EQ(BytesToBitString(bytes, 0), "10100000000000011111111100000000");
  uint8_t back[4];
  // The text has 37 characters; the five past the 32nd are dropped.
  BitStringToBytes("1010000000000001111111110000000011111", back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(bytes, bytes + 4));
  // An unknown character clears its bit but still takes up a position: 1, 0, 1 gives 0xA0.
  BitStringToBytes("1x1", back);
  EXPECT_EQ(back[0], 0xA0);
  EXPECT_EQ(ByteToHexPair(0x3C), "3C");
  EXPECT_EQ(HexPairToByte('a', 'F'), 0xAF);
  const uint8_t rows[] = {0x01, 0x80, 0xFF, 0x00};
  EXPECT_EQ(PatternBytesToHex(rows, 2, 2), "0180,FF00");
  uint8_t read[4] = {};
  ASSERT_TRUE(HexToPatternBytes("0180,ff00", read, 2, 2));
  EXPECT_EQ(std::vector<uint8_t>(read, read + 4), std::vector<uint8_t>(rows, rows + 4));
  EXPECT_FALSE(HexToPatternBytes("0180,FF0", read, 2, 2));
  EXPECT_FALSE(HexToPatternBytes("01G0,FF00", read, 2, 2));
}

}  // namespace
