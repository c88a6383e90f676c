// Conversions between the units of macros and of the document, rounded half
// away from zero.
#pragma once

#include <cstdint>

#include "shared/DocumentErrorCode.h"
#include "win/Geometry.h"

// The error raised when a converted value leaves the signed 32-bit range.
inline constexpr shared::DocumentErrorCode kValueOutOfRangeError = 0x2020BAE;

// Rounds half away from zero; raises kValueOutOfRangeError when the
// rounded value lies outside -2147483648 to 2147483647.
int32_t RoundToInt32(double value);
// Tenths of a point and the internal size unit: x 6502 / 4608 and back.
int32_t TenthPointToInternal(int32_t tenths);
int32_t InternalToTenthPoint(int32_t internal);
// Percent and 1/1024 units: 20 % is 205 and 205 is 20 %.
int32_t PercentToFixed1024(int32_t percent);
int32_t Fixed1024ToPercent(int32_t fixed);
// A store angle (1/64 degree, read as unsigned 16 bits) in radians.
double AngleToRadians(uint16_t angle);

// Angles: user angles in degrees, radians or hundredths of a full turn and
// the internal 1/64 degree. Conversions to internal angles round with
// RoundToInt32 (0x2020BAE beyond 32 bits); conversions to user angles give
// the exact real value, which the caller formats.
inline constexpr int32_t kAngleUnitDegrees = 1;
inline constexpr int32_t kAngleUnitRadians = 2;
int32_t DegreesToInternal(double degrees);
double InternalToDegrees(int32_t internal);
int32_t RadiansToInternal(double radians);
double InternalToRadians(int32_t internal);
int32_t TurnHundredthsToInternal(double hundredths);
double InternalToTurnHundredths(int32_t internal);
// By angle unit: 1 degrees, 2 radians, any other hundredths of a turn.
int32_t UserAngleToInternal(double angle, int32_t angleUnit);
double InternalToUserAngle(int32_t internal, int32_t angleUnit);

// 16-bit ranges.
bool IsInt16Range(int32_t value);
int16_t ClampToInt16(int32_t value);

// Document units (1/40 mm) and HIMETRIC (1/100 mm): x 2.5 and x 0.4, with
// 0.5 added and the result truncated toward zero; a result past the 32-bit
// range is held at its end.
int32_t DocToHimetric(int32_t length);
int32_t HimetricToDoc(int32_t length);
// HIMETRIC and pixels of the screen (its resolution, 96 per inch when it
// cannot be asked), rounded to nearest.
SIZE HimetricToScreenPixels(SIZE himetric);
SIZE ScreenPixelsToHimetric(SIZE pixels);
// A size in document units as screen pixels, through HIMETRIC.
SIZE DocToScreenPixels(SIZE length);
