/*
 * Checks packed bitmaps for the preview and cuts or shrinks them by copying whole pixels, with no
 * blending. PreviewDibOf comes first: the other functions take its view and repeat none of its
 * checks, computing row and pixel addresses straight from its fields. ScaledDibPart and ReducedDib
 * get their output block from NewDibLike, then fill its rows, stored bottom-up like the source's.
 * The caller releases the returned block with free.
 */
#include "PreviewDib.h"

#include <cstdlib>
#include <cstring>

namespace core {

namespace {

constexpr DWORD kPreviewHeaderSize = 40;
// Tall enough for any picture a dialog previews, small enough that the
// sizes of the copies stay far from overflowing.
constexpr int kMostSide = 0x8000;

// Each accepted depth is a whole number of bytes, which lets the copies move a pixel with memcpy.
bool PreviewBits(WORD bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// A new block with dib's header and table and room for width × height.
BYTE* NewDibLike(const PreviewDibView& dib, int width, int height, size_t* stride, size_t* made) {
  *stride = DibStride(width, dib.layout.header.biBitCount);
  const size_t head = dib.layout.bitsOffset;
  const size_t bytes = head + *stride * static_cast<size_t>(height);
  auto* block = static_cast<BYTE*>(std::calloc(1, bytes));
  if (!block) return nullptr;
  *made = bytes;
  std::memcpy(block, dib.block, head);
  // The copied header still has the source's measures, so the three fields that depend on the size
  // are replaced; whatever follows the header stays as copied.
  BITMAPINFOHEADER header = dib.layout.header;
  header.biWidth = width;
  header.biHeight = height;
  header.biSizeImage = static_cast<DWORD>(*stride * static_cast<size_t>(height));
  std::memcpy(block, &header, sizeof header);
  return block;
}

// The stored row of the top-down row y.
const BYTE* SourceRow(const PreviewDibView& dib, int y) {
  // Rows are stored bottom-up: with height 10, row 0 of the picture is stored row 9.
  return dib.block + dib.layout.bitsOffset + dib.stride * static_cast<size_t>(dib.height - 1 - y);
}

}  // namespace

size_t DibStride(int width, int bits) {
  // Rounds the bits up to 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words, 12 bytes.
  return (static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32 * 4;
}

std::optional<PreviewDibView> PreviewDibOf(const void* dib, size_t size) {
  const std::optional<PackedImageLayout> layout = PackedImageLayoutOf(dib, size);
  if (!layout) return std::nullopt;
  const BITMAPINFOHEADER& h = layout->header;
  // A negative height means top-down rows, which SourceRow would read upside down.
  if (h.biSize != kPreviewHeaderSize || !PreviewBits(h.biBitCount) || h.biHeight <= 0 ||
      h.biWidth > kMostSide || h.biHeight > kMostSide)
    return std::nullopt;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return std::nullopt;
  PreviewDibView view;
  // The view borrows the block, which must outlive it.
  view.block = static_cast<const BYTE*>(dib);
  view.size = size;
  view.layout = *layout;
  view.width = h.biWidth;
  view.height = h.biHeight;
  view.bytesPerPixel = h.biBitCount / 8;
  view.stride = DibStride(view.width, h.biBitCount);
  // A stated image size must be the rows' own (the layout already knows
  // they lie within the block).
  if (h.biSizeImage != 0 && h.biSizeImage != view.stride * static_cast<size_t>(view.height))
    return std::nullopt;
  return view;
}

size_t PreviewDibBytes(const PreviewDibView& dib) {
  return dib.layout.bitsOffset + dib.stride * static_cast<size_t>(dib.height);
}

void* ScaledDibPart(const PreviewDibView& dib, int zoom, int x0, int y0, int width, int height,
                    size_t* bytes, int sourceX0, int sourceY0) {
  if (zoom <= 0 || x0 < 0 || y0 < 0 || width <= 0 || height <= 0 || sourceX0 < 0 || sourceY0 < 0)
    return nullptr;
  // A display pixel left of or above the held part would give a negative source index below.
  if (int64_t{x0} * 1000 / zoom < sourceX0 || int64_t{y0} * 1000 / zoom < sourceY0) return nullptr;
  // The right and bottom limits are rounded down: 101 source pixels at zoom 500 show 50, and the
  // last of them, 49, reads source pixel 98.
  const int64_t shownRight = (int64_t{sourceX0} + dib.width) * zoom / 1000;
  const int64_t shownBottom = (int64_t{sourceY0} + dib.height) * zoom / 1000;
  if (x0 + int64_t{width} > shownRight || y0 + int64_t{height} > shownBottom) return nullptr;
  size_t stride = 0;
  BYTE* block = NewDibLike(dib, width, height, &stride, bytes);
  if (!block) return nullptr;
  BYTE* bits = block + dib.layout.bitsOffset;
  const int pixel = dib.bytesPerPixel;
  for (int j = 0; j < height; ++j) {
    const int sy = static_cast<int>((int64_t{y0} + j) * 1000 / zoom - sourceY0);
    const BYTE* from = SourceRow(dib, sy);
    BYTE* to = bits + stride * static_cast<size_t>(height - 1 - j);
    for (int i = 0; i < width; ++i) {
      const int sx = static_cast<int>((int64_t{x0} + i) * 1000 / zoom - sourceX0);
      std::memcpy(to + static_cast<size_t>(i) * pixel, from + static_cast<size_t>(sx) * pixel, pixel);
    }
  }
  return block;
}

void* ReducedDib(const PreviewDibView& dib, int zoom, size_t* bytes) {
  int width = static_cast<int>(int64_t{dib.width} * zoom / 1000);
  int height = static_cast<int>(int64_t{dib.height} * zoom / 1000);
  // A side that shrinks to nothing, such as 1 pixel at zoom 500, brings back full size; zoom 1000
  // then turns off both skip rules below.
  if (zoom >= 1000 || width < 1 || height < 1) {
    width = dib.width;
    height = dib.height;
    zoom = 1000;
  }
  size_t stride = 0;
  BYTE* block = NewDibLike(dib, width, height, &stride, bytes);
  if (!block) return nullptr;
  BYTE* bits = block + dib.layout.bitsOffset;
  const int pixel = dib.bytesPerPixel;
  // Stored rows, from the last one back.
  int rowsLeft = height;
  for (int sourceLeft = dib.height; sourceLeft > 0 && rowsLeft > 0; --sourceLeft) {
    // With 10 rows at zoom 500, five are wanted: row 10 is skipped since 5000 >= 5000, row 9 is
    // taken since 4500 < 5000, then 7, 5, 3 and 1.
    if (zoom < 1000 && int64_t{zoom} * sourceLeft >= int64_t{rowsLeft} * 1000) continue;
    const BYTE* from = dib.block + dib.layout.bitsOffset + dib.stride * static_cast<size_t>(sourceLeft - 1);
    BYTE* to = bits + stride * static_cast<size_t>(rowsLeft - 1);
    int taken = 0;
    for (int j = 1; j <= dib.width && taken < width; ++j) {
      // With 10 pixels at zoom 500 this takes 3, 5, 7 and 9, one short of five, so pixel 10 fills
      // the end.
      if (zoom < 1000 && int64_t{taken + 1} * 1000 >= int64_t{zoom} * j) continue;
      std::memcpy(to + static_cast<size_t>(taken) * pixel, from + static_cast<size_t>(j - 1) * pixel,
                  pixel);
      ++taken;
    }
    // The pixel rule can end a pixel short of the reduced width; the row's
    // last pixel fills the rest instead of leaving a black edge.
    for (; taken < width; ++taken) {
      std::memcpy(to + static_cast<size_t>(taken) * pixel,
                  from + static_cast<size_t>(dib.width - 1) * pixel, pixel);
    }
    --rowsLeft;
  }
  return block;
}

}  // namespace core
