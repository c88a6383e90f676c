// Lengths shown in dialogs in the document's coordinate unit: limits given
// in millimetres converted to the unit ("ConvertUnit_LengthX" of the
// document's "CoordinateUnit" in its "Mode") and rounded to the unit's
// decimals ("ScaleFloatNum") by the document's "RoundUserUnitValue": the
// lower limit rounded up, the upper one down, a current length to the
// nearest. Each call reads the unit afresh; the component's errors pass to
// the caller.
#pragma once

namespace core {

struct UserLengthLimits {
  double lower = 0;
  double upper = 0;
};

UserLengthLimits ReadUserLengthLimits(double lowestMillimetres, double highestMillimetres);
// The length rounded to the nearest in the unit's decimals.
double RoundUserLength(double length);
// The rounded length held within the limits: below the lower limit it is
// the lower limit, else anything not at most the upper limit (a value that
// is not a number too) is the upper limit.
double ClampUserLength(double length, const UserLengthLimits& limits);

}  // namespace core
