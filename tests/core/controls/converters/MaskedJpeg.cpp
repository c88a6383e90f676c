// A JPEG converter that hands a mask block beside its frame and a second
// frame, as a converter written for both formats may: the caller reads the
// first frame and must free every block it was given. The picture is 4 x 4
// pixels, 8 bits per pixel, every pixel index 1 (red); the file's bytes are
// not read.
#include <cstdint>

#include "PackedBitmap.h"
#include "bwgif/Converter.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

using testconverters::PackedBitmap;

BW_EXPORT uintptr_t GFCConstructJpeg(uint32_t) { return 1; }

BW_EXPORT int32_t GFCConvertJpeg(bwgif::ConverterRecord* record, bwgif::InputRecord* input,
                                 int32_t) {
  const RGBQUAD palette[2] = {{0, 0, 0, 0}, {0, 0, 255, 0}};
  const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  record->frames[0] = PackedBitmap(8, 2, palette, 1);
  record->masks[0] = PackedBitmap(1, 2, mono, 0xF0);
  record->frames[1] = PackedBitmap(8, 2, palette, 0);
  record->masks[1] = PackedBitmap(1, 2, mono, 0);
  input->result = bwgif::kConvertedResult;
  input->more = 1;
  return 1;
}

BW_EXPORT void GFCDestructJpeg(uintptr_t) {}
