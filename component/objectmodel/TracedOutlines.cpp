/*
 * Follows a chain of outline nodes through global memory blocks and collects their points. Each
 * block is copied whole under its lock and unlocked before parsing, so the size checks and the
 * reads see the same bytes.
 */
#include "objectmodel/TracedOutlines.h"

#include "shared/ByteOrder.h"
#include "win/GlobalMemory.h"
#include "win/PointerHandles.h"

namespace {

constexpr size_t kRecordBytes = 12;
constexpr size_t kNodePointCountAt = 20;
constexpr size_t kNodePointsAt = 24;
constexpr size_t kPointBytes = 8;

// The bytes of a block named by a pointer handle, copied; empty when the
// handle names no live block.
std::vector<uint8_t> BlockBytes(DWORD handle) {
  auto block = static_cast<HGLOBAL>(BwPointerFromHandle(handle));
  const size_t size = block ? GlobalSize(block) : 0;
  if (size == 0) return {};
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return {};
  std::vector<uint8_t> copy(bytes, bytes + size);
  GlobalUnlock(block);
  return copy;
}

}  // namespace

bool ReadTracedOutlines(DWORD record, TracedOutlines* out) {
  const std::vector<uint8_t> head = BlockBytes(record);
  if (head.size() < kRecordBytes) return false;
  out->nodes.clear();
  out->grouping = shared::ReadI32LE(head.data() + 4);
  out->keep = shared::ReadI32LE(head.data() + 8);
  DWORD next = shared::ReadU32LE(head.data());
  // The node limit also ends a chain that loops back on itself; reaching it still counts as
  // success.
  while (next != 0 && out->nodes.size() < TracedOutlines::kMaxNodes) {
    const std::vector<uint8_t> node = BlockBytes(next);
    // A failure here leaves the nodes read so far in out, so its contents count only when the
    // result is true.
    if (node.size() < kNodePointsAt) return false;
    const uint32_t count = shared::ReadU32LE(node.data() + kNodePointCountAt);
    // Dividing the space avoids the overflow that multiplying the count could cause: a 40-byte
    // node has room for (40 - 24) / 8 = 2 points, so a count of 3 is refused.
    if (count > (node.size() - kNodePointsAt) / kPointBytes) return false;
    std::vector<POINT> points;
    for (uint32_t i = 0; i < count && i < TracedOutlines::kMaxPoints; ++i) {
      const uint8_t* p = node.data() + kNodePointsAt + i * kPointBytes;
      points.push_back(POINT{shared::ReadI32LE(p), shared::ReadI32LE(p + 4)});
    }
    out->nodes.push_back(std::move(points));
    next = shared::ReadU32LE(node.data());
  }
  return true;
}
