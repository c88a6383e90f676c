// CUserPattern: the user-drawn pattern of a fill: four square bitmaps of 8,
// 16, 24 and 32 pixels a side, one bit a pixel, rows of width / 8 bytes with
// the leftmost pixels in the most significant bit of a row's first byte.
// A presence flag per size tells which bitmaps are defined; a new pattern
// has all bitmaps clear and none defined.
#pragma once

#include <cstdint>
#include <span>

#include "zidu/CmdTarget.h"

class CDravDoc;

class CUserPattern : public CCmdTarget {
  DECLARE_DYNCREATE(CUserPattern)

 public:
  // The four sizes in pixels, in the order of the presence flags (bit 0 the
  // 8-pixel bitmap ... bit 3 the 32-pixel one).
  static constexpr int kSizes[] = {8, 16, 24, 32};
  static constexpr int kSizeCount = 4;

  CUserPattern();
  ~CUserPattern() override;

  CDravDoc* m_pDocument = nullptr;
  uint8_t m_pattern8[8] = {};
  uint8_t m_pattern16[32] = {};
  uint8_t m_pattern24[72] = {};
  uint8_t m_pattern32[128] = {};
  uint16_t m_flags = 0;

  // The bitmap of size index 0-3 (8, 16, 24, 32 pixels); empty for another
  // index.
  std::span<uint8_t> Bitmap(int sizeIndex);
  std::span<const uint8_t> Bitmap(int sizeIndex) const;
  // The size index of a width in pixels; -1 for a width that is none of the
  // four.
  static int SizeIndexOf(int width);

  // Flags and all four bitmaps.
  void CopyFrom(const CUserPattern& other);
  // All four bitmaps equal; the flags are not compared.
  bool Equals(const CUserPattern& other) const;
};
