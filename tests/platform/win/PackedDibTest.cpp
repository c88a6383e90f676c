// The size of a packed bitmap from its header alone: the colour table by
// header kind, bit depth, colours used and masks, the pixels by the
// header's image size or by whole rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "win/ByteOrder.h"
#include "win/Gdi.h"
#include "win/PackedDib.h"

namespace {

std::vector<uint8_t> InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                uint32_t imageBytes, uint32_t used) {
  std::vector<uint8_t> header(40, 0);
  win::PutU32LE(header.data(), 40);
  win::PutI32LE(header.data() + 4, width);
  win::PutI32LE(header.data() + 8, height);
  win::PutU16LE(header.data() + 12, 1);
  win::PutU16LE(header.data() + 14, bits);
  win::PutU32LE(header.data() + 16, compression);
  win::PutU32LE(header.data() + 20, imageBytes);
  win::PutU32LE(header.data() + 32, used);
  return header;
}

TEST(PackedDib, TheSizeIsTheHeaderTheTableAndTheImage) {
  struct Case {
    const char* what;
    uint16_t bits;
    uint32_t compression;
    uint32_t used;
    size_t size;  // for an image size of 1000
  };
  const Case cases[] = {
      {"1 bit, full table", 1, BI_RGB, 0, 40 + 2 * 4 + 1000},
      {"4 bits, full table", 4, BI_RGB, 0, 40 + 16 * 4 + 1000},
      {"8 bits, full table", 8, BI_RGB, 0, 40 + 256 * 4 + 1000},
      {"8 bits, 10 used", 8, BI_RGB, 10, 40 + 10 * 4 + 1000},
      {"16 bits, masks", 16, BI_BITFIELDS, 0, 40 + 12 + 1000},
      {"16 bits, no masks", 16, BI_RGB, 0, 40 + 1000},
      {"16 bits, 3 used", 16, BI_RGB, 3, 40 + 3 * 4 + 1000},
      {"32 bits, masks and 2 used", 32, BI_BITFIELDS, 2, 40 + 12 + 2 * 4 + 1000},
      {"24 bits", 24, BI_RGB, 0, 40 + 1000},
      {"24 bits, 5 used", 24, BI_RGB, 5, 40 + 5 * 4 + 1000},
      {"2 bits: no table", 2, BI_RGB, 7, 40 + 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> header = InfoHeader(10, 10, c.bits, c.compression, 1000, c.used);
    EXPECT_EQ(win::PackedDibSize(header.data()), c.size);
    EXPECT_EQ(win::PackedDibBitsOffset(header.data()), c.size - 1000);
  }
}

// An uncompressed image may leave its image size 0: the rows count, each
// a whole number of 32-bit words, whichever way up the image is.
TEST(PackedDib, AnEmptyImageSizeCountsWholeRows) {
  EXPECT_EQ(win::PackedDibSize(InfoHeader(3, 5, 24, BI_RGB, 0, 0).data()), 40u + 12 * 5);
  EXPECT_EQ(win::PackedDibSize(InfoHeader(3, -5, 24, BI_RGB, 0, 0).data()), 40u + 12 * 5);
  EXPECT_EQ(win::PackedDibSize(InfoHeader(33, 2, 1, BI_RGB, 0, 0).data()), 40u + 8 + 8 * 2);
}

TEST(PackedDib, ACoreHeaderHasThreeBytesPerEntryAndWholeRows) {
  std::vector<uint8_t> header(12, 0);
  win::PutU32LE(header.data(), 12);
  win::PutU16LE(header.data() + 4, 5);
  win::PutU16LE(header.data() + 6, 4);
  win::PutU16LE(header.data() + 8, 1);
  win::PutU16LE(header.data() + 10, 8);
  EXPECT_EQ(win::PackedDibSize(header.data()), 12u + 256 * 3 + 8 * 4);
}

TEST(PackedDib, OtherHeadersAndEmptyImagesHaveNoSize) {
  std::vector<uint8_t> other = InfoHeader(10, 10, 24, BI_RGB, 300, 0);
  win::PutU32LE(other.data(), 108);
  EXPECT_EQ(win::PackedDibSize(other.data()), 0u);
  EXPECT_EQ(win::PackedDibSize(InfoHeader(0, 10, 24, BI_RGB, 300, 0).data()), 0u);
  EXPECT_EQ(win::PackedDibSize(InfoHeader(-4, 10, 24, BI_RGB, 300, 0).data()), 0u);
  EXPECT_EQ(win::PackedDibBitsOffset(other.data()), 0u);
  EXPECT_EQ(win::PackedDibSize(nullptr), 0u);
}

}  // namespace
