#include "ImageHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "DataHelpers.h"

namespace core {

namespace {

constexpr WORD kMostBitsPerPixel = 24;
constexpr LONG kSmallestSide = 1;
constexpr int kIndexedColours = 256;
constexpr WORD kMaskBitsPerPixel = 1;
constexpr RGBQUAD kMaskColours[] = {{0xFF, 0xFF, 0xFF, 0}, {0, 0, 0, 0}};  // white, then black

// A header with room for the largest colour table.
struct ImageInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[kIndexedColours];

  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

const RGBQUAD* ImageColours(const BITMAPINFOHEADER& image) {
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(&image) + image.biSize);
}

const BYTE* ImagePixels(const BITMAPINFOHEADER& image) {
  return reinterpret_cast<const BYTE*>(&image) + image.biSize + PaletteBytes(image);
}

// The image's header and colour table, its bit count limited to mostBits.
ImageInfo InfoOf(const BITMAPINFOHEADER& image, WORD mostBits) {
  ImageInfo info{};
  info.header = image;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biBitCount = std::min(image.biBitCount, mostBits);
  const size_t colours =
      std::min<size_t>(PaletteBytes(image) / sizeof(RGBQUAD), std::size(info.colours));
  std::memcpy(info.colours, ImageColours(image), colours * sizeof(RGBQUAD));
  info.header.biClrUsed = static_cast<DWORD>(colours);
  return info;
}

bool TooSmall(SIZE size) { return size.cx <= kSmallestSide || size.cy <= kSmallestSide; }

// A new bitmap of target's form and size showing the pixels, read as
// source describes them, drawn at x with the given width.
HBITMAP DrawInto(const ImageInfo& target, const ImageInfo& source, const BYTE* pixels, int x,
                 int width) {
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, target.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const LONG sourceHeight = std::abs(source.header.biHeight);
  const bool drawn =
      StretchDIBits(dc, x, 0, width, target.header.biHeight, 0, 0, source.header.biWidth,
                    sourceHeight, pixels, source.Info(), DIB_RGB_COLORS, SRCCOPY) == sourceHeight;
  SelectObject(dc, previous);
  DeleteDC(dc);
  if (drawn) return bitmap;
  DeleteObject(bitmap);
  return nullptr;
}

}  // namespace

SIZE ImageTargetSize(LONG imageWidth, LONG imageHeight, int width, int height, bool keepAspect) {
  if (width <= 0 || height <= 0) return {imageWidth, imageHeight};
  if (!keepAspect || imageWidth <= 0 || imageHeight <= 0) return {width, height};
  // The larger side that fits decides; the other follows the proportions.
  if (static_cast<int64_t>(width) * imageHeight <= static_cast<int64_t>(height) * imageWidth) {
    return {width, static_cast<LONG>(static_cast<int64_t>(width) * imageHeight / imageWidth)};
  }
  return {static_cast<LONG>(static_cast<int64_t>(height) * imageWidth / imageHeight), height};
}

HBITMAP CreateBitmapFromImage(const BITMAPINFOHEADER* image, int width, int height,
                              bool keepAspect) {
  if (!image) return nullptr;
  const LONG imageHeight = std::abs(image->biHeight);
  if (TooSmall(ImageTargetSize(image->biWidth, imageHeight, width, height, keepAspect))) {
    return nullptr;
  }
  const ImageInfo info = InfoOf(*image, kMostBitsPerPixel);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  if (image->biBitCount <= kMostBitsPerPixel) {
    // Same form: the rows are taken as they are.
    BITMAP shape{};
    GetObjectW(bitmap, sizeof shape, &shape);
    std::memcpy(bits, ImagePixels(*image), static_cast<size_t>(shape.bmWidthBytes) * imageHeight);
    return bitmap;
  }
  if (SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(imageHeight), ImagePixels(*image),
                reinterpret_cast<const BITMAPINFO*>(image), DIB_RGB_COLORS) == 0) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

HBITMAP CreateMaskedBitmap(const BITMAPINFOHEADER* image, int width, int height, bool keepAspect,
                           int mode) {
  if (!image) return nullptr;
  const SIZE size =
      ImageTargetSize(image->biWidth / 2, std::abs(image->biHeight), width, height, keepAspect);
  if (TooSmall(size)) return nullptr;
  ImageInfo source = InfoOf(*image, image->biBitCount);
  if (mode == kMaskedBitmapMask) {
    source.header.biBitCount = kMaskBitsPerPixel;
    source.header.biClrUsed = static_cast<DWORD>(std::size(kMaskColours));
    std::copy(std::begin(kMaskColours), std::end(kMaskColours), source.colours);
  }
  ImageInfo target = mode == kMaskedBitmapMask ? source : InfoOf(*image, kMostBitsPerPixel);
  target.header.biWidth = size.cx;
  target.header.biHeight = size.cy;
  target.header.biSizeImage = 0;
  // The whole image at twice the target width: the left half lands on the
  // bitmap as it is, the right half when moved one target width left.
  const int x = mode == kMaskedBitmapMask ? 0 : -size.cx;
  return DrawInto(target, source, ImagePixels(*image), x, 2 * size.cx);
}

}  // namespace core
