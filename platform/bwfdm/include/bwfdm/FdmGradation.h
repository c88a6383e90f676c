// The codes of gradation fills, shared by the store's drawing and by the
// programs that write fills.
#pragma once

#include <cstdint>

// The code byte a gradation fill keeps for its type.
inline constexpr uint8_t FDM_GRADATION_LINEAR = 34;     // type 1
inline constexpr uint8_t FDM_GRADATION_ROUND = 40;      // types 2 (circle) and 4 (ellipse)
inline constexpr uint8_t FDM_GRADATION_BOX = 42;        // type 3
inline constexpr uint8_t FDM_GRADATION_RECTANGLE = 36;  // type 5

// A fill written before gradations had a block of their own keeps only an
// old code, which stands for a type, a centre (percent of the fill's
// bounding rectangle from its top-left corner) and an angle (degrees,
// counter-clockwise on the page).
struct FDMOLDGRADATION {
  uint8_t code;
  int type;
  int centerX;
  int centerY;
  int angle;
};

inline constexpr FDMOLDGRADATION FDM_OLD_GRADATIONS[] = {
    {0x82, 1, 0, 0, 270},  {0x84, 1, 0, 0, 315},  {0x86, 1, 0, 100, 45},
    {0x88, 1, 50, 50, 0},  {0x8A, 1, 50, 50, 90}, {0x8C, 1, 50, 50, 135},
    {0x8E, 1, 50, 50, 45}, {0x90, 5, 50, 50, 0},  {0xC0, 4, 50, 50, 0},
};

// What an old code means; a code outside the table is a linear gradation
// from the top-left corner at angle 0.
constexpr FDMOLDGRADATION FdmOldGradationOfCode(uint8_t code) {
  for (const FDMOLDGRADATION& old : FDM_OLD_GRADATIONS) {
    if (old.code == code) return old;
  }
  return {code, 1, 0, 0, 0};
}
