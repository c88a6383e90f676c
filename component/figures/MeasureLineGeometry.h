// Plane geometry of measure lines in document units and 1/64 degree
// (23040 a full turn), on top of the store's fixed-point trigonometry.
#pragma once

#include <cstdint>
#include <optional>

#include "bwfdm/FdmTypes.h"

namespace figures::measure {

// The radii of an arc record (its centre, angles and slant are the
// record layer's).
inline constexpr int kArcRadiusXAt = 24;
inline constexpr int kArcRadiusYAt = 26;

// 1 in the store's 2.14 fixed point.
inline constexpr int kUnitFixed = 16384;
inline constexpr int kFixedShift = 14;

// An angle reduced to 0 ... 23039.
int Normalize(int angle);
// A direction made readable: 5761 ... 17280 are turned by 180 degrees.
int Fold(int angle);
// The smaller turn between two directions, 0 ... 11520.
int AngleDistance(int a, int b);
// Whether a direction lies nearer the vertical than the horizontal.
bool IsNearerVertical(int angle);
// p + d x dir(angle) with the store's 2.14 cos and sin.
FDMPOINT Along(FDMPOINT p, int32_t d, int angle);
// The foot of p on the line through a in direction angle.
FDMPOINT Foot(FDMPOINT p, FDMPOINT a, int angle);
// The meeting point of the line through a in direction angleA and the
// line through b in direction angleB; none for parallel lines.
std::optional<FDMPOINT> IntersectLines(FDMPOINT a, int angleA, FDMPOINT b, int angleB);
// The meeting point of the lines through p0-p1 and p2-p3; none when they
// are parallel.
std::optional<FDMPOINT> IntersectSegmentsLines(FDMPOINT p0, FDMPOINT p1, FDMPOINT p2, FDMPOINT p3);
// Whether p2-p3 lies on the line through p0-p1.
bool SameLine(FDMPOINT p0, FDMPOINT p1, FDMPOINT p2, FDMPOINT p3);
// The direction of a line from its smaller component (the angle whose
// sine or cosine is that component over the length; a zero length counts
// as 1), pointing from a to b.
int LineDirection(FDMPOINT a, FDMPOINT b);
// The coordinate with the smaller difference from the reference point is
// set equal to it: the direction becomes horizontal or vertical.
FDMPOINT ConstrainToAxis(FDMPOINT reference, FDMPOINT p);
// The centre of the circle through three points; none when they lie on
// one line.
std::optional<FDMPOINT> CircleCentre(FDMPOINT a, FDMPOINT b, FDMPOINT c);
// to, pulled back along the line from from so that both coordinates lie
// within -limit ... limit.
FDMPOINT ClipToCoordinates(FDMPOINT from, FDMPOINT to, int32_t limit);

}  // namespace figures::measure
