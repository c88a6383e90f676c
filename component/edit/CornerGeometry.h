// The geometry of a chamfered or rounded corner: a corner point C and the
// far ends of its two sides. Points are DocumentUnit, angles 1/64 degree
// (the store's directions).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"

namespace corner {

// A chamfer or rounding longer than a side allows.
inline constexpr shared::DocumentErrorCode kSizeTooLargeError = 0x2020C2D;

struct Corner {
  FDMPOINT point{};
  FDMPOINT side1{};
  FDMPOINT side2{};
};

// What remains of a side from its point one seventh of the way from the
// corner to its far end: the distance from that point to the far end, 0
// when the point falls on the far end.
int32_t UsableSide(FDMPOINT corner, FDMPOINT farEnd);
// Raises kSizeTooLargeError when size passes the usable part of either
// side, unless a preview lets it through.
void CheckSides(const Corner& c, double size, bool preview);
// The angle between the two sides, 0 to 11520.
int CornerAngle(const Corner& c);
// Half the corner angle in radians.
double HalfAngle(const Corner& c);

// The two chamfer points size away from the corner along each side
// (truncated); nothing for a side of zero length. The side limit is
// checked first.
std::optional<std::pair<FDMPOINT, FDMPOINT>> ChamferPoints(const Corner& c, int32_t size,
                                                           bool preview);

struct Rounding {
  FDMPOINT centre{};
  FDMPOINT tangent1{};
  FDMPOINT tangent2{};
  int32_t radius = 0;
};
// The rounding of radius: the centre on the bisector of the two sides at
// trunc(radius / sin h) from the corner (h half the corner angle), the
// tangent points the feet of the perpendiculars from it on the sides. The
// tangent distance radius / tan h must pass the side limit. Nothing for a
// flat or degenerate corner.
std::optional<Rounding> RoundingPoints(const Corner& c, int32_t radius, bool preview);

// The arc record (kind 4) of a rounding, made from the 16-byte head of the
// curve it rounds (word 6 bits 8-15 cleared), with the curve's user line
// style behind it: both radii the rounding's, rotation 0, start and end
// the directions from the centre to the tangent points in increasing
// order, the other way round when they lie more than a half turn apart.
std::vector<uint8_t> MakeArc(const uint8_t* curveHead, const std::vector<uint8_t>& userStyle,
                             const Rounding& rounding);

// The control-distance factor of a circular arc of angle a (radians) drawn
// as one Bezier segment: (8 cos(a/2) - 4 cos a - 4) / (3 sin a).
double ArcControlFactor(double angle);
// The leaving and entering control points of the one-segment Bezier of
// the rounding from tangent1 to tangent2: each the factor times the radius
// from its tangent point along its side toward the corner.
std::pair<FDMPOINT, FDMPOINT> ArcControlPoints(const Rounding& rounding, FDMPOINT corner);

// Whether point lies in the corner's angle (between the directions to the
// two side ends the smaller way round, ends included).
bool InsideAngle(const Corner& c, FDMPOINT point);

}  // namespace corner
