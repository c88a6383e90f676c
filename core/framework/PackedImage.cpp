/*
 * Measures a packed bitmap held in memory and builds palettes from its colour table.
 * PackedImageLayoutOf copies the header out, refuses sizes it cannot accept, then walks header,
 * masks, table and pixels in that order, subtracting each part from the bytes left.
 * PaletteOfPackedImage relies on that walk before it points into the block. PaletteOfTable is
 * given no block size, so its caller must make sure that count entries are really there.
 */
#include "PackedImage.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr size_t kEntryBytes = 4;
constexpr size_t kMostColours = 256;
constexpr size_t kMaskBytes = 3 * 4;
constexpr WORD kMostIndexedBits = 8;
constexpr WORD kMostBits = 32;

}  // namespace

std::optional<PackedImageLayout> PackedImageLayoutOf(const void* packed, size_t size) {
  if (!packed || size < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  PackedImageLayout layout;
  BITMAPINFOHEADER& h = layout.header;
  std::memcpy(&h, packed, sizeof h);
  if (h.biSize < sizeof h || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == std::numeric_limits<LONG>::min() || h.biBitCount == 0 ||
      h.biBitCount > kMostBits)
    return std::nullopt;
  const bool indexed = h.biBitCount <= kMostIndexedBits;
  const size_t most = indexed ? size_t{1} << h.biBitCount : kMostColours;
  if (h.biClrUsed > most) return std::nullopt;
  // A zero biClrUsed means a full table for indexed images: 4 bits give 16 entries, while 24 bits
  // give none.
  layout.colours = h.biClrUsed != 0 ? h.biClrUsed : (indexed ? most : 0);
  const size_t masks = !indexed && h.biCompression == BI_BITFIELDS ? kMaskBytes : 0;
  // Each part is measured against what is left, so that no sum wraps.
  size_t left = size - h.biSize;
  const size_t table = masks + layout.colours * kEntryBytes;
  if (table > left) return std::nullopt;
  left -= table;
  layout.tableOffset = h.biSize + masks;
  layout.bitsOffset = h.biSize + table;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) {
    if (h.biSizeImage == 0 || h.biSizeImage > left) return std::nullopt;
    return layout;
  }
  // Rows are padded to 32-bit words: 3 pixels of 24 bits are 72 bits, so 12 bytes.
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(h.biWidth)} * h.biBitCount + 31) / 32 * 4;
  const uint64_t rows = h.biHeight < 0 ? uint64_t{0} - static_cast<int64_t>(h.biHeight)
                                       : static_cast<uint64_t>(h.biHeight);
  // Dividing avoids a product that could wrap; with 100 bytes left and a stride of 12, 8 rows fit
  // and 9 do not.
  if (stride > left || rows > left / stride) return std::nullopt;
  return layout;
}

HPALETTE PaletteOfTable(const RGBQUAD* table, size_t count) {
  if (!table || count == 0) return nullptr;
  if (count > kMostColours) count = kMostColours;
  // LOGPALETTE already holds one entry, so the block has room for one more than count.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = kLogPaletteVersion;
  palette->palNumEntries = static_cast<WORD>(count);
  for (size_t i = 0; i < count; ++i) {
    palette->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  }
  return CreatePalette(palette);
}

HPALETTE PaletteOfPackedImage(const void* packed, size_t size) {
  const std::optional<PackedImageLayout> layout = PackedImageLayoutOf(packed, size);
  if (!layout || layout->header.biBitCount > kMostIndexedBits) return nullptr;
  return PaletteOfTable(
      reinterpret_cast<const RGBQUAD*>(static_cast<const BYTE*>(packed) + layout->tableOffset),
      layout->colours);
}
