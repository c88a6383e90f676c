/*
 * Converts lengths, percentages and angles from one unit to another and back. The size and percent
 * conversions and the ones that give internal angles round half away from zero, the angle ones
 * through RoundToInt32, which raises an error where a cast would leave the range. HIMETRIC lengths
 * add a half and truncate instead. Document units reach pixels by way of HIMETRIC, with the
 * screen's resolution asked anew on each call, so nothing is kept between calls.
 */
#include "shell/services/UnitConversions.h"

#include <algorithm>
#include <cmath>

#include "shell/services/DocumentError.h"
#include "win/Gdi.h"
#include "win/Paint.h"

namespace {

// Each conversion multiplies before it divides, so that an exact half stays
// exact for the rounding.
constexpr double kInternalUnits = 6502.0;
constexpr double kTenthPoints = 4608.0;
constexpr double kFixedOne = 1024.0;
constexpr double kPercentOne = 100.0;
// pi / (64 x 180), the reciprocal of kStoreUnitsPerRadian: 11520 units, half a turn, give about
// 3.14159.
constexpr double kRadiansPerStoreUnit = 0.000272707695624114;

constexpr double kStoreUnitsPerDegree = 64.0;
constexpr double kStoreUnitsPerRadian = 3666.9298888372687;  // 180 x 64 / pi
constexpr double kDegreesPerTurnHundredth = 3.6;
constexpr double kTurnHundredthsPerDegree = 0.2777777777777778;

int32_t RoundedInt(double value) { return static_cast<int32_t>(std::round(value)); }

}  // namespace

// Rounded first, so that a value just outside the range that rounds into
// it is taken.
int32_t RoundToInt32(double value) {
  const double rounded = std::round(value);
  // Written as a negated test so that NaN, which fails both comparisons, raises the error too.
  // 2147483647.4 rounds into the range and passes; 2147483647.5 rounds to 2147483648 and raises.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
    ThrowDocumentError(kValueOutOfRangeError);
  }
  return static_cast<int32_t>(rounded);
}

int32_t TenthPointToInternal(int32_t tenths) {
  // 100 tenths: 650200 / 4608 = 141.1, so 141; the way back gives 99.9, rounded to 100.
  return RoundedInt(tenths * kInternalUnits / kTenthPoints);
}
int32_t InternalToTenthPoint(int32_t internal) {
  return RoundedInt(internal * kTenthPoints / kInternalUnits);
}
int32_t PercentToFixed1024(int32_t percent) {
  return RoundedInt(percent * kFixedOne / kPercentOne);
}
int32_t Fixed1024ToPercent(int32_t fixed) { return RoundedInt(fixed * kPercentOne / kFixedOne); }

double AngleToRadians(uint16_t angle) { return angle * kRadiansPerStoreUnit; }

int32_t DegreesToInternal(double degrees) { return RoundToInt32(degrees * kStoreUnitsPerDegree); }
double InternalToDegrees(int32_t internal) { return internal / kStoreUnitsPerDegree; }
int32_t RadiansToInternal(double radians) { return RoundToInt32(radians * kStoreUnitsPerRadian); }
double InternalToRadians(int32_t internal) { return internal * kRadiansPerStoreUnit; }
int32_t TurnHundredthsToInternal(double hundredths) {
  // 25 hundredths are a quarter turn: 25 x 3.6 x 64 = 5760, the same as 90 degrees.
  return RoundToInt32(hundredths * kDegreesPerTurnHundredth * kStoreUnitsPerDegree);
}
double InternalToTurnHundredths(int32_t internal) {
  return internal / kStoreUnitsPerDegree * kTurnHundredthsPerDegree;
}

int32_t UserAngleToInternal(double angle, int32_t angleUnit) {
  switch (angleUnit) {
    case kAngleUnitDegrees:
      return DegreesToInternal(angle);
    case kAngleUnitRadians:
      return RadiansToInternal(angle);
    default:
      return TurnHundredthsToInternal(angle);
  }
}

double InternalToUserAngle(int32_t internal, int32_t angleUnit) {
  switch (angleUnit) {
    case kAngleUnitDegrees:
      return InternalToDegrees(internal);
    case kAngleUnitRadians:
      return InternalToRadians(internal);
    default:
      return InternalToTurnHundredths(internal);
  }
}

bool IsInt16Range(int32_t value) { return value >= INT16_MIN && value <= INT16_MAX; }
int16_t ClampToInt16(int32_t value) {
  // Clamped before the cast: 40000 becomes 32767, where a bare cast would wrap to -25536.
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

namespace {

constexpr double kHimetricPerDocUnit = 2.5;
constexpr double kDocUnitsPerHimetric = 0.4;
constexpr double kTruncatedHalf = 0.5;
constexpr int64_t kHimetricPerInch = 2540;
constexpr int kDefaultScreenDpi = 96;

// The screen's pixels per inch on each axis.
SIZE ScreenDpi() {
  // A null window asks for the device context of the whole screen, which has to be released again
  // below.
  HDC screen = GetDC(nullptr);
  const SIZE dpi{screen ? GetDeviceCaps(screen, LOGPIXELSX) : kDefaultScreenDpi,
                 screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDefaultScreenDpi};
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

// Lengths come from stored extents too: a product past the 32-bit range is
// held at its end rather than cast out of range (x 0.4 always fits).
int32_t DocToHimetric(int32_t length) {
  // Adding 0.5 before truncating sends halves upward on both sides of zero: 3 gives 7.5 + 0.5 = 8,
  // and -3 gives -7.5 + 0.5 = -7.
  return static_cast<int32_t>(std::clamp(length * kHimetricPerDocUnit + kTruncatedHalf,
                                         double{INT32_MIN}, double{INT32_MAX}));
}

int32_t HimetricToDoc(int32_t length) {
  return static_cast<int32_t>(length * kDocUnitsPerHimetric + kTruncatedHalf);
}

SIZE HimetricToScreenPixels(SIZE himetric) {
  const SIZE dpi = ScreenDpi();
  auto convert = [](LONG length, LONG perInch) {
    // The product is taken in 64 bits, since a long length times the resolution can pass 32. At 96
    // per inch 1000 gives (96000 + 1270) / 2540 = 38.
    return static_cast<LONG>((int64_t{length} * perInch + kHimetricPerInch / 2) / kHimetricPerInch);
  };
  return SIZE{convert(himetric.cx, dpi.cx), convert(himetric.cy, dpi.cy)};
}

SIZE DocToScreenPixels(SIZE length) {
  return HimetricToScreenPixels(SIZE{DocToHimetric(length.cx), DocToHimetric(length.cy)});
}

SIZE ScreenPixelsToHimetric(SIZE pixels) {
  const SIZE dpi = ScreenDpi();
  auto convert = [](LONG length, LONG perInch) {
    // The way back does not restore the length exactly: 38 pixels at 96 per inch give (96520 + 48)
    // / 96 = 1005, not 1000.
    return static_cast<LONG>((int64_t{length} * kHimetricPerInch + perInch / 2) / perInch);
  };
  return SIZE{convert(pixels.cx, dpi.cx), convert(pixels.cy, dpi.cy)};
}
