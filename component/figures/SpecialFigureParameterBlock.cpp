/*
 * Keeps a special figure's parameters as the raw little-endian bytes that go to and from the
 * store, so each getter decodes and each setter encodes in place. All field access ends in the
 * bounds-checked I32At, F64At and their setters, while the handle calls also check against the
 * block's length. Read replaces bytes and length together, and Write sends just the first length_
 * bytes.
 */
#include "figures/SpecialFigureParameterBlock.h"

#include <algorithm>

#include "figures/CompositeRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace figures {

SpecialFigureParameterBlock::SpecialFigureParameterBlock(int length)
    : length_(std::clamp(length, kHandlesAt, kMaxBytes)) {
  // The zeroed bytes already put corner A at (0, 0); B has to be written so that a new block spans
  // its whole frame.
  SetCornerB({kRatioOne, kRatioOne});
}

bool SpecialFigureParameterBlock::Read(HFDM store, const uint8_t* record) {
  std::array<uint8_t, kMaxBytes> bytes{};
  // The store fills a local buffer, so a missing or short block cannot disturb the values held so
  // far.
  const int length = FdmGetFigureData(store, record, kParametersKey, bytes.data(), kMaxBytes);
  if (length < kHandlesAt) return false;
  bytes_ = bytes;
  length_ = std::min(length, kMaxBytes);
  return true;
}

bool SpecialFigureParameterBlock::Write(HFDM store, uint8_t* record) const {
  return FdmSetFigureData(store, record, kParametersKey, bytes_.data(), length_) != 0;
}

uint16_t SpecialFigureParameterBlock::Kind() const {
  return shared::ReadU16LE(bytes_.data() + kKindAt);
}

void SpecialFigureParameterBlock::SetKind(uint16_t kind) {
  shared::PutU16LE(bytes_.data() + kKindAt, kind);
}

// The range test comes first, so a wild count never reaches the multiplication. A block of 56
// bytes admits three handles, as 32 + 8 * 3 = 56.
bool SpecialFigureParameterBlock::HasValidHandles() const {
  const int32_t n = HandleCount();
  return n >= 0 && n <= kMaxHandles && kHandlesAt + kHandleBytes * n <= length_;
}

bool SpecialFigureParameterBlock::SetHandleCount(int n) {
  if (n < 0 || n > kMaxHandles || kHandlesAt + kHandleBytes * n > length_) return false;
  SetI32At(kHandleCountAt, n);
  return true;
}

// Leaves the handle count alone; SetHandleCount in turn writes no offsets, so a new handle needs
// both calls.
bool SpecialFigureParameterBlock::SetHandle(int i, FDMPOINT offset) {
  if (i < 0 || i >= kMaxHandles || kHandlesAt + kHandleBytes * (i + 1) > length_) return false;
  SetPointAt(kHandlesAt + kHandleBytes * i, offset);
  return true;
}

// The bound is the 192-byte buffer and not length_. A field set beyond length_ can be read back
// here but is not part of what Write stores.
int32_t SpecialFigureParameterBlock::I32At(int offset) const {
  if (offset < 0 || offset + 4 > kMaxBytes) return 0;
  return shared::ReadI32LE(bytes_.data() + offset);
}

void SpecialFigureParameterBlock::SetI32At(int offset, int32_t value) {
  if (offset < 0 || offset + 4 > kMaxBytes) return;
  shared::PutI32LE(bytes_.data() + offset, value);
}

double SpecialFigureParameterBlock::F64At(int offset) const {
  if (offset < 0 || offset + 8 > kMaxBytes) return 0;
  return shared::ReadF64LE(bytes_.data() + offset);
}

void SpecialFigureParameterBlock::SetF64At(int offset, double value) {
  if (offset < 0 || offset + 8 > kMaxBytes) return;
  shared::PutF64LE(bytes_.data() + offset, value);
}

FDMPOINT SpecialFigureParameterBlock::PointAt(int offset) const {
  return {I32At(offset), I32At(offset + 4)};
}

// Values outside the frame are pulled to its edge, so -5 reads as 0 and 12000 as 10000; the stored
// bytes stay unchanged.
FDMPOINT SpecialFigureParameterBlock::CornerAt(int offset) const {
  const FDMPOINT corner = PointAt(offset);
  return {std::clamp(corner.x, 0, kRatioOne), std::clamp(corner.y, 0, kRatioOne)};
}

void SpecialFigureParameterBlock::SetPointAt(int offset, FDMPOINT point) {
  SetI32At(offset, point.x);
  SetI32At(offset + 4, point.y);
}

}  // namespace figures
