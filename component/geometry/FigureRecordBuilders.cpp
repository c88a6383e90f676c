/*
 * Fills caller-owned figure records with rectangles, ellipses and regular polygons, and moves or
 * scales finished records through a matrix transform. Polygon building writes its points first and
 * then fits the record to the region, so it depends on the store being able to report bounds.
 * Separate helpers grow a smooth curve point by point, and create or release the blocks of a page
 * set.
 */
#include "geometry/FigureRecordBuilders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/AngleGeometry.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kRectanglePoints = 5;
constexpr uint16_t kClosedOutlineBit = 0x0400;
constexpr uint16_t kOpenOutlineBit = 0x0800;
constexpr int kMinPolygonVertices = 3;

void PutRecordPoint(uint8_t* record, int i, FDMPOINT p) {
  shared::PutI32LE(record + figures::kListPointsAt + 8 * i, p.x);
  shared::PutI32LE(record + figures::kListPointsAt + 8 * i + 4, p.y);
}

// The record must have room for 8 bytes per point after the list start. Count and points are
// written before the size is requested, because the size call is given the record itself; without
// a store, or with a size of zero or less, the fallback length is used.
void WritePolylinePoints(HFDM store, uint8_t* record, const FDMPOINT* points, int count,
                         uint16_t fallbackLength) {
  shared::PutU16LE(record + figures::kCountAt, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) PutRecordPoint(record, i, points[i]);
  int size = store ? FdmGetRecordSize(store, record, 0) : 0;
  shared::PutU16LE(record + figures::kLengthAt,
                   static_cast<uint16_t>(size > 0 ? size : fallbackLength));
}

// Maps x to sx * x + tx and y to sy * y + ty; callers work out the offsets for the point they want
// to keep or move.
bool ApplyScale(HFDM store, uint8_t* record, double sx, double sy, double tx, double ty) {
  FDMMATRIX m;
  FdmMatrixIdentity(&m);
  m.m00 = sx;
  m.m11 = sy;
  m.m02 = tx;
  m.m12 = ty;
  return FdmTransformFigure(store, record, &m) != 0;
}

}  // namespace

void BuildRectangleRecord(HFDM store, const FigureRegion& region, uint8_t* record,
                          bool initHeader) {
  if (!record) return;
  if (initHeader) InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Polyline), record);
  const FDMPOINT points[kRectanglePoints] = {{region.left, region.top},
                                             {region.right, region.top},
                                             {region.right, region.bottom},
                                             {region.left, region.bottom},
                                             {region.left, region.top}};
  // Only the two outline bits change, so a record passed without header initialisation keeps its
  // other style bits.
  uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  style = static_cast<uint16_t>((style | kClosedOutlineBit) & ~kOpenOutlineBit);
  shared::PutU16LE(record + figures::kStyleAt, style);
  WritePolylinePoints(store, record, points, kRectanglePoints, kRectangleOutlineBytes);
}

void BuildEllipseRecord(const FigureRegion& region, uint8_t* record, bool initHeader) {
  if (!record) return;
  if (initHeader) InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Circle), record);
  shared::PutU16LE(record + figures::kLengthAt, 34);
  // Integer halves drop the remainder: edges 10 and 21 give centre 15 and half width 5. The half
  // extents are stored in 16 bits and so must not exceed 32767.
  shared::PutI32LE(record + figures::kPointXAt, (region.left + region.right) / 2);
  shared::PutI32LE(record + figures::kPointYAt, (region.top + region.bottom) / 2);
  shared::PutI16LE(record + 24, static_cast<int16_t>((region.right - region.left) / 2));
  shared::PutI16LE(record + 26, static_cast<int16_t>((region.bottom - region.top) / 2));
}

// The polygon is laid out in a square on the region's longer side, starting at the top middle, and
// then stretched to the region. The stretch matters even for a square region, since a triangle in
// a square of 100 is only about 75 high. A false result from the fit leaves the unfitted record
// written.
bool BuildRegularPolygonRecord(HFDM store, const FigureRegion& region, int n, uint8_t* record,
                               bool initHeader) {
  if (!record || n < kMinPolygonVertices || n + 1 > figures::kMaxPolylinePoints) return false;
  if (initHeader) InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Polyline), record);
  int32_t side = std::max(region.right - region.left, region.bottom - region.top);
  FDMPOINT first{region.left + side / 2, region.top};
  FDMPOINT centre{region.left + side / 2, region.top + side / 2};
  // Every entry starts as the first vertex, so the untouched last one closes the outline. Each
  // vertex is turned from that same start, which keeps rounding from building up around the
  // polygon.
  std::vector<FDMPOINT> points(static_cast<size_t>(n) + 1, first);
  for (int m = 1; m < n; ++m) RotatePointAbout(&points[m], centre, m * figures::kFullArc / n);
  WritePolylinePoints(store, record, points.data(), n + 1,
                      static_cast<uint16_t>(figures::kListPointsAt + 8 * (n + 1)));
  return FitRecordToRect(store, record, region);
}

// Bounds 10 to 30 fitted to 100 to 140 give scale 2 and offset 80, so 10 lands on 100 and 30 on
// 140. A figure with no width or no height is refused, as the scale would divide by zero.
bool FitRecordToRect(HFDM store, uint8_t* record, const FigureRegion& target) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!record || !FdmGetFigureBounds(store, record, bounds, 0)) return false;
  double left = shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT);
  double right = shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT);
  double top = shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
  double bottom = shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM);
  if (right == left || bottom == top) return false;
  double sx = (double(target.right) - target.left) / (right - left);
  double sy = (double(target.bottom) - target.top) / (bottom - top);
  return ApplyScale(store, record, sx, sy, target.left - sx * left, target.top - sy * top);
}

// Scales around one point while carrying it to another: with scale 2, from 10 and to 50, the
// offset is 30, so 10 goes to 50 and 15 to 60. Equal points make it a fixed centre.
bool ScaleRecordAbout(HFDM store, uint8_t* record, double sx, double sy, FDMPOINT from,
                      FDMPOINT to) {
  if (!record) return false;
  return ApplyScale(store, record, sx, sy, to.x - sx * from.x, to.y - sy * from.y);
}

namespace {

constexpr int kControlThird = 3;

FDMPOINT Midpoint(FDMPOINT a, FDMPOINT b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

double ChordLength(FDMPOINT a, FDMPOINT b) {
  return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// p + sign * (t * length / |t|, truncated) / 3.
FDMPOINT AlongTangent(FDMPOINT p, double tx, double ty, double length, double tLength, int sign) {
  // Truncates twice, to whole units and then to a third: tangent (30, 40) of length 50 with chord
  // 20 gives (12, 16) and then (4, 5). The caller must rule out a zero tangent length.
  int32_t dx = static_cast<int32_t>(std::trunc(tx * length / tLength)) / kControlThird;
  int32_t dy = static_cast<int32_t>(std::trunc(ty * length / tLength)) / kControlThird;
  return {p.x + sign * dx, p.y + sign * dy};
}

}  // namespace

// An entry's c1 and c2 are the controls of the segment from its point to the next. Each new point
// settles the join before it, so up to two earlier entries change. After (0,0), (30,0), (30,30),
// the first segment's c2 moves from (20,0) to (23,-7) and the second gets c1 (37,7) and c2
// (33,18).
void AddSmoothCurvePoint(std::vector<SmoothCurveEntry>* curve, FDMPOINT point, bool closing) {
  if (!curve) return;
  curve->push_back({point, point, point});
  std::vector<SmoothCurveEntry>& c = *curve;
  size_t i = c.size() - 1;
  if (i == 1) {
    FDMPOINT p0 = c[0].point;
    int32_t dx = (point.x - p0.x) / kControlThird, dy = (point.y - p0.y) / kControlThird;
    c[0].c1 = {p0.x + dx, p0.y + dy};
    c[0].c2 = {point.x - dx, point.y - dy};
  } else if (i >= 2) {
    FDMPOINT before = c[i - 2].point, at = c[i - 1].point;
    double tx = double(point.x) - before.x, ty = double(point.y) - before.y;
    double tLength = std::hypot(tx, ty);
    if (tLength > 0) {
      c[i - 1].c1 = AlongTangent(at, tx, ty, ChordLength(point, at), tLength, 1);
      c[i - 2].c2 = AlongTangent(at, tx, ty, ChordLength(before, at), tLength, -1);
    } else {
      // The points on both sides coincide, so there is no tangent direction and both controls
      // collapse onto the point between them.
      c[i - 1].c1 = at;
      c[i - 2].c2 = at;
    }
    // Provisional end control; the next point added replaces it with one along the tangent.
    c[i - 1].c2 = Midpoint(c[i - 1].c1, point);
  }
  // Recomputed last, because the first segment's c2 may have just changed.
  if (closing && c.size() >= 2) c[0].c1 = Midpoint(c[0].c2, c[0].point);
}

// All or nothing: the handles are zeroed first, so after a failed creation the release skips the
// blocks not yet made. The page set must not hold live blocks on entry, as their handles would be
// overwritten.
bool AllocatePageSetBlocks(shared::PageSetRecord* pageSet) {
  if (!pageSet) return false;
  *pageSet = {};
  for (uint32_t& block : pageSet->blocks) {
    block = MiscBlockCreate(0, 1);
    if (block == 0) {
      FreePageSetBlocks(pageSet);
      return false;
    }
  }
  return true;
}

// Zeroed handles let a repeated call find nothing to free; the page set itself stays with the
// caller.
void FreePageSetBlocks(shared::PageSetRecord* pageSet) {
  if (!pageSet) return;
  for (uint32_t& block : pageSet->blocks) {
    if (block) MiscBlockFree(block);
    block = 0;
  }
}
