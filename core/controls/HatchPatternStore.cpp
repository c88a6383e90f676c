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

int32_t FindHatchPattern(const HatchPatternStore& store, const HatchPatternTexts& texts) {
  for (size_t i = 0; i < store.Count(); ++i) {
    bool equal = true;
    for (size_t size = 0; size < kHatchPatternSizes && equal; ++size) {
      equal =
          HatchPatternRowsText(store.Entry(i), static_cast<HatchPatternSize>(size)) == texts[size];
    }
    if (equal) return static_cast<int32_t>(i);
  }
  return -1;
}

void AddHatchPattern(HatchPatternStore& store, const HatchPatternTexts& texts) {
  HatchPatternEntry& entry = store.NewEntry();
  for (size_t size = 0; size < kHatchPatternSizes; ++size) {
    const std::u16string& text = texts[size];
    if (text.empty()) continue;
    const auto patternSize = static_cast<HatchPatternSize>(size);
    const size_t rowBytes = kHatchPatternSide[size] / kHatchBitsPerByte;
    std::vector<uint8_t> bytes(HatchPatternBytes(patternSize));
    // Two digits a byte, one separator skipped after each row; a text too
    // short leaves the rest of the bytes 0.
    size_t at = 0;
    for (size_t i = 0; i < bytes.size() && at < text.size(); ++i) {
      if (i != 0 && i % rowBytes == 0) ++at;
      uint8_t value = 0;
      for (int digit = 0; digit < 2 && at < text.size(); ++digit, ++at) {
        const char16_t c = text[at];
        const int nibble = c >= u'0' && c <= u'9'   ? c - u'0'
                           : c >= u'A' && c <= u'F' ? c - u'A' + 10
                           : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                    : 0;
        value = static_cast<uint8_t>(value << 4 | nibble);
      }
      bytes[i] = value;
    }
    entry.SetFromBytes(patternSize, bytes);
  }
}

AttributePatternStore& GetAttributePatternStore() {
  static AttributePatternStore store;
  return store;
}

}  // namespace core
