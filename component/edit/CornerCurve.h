// The curve side of the corner command: a polyline or Bezier record taken
// apart into its points (anchors), a Bezier's control points, the per-point
// type bytes and the user line style; the corner found in it, and the
// record written again with the corner chamfered, rounded or made sharp
// again. A rounded polyline is cut into pieces joined by the arc in a
// composite; a Bezier curve takes the arc as a segment of its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/CornerCommand.h"
#include "edit/CornerGeometry.h"

namespace cornercurve {

struct Curve {
  std::vector<uint8_t> head;  // the 16-byte attribute head
  bool bezier = false;
  std::vector<FDMPOINT> points;
  // A Bezier's segments: the handle leaving the segment's first anchor and
  // the one entering its second, each as an offset from its own anchor.
  std::vector<std::array<FDMPOINT, 2>> controls;
  std::vector<uint8_t> types;  // empty without per-point type bytes
  std::vector<uint8_t> userStyle;
  bool closed = false;  // the first point repeated as the last
};

Curve ReadCurve(const uint8_t* curveRecord);
std::vector<uint8_t> WriteCurve(const Curve& curve);
// A polyline as the Bezier of the same straight segments (every handle on
// its anchor), closed when the polyline was.
Curve AsBezier(const Curve& polyline);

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
// the new one taking the type byte of the vertex); in a Bezier the segment
// between them gets the handles (offsets), the one after them the handles
// of the segment that left the corner. A curve that cannot take another
// point (250 points or 6492 bytes) raises 0x2020BB0.
std::vector<uint8_t> WithCornerPoints(const Curve& curve, const CornerAt& at, FDMPOINT p1,
                                      FDMPOINT p2, std::array<FDMPOINT, 2> handles = {});
// The two points of an earlier corner become the sharp corner again: the
// first takes the corner point, the second goes (in a Bezier the handles
// of the segment between them first go back on their anchors).
bool RestoreSharpCorner(std::vector<uint8_t>* record, const Curve& curve, const CornerAt& at,
                        FDMPOINT corner);
// The corner replaced by the rounding's tangent points and the curve cut
// there: a composite of the pieces (a closed curve opened at the corner)
// and the arc, with the curve's plane byte and word-0 bit 14.
bool RoundInto(std::vector<uint8_t>* record, HFDM store, const Curve& curve, const CornerAt& at,
               const corner::Rounding& rounding);
// The rounding of a Bezier anchor: the arc becomes the segment between the
// two tangent points, its handles at ArcControlFactor of the radius along
// the sides.
std::vector<uint8_t> RoundBezier(const Curve& curve, const CornerAt& at,
                                 const corner::Rounding& rounding);
// The rounding drawn into the polyline itself by points along the arc:
// what a drag preview shows.
std::vector<uint8_t> WithRoundingChords(const Curve& curve, const CornerAt& at,
                                        const corner::Rounding& rounding);

}  // namespace cornercurve
