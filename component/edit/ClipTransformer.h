// The clipping transformation: the parts of the selected figures that lie
// inside a rectangle move by a displacement d, the parts outside stay where
// they are. Where a figure crosses the rectangle's border, the crossing
// point stays on the outside part, its moved copy starts the inside part,
// and a straight connector joins the two, so that every figure stays in one
// piece.
//
// Sides: points and point sets count a point as inside only strictly within
// the rectangle; segments are clipped by the figure splitter
// (FigureSplitter::ClipSegment), whose sides decide where the connectors go.
// Every kind first asks the store whether the record meets the rectangle
// (lines, polylines and free curves by their segments, text frames by lying
// wholly inside, the rest by their bounds); a record that does not is
// copied unchanged.
//
// Rules of our own where the record leaves the choice:
// - A polyline or Bezier result keeps the source's first word (plane byte
//   and display flags); a rebuilt composite takes the source's first word.
// - An ellipse or arc whose box meets the rectangle but which crosses its
//   border nowhere lies outside and stays as it is (it is not made a
//   composite of one arc).
// - A measure line that keeps its own layout (IsFrozenMeasureLine) is
//   rebuilt from its moved points by the measure line's class; until that
//   class rebuilds, its transformation fails and it stays as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/FigureSplitter.h"
#include "bwfdm/FdmTypes.h"

class CCompositeFigure;
class CSelection;
class IClipDocument;

class ClipTransformer {
 public:
  static constexpr size_t kMaxResults = 30000;
  static constexpr size_t kRecordBufferBytes = 28000;
  // Points a transformed polyline may have, anchors a Bezier curve.
  static constexpr size_t kMaxPolylinePoints = 700;
  static constexpr size_t kMaxBezierAnchors = 250;
  // Border points collected for a composite and for a fill.
  static constexpr size_t kMaxCompositeBorderPoints = 29;
  static constexpr size_t kMaxFillBorderPoints = 9;
  // The node type of both ends of a connector on a Bezier curve.
  static constexpr uint8_t kConnectorNodeType = 0x30;
  // Style bits 8-11 of a connector line of a cut ellipse: vertex type 2 at
  // both ends.
  static constexpr uint16_t kConnectorLineEnds = 0x0A00;
  // The colour of the preview's border links.
  static constexpr uint32_t kBorderLinkColour = 7;
  // The mark a measure line's layout byte gets when it is taken over.
  static constexpr uint8_t kMeasureLineTakenOver = 253;

  explicit ClipTransformer(IClipDocument* document);

  // Transforms the selected figures of the selection's page slot in
  // selection order, each read whole through the document. A special
  // figure with parameters is first made a plain composite. A result equal
  // to the figure (over its whole size) leaves the figure as it is and
  // lists its index; with makeCopies the result is appended to the page
  // slot and the new index listed; otherwise the result replaces the
  // figure at its index, which is listed. The document is marked modified
  // after each written figure. A figure whose transformation fails (or
  // that cannot be read, or for which memory runs short) stays unchanged
  // and is not listed. 1 when every figure was handled; 0 for a missing
  // document or selection, an empty selection, no memory for the record
  // buffers, or a store that refuses to append, delete or insert (the
  // figures before stay written; a figure whose result the store refuses
  // is put back as it was). Raises 0x2020B3C when a composite's children,
  // its composites taken apart, would pass 200.
  int Execute(const CSelection* selection, bool makeCopies, const FDMRECT& area, int32_t dx,
              int32_t dy);
  // The same over the figures of page, in the order given.
  int Execute(int page, const std::vector<int>& figures, bool makeCopies, const FDMRECT& area,
              int32_t dx, int32_t dy);
  // The figure indices listed by the last Execute, in the order handled
  // (at most 30000).
  const std::vector<uint16_t>& GetResults() const { return results_; }

  // Transforms one record into out by its kind: points, lines, ellipses,
  // point sets, polylines, free curves, Bezier curves, fills, composites
  // and text frames (kinds 20-22); any other kind fails. A free curve that
  // meets the rectangle becomes a polyline in place, and a measure line's
  // layout byte may be taken over in place (IsFrozenMeasureLine). False,
  // with out undefined, when the figure cannot be transformed: more than
  // 700 points or 250 anchors, a segment of more than 20 crossings, a part
  // that refuses a child, a result past its kind's size.
  bool TransformRecord(uint8_t* record, std::vector<uint8_t>* out, const FDMRECT& area, int32_t dx,
                       int32_t dy);

  // The preview the clipping-transformation mode draws while the user
  // drags.
  //
  // Empties composite and appends (forced) a copy of every selected figure
  // of kind 0-11 that is not locked (display flag 0x0200), a composite's
  // children one by one, a measure line that keeps its layout whole. 0
  // when composite refuses a record or for a missing selection or
  // composite; raises 0x20209B9 for a figure that cannot be read or a
  // child whose size the store cannot tell.
  int CollectTargets(const CSelection* selection, CCompositeFigure* composite);
  int CollectTargets(int page, const std::vector<int>& figures, CCompositeFigure* composite);
  // Empties links and appends a zero-length line (weight 0, colour 7, on
  // the plane of the active pane's input-plane mask, plane 1 without a
  // pane) at each border point of targets (CollectBorderPoints); 1 when a
  // link was made.
  int BuildBorderLinks(const uint8_t* targets, CCompositeFigure* links, const FDMRECT& area);
  // Adds (dx, dy) to the second point of every link, so that each runs from
  // a border point to its moved copy.
  void MoveBorderLinks(CCompositeFigure* links, int32_t dx, int32_t dy) const;
  // The points of the children of a composite or the outlines of a fill
  // that lie on the rectangle's border, in child order: end points of lines
  // exactly on a border line, the end points of arcs (the start only of a
  // whole ellipse) within 1 of one, vertices of polylines, free curves and
  // Bezier curves exactly on one; a fill child gives its outlines' points
  // (at most 9) but not a corner of the rectangle its outlines do not pass
  // within 1 of. At most 29 points. True when a point was collected or a
  // point (or point-set point) lies strictly inside the rectangle.
  bool CollectBorderPoints(const uint8_t* record, const FDMRECT& area,
                           std::vector<FDMPOINT>* points) const;
  // Tolerance 0: x on the left or right line or y on the top or bottom
  // line; otherwise within tolerance of one of the four lines, wherever
  // along it.
  static bool OnBorder(FDMPOINT point, const FDMRECT& area, int32_t tolerance);
  // The side test of points and point sets: strictly within the rectangle.
  static bool StrictlyInside(FDMPOINT point, const FDMRECT& area);
  // A measure line (composite subtype 10) whose i32 at 10 is negative keeps
  // its own layout unless the first data byte of its key-5 block is 0: that
  // byte then becomes 253 and the answer is false. False for every other
  // record and for a measure line without that block.
  static bool IsFrozenMeasureLine(uint8_t* record);
  // Makes the record the only child of a new composite in place: the child
  // at 54 on plane 255 (its kind-word bits 8-9 going to the composite), the
  // composite on the child's plane with kind word 0x600B and those bits,
  // the i32 -1 at 10, subtype 0, bounds, width and height from the store.
  // False when the record cannot be measured or the composite would pass
  // 28000 bytes.
  bool WrapInComposite(std::vector<uint8_t>* record) const;
  // A fill outline in the form the transformation takes: an ellipse or arc
  // as a closed polyline of its store polygon (style low byte kept, bits
  // 8-15 0x0A; an arc closed by its chord in arc fill mode 2, else through
  // its centre), a polyline or free curve closed as a polyline, a Bezier
  // curve closed; other kinds copied. False past 700 points or when the
  // store refuses the outline.
  bool NormalizeOutline(const uint8_t* outline, std::vector<uint8_t>* out) const;

 private:
  // The figure numbers of a selection, in its order.
  static std::vector<int> SelectedFigures(const CSelection& selection);
  HFDM Store() const;
  bool CopyRecord(const uint8_t* record, std::vector<uint8_t>* out) const;
  bool Meets(const uint8_t* record, const FDMRECT& area, int form) const;
  bool TransformPoints(const uint8_t* record, std::vector<uint8_t>* out, const FDMRECT& area,
                       FDMPOINT d) const;
  bool TransformLine(const uint8_t* record, std::vector<uint8_t>* out, const FDMRECT& area,
                     FDMPOINT d);
  // A free curve that takes part becomes a polyline in place: style bits
  // 10, 11 and 15 cleared (its vertex bytes dropped), its user line style
  // and attached data moved behind the points.
  bool FreeCurveToPolyline(uint8_t* record) const;
  bool TransformPolyline(const uint8_t* record, std::vector<uint8_t>* out, const FDMRECT& area,
                         FDMPOINT d) const;
  bool TransformBezier(const uint8_t* record, std::vector<uint8_t>* out, const FDMRECT& area,
                       FDMPOINT d) const;
  bool TransformEllipse(const uint8_t* record, std::vector<uint8_t>* out, const FDMRECT& area,
                        FDMPOINT d);
  bool TransformFill(const uint8_t* record, std::vector<uint8_t>* out, const FDMRECT& area,
                     FDMPOINT d);
  bool TransformComposite(uint8_t* record, std::vector<uint8_t>* out, const FDMRECT& area,
                          FDMPOINT d);
  // Reads figure index of the page slot into stored and the record to
  // transform: a special figure with parameters made a plain composite.
  // False when it cannot be read.
  bool LoadFigure(int page, int index, std::vector<uint8_t>* stored,
                  std::vector<uint8_t>* record) const;
  // Stores a result that differs from the figure; false when the store
  // refuses (a figure deleted for its result goes back as it was stored
  // when the result is refused).
  bool WriteResult(int page, int index, bool makeCopies, std::vector<uint8_t>* result,
                   std::vector<uint8_t>* stored, uint16_t* nextNew);

  IClipDocument* document_;
  FigureSplitter splitter_;
  std::vector<uint16_t> results_;
};
