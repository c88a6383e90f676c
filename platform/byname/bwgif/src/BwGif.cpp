// The stand-in of the GIF converter "BWGIF.DLL" over giflib.
#include "bwgif/BwGif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bwgif/Converter.h"
#include "win/ByteOrder.h"
#include "win/GlobalMemory.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint32_t kHeaderBytes = 40;
constexpr uint32_t kWidthAt = 4;
constexpr uint32_t kHeightAt = 8;
constexpr uint32_t kBitCountAt = 14;
constexpr uint32_t kCompressionAt = 16;
constexpr uint32_t kColoursUsedAt = 32;
constexpr uint16_t kPaletteBits = 8;
constexpr uint16_t kTrueColourBits = 24;
constexpr uint32_t kPaletteColours = 256;
constexpr uint32_t kQuadBytes = 4;
constexpr int kColourResolution = 8;
// The largest side the converter takes.
constexpr int32_t kMaxSide = 0xFFFF;
// Every frame is made at the logical screen's size whatever the file holds,
// so a few bytes could claim twenty frames of the largest screen: the
// frames of one conversion together hold at most this many pixels (two and
// a half frames of the largest screen a single frame may have), and those
// past it are not made.
constexpr int64_t kPixelBudget = int64_t{kMaxSide} * 1024 * 5 / 2;

int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

struct ColourMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The colour table and the palette index of every pixel (rows top down) of
// an 8-bit DIB.
bool ReadPaletteImage(const uint8_t* dib, uint32_t dibBytes, int32_t width, int32_t height,
                      ColorMapObject* map, std::vector<GifPixelType>* pixels) {
  uint32_t colours = win::ReadU32LE(dib + kColoursUsedAt);
  if (colours == 0) colours = kPaletteColours;
  if (colours > kPaletteColours) return false;
  const int32_t rows = height < 0 ? -height : height;
  const uint64_t stride = (static_cast<uint64_t>(width) * kPaletteBits + 31) / 32 * 4;
  const uint64_t bitsAt = kHeaderBytes + uint64_t{colours} * kQuadBytes;
  if (bitsAt + stride * static_cast<uint64_t>(rows) > dibBytes) return false;
  for (uint32_t i = 0; i < colours; ++i) {
    const uint8_t* quad = dib + kHeaderBytes + i * kQuadBytes;
    map->Colors[i] = GifColorType{quad[2], quad[1], quad[0]};
  }
  for (int32_t y = 0; y < rows; ++y) {
    // Rows are stored bottom-up unless the height is negative.
    const int32_t stored = height > 0 ? rows - 1 - y : y;
    const uint8_t* row = dib + bitsAt + stride * static_cast<uint64_t>(stored);
    for (int32_t x = 0; x < width; ++x) {
      // An index past the table shows colour 0, as the table is read.
      pixels->push_back(row[x] < colours ? row[x] : 0);
    }
  }
  return true;
}

// A 24-bit DIB reduced to 256 colours: its own colours when it has no more,
// else the quantized ones.
bool ReadTrueColourImage(const uint8_t* dib, uint32_t dibBytes, int32_t width, int32_t height,
                         ColorMapObject* map, std::vector<GifPixelType>* pixels) {
  const int32_t rows = height < 0 ? -height : height;
  const uint64_t stride = (static_cast<uint64_t>(width) * kTrueColourBits + 31) / 32 * 4;
  if (kHeaderBytes + stride * static_cast<uint64_t>(rows) > dibBytes) return false;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(rows);
  std::vector<GifByteType> red(count), green(count), blue(count);
  std::map<uint32_t, GifPixelType> table;
  for (int32_t y = 0; y < rows; ++y) {
    const int32_t stored = height > 0 ? rows - 1 - y : y;
    const uint8_t* row = dib + kHeaderBytes + stride * static_cast<uint64_t>(stored);
    for (int32_t x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + x;
      blue[at] = row[3 * x];
      green[at] = row[3 * x + 1];
      red[at] = row[3 * x + 2];
      const uint32_t key = red[at] << 16 | green[at] << 8 | blue[at];
      if (table.size() <= kPaletteColours && !table.count(key)) {
        const auto index = static_cast<GifPixelType>(table.size());
        if (table.size() < kPaletteColours) map->Colors[index] = {red[at], green[at], blue[at]};
        table.emplace(key, index);
      }
    }
  }
  pixels->resize(count);
  if (table.size() <= kPaletteColours) {
    for (size_t i = 0; i < count; ++i) {
      (*pixels)[i] = table[uint32_t(red[i] << 16 | green[i] << 8 | blue[i])];
    }
    return true;
  }
  int size = static_cast<int>(kPaletteColours);
  return GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(rows), &size,
                           red.data(), green.data(), blue.data(), pixels->data(),
                           map->Colors) == GIF_OK;
}

bool Encode(const uint8_t* dib, uint32_t dibBytes, std::vector<uint8_t>* out) {
  if (!dib || dibBytes < kHeaderBytes) return false;
  const int32_t width = win::ReadI32LE(dib + kWidthAt);
  const int32_t height = win::ReadI32LE(dib + kHeightAt);
  const uint16_t bitCount = win::ReadU16LE(dib + kBitCountAt);
  if (win::ReadU32LE(dib + kCompressionAt) != 0) return false;
  const int32_t rows = height < 0 ? -height : height;
  if (width <= 0 || rows <= 0 || width > kMaxSide || rows > kMaxSide) return false;

  std::unique_ptr<ColorMapObject, ColourMapDeleter> map(
      GifMakeMapObject(static_cast<int>(kPaletteColours), nullptr));
  if (!map) return false;
  std::vector<GifPixelType> pixels;
  const bool read = bitCount == kPaletteBits
                        ? ReadPaletteImage(dib, dibBytes, width, height, map.get(), &pixels)
                        : bitCount == kTrueColourBits &&
                              ReadTrueColourImage(dib, dibBytes, width, height, map.get(), &pixels);
  if (!read) return false;
  int error = 0;
  GifFileType* gif = EGifOpen(out, WriteToVector, &error);
  if (!gif) return false;
  bool ok = EGifPutScreenDesc(gif, width, rows, kColourResolution, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, rows, false, nullptr) == GIF_OK;
  for (int32_t y = 0; ok && y < rows; ++y) {
    ok = EGifPutLine(gif, pixels.data() + static_cast<size_t>(y) * width, width) == GIF_OK;
  }
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace

BW_EXPORT int32_t GFCConvertBmpToGif(const uint8_t* dib, uint32_t dibBytes, uint8_t** gif,
                                     uint32_t* gifBytes) {
  if (!gif || !gifBytes) return bwgif::kFailed;
  *gif = nullptr;
  *gifBytes = 0;
  std::vector<uint8_t> bytes;
  if (!Encode(dib, dibBytes, &bytes) || bytes.empty()) return bwgif::kFailed;
  *gif = static_cast<uint8_t*>(std::malloc(bytes.size()));
  if (!*gif) return bwgif::kFailed;
  std::memcpy(*gif, bytes.data(), bytes.size());
  *gifBytes = static_cast<uint32_t>(bytes.size());
  return bwgif::kConverted;
}

BW_EXPORT void GFCReleaseBmpToGif(uint8_t* gif) { std::free(gif); }

// ---- decoding ----

namespace {

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const size_t left = reader->size - reader->at;
  const size_t count = std::min(left, static_cast<size_t>(length < 0 ? 0 : length));
  std::memcpy(out, reader->data + reader->at, count);
  reader->at += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// A movable block holding a packed bitmap of width x rows at bitCount bits
// with the given number of (zeroed) colour entries; null when it cannot be
// had. *rowsAt gets the offset of the first row.
HGLOBAL NewDib(int32_t width, int32_t rows, uint16_t bitCount, uint32_t colours, size_t* rowsAt,
               size_t* stride) {
  *stride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
  *rowsAt = kHeaderBytes + kQuadBytes * colours;
  const size_t bytes = *rowsAt + *stride * static_cast<size_t>(rows);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  auto* dib = static_cast<uint8_t*>(GlobalLock(block));
  const auto put32 = [dib](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, kHeaderBytes);
  put32(kWidthAt, static_cast<uint32_t>(width));
  put32(kHeightAt, static_cast<uint32_t>(rows));
  dib[12] = 1;
  dib[kBitCountAt] = static_cast<uint8_t>(bitCount);
  put32(20, static_cast<uint32_t>(*stride * static_cast<size_t>(rows)));
  put32(kColoursUsedAt, colours);
  GlobalUnlock(block);
  return block;
}

// Frame `index` of the decoded GIF as an 8-bit bitmap of the logical
// screen's size (pixels outside the frame's own rectangle take the
// background index) and, when the frame names a transparent colour, its
// mask (set bits: transparent, also outside the frame's rectangle).
bool MakeFrame(const GifFileType* gif, int index, HGLOBAL* frame, HGLOBAL* mask) {
  const SavedImage& image = gif->SavedImages[index];
  const GifImageDesc& desc = image.ImageDesc;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  const int32_t width = gif->SWidth, rows = gif->SHeight;
  if (!map || width < 1 || rows < 1 || width > kMaxSide || rows > kMaxSide) return false;
  if (!image.RasterBits || desc.Width < 0 || desc.Height < 0) return false;
  GraphicsControlBlock control{};
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(const_cast<GifFileType*>(gif), index, &control);
  const int colours = std::min(map->ColorCount, static_cast<int>(kPaletteColours));
  size_t rowsAt = 0, stride = 0, maskAt = 0, maskStride = 0;
  *frame = NewDib(width, rows, kPaletteBits, static_cast<uint32_t>(colours), &rowsAt, &stride);
  if (!*frame) return false;
  const bool transparent = control.TransparentColor >= 0;
  *mask = transparent ? NewDib(width, rows, 1, 2, &maskAt, &maskStride) : nullptr;
  if (transparent && !*mask) {
    GlobalFree(*frame);
    *frame = nullptr;
    return false;
  }
  auto* dib = static_cast<uint8_t*>(GlobalLock(*frame));
  for (int i = 0; i < colours; ++i) {
    uint8_t* quad = dib + kHeaderBytes + i * kQuadBytes;
    quad[0] = map->Colors[i].Blue;
    quad[1] = map->Colors[i].Green;
    quad[2] = map->Colors[i].Red;
  }
  uint8_t* bits = transparent ? static_cast<uint8_t*>(GlobalLock(*mask)) : nullptr;
  if (bits) {
    // Entry 1 of the mask's table is white: the transparent pixels.
    std::memset(bits + kHeaderBytes + kQuadBytes, 0xFF, 3);
  }
  const int background = gif->SBackGroundColor < colours ? gif->SBackGroundColor : 0;
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = dib + rowsAt + stride * static_cast<size_t>(rows - 1 - y);
    uint8_t* maskRow =
        bits ? bits + maskAt + maskStride * static_cast<size_t>(rows - 1 - y) : nullptr;
    for (int32_t x = 0; x < width; ++x) {
      const int32_t fx = x - desc.Left, fy = y - desc.Top;
      int value = -1;
      if (fx >= 0 && fy >= 0 && fx < desc.Width && fy < desc.Height) {
        value = image.RasterBits[static_cast<size_t>(fy) * desc.Width + fx];
      }
      const bool clear = value < 0 || (transparent && value == control.TransparentColor);
      row[x] = static_cast<uint8_t>(value >= 0 && value < colours ? value : background);
      if (maskRow && clear) maskRow[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  GlobalUnlock(*frame);
  if (bits) GlobalUnlock(*mask);
  return true;
}

}  // namespace

BW_EXPORT uintptr_t GFCConstructGif(uint32_t) {
  // The converter keeps no state of its own between calls: any nonzero
  // value serves as its handle.
  return 1;
}

BW_EXPORT int32_t GFCConvertTransparentGif(bwgif::ConverterRecord* record,
                                           bwgif::InputRecord* input, int32_t, void*) {
  if (!record || !input) return 0;
  input->result = 0;
  if (!input->data || input->size == 0) return 0;
  MemoryReader reader{input->data, input->size, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif || static_cast<int64_t>(gif->SWidth) * gif->SHeight > int64_t{kMaxSide} * 1024) {
    return 0;
  }
  // A cut or damaged file gives nothing.
  if (DGifSlurp(gif.get()) != GIF_OK) return 0;
  const int count = std::min(gif->ImageCount, bwgif::kMaxFrames);
  const int64_t framePixels = static_cast<int64_t>(gif->SWidth) * gif->SHeight;
  int made = 0;
  for (int i = 0; i < count; ++i) {
    if (framePixels * (made + 1) > kPixelBudget) break;
    if (!MakeFrame(gif.get(), i, &record->frames[i], &record->masks[i])) break;
    ++made;
  }
  if (made == 0) return 0;
  input->result = bwgif::kConvertedResult;
  return 1;
}

BW_EXPORT void GFCDestructGif(uintptr_t) {}
