// The picture writer and reader: pictures of image frames (the figure
// store's picture form), packed DIBs and bitmap files.
//
// A bitmap file is a 14-byte file header ("BM" as the word 19778, the total
// size, two zero words, the offset of the rows: 54 + 4 x palette entries,
// 2, 16 or 256 entries for 1, 4 or 8 bits per pixel, none above) followed
// by the packed DIB: its 40-byte header, the palette and the rows, bottom
// first, each padded to 4 bytes.
//
// The store's picture form has a 60-byte head (u16 form 0 at 0; width at
// 16, height at 18, bits per pixel at 22, each i16) in place of the DIB's
// header; palette and rows are laid out alike.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "figures/FrameRecord.h"

namespace picture_file {

inline constexpr uint16_t kBitmapFileMark = 19778;  // "BM"
inline constexpr uint32_t kFileHeaderBytes = 14;
inline constexpr uint32_t kDibHeaderBytes = 40;
// The head the figure store keeps before an image frame's rows.
inline constexpr uint32_t kStoredHeadBytes = figures::kImageHeadBytes;

// The palette entries of a depth: 2, 16 or 256 for 1, 4 or 8 bits, else 0.
uint32_t PaletteEntries(uint16_t bits);
// The bytes of one padded row.
uint64_t RowBytes(int32_t width, uint16_t bits);

// The bytes a packed DIB handed over by address holds by its own header
// (header, palette and rows); 0 for a header that cannot be read.
uint64_t PackedDibBytes(const uint8_t* dib);
// A stored picture as a packed DIB of the same depth; false for a picture
// of another form, an unknown depth, a size below 1 or too few bytes.
bool StoredPictureToDib(std::span<const uint8_t> picture, std::vector<uint8_t>* dib);
// A packed DIB (bottom-up rows, no compression) as a stored picture of the
// same depth; false when it cannot be read.
bool DibToStoredPicture(std::span<const uint8_t> dib, std::vector<uint8_t>* picture);
// A packed DIB of 1, 4 or 8 bits as a 24-bit DIB (a 24-bit one is copied);
// false when it cannot be read.
bool DibTo24Bits(std::span<const uint8_t> dib, std::vector<uint8_t>* out);

// The stored picture of an image frame record (kind 15): the whole
// content of the memory block the record names at 26; false for another
// kind or an unreadable block.
bool ReadImageFramePicture(const uint8_t* record, std::vector<uint8_t>* picture);

// Writes the DIB as a bitmap file at the Windows path; false when the DIB
// cannot be read or the file cannot be written.
bool WriteBitmapFile(const char16_t* path, std::span<const uint8_t> dib);
// The packed DIB of a bitmap file (40-byte header, full palette, rows);
// false when the file cannot be read or is no uncompressed bitmap file of
// a depth of 1, 4, 8 or 24 bits. Info headers of 40, 108 and 124 bytes
// are read; the rows are taken from the file header's offset, and a
// header, palette, offset or rows reaching past the file is refused.
bool ReadBitmapFile(const char16_t* path, std::vector<uint8_t>* dib);

}  // namespace picture_file
