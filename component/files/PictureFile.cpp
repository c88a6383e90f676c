/*
 * Converts pictures between three forms: the stored picture of an image frame, the packed DIB
 * (40-byte header, full palette, rows) and the bitmap file. The packed DIB is the hub: stored
 * pictures and files are turned into it, and it is turned back into either or widened to 24 bits.
 * ShapeOf does the size arithmetic and the limit checks for these conversions, so a change to the
 * accepted depths or sides belongs there. Only uncompressed pictures of 1, 4, 8 or 24 bits with
 * positive sides pass.
 */
#include "files/PictureFile.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "figures/FrameRecord.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"
#include "win/FileReplacement.h"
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
constexpr uint32_t kFileSizeAt = 2;
constexpr uint32_t kFileRowsAt = 10;
// The info headers a bitmap file may carry: the plain one and the two
// longer ones with colour-space fields; their first 40 bytes agree.
constexpr uint32_t kInfoHeaderSizes[] = {kDibHeaderBytes, 108, 124};
constexpr uint16_t kTrueColour = 24;
// The low five bits of this word hold the record's kind; the mask removes the other bits before
// the comparison.
constexpr uint32_t kRecordKindWordAt = 2;
constexpr uint16_t kRecordKindBits = 0x1F;
constexpr uint16_t kImageFrameRecordKind = 15;
// Sides beyond the store's 16-bit fields are refused.
constexpr int32_t kMaxPictureSide = 0x7FFF;

// The offsets count from the start of the buffer that the head size was given for, so a shape made
// for a stored picture does not fit a DIB.
struct DibShape {
  int32_t width;
  int32_t height;
  uint16_t bits;
  uint64_t paletteAt;
  uint64_t rowsAt;
  uint64_t rowsBytes;
};

bool KnownDepth(uint16_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

// Works out where palette and rows lie behind a head of headBytes and refuses what does not fit
// into available. For 10 by 2 pixels at 8 bits behind 40 bytes, the palette takes 1024 bytes, the
// rows start at 1064 and take 2 times 12 bytes, 1088 in all. A negative height, which marks a
// top-down bitmap, is refused. With the sides limited, the 64-bit sums cannot overflow.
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
  // The size is tested first, because the header fields are read straight from the bytes.
  if (dib.size() < kDibHeaderBytes || shared::ReadU32LE(dib.data()) != kDibHeaderBytes ||
      shared::ReadU32LE(dib.data() + kDibCompressionAtInFile) != 0) {
    return std::nullopt;
  }
  const uint16_t bits = shared::ReadU16LE(dib.data() + kDibBitsAtInFile);
  // The DIBs passed around carry the full colour table of their depth.
  const uint32_t used = shared::ReadU32LE(dib.data() + kDibColoursUsedAtInFile);
  // A shorter colour table would move the rows forward, away from the place ShapeOf computes for a
  // full one. At 24 bits there is no table, so only 0 passes.
  if (used != 0 && used != PaletteEntries(bits)) return std::nullopt;
  return ShapeOf(shared::ReadI32LE(dib.data() + kDibWidthAtInFile),
                 shared::ReadI32LE(dib.data() + kDibHeightAtInFile), bits, kDibHeaderBytes,
                 dib.size());
}

// Writes five fields and leaves the rest alone. The buffer must come zeroed, so that compression
// and colours used read as 0, which ReadDibShape demands or accepts.
void PutDibHeader(uint8_t* header, int32_t width, int32_t height, uint16_t bits) {
  shared::PutU32LE(header, kDibHeaderBytes);
  shared::PutI32LE(header + kDibWidthAtInFile, width);
  shared::PutI32LE(header + kDibHeightAtInFile, height);
  shared::PutU16LE(header + kDibPlanesAtInFile, 1);
  shared::PutU16LE(header + kDibBitsAtInFile, bits);
}

// The packed DIB (40-byte header, full palette, rows) of the bytes of a
// bitmap file. Editors write the longer info headers (108 and 124 bytes)
// and may leave a gap before the rows, so the palette is taken behind the
// header the file has and the rows from the offset the file header names;
// a header, palette, offset or rows reaching past the file is refused.
std::optional<std::vector<uint8_t>> DibOfBitmapFile(std::span<const uint8_t> file) {
  // This minimum lets the file header and the first 40 bytes of the info header be read without
  // further checks.
  if (file.size() < kFileHeaderBytes + kDibHeaderBytes ||
      shared::ReadU16LE(file.data()) != kBitmapFileMark) {
    return std::nullopt;
  }
  const uint64_t rowsAt = shared::ReadU32LE(file.data() + kFileRowsAt);
  const std::span<const uint8_t> info = file.subspan(kFileHeaderBytes);
  const uint32_t headerBytes = shared::ReadU32LE(info.data());
  if (std::find(std::begin(kInfoHeaderSizes), std::end(kInfoHeaderSizes), headerBytes) ==
          std::end(kInfoHeaderSizes) ||
      headerBytes > info.size() || shared::ReadU32LE(info.data() + kDibCompressionAtInFile) != 0) {
    return std::nullopt;
  }
  const uint16_t bits = shared::ReadU16LE(info.data() + kDibBitsAtInFile);
  const uint32_t entries = PaletteEntries(bits);
  const uint32_t used = shared::ReadU32LE(info.data() + kDibColoursUsedAtInFile);
  // Together with the full-size palette area in the result, this keeps the palette copy below from
  // running into the rows.
  if (used > entries) return std::nullopt;
  // A count of 0 stands for the full palette of the depth. A 4-bit file that names 3 colours has
  // 12 palette bytes.
  const uint64_t paletteBytes = uint64_t{used ? used : entries} * kPaletteEntryBytes;
  const uint64_t paletteAt = kFileHeaderBytes + uint64_t{headerBytes};
  // The palette must end at or before the rows and the rows must start within the file, so the
  // palette lies within the file as well.
  if (rowsAt < paletteAt + paletteBytes || rowsAt > file.size()) return std::nullopt;
  const int32_t width = shared::ReadI32LE(info.data() + kDibWidthAtInFile);
  const int32_t height = shared::ReadI32LE(info.data() + kDibHeightAtInFile);
  // This shape describes the packed result, not the file, hence no limit on the size; the rows are
  // checked against the file in the next step, from the file's own offset.
  const std::optional<DibShape> shape =
      ShapeOf(width, height, bits, kDibHeaderBytes, std::numeric_limits<uint64_t>::max());
  if (!shape || rowsAt + shape->rowsBytes > file.size()) return std::nullopt;
  // Zeroed, so palette entries that the file leaves out become black: with 3 of 16 colours, 13
  // entries stay 0 and the rows still start at 40 + 64 = 104.
  std::vector<uint8_t> dib(shape->rowsAt + shape->rowsBytes, 0);
  std::copy_n(info.data(), kDibHeaderBytes, dib.data());
  // The copied header may give 108 or 124 bytes and a partial colour count. Both are rewritten to
  // match the packed form, or ReadDibShape would refuse the result.
  shared::PutU32LE(dib.data(), kDibHeaderBytes);
  shared::PutU32LE(dib.data() + kDibColoursUsedAtInFile, 0);
  std::copy_n(file.data() + paletteAt, paletteBytes, dib.data() + kDibHeaderBytes);
  std::copy_n(file.data() + rowsAt, shape->rowsBytes, dib.data() + shape->rowsAt);
  return dib;
}

// unique_ptr calls this only for a non-null file, so a failed open needs no test here.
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

// 1, 4 and 8 bits give 2, 16 and 256 entries; 0 and depths above 8 give none.
uint32_t PaletteEntries(uint16_t bits) { return bits <= 8 && bits > 0 ? 1u << bits : 0; }

// Rows are padded to whole 32-bit units: 10 pixels at 24 bits are 240 bits, which round up to 8
// units or 32 bytes.
uint64_t RowBytes(int32_t width, uint16_t bits) { return (uint64_t(width) * bits + 31) / 32 * 4; }

// The stored form differs from the DIB only in its head, so palette and rows move over as one
// piece. The first word of the head must be 0. The picture must not lie in *dib, whose contents
// are replaced before the copy.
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

// No length comes with the pointer, so the caller must provide at least the 40 header bytes. The
// result is the size that header and depth call for, with the palette counted in full, and 0 for a
// form that is refused.
uint64_t PackedDibBytes(const uint8_t* dib) {
  if (!dib || shared::ReadU32LE(dib) != kDibHeaderBytes ||
      shared::ReadU32LE(dib + kDibCompressionAtInFile) != 0) {
    return 0;
  }
  // The rows are taken to follow the header and palette as it says.
  const std::optional<DibShape> shape =
      ShapeOf(shared::ReadI32LE(dib + kDibWidthAtInFile),
              shared::ReadI32LE(dib + kDibHeightAtInFile),
              shared::ReadU16LE(dib + kDibBitsAtInFile), kDibHeaderBytes,
              std::numeric_limits<uint64_t>::max());
  return shape ? shape->rowsAt + shape->rowsBytes : 0;
}

// The reverse of StoredPictureToDib. Only the sides and the depth survive from the DIB header;
// other fields, such as the resolution, are dropped, and so are bytes behind the rows.
bool DibToStoredPicture(std::span<const uint8_t> dib, std::vector<uint8_t>* picture) {
  const std::optional<DibShape> shape = ReadDibShape(dib);
  if (!picture || !shape) return false;
  const uint64_t body = shape->rowsAt + shape->rowsBytes - kDibHeaderBytes;
  picture->assign(kStoredHeadBytes + body, 0);
  // The casts lose nothing: ShapeOf has limited both sides to 32767 and the depth to 24.
  shared::PutI16LE(picture->data() + figures::kImageHeadWidthAt,
                   static_cast<int16_t>(shape->width));
  shared::PutI16LE(picture->data() + figures::kImageHeadHeightAt,
                   static_cast<int16_t>(shape->height));
  shared::PutI16LE(picture->data() + figures::kImageHeadBitsAt, static_cast<int16_t>(shape->bits));
  std::copy_n(dib.data() + kDibHeaderBytes, body, picture->data() + kStoredHeadBytes);
  return true;
}

// Replaces each palette index by its colour and keeps the order of the rows. The source must not
// lie in *out, which is refilled before the pixels are read.
bool DibTo24Bits(std::span<const uint8_t> dib, std::vector<uint8_t>* out) {
  const std::optional<DibShape> shape = ReadDibShape(dib);
  if (!out || !shape) return false;
  if (shape->bits == kTrueColour) {
    // Already in the wanted depth: copied as it is, without any bytes behind the rows.
    out->assign(dib.begin(),
                dib.begin() + static_cast<ptrdiff_t>(shape->rowsAt + shape->rowsBytes));
    return true;
  }
  const uint64_t fromStride = RowBytes(shape->width, shape->bits);
  const uint64_t toStride = RowBytes(shape->width, kTrueColour);
  // 24-bit pictures have no palette, so the rows start right behind the header. The zero fill also
  // supplies the padding at the end of each row.
  out->assign(kDibHeaderBytes + toStride * uint64_t(shape->height), 0);
  PutDibHeader(out->data(), shape->width, shape->height, kTrueColour);
  const uint8_t* palette = dib.data() + shape->paletteAt;
  const int perByte = 8 / shape->bits;
  const uint8_t mask = static_cast<uint8_t>((1u << shape->bits) - 1);
  for (int32_t y = 0; y < shape->height; ++y) {
    const uint8_t* from = dib.data() + shape->rowsAt + fromStride * uint64_t(y);
    uint8_t* to = out->data() + kDibHeaderBytes + toStride * uint64_t(y);
    for (int32_t x = 0; x < shape->width; ++x) {
      // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0;
      // at 1 bit, x = 10 lies in byte 1 and shifts by 5.
      const int shift = (perByte - 1 - x % perByte) * shape->bits;
      const uint8_t index = static_cast<uint8_t>((from[x / perByte] >> shift) & mask);
      // A palette entry is blue, green, red and a spare byte, and a 24-bit pixel has the same
      // first three in the same order. The index cannot pass the palette's end, because
      // ReadDibShape accepts only full palettes.
      std::copy_n(palette + index * kPaletteEntryBytes, 3, to + 3 * x);
    }
  }
  return true;
}

// Fetches the block that the record refers to, in the form StoredPictureToDib takes. A handle of 0
// counts as no picture, and a block smaller than the stored head is refused.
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
  // The block counts in elements, not bytes; fewer elements read than asked is a failure, although
  // *picture has been resized by then.
  return MiscBlockRead(block, 0, count, picture->data()) == count;
}

bool WriteBitmapFile(const char16_t* path, std::span<const uint8_t> dib) {
  const std::optional<DibShape> shape = ReadDibShape(dib);
  if (!shape) return false;
  const uint64_t dibBytes = shape->rowsAt + shape->rowsBytes;
  uint8_t header[kFileHeaderBytes] = {};
  shared::PutU16LE(header, kBitmapFileMark);
  // The size fits into 32 bits: the largest picture, 32767 by 32767 at 24 bits, has rows of 98304
  // bytes, about 3.22 thousand million in all.
  shared::PutU32LE(header + kFileSizeAt, static_cast<uint32_t>(kFileHeaderBytes + dibBytes));
  shared::PutU32LE(header + kFileRowsAt, static_cast<uint32_t>(kFileHeaderBytes + shape->rowsAt));
  const std::optional<std::string> linux = path ? win::LinuxPathFromWindows(path) : std::nullopt;
  if (!linux) return false;
  // A picture written over an older one (the image editor's hand-off file)
  // replaces it whole or not at all.
  win::FileReplacement file(*linux);
  // Commit is reached only when both writes succeed. Just the bytes the shape accounts for are
  // written, not what may follow them in the span.
  return file.Write(header, kFileHeaderBytes) && file.Write(dib.data(), dibBytes) && file.Commit();
}

// Reads the whole file into memory before parsing, since the rows may start at any offset the file
// names. *dib changes only on success.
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
  std::optional<std::vector<uint8_t>> read = DibOfBitmapFile(bytes);
  if (!read) return false;
  *dib = std::move(*read);
  return true;
}

}  // namespace picture_file
