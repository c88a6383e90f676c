/*
 * Converts millimetre limits to the document's unit and holds lengths within them. The limits read
 * first are passed to ClampUserLength, which rounds with the decimals current at that moment, so
 * limits kept across a change of unit no longer fit.
 */
#include "UserLengths.h"

#include <cstdint>

#include "../proxies/DrawingAidProxies.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

namespace {

// The kinds of RoundUserUnitValue and the unit kind of a length.
constexpr int32_t kLengthToNearest = 0;
constexpr int32_t kLengthUp = 1;
constexpr int32_t kLengthDown = 2;
constexpr int16_t kLengthInMillimetres = 1;

}  // namespace

UserLengthLimits ReadUserLengthLimits(double lowestMillimetres, double highestMillimetres) {
  const CCoordinateUnitProxy unit;
  const CDocumentProxy document;
  const int16_t mode = unit.GetMode();
  const int32_t decimals = unit.GetScaleFloatNum();
  UserLengthLimits limits;
  // Rounding follows the conversion and goes inwards: with one decimal, 0.25 and 9.97 become 0.3
  // and 9.9.
  limits.upper = document.RoundUserUnitValue(
      unit.ConvertUnit_LengthX(highestMillimetres, kLengthInMillimetres, mode), kLengthDown,
      decimals);
  limits.lower = document.RoundUserUnitValue(
      unit.ConvertUnit_LengthX(lowestMillimetres, kLengthInMillimetres, mode), kLengthUp, decimals);
  return limits;
}

double RoundUserLength(double length) {
  const CCoordinateUnitProxy unit;
  const CDocumentProxy document;
  return document.RoundUserUnitValue(length, kLengthToNearest, unit.GetScaleFloatNum());
}

double ClampUserLength(double length, const UserLengthLimits& limits) {
  // Rounded before comparing, so a length just outside a limit that rounds onto it is accepted.
  const double rounded = RoundUserLength(length);
  if (limits.lower > rounded) return limits.lower;
  if (!(rounded <= limits.upper)) return limits.upper;
  return rounded;
}

}  // namespace core
