/*
 * Checks the conversions between pattern bytes and their UTF-16 text: 32-bit line patterns as rows
 * of ones and zeros, and square bitmaps as hex digits. The first character stands for the top bit
 * of the first byte. Bitmaps go to text and back, and the two readers of bit text are set against
 * each other because they disagree on which characters set a bit.
 */
#include <gtest/gtest.h>

#include <array>

#include "geometry/PatternText.h"

namespace {

TEST(PatternTextTest, BitPatternTextStopsAtTheLengthAndTakes32ForALengthOutOfRange) {
  const std::array<uint8_t, 4> pattern = {0xA8, 0x00, 0x00, 0x01};
  struct Case {
    int length;
    std::u16string text;
  };
  const Case cases[] = {
      {5, u"10101"},
      {1, u"1"},
      {32, u"10101000000000000000000000000001"},
      {0, u"10101000000000000000000000000001"},
      {33, u"10101000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(BitPatternToText(pattern, c.length), c.text);
  }
}

TEST(PatternTextTest, OnlyTheCharacterOneSetsABitAndMissingCharactersClearThem) {
  // Starting from all ones shows that positions without a character are cleared, not left alone.
  std::array<uint8_t, 4> pattern = {0xFF, 0xFF, 0xFF, 0xFF};
  TextToBitPattern(u"1", pattern);
  EXPECT_EQ(pattern, (std::array<uint8_t, 4>{0x80, 0, 0, 0}));
  TextToBitPattern(u"0x1 1111111111111111111111111111111111", pattern);
  EXPECT_EQ(pattern, (std::array<uint8_t, 4>{0x2F, 0xFF, 0xFF, 0xFF}));
}

TEST(PatternTextTest, HexTextOfEachSizeHasItsFullLengthAndReadsBack) {
  // Each row is size / 4 hex digits, with one separator between rows: 16 rows of 4 digits and 15
  // separators make 79.
  const struct {
    int size;
    size_t length;
  } sizes[] = {{8, 23}, {16, 79}, {24, 167}, {32, 287}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.size);
    std::vector<uint8_t> bitmap(static_cast<size_t>(s.size * s.size / 8));
    // The odd factor gives every byte of a bitmap its own value, so swapped rows or bytes cannot
    // go unnoticed.
    for (size_t i = 0; i < bitmap.size(); ++i) bitmap[i] = static_cast<uint8_t>(i * 37 + 5);
    const std::u16string text = PatternRowsToHexText(bitmap, s.size);
    EXPECT_EQ(text.size(), s.length);
    EXPECT_EQ(PatternHexTextLength(s.size), s.length);
    std::vector<uint8_t> back(bitmap.size());
    ASSERT_TRUE(HexTextToPatternRows(text, s.size, back));
    EXPECT_EQ(back, bitmap);
  }
  const std::array<uint8_t, 8> square = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  EXPECT_EQ(PatternRowsToHexText(square, 8), u"FF,81,81,81,81,81,81,FF");
}

TEST(PatternTextTest, DigitsAreReadFromTheirLowBitsWithLettersShiftedByNine) {
  std::array<uint8_t, 8> bitmap{};
  // Lower case reads as upper case; "g" (0x67) counts 7 + 9 = 16, which
  // lands in the high digit's bits; any separator character is skipped.
  ASSERT_TRUE(HexTextToPatternRows(u"ff;a0 0b,c1,D2,e3,Fg,99", 8, bitmap));
  // For "Fg" the digits combine as 0xF0 | 0x10 = 0xF0; adding them would have carried out of the
  // byte.
  EXPECT_EQ(bitmap, (std::array<uint8_t, 8>{0xFF, 0xA0, 0x0B, 0xC1, 0xD2, 0xE3, 0xF0, 0x99}));
}

TEST(PatternTextTest, AShortTextIsRefusedWithoutTouchingTheBitmap) {
  std::array<uint8_t, 8> bitmap;
  bitmap.fill(0x5A);
  // At 22 characters the text is one short of the 23 needed. All pairs before the last are
  // readable, so the length has to be checked before the first write.
  EXPECT_FALSE(HexTextToPatternRows(u"FF,81,81,81,81,81,81,F", 8, bitmap));
  EXPECT_FALSE(HexTextToPatternRows(u"", 8, bitmap));
  for (uint8_t b : bitmap) EXPECT_EQ(b, 0x5A);
}

TEST(PatternTextTest, AUserLineStyleTextSetsABitForEveryCharacterButZero) {
  std::array<uint8_t, 4> dots{};
  // 33 characters: the last is past the 32 bits and ignored.
  DotTextToBitPattern(
      u"1x0.00000"
      u"0000000"
      u"00000000"
      u"0000000"
      u"11",
      dots);
  // The first four characters "1x0." set bits 1, 1, 0, 1, which gives 0xD0; the 32nd character
  // sets the lowest bit of the last byte.
  EXPECT_EQ(dots, (std::array<uint8_t, 4>{0xD0, 0x00, 0x00, 0x01}));
  std::array<uint8_t, 4> ones{};
  TextToBitPattern(u"1x0.", ones);
  EXPECT_EQ(ones[0], 0x80) << "the stored form's rule: only 1 sets a bit";
}

}  // namespace
