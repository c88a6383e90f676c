// The fuzz target of the file-find tool's result block: any bytes are read
// as the block, and what comes out lies within them: the folder and every
// name are texts of the block without a NUL, in order, each name ended by
// its NUL inside the block; a block read as complete holds the count of
// the names read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "FoundFilesBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> block(data, size);
  const core::FoundFiles found = core::ReadFoundFilesBlock(block);
  size_t used = found.folder.size();
  if (used > size || std::memchr(found.folder.data(), 0, found.folder.size())) std::abort();
  if (used < size) ++used;
  if (!found.files.empty()) used += 4;
  for (const std::string& name : found.files) {
    if (used + name.size() >= size) std::abort();
    if (std::memcmp(data + used, name.data(), name.size()) != 0 || data[used + name.size()] != 0) {
      std::abort();
    }
    used += name.size() + 1;
  }
  if (found.complete) {
    const size_t countAt = found.folder.size() + 1;
    if (countAt + 4 > size) std::abort();
    const uint32_t count = static_cast<uint32_t>(data[countAt]) |
                           static_cast<uint32_t>(data[countAt + 1]) << 8 |
                           static_cast<uint32_t>(data[countAt + 2]) << 16 |
                           static_cast<uint32_t>(data[countAt + 3]) << 24;
    if (count != found.files.size()) std::abort();
  }
  return 0;
}
