#include "HatchPatternStore.h"

#include <algorithm>

namespace core {

namespace {

constexpr size_t kHatchPatternSide[kHatchPatternSizes] = {8, 16, 24, 32};
constexpr size_t kHatchBitsPerByte = 8;

size_t HatchIndex(HatchPatternSize size) { return static_cast<size_t>(size); }

}  // namespace

size_t HatchPatternBytes(HatchPatternSize size) {
  const size_t side = kHatchPatternSide[HatchIndex(size)];
  return side * side / kHatchBitsPerByte;
}

bool HatchPatternEntry::IsSet(HatchPatternSize size) const {
  return patterns_[HatchIndex(size)].has_value();
}

bool HatchPatternEntry::CopyOut(HatchPatternSize size, std::span<uint8_t> out) const {
  const auto& pattern = patterns_[HatchIndex(size)];
  if (!pattern || out.size() < pattern->size()) return false;
  std::copy(pattern->begin(), pattern->end(), out.begin());
  return true;
}

bool HatchPatternEntry::SetFromBytes(HatchPatternSize size, std::span<const uint8_t> bytes) {
  const size_t count = HatchPatternBytes(size);
  if (bytes.size() < count) return false;
  patterns_[HatchIndex(size)].emplace(bytes.begin(), bytes.begin() + count);
  return true;
}

void HatchPatternEntry::Clear(HatchPatternSize size) { patterns_[HatchIndex(size)].reset(); }

HatchPatternEntry& HatchPatternStore::NewEntry() {
  entries_.push_back(std::make_unique<HatchPatternEntry>());
  return *entries_.back();
}

AttributePatternStore& GetAttributePatternStore() {
  static AttributePatternStore store;
  return store;
}

}  // namespace core
