#include "PatternEditControls.h"

#include <algorithm>

#include "SharedGciContext.h"
#include "win/Paint.h"

namespace {

bool IsPatternSize(LONG size) { return size >= 8 && size <= 32 && size % 8 == 0; }

CBxSharedGciContext& LineStyleContext() {
  static CBxSharedGciContext shared;
  return shared;
}

}  // namespace

bool BxBitPattern::Bit(LONG x, LONG y) const {
  if (bits.empty() || x < 0 || y < 0 || x >= size || y >= size) return false;
  return bits[static_cast<size_t>(y * size + x)] != 0;
}

// ---- the hatching-pattern view ----

std::span<const BWHatchingPatternView10::Entry> BWHatchingPatternView10::Numbers() {
  using C = BWHatchingPatternView10;
  static const Entry numbers[] = {
      {2, nullptr, nullptr, &C::CallShowPattern},
  };
  return numbers;
}

void BWHatchingPatternView10::SetDisplayValue(LONG value) {
  if (value == displayValue_) return;
  displayValue_ = value;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

HRESULT BWHatchingPatternView10::CallShowPattern(const std::vector<VARIANT>& args, VARIANT*) {
  const auto* given = args.empty() ? nullptr : BxVariantObject<BxBitPattern>(args[0]);
  if (!given) return E_INVALIDARG;
  if (*given == pattern_) return S_OK;
  pattern_ = *given;
  if (GetSafeHwnd()) Invalidate(FALSE);
  return S_OK;
}

// ---- the hatching-pattern editor ----

std::span<const BWHatchingPatternEdit10::Entry> BWHatchingPatternEdit10::Numbers() {
  using C = BWHatchingPatternEdit10;
  static const Entry numbers[] = {
      {1, &C::GetSize, &C::PutSize},
      {3, nullptr, nullptr, &C::CallClear},
      {4, nullptr, nullptr, &C::CallInvert},
      {5, nullptr, nullptr, &C::CallRotate},
      {6, nullptr, nullptr, &C::CallTakePattern},
  };
  return numbers;
}

void BWHatchingPatternEdit10::BitsChanged(bool relayout) {
  if (GetSafeHwnd()) Invalidate(relayout);
  StockPart().FireEvent(1, PTS_NONE);
}

HRESULT BWHatchingPatternEdit10::GetSize(VARIANT* value) {
  *value = BxLongVariant(pattern_.size);
  return S_OK;
}

HRESULT BWHatchingPatternEdit10::PutSize(const VARIANT& value) {
  const LONG size = BxVariantLong(value);
  if (!IsPatternSize(size) || size == pattern_.size) return S_OK;
  // The bits are stretched to the new size, each new bit taking the old
  // bit it falls on.
  BxBitPattern scaled;
  scaled.size = size;
  if (!pattern_.bits.empty()) {
    scaled.bits.resize(static_cast<size_t>(size * size));
    for (LONG y = 0; y < size; ++y) {
      for (LONG x = 0; x < size; ++x) {
        scaled.bits[static_cast<size_t>(y * size + x)] =
            pattern_.Bit(x * pattern_.size / size, y * pattern_.size / size) ? 1 : 0;
      }
    }
  }
  pattern_ = std::move(scaled);
  BitsChanged(true);
  return S_OK;
}

HRESULT BWHatchingPatternEdit10::CallClear(const std::vector<VARIANT>&, VARIANT*) {
  pattern_.bits.clear();
  BitsChanged(false);
  return S_OK;
}

HRESULT BWHatchingPatternEdit10::CallInvert(const std::vector<VARIANT>&, VARIANT*) {
  if (pattern_.bits.empty())
    pattern_.bits.assign(static_cast<size_t>(pattern_.size * pattern_.size), 0);
  for (uint8_t& bit : pattern_.bits) bit = bit ? 0 : 1;
  BitsChanged(false);
  return S_OK;
}

HRESULT BWHatchingPatternEdit10::CallRotate(const std::vector<VARIANT>&, VARIANT*) {
  const auto& bits = pattern_.bits;
  const bool uniform = bits.empty() || std::all_of(bits.begin(), bits.end(),
                                                   [&](uint8_t b) { return !b == !bits[0]; });
  if (uniform) return S_OK;
  const LONG n = pattern_.size;
  std::vector<uint8_t> turned(bits.size());
  for (LONG y = 0; y < n; ++y) {
    for (LONG x = 0; x < n; ++x) {
      turned[static_cast<size_t>(y * n + x)] = pattern_.Bit(y, n - 1 - x) ? 1 : 0;
    }
  }
  pattern_.bits = std::move(turned);
  BitsChanged(false);
  return S_OK;
}

HRESULT BWHatchingPatternEdit10::CallTakePattern(const std::vector<VARIANT>& args, VARIANT*) {
  const auto* given = args.empty() ? nullptr : BxVariantObject<BxBitPattern>(args[0]);
  if (!given || !IsPatternSize(given->size) ||
      (!given->bits.empty() &&
       given->bits.size() != static_cast<size_t>(given->size * given->size))) {
    return E_INVALIDARG;
  }
  const bool resized = given->size != pattern_.size;
  pattern_ = *given;
  BitsChanged(resized);
  return S_OK;
}

// ---- the line-style editor ----

BWLineStyleEdit10::BWLineStyleEdit10() { LineStyleContext().Enter(); }

BWLineStyleEdit10::~BWLineStyleEdit10() { LineStyleContext().Leave(); }

HGCI BWLineStyleEdit10::SharedContext() { return LineStyleContext().Context(); }

std::span<const BWLineStyleEdit10::Entry> BWLineStyleEdit10::Numbers() {
  using C = BWLineStyleEdit10;
  static const Entry numbers[] = {
      {1, &C::GetLength, &C::PutLength},
      {3, nullptr, nullptr, &C::CallClear},
      {4, nullptr, nullptr, &C::CallInvert},
  };
  return numbers;
}

DWORD BWLineStyleEdit10::Mask() const {
  return length_ >= kMaxDots ? 0xFFFFFFFFu : ((1u << length_) - 1u);
}

void BWLineStyleEdit10::SetDots(DWORD dots, LONG position) {
  dots_ = dots & Mask();
  position_ = std::clamp<LONG>(position, 0, length_ - 1);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void BWLineStyleEdit10::DotsChanged() {
  if (GetSafeHwnd()) Invalidate(FALSE);
  StockPart().FireEvent(2, PTS_NONE);
}

HRESULT BWLineStyleEdit10::GetLength(VARIANT* value) {
  *value = BxLongVariant(length_);
  return S_OK;
}

HRESULT BWLineStyleEdit10::PutLength(const VARIANT& value) {
  const LONG length = BxVariantLong(value);
  if (length < 1 || length > kMaxDots || length == length_) return S_OK;
  length_ = length;
  if (length_ <= position_) position_ = 0;
  dots_ &= Mask();
  DotsChanged();
  return S_OK;
}

HRESULT BWLineStyleEdit10::CallClear(const std::vector<VARIANT>&, VARIANT* result) {
  dots_ = 0;
  DotsChanged();
  *result = BxLongVariant(1);
  return S_OK;
}

HRESULT BWLineStyleEdit10::CallInvert(const std::vector<VARIANT>&, VARIANT* result) {
  dots_ = ~dots_ & Mask();
  DotsChanged();
  *result = BxLongVariant(1);
  return S_OK;
}
