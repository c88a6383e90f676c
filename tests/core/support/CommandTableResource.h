// A command information table resource as the application information file
// holds it, made from a list of commands and their help context ids: the
// 74-byte head, then the block with its 312-byte descriptor area and the
// three sections the core reads (table information at descriptor 8, the
// number list at 120, the help context ids at 168).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "win/ByteOrder.h"

namespace coretest {

struct CommandTableRow {
  uint16_t number;
  uint32_t helpContext;
};

inline std::vector<uint8_t> CommandTableResource(const std::vector<CommandTableRow>& rows) {
  constexpr size_t kHead = 74;
  constexpr size_t kArea = 312;
  const size_t n = rows.size();
  // Sections after the descriptor area: information (16 bytes), numbers,
  // help contexts.
  const size_t information = 0;
  const size_t numbers = 16;
  const size_t contexts = numbers + 2 * n;
  std::vector<uint8_t> resource(kHead + kArea + contexts + 4 * n, 0);
  win::PutU16LE(resource.data(), static_cast<uint16_t>(resource.size() & 0xFFFF));
  uint8_t* block = resource.data() + kHead;
  win::PutU16LE(block, kArea);
  const auto describe = [block](size_t descriptor, size_t offset, uint16_t size, size_t count) {
    win::PutU32LE(block + descriptor, static_cast<uint32_t>(offset));
    win::PutU16LE(block + descriptor + 4, size);
    win::PutU16LE(block + descriptor + 6, static_cast<uint16_t>(count));
  };
  describe(8, information, 16, 1);
  describe(120, numbers, 2, n);
  describe(168, contexts, 4, n);
  win::PutU16LE(block + kArea + information, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    win::PutU16LE(block + kArea + numbers + 2 * i, rows[i].number);
    win::PutU32LE(block + kArea + contexts + 4 * i, rows[i].helpContext);
  }
  return resource;
}

}  // namespace coretest
