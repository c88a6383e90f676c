// The block in which the file-find tool hands over its results (message
// 2003): a NUL-terminated multibyte text, the folder, immediately followed
// by a 32-bit little-endian count n and n NUL-terminated multibyte file
// names. The tool is another program, so the block is read as untrusted
// bytes: nothing past its byte count is ever read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace core {

struct FoundFiles {
  std::string folder;
  std::vector<std::string> files;
  // The block held its count and every name the count promised, each
  // ending within the block. A reader that takes only whole results
  // refuses a block without it.
  bool complete = false;
};

// The folder is the block's first text (the whole block when it holds no
// NUL). Names are taken in order while the count lasts and each ends
// within the block; a count larger than the block holds gives the names
// found up to the block's end, marked incomplete. A last name cut off by
// the block's end is left out, never read past it.
FoundFiles ReadFoundFilesBlock(std::span<const uint8_t> block);

}  // namespace core
