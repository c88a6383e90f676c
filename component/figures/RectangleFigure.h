// The figure operations of figures edited as a rectangle only (image,
// paste and reference frames): the handle points are the corners of one
// rectangle of the record, moving any of them moves the whole figure, and
// the snapping queries answer the corners, side middles and points on the
// sides of a (possibly other) rectangle of the record.
#pragma once

#include <cstdint>

#include "figures/FigureObject.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmTypes.h"

namespace figures {

// A point within this distance of the figure lies on it: the perpendicular
// foot of such a point is not asked for.
inline constexpr int kOnRectangleTolerance = 40;

// The rectangle of four i32 (left, top, right, bottom) at a record offset.
FDMRECT RectangleAt(const uint8_t* record, int offset);

// The corner on near's side of each centre line (the left or top one on
// the line itself).
FDMPOINT RectangleNearestEndPoint(const FDMRECT& rect, FDMPOINT near);
// The middle of the side nearest to near; on a tie the vertical side's.
FDMPOINT RectangleMidPoint(const FDMRECT& rect, FDMPOINT near);
// The foot of the perpendicular from near on the nearest side; the nearest
// corner when the foot lies beyond the side; false for a side of no length.
bool RectangleNearestPoint(const FDMRECT& rect, FDMPOINT near, FDMPOINT* out);
// The foot of the perpendicular from from on the line of the side nearest
// to near; false for a side of no length or, with limitToSide, a foot
// beyond the side.
bool RectanglePerpendicularFoot(const FDMRECT& rect, FDMPOINT near, FDMPOINT from, bool limitToSide,
                                FDMPOINT* out);

}  // namespace figures

// The operations over the record storage of Base: handle points from the
// rectangle at HandleRectAt, snapping over the rectangle at SnapRectAt.
template <typename Base, int HandleRectAt, int SnapRectAt>
class CRectangleFigureOperations : public Base {
 public:
  int IsDrawnShape() override { return 0; }
  // The corners (left, top), (right, top), (right, bottom), (left, bottom).
  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override {
    const uint8_t* r = this->GetRecord();
    if (!points || !count || !r) return false;
    const FDMRECT rc = figures::RectangleAt(r, HandleRectAt);
    corners_[0] = {rc.left, rc.top};
    corners_[1] = {rc.right, rc.top};
    corners_[2] = {rc.right, rc.bottom};
    corners_[3] = {rc.left, rc.bottom};
    *points = corners_;
    *count = 4;
    return true;
  }
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override {
    return GetHandlePoints(points, count);
  }
  // Moves the whole figure whatever the ranges.
  bool MovePointRanges(FDMPOINT delta, const PointRangeList*) override { return this->Move(delta); }
  bool GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) override {
    const uint8_t* r = this->GetRecord();
    if (!out || !r) return false;
    *out = figures::RectangleNearestEndPoint(figures::RectangleAt(r, SnapRectAt), near);
    return true;
  }
  bool GetMidPoint(FDMPOINT* out, FDMPOINT near) override {
    const uint8_t* r = this->GetRecord();
    if (!out || !r) return false;
    *out = figures::RectangleMidPoint(figures::RectangleAt(r, SnapRectAt), near);
    return true;
  }
  bool GetNearestPoint(FDMPOINT* out, FDMPOINT near) override {
    const uint8_t* r = this->GetRecord();
    return out && r &&
           figures::RectangleNearestPoint(figures::RectangleAt(r, SnapRectAt), near, out);
  }
  // 0 when from lies on the figure (the store's point test).
  bool GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from, int limitToSide) override {
    const uint8_t* r = this->GetRecord();
    if (!out || !r) return false;
    HFDM store = this->Document() ? this->Document()->FigureStore() : nullptr;
    int part = 0;
    if (FdmHitPoint(store, r, from.x, from.y, figures::kOnRectangleTolerance, &part)) return false;
    return figures::RectanglePerpendicularFoot(figures::RectangleAt(r, SnapRectAt), near, from,
                                               limitToSide != 0, out);
  }

 private:
  FDMPOINT corners_[4] = {};
};
