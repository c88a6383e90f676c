// The file viewer stand-in's collection file: what it knows of each product
// file of one folder.
//
// Layout (little-endian): the 8 bytes "BWCOLLV1", u32 entry count, then per
// entry four texts (file name, title, updater, date; each a u32 count of
// UTF-16 units and the units), the file's write time (i64, nanoseconds of
// the file clock) and size (u64), the page's width and height (i32,
// hundredths of a point), the packed DIB (u32 byte count and the bytes) and
// the picture ({u32 n, n bytes of GIF}: u32 byte count and the bytes). An
// entry whose preview never came has empty blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace outside {

struct CollectionEntry {
  std::u16string fileName;
  std::u16string title;
  std::u16string updater;
  std::u16string date;
  int64_t writeTime = 0;
  uint64_t size = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bitmap;
  std::vector<uint8_t> picture;

  bool HasPreview() const { return !bitmap.empty(); }
};

std::vector<uint8_t> WriteCollection(const std::vector<CollectionEntry>& entries);
// None when the bytes are not a whole collection file.
std::optional<std::vector<CollectionEntry>> ReadCollection(std::span<const uint8_t> bytes);

// The file at a Linux path, read and written whole.
std::optional<std::vector<CollectionEntry>> ReadCollectionFile(const std::string& path);
bool WriteCollectionFile(const std::string& path, const std::vector<CollectionEntry>& entries);

}  // namespace outside
