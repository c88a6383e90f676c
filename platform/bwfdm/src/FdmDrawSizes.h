// Sizes of what the views draw that do not follow a record's geometry:
// dots, arrowheads and line widths in whole pixels. The drawing and the
// reach of figures beyond their bounds (FdmDrawnReach.h) share them.
#pragma once

#include <algorithm>
#include <cmath>

namespace fdm {

// Dots, in document units across.
inline constexpr double kPlainDotUnits = 16;                  // 0.4 mm
inline constexpr double kDotSizeUnits[] = {40, 64, 96, 144};  // sizes 1 to 4

// Arrowheads: 3 mm plus twice the weight long, at least 4 pixels.
inline constexpr double kArrowUnits = 120;
inline constexpr double kArrowWeightFactor = 2;
inline constexpr double kMinArrowPixels = 4;

// Lines join mitred up to cairo's and GDI's mitre limit of 10: a corner's
// tip lies at most 5 line widths from its vertex.
inline constexpr int kMitreReach = 5;

// Widths and sizes in whole pixels, at least one; sizes beyond any surface
// are held where the drawing stays cheap.
inline constexpr double kMaxPixels = 1 << 20;
inline int WholePixels(double v) {
  return static_cast<int>(std::lround(std::clamp(v, 1.0, kMaxPixels)));
}

}  // namespace fdm
