// Value types of the geometry routines.
//
// Rounding: a value said to be rounded is rounded half away from zero; a
// value said to be truncated is truncated toward zero.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/DoublePoint.h"

// Points in DocumentUnit are the store's points.
using GeoPoint = FDMPOINT;

// The line a x + b y + c = 0.
struct LineCoeffs {
  double a;
  double b;
  double c;
};

// found is 1 (or 2 for two tangent points) or 0.
struct IntersectionResult {
  uint16_t found;
  int32_t x;
  int32_t y;
};

struct TangentResult {
  uint16_t found;
  int32_t x1, y1, x2, y2;
};

namespace geometry {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kInverseTrigOne = 6.103515625e-05;  // 1 / 16384
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
inline constexpr double kDegreesPerRadian = 57.29577951308232;

inline bool SamePoint(GeoPoint a, GeoPoint b) { return a.x == b.x && a.y == b.y; }

inline double RoundHalfAway(double v) { return v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5); }

// For routines that report no failure: a result past the i32 range is held
// at its nearest end (the direction of a far point survives); NaN gives 0.
inline int32_t SaturatedInt32(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}));
}

}  // namespace geometry
