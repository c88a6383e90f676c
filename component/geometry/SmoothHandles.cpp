/*
 * Computes Bezier handles for a short window of anchors so that a curve passes smoothly through
 * them. The caller fills in the points; the function writes the handles in place.
 */
#include "geometry/SmoothHandles.h"

#include <cmath>

namespace {

FDMPOINT SmoothHandleMidpoint(FDMPOINT a, FDMPOINT b) {
  return FDMPOINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

}  // namespace

// entries must hold index + 1 points. Any index other than 1 takes the three-point path and reads
// entries[2].
void ComputeSmoothHandles(SmoothHandleEntry* entries, int index, bool setFirstOut) {
  const FDMPOINT p0 = entries[0].point;
  const FDMPOINT p1 = entries[1].point;
  if (index == 1) {
    const int32_t dx = (p1.x - p0.x) / 3;
    const int32_t dy = (p1.y - p0.y) / 3;
    entries[0].out = FDMPOINT{p0.x + dx, p0.y + dy};
    entries[0].nextIn = FDMPOINT{p1.x - dx, p1.y - dy};
    return;
  }
  const FDMPOINT p2 = entries[2].point;
  // Coinciding neighbours give no direction, and the chord length used as a divisor below would be
  // zero.
  if (p2.x == p0.x && p2.y == p0.y) {
    entries[1].out = p1;
    entries[0].nextIn = p1;
  } else {
    const double chord = std::hypot(double(p2.x) - p0.x, double(p2.y) - p0.y);
    const double ux = (p2.x - p0.x) / chord;
    const double uy = (p2.y - p0.y) / chord;
    const double after = std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y);
    const double before = std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y);
    // With points (0, 0), (30, 40) and (60, 0) the direction is (1, 0) and both chords are 50, so
    // the handles are (46, 40) and (14, 40).
    entries[1].out = FDMPOINT{p1.x + static_cast<int32_t>(after * ux) / 3,
                              p1.y + static_cast<int32_t>(after * uy) / 3};
    entries[0].nextIn = FDMPOINT{p1.x - static_cast<int32_t>(before * ux) / 3,
                                 p1.y - static_cast<int32_t>(before * uy) / 3};
  }
  entries[1].nextIn = SmoothHandleMidpoint(entries[1].out, p2);
  if (setFirstOut) entries[0].out = SmoothHandleMidpoint(entries[0].nextIn, p0);
}
