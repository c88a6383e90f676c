// The picture converters' decoding calls, shared by the GIF converter
// "BWGIF.DLL" and the JPEG converter "BWJPEG.DLL": a caller loads the
// library by name, constructs a converter, hands it the file's bytes in an
// input record and gets each frame back as a packed device-independent
// bitmap (a movable global memory block: a 40-byte header, the colour table,
// the rows bottom first), a GIF frame with a transparent colour also a mask.
#pragma once

#include <cstdint>

#include "win/GlobalMemory.h"

namespace bwgif {

inline constexpr char16_t kJpegLibraryName[] = u"BWJPEG.DLL";
inline constexpr char kConstructGifEntry[] = "GFCConstructGif";
inline constexpr char kConvertTransparentGifEntry[] = "GFCConvertTransparentGif";
inline constexpr char kDestructGifEntry[] = "GFCDestructGif";
inline constexpr char kConstructJpegEntry[] = "GFCConstructJpeg";
inline constexpr char kConvertJpegEntry[] = "GFCConvertJpeg";
inline constexpr char kDestructJpegEntry[] = "GFCDestructJpeg";

inline constexpr int kMaxFrames = 20;
// The input record's result after a conversion that made its frames.
inline constexpr uint32_t kConvertedResult = 1;

// The converter record the caller fills and the converter writes its frames
// into. The fields keep their order; handles and pointers take their native
// width.
struct ConverterRecord {
  uint32_t reserved0 = 0;
  // 8 for GIF; the colour depth asked for (8 or 24) for JPEG.
  uint16_t depth = 0;
  uint16_t one = 1;
  uintptr_t converter = 0;
  // The frames' packed bitmaps (out; null at start). A converter may hand
  // the same block for several frames: the caller frees each block once.
  HGLOBAL frames[kMaxFrames] = {};
  ConverterRecord* self = nullptr;
  uint32_t zero[5] = {};
  uint16_t zero16[2] = {};
  // The frames' transparency masks (out): 1-bit packed bitmaps of the
  // frame's size whose set bits mark the transparent pixels.
  HGLOBAL masks[kMaxFrames] = {};
  uint16_t values[kMaxFrames] = {};
};

struct InputRecord {
  uint32_t size = 0;  // the bytes at data
  const uint8_t* data = nullptr;
  uint32_t result = 0;  // out: kConvertedResult when frames were made
  uint32_t more = 0;    // out (JPEG): nonzero when the frame is whole
};

// GIF: GFCConstructGif(0) answers a converter (0 when none can be made);
// GFCConvertTransparentGif(record, input, 1, area of 8 bytes) fills frames
// and masks from a GIF's bytes (8-bit frames of the logical screen's size);
// GFCDestructGif(converter) ends it.
using ConstructGifEntry = uintptr_t (*)(uint32_t reserved);
using ConvertTransparentGifEntry = int32_t (*)(ConverterRecord* record, InputRecord* input,
                                               int32_t mode, void* area);
using DestructGifEntry = void (*)(uintptr_t converter);
// JPEG: GFCConstructJpeg(depth); GFCConvertJpeg(record, input, 1) fills
// frame 1 at the record's depth (24 bits, or 8 bits of grays);
// GFCDestructJpeg(converter).
using ConstructJpegEntry = uintptr_t (*)(uint32_t depth);
using ConvertJpegEntry = int32_t (*)(ConverterRecord* record, InputRecord* input, int32_t mode);
using DestructJpegEntry = void (*)(uintptr_t converter);

}  // namespace bwgif
