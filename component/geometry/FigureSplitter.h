// The cut of a figure by an axis-parallel rectangle into the part inside and
// the part outside: the segment clipping every cut shares, and the cuts of
// lines, point sets, polylines, ellipses, Bezier curves and fills into two
// piece lists that are then appended to the inside and outside composites.
//
// Polylines (and free curves) are cut segment by segment: the runs of
// vertices between the crossings become pieces, alternately inside and
// outside; a closed polyline whose first and last pieces lie on one side
// has them joined into one. Bezier curves are cut likewise at crossings
// found on sampled chords (FigureSplitterBezier.cpp); fills are rebuilt
// from their outlines' pieces (FigureSplitterFill.cpp).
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

struct CubicSegment;

// A Bezier record (kind 9) taken apart: its head, anchors, the two handles
// of each segment (offsets from their anchors), the node bytes when it has
// them, the user line style and the attached data.
struct BezierCurve {
  struct Handles {
    FDMPOINT out{};
    FDMPOINT in{};
  };
  uint8_t head[16] = {};
  std::vector<FDMPOINT> anchors;
  std::vector<Handles> handles;
  std::vector<uint8_t> types;
  bool hasTypes = false;
  std::vector<uint8_t> userLine;
  std::vector<uint8_t> attached;

  static BezierCurve Read(const uint8_t* record);
  uint16_t Style() const;
  void SetStyle(uint16_t style);
  // Segment j (1-based, from anchor j - 1 to anchor j) with absolute points.
  CubicSegment Segment(int j) const;
  // The record: node bytes folded into the style word where they can be,
  // the length from the store; false when the store refuses it or it
  // would pass 6500 bytes.
  bool Write(HFDM store, std::vector<uint8_t>* out) const;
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
  // Crossings of one Bezier segment; one more fails the cut.
  static constexpr size_t kMaxSegmentCrossings = 20;
  // The split parameter that stands for a segment's end anchor.
  static constexpr int kSegmentEndParameter = 0xFFFF;
  static constexpr size_t kRecordCapacity = 6500;

  // A crossing of a Bezier segment with the border: its parameter in 1/256
  // of the segment and the point.
  struct Crossing {
    int parameter;
    FDMPOINT point;
  };

  explicit FigureSplitter(HFDM store) : store_(store) {}

  // Set around the cut of a fill's outline: in mode 1 a segment lying on a
  // border line counts as outside, and two-vertex polyline pieces stay
  // polylines.
  void SetBorderExclusion(bool on) { borderExclusion_ = on; }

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
  // Completes a record of kinds 0-9 whose geometry (and vertex bytes) was
  // built from source's head: source's user line style goes behind it (bit
  // 7 as in source), the length is the store's, and source's attached data
  // follows with its offset. False when the store's size disagrees with the
  // bytes built.
  static bool AppendTrailingBlocks(HFDM store, const uint8_t* source, std::vector<uint8_t>* record);
  // Stores a polyline piece's marks: folded into bits 8-9 when the last
  // mark is 0, the first is 0 (or the piece is closed) and the inner marks
  // agree; else as bytes behind the points with bit 15.
  static void StoreVertexTypes(std::vector<uint8_t>* piece, const std::vector<uint8_t>& types);
  // The pieces of a Bezier curve (kind 9): each segment is divided at its
  // crossings; a closed curve is first re-started at its first crossing.
  // A piece keeps the curve's start (end) type where it begins (ends) at
  // the curve's first (last) anchor, 0 at a crossing. Fails for a segment
  // of more than 20 crossings.
  bool SplitBezier(const uint8_t* bezier, const FDMRECT& area, int16_t mode);
  // 0 outside, 1 strictly inside, 2 on the border of the closed rectangle.
  static int ClassifyPoint(FDMPOINT p, const FDMRECT& area);
  // A segment whose four points lie on one border line: 0 when its span
  // misses the edge, 1 when it runs past an end of the edge, 2 when it lies
  // within it; 0 for any other segment.
  static int ClassifyStraightSegment(const CubicSegment& segment, const FDMRECT& area);
  // The crossings of a segment in increasing parameter order (16 chords,
  // then 16 sub-chords of each chord that crosses), the side it starts on;
  // answers the straight-segment class 0 or 1 (2 reports no crossing and
  // the inside). Past 20 crossings the list holds 21. A sub-chord crossing
  // twice records its second crossing one step (1/256) later, so that the
  // sides keep alternating.
  static int FindSegmentCrossings(const CubicSegment& segment, std::vector<Crossing>* crossings,
                                  const FDMRECT& area, int* startSide, bool firstOnly);
  // Whether the box of a segment's four control points meets the closed
  // rectangle.
  static bool SegmentBoxMeets(const CubicSegment& segment, const FDMRECT& area);
  // The split parameter (1/65536) of a crossing found at parameter (1/256
  // of the whole segment) on the part of the segment left after a split at
  // previous (1/256): the crossing re-scaled to that part.
  static int SplitParameterAfter(int parameter, int previous);
  // The closed curve re-started at the point of segment (1-based) at
  // parameter (1/65536; 0xFFFF the segment's end anchor): that point, the
  // anchors after it round to it again, the split segment's halves at the
  // two ends; the end types 0 (bits 8-11 cleared without node bytes). A
  // re-start on an anchor rotates the curve without a zero-length segment.
  // The curve's own start or end gives an unchanged copy.
  static bool SplitBezierAtParameter(const BezierCurve& curve, BezierCurve* out, FDMPOINT point,
                                     int segment, int parameter, bool useGivenPoint);
  // The closed curve re-started at its first crossing (or at the end of a
  // straight stretch along a border line) and marked open; without either,
  // at its first anchor on the border (where alone its side can change);
  // unchanged when nothing is found.
  static bool OpenClosedBezier(const BezierCurve& closed, BezierCurve* out, const FDMRECT& area);
  // The outlines of each output fill of a fill cut.
  using FillOutlines = std::vector<std::vector<uint8_t>>;
  // Whether the fill is one this splitter cuts: at least one outline, every
  // outline a polyline, a free curve, a Bezier curve or an ellipse or arc.
  static bool CanCutFillOutlines(const uint8_t* fill);
  // An outline closed for a fill: a polyline or free curve becomes a
  // polyline (kind 6) without vertex bytes, closed by its first point
  // where it does not end there, closure bits 2; its user line style and
  // attached data are kept. False for a record of another kind or fewer
  // than 2 points, or when the store refuses the result.
  static bool ClosePolylineOutline(HFDM store, const uint8_t* outline, std::vector<uint8_t>* out);
  // A Bezier outline closed: unless it ends on its first anchor, that
  // anchor is appended behind a straight segment (both joins of that
  // segment get node type 0x30 where the curve keeps node bytes); bit 14.
  static void CloseBezierOutline(BezierCurve* curve);
  // The region of the fill on one side (0 inside, 1 outside) as output
  // fills, each a list of closed outlines: the outlines' pieces of that side
  // (a stretch along the border counting as outside) joined by stretches of
  // the border, closed pieces placed whole, and the rectangle itself where
  // the region covers it without crossing it (on the outside, a hole;
  // placed once per cut). A joined outline is a Bezier curve when a curve's
  // piece takes part (border stretches and polyline pieces becoming
  // straight segments), else a polyline; node bytes are not carried. An
  // open curve outline is first closed by a straight segment; an ellipse or
  // arc is closed as it is filled (an arc by its chord in arc fill mode 2,
  // else through its centre) and, where that closed figure meets the
  // rectangle without lying in it, becomes a closed curve; otherwise it
  // stays whole, on the inside when the rectangle encloses the closed
  // figure. Outlines are taken together, or one by one for a fill of style 2
  // (fill flag bit 1).
  // An outline joins the first output fill whose box its own box touches
  // (merging any further fills it touches into that one), else opens a new
  // one. A fill with an outline round the rectangle's corners does not take
  // the rectangle again inside when it reaches more than one unit beyond
  // the rectangle, nor outside when it does not.
  //
  // The figure store answers only box hits for fills, so whether a point
  // lies in a region is computed here: on an outline, or inside by the
  // even-odd rule over the outlines (curves flattened in 16 steps a
  // segment). Fails for an end
  // point off the border, more than 20 end points or a joined outline of
  // more than 251 points (250 anchors for a curve).
  bool SplitFillOutlines(const uint8_t* fill, const FDMRECT& area, int side,
                         std::vector<FillOutlines>* fills);
  // The arcs of an ellipse or arc (kind 4) between its crossings with the
  // rectangle's border, alternately inside and outside. A line that only
  // touches the ellipse is no crossing. An inside arc needs a non-zero
  // extent; a rectangle without width or height has no inside, and the
  // whole figure is the outside part.
  bool SplitEllipse(const uint8_t* ellipse, const FDMRECT& area, int16_t mode);
  // The crossings of an ellipse or arc (kind 4) with the rectangle's border
  // in the layout of a clipped segment: the side after the ellipse's first
  // crossing (0 inside, 1 outside), a count of the crossings kept plus 2
  // (0 when the ellipse crosses the border nowhere), and the crossing
  // points from slot 1 on; slot 0 and the slot behind the crossings are the
  // caller's end points.
  // A whole ellipse keeps every crossing, an arc those strictly inside it
  // or on its ends, in ascending angle order. A point is the arc's own
  // point at the crossing's angle, so that the arcs cut there end on it.
  // False for a record of another kind or one the store cannot evaluate.
  static constexpr int kMaxArcCrossings = 8;
  struct ArcCrossings {
    int16_t firstState = 0;
    int16_t count = 0;
    FDMPOINT points[kMaxArcCrossings + 2] = {};
  };
  bool ComputeArcPieces(const uint8_t* ellipse, ArcCrossings* out, const FDMRECT& area) const;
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
  // The side (0 inside, 1 outside) of the ellipse's point at an angle; -1
  // when the store refuses the record.
  int ArcSideAt(const uint8_t* ellipse, int angle, const FDMRECT& area) const;
  // The side after the first of the crossing angles (ascending, at least
  // one); -1 when the store refuses the record.
  int SideAfterFirstCrossing(const uint8_t* ellipse, const std::vector<int>& crossings,
                             const FDMRECT& area) const;
  static bool WantsSide(int16_t mode, int side);
  bool FinishBezierPiece(BezierCurve* piece, uint8_t startType, uint8_t endType, int side);
  bool AddPolylinePiece(const uint8_t* source, const std::vector<FDMPOINT>& points,
                        const std::vector<uint8_t>* types, int side);
  // False when the list would pass 200 records or reach 28000 bytes.
  bool AddPiece(int side, std::vector<uint8_t> record);

  HFDM store_;
  bool borderExclusion_ = false;
  std::vector<std::vector<uint8_t>> pieces_[2];
  size_t bytes_[2] = {0, 0};
};
