/*
 * Rounds to a number of decimal places by scaling with a power of ten, rounding to a whole number
 * and scaling back.
 */
#include "bwmisc32/MiscRound.h"

#include <cmath>

namespace {

template <typename Round>
double RoundToPlaces(double value, int digits, Round round) {
  // Negative digits round left of the point: 1234 with -2 becomes 12.34, then 12, then 1200.
  const double scale = std::pow(10.0, digits);
  return round(value * scale) / scale;
}

}  // namespace

double MiscRoundHalf(double value, int digits) {
  return RoundToPlaces(value, digits, [](double v) { return std::round(v); });
}

double MiscRoundDown(double value, int digits) {
  return RoundToPlaces(value, digits, [](double v) { return std::trunc(v); });
}

double MiscRoundUp(double value, int digits) {
  // Up means away from zero: -1.21 to one place gives -1.3.
  return RoundToPlaces(value, digits,
                       [](double v) { return v < 0 ? std::floor(v) : std::ceil(v); });
}
