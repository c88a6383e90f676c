// A GIF converter that answers one packed bitmap for its first three
// frames and one mask for their masks, as a converter may for a picture
// whose frames do not change: the caller must free each block once. The
// picture is 4 x 4 pixels, 8 bits per pixel, every pixel index 1 (red),
// the right half transparent; the file's bytes are not read.
#include <cstdint>

#include "PackedBitmap.h"
#include "bwgif/Converter.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

using testconverters::PackedBitmap;

BW_EXPORT uintptr_t GFCConstructGif(uint32_t) { return 1; }

BW_EXPORT int32_t GFCConvertTransparentGif(bwgif::ConverterRecord* record,
                                           bwgif::InputRecord* input, int32_t, void*) {
  const RGBQUAD palette[2] = {{0, 0, 0, 0}, {0, 0, 255, 0}};
  const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  HGLOBAL frame = PackedBitmap(8, 2, palette, 1);
  // Set bits mark the transparent pixels: the right two of each row.
  HGLOBAL mask = PackedBitmap(1, 2, mono, 0x30);
  for (int i = 0; i < 3; ++i) {
    record->frames[i] = frame;
    record->masks[i] = mask;
  }
  input->result = bwgif::kConvertedResult;
  return 1;
}

BW_EXPORT void GFCDestructGif(uintptr_t) {}
