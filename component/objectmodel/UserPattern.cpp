/*
 * Keeps a pattern in four bitmaps of different sizes and reaches them through one lookup by size
 * index, on which copying and comparing are built.
 */
#include "UserPattern.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CUserPattern, CCmdTarget)

CUserPattern::CUserPattern() = default;
CUserPattern::~CUserPattern() = default;

std::span<uint8_t> CUserPattern::Bitmap(int sizeIndex) {
  switch (sizeIndex) {
    case 0:
      return m_pattern8;
    case 1:
      return m_pattern16;
    case 2:
      return m_pattern24;
    case 3:
      return m_pattern32;
    default:
      return {};
  }
}

std::span<const uint8_t> CUserPattern::Bitmap(int sizeIndex) const {
  // The cast lets both overloads share one switch; the result converts back to a read-only span.
  return const_cast<CUserPattern*>(this)->Bitmap(sizeIndex);
}

int CUserPattern::SizeIndexOf(int width) {
  const auto* found = std::find(std::begin(kSizes), std::end(kSizes), width);
  // The offset from the first size is the index, so a width of 24 gives 2.
  return found == std::end(kSizes) ? -1 : static_cast<int>(found - std::begin(kSizes));
}

void CUserPattern::CopyFrom(const CUserPattern& other) {
  m_flags = other.m_flags;
  // Both spans come from the same size index, so their lengths match.
  for (int i = 0; i < kSizeCount; ++i) std::ranges::copy(other.Bitmap(i), Bitmap(i).begin());
}

bool CUserPattern::Equals(const CUserPattern& other) const {
  for (int i = 0; i < kSizeCount; ++i) {
    if (!std::ranges::equal(Bitmap(i), other.Bitmap(i))) return false;
  }
  return true;
}
