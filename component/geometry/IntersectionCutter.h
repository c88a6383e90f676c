// Cutting a figure at its crossings with the other figures of its page
// slot: the two crossings nearest a clicked point, one on each side of it,
// separate the clicked piece from the rest. Lines, polylines (at the
// clicked segment), circles, ellipses and arcs, and Bezier curves are cut,
// also as children of a composite.
//
// The cutting figures are the other figures of the page slot whose plane
// the active pane lets the user select and whose bounds meet the cut
// figure's; each takes part unless it is a point, a point set, a reference
// figure, a frame or a measure line, or a circle of the cut circle's centre
// and radius. When a child of a composite is cut, the composite itself is
// among them: its other children cut the child.
//
// Along a line (or the clicked segment of a polyline) a crossing is placed
// by its distance from the clicked point, before it when it lies lower on
// the line's main axis (y for directions in [2880, 8640) or [14400,
// 20160), else x); crossings within 20 units of an end on both axes do not
// cut. Along an arc a crossing is placed by its angle from the arc's start
// (the slant removed); on a whole ellipse the angles wrap round. Along a
// Bezier curve a crossing is placed by its segment and parameter; a closed
// curve is first re-started at the clicked point.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/CuttingDocument.h"
#include "geometry/FigureIntersector.h"

class IntersectionCutter {
 public:
  // Mode bits: the clicked piece, the rest.
  static constexpr int kClickedPiece = 1;
  static constexpr int kRestPieces = 2;
  // Option: the cutting figures are taken in reverse order.
  static constexpr int kReverseOrder = 1;
  // Crossings nearer an end of a line than this on both axes do not cut it.
  static constexpr int32_t kEndSlack = 20;
  // The buffers the pieces must fit: the clicked piece, and the composite
  // holding the rest.
  static constexpr size_t kClickedPieceBytes = 6500;
  static constexpr size_t kRestBytes = 28000;

  IntersectionCutter(ICuttingDocument* document, int page, int ownIndex)
      : document_(document),
        page_(page),
        ownIndex_(ownIndex),
        intersector_(document ? document->FigureStore() : nullptr) {}

  // Cuts record at point. A composite has its child childIndex cut: unless
  // the mode is kClickedPiece the rest is a new composite (with the source's
  // plane byte and store mark) of the children before the cut child, its
  // rest pieces and the children after it; unless the mode is kRestPieces
  // the clicked piece takes the composite's plane byte and store mark. Any
  // other record goes to CutFigure. False when the figure cannot be cut, a
  // store read fails or a piece does not fit; the outputs are then empty.
  bool Cut(const uint8_t* record, int childIndex, std::vector<uint8_t>* first,
           std::vector<uint8_t>* second, FDMPOINT point, int mode, int option);
  // Cuts a line, circle or arc, polyline or Bezier curve: first receives the
  // clicked piece (with kClickedPiece), second a composite of the rest
  // pieces with the record's plane byte and store mark (with kRestPieces).
  // A figure without cutting figures is not cut: a polyline comes back
  // whole (in second when only the rest is asked for), any other kind
  // fails. A figure with cutting figures but no crossing comes back whole
  // with an empty rest.
  bool CutFigure(const uint8_t* record, std::vector<uint8_t>* first, std::vector<uint8_t>* second,
                 FDMPOINT point, int mode, int option);
  // The indices of the figures of the page slot that may cut record, in
  // index order (reversed with reverse): not plane 255, of a plane in the
  // active pane's select-plane mask, their bounds meeting record's, and not
  // the figure's own index unless a composite's child is being cut. 0
  // without an active pane; -1 when a figure cannot be read.
  int FindCuttingFigures(const uint8_t* record, std::vector<int>* indices, bool reverse);

 private:
  struct Pieces {
    std::vector<uint8_t> clicked;
    std::vector<std::vector<uint8_t>> rest;
    // Nothing could cut the figure: clicked holds it as it is.
    bool uncut = false;
  };
  // A bound along a line or arc: the parameter and the crossing there.
  struct Bound {
    int32_t parameter;
    FDMPOINT point{};
    bool set = false;
  };
  struct CurveBound {
    CurvePosition position;
    FDMPOINT point{};
    bool set = false;
  };

  bool CutPieces(const uint8_t* record, FDMPOINT point, int option, Pieces* pieces);
  // Reads the cutting figures in turn and hands each that takes part to
  // search; false on a failed read.
  bool ForEachCuttingFigure(const uint8_t* cut, const std::vector<int>& indices,
                            const std::function<void(const uint8_t* figure, int index)>& search);
  // The crossings of part with a cutting figure (its children for a
  // container).
  void CrossingsWith(const uint8_t* part, const uint8_t* cutting, int index, int mode,
                     PointList* out);
  // The bounds on either side of point along the line from p to q.
  bool FindLineBounds(const uint8_t* line, FDMPOINT p, FDMPOINT q, FDMPOINT point,
                      const std::vector<int>& indices, Bound* before, Bound* after);
  bool CutLine(const uint8_t* record, FDMPOINT point, const std::vector<int>& indices,
               Pieces* pieces);
  bool CutPolyline(const uint8_t* record, FDMPOINT point, int option, Pieces* pieces);
  bool CutArc(const uint8_t* record, FDMPOINT point, const std::vector<int>& indices,
              Pieces* pieces);
  bool CutBezier(const uint8_t* record, FDMPOINT point, const std::vector<int>& indices,
                 Pieces* pieces);
  // The rest pieces as a composite with the plane byte and store mark of
  // owner; false when they do not fit.
  bool MakeRestComposite(const uint8_t* owner, const std::vector<std::vector<uint8_t>>& before,
                         const std::vector<std::vector<uint8_t>>& rest,
                         const std::vector<std::vector<uint8_t>>& after,
                         std::vector<uint8_t>* out) const;

  HFDM Store() const { return document_->FigureStore(); }

  ICuttingDocument* document_;
  int page_;
  int ownIndex_;
  // The child of the own composite being cut; -1 none.
  int cutChild_ = -1;
  FigureIntersector intersector_;
};
