/*
 * Converts integer measures by computing in double and rounding once at the end, with halves going
 * away from zero.
 */
#include "UnitConversions.h"

#include <cmath>

#include "DocumentError.h"

namespace {

// Each conversion multiplies before it divides, so that an exact half stays
// exact for the rounding.
constexpr double kInternalUnits = 6502.0;
constexpr double kTenthPoints = 4608.0;
constexpr double kFixedOne = 1024.0;
constexpr double kPercentOne = 100.0;
constexpr double kRadiansPerStoreUnit = 0.000272707695624114;

int32_t RoundedInt(double value) { return static_cast<int32_t>(std::round(value)); }

}  // namespace

int32_t RoundToInt32(double value) {
  // The range test is negated so that NaN, which fails both comparisons, raises the error too.
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
    ThrowDocumentError(kValueOutOfRangeError);
  }
  return RoundedInt(value);
}

int32_t TenthPointToInternal(int32_t tenths) {
  return RoundedInt(tenths * kInternalUnits / kTenthPoints);
}
int32_t InternalToTenthPoint(int32_t internal) {
  return RoundedInt(internal * kTenthPoints / kInternalUnits);
}
int32_t PercentToFixed1024(int32_t percent) {
  // 33 percent gives 337.92, kept as 338; back again, 338 gives 33.008 and so 33.
  return RoundedInt(percent * kFixedOne / kPercentOne);
}
int32_t Fixed1024ToPercent(int32_t fixed) { return RoundedInt(fixed * kPercentOne / kFixedOne); }

double AngleToRadians(uint16_t angle) { return angle * kRadiansPerStoreUnit; }
