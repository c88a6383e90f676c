// The pictures of image and paste frames, read into 24-bit pictures for the
// canvas (the forms are in bwfdm/FdmView.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FdmCanvas.h"

namespace fdm {

// The store's picture form: a 60-byte head (u16 form at 0, which must be
// 0; width at 16, height at 18 and bits per pixel at 22, each i16), then a
// palette of 2, 16 or 256 entries {blue, green, red, 0} for 1, 4 and 8 bits
// per pixel, then the rows, the bottom row first, each padded to 4 bytes;
// 24 and 32 bits per pixel hold blue, green, red (and an unused byte).
inline constexpr int kPictureHeadBytes = 60;
inline constexpr int kPictureFormAt = 0;
inline constexpr int kPictureWidthAt = 16;
inline constexpr int kPictureHeightAt = 18;
inline constexpr int kPictureBitsAt = 22;

// None for a form, size or depth the store does not draw, and for data
// shorter than the picture needs.
std::optional<Picture> ReadStorePicture(std::span<const uint8_t> data);
// A packed device-independent bitmap: a 40-byte BITMAPINFOHEADER (BI_RGB,
// 1, 4, 8, 24 or 32 bits per pixel, rows bottom first unless the height is
// negative), its colour table (biClrUsed entries, all of them when 0), the
// rows.
std::optional<Picture> ReadPackedDib(std::span<const uint8_t> data);

// The whole content of a movable memory block; empty for a bad handle.
std::vector<uint8_t> ReadWholeBlock(uint32_t block);

}  // namespace fdm
