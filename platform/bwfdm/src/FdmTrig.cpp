/*
 * Integer trigonometry and roots: angles count FDM_FULL_TURN units to a turn, and ratios are fixed
 * point with FDM_TRIG_ONE for 1. Values pass through floating point and are rounded to the nearest
 * unit, while roots are corrected in integers.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FdmShapes.h"
#include "bwfdm/FdmGeometry.h"

namespace {

int RoundedUnits(double radians) {
  return static_cast<int>(std::lround(radians / fdm::kRadiansPerUnit));
}

int Fixed(double value) { return static_cast<int>(std::lround(value * FDM_TRIG_ONE)); }

// Held to -1 to 1, outside which asin and acos give NaN.
double Ratio(int ratio) {
  return std::clamp(ratio, -FDM_TRIG_ONE, FDM_TRIG_ONE) / double(FDM_TRIG_ONE);
}

}  // namespace

// The remainder takes the sign of the angle, so -1 needs a turn added to become FDM_FULL_TURN - 1.
int FdmNormalizeAngle(int angle) {
  int a = angle % FDM_FULL_TURN;
  return a < 0 ? a + FDM_FULL_TURN : a;
}

// The sine is taken of the reduced angle so that exact multiples of a
// quarter turn give exact values.
int FdmSin(int angle) {
  int a = FdmNormalizeAngle(angle);
  constexpr int kQuarter = FDM_FULL_TURN / 4;
  if (a % kQuarter == 0) {
    static constexpr int kAxis[] = {0, FDM_TRIG_ONE, 0, -FDM_TRIG_ONE};
    return kAxis[a / kQuarter];
  }
  return Fixed(std::sin(a * fdm::kRadiansPerUnit));
}

// Reducing the angle first keeps the added quarter turn from overflowing.
int FdmCos(int angle) { return FdmSin(FdmNormalizeAngle(angle) + FDM_FULL_TURN / 4); }

int FdmVectorAngle(const FDMPOINT* from, const FDMPOINT* to) {
  // Subtracting as doubles avoids overflow between far points.
  double dx = double(to->x) - from->x;
  double dy = double(to->y) - from->y;
  if (dx == 0 && dy == 0) return 0;
  return FdmNormalizeAngle(RoundedUnits(std::atan2(dy, dx)));
}

// Rounds to nearest: (2, 2) gives sum 8 and root 2, and 8 > 6 makes it 3. The sum is at most 2^63,
// which fits.
int FdmVectorLength(int dx, int dy) {
  uint64_t sum = uint64_t(std::llabs(dx)) * uint64_t(std::llabs(dx)) +
                 uint64_t(std::llabs(dy)) * uint64_t(std::llabs(dy));
  uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<long double>(sum)));
  while (root * root > sum) --root;
  while ((root + 1) * (root + 1) <= sum) ++root;
  // sqrt(sum) >= root + 1/2 exactly when sum > root² + root.
  uint64_t length = sum > root * root + root ? root + 1 : root;
  return static_cast<int>(std::min<uint64_t>(length, INT32_MAX));
}

int FdmAtan(int ratio) { return RoundedUnits(std::atan(ratio / double(FDM_TRIG_ONE))); }
int FdmAsin(int ratio) { return RoundedUnits(std::asin(Ratio(ratio))); }
int FdmAcos(int ratio) { return RoundedUnits(std::acos(Ratio(ratio))); }

// Rounds down, so 8 gives 2.
uint32_t FdmSqrt(uint32_t value) {
  uint64_t root = static_cast<uint64_t>(std::sqrt(double(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return static_cast<uint32_t>(root);
}
