/*
 * Validates a command table resource, keeps a copy of its block and answers look-ups from it.
 * ReadTable checks the bounds and order once, so FindCommandIndex and GetCommandHelpContextId read
 * without further checks. A new table replaces the kept one only after it has passed.
 */
#include "CommandInformationTable.h"

#include <optional>
#include <vector>

#include "win/ByteOrder.h"

namespace core {

namespace {

constexpr size_t kResourceHeadBytes = 74;
constexpr size_t kDescriptorAreaEnd = 312;
constexpr size_t kTableInformationDescriptor = 8;
constexpr size_t kNumberListDescriptor = 120;
constexpr size_t kHelpContextDescriptor = 168;
constexpr size_t kTableInformationBytes = 16;

// Positions are offsets, not pointers, so they stay right when the table is moved into its static
// place.
struct LoadedTable {
  std::vector<uint8_t> block;
  size_t numbers = 0;       // offset of the number list in the block
  size_t helpContexts = 0;  // offset of the help context ids
  uint16_t count = 0;
};

std::optional<LoadedTable>& Table() {
  static std::optional<LoadedTable> table;
  return table;
}

// The offset in the block of the section of the descriptor when bytes of it
// lie within the block.
std::optional<size_t> SectionOffset(const std::vector<uint8_t>& block, size_t descriptor,
                                    size_t bytes) {
  const size_t area = win::ReadU16LE(block.data());
  const size_t offset = area + win::ReadU32LE(block.data() + descriptor);
  // The offset is tested first so that the subtraction cannot wrap below zero. With an area of 312
  // and a section offset of 40, the section starts at 352.
  if (offset > block.size() || bytes > block.size() - offset) return std::nullopt;
  return offset;
}

std::optional<LoadedTable> ReadTable(std::span<const uint8_t> resource) {
  // At least 74 + 312 = 386 bytes, so the fixed descriptor reads below stay inside the block.
  if (resource.size() < kResourceHeadBytes + kDescriptorAreaEnd) return std::nullopt;
  if (win::ReadU16LE(resource.data()) > resource.size()) return std::nullopt;
  LoadedTable table;
  table.block.assign(resource.begin() + kResourceHeadBytes, resource.end());
  const std::vector<uint8_t>& block = table.block;
  if (win::ReadU16LE(block.data()) < kDescriptorAreaEnd) return std::nullopt;
  const std::optional<size_t> information =
      SectionOffset(block, kTableInformationDescriptor, kTableInformationBytes);
  if (!information) return std::nullopt;
  // The count sizes both lists: 10 commands need 20 bytes of numbers and 40 of help context ids.
  table.count = win::ReadU16LE(block.data() + *information);
  const std::optional<size_t> numbers =
      SectionOffset(block, kNumberListDescriptor, size_t{table.count} * 2);
  const std::optional<size_t> contexts =
      SectionOffset(block, kHelpContextDescriptor, size_t{table.count} * 4);
  if (!numbers || !contexts) return std::nullopt;
  table.numbers = *numbers;
  table.helpContexts = *contexts;
  // The look-up halves the list: the numbers must rise strictly.
  for (size_t i = 1; i < table.count; ++i) {
    if (win::ReadU16LE(block.data() + table.numbers + 2 * i) <=
        win::ReadU16LE(block.data() + table.numbers + 2 * (i - 1))) {
      return std::nullopt;
    }
  }
  return table;
}

}  // namespace

bool LoadCommandTable(std::span<const uint8_t> resource) {
  std::optional<LoadedTable> table = ReadTable(resource);
  if (!table) return false;
  Table() = std::move(table);
  return true;
}

void UnloadCommandTable() { Table().reset(); }

bool IsCommandTableLoaded() { return Table().has_value(); }

int32_t FindCommandIndex(int32_t number) {
  const std::optional<LoadedTable>& table = Table();
  // An empty table must leave here, as count - 1u would wrap.
  if (!table || table->count == 0) return -1;
  const uint8_t* list = table->block.data() + table->numbers;
  size_t lo = 0;
  size_t hi = table->count - 1u;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    // Keeps the first entry not below number within lo..hi. For 205 in {100, 205, 310}: mid 1 sets
    // hi to 1, mid 0 sets lo to 1, and index 1 matches.
    if (win::ReadU16LE(list + 2 * mid) < number) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // The loop also ends on an entry when the number is absent, hence this test; a negative number
  // or one above 65535 fails it.
  return win::ReadU16LE(list + 2 * lo) == number ? static_cast<int32_t>(lo) : -1;
}

int32_t GetCommandHelpContextId(int32_t number) {
  const int32_t index = FindCommandIndex(number);
  if (index < 0) return -1;
  return win::ReadI32LE(Table()->block.data() + Table()->helpContexts +
                        4 * static_cast<size_t>(index));
}

}  // namespace core
