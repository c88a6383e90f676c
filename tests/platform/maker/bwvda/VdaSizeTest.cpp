// 64-bit sizes: their sum and the library's size text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bwvda/VdaSize.h"

namespace {

// Splits the size into the low and high words the library takes. The units are the room for the
// text including its NUL. The text is copied before its object is freed, and a failed call gives a
// marker no size can produce.
std::u16string Format(uint64_t bytes, uint32_t units = 16) {
  VdaObject text = nullptr;
  if (VdaFormatSize(static_cast<uint32_t>(bytes), static_cast<uint32_t>(bytes >> 32), units, &text) <
      0) {
    return u"<failed>";
  }
  std::u16string result(static_cast<const char16_t*>(text));
  VdaFreeObject(text);
  return result;
}

TEST(VdaSize, FormatsInTheLargestUnitWithOneDecimal) {
  const struct {
    uint64_t bytes;
    const char16_t* text;
  } cases[] = {
      {0, u"0 B"},
      {512, u"512 B"},
      {1023, u"1023 B"},
      {1024, u"1 KB"},
      {1536, u"1.5 KB"},
      {1024 * 1024 - 52, u"1023.9 KB"},     // 1023.949...
      {1024 * 1024 - 1, u"1 MB"},           // rounds up to the next unit
      {uint64_t{5} << 30, u"5 GB"},
      {uint64_t{1} << 32, u"4 GB"},         // the high word alone
      {(uint64_t{3} << 40) + (uint64_t{1} << 39), u"3.5 TB"},
      {UINT64_MAX, u"16 EB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Format(c.bytes), c.text);
  }
}

TEST(VdaSize, ATextThatDoesNotFitTheUnitsFailsAndMakesNothing) {
  EXPECT_EQ(Format(1536, 7), u"1.5 KB");  // six units and the NUL
  VdaObject text = nullptr;
  // "1.5 KB" has six characters, so six units leave no room for the NUL.
  EXPECT_EQ(VdaFormatSize(1536, 0, 6, &text), kVdaErrBadName);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(VdaFormatSize(1536, 0, 16, nullptr), kVdaErrBadObject);
}

TEST(VdaSize, SumsCarryIntoTheHighWordAndStopAtTheLargestValue) {
  uint32_t low = 0xFFFFFFF0u;
  uint32_t high = 0;
  // 0xFFFFFFF0 + 0x20 is 0x100000010: the low word keeps 0x10 and the carry joins the added 1,
  // making the high word 2.
  EXPECT_EQ(VdaAddSize64(&low, &high, 0x20, 1), 0);
  EXPECT_EQ(low, 0x10u);
  EXPECT_EQ(high, 2u);
  low = 0xFFFFFFFFu;
  high = 0xFFFFFFFFu;
  // One more than the largest value is refused, and both words stay as they were instead of
  // wrapping to zero.
  EXPECT_EQ(VdaAddSize64(&low, &high, 1, 0), kVdaErrBadObject);
  EXPECT_EQ(low, 0xFFFFFFFFu);
  EXPECT_EQ(high, 0xFFFFFFFFu);
}

}  // namespace
