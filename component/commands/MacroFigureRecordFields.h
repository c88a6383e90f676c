// The figure record fields the numbered macro commands read and write.
#pragma once

#include <cstddef>
#include <cstdint>

namespace macro_record {

inline constexpr size_t kKindWordAt = 2;
inline constexpr size_t kLengthAt = 4;
inline constexpr size_t kFlagsWordAt = 6;
inline constexpr size_t kFirstPointAt = 16;
inline constexpr size_t kSecondPointAt = 24;
inline constexpr size_t kPointCountAt = 16;
inline constexpr size_t kPointsAt = 18;
inline constexpr size_t kPointBytes = 8;
// Bit 10 of the flags word: a closed outline.
inline constexpr uint16_t kClosedOutlineBit = 0x0400;
// A Bezier record of n nodes: the nodes, then two handles for each of the
// n - 1 segments (24 n + 2 bytes).
inline constexpr size_t BezierRecordBytes(size_t nodes) {
  return kPointsAt + nodes * kPointBytes + (nodes ? 2 * (nodes - 1) * kPointBytes : 0);
}
// A composite's child count.
inline constexpr size_t kChildCountAt = 6;

}  // namespace macro_record
