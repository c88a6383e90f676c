/*
 * Converts between user units and internal coordinates, and turns the coordinate objects of macros
 * into points. Positions, lengths and offsets are treated differently: a position takes in origin
 * and axis reversal, a length uses the scale's absolute value, and an offset keeps the scale's
 * sign but has no origin. ReadCoordinateObject fills a record whose flags then steer
 * CoordinateRecordToPoint. The remaining functions deal with figures for display: digit counts,
 * page millimetres and rounding.
 */
#include "shell/DocumentUnits.h"

#include <cmath>

#include "shell/services/DocumentError.h"
#include "shell/DravDoc.h"
#include "shell/services/HostCalls.h"
#include "geometry/NumberText.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "bwmisc32/MiscRound.h"

namespace {

// The fixed-point one of the store's sines and cosines.
constexpr double kUnitsFixedOne = 16384.0;
constexpr double kMillimetresPerUnit = 0.025;
constexpr double kScaleFigureMin = 0.025;
constexpr double kScaleFigureMax = 100.0;
// The reciprocal of kMillimetresPerUnit, so the two must change together.
constexpr double kUnitsPerMillimetre = 40.0;
// The longest length whose digits a custom unit shows.
constexpr int32_t kScaleFigureProbe = 399996;
constexpr int kScaleFigureMaxDigits = 4;
constexpr int kScaleFigurePlaces = 5;

enum UserRoundingMode { kRoundHalf = 0, kRoundDown = 1, kRoundUp = 2 };

// An internal coordinate given as a real number is cut toward zero to a
// whole one; one outside 32 bits raises the document's range error.
int32_t TruncateInternalCoordinate(double value) {
  // The limits are open because the cast cuts the fraction: 2147483647.9 still fits as 2147483647.
  // Written as a negated range, the test refuses NaN too.
  if (!(value > -2147483649.0 && value < 2147483648.0)) {
    ThrowDocumentError(kValueOutOfRangeError);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

// Both units given: value x scale(source) / scale(target). From internal
// coordinates (cut to whole ones): to the document's unit first (origin and reversal applied),
// then to the target. To internal coordinates: to the document's unit, then
// from it (origin and reversal applied), rounded.
double CDravDoc::ConvertUnit_PointX(double value, int source, int target) const {
  const int own = static_cast<int>(coordinates_.unit);
  // Returned as it is, without the cut to a whole number that other conversions from internal
  // coordinates make.
  if (source == kInternalUnit && target == kInternalUnit) return value;
  if (source == kInternalUnit) {
    const double user = ToUserXReal(TruncateInternalCoordinate(value));
    // The document's own unit needs no ratio, which also avoids a rounding error from multiplying
    // and dividing by the same scale.
    return target == own ? user : user * GetUnitScaleX(own) / GetUnitScaleX(target);
  }
  if (target == kInternalUnit) {
    return FromUserX(value * GetUnitScaleX(source) / GetUnitScaleX(own));
  }
  return value * GetUnitScaleX(source) / GetUnitScaleX(target);
}

double CDravDoc::ConvertUnit_PointY(double value, int source, int target) const {
  const int own = static_cast<int>(coordinates_.unit);
  if (source == kInternalUnit && target == kInternalUnit) return value;
  if (source == kInternalUnit) {
    const double user = ToUserYReal(TruncateInternalCoordinate(value));
    return target == own ? user : user * GetUnitScaleY(own) / GetUnitScaleY(target);
  }
  if (target == kInternalUnit) {
    return FromUserY(value * GetUnitScaleY(source) / GetUnitScaleY(own));
  }
  return value * GetUnitScaleY(source) / GetUnitScaleY(target);
}

// Goes through internal units without rounding. A source scale of -40 turns a length of 2 into 80,
// so a negative scale does not change the length's sign.
double CDravDoc::ConvertUnit_LengthX(double value, int source, int target) const {
  if (source != kInternalUnit) value *= std::abs(GetUnitScaleX(source));
  if (target != kInternalUnit) value /= std::abs(GetUnitScaleX(target));
  return value;
}

double CDravDoc::ConvertUnit_LengthY(double value, int source, int target) const {
  if (source != kInternalUnit) value *= std::abs(GetUnitScaleY(source));
  if (target != kInternalUnit) value /= std::abs(GetUnitScaleY(target));
  return value;
}

int32_t CDravDoc::LengthToInternalX(double length) const {
  return RoundToInt32(length * std::abs(GetUnitScaleX()));
}
int32_t CDravDoc::LengthToInternalY(double length) const {
  return RoundToInt32(length * std::abs(GetUnitScaleY()));
}
// Unlike a length, an offset follows the sign of the scale: 2 at a scale of -40 gives -80.
int32_t CDravDoc::OffsetToInternalX(double offset) const {
  return RoundToInt32(offset * GetUnitScaleX());
}
int32_t CDravDoc::OffsetToInternalY(double offset) const {
  return RoundToInt32(offset * GetUnitScaleY());
}

FDMPOINT CDravDoc::CoordinateRecordToPoint(const CoordinateRecord& record) const {
  double x = record.x, y = record.y;
  if (record.flags & CoordinateRecord::kPolar) {
    const int angle = UserAngleToInternal(record.y, inputState_.angleUnit);
    // The store's cosine is scaled by 16384, so a radius of 10 with a cosine of 8192 gives 5. The
    // result is still in user units and takes the same way as X and Y given directly.
    x = record.x * FdmCos(angle) / kUnitsFixedOne;
    y = record.x * FdmSin(angle) / kUnitsFixedOne;
  }
  // A relative record is converted as an offset, since the base it is added to is already an
  // internal position.
  if (record.flags & CoordinateRecord::kRelative) {
    // Added in doubles: the sum may pass 32 bits, which raises instead.
    return {RoundToInt32(static_cast<double>(OffsetToInternalX(x)) + inputState_.relativeBase.x),
            RoundToInt32(static_cast<double>(OffsetToInternalY(y)) + inputState_.relativeBase.y)};
  }
  return {FromUserX(x), FromUserY(y)};
}

namespace {

bool ReadCoordinateProperty(IScriptObject* object, const char* name, shared::ScriptValue* value,
                            CoordinateMembers members) {
  // The same value object serves each read, so it is emptied first; otherwise a missing member
  // could show the one read before it.
  value->Clear();
  value->SetEmpty();
  return GetPropertyById(object, name, value) != FALSE ||
         members == CoordinateMembers::kMissingReadsAsZero;
}

}  // namespace

// On false the record may be partly filled, even with kValid set, so the result has to be checked
// and not the flag.
bool ReadCoordinateObject(IScriptObject* object, CoordinateRecord* record,
                          CoordinateMembers members) {
  shared::OwnedScriptValue value;
  record->flags = 0;
  const struct {
    const char* name;
    uint32_t bit;
  } switches[] = {{"IsRelative", CoordinateRecord::kRelative},
                  {"IsPolar", CoordinateRecord::kPolar},
                  {"Is3D", CoordinateRecord::k3D}};
  for (const auto& s : switches) {
    if (!ReadCoordinateProperty(object, s.name, &value, members)) return false;
    if (value.ToBoolean()) record->flags |= s.bit;
  }
  record->flags |= CoordinateRecord::kValid;
  if (!ReadCoordinateProperty(object, "X", &value, members)) return false;
  record->x = value.ToReal();
  if (!ReadCoordinateProperty(object, "Y", &value, members)) return false;
  record->y = value.ToReal();
  // A record without Is3D leaves z untouched and does not get kHasZ.
  if (!(record->flags & CoordinateRecord::k3D)) return true;
  record->flags |= CoordinateRecord::kHasZ;
  if (!ReadCoordinateProperty(object, "Z", &value, members)) return false;
  record->z = value.ToReal();
  return true;
}

// The units must not be 0, as they divide. For 40 units the quotient is 9999, and a count of 4
// gives 4 digits and 1 place; a count above 4 is held at 4 digits with 0 places.
void ScaleDigits(int32_t units, int* digits, int* places) {
  const int k = DecimalDigitCount(kScaleFigureProbe / units);
  *digits = k <= kScaleFigureMaxDigits ? k : kScaleFigureMaxDigits;
  *places = k <= kScaleFigureMaxDigits ? kScaleFigurePlaces - k : 0;
}

bool CalcScaleFigure(double scale, int* digits, int* places) {
  // NaN fails this range as well. The lower limit of 0.025 makes 1 unit, which keeps the divisor
  // in ScaleDigits from being 0; a refused scale leaves the outputs unwritten.
  if (!(scale >= kScaleFigureMin && scale <= kScaleFigureMax) || !digits || !places) return false;
  ScaleDigits(static_cast<int32_t>(scale * kUnitsPerMillimetre), digits, places);
  return true;
}

double PageMillimetres(int32_t coordinate) {
  // Subtracting in doubles avoids integer overflow; a coordinate 400 past the origin gives 10
  // millimetres.
  return (static_cast<double>(coordinate) - CDravDoc::kPageOrigin) * kMillimetresPerUnit;
}

double CDravDoc::RoundUserUnitValue(double value, int mode, int digits) const {
  // A negative digit count asks for the document's default decimals.
  if (digits < 0) digits = coordinates_.digits[kDefaultDecimalsIndex];
  switch (mode) {
    case kRoundHalf:
      return MiscRoundHalf(value, digits);
    case kRoundDown:
      return MiscRoundDown(value, digits);
    case kRoundUp:
      return MiscRoundUp(value, digits);
    default:
      return value;  // mode 3 and any other leave the value
  }
}
