// The little-endian doubles of the byte accessors: the IEEE 754 bits, least
// significant byte first.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "win/ByteOrder.h"

namespace {

TEST(ByteOrderTest, DoublesAreTheirIeeeBitsLeastSignificantByteFirst) {
  struct Case {
    double value;
    std::array<uint8_t, 8> bytes;
  };
  const Case cases[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {-2.5, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
      {0.1, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::array<uint8_t, 10> written{};
    written.fill(0xEE);
    win::PutF64LE(written.data() + 1, c.value);
    EXPECT_EQ(written[0], 0xEE);  // nothing outside the eight bytes
    EXPECT_EQ(written[9], 0xEE);
    for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(written[1 + i], c.bytes[i]) << i;
    EXPECT_EQ(win::ReadF64LE(c.bytes.data()), c.value);
  }
}

}  // namespace
