// Feeds mutated files to the conversion library's picture readers: any
// input is either refused or decoded into pixels that fill the picture
// form exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "bwtrfd/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bwtrfd::DecodedImage image;
  if (bwtrfd::DecodeImage(std::span<const uint8_t>(data, size), &image) !=
      bwtrfd::DecodeResult::kDone) {
    if (!image.rgb.empty()) std::abort();
    return 0;
  }
  if (image.width < 1 || image.height < 1 || image.width > bwtrfd::kMaxSide ||
      image.height > bwtrfd::kMaxSide ||
      image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
    std::abort();
  }
  const size_t row = (static_cast<size_t>(image.width) * 3 + 3) / 4 * 4;
  if (bwtrfd::StorePicture24(image).size() != 60 + row * image.height) std::abort();
  return 0;
}
