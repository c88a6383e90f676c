// The fuzz target of the command information table reader: any bytes are
// offered as the table's resource; a table taken from them answers every
// look-up within its own bytes (the sanitizers watch the reads), a command
// it finds is found at the same index again, and one it does not find has
// no help context.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "CommandInformationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!core::LoadCommandTable(std::span<const uint8_t>(data, size))) {
    if (core::IsCommandTableLoaded()) std::abort();
    return 0;
  }
  // The numbers the input's own words spell, and the ends of the range.
  for (size_t i = 0; i + 1 < size && i < 2048; i += 2) {
    const int32_t number = data[i] | (data[i + 1] << 8);
    const int32_t index = core::FindCommandIndex(number);
    if (index < -1 || core::FindCommandIndex(number) != index) std::abort();
    if (index == -1 && core::GetCommandHelpContextId(number) != -1) std::abort();
  }
  for (int32_t number : {0, 65535, -1, 65536}) core::GetCommandHelpContextId(number);
  core::UnloadCommandTable();
  return 0;
}
