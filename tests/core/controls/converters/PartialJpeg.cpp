// A JPEG converter that lacks its destruct entry: a caller must find it
// wanting before it converts anything, and release it.
#include <cstdint>

#include "bwgif/Converter.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

BW_EXPORT uintptr_t GFCConstructJpeg(uint32_t) { return 1; }

BW_EXPORT int32_t GFCConvertJpeg(bwgif::ConverterRecord*, bwgif::InputRecord* input, int32_t) {
  input->result = bwgif::kConvertedResult;
  input->more = 1;
  return 1;
}
