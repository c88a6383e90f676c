// The values text-frame decorations are drawn with, shared by the store's
// drawing of a closed frame and the editor's drawing of an open one: pen
// widths by line style, the italic slant factors that widen boxes, the
// strike-through and column-rule styles, and the tiles of the shadings.
#pragma once

#include <cstdint>

// The pen width of a decoration line style in document units (1/40 mm):
// 9, 18, 26, 35 or 53; 0 for style 0 and styles above 15 (no line).
constexpr int FdmDecorationPenUnits(int style) {
  switch (style) {
    case 1:
    case 4:
    case 8:
    case 10:
      return 9;
    case 2:
    case 5:
    case 9:
    case 11:
      return 18;
    case 3:
    case 6:
      return 26;
    case 7:
    case 12:
    case 13:
    case 15:
      return 35;
    case 14:
      return 53;
    default:
      return 0;
  }
}

// How far an italic character leans out of its box, in 1/16384 of its
// height, indexed by (italic value - 1) / 2.
inline constexpr int FDM_ITALIC_FACTOR_SHIFT = 14;
inline constexpr int16_t kFdmItalicFactors[8] = {4730, 2982, 1445, 0, 1445, 2982, 4730, 0};

// The width an italic value adds at one end of a box of the given height.
constexpr int64_t FdmItalicWidening(int64_t height, int italic) {
  if (italic < 1) return 0;
  return (height * kFdmItalicFactors[((italic - 1) / 2) & 7]) >> FDM_ITALIC_FACTOR_SHIFT;
}

// Line styles of the strike-through kinds 0-3 and of the column-rule kinds
// 0-7.
inline constexpr int kFdmStrikeStyles[4] = {255, 1, 2, 7};
inline constexpr int kFdmRuleStyles[8] = {0, 1, 2, 5, 9, 7, 12, 15};

// The 8 rows of the tile shading value 1-7 is drawn with (bit 7 the
// leftmost dot, a set dot painted); null for other values.
const uint8_t* FdmShadingRows(int shading);
