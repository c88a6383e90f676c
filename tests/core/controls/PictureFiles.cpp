/*
 * Encodes test images into byte vectors that Write can then save. The bitmap and metafile builders
 * lay out their headers field by field through Put, so sizes and offsets are worked out before the
 * header goes in. The GIF and JPEG builders feed rows to giflib and libjpeg, whose calls must keep
 * their order. Pixels and indices come in top down, and the bitmap builders turn the rows over.
 * Index lists must hold width x height entries.
 */
#include "PictureFiles.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

// jpeglib.h after the window layer: its TRUE and FALSE give way.
#include <jpeglib.h>

namespace picturefiles {

namespace {

// Appends the low bytes of value, lowest first, as these file formats store numbers: 0x300 in 2
// bytes becomes 00 03. Higher bytes are dropped.
void Put(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Bytes in a bitmap row, rounded up to a multiple of 4: 3 pixels of 24 bits are 72 bits, (72 + 31)
// / 32 = 3 words, so 12 bytes for 9 of colour.
size_t Stride(int width, int bits) { return static_cast<size_t>((width * bits + 31) / 32 * 4); }

// Adds 14 bytes; size is that of the whole file, and pixelsAt counts from the file's start.
void FileHeader(Bytes& out, uint32_t size, uint32_t pixelsAt) {
  out.push_back('B');
  out.push_back('M');
  Put(out, size, 4);
  Put(out, 0, 4);
  Put(out, pixelsAt, 4);
}

// Adds 40 bytes. The positive height marks the rows as bottom up, which the builders' loops must
// match.
void InfoHeader(Bytes& out, int width, int height, int bits, uint32_t colours) {
  Put(out, 40, 4);
  Put(out, static_cast<uint32_t>(width), 4);
  Put(out, static_cast<uint32_t>(height), 4);
  Put(out, 1, 2);
  Put(out, static_cast<uint32_t>(bits), 2);
  Put(out, 0, 4);
  Put(out, static_cast<uint32_t>(Stride(width, bits) * height), 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  Put(out, colours, 4);
  Put(out, 0, 4);
}

// giflib's output callback: UserData is the vector handed to EGifOpen. Returning less than length
// would count as a failed write.
int WriteToBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

}  // namespace

Bytes Bitmap24(int width, int height, const Pixels& pixels, uint32_t gap) {
  const size_t stride = Stride(width, 24);
  // 54 is the 14-byte file header plus the 40-byte info header.
  const uint32_t pixelsAt = 54 + gap;
  Bytes out;
  FileHeader(out, static_cast<uint32_t>(pixelsAt + stride * height), pixelsAt);
  InfoHeader(out, width, height, 24, 0);
  out.insert(out.end(), gap, 0xEE);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixels(x, y);
      out.push_back(GetBValue(c));
      out.push_back(GetGValue(c));
      out.push_back(GetRValue(c));
    }
    // Pads the row to its stride; without this the next row would start at the wrong byte.
    out.insert(out.end(), stride - 3 * width, 0);
  }
  return out;
}

Bytes Bitmap4(int width, int height, const std::vector<COLORREF>& palette,
              const std::vector<uint8_t>& indices, bool os2) {
  const size_t stride = Stride(width, 4);
  // The 12-byte OS/2 header has no colour count, so a reader expects all 16 entries of a 4-bit
  // palette; missing ones are filled with black below.
  const uint32_t colours = os2 ? 16 : static_cast<uint32_t>(palette.size());
  const uint32_t pixelsAt = os2 ? 26 + 3 * 16 : 54 + 4 * colours;
  Bytes out;
  FileHeader(out, static_cast<uint32_t>(pixelsAt + stride * height), pixelsAt);
  if (os2) {
    Put(out, 12, 4);
    Put(out, static_cast<uint32_t>(width), 2);
    Put(out, static_cast<uint32_t>(height), 2);
    Put(out, 1, 2);
    Put(out, 4, 2);
  } else {
    InfoHeader(out, width, height, 4, colours);
  }
  for (uint32_t i = 0; i < colours; ++i) {
    const COLORREF c = i < palette.size() ? palette[i] : 0;
    out.push_back(GetBValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetRValue(c));
    if (!os2) out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const uint8_t index = indices[static_cast<size_t>(y * width + x)] & 0xF;
      // Two pixels share a byte, the left one in the high half: indices 1 and 2 give 0x12. The
      // mask above keeps an index out of its neighbour's half.
      row[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

Bytes Gif(int width, int height, const std::vector<COLORREF>& palette,
          const std::vector<uint8_t>& indices, int transparent) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToBytes, &error);
  // A GIF colour table's size must be a power of two, so it is padded with black to 256; the
  // palette may not be longer than that.
  std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {GetRValue(palette[i]), GetGValue(palette[i]), GetBValue(palette[i])};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // The control extension needs GIF89a, and the version must be chosen before the screen
  // descriptor, which writes it out.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  // Index 0 can be the transparent one, so only negative values mean none. The extension applies
  // to the image that follows it and must come first.
  if (transparent >= 0) {
    GraphicsControlBlock control{};
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
  }
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[x] = indices[static_cast<size_t>(y * width + x)];
    EGifPutLine(gif, row.data(), width);
  }
  // Closing writes the GIF's trailer and frees gif. The colour map stays the caller's, since
  // giflib copied it, and is freed separately.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

Bytes Jpeg(int width, int height, const Pixels& pixels, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_compress, which may already report
  // errors through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory itself; buffer and size are final only after
  // jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality comes after, or the
  // defaults would replace it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixels(x, y);
      row[3 * x] = GetRValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetBValue(c);
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  // Destroying the compressor leaves the output buffer alone; it came from malloc and is freed
  // here once copied.
  free(buffer);
  return out;
}

Bytes CmykJpeg(int width, int height, const Pixels& pixels, bool ycck) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  // Must follow jpeg_set_defaults, which picks a colour space of its own. Either choice also turns
  // on the Adobe marker.
  jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixels(x, y);
      // Black takes what the three colours share; inverted, the stored
      // values are 255 - ink: the red, green and blue over the black.
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      const int most = std::max({r, g, b});
      const int k = 255 - most;
      // Scales a channel so the strongest reaches 255: (200, 100, 50) is stored as 255, 127, 63
      // with 200 for black. Pure black would divide by zero, so it gets no colour ink (255) and a
      // black value of 0.
      const auto over = [most](int v) { return most == 0 ? 255 : v * 255 / most; };
      row[4 * x] = static_cast<uint8_t>(over(r));
      row[4 * x + 1] = static_cast<uint8_t>(over(g));
      row[4 * x + 2] = static_cast<uint8_t>(over(b));
      row[4 * x + 3] = static_cast<uint8_t>(255 - k);
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  free(buffer);
  return out;
}

Bytes WindowsMetafile(const Records& records) {
  Bytes body;
  for (const auto& [function, params] : records) {
    // Record sizes count 16-bit words: two for the size itself, one for the function, then the
    // parameters.
    Put(body, static_cast<uint32_t>(3 + params.size()), 4);
    Put(body, function, 2);
    for (uint16_t w : params) Put(body, w, 2);
  }
  Put(body, 3, 4);
  Put(body, 0, 2);
  Bytes out;
  Put(out, 1, 2);
  Put(out, 9, 2);
  Put(out, 0x300, 2);
  // The file's length in words, with the 18-byte header: without records the body is the 6-byte
  // end record, giving (18 + 6) / 2 = 12.
  Put(out, static_cast<uint32_t>((18 + body.size()) / 2), 4);
  Put(out, 2, 2);
  Put(out, 5, 4);
  Put(out, 0, 2);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes PlaceableMetafile(const Records& records, int16_t boxWidth, int16_t boxHeight) {
  Bytes out;
  Put(out, 0x9AC6CDD7u, 4);
  Put(out, 0, 2);  // handle
  Put(out, 0, 2);
  Put(out, 0, 2);
  Put(out, static_cast<uint16_t>(boxWidth), 2);
  Put(out, static_cast<uint16_t>(boxHeight), 2);
  Put(out, 1440, 2);  // units per inch
  Put(out, 0, 4);
  uint16_t sum = 0;
  // The checksum is the XOR of the ten words before it, so it is taken once those 20 bytes are
  // complete.
  for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(out[i] | (out[i + 1] << 8));
  Put(out, sum, 2);
  const Bytes plain = WindowsMetafile(records);
  out.insert(out.end(), plain.begin(), plain.end());
  return out;
}

Records FilledRectangle(int16_t width, int16_t height, COLORREF colour, int16_t left, int16_t top,
                        int16_t right, int16_t bottom) {
  const auto u = [](int16_t v) { return static_cast<uint16_t>(v); };
  // Parameters stand in reverse of the drawing call's order, hence height before width and bottom
  // first. Objects are numbered as created, brush 0 and pen 1, so the selections rely on this
  // order. The colour is split low word first: RGB(1, 2, 3) gives 0x0201, 0x0003.
  return {
      {0x020C, {u(height), u(width)}},
      {0x02FC, {0, static_cast<uint16_t>(colour & 0xFFFF), static_cast<uint16_t>(colour >> 16), 0}},
      {0x012D, {0}},
      {0x02FA, {5, 0, 0, 0, 0}},
      {0x012D, {1}},
      {0x041B, {u(bottom), u(right), u(top), u(left)}}};
}

bool Write(const std::string& file, const Bytes& bytes) {
  // Replaces an existing file. If opening fails, the stream stays failed, the write does nothing
  // and the result is false.
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace picturefiles
