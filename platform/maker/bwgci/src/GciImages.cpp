/*
 * Keeps images in memory, one 32-bit value a pixel, and loads, samples and draws them. A handle is
 * the image's address and counts only while it is a key of the LiveImages table, which owns the
 * image. GciCopyImage unpacks a bitmap into an image made by GciNewImage with the same size and
 * depth. GciDrawImageRect then resolves the values to colours, merges in the device's pixels where
 * a mask asks for it, and passes the result to GciDrawImage.
 */
#include "bwgci/GciImages.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "GciState.h"

struct GciImage {
  LONG width = 0;
  LONG height = 0;
  int bitCount = 0;
  // Palette indexes (1 to 8 bits) or colours (24 bits), rows top first.
  std::vector<uint32_t> pixels;
  // Holds 2, 16 or 256 entries for 1, 4 or 8 bits, and stays empty for 24.
  std::vector<COLORREF> palette;
};

namespace {

// Both sides at the limit give 2^28 pixels, so an index computed as y * width + x still fits in a
// LONG.
constexpr LONG kMaxImageSide = 16384;

// The table is allocated once and not destroyed, so it stays usable while other static objects are
// torn down at exit.
std::unordered_map<HGCIIMAGE, std::unique_ptr<GciImage>>& LiveImages() {
  static auto* images = new std::unordered_map<HGCIIMAGE, std::unique_ptr<GciImage>>;
  return *images;
}

// The handle is only compared as a key, so one that is not in the table gives null without being
// dereferenced.
GciImage* Live(HGCIIMAGE image) {
  if (!image) return nullptr;
  auto it = LiveImages().find(image);
  return it == LiveImages().end() ? nullptr : it->second.get();
}

bool IsImageBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

// The caller must have checked x and y. An index past the palette reads as black.
COLORREF PixelColour(const GciImage& image, LONG x, LONG y) {
  const uint32_t value = image.pixels[static_cast<size_t>(y * image.width + x)];
  if (image.bitCount == 24) return value;
  return value < image.palette.size() ? image.palette[value] : 0;
}

BOOL DrawFailed(HGCI context, int32_t code) {
  if (context) context->lastError = code;
  return FALSE;
}

}  // namespace

// There is no context to hold an error, so the outcome goes to the library error, which success
// resets. Pixels and palette start at zero, so a new image is black.
HGCIIMAGE GciNewImage(LONG width, LONG height, int bitCount) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      !IsImageBitCount(bitCount)) {
    gci::SetLibraryError(GCI_ERROR_BAD_ARGUMENT);
    return nullptr;
  }
  // Counts the four bytes stored for a pixel, not the bit count: a 1000 x 1000 image of 1 bit
  // counts as 4000000 bytes.
  if (uint64_t(width) * uint64_t(height) * sizeof(uint32_t) > kGciMaxBitmapBytes) {
    gci::SetLibraryError(GCI_ERROR_NO_MEMORY);
    return nullptr;
  }
  auto image = std::unique_ptr<GciImage>(new (std::nothrow) GciImage);
  if (!image) {
    gci::SetLibraryError(GCI_ERROR_NO_MEMORY);
    return nullptr;
  }
  image->width = width;
  image->height = height;
  image->bitCount = bitCount;
  image->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (bitCount <= 8) image->palette.assign(size_t{1} << bitCount, 0);
  // Taken before the move, which leaves the pointer empty.
  HGCIIMAGE handle = image.get();
  LiveImages().emplace(handle, std::move(image));
  gci::SetLibraryError(GCI_ERROR_NONE);
  return handle;
}

// Erasing the entry also frees the image. A null or unknown handle matches nothing and answers
// FALSE.
BOOL GciDeleteImage(HGCIIMAGE image) { return LiveImages().erase(image) == 1 ? TRUE : FALSE; }

// Every check comes before the first write, so a refused bitmap leaves the image as it was.
// Failures only answer FALSE and record no error.
BOOL GciCopyImage(HGCIIMAGE handle, const void* bits, const BITMAPINFO* header) {
  GciImage* image = Live(handle);
  if (!image || !bits || !header) return FALSE;
  const BITMAPINFOHEADER& h = header->bmiHeader;
  // The colour table follows the header: only the header sizes known to
  // be laid out as BITMAPINFOHEADER and its extensions are taken.
  const bool knownSize =
      h.biSize == 40 || h.biSize == 52 || h.biSize == 56 || h.biSize == 108 || h.biSize == 124;
  if (!knownSize || h.biWidth != image->width ||
      (h.biHeight != image->height && h.biHeight != -image->height) || h.biPlanes != 1 ||
      h.biBitCount != image->bitCount || h.biCompression != BI_RGB) {
    return FALSE;
  }
  const size_t colours = image->palette.size();
  if (image->bitCount <= 8) {
    if (h.biClrUsed > colours) return FALSE;
    // A count of 0 means a full table. With 4 bits and a count of 5, entries 0 to 4 are read and 5
    // to 15 become black, as reading on would pass the end of the table.
    const size_t given = h.biClrUsed ? h.biClrUsed : colours;
    const auto* table =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(header) + h.biSize);
    for (size_t i = 0; i < colours; ++i) {
      image->palette[i] = i < given ? RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue) : 0;
    }
  }
  // Bitmap rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, which round up to 8
  // words or 32 bytes.
  const uint64_t stride = (uint64_t(image->width) * image->bitCount + 31) / 32 * 4;
  const bool bottomUp = h.biHeight > 0;
  const auto* bytes = static_cast<const uint8_t*>(bits);
  for (LONG y = 0; y < image->height; ++y) {
    // A positive height means the bottom row is stored first, so y = 0 reads the last stored row.
    const uint8_t* row = bytes + stride * uint64_t(bottomUp ? image->height - 1 - y : y);
    for (LONG x = 0; x < image->width; ++x) {
      uint32_t value = 0;
      switch (image->bitCount) {
        case 1:
          value = (row[x / 8] >> (7 - x % 8)) & 1;
          break;
        case 4:
          // The left pixel of each pair sits in the high half of the byte.
          value = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
          break;
        case 8:
          value = row[x];
          break;
        default:
          // The bytes are stored blue, green, red, the reverse of RGB's arguments.
          value = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
      }
      image->pixels[static_cast<size_t>(y * image->width + x)] = value;
    }
  }
  return TRUE;
}

COLORREF GciImagePixel(HGCIIMAGE handle, LONG x, LONG y) {
  const GciImage* image = Live(handle);
  if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return CLR_INVALID;
  return PixelColour(*image, x, y);
}

BOOL GciDrawImageRect(HGCI context, const RECT* rect, HGCIIMAGE handle, HGCIIMAGE maskHandle,
                      int backgroundRop) {
  if (!gci::IsLive(context)) return FALSE;
  const GciImage* image = Live(handle);
  const GciImage* mask = maskHandle ? Live(maskHandle) : nullptr;
  // The mask is read at the image's own coordinates, so it has to be the same size, and its
  // one-bit values are compared with 0.
  if (!rect || !image || (maskHandle && !mask) ||
      (backgroundRop != GCI_ROP_KEEP && backgroundRop != GCI_ROP_COPY) ||
      (mask &&
       (mask->bitCount != 1 || mask->width != image->width || mask->height != image->height))) {
    return DrawFailed(context, GCI_ERROR_BAD_ARGUMENT);
  }
  if (!context->dc) return DrawFailed(context, GCI_ERROR_NO_TARGET);
  // The image is cut to the rectangle and not stretched: 100 pixels in a rectangle 60 wide draw
  // 60, and in one 200 wide draw 100.
  const LONG width =
      static_cast<LONG>(std::min<int64_t>(image->width, int64_t{rect->right} - rect->left));
  const LONG height =
      static_cast<LONG>(std::min<int64_t>(image->height, int64_t{rect->bottom} - rect->top));
  if (width < 1 || height < 1) return TRUE;
  std::vector<COLORREF> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width; ++x) {
      // A 0 in the mask keeps what the device shows, by reading that pixel into the buffer. With
      // GCI_ROP_COPY the mask is checked but has no effect.
      const bool kept = mask && backgroundRop == GCI_ROP_KEEP &&
                        mask->pixels[static_cast<size_t>(y * mask->width + x)] == 0;
      pixels[static_cast<size_t>(y * width + x)] =
          kept ? GetPixel(context->dc, rect->left + x, rect->top + y) : PixelColour(*image, x, y);
    }
  }
  return GciDrawImage(context, rect->left, rect->top, width, height, pixels.data());
}
