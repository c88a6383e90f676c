// Name-table records of the by-name binding, kept in each deliverable's
// read-only name tables.
#pragma once

#include <cstdint>
#include <string_view>

namespace shared {

// The member-name hash: four byte lanes of the 32-bit result; character i
// adds the low byte of its UTF-16 unit into lane i mod 4 (lane 0 the least
// significant byte), without carry into the next lane; then the character
// count is added to the whole 32-bit value. The empty name hashes to 0.
constexpr uint32_t HashMemberName(std::u16string_view name) {
  uint8_t lanes[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < name.size(); ++i) {
    lanes[i % 4] = static_cast<uint8_t>(lanes[i % 4] + (name[i] & 0xFF));
  }
  uint32_t hash = static_cast<uint32_t>(lanes[0]) | (static_cast<uint32_t>(lanes[1]) << 8) |
                  (static_cast<uint32_t>(lanes[2]) << 16) | (static_cast<uint32_t>(lanes[3]) << 24);
  return hash + static_cast<uint32_t>(name.size());
}

// The head of a name entry: {u32 hash, u32 count of UTF-16 units including
// the NUL}, followed by the upper-case name with its NUL, padded to 4 bytes.
struct DeziNameEntryHead {
  uint32_t hash;
  uint32_t count;
};

// Bytes a name entry of a name of length units occupies.
constexpr uint32_t DeziNameEntrySize(uint32_t length) {
  uint32_t bytes = sizeof(DeziNameEntryHead) + (length + 1) * 2;
  return (bytes + 3) & ~uint32_t{3};
}

}  // namespace shared
