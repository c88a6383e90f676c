// Reading back what the solid special figures build: record kinds, the
// bounds of a child's outline and a composite's frame, and the words of a
// parameter block.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "SpecialFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace figtest {

inline int RecordKind(const uint8_t* record) {
  return static_cast<int>(figures::RecordKindOf(record));
}

// A child's outline: the first outline of a fill, else the child itself.
inline const uint8_t* OutlineOf(const uint8_t* child) {
  return RecordKind(child) == 10 ? FillOutlineAt(child, 0) : child;
}

// The store's geometry bounds of a record.
inline FDMRECT OutlineBounds(HFDM store, const uint8_t* record) {
  uint8_t b[FDM_BOUNDS_BYTES] = {};
  EXPECT_TRUE(FdmGetFigureBounds(store, record, b, 0));
  return {shared::ReadI32LE(b + FDM_BOUNDS_LEFT), shared::ReadI32LE(b + FDM_BOUNDS_TOP),
          shared::ReadI32LE(b + FDM_BOUNDS_RIGHT), shared::ReadI32LE(b + FDM_BOUNDS_BOTTOM)};
}

// The bounding rectangle a composite keeps in its head.
inline FDMRECT CompositeFrame(const uint8_t* composite) {
  const uint8_t* b = composite + figures::kCompositeBoundsAt;
  return {shared::ReadI32LE(b), shared::ReadI32LE(b + 4), shared::ReadI32LE(b + 8),
          shared::ReadI32LE(b + 12)};
}

// The i32 words of block 5, by byte offset.
class BlockWords {
 public:
  BlockWords(HFDM store, const uint8_t* record) : bytes_(ParameterBlockOf(store, record)) {}
  size_t Size() const { return bytes_.size(); }
  uint16_t Kind() const { return bytes_.size() >= 2 ? shared::ReadU16LE(bytes_.data()) : 0; }
  int32_t At(size_t offset) const {
    return offset + 4 <= bytes_.size() ? shared::ReadI32LE(bytes_.data() + offset) : 0;
  }
  FDMPOINT PointAt(size_t offset) const { return {At(offset), At(offset + 4)}; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace figtest
