#include "PagePictureServices.h"

#include "DravDoc.h"
#include "OleItems.h"
#include "bwgif/BwGif.h"
#include "shared/ByteOrder.h"
#include "win/Modules.h"

namespace {

constexpr double kPercent = 0.01;
constexpr uint32_t kDibHeaderBytes = 40;
constexpr uint32_t kDibBitCountAt = 14;
constexpr uint32_t kDibColoursUsedAt = 32;
constexpr uint32_t kDibColoursImportantAt = 36;
constexpr uint16_t kPaletteBits = 8;
constexpr uint32_t kPaletteColours = 256;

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
    return module_ ? reinterpret_cast<Entry>(GetProcAddress(module_, name)) : nullptr;
  }

 private:
  HMODULE module_;
};

}  // namespace

int MakePictureRequest(const CDravDoc& document, SIZE size, uint32_t flags, int32_t unitsPerPixel,
                       PictureRequest* request, const COLORREF* pageColour) {
  using namespace picture_flags;
  if (!request || unitsPerPixel <= 0) return 0;
  const double pageWidth = static_cast<double>(document.GetPageWidth()) / unitsPerPixel;
  const double pageHeight = static_cast<double>(document.GetPageHeight()) / unitsPerPixel;
  if (pageWidth <= 0 || pageHeight <= 0) return 0;
  int32_t width = RoundHalfUp(pageWidth);
  int32_t height = RoundHalfUp(pageHeight);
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

uint32_t ConvertDibToGif(uint8_t* dib, uint32_t dibBytes, std::vector<uint8_t>* out) {
  if (!out) return 0;
  out->clear();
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
  if (status != bwgif::kFailed && gif && gifBytes > 0) out->assign(gif, gif + gifBytes);
  release(gif);
  return static_cast<uint32_t>(out->size());
}
