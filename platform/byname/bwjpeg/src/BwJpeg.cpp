// The stand-in of the JPEG converter "BWJPEG.DLL" over libjpeg-turbo: a
// JPEG file's bytes in, one packed device-independent bitmap out.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bwgif/Converter.h"
#include "win/GlobalMemory.h"

// jpeglib.h needs size_t and FILE first, and its TRUE and FALSE give way to
// the window layer's.
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint32_t kHeaderBytes = 40;
// The largest side decoded, and the most pixels.
constexpr JDIMENSION kMaxSide = 0x7FFF;
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

struct Failure {
  jpeg_error_mgr manager;
  jmp_buf back;
};

void OnError(j_common_ptr info) { longjmp(reinterpret_cast<Failure*>(info->err)->back, 1); }
// Prints nothing. Only a file that ends too early is refused: libjpeg
// then merely warns and fills the rest of the picture. Other warnings
// (extra bytes before a marker and the like) still give a whole picture.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) ++info->err->num_warnings;
}

struct Converter {
  uint16_t depth;
};

void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Red, green and blue of a pixel's cyan, magenta, yellow and black: each
// colour is what its ink and the black leave of full light.
void CmykToRgb(const uint8_t* inks, bool inverted, uint8_t* rgb) {
  const auto light = [inverted](uint8_t v) { return inverted ? v : 255 - v; };
  const unsigned black = light(inks[3]);
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<uint8_t>((light(inks[i]) * black + 127) / 255);
}

// Decodes into a 24-bit packed bitmap (or 8 bits of grays at depth 8);
// null for a file libjpeg refuses, one it reports cut, or one too large.
HGLOBAL Decode(const uint8_t* data, uint32_t size, uint16_t depth) {
  jpeg_decompress_struct info{};
  Failure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = OnError;
  failure.manager.emit_message = OnMessage;
  // Set before setjmp so that a jump leaves them as they were.
  HGLOBAL volatile block = nullptr;
  if (setjmp(failure.back)) {
    jpeg_destroy_decompress(&info);
    if (block) GlobalFree(block);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  const bool gray = depth == 8;
  // libjpeg gives four-channel pictures only as CMYK: they are turned into
  // blue, green and red here, row by row.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_calc_output_dimensions(&info);
  const JDIMENSION width = info.output_width, rows = info.output_height;
  if (width < 1 || rows < 1 || width > kMaxSide || rows > kMaxSide ||
      uint64_t{width} * rows > kMaxPixels) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  jpeg_start_decompress(&info);
  const uint32_t colours = gray ? 256 : 0;
  const uint16_t bits = gray ? 8 : 24;
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t rowsAt = kHeaderBytes + 4 * colours;
  block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, rowsAt + stride * rows);
  if (!block) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  auto* dib = static_cast<uint8_t*>(GlobalLock(block));
  Put32(dib, kHeaderBytes);
  Put32(dib + 4, width);
  Put32(dib + 8, rows);
  dib[12] = 1;
  dib[14] = static_cast<uint8_t>(bits);
  Put32(dib + 20, static_cast<uint32_t>(stride * rows));
  Put32(dib + 32, colours);
  for (uint32_t i = 0; i < colours; ++i) {
    std::memset(dib + kHeaderBytes + 4 * i, static_cast<int>(i), 3);
  }
  // Adobe's programs store the inks inverted (255: no ink), as libjpeg
  // then delivers them; without their marker the values are the inks.
  const bool inverted = info.saw_Adobe_marker;
  // From libjpeg's own pool: freed with the decompressor, also when an
  // error jumps out of the reading.
  JSAMPARRAY inks = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                     JPOOL_IMAGE, width * 4, 1)
                         : nullptr;
  while (info.output_scanline < rows) {
    uint8_t* out = dib + rowsAt + stride * (rows - 1 - info.output_scanline);
    if (!cmyk) {
      JSAMPROW row = out;
      jpeg_read_scanlines(&info, &row, 1);
      continue;
    }
    if (jpeg_read_scanlines(&info, inks, 1) != 1) break;
    for (JDIMENSION x = 0; x < width; ++x) {
      uint8_t rgb[3];
      CmykToRgb(inks[0] + 4 * x, inverted, rgb);
      if (gray) {
        out[x] = static_cast<uint8_t>((rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114 + 500) / 1000);
      } else {
        out[3 * x] = rgb[2];
        out[3 * x + 1] = rgb[1];
        out[3 * x + 2] = rgb[0];
      }
    }
  }
  GlobalUnlock(block);
  // A file cut short is reported as a warning while reading: no picture.
  const bool whole = failure.manager.num_warnings == 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (!whole) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace

BW_EXPORT uintptr_t GFCConstructJpeg(uint32_t depth) {
  return reinterpret_cast<uintptr_t>(new Converter{static_cast<uint16_t>(depth)});
}

BW_EXPORT int32_t GFCConvertJpeg(bwgif::ConverterRecord* record, bwgif::InputRecord* input,
                                 int32_t) {
  if (!record || !input) return 0;
  input->result = 0;
  input->more = 0;
  if (!input->data || input->size == 0) return 0;
  HGLOBAL frame = Decode(input->data, input->size, record->depth == 8 ? 8 : 24);
  if (!frame) return 0;
  record->frames[0] = frame;
  input->result = bwgif::kConvertedResult;
  input->more = 1;
  return 1;
}

BW_EXPORT void GFCDestructJpeg(uintptr_t converter) {
  delete reinterpret_cast<Converter*>(converter);
}
