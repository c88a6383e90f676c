// The cut of a figure by an axis-parallel rectangle into the part inside and
// the part outside: the segment clipping every cut shares, and the cuts of
// lines and point sets into two piece lists that are then appended to the
// inside and outside composites.
//
// Polylines (and free curves) are cut segment by segment: the runs of
// vertices between the crossings become pieces, alternately inside and
// outside; a closed polyline whose first and last pieces lie on one side
// has them joined into one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"

// A segment clipped by a rectangle: the side of its first sub-segment (0
// inside, 1 outside) and 2 to 4 points: the start, the crossings in travel
// order, the end. Sub-segment k runs from point k to k + 1 on side
// (firstSide + k) mod 2.
struct ClippedSegment {
  int32_t firstSide = 0;
  int32_t count = 0;
  FDMPOINT points[4] = {};
};

class FigureSplitter {
 public:
  // Cut modes: keep the inside part, the outside part, or both.
  static constexpr int16_t kInsideOnly = 1;
  static constexpr int16_t kOutsideOnly = 2;
  static constexpr int16_t kBothSides = 3;
  // Bounds of each piece list.
  static constexpr size_t kMaxPieces = 200;
  static constexpr size_t kPieceBytes = 28000;
  // Vertices of one polyline piece, and of the working vertex list.
  static constexpr int kMaxPiecePoints = 700;
  static constexpr size_t kMaxWorkingVertices = 720;

  explicit FigureSplitter(HFDM store) : store_(store) {}

  // The closed rectangle: a point on the border is inside.
  static int PointInRect(FDMPOINT p, const FDMRECT& area);
  // Clips the segment from start to end; answers the border flag: 1 when an
  // axis-parallel segment lies on a border line of the rectangle.
  static int ClipSegment(FDMPOINT start, FDMPOINT end, ClippedSegment* out, const FDMRECT& area);

  // The pieces of a line (kind 1): copies of the whole record with new end
  // points, an arrowhead cleared where a piece ends at the border.
  bool SplitLine(const uint8_t* line, const FDMRECT& area, int16_t mode);
  // The inside and the outside points of a point set (kind 5), each side as
  // one point set, or a point when it holds a single point.
  bool SplitPointSet(const uint8_t* pointSet, const FDMRECT& area, int16_t mode);
  // The pieces of a polyline or free curve (kinds 6 and 8) as polylines, or
  // lines where a piece has two vertices (their marks as arrowheads); the
  // whole record when it lies on one side. Crossing vertices get mark 0.
  // Fails for a piece of more than 700 vertices or past 720 working
  // vertices.
  bool SplitPolyline(const uint8_t* polyline, const FDMRECT& area, int16_t mode);
  // Stores a polyline piece's marks: folded into bits 8-9 when the last
  // mark is 0, the first is 0 (or the piece is closed) and the inner marks
  // agree; else as bytes behind the points with bit 15.
  static void StoreVertexTypes(std::vector<uint8_t>* piece, const std::vector<uint8_t>& types);
  // The arcs of an ellipse or arc (kind 4) between its crossings with the
  // rectangle's border, alternately inside and outside. A line that only
  // touches the ellipse is no crossing. Inside arcs need a rectangle of
  // non-zero width and height and an arc of non-zero extent.
  bool SplitEllipse(const uint8_t* ellipse, const FDMRECT& area, int16_t mode);
  // Tidies the angles of a cut arc: a slant of a full turn becomes 0; both
  // angles a turn or more are brought down a turn; a circle's slant moves
  // into its angles (the start reduced below a turn, the extent kept); an
  // ellipse's slant is normalised; an end below the start is raised by a
  // turn; the radii are held to 10..25400.
  static void NormalizeArcRecord(uint8_t* ellipse);
  // Appends the inside pieces to the inside composite record and the
  // outside pieces to the outside one (forced); false at the first refusal
  // or for pieces without their composite.
  bool CommitLists(uint8_t* insideComposite, uint8_t* outsideComposite) const;

  const std::vector<std::vector<uint8_t>>& Pieces(int side) const { return pieces_[side]; }

 private:
  struct ArcPiece {
    int start, end, side;
  };
  // The arc pieces of an ellipse record between its crossings.
  bool ComputeArcPieces(const uint8_t* ellipse, const FDMRECT& area,
                        std::vector<ArcPiece>* pieces) const;
  static bool WantsSide(int16_t mode, int side);
  bool AddPolylinePiece(const uint8_t* source, const std::vector<FDMPOINT>& points,
                        const std::vector<uint8_t>* types, int side);
  // False when the list would pass 200 records or reach 28000 bytes.
  bool AddPiece(int side, std::vector<uint8_t> record);

  HFDM store_;
  std::vector<std::vector<uint8_t>> pieces_[2];
  size_t bytes_[2] = {0, 0};
};
