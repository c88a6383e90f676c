// The polyline side of the corner command: a polyline record taken apart
// into its points, per-point type bytes and user line style, the corner
// found in it, and the record written again with the corner chamfered,
// rounded (cut into pieces joined by the arc in a composite) or made sharp
// again.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/CornerCommand.h"
#include "edit/CornerGeometry.h"

namespace cornercurve {

struct Curve {
  std::vector<uint8_t> head;  // the 16-byte attribute head
  std::vector<FDMPOINT> points;
  std::vector<uint8_t> types;  // empty without per-point type bytes
  std::vector<uint8_t> userStyle;
  bool closed = false;  // the first point repeated as the last
};

Curve ReadCurve(const uint8_t* polyline);
std::vector<uint8_t> WriteCurve(const Curve& curve);

// Where the corner lies in the curve: the point indices it replaces
// (first == second for a plain vertex; the two points of a chamfer or
// rounding made earlier), the neighbours on either side (wrapping round a
// closed curve) and the corner point.
struct CornerAt {
  int first = 0;
  int second = 0;
  int before = 0;
  int after = 0;
  FDMPOINT corner{};
};
// False for a vertex or point pair outside the curve or at an open end.
bool LocateCorner(const Curve& curve, const CornerParameters& parameters, CornerAt* at);

// The corner's points replaced by p1 and p2 (a vertex becomes two points,
// the new one taking the type byte of the vertex). A polyline that cannot
// take another point (250 points or 6492 bytes) raises 0x2020BB0.
std::vector<uint8_t> WithCornerPoints(const Curve& curve, const CornerAt& at, FDMPOINT p1,
                                      FDMPOINT p2);
// The two points of an earlier corner become the sharp corner again: the
// first takes the corner point, the second goes.
bool RestoreSharpCorner(std::vector<uint8_t>* record, const Curve& curve, const CornerAt& at,
                        FDMPOINT corner);
// The corner replaced by the rounding's tangent points and the curve cut
// there: a composite of the pieces (a closed curve opened at the corner)
// and the arc, with the curve's plane byte and word-0 bit 14.
bool RoundInto(std::vector<uint8_t>* record, HFDM store, const Curve& curve, const CornerAt& at,
               const corner::Rounding& rounding);
// The rounding drawn into the polyline itself by points along the arc:
// what a drag preview shows.
std::vector<uint8_t> WithRoundingChords(const Curve& curve, const CornerAt& at,
                                        const corner::Rounding& rounding);

}  // namespace cornercurve
