// Types of the figure store's interface.
#pragma once

#include <cstdint>

struct FdmStore;
using HFDM = FdmStore*;

// The four movable-memory block handles of a page set; the same 16 bytes as
// the component's page-set record.
struct FDMPAGESET {
  uint32_t blocks[4];
};

struct FDMPOINT {
  int32_t x;
  int32_t y;
};

struct FDMRECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// The store's matrix record: the affine rows (a point (x, y) becomes
// (m00 x + m01 y + m02, m10 x + m11 y + m12)), then the scale factors and the
// rotation in degrees that the matrix stands for, carried for the records
// (reference figures) that keep their own scale and angle.
struct FDMMATRIX {
  double m00, m01, m02;
  double m10, m11, m12;
  double scaleX, scaleY, rotation;
};
static_assert(sizeof(FDMMATRIX) == 9 * sizeof(double));

// Store angles are in 1/64 degree, a full turn is 23040; sines and cosines
// are 2.14 fixed point.
inline constexpr int32_t FDM_FULL_TURN = 23040;
inline constexpr int32_t FDM_TRIG_ONE = 16384;
