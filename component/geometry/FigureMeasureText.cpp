/*
 * Turns measured lengths and areas into display text in the selected unit. The length and area
 * entry points choose a factor per document unit, a number of decimals and an exponent offset,
 * then pass them to one shared formatter. That formatter tries a fixed-width integer layout first
 * and falls back to a real-number layout when the value or its decimals do not fit. A custom
 * unit's power of ten ends up in an " E" suffix.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "geometry/FigureMeasure.h"
#include "geometry/NumberText.h"
#include "bwmisc32/MiscFormat.h"

namespace {

constexpr int kMeasureInchUnit = 1;
constexpr int kMeasureCustomUnit = 2;
constexpr long double kMeasureMillimetresPerUnit = 0.025L;
constexpr long double kMeasureInchesPerUnit = 1.0L / 1016;
// The field holds the integer digits and the decimals in 9 places, the
// point making 10; a custom unit without decimals uses all 10.
constexpr int kMeasureFieldPlaces = 9;
constexpr int kMeasureWholeNumberField = 10;
constexpr int32_t kMeasureDecimalScales[] = {1,      10,      100,      1000,     10000,
                                             100000, 1000000, 10000000, 100000000};
// Highest valid index into the scale table; the formatter checks it before the lookup.
constexpr int kMeasureMaxFieldDecimals = static_cast<int>(std::size(kMeasureDecimalScales)) - 1;
constexpr long double kMeasureLargestFieldValue = 99999999;
constexpr int kMeasureRealDigits = 3;
constexpr size_t kMeasureTextBytes = 64;

long double MeasureRoundHalfAway(long double v) {
  return v < 0 ? std::trunc(v - 0.5L) : std::trunc(v + 0.5L);
}

}  // namespace

// With two decimals in millimetres, 1000 units give 25.0, which is formatted as the integer 2500
// with scale 100 in a field of 7.
std::string CFigureMeasure::FormatLength(int32_t value) const {
  long double perDocumentUnit = kMeasureMillimetresPerUnit;
  if (unit_.code == kMeasureInchUnit) perDocumentUnit = kMeasureInchesPerUnit;
  if (unit_.code == kMeasureCustomUnit) perDocumentUnit = 1.0L / unit_.customScale;
  const int decimals = std::max(unit_.digits, 0);
  if (unit_.code == kMeasureCustomUnit && decimals == 0) {
    return FormatMeasure(value, 0, kMeasureWholeNumberField, perDocumentUnit, unit_.exponent);
  }
  return FormatMeasure(value, decimals, kMeasureFieldPlaces - decimals, perDocumentUnit,
                       unit_.code == kMeasureCustomUnit ? unit_.exponent : 0);
}

std::string CFigureMeasure::FormatArea(double value) const {
  // Both axis scales divide, and decimals and exponent are doubled, because an area carries the
  // unit squared. Five digits give 10 decimals and a field of -1, which sends the value to the
  // real-number layout.
  const long double perSquareUnit = 1.0L / unit_.scaleX / unit_.scaleY;
  const int decimals = 2 * std::max(unit_.digits, 0);
  if (unit_.code == kMeasureCustomUnit && decimals == 0) {
    return FormatMeasure(value, 0, kMeasureWholeNumberField, perSquareUnit, 2 * unit_.exponent);
  }
  return FormatMeasure(value, decimals, kMeasureFieldPlaces - decimals, perSquareUnit,
                       unit_.code == kMeasureCustomUnit ? 2 * unit_.exponent : 0);
}

std::string CFigureMeasure::FormatMeasure(long double value, int decimals, int field,
                                          long double perDocumentUnit, int exponentOffset) {
  const long double inUnit = value * perDocumentUnit;
  std::array<char, kMeasureTextBytes> buffer{};
  bool written = false;
  if (field > 0 && decimals <= kMeasureMaxFieldDecimals) {
    const long double shown = inUnit * kMeasureDecimalScales[decimals];
    // The limit applies to the scaled value, so two decimals reach 999999.99; it also keeps the
    // conversion to int32_t in range.
    if (std::fabs(shown) <= kMeasureLargestFieldValue) {
      const auto integer = static_cast<int32_t>(MeasureRoundHalfAway(shown));
      written = decimals == 0 ? FormatInteger(buffer.data(), integer, field, 0) != 0
                              : FormatFixed(buffer.data(), integer, field, decimals,
                                            kMeasureDecimalScales[decimals], 0) != 0;
    }
  }
  if (!written) {
    // Clears whatever a failed fixed layout may have left behind.
    buffer.fill('\0');
    MiscFormatReal(static_cast<double>(inUnit), kMeasureRealDigits, buffer.data(),
                   static_cast<int>(buffer.size()));
  }
  std::string text(buffer.data());
  int exponent = 0;
  const size_t marker = text.find_first_of("eE");
  if (marker != std::string::npos) {
    exponent = std::atoi(text.c_str() + marker + 1);
    text.erase(marker);
  }
  // The exponent is cut off the text and merged with the unit's: "1.5E+06" with offset 3 becomes
  // "1.5 E9". A sum of zero leaves no suffix.
  exponent += exponentOffset;
  if (exponent != 0) text += " E" + std::to_string(exponent);
  return text.substr(0, kMeasureTextBytes - 1);
}
