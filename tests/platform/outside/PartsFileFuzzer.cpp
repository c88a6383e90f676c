// Feeds mutated files to the parts control stand-in's file reader: any
// input is refused or read whole, and what is read writes back into the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>

#include "outside/PartsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::optional<outside::PartsFile> file = outside::ReadPartsFile(bytes);
  if (!file) return 0;
  const std::optional<std::vector<uint8_t>> written = outside::WritePartsFile(*file);
  if (!written || written->size() != size || !std::equal(written->begin(), written->end(), data)) {
    std::abort();
  }
  return 0;
}
