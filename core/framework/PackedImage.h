// Packed device-independent bitmaps handed over as bytes (a bitmap
// resource, a caller's block): a BITMAPINFOHEADER (or a larger header of
// biSize bytes), the three masks of a deeper BI_BITFIELDS image, the colour
// table, then the pixel rows or the compressed image. Every reader checks
// the block once here before it reads any part of it.
#pragma once

#include <cstddef>
#include <optional>

#include "win/Gdi.h"
#include "win/Palette.h"

// Where the parts of a packed bitmap lie, from the block's start.
struct PackedImageLayout {
  BITMAPINFOHEADER header{};
  // The colour table: entries of 4 bytes (biClrUsed, or all the bit depth
  // reaches when 0 for 8 bits and fewer).
  size_t colours = 0;
  size_t tableOffset = 0;
  // The pixel rows (whole 32-bit words each) or the compressed image.
  size_t bitsOffset = 0;
};

// The layout of the packed bitmap of size bytes; none unless its header
// is one the drawing takes (width above 0, a height, 1 to 32 bits, no more
// colours than the bit depth reaches, 256 for deeper images) and the
// header, masks, table and rows (or the compressed image's biSizeImage
// bytes) all lie within the block.
std::optional<PackedImageLayout> PackedImageLayoutOf(const void* packed, size_t size);

inline bool PackedImageFits(const void* packed, size_t size) {
  return PackedImageLayoutOf(packed, size).has_value();
}

// A palette of a colour table's entries (at most 256 are taken); null
// without entries.
HPALETTE PaletteOfTable(const RGBQUAD* table, size_t count);

// The colour table of a packed bitmap of 8 bits or fewer per pixel as a
// palette; null for deeper images and for a block that does not fit.
HPALETTE PaletteOfPackedImage(const void* packed, size_t size);
