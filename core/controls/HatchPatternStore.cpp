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

std::u16string HatchPatternRowsText(const HatchPatternEntry& entry, HatchPatternSize size) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::vector<uint8_t> bytes(HatchPatternBytes(size));
  if (!entry.CopyOut(size, bytes)) return {};
  const size_t rowBytes = kHatchPatternSide[HatchIndex(size)] / kHatchBitsPerByte;
  std::u16string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0 && i % rowBytes == 0) text += u',';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

AttributePatternStore& GetAttributePatternStore() {
  static AttributePatternStore store;
  return store;
}

}  // namespace core
