// Document services for page pictures: the picture request of the page
// renderer (output size in pixels, 24 bits per pixel, background colour)
// and the conversion of a packed DIB into GIF bytes through "BWGIF.DLL".
#pragma once

#include <cstdint>
#include <vector>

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

// The GIF bytes of a packed DIB of dibBytes bytes, in out (left empty on
// failure): "BWGIF.DLL" is loaded by its bare name for the call and freed
// afterwards. An 8-bit DIB whose used-colour count is 0 gets 256 there
// (and as its important-colour count) first. The byte count, 0 when the
// library, an entry or the conversion fails.
uint32_t ConvertDibToGif(uint8_t* dib, uint32_t dibBytes, std::vector<uint8_t>* out);
