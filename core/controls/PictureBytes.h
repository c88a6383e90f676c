// The byte-level half of picture loading: what kind of picture a file holds,
// fitting a picture into a box, and reading a bitmap file or a metafile into
// memory with every size checked against the bytes there are.
//
// Uses only the standard library, so the fuzz target drives it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace bxpicture {

// The picture kinds a file is detected as; kUnloaded marks an item whose
// file was not looked at yet.
inline constexpr int kNoPicture = 0;
inline constexpr int kBitmap = 1;
inline constexpr int kJpeg = 2;
inline constexpr int kGif = 3;
inline constexpr int kMetafile = 4;
inline constexpr int kUnloaded = 0xFF;

// The bytes the detection looks at.
inline constexpr size_t kDetectBytes = 20;

// "BM" at 0 is a bitmap, "GIF" a GIF, "JFIF" at 6 or FF D8 at 0 a JPEG;
// otherwise a path holding ".wmf" or ".emf" (compared in lower case) is a
// metafile. Fewer than 20 bytes are no picture.
int DetectFormat(std::span<const uint8_t> head, std::u16string_view path);

struct Extent {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const Extent&) const = default;
};

// The size scaled into the box with its aspect ratio kept, each side at
// least 1. A size with a side below 1 answers the box (at least 1 x 1).
Extent FitSize(Extent box, Extent size);

// The largest side of a picture read from a file.
inline constexpr int32_t kMaxSide = 0x7FFF;

// A packed device-independent bitmap: a 40-byte header, the colour table,
// the pixel rows. Reads a bitmap file (Windows header of 40 bytes or more,
// or an OS/2 header of 12 bytes) into one. The pixels are taken from the
// file header's pixel offset; the header's sizes and colour count, the
// offset and the rows must all lie within the file and agree with each
// other, else the answer is false and nothing is made. Only uncompressed
// bitmaps of 1, 4, 8, 24 and 32 bits per pixel are taken.
bool ReadBitmapFile(std::span<const uint8_t> file, std::vector<uint8_t>* dib);

// What a packed bitmap holds: its header's width, height (rows bottom
// first when positive), bit count, the entries of its colour table and
// where its pixel rows begin. False when the block is shorter than its
// header, table and rows say, or its form is not one ReadBitmapFile makes.
struct DibLayout {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bitCount = 0;
  uint32_t colours = 0;
  size_t pixelsAt = 0;
  size_t stride = 0;
};
bool ReadDibLayout(std::span<const uint8_t> dib, DibLayout* layout);

// Row bytes of a bitmap row: padded to 4 bytes.
inline size_t DibStride(int64_t width, int bitCount) {
  return static_cast<size_t>(((width * bitCount + 31) >> 5) << 2);
}

// The bounds a metafile gives for fitting, in its own units.
struct Bounds {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // The width and height, held within 32 bits.
  Extent Size() const;
};

// An enhanced metafile: the header record (type 1, its size at least 88
// bytes, the signature " EMF"), then records of at least 8 bytes, each a
// multiple of 4, that lie wholly inside the bytes, up to the end-of-file
// record (type 14). The header's total size must not pass the bytes.
// bounds gets the header's frame-less bounds (in device units).
bool CheckEnhancedMetafile(std::span<const uint8_t> bytes, Bounds* bounds);

// A Windows metafile: the 18-byte header (type 1 or 2, header size 9
// words, total size in words within the bytes), then records of at least 3
// words lying wholly inside, up to the end record (function 0).
bool CheckWindowsMetafile(std::span<const uint8_t> bytes);

// A placeable metafile file: at least 41 bytes, the 22-byte header with
// the magic number 0x9AC6CDD7, then a Windows metafile whose size (in words
// x 2, read from its header) lies within the file. metafile gets the Windows
// metafile's bytes, bounds the header's bounding box.
bool ReadPlaceableMetafile(std::span<const uint8_t> file, std::vector<uint8_t>* metafile,
                           Bounds* bounds);

}  // namespace bxpicture
