// Packed bitmaps handed over as bytes: which blocks hold everything their
// header asks for, where their parts lie, and the palette of their colour
// table. Every block is a buffer of exactly its size, so that a read past
// it is seen.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "PackedImage.h"

namespace {

// The defaults describe a picture of 1 x 1 at 24 bits, whose row of 3 bytes is padded to 4. A case
// names the fields it changes, so Packed({}, 4) is a whole block of 44 bytes.
struct Header {
  DWORD size = 40;
  LONG width = 1;
  LONG height = 1;
  WORD bits = 24;
  DWORD compression = BI_RGB;
  DWORD sizeImage = 0;
  DWORD used = 0;
};

// The header, then `rest` bytes (table and rows) counting up from 1.
std::vector<BYTE> Packed(const Header& h, size_t rest) {
  BITMAPINFOHEADER header{};
  header.biSize = h.size;
  header.biWidth = h.width;
  header.biHeight = h.height;
  header.biPlanes = 1;
  header.biBitCount = h.bits;
  header.biCompression = h.compression;
  header.biSizeImage = h.sizeImage;
  header.biClrUsed = h.used;
  // The block sets aside sizeof header, 40 bytes, whatever `h.size` claims. With a size of 44 the
  // 4 extra header bytes are therefore the first 4 of `rest`, and a size such as 0x7FFFFFF0 stays
  // a mere claim.
  std::vector<BYTE> bytes(sizeof header + rest);
  std::memcpy(bytes.data(), &header, sizeof header);
  for (size_t i = 0; i < rest; ++i) bytes[sizeof header + i] = static_cast<BYTE>(i + 1);
  return bytes;
}

TEST(PackedImage, ABlockFitsOnlyWhenItHoldsHeaderTableAndRows) {
  struct Case {
    const char* what;
    Header header;
    size_t rest;
    bool fits;
  };
  // Rows are padded to 4 bytes: 2 pixels of 24 bits take 6, so 8, and two rows take 16. A colour
  // takes 4 bytes and the three masks 12. A colour count above what the bits can index is refused
  // even when its bytes are there, as with 300 colours at 8 bits. For the size 0xFFFFFFFC, adding
  // the 4 bytes of one colour in 32 bits gives 0, and such a sum would seem to fit the 48 bytes
  // given.
  const Case cases[] = {
      {"2 x 2 x 24: two rows of 8 bytes", {.width = 2, .height = 2}, 16, true},
      {"2 x 2 x 24 one byte short", {.width = 2, .height = 2}, 15, false},
      {"top-down rows count as many", {.width = 2, .height = -2}, 15, false},
      {"1 bit: two colours and a row", {.bits = 1}, 8 + 4, true},
      {"1 bit, a colour short", {.bits = 1}, 4 + 4, false},
      {"8 bits, 2 colours used", {.bits = 8, .used = 2}, 8 + 4, true},
      {"1 bit asks for 3 colours", {.bits = 1, .used = 3}, 12 + 4, false},
      {"8 bits asks for 300 colours", {.bits = 8, .used = 300}, 1200 + 4, false},
      {"32 bits asks for 2^32-1 colours", {.bits = 32, .used = 0xFFFFFFFF}, 4, false},
      {"16-bit masks come before the row", {.bits = 16, .compression = BI_BITFIELDS}, 12 + 4, true},
      {"16-bit masks missing", {.bits = 16, .compression = BI_BITFIELDS}, 4, false},
      {"compressed: its own size", {.bits = 8, .compression = 1, .sizeImage = 6}, 1024 + 6, true},
      {"compressed, short", {.bits = 8, .compression = 1, .sizeImage = 7}, 1024 + 6, false},
      {"compressed without a size", {.bits = 8, .compression = 1}, 1024 + 6, false},
      {"header past the block", {.size = 0x7FFFFFF0}, 4, false},
      {"header size that wraps a sum", {.size = 0xFFFFFFFC, .bits = 1, .used = 1}, 8, false},
      {"header below 40 bytes", {.size = 12}, 4, false},
      {"no width", {.width = 0}, 4, false},
      {"no height", {.height = 0}, 4, false},
      {"the lowest height", {.height = std::numeric_limits<LONG>::min()}, 4, false},
      {"no bits", {.bits = 0}, 4, false},
      {"33 bits", {.bits = 33}, 8, false},
      {"widest row wraps no product",
       {.width = std::numeric_limits<LONG>::max(),
        .height = std::numeric_limits<LONG>::max(),
        .bits = 32},
       4,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BYTE> bytes = Packed(c.header, c.rest);
    EXPECT_EQ(PackedImageFits(bytes.data(), bytes.size()), c.fits);
  }
  EXPECT_FALSE(PackedImageFits(nullptr, 100));
  // The block itself is whole, but just 39 of its bytes are offered, one fewer than the header
  // needs.
  const std::vector<BYTE> whole = Packed({}, 4);
  EXPECT_FALSE(PackedImageFits(whole.data(), sizeof(BITMAPINFOHEADER) - 1));
}

TEST(PackedImage, TheLayoutPlacesMasksTableAndRows) {
  struct Case {
    const char* what;
    Header header;
    size_t rest;
    size_t colours, table, bits;
  };
  // Offsets count from the start of the block. The table follows the header and the masks, if
  // there are any, and the rows follow 4 bytes for each colour: with masks and 2 colours that is
  // 40 + 12 = 52, then 52 + 8 = 60.
  const Case cases[] = {
      {"4 bits: 16 colours", {.bits = 4}, 64 + 4, 16, 40, 40 + 64},
      {"8 bits, 3 used, larger header",
       {.size = 44, .bits = 8, .used = 3},
       4 + 12 + 4,
       3,
       44,
       44 + 12},
      {"32 bits with masks and 2 spare colours",
       {.bits = 32, .compression = BI_BITFIELDS, .used = 2},
       12 + 8 + 4,
       2,
       52,
       52 + 8},
      {"24 bits: no table", {}, 4, 0, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BYTE> bytes = Packed(c.header, c.rest);
    const auto layout = PackedImageLayoutOf(bytes.data(), bytes.size());
    // An assertion that ends the test, because the lines below read through `layout`, which must
    // not be empty.
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->colours, c.colours);
    EXPECT_EQ(layout->tableOffset, c.table);
    EXPECT_EQ(layout->bitsOffset, c.bits);
    EXPECT_EQ(layout->header.biBitCount, c.header.bits);
  }
}

// The palette is read from the table that follows the header (red, green,
// blue from the table's blue, green, red); a table whose colour count
// passes the block, or a header that wraps the table's place, gives none.
TEST(PackedImage, ThePaletteComesFromATableWithinTheBlock) {
  std::vector<BYTE> two = Packed({.bits = 1}, 8 + 4);
  const BYTE table[] = {0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0};
  std::memcpy(two.data() + 40, table, sizeof table);
  HPALETTE palette = PaletteOfPackedImage(two.data(), two.size());
  ASSERT_NE(palette, nullptr);
  // Room for three entries, so that a palette longer than the table's two colours shows in the
  // returned count.
  PALETTEENTRY entries[3] = {};
  EXPECT_EQ(GetPaletteEntries(palette, 0, 3, entries), 2u);
  EXPECT_EQ(entries[0].peRed, 0x10);
  EXPECT_EQ(entries[0].peGreen, 0x20);
  EXPECT_EQ(entries[0].peBlue, 0x30);
  EXPECT_EQ(entries[1].peRed, 0x40);
  EXPECT_EQ(entries[1].peBlue, 0x60);
  DeleteObject(palette);

  // 200 colours need 800 bytes, but 400 follow the header.
  const std::vector<BYTE> pastData = Packed({.bits = 8, .used = 200}, 4 * 100);
  EXPECT_EQ(PaletteOfPackedImage(pastData.data(), pastData.size()), nullptr);
  const std::vector<BYTE> wrapping = Packed({.size = 0xFFFFFFFC, .bits = 1, .used = 1}, 8);
  EXPECT_EQ(PaletteOfPackedImage(wrapping.data(), wrapping.size()), nullptr);
  // The block is whole, yet at 24 bits it has no colour table, so there is nothing to make a
  // palette from.
  const std::vector<BYTE> deep = Packed({}, 4);
  EXPECT_EQ(PaletteOfPackedImage(deep.data(), deep.size()), nullptr);
}

}  // namespace
