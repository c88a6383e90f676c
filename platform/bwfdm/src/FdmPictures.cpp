/*
 * Turns two bitmap layouts into one picture form of 24-bit dots. Each reader checks that its head
 * and palette lie inside the data, then hands Decode a Layout whose spans borrow the caller's
 * bytes; Decode checks the sides and the row bytes for both. Refused input gives an empty
 * optional. An empty result of ReadWholeBlock fails either reader's first size test.
 */
#include "FdmPictures.h"

#include "FdmBytes.h"
#include "bwmisc32/MiscBlock.h"

namespace fdm {

namespace {

constexpr int kDibHeaderBytes = 40;
constexpr int kDibWidthAt = 4;
constexpr int kDibHeightAt = 8;
constexpr int kDibBitsAt = 14;
constexpr int kDibCompressionAt = 16;
constexpr int kDibColoursUsedAt = 32;
constexpr uint32_t kDibRgb = 0;
constexpr int kPaletteEntryBytes = 4;
// Pictures the store draws: up to 32767 dots either way (the head's i16)
// and a limit on the whole that keeps a damaged head from asking too much.
constexpr int64_t kMaxPictureSide = 32767;
// At four bytes a dot this caps the pixel array at 256 MiB.
constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;

struct Layout {
  int64_t width;
  int64_t height;
  int bits;
  bool bottomUp;
  std::span<const uint8_t> palette;  // entries of 4 bytes
  std::span<const uint8_t> rows;
};

bool DepthKnown(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Rounds a row up to whole 32-bit words: 5 dots of 24 bits are 120 bits, so 4 words or 16 bytes.
int64_t RowBytes(int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// Gives 0x00RRGGBB, the reverse of the figures' 0x00BBGGRR: entry bytes 10, 20, 30 (hex) become
// 0x302010.
uint32_t PaletteColour(std::span<const uint8_t> palette, uint32_t index) {
  size_t at = size_t{index} * kPaletteEntryBytes;
  if (at + kPaletteEntryBytes > palette.size()) return 0;
  return (uint32_t{palette[at + 2]} << 16) | (uint32_t{palette[at + 1]} << 8) | palette[at];
}

// The picture of a checked layout: every row there, every palette index
// read through the palette (indices past it are black).
std::optional<Picture> Decode(const Layout& l) {
  if (l.width < 1 || l.height < 1 || l.width > kMaxPictureSide || l.height > kMaxPictureSide ||
      l.width * l.height > kMaxPicturePixels || !DepthKnown(l.bits)) {
    return std::nullopt;
  }
  int64_t stride = RowBytes(l.width, l.bits);
  // Tested before the pixels are allocated; bytes behind the last row are ignored.
  if (static_cast<int64_t>(l.rows.size()) < stride * l.height) return std::nullopt;
  Picture picture{static_cast<int>(l.width), static_cast<int>(l.height), {}};
  picture.pixels.resize(static_cast<size_t>(l.width * l.height));
  for (int64_t y = 0; y < l.height; ++y) {
    // With 3 rows stored bottom first, y 0 reads stored row 2.
    const uint8_t* row = l.rows.data() + (l.bottomUp ? l.height - 1 - y : y) * stride;
    uint32_t* out = picture.pixels.data() + y * l.width;
    for (int64_t x = 0; x < l.width; ++x) {
      switch (l.bits) {
        case 1:
          out[x] = PaletteColour(l.palette, (row[x / 8] >> (7 - x % 8)) & 1);
          break;
        case 4:
          // The high half is the left dot: 0x3A gives index 3, then 10.
          out[x] = PaletteColour(l.palette, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
          break;
        case 8:
          out[x] = PaletteColour(l.palette, row[x]);
          break;
        default: {
          const uint8_t* p = row + x * (l.bits / 8);
          out[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
          break;
        }
      }
    }
  }
  return picture;
}

size_t PaletteEntries(int bits) { return bits <= 8 ? size_t{1} << bits : 0; }

}  // namespace

std::optional<Picture> ReadStorePicture(std::span<const uint8_t> data) {
  if (data.size() < kPictureHeadBytes || ReadU16LE(data.data() + kPictureFormAt) != 0) {
    return std::nullopt;
  }
  int bits = ReadI16LE(data.data() + kPictureBitsAt);
  // Must precede PaletteEntries, which would shift by a negative count for a negative depth.
  if (!DepthKnown(bits)) return std::nullopt;
  size_t paletteBytes = PaletteEntries(bits) * kPaletteEntryBytes;
  if (data.size() < kPictureHeadBytes + paletteBytes) return std::nullopt;
  return Decode(Layout{ReadI16LE(data.data() + kPictureWidthAt),
                       ReadI16LE(data.data() + kPictureHeightAt), bits, true,
                       data.subspan(kPictureHeadBytes, paletteBytes),
                       data.subspan(kPictureHeadBytes + paletteBytes)});
}

std::optional<Picture> ReadPackedDib(std::span<const uint8_t> data) {
  if (data.size() < kDibHeaderBytes || ReadU32LE(data.data()) < kDibHeaderBytes ||
      ReadU32LE(data.data() + kDibCompressionAt) != kDibRgb) {
    return std::nullopt;
  }
  uint32_t headerBytes = ReadU32LE(data.data());
  int bits = ReadU16LE(data.data() + kDibBitsAt);
  if (!DepthKnown(bits) || headerBytes > data.size()) return std::nullopt;
  size_t entries = PaletteEntries(bits);
  uint32_t used = ReadU32LE(data.data() + kDibColoursUsedAt);
  // A count above the depth's own is cut to it. With 4 bits and 5 colours used the palette takes
  // 20 bytes, the rows follow directly, and indices 5 to 15 come out black.
  if (used != 0 && bits <= 8) entries = std::min<size_t>(entries, used);
  size_t paletteBytes = entries * kPaletteEntryBytes;
  // The subtraction cannot wrap, as headerBytes was held to the data's size above.
  if (data.size() - headerBytes < paletteBytes) return std::nullopt;
  // Widened to 64 bits so that even the lowest i32 can be negated; Decode then refuses it by its
  // size.
  int64_t height = ReadI32LE(data.data() + kDibHeightAt);
  return Decode(Layout{ReadI32LE(data.data() + kDibWidthAt), height < 0 ? -height : height, bits,
                       height > 0, data.subspan(headerBytes, paletteBytes),
                       data.subspan(headerBytes + paletteBytes)});
}

std::vector<uint8_t> ReadWholeBlock(uint32_t block) {
  uint32_t size = block ? MiscBlockSize(block) * MiscBlockElementSize(block) : 0;
  std::vector<uint8_t> bytes(size);
  // The read is counted in elements, not bytes; a short one discards everything.
  if (size && MiscBlockRead(block, 0, MiscBlockSize(block), bytes.data()) != MiscBlockSize(block)) {
    return {};
  }
  return bytes;
}

}  // namespace fdm
