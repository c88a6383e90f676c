#include "PictureFile.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "FrameRecord.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"
#include "win/Paths.h"

namespace picture_file {

namespace {

constexpr uint32_t kDibWidthAtInFile = 4;
constexpr uint32_t kDibHeightAtInFile = 8;
constexpr uint32_t kDibPlanesAtInFile = 12;
constexpr uint32_t kDibBitsAtInFile = 14;
constexpr uint32_t kDibCompressionAtInFile = 16;
constexpr uint32_t kDibColoursUsedAtInFile = 32;
constexpr uint32_t kPaletteEntryBytes = 4;
constexpr uint16_t kTrueColour = 24;
constexpr uint32_t kRecordKindWordAt = 2;
constexpr uint16_t kRecordKindBits = 0x1F;
constexpr uint16_t kImageFrameRecordKind = 15;
// Sides beyond the store's 16-bit fields are refused.
constexpr int32_t kMaxPictureSide = 0x7FFF;

struct DibShape {
  int32_t width;
  int32_t height;
  uint16_t bits;
  uint64_t paletteAt;
  uint64_t rowsAt;
  uint64_t rowsBytes;
};

bool KnownDepth(uint16_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

std::optional<DibShape> ShapeOf(int32_t width, int32_t height, uint16_t bits, uint64_t headBytes,
                                uint64_t available) {
  if (!KnownDepth(bits) || width < 1 || height < 1 || width > kMaxPictureSide ||
      height > kMaxPictureSide) {
    return std::nullopt;
  }
  DibShape shape{width, height, bits, headBytes, 0, RowBytes(width, bits) * uint64_t(height)};
  shape.rowsAt = headBytes + uint64_t{PaletteEntries(bits)} * kPaletteEntryBytes;
  if (shape.rowsAt + shape.rowsBytes > available) return std::nullopt;
  return shape;
}

std::optional<DibShape> ReadDibShape(std::span<const uint8_t> dib) {
  if (dib.size() < kDibHeaderBytes || shared::ReadU32LE(dib.data()) != kDibHeaderBytes ||
      shared::ReadU32LE(dib.data() + kDibCompressionAtInFile) != 0) {
    return std::nullopt;
  }
  const uint16_t bits = shared::ReadU16LE(dib.data() + kDibBitsAtInFile);
  // A shorter colour table than the depth's is widened to the full one.
  const uint32_t used = shared::ReadU32LE(dib.data() + kDibColoursUsedAtInFile);
  if (used != 0 && used != PaletteEntries(bits)) return std::nullopt;
  return ShapeOf(shared::ReadI32LE(dib.data() + kDibWidthAtInFile),
                 shared::ReadI32LE(dib.data() + kDibHeightAtInFile), bits, kDibHeaderBytes,
                 dib.size());
}

void PutDibHeader(uint8_t* header, int32_t width, int32_t height, uint16_t bits) {
  shared::PutU32LE(header, kDibHeaderBytes);
  shared::PutI32LE(header + kDibWidthAtInFile, width);
  shared::PutI32LE(header + kDibHeightAtInFile, height);
  shared::PutU16LE(header + kDibPlanesAtInFile, 1);
  shared::PutU16LE(header + kDibBitsAtInFile, bits);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const char16_t* path, const char* mode) {
  if (!path) return nullptr;
  const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
  return File(linux ? std::fopen(linux->c_str(), mode) : nullptr);
}

}  // namespace

uint32_t PaletteEntries(uint16_t bits) { return bits <= 8 && bits > 0 ? 1u << bits : 0; }

uint64_t RowBytes(int32_t width, uint16_t bits) { return (uint64_t(width) * bits + 31) / 32 * 4; }

bool StoredPictureToDib(std::span<const uint8_t> picture, std::vector<uint8_t>* dib) {
  if (!dib || picture.size() < kStoredHeadBytes || shared::ReadU16LE(picture.data()) != 0) {
    return false;
  }
  const std::optional<DibShape> shape =
      ShapeOf(shared::ReadI16LE(picture.data() + figures::kImageHeadWidthAt),
              shared::ReadI16LE(picture.data() + figures::kImageHeadHeightAt),
              static_cast<uint16_t>(shared::ReadI16LE(picture.data() + figures::kImageHeadBitsAt)),
              kStoredHeadBytes, picture.size());
  if (!shape) return false;
  const uint64_t body = shape->rowsAt + shape->rowsBytes - kStoredHeadBytes;
  dib->assign(kDibHeaderBytes + body, 0);
  PutDibHeader(dib->data(), shape->width, shape->height, shape->bits);
  std::copy_n(picture.data() + kStoredHeadBytes, body, dib->data() + kDibHeaderBytes);
  return true;
}

bool DibToStoredPicture(std::span<const uint8_t> dib, std::vector<uint8_t>* picture) {
  const std::optional<DibShape> shape = ReadDibShape(dib);
  if (!picture || !shape) return false;
  const uint64_t body = shape->rowsAt + shape->rowsBytes - kDibHeaderBytes;
  picture->assign(kStoredHeadBytes + body, 0);
  shared::PutI16LE(picture->data() + figures::kImageHeadWidthAt,
                   static_cast<int16_t>(shape->width));
  shared::PutI16LE(picture->data() + figures::kImageHeadHeightAt,
                   static_cast<int16_t>(shape->height));
  shared::PutI16LE(picture->data() + figures::kImageHeadBitsAt, static_cast<int16_t>(shape->bits));
  std::copy_n(dib.data() + kDibHeaderBytes, body, picture->data() + kStoredHeadBytes);
  return true;
}

bool DibTo24Bits(std::span<const uint8_t> dib, std::vector<uint8_t>* out) {
  const std::optional<DibShape> shape = ReadDibShape(dib);
  if (!out || !shape) return false;
  if (shape->bits == kTrueColour) {
    out->assign(dib.begin(),
                dib.begin() + static_cast<ptrdiff_t>(shape->rowsAt + shape->rowsBytes));
    return true;
  }
  const uint64_t fromStride = RowBytes(shape->width, shape->bits);
  const uint64_t toStride = RowBytes(shape->width, kTrueColour);
  out->assign(kDibHeaderBytes + toStride * uint64_t(shape->height), 0);
  PutDibHeader(out->data(), shape->width, shape->height, kTrueColour);
  const uint8_t* palette = dib.data() + shape->paletteAt;
  const int perByte = 8 / shape->bits;
  const uint8_t mask = static_cast<uint8_t>((1u << shape->bits) - 1);
  for (int32_t y = 0; y < shape->height; ++y) {
    const uint8_t* from = dib.data() + shape->rowsAt + fromStride * uint64_t(y);
    uint8_t* to = out->data() + kDibHeaderBytes + toStride * uint64_t(y);
    for (int32_t x = 0; x < shape->width; ++x) {
      const int shift = (perByte - 1 - x % perByte) * shape->bits;
      const uint8_t index = static_cast<uint8_t>((from[x / perByte] >> shift) & mask);
      std::copy_n(palette + index * kPaletteEntryBytes, 3, to + 3 * x);
    }
  }
  return true;
}

bool ReadImageFramePicture(const uint8_t* record, std::vector<uint8_t>* picture) {
  if (!record || !picture ||
      (shared::ReadU16LE(record + kRecordKindWordAt) & kRecordKindBits) != kImageFrameRecordKind) {
    return false;
  }
  const MISCBLOCK block = shared::ReadU32LE(record + figures::kImageBlockAt);
  const uint32_t count = block ? MiscBlockSize(block) : 0;
  const uint32_t bytes = count * (block ? MiscBlockElementSize(block) : 0);
  if (bytes < kStoredHeadBytes) return false;
  picture->assign(bytes, 0);
  return MiscBlockRead(block, 0, count, picture->data()) == count;
}

bool WriteBitmapFile(const char16_t* path, std::span<const uint8_t> dib) {
  const std::optional<DibShape> shape = ReadDibShape(dib);
  if (!shape) return false;
  const uint64_t dibBytes = shape->rowsAt + shape->rowsBytes;
  uint8_t header[kFileHeaderBytes] = {};
  shared::PutU16LE(header, kBitmapFileMark);
  shared::PutU32LE(header + 2, static_cast<uint32_t>(kFileHeaderBytes + dibBytes));
  shared::PutU32LE(header + 10, static_cast<uint32_t>(kFileHeaderBytes + shape->rowsAt));
  File file = OpenFile(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(header, 1, kFileHeaderBytes, file.get()) == kFileHeaderBytes &&
                       std::fwrite(dib.data(), 1, dibBytes, file.get()) == dibBytes;
  return std::fclose(file.release()) == 0 && written;
}

bool ReadBitmapFile(const char16_t* path, std::vector<uint8_t>* dib) {
  if (!dib) return false;
  File file = OpenFile(path, "rb");
  if (!file) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (bytes.size() < kFileHeaderBytes || shared::ReadU16LE(bytes.data()) != kBitmapFileMark) {
    return false;
  }
  const std::span<const uint8_t> body(bytes.data() + kFileHeaderBytes,
                                      bytes.size() - kFileHeaderBytes);
  const std::optional<DibShape> shape = ReadDibShape(body);
  if (!shape) return false;
  dib->assign(body.begin(),
              body.begin() + static_cast<ptrdiff_t>(shape->rowsAt + shape->rowsBytes));
  return true;
}

}  // namespace picture_file
