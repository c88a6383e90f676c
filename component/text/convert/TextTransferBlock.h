// The transfer block: a piece of text-frame text as one flat little-endian
// byte image, the form it takes on the clipboard and in drags under the
// component's own text format, and the form the text converter reads.
//
//   0   u32  total size of the image in bytes
//   4   u16  number of positions n
//   6   u16  number of font-table entries f
//   8   u32  offset of the font-record items
//   12  u32  offset of the font table
//   16  u16  the source's selection unit at copy time (readers ignore it)
//   18  u16  0
//   20       n UTF-16 units
//   20 + 2n  attribute items of 22 bytes {u16 run length, 20-byte attributes}
//   [8]      font-record items of 6 bytes {u16 run length, 4-byte record}
//   [12]     f font-table entries of 170 bytes
//
// A run is a sequence of consecutive positions whose records are equal
// byte for byte; runs are formed within groups of at most 200 positions,
// and readers take only the low 8 bits of a run length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace texttransfer {

inline constexpr int kHeaderBytes = 20;
inline constexpr int kGroupPositions = 200;
inline constexpr int kAttributeBytes = 20;
inline constexpr int kFontRecordBytes = 4;
inline constexpr int kAttributeItemBytes = 2 + kAttributeBytes;
inline constexpr int kFontItemBytes = 2 + kFontRecordBytes;
inline constexpr int kFontEntryBytes = 170;
// Font ids that stand for the frame's own Japanese (+40) and Latin (+44)
// fonts; a built block names explicit ids instead.
inline constexpr int16_t kFrameJapaneseFont = -2;
inline constexpr int16_t kFrameLatinFont = -3;

// The source of a block: n positions of units, attributes and font
// records, the frame's font table (f entries) and its two default fonts.
struct TransferSource {
  const char16_t* units = nullptr;
  const uint8_t* attributes = nullptr;
  const uint8_t* fontRecords = nullptr;
  uint32_t count = 0;
  const uint8_t* fontTable = nullptr;
  uint32_t fontEntries = 0;
  uint16_t selectionUnit = 0;
  int16_t japaneseFont = 0;  // record +40
  int16_t latinFont = 0;     // record +44
};

// The block's image. Positions and font entries beyond the header's u16
// fields are refused (false).
bool BuildTransferBlock(const TransferSource& source, std::vector<uint8_t>* out);

// What a block holds, expanded to one record per position.
struct TransferContent {
  std::vector<char16_t> units;
  std::vector<uint8_t> attributes;   // 20 bytes a position
  std::vector<uint8_t> fontRecords;  // 4 bytes a position
  std::vector<uint8_t> fontTable;    // 170 bytes an entry
  uint16_t selectionUnit = 0;
};

// Reads the image of size bytes. Nothing is read past size: a size field,
// count, run or offset that passes the image (or the size field) refuses
// the block. A size field of 0 is an empty text (true, nothing read). A
// header with n = 0 is read as an empty text too; the editor's insertion
// refuses it.
bool ReadTransferBlock(const uint8_t* data, size_t size, TransferContent* out);

}  // namespace texttransfer
