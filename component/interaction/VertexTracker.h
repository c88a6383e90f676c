// CVertexTracker: drags one vertex of a line, polyline or Bezier anchor.
// The drag starts at the current selection's reference point (the press
// point the figure press handler stored); the picked vertex moves by the
// pointer's offset from it, previewed while the pointer moves, and the
// change runs as one undoable command at the release.
//
// With Shift the point snaps: onto the extension of an adjacent segment
// when its direction from the vertex lies within 22.5 degrees of that
// segment's line, else to a 45-degree step around the anchor.
#pragma once

#include <memory>

#include "edit/MovePointsCommand.h"
#include "interaction/PointTracker.h"
#include "bwfdm/FdmTypes.h"

class CModeOverlay;

// The Shift snap of a vertex drag: v the vertex's position, d1 and d2 the
// directions (radians, lines: 0 to pi; -1 for none) of its two segments.
// Answers false when neither direction matched (the caller then snaps to
// 45-degree steps).
bool SnapToSegmentDirections(FDMPOINT v, double d1, double d2, FDMPOINT* point);

class CVertexTracker : public CPointTracker {
 public:
  CVertexTracker(CDravDoc* document, CMouseMode* owner);
  ~CVertexTracker() override;

  // Timer 1: a move to the cursor with no keys.
  void OnTimer(int id) override;

  FDMPOINT GetAnchor() const { return anchor_; }
  FDMPOINT GetVertex() const { return vertex_; }

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y) override;
  // A failing move cancels the drag.
  void Move(UINT keys, int page, int32_t x, int32_t y) override;
  int Release(UINT keys, int page, int32_t x, int32_t y) override;
  // The drag ends without a change, the selection overlay shown again.
  int Cancel(bool notify) override;
  void RemoveOverlays() override;
  FDMPOINT Snapped(UINT keys, int32_t x, int32_t y) const;

  std::unique_ptr<CMovePointsCommand> command_;
  CModeOverlay* preview_ = nullptr;
  FDMPOINT anchor_{};
  FDMPOINT vertex_{};
  double directions_[2] = {-1.0, -1.0};
  int16_t page_ = 0;
};
