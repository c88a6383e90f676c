// The stand-in of the GIF converter "BWGIF.DLL" over giflib.
#include "bwgif/BwGif.h"

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "win/ByteOrder.h"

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
