// The packed device-independent bitmaps the image preview shows and hands
// to the image effects: the block is checked once (PackedImageLayoutOf) and
// the preview's own demands on top (a 40-byte header, bottom-up rows of 8,
// 16, 24 or 32 bits, an image size that agrees with the rows), and the
// copies it makes at other scales are malloc'd blocks of the same layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "../framework/PackedImage.h"

namespace core {

// A checked packed bitmap: where its rows lie and how long they are.
struct PreviewDibView {
  const BYTE* block = nullptr;
  size_t size = 0;
  PackedImageLayout layout;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
  size_t stride = 0;
};

// The bytes of one row of width pixels of bits each (whole 32-bit words).
size_t DibStride(int width, int bits);

// The view of a packed bitmap of size bytes; none when its header size,
// bit count, width, height or image size disagree with the block.
std::optional<PreviewDibView> PreviewDibOf(const void* dib, size_t size);

// The size of a packed bitmap the preview made (header, table and rows).
size_t PreviewDibBytes(const PreviewDibView& dib);

// A new bitmap (malloc) of width by height display pixels cut from dib shown
// at zoom (thousandths): display pixel (x0 + i, y0 + j), counted from the top
// left, shows source pixel ((x0 + i) × 1000 / zoom, (y0 + j) × 1000 / zoom).
// dib may hold only a part of the source, from source pixel (sourceX0,
// sourceY0) on. Null when the part is empty, lies outside what dib holds
// or memory runs out. bytes receives the new block's size.
void* ScaledDibPart(const PreviewDibView& dib, int zoom, int x0, int y0, int width, int height,
                    size_t* bytes, int sourceX0 = 0, int sourceY0 = 0);

// The whole of dib reduced to zoom (below 1000) for the fitted preview: a
// source row is taken while zoom × (source rows left) < (display rows left)
// × 1000, counting from the last row, and within a row pixel j (from 1)
// while (taken + 1) × 1000 < zoom × j, the row's last pixel filling what
// that leaves short. A zoom that leaves no pixel copies
// the image whole. Null when memory runs out.
void* ReducedDib(const PreviewDibView& dib, int zoom, size_t* bytes);

}  // namespace core
