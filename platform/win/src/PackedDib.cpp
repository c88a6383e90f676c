#include "win/PackedDib.h"

#include <cstdint>
#include <cstdlib>

#include "win/ByteOrder.h"
#include "win/Gdi.h"

namespace win {

namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr size_t kInfoEntryBytes = 4;
constexpr size_t kCoreEntryBytes = 3;
constexpr size_t kMaskBytes = 12;

// The entries a table holds when the header does not say: all the bit
// depth reaches up to 8 bits, none above.
size_t FullTable(int bits) {
  switch (bits) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

bool IsKnownDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

size_t RowsBytes(int64_t width, int64_t height, int bits) {
  const auto stride = static_cast<size_t>(((width * bits + 31) / 32) * 4);
  return stride * static_cast<size_t>(std::llabs(height));
}

// The header and table of a packed DIB, and its pixel bytes.
struct Parts {
  size_t head = 0;
  size_t pixels = 0;
};

Parts PartsOf(const void* dib) {
  if (!dib) return {};
  const auto* p = static_cast<const uint8_t*>(dib);
  const uint32_t headerBytes = ReadU32LE(p);
  if (headerBytes == kCoreHeaderBytes) {
    const uint16_t width = ReadU16LE(p + 4);
    const uint16_t height = ReadU16LE(p + 6);
    const int bits = ReadU16LE(p + 10);
    if (width == 0 || height == 0) return {};
    return {kCoreHeaderBytes + kCoreEntryBytes * FullTable(bits), RowsBytes(width, height, bits)};
  }
  if (headerBytes != kInfoHeaderBytes) return {};
  const int32_t width = ReadI32LE(p + 4);
  const int32_t height = ReadI32LE(p + 8);
  const int bits = ReadU16LE(p + 14);
  const uint32_t compression = ReadU32LE(p + 16);
  const uint32_t imageBytes = ReadU32LE(p + 20);
  const uint32_t used = ReadU32LE(p + 32);
  if (width <= 0 || height == 0) return {};
  size_t table = 0;
  if (IsKnownDepth(bits)) {
    // A 16- or 32-bit DIB with masks may still carry a colour table of its
    // own (biClrUsed entries, a palette hint for 8-bit displays) after the
    // masks: its pixels start behind both, so both count, or a copy made by
    // this size would lose the image's last bytes.
    if ((bits == 16 || bits == 32) && compression == BI_BITFIELDS) table += kMaskBytes;
    table += kInfoEntryBytes * (used != 0 ? used : FullTable(bits));
  }
  size_t pixels = imageBytes;
  if (pixels == 0 && (compression == BI_RGB || compression == BI_BITFIELDS)) {
    pixels = RowsBytes(width, height, bits);
  }
  return {kInfoHeaderBytes + table, pixels};
}

}  // namespace

size_t PackedDibSize(const void* dib) {
  const Parts parts = PartsOf(dib);
  return parts.head == 0 ? 0 : parts.head + parts.pixels;
}

size_t PackedDibBitsOffset(const void* dib) { return PartsOf(dib).head; }

}  // namespace win
