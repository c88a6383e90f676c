// CUserPattern: the user-drawn pattern of a fill: four square bitmaps of 8,
// 16, 24 and 32 pixels a side, one bit a pixel, rows of width / 8 bytes with
// the leftmost pixels in the most significant bit of a row's first byte.
// A presence flag per size tells which bitmaps are defined; a new pattern
// has all bitmaps clear and none defined.
//
// Macros read and write each bitmap as rows of hexadecimal digits joined by
// commas ("FF,81,81,81,81,81,81,FF"); an empty text marks the bitmap as not
// defined and keeps its bytes. A text shorter than the full form of its
// size is refused with the invalid-value error, storing nothing.
#pragma once

#include <cstdint>
#include <span>

#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class IAttributeDocument;

inline constexpr IID IID_IUserPattern = com::MakeGuid("205228EF-F42D-11D3-BBF9-00E0290F0CA4");

class CUserPattern : public CCmdTarget {
  DECLARE_DYNCREATE(CUserPattern)

 public:
  // The four sizes in pixels, in the order of the presence flags (bit 0 the
  // 8-pixel bitmap ... bit 3 the 32-pixel one).
  static constexpr int kSizes[] = {8, 16, 24, 32};
  static constexpr int kSizeCount = 4;

  CUserPattern();
  ~CUserPattern() override;

  IAttributeDocument* m_pDocument = nullptr;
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

  // Pattern8 ... Pattern32 by name, for the bitmap of a size index.
  template <int SizeIndex>
  void GetPatternText(shared::ArgFrame* frame, shared::ScriptValue* result);
  template <int SizeIndex>
  void SetPatternText(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};
