/*
 * Bends a dragged end point onto the nearest allowed direction by measuring the drag's angle,
 * rounding it in whole degrees and recomputing one coordinate from the sine and cosine.
 */
#include "shell/services/AngleSnap.h"

#include <cstdlib>

#include "bwfdm/FdmGeometry.h"
#include "shared/DocumentUnit.h"
#include "win/Input.h"

namespace {

constexpr int kSnapStoreUnitsPerDegree = 64;
constexpr int kSnapMaxStep = 359;
constexpr int kSnapDegreeShift = 6;

bool TabHeld() { return (GetKeyState(VK_TAB) & 0x8000) != 0; }

}  // namespace

void SnapPointToAngle(const FDMPOINT& start, FDMPOINT* end, int step, int mode) {
  if (mode == kSnapTabFrees && TabHeld()) return;
  if (step < 1 || step > kSnapMaxStep) return;
  const int32_t dx = end->x - start.x;
  const int32_t dy = end->y - start.y;
  const int angle = FdmVectorAngle(&start, end);
  // Store angles turn the other way round from the degrees the user snaps to.
  const int degrees = static_cast<uint16_t>(shared::kFullTurn - angle) >> kSnapDegreeShift;
  // Adding half a step before the integer division rounds to the nearest multiple: 52 degrees with
  // step 15 gives 59 / 15 = 3, so 45 degrees or 2880 store units.
  uint16_t snapped =
      static_cast<uint16_t>((degrees + step / 2) / step * step * kSnapStoreUnitsPerDegree);
  if (snapped >= shared::kFullTurn) snapped = static_cast<uint16_t>(snapped - shared::kFullTurn);
  const int direction = shared::kFullTurn - snapped;
  // The 64-bit type keeps the coordinate products below from overflowing 32 bits.
  const int64_t s = FdmSin(direction);
  const int64_t c = FdmCos(direction);
  if (std::abs(dx) >= std::abs(dy)) {
    // A zero cosine cannot be divided by, so y then falls back to the start's.
    end->y = c == 0 ? start.y : static_cast<int32_t>(start.y + dx * s / c);
  } else {
    end->x = s == 0 ? start.x : static_cast<int32_t>(start.x + dy * c / s);
  }
}
