/*
 * Splits the byte block of a find run into a folder and file names, checking before each step that
 * the bytes are there.
 */
#include "FoundFilesBlock.h"

#include <algorithm>

namespace core {

namespace {

constexpr size_t kCountBytes = 4;

uint32_t ReadCount(std::span<const uint8_t> bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

FoundFiles ReadFoundFilesBlock(std::span<const uint8_t> block) {
  FoundFiles found;
  const auto folderEnd = std::find(block.begin(), block.end(), uint8_t{0});
  found.folder.assign(block.begin(), folderEnd);
  if (folderEnd == block.end()) return found;
  // The folder's NUL was found above, so skipping size + 1 bytes stays inside the block.
  std::span<const uint8_t> rest = block.subspan(found.folder.size() + 1);
  if (rest.size() < kCountBytes) return found;
  uint32_t count = ReadCount(rest);
  rest = rest.subspan(kCountBytes);
  for (; count > 0; --count) {
    const auto nameEnd = std::find(rest.begin(), rest.end(), uint8_t{0});
    if (nameEnd == rest.end()) break;
    found.files.emplace_back(rest.begin(), nameEnd);
    rest = rest.subspan(found.files.back().size() + 1);
  }
  // With a count of 2 and the second name cut off, the loop breaks with 1 left, so complete stays
  // false.
  found.complete = count == 0;
  return found;
}

}  // namespace core
