/*
 * Adds and formats 64-bit sizes that callers pass as two 32-bit halves.
 */
#include "bwvda/VdaSize.h"

#include <cstdio>
#include <limits>
#include <string>

VdaResult VdaAddSize64(uint32_t* sumLow, uint32_t* sumHigh, uint32_t low, uint32_t high) {
  if (!sumLow || !sumHigh) return kVdaErrBadObject;
  const uint64_t sum = uint64_t{*sumHigh} << 32 | *sumLow;
  const uint64_t add = uint64_t{high} << 32 | low;
  uint64_t total = sum + add;
  VdaResult result = 0;
  // An unsigned sum smaller than one of its terms has wrapped. The total is then pinned to the
  // largest value and still stored, along with the error result.
  if (total < sum) {
    total = std::numeric_limits<uint64_t>::max();
    result = kVdaErrBadObject;
  }
  *sumLow = static_cast<uint32_t>(total);
  *sumHigh = static_cast<uint32_t>(total >> 32);
  return result;
}

VdaResult VdaFormatSize(uint32_t low, uint32_t high, uint32_t units, VdaObject* text) {
  if (!text) return kVdaErrBadObject;
  static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
  const uint64_t bytes = uint64_t{high} << 32 | low;
  char buffer[32];
  if (bytes < 1024) {
    std::snprintf(buffer, sizeof buffer, "%llu B", static_cast<unsigned long long>(bytes));
  } else {
    // Tenths of the unit, rounded to nearest, in integers so that no
    // 64-bit value loses its last digits.
    size_t unit = 1;
    while (unit + 1 < std::size(kUnits) && bytes >> (10 * (unit + 1)) != 0) ++unit;
    const unsigned shift = static_cast<unsigned>(10 * unit);
    // 1536 bytes give whole 1 and rest 512, so tenths is 10 + (5120 + 512) / 1024 = 15, shown as
    // "1.5 KB".
    const uint64_t whole = bytes >> shift;
    const uint64_t rest = bytes - (whole << shift);
    // rest * 10 fits: rest is below 2^60.
    uint64_t tenths = whole * 10 + (rest * 10 + (uint64_t{1} << (shift - 1))) / (uint64_t{1} << shift);
    // Rounding can reach the next unit: 1048575 bytes come to 10240 tenths of a KB, which must
    // read "1 MB" and not "1024 KB".
    if (tenths >= 10240 && unit + 1 < std::size(kUnits)) {
      ++unit;
      tenths = 10;
    }
    if (tenths % 10 == 0) {
      std::snprintf(buffer, sizeof buffer, "%llu %s", static_cast<unsigned long long>(tenths / 10),
                    kUnits[unit]);
    } else {
      std::snprintf(buffer, sizeof buffer, "%llu.%llu %s",
                    static_cast<unsigned long long>(tenths / 10),
                    static_cast<unsigned long long>(tenths % 10), kUnits[unit]);
    }
  }
  const std::string narrow(buffer);
  // units has to cover the terminating null too, so "1.5 KB" needs 7.
  if (narrow.size() + 1 > units) return kVdaErrBadName;
  const std::u16string wide(narrow.begin(), narrow.end());
  return VdaObjectFromText(wide.c_str(), 1, 0, text);
}
