/*
 * Computes the pixel size of a page picture, owns the finished bitmap and turns it into file
 * bytes. Both public request functions bring the page size to pixels and share one calculation. A
 * bitmap adopted by PagePicture can then be packed by RenderPageToDib, whose bytes have the header
 * layout that ConvertDibToGif expects. The functions report failure by returning 0, and the two
 * conversions also leave their output vector empty.
 */
#include "shell/PagePictureServices.h"

#include "shell/DravDoc.h"
#include "shell/OleItems.h"
#include "bwgif/BwGif.h"
#include "shared/ByteOrder.h"
#include "win/Modules.h"
#include "win/Gdi.h"

namespace {

constexpr double kPercent = 0.01;
constexpr uint32_t kDibHeaderBytes = 40;
constexpr uint32_t kPictureDibWidthAt = 4;
constexpr uint32_t kPictureDibHeightAt = 8;
constexpr uint32_t kPictureDibPlanesAt = 12;
constexpr uint32_t kDibBitCountAt = 14;
constexpr uint32_t kPictureQuadBytes = 4;
constexpr uint16_t kPictureTrueColourBits = 24;
constexpr uint32_t kDibColoursUsedAt = 32;
constexpr uint32_t kDibColoursImportantAt = 36;
constexpr uint16_t kPaletteBits = 8;
constexpr uint32_t kPaletteColours = 256;

// The page's size in pixels, as the request's sizes follow it.
struct PagePixels {
  double width;
  double height;
};

int MakePictureRequest(SIZE size, uint32_t flags, PagePixels page, PictureRequest* request,
                       const COLORREF* pageColour);

// A library loaded for one call, freed when it goes.
class LibraryForCall {
 public:
  explicit LibraryForCall(LPCWSTR name) : module_(LoadLibraryW(name)) {}
  ~LibraryForCall() {
    if (module_) FreeLibrary(module_);
  }
  LibraryForCall(const LibraryForCall&) = delete;
  LibraryForCall& operator=(const LibraryForCall&) = delete;
  template <typename Entry>
  Entry Get(const char* name) const {
    // The entry can be called only while this object lives, since the destructor unloads the
    // library. A library that did not load gives null for every name.
    return module_ ? reinterpret_cast<Entry>(GetProcAddress(module_, name)) : nullptr;
  }

 private:
  HMODULE module_;
};

}  // namespace

int MakePictureRequest(const CDravDoc& document, SIZE size, uint32_t flags, int32_t unitsPerPixel,
                       PictureRequest* request, const COLORREF* pageColour) {
  if (!request || unitsPerPixel <= 0) return 0;
  return MakePictureRequest(size, flags,
                            PagePixels{document.GetPageWidth() / double(unitsPerPixel),
                                       document.GetPageHeight() / double(unitsPerPixel)},
                            request, pageColour);
}

int MakePictureRequest(SIZE size, uint32_t flags, SIZE pagePixels, PictureRequest* request,
                       const COLORREF* pageColour) {
  if (!request) return 0;
  return MakePictureRequest(size, flags, PagePixels{double(pagePixels.cx), double(pagePixels.cy)},
                            request, pageColour);
}

namespace {

int MakePictureRequest(SIZE size, uint32_t flags, PagePixels page, PictureRequest* request,
                       const COLORREF* pageColour) {
  using namespace picture_flags;
  const double pageWidth = page.width;
  const double pageHeight = page.height;
  if (pageWidth <= 0 || pageHeight <= 0) return 0;
  int32_t width = RoundHalfUp(pageWidth);
  int32_t height = RoundHalfUp(pageHeight);
  // kGivenSize wins when both size flags are set; with neither, size is ignored.
  if (flags & kGivenSize) {
    width = size.cx;
    height = size.cy;
  } else if (flags & kPercentOfPage) {
    width = RoundHalfUp(pageWidth * size.cx * kPercent);
    height = RoundHalfUp(pageHeight * size.cy * kPercent);
  }
  bool keepWidth = (flags & kKeepWidth) != 0;
  bool keepHeight = !keepWidth && (flags & kKeepHeight) != 0;
  if (flags & (kKeepLongerSide | kKeepShorterSide)) {
    // The page's shape, not the requested size, decides which side is the longer one, and a square
    // page counts as wide. For an 800 x 600 page, a given size of 400 x 999 with kKeepLongerSide
    // keeps width 400 and gets height 0.75 x 400 = 300.
    const bool wide = pageWidth >= pageHeight;
    keepWidth = (flags & kKeepLongerSide) ? wide : !wide;
    keepHeight = !keepWidth;
  }
  if (keepWidth) height = RoundHalfUp(pageHeight / pageWidth * width);
  if (keepHeight) width = RoundHalfUp(pageWidth / pageHeight * height);
  request->width = width;
  request->height = height;
  request->bitsPerPixel = PictureRequest::kBitsPerPixel;
  request->background = pageColour ? *pageColour : PictureRequest::kWhite;
  return 1;
}

}  // namespace

void PagePicture::Adopt(HGCI bitmap, const GciBitmapDescription& description) {
  // The old bitmap is freed before the new handle is stored, so the handle passed in must not be
  // the one already held.
  Reset();
  bitmap_ = bitmap;
  description_ = description;
  // The size is in bits, not bytes, and is widened to 64 bits before multiplying: 800 x 600 x 24
  // gives 11,520,000.
  imageSize_ = uint64_t(description.width) * uint64_t(description.height) * description.bitCount;
}

void PagePicture::Reset() {
  if (bitmap_) GciFreeBitmap(bitmap_);
  bitmap_ = nullptr;
  description_ = {};
  imageSize_ = 0;
}

HGCI PagePicture::Release() {
  HGCI bitmap = bitmap_;
  // Cleared before Reset, which would otherwise free the bitmap being handed to the caller.
  bitmap_ = nullptr;
  Reset();
  return bitmap;
}

COLORREF PagePicture::GetPixel(int32_t x, int32_t y) const {
  if (!bitmap_ || x < 0 || y < 0 || x >= description_.width || y >= description_.height) {
    return CLR_INVALID;
  }
  const auto* row =
      static_cast<const uint8_t*>(description_.bits) + int64_t(description_.stride) * y;
  // The colour is read as blue, green and red bytes, which needs a picture of at least 24 bits per
  // pixel.
  const uint8_t* pixel = row + x * (description_.bitCount / 8);
  return RGB(pixel[2], pixel[1], pixel[0]);
}

int RenderPageToDib(const PagePicture& picture, std::vector<uint8_t>* dib, uint16_t* bits) {
  if (!dib) return 0;
  dib->clear();
  if (!picture.GetBitmap()) return 0;
  const uint16_t bitCount = picture.GetBitCount();
  const uint32_t paletteEntries = bitCount < kPictureTrueColourBits ? 1u << bitCount : 0;
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
  // words or 16 bytes.
  const uint64_t stride = (uint64_t(picture.GetWidth()) * bitCount + 31) / 32 * 4;
  const uint64_t rowsBytes = stride * uint64_t(picture.GetHeight());
  // With 8 bits per pixel, 256 palette entries of 4 bytes put the rows at 40 + 1024 = 1064; with
  // 24 bits they start at 40.
  const uint64_t rowsAt = kDibHeaderBytes + uint64_t{paletteEntries} * kPictureQuadBytes;
  // Filling with zeros also sets the header fields not written below, among them the compression
  // (0 means uncompressed) and the used-colour count.
  dib->assign(rowsAt + rowsBytes, 0);
  uint8_t* header = dib->data();
  shared::PutU32LE(header, kDibHeaderBytes);
  shared::PutI32LE(header + kPictureDibWidthAt, picture.GetWidth());
  shared::PutI32LE(header + kPictureDibHeightAt, picture.GetHeight());
  shared::PutU16LE(header + kPictureDibPlanesAt, 1);
  shared::PutU16LE(header + kDibBitCountAt, bitCount);
  if (!GciGetDibBits(picture.GetBitmap(), bitCount, header + rowsAt, rowsBytes)) {
    dib->clear();
    return 0;
  }
  if (bits) *bits = bitCount;
  return 1;
}

uint32_t ConvertDibToGif(uint8_t* dib, uint32_t dibBytes, std::vector<uint8_t>* out) {
  if (!out) return 0;
  out->clear();
  // The 40 bytes cover the header fields read and changed below, the last of which ends at byte
  // 40.
  if (!dib || dibBytes < kDibHeaderBytes) return 0;
  LibraryForCall library(bwgif::kLibraryName);
  const auto convert = library.Get<bwgif::ConvertEntry>(bwgif::kConvertEntry);
  const auto release = library.Get<bwgif::ReleaseEntry>(bwgif::kReleaseEntry);
  if (!convert || !release) return 0;
  // Only a count of 0 means the full table of an 8-bit DIB; a shorter
  // table keeps its count, so the converter never reads pixel bytes as
  // colours.
  if (shared::ReadU16LE(dib + kDibBitCountAt) == kPaletteBits &&
      shared::ReadU32LE(dib + kDibColoursUsedAt) == 0) {
    shared::PutU32LE(dib + kDibColoursUsedAt, kPaletteColours);
    shared::PutU32LE(dib + kDibColoursImportantAt, kPaletteColours);
  }
  uint8_t* gif = nullptr;
  uint32_t gifBytes = 0;
  const int32_t status = convert(dib, dibBytes, &gif, &gifBytes);
  // The bytes are copied out before release gets the library's buffer back. The library object is
  // declared first and so unloads only after that call.
  if (status != bwgif::kFailed && gif && gifBytes > 0) out->assign(gif, gif + gifBytes);
  release(gif);
  return static_cast<uint32_t>(out->size());
}
