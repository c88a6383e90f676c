#include "figures/RectangleFigure.h"

#include <algorithm>
#include <cstdlib>

#include "shared/ByteOrder.h"

namespace figures {
namespace {

// Stored coordinates may lie anywhere in 32 bits: centres and distances
// are taken in 64 bits.
int64_t Distance(int32_t a, int32_t b) { return std::abs(int64_t{a} - b); }

int32_t Centre(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

struct Side {
  FDMPOINT a, b;  // a horizontal side runs left to right, a vertical one top to bottom
  bool horizontal;
};

// The nearer horizontal side against the nearer vertical side: the
// horizontal one only when strictly nearer (ties go to bottom, right and
// the vertical side).
Side NearestSide(const FDMRECT& rc, FDMPOINT near) {
  const int32_t t = Distance(rc.top, near.y) < Distance(rc.bottom, near.y) ? rc.top : rc.bottom;
  const int32_t v = Distance(rc.left, near.x) < Distance(rc.right, near.x) ? rc.left : rc.right;
  if (Distance(t, near.y) < Distance(v, near.x)) return Side{{rc.left, t}, {rc.right, t}, true};
  return Side{{v, rc.top}, {v, rc.bottom}, false};
}

// The foot of the perpendicular from p on the side's line; false for a
// side of no length. inside: the foot lies on the side, ends included.
bool FootOnSide(const Side& side, FDMPOINT p, FDMPOINT* foot, bool* inside) {
  if (side.a.x == side.b.x && side.a.y == side.b.y) return false;
  *foot = side.horizontal ? FDMPOINT{p.x, side.a.y} : FDMPOINT{side.a.x, p.y};
  const int32_t along = side.horizontal ? foot->x : foot->y;
  const int32_t from = side.horizontal ? side.a.x : side.a.y;
  const int32_t to = side.horizontal ? side.b.x : side.b.y;
  *inside = along >= std::min(from, to) && along <= std::max(from, to);
  return true;
}

}  // namespace

FDMRECT RectangleAt(const uint8_t* r, int offset) {
  const uint8_t* at = r + offset;
  return {shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
          shared::ReadI32LE(at + 12)};
}

FDMPOINT RectangleNearestEndPoint(const FDMRECT& rc, FDMPOINT near) {
  return {Centre(rc.left, rc.right) < near.x ? rc.right : rc.left,
          Centre(rc.top, rc.bottom) < near.y ? rc.bottom : rc.top};
}

FDMPOINT RectangleMidPoint(const FDMRECT& rc, FDMPOINT near) {
  const Side side = NearestSide(rc, near);
  return side.horizontal ? FDMPOINT{Centre(rc.left, rc.right), side.a.y}
                         : FDMPOINT{side.a.x, Centre(rc.top, rc.bottom)};
}

bool RectangleNearestPoint(const FDMRECT& rc, FDMPOINT near, FDMPOINT* out) {
  FDMPOINT foot;
  bool inside = false;
  if (!FootOnSide(NearestSide(rc, near), near, &foot, &inside)) return false;
  *out = inside ? foot : RectangleNearestEndPoint(rc, near);
  return true;
}

bool RectanglePerpendicularFoot(const FDMRECT& rc, FDMPOINT near, FDMPOINT from, bool limitToSide,
                                FDMPOINT* out) {
  FDMPOINT foot;
  bool inside = false;
  if (!FootOnSide(NearestSide(rc, near), from, &foot, &inside)) return false;
  if (limitToSide && !inside) return false;
  *out = foot;
  return true;
}

}  // namespace figures
