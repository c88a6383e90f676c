// Document services for page pictures: the picture request of the page
// renderer (output size in pixels, 24 bits per pixel, background colour),
// the page picture itself, its packing into a DIB and the conversion of a
// packed DIB into GIF bytes through "BWGIF.DLL".
#pragma once

#include <cstdint>
#include <vector>

#include "bwgci/GciDraw.h"
#include "win/Geometry.h"
#include "win/WinTypes.h"

class CDravDoc;

// The picture request the page renderer takes.
struct PictureRequest {
  static constexpr uint16_t kBitsPerPixel = 24;
  static constexpr COLORREF kWhite = 0xFFFFFF;

  int32_t width = 0;   // pixels
  int32_t height = 0;  // pixels
  uint16_t bitsPerPixel = kBitsPerPixel;
  COLORREF background = kWhite;
};

namespace picture_flags {
// The size is given in pixels, respectively in percent of the page size.
inline constexpr uint32_t kGivenSize = 0x1;
inline constexpr uint32_t kPercentOfPage = 0x2;
// Which side keeps its value while the other follows the page's aspect.
inline constexpr uint32_t kKeepWidth = 0x20;
inline constexpr uint32_t kKeepHeight = 0x40;
inline constexpr uint32_t kKeepLongerSide = 0x80;
inline constexpr uint32_t kKeepShorterSide = 0x100;
}  // namespace picture_flags

// Fills request with the output size: the given size (kGivenSize), the
// given percentages of the page size (x 0.01, rounded half up), else the
// page size, the page in pixels being its size in document units divided
// by unitsPerPixel. Then one side follows the page's aspect ratio, as the
// kKeep flags say (kKeepLongerSide and kKeepShorterSide before kKeepWidth
// and kKeepHeight; none keeps both sides). The background is pageColour
// when given, else white. 0 for an unusable unitsPerPixel or a null
// request.
int MakePictureRequest(const CDravDoc& document, SIZE size, uint32_t flags, int32_t unitsPerPixel,
                       PictureRequest* request, const COLORREF* pageColour);
// The same with the page's size given in pixels (pagePixels): the size of
// the rectangle a page picture shows.
int MakePictureRequest(SIZE size, uint32_t flags, SIZE pagePixels, PictureRequest* request,
                       const COLORREF* pageColour);

// A page picture: a bitmap of the graphics library, freed with the
// picture.
class PagePicture {
 public:
  PagePicture() = default;
  ~PagePicture() { Reset(); }
  PagePicture(const PagePicture&) = delete;
  PagePicture& operator=(const PagePicture&) = delete;

  // Takes the bitmap over (freeing the one held).
  void Adopt(HGCI bitmap, const GciBitmapDescription& description);
  void Reset();
  // Hands the bitmap over to the caller, who frees it; the picture is
  // then empty.
  HGCI Release();
  HGCI GetBitmap() const { return bitmap_; }
  int32_t GetWidth() const { return description_.width; }
  int32_t GetHeight() const { return description_.height; }
  uint16_t GetBitCount() const { return description_.bitCount; }
  // Width x height x bit count.
  uint64_t GetImageSize() const { return imageSize_; }
  // The colour of pixel (x, y), rows top down.
  COLORREF GetPixel(int32_t x, int32_t y) const;

 private:
  HGCI bitmap_ = nullptr;
  GciBitmapDescription description_{};
  uint64_t imageSize_ = 0;
};

// Packs the picture into a DIB: a 40-byte header (the picture's width and
// height, 1 plane, its bit count), the palette (2 to the bit count entries
// below 24 bits, none from 24) and the rows, bottom first, each
// ((width x bits + 31) / 32) x 4 bytes, drawn by the graphics library. The
// bit count in *bits when given. 1, or 0 (dib left empty) without a
// picture or when the drawing fails.
int RenderPageToDib(const PagePicture& picture, std::vector<uint8_t>* dib, uint16_t* bits);

// The GIF bytes of a packed DIB of dibBytes bytes, in out (left empty on
// failure): "BWGIF.DLL" is loaded by its bare name for the call and freed
// afterwards. An 8-bit DIB whose used-colour count is 0 gets 256 there
// (and as its important-colour count) first. The byte count, 0 when the
// library, an entry or the conversion fails.
uint32_t ConvertDibToGif(uint8_t* dib, uint32_t dibBytes, std::vector<uint8_t>* out);

// The document's temporary animation file, made in the private temporary
// folder.
inline constexpr char16_t kAnimationTempFileName[] = u"~TmpDrav.gif";
