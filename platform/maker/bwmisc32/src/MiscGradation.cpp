/*
 * Paints a colour gradation into a new memory block, one COLORREF per pixel, row by row from the
 * top. MiscMakeGradationPattern checks the rectangle and the packed description, reads and sorts
 * the colour stops, and measures how far the rectangle reaches from the gradation's centre. Each
 * pixel then gets a position from 0 to 100 according to the shape, which ColorAt turns into a
 * colour. On success the unlocked block passes to the caller; on failure Refuse clears the result
 * and sets the error.
 */
#include "bwmisc32/MiscGradation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "bwmisc32/MiscError.h"

namespace {

enum Shape : WORD { kLinear = 0, kRadial = 1, kBox = 2, kEllipse = 3, kRectangle = 4 };

struct Stop {
  double position;
  COLORREF color;
};

// Assembles the value byte by byte, low byte first, so the record needs no alignment.
uint16_t U16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t U32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Clearing the result keeps a caller from using a stale block handle after a failure. The pattern
// itself may be null, as that is one of the refused cases.
BOOL Refuse(int32_t code, MiscGradationPattern* pattern) {
  if (pattern) *pattern = MiscGradationPattern{0, 0, nullptr};
  MiscSetLastError(code);
  return FALSE;
}

// Needs at least one stop, sorted by position. Positions outside the stops take the nearest end
// colour; between two stops each channel is blended alone. With stops at 0 and 100, position 25
// and a channel going from 0 to 200 give 50.
COLORREF ColorAt(const std::vector<Stop>& stops, double position) {
  if (position <= stops.front().position) return stops.front().color;
  if (position >= stops.back().position) return stops.back().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    const Stop& a = stops[i - 1];
    const Stop& b = stops[i];
    if (position > b.position) continue;
    const double span = b.position - a.position;
    const double f = span > 0 ? (position - a.position) / span : 1.0;
    const auto channel = [f](COLORREF x, COLORREF y, int shift) {
      const double from = (x >> shift) & 0xFF;
      const double to = (y >> shift) & 0xFF;
      return static_cast<COLORREF>(std::lround(from + (to - from) * f)) << shift;
    };
    return channel(a.color, b.color, 0) | channel(a.color, b.color, 8) |
           channel(a.color, b.color, 16);
  }
  return stops.back().color;
}

}  // namespace

BOOL MiscMakeGradationPattern(const RECT* rect, const void* description, size_t bytes,
                              MiscGradationPattern* pattern) {
  if (!rect || !description || !pattern) return Refuse(MISC_ERROR_BAD_ARGUMENT, pattern);
  // Widened to 64 bits before subtracting, as the difference of two LONG values may not fit in
  // one. Only the size of the rectangle matters later, not its place.
  const int64_t width = int64_t{rect->right} - rect->left;
  const int64_t height = int64_t{rect->bottom} - rect->top;
  if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMiscMaxGradationPixels) {
    return Refuse(MISC_ERROR_BAD_RANGE, pattern);
  }
  if (bytes < kMiscGradationHeaderBytes) return Refuse(MISC_ERROR_BAD_ARGUMENT, pattern);
  const auto* record = static_cast<const uint8_t*>(description);
  const WORD shape = U16(record);
  const size_t count = U16(record + 12);
  if (shape >= kMiscGradationShapes || count == 0 ||
      bytes < kMiscGradationHeaderBytes + count * kMiscGradationStopBytes) {
    return Refuse(MISC_ERROR_BAD_ARGUMENT, pattern);
  }
  std::vector<Stop> stops;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* at = record + kMiscGradationHeaderBytes + i * kMiscGradationStopBytes;
    stops.push_back(
        {static_cast<double>(std::min<uint16_t>(U16(at), 100)), U32(at + 4) & 0xFFFFFF});
  }
  // Stops at the same position keep the order of the record, which makes a hard edge: with red
  // then blue at 50, the blend runs up to red and goes on from blue.
  std::stable_sort(stops.begin(), stops.end(),
                   [](const Stop& a, const Stop& b) { return a.position < b.position; });

  HGLOBAL block =
      GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(width * height) * sizeof(COLORREF));
  auto* pixels = block ? static_cast<COLORREF*>(GlobalLock(block)) : nullptr;
  if (!pixels) {
    if (block) GlobalFree(block);
    return Refuse(MISC_ERROR_NO_MEMORY, pattern);
  }

  const double angle = (U16(record + 2) % 360) * std::numbers::pi / 180.0;
  // The direction of the angle and the one across it, with y growing down.
  const double ux = std::cos(angle), uy = -std::sin(angle);
  const double vx = -uy, vy = ux;
  const double cx = width * std::min<uint32_t>(U32(record + 4), 100) / 100.0;
  const double cy = height * std::min<uint32_t>(U32(record + 8), 100) / 100.0;
  // The extremes over the rectangle's corners, as seen from the centre.
  double alongMin = 0, alongMax = 0, acrossMax = 0, dxMax = 0, dyMax = 0, distanceMax = 0;
  // The centre lies within the rectangle, so alongMin is at most 0 and alongMax at least 0. At
  // angle 0, with width 100 and the centre at 25 percent, they are -25 and 75.
  for (const double x : {0.0, static_cast<double>(width)}) {
    for (const double y : {0.0, static_cast<double>(height)}) {
      const double dx = x - cx, dy = y - cy;
      const double along = dx * ux + dy * uy;
      alongMin = std::min(alongMin, along);
      alongMax = std::max(alongMax, along);
      acrossMax = std::max(acrossMax, std::abs(dx * vx + dy * vy));
      dxMax = std::max(dxMax, std::abs(dx));
      dyMax = std::max(dyMax, std::abs(dy));
      distanceMax = std::max(distanceMax, std::hypot(dx, dy));
    }
  }
  // A limit is 0 when the centre lies on the edge that side is measured to; the ratio is then 0
  // instead of a division by zero.
  const auto ratio = [](double value, double limit) { return limit > 0 ? value / limit : 0.0; };
  for (int64_t row = 0; row < height; ++row) {
    for (int64_t column = 0; column < width; ++column) {
      // Measured from the middle of the pixel, hence the half.
      const double dx = column + 0.5 - cx, dy = row + 0.5 - cy;
      double position = 0;
      switch (shape) {
        case kLinear: {
          const double along = dx * ux + dy * uy;
          // Each side of the centre is scaled by its own reach, so the centre is always at 50.
          // With reaches of -25 and 75, a pixel 24.5 before the centre gets 1 and one 37.5 after
          // it gets 75.
          position = along < 0 ? 50.0 - 50.0 * ratio(-along, -alongMin)
                               : 50.0 + 50.0 * ratio(along, alongMax);
          break;
        }
        case kRadial:
          position = 100.0 * ratio(std::hypot(dx, dy), distanceMax);
          break;
        case kBox: {
          const double along = dx * ux + dy * uy;
          const double alongLimit = along < 0 ? -alongMin : alongMax;
          // The larger ratio decides, giving boxes turned by the angle; the default case does the
          // same along the rectangle's own axes and ignores the angle.
          position = 100.0 * std::max(ratio(std::abs(along), alongLimit),
                                      ratio(std::abs(dx * vx + dy * vy), acrossMax));
          break;
        }
        case kEllipse:
          position = 100.0 * std::hypot(ratio(dx, dxMax), ratio(dy, dyMax));
          break;
        default:
          position = 100.0 * std::max(ratio(std::abs(dx), dxMax), ratio(std::abs(dy), dyMax));
          break;
      }
      // Clamping matters most for the ellipse, whose value can reach about 141 in a corner; such
      // pixels take the last stop's colour.
      pixels[row * width + column] = ColorAt(stops, std::clamp(position, 0.0, 100.0));
    }
  }
  GlobalUnlock(block);
  *pattern = MiscGradationPattern{static_cast<LONG>(width), static_cast<LONG>(height), block};
  return TRUE;
}
