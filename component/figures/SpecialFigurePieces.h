// The pieces the curved special figures (parentheses, braces, spirals)
// build their outlines from: lines and arcs of circles or ellipses, laid
// out in place and later joined into one path, and the points they are
// laid out from, turned about a centre by a store angle.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "bwfdm/FdmTypes.h"

class CCompositeFigure;

namespace figures {

inline constexpr uint16_t kLinePieceBytes = 32;
inline constexpr uint16_t kArcPieceBytes = 34;
// Style word of an ellipse record drawn as an arc (byte 7 = 1).
inline constexpr uint16_t kArcForm = 0x0100;

// A new line child (kind 1, 32 bytes, plain style) from a to b.
void InitLinePiece(uint8_t* record, FDMPOINT a, FDMPOINT b);
// A new arc child (kind 4, 34 bytes, arc form) at centre, radii, angles
// and slant 0.
void InitArcPiece(uint8_t* record, FDMPOINT centre);
void SetLinePiece(uint8_t* line, FDMPOINT a, FDMPOINT b);
// Writes the arc of an ellipse record. Records keep the arc end at or
// above its start: an end below the start is raised by a full turn, which
// names the same arc (from the start through angle 0 to the end).
void SetArcPiece(uint8_t* arc, FDMPOINT centre, int32_t radiusX, int32_t radiusY, int start,
                 int end);
// The arc about centre between the directions to first and second: start
// towards first, end towards second, exchanged when the turn from start to
// end exceeds a quarter turn, so that the arc is the short way round.
void ArcAnglesBetween(FDMPOINT centre, FDMPOINT first, FDMPOINT second, int* start, int* end);

// The same arc laid out from its centre, radii and the two points it runs
// between.
void SetArcPieceBetween(uint8_t* arc, FDMPOINT centre, FDMPOINT first, FDMPOINT second,
                        int32_t radiusX, int32_t radiusY);

// The arc radii and reaches of the curved brackets are held to this range.
inline constexpr int32_t kMinBracketRadius = 20;
inline constexpr int32_t kMaxBracketRadius = 4000;
int64_t ClampBracketRadius(int64_t value);

// Where an unturned layout starts and which way it runs (sx, sy: 1 or -1).
struct LayoutStart {
  int64_t x;
  int64_t y;
  int sx;
  int sy;

  // Turns lengths along each axis the way the layout runs.
  void Orient(std::initializer_list<int64_t*> alongX, std::initializer_list<int64_t*> alongY) const;
};

// The frame of a curved bracket, laid out unturned: its corners turned
// back by angle about their middle. At turns a point of the unturned
// layout into place.
struct UnturnedFrame {
  FDMPOINT centre;
  int32_t angle;
  FDMPOINT p1;
  FDMPOINT p2;

  int64_t Width() const;
  int64_t Height() const;
  FDMPOINT At(int64_t x, int64_t y) const;
  // A layout w wide and h high starts at p1 and runs right and down. A
  // frame drawn right to left (bottom to top) runs the other way from p1
  // when mirror is set, else starts w (h) further left (up).
  LayoutStart StartFor(int64_t w, int64_t h, bool mirror) const;
};
UnturnedFrame UnturnFrame(FDMPOINT corner1, FDMPOINT corner2, int32_t angle);

// The turn of a bracket-like figure: a quarter turn for bracket type 2
// (set for vertical text), a half turn more for the closing kind.
int32_t BracketOrientation(int bracketType, bool closing);

// Joins the pieces of a figure end to end with its document's join
// engine; true only when they became one path.
bool JoinIntoOnePath(CCompositeFigure* figure);

// point turned about centre by angle (1/64 degree), rounded half away from
// zero.
FDMPOINT TurnAbout(FDMPOINT point, FDMPOINT centre, int32_t angle);
// Integer halves of the sums of the coordinates.
FDMPOINT MidPoint(FDMPOINT a, FDMPOINT b);

// Copies the anchors and control vectors of a Bezier record (24 n - 16
// bytes from offset 18) over those of another of the same point count,
// keeping the target's attributes; false (nothing copied) when either is
// no Bezier curve or the counts differ.
bool CopyCurveGeometry(const uint8_t* source, uint8_t* target);

// Whether a record's bounds (a composite's refreshed rectangle, the
// store's geometry bounds of any other record) are at least minimum wide
// and high; false when the store cannot tell them.
bool ExtentsAtLeast(HFDM store, uint8_t* record, int32_t minimum);

}  // namespace figures
