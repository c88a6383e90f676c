// The picture readers of the conversion library: PNG (libpng), JPEG
// (libjpeg) and GIF (giflib, its first image) files in memory decoded into
// plain pixels, and those pixels in the figure store's picture form.
//
// A file is taken by its first bytes, not its name. Every reader believes
// nothing the file says beyond the bytes it has: a truncated or damaged
// file is refused, never read past its end.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bwtrfd {

// Pixels row by row from the top, three bytes each: red, green, blue.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

enum class DecodeResult { kDone, kNotAnImage, kDamaged, kTooLarge };

// Larger pictures are refused (kTooLarge): the store's picture form keeps
// each side in an i16, and the picture's bytes stay within 64 MB.
inline constexpr int kMaxSide = 8192;
inline constexpr uint64_t kMaxPixels = 16u * 1024 * 1024;

DecodeResult DecodeImage(std::span<const uint8_t> file, DecodedImage* image);

// The store's picture form at 24 bits per pixel: a 60-byte head (form 0,
// width at 16, height at 18, bits per pixel at 22), then the rows bottom
// first, blue, green, red, each padded to 4 bytes.
std::vector<uint8_t> StorePicture24(const DecodedImage& image);

}  // namespace bwtrfd
