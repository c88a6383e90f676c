/*
 * Reduces a view and its output to one exact ratio and an origin per axis, then converts in
 * integers. Products are taken in 128 bits and results held to the 32-bit range, so extreme input
 * saturates instead of wrapping.
 */
#include "FdmViewMapping.h"

#include <cmath>
#include <limits>

namespace fdm {

namespace {

int DotsPerInch(HDC dc, int index) {
  int dpi = dc ? GetDeviceCaps(dc, index) : 0;
  return dpi > 0 ? dpi : FDM_SCREEN_DPI;
}

}  // namespace

// Division truncates towards zero, so -7 / 2 gives -3 and is lowered to -4.
__int128 FloorDivide(__int128 num, __int128 den) {
  __int128 q = num / den;
  return (num % den != 0 && num < 0) ? q - 1 : q;
}

int32_t HeldToInt32(__int128 v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

ViewMapping::ViewMapping(const View& view, HDC dc)
    : x_{int64_t{view.zoomX} * DotsPerInch(dc, LOGPIXELSX),
         int64_t{view.resolutionX} * FDM_UNITS_PER_INCH, view.originX},
      y_{int64_t{view.zoomY} * DotsPerInch(dc, LOGPIXELSY),
         int64_t{view.resolutionY} * FDM_UNITS_PER_INCH, view.originY},
      deviceScale_(std::sqrt(double(DotsPerInch(dc, LOGPIXELSX)) * DotsPerInch(dc, LOGPIXELSY)) /
                   FDM_SCREEN_DPI) {}

double ViewMapping::UnitScale() const { return std::sqrt(ScaleX() * ScaleY()); }

// Adding half before the floor rounds halves upwards, so -1.5 gives -1. The origin comes off after
// rounding, so scrolling shifts everything by whole pixels.
int32_t ViewMapping::ToDevice(const Axis& a, int64_t doc) {
  __int128 twice = __int128{2} * doc * a.num + a.den;
  return HeldToInt32(FloorDivide(twice, __int128{2} * a.den) - a.origin);
}

int32_t ViewMapping::ToDoc(const Axis& a, int64_t device) {
  __int128 twice = __int128{2} * (__int128{device} + a.origin) * a.den + a.num;
  return HeldToInt32(FloorDivide(twice, __int128{2} * a.num));
}

// Rounds the magnitude, so a length and its negative match: 3 at a ratio of 1/2 gives 2, and -3
// gives -2.
int32_t ViewMapping::ScaleLength(int64_t length, int64_t num, int64_t den) {
  __int128 magnitude =
      (__int128{2} * (length < 0 ? -__int128{length} : length) * num + den) / (__int128{2} * den);
  return HeldToInt32(length < 0 ? -magnitude : magnitude);
}

}  // namespace fdm
