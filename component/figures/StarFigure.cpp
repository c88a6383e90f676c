/*
 * Builds a star as closed polylines in a square of side 10000 and maps them into the dragged
 * frame. BeginShape computes the template and appends one child for the whole star or one for each
 * triangle; FitToRect rewrites those children from the template on each call, so rounding does not
 * build up over a drag. FinishShape may replace the composite by its single polyline, after which
 * FitToRect refuses the record. For the free style, StoreParameters saves the inner vertex and
 * centre in a block, and MoveShapeHandle later works from the polyline and that block, without the
 * template.
 */
#include "figures/StarFigure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "figures/CompositeRecord.h"
#include "geometry/EllipseGeometry.h"
#include "figures/FigureRecord.h"
#include "geometry/FigureRecordBuilders.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "geometry/LineGeometry.h"
#include "figures/SpecialFigurePieces.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CStarFigure, CSpecialFigure)

namespace {

uint8_t* StarPolylinePoint(uint8_t* polyline, int i) {
  return polyline + figures::kListPointsAt + figures::kRecordPointBytes * i;
}

// Overwrites the points in place, so the record must already be a polyline of exactly this count;
// otherwise nothing is written.
bool PutStarPolylinePoints(uint8_t* polyline, const FDMPOINT* points, int count) {
  if (figures::RecordKindOf(polyline) != shared::FigureKind::Polyline ||
      shared::ReadU16LE(polyline + figures::kCountAt) != count) {
    return false;
  }
  for (int i = 0; i < count; ++i)
    figures::PutRecordPoint(StarPolylinePoint(polyline, i), points[i]);
  return true;
}

}  // namespace

FDMPOINT CStarFigure::OuterPoint(int k) const {
  // The division truncates, so when n_ does not divide the full turn the gap between the last
  // point and point 0 takes up the remainder. Point 0 is the top, (5000, 0), and n_ must not be
  // zero here.
  const int32_t step = shared::kFullTurn / n_;
  const FDMPOINT p = RotatePointRounded({0, -kHalf}, FigureRecordTool::AngleToRadians(k * step));
  return {p.x + kCentre.x, p.y + kCentre.y};
}

bool CStarFigure::OutlineVertex(int k, FDMPOINT* out) const {
  // Wraps indices on both sides: for n_ = 5, k = 0 the lines run from point 0 to 2 and from 1 to
  // 4, since -1 becomes 4.
  auto outer = [this](int i) { return OuterPoint((i % n_ + n_) % n_); };
  return LineCrossing(outer(k), outer(k + 2), outer(k + 1), outer(k - 1), out);
}

// The vertex lies on the ray from the centre through the edge midpoint, at
// depth percent of the midpoint's distance along the axis the ray is
// closer to. The product comes before the division, so that a depth of 100
// puts the vertex on the midpoint itself.
bool CStarFigure::FreeVertex(int k, FDMPOINT* out) const {
  const FDMPOINT m = figures::MidPoint(OuterPoint(k), OuterPoint((k + 1) % n_));
  const int64_t dx = m.x - kHalf;
  const int64_t dy = m.y - kHalf;
  // A depth that puts the vertex past the 32-bit range makes no star.
  int32_t x = kHalf;
  int32_t y = kHalf;
  auto along = [this](int64_t d, int32_t* at) {
    const int64_t v = kHalf + d * depth_ / kPercent;
    *at = static_cast<int32_t>(v);
    return v >= INT32_MIN && v <= INT32_MAX;
  };
  // On an axis-parallel ray one offset is zero, so both coordinates come straight from the depth.
  // Otherwise the longer axis is scaled and the other read off the line, which keeps the slope at
  // one or less and does not magnify rounding. With four points, k = 0 and depth 50, the midpoint
  // (7500, 2500) gives y = 5000 - 2500 * 50 / 100 = 3750 and x = 6250.
  if (dx == 0 || dy == 0) {
    if (!along(dx, &x) || !along(dy, &y)) return false;
  } else if (std::abs(dx) > std::abs(dy)) {
    if (!along(dx, &x)) return false;
    y = LineYAtX(x, LineThroughPoints(kCentre, m));
  } else {
    if (!along(dy, &y)) return false;
    x = LineXAtY(y, LineThroughPoints(kCentre, m));
  }
  *out = {x, y};
  return true;
}

bool CStarFigure::BuildTemplate() {
  template_.clear();
  triangles_.clear();
  if (IsTriangles()) {
    // Each triangle takes every third-of-n_ point: for n_ = 6 these are points 0, 2, 4 and then 1,
    // 3, 5.
    const int third = n_ / kTriangleVertices;
    for (int j = 0; j < third; ++j) {
      for (int v = 0; v < kTriangleVertices; ++v) triangles_.push_back(OuterPoint(j + v * third));
    }
    return true;
  }
  if (style_ == kLinesStyle) {
    // The step must share no factor with n_, or the path would close before reaching every point.
    // For n_ = 5 it is 2, giving 0, 2, 4, 1, 3, 0; for n_ = 8 it is 3. Even multiples of 3 would
    // fail with step 3, and they have already left as triangles.
    const int step = n_ % 2 ? n_ / 2 : 3;
    for (int k = 0; k <= n_; ++k) template_.push_back(OuterPoint(k * step % n_));
    return true;
  }
  // Outer points land on even indices and inner vertices on odd ones, and the repeated point 0
  // makes 2 * n_ + 1 points in all. MoveShapeHandle relies on this layout.
  for (int k = 0; k < n_; ++k) {
    template_.push_back(OuterPoint(k));
    FDMPOINT inner{};
    const bool found = style_ == kOutlineStyle ? OutlineVertex(k, &inner) : FreeVertex(k, &inner);
    if (!found) return false;
    template_.push_back(inner);
  }
  template_.push_back(OuterPoint(0));
  if (style_ == kFreeStyle) {
    // The star need not reach the bottom of the square, so the centre's share is taken of its real
    // height. For five points with the inner vertices inside, the lowest y is 9045 and the share
    // 50000000 / 9045 = 5527 instead of 5000. Inner vertices are searched too, as a depth above
    // 100 can push one lowest.
    const auto lowest = std::max_element(template_.begin(), template_.end(),
                                         [](FDMPOINT a, FDMPOINT b) { return a.y < b.y; });
    centreOffset_ = {kHalf, lowest->y > 0 ? kCentreShareNumerator / lowest->y : 0};
  }
  return true;
}

int CStarFigure::BeginShape(FDMPOINT start) {
  // Zero points means no values were given yet; values from a constructor or an earlier start are
  // kept.
  if (n_ == 0) {
    const CInputSetup* setup = InputSetup();
    if (!setup) return 0;
    n_ = setup->m_starPointNum;
    style_ = setup->m_starType - 1;
    depth_ = setup->m_starRange;
  }
  if (n_ < kMinPoints || n_ > kMaxPoints || style_ < kOutlineStyle || style_ > kFreeStyle ||
      !BuildTemplate()) {
    return 0;
  }
  if (!IsTriangles()) {
    return AppendPolylineChild(static_cast<int>(template_.size()), start, true) ? 1 : 0;
  }
  for (int j = 0; j < n_ / kTriangleVertices; ++j) {
    if (!AppendPolylineChild(kTrianglePoints, start, true)) return 0;
  }
  return 1;
}

int CStarFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  if (figures::RecordKindOf(GetRecord()) != shared::FigureKind::Composite) return 0;
  const FDMRECT rect = NormalizeRect(corner1, corner2);
  const int16_t count = ChildCount();
  if (IsTriangles()) {
    if (count != static_cast<int>(triangles_.size()) / kTriangleVertices) return 0;
    for (int16_t j = 0; j < count; ++j) {
      const FDMPOINT* t = &triangles_[kTriangleVertices * j];
      const FDMPOINT closed[kTrianglePoints] = {t[0], t[1], t[2], t[0]};
      if (!PutStarPolylinePoints(GetChild(j), closed, kTrianglePoints)) return 0;
    }
  } else if (count != 1 || !PutStarPolylinePoints(GetChild(0), template_.data(),
                                                  static_cast<int>(template_.size()))) {
    return 0;
  }
  // Mapping starts only once the children hold square coordinates again, and the composite's
  // bounds are refreshed last because they depend on the mapped children.
  for (int16_t i = 0; i < count; ++i) {
    if (!MapUnitShapeToRect(Store(), GetChild(i), rect)) return 0;
  }
  return figures::RefreshCompositeBounds(Store(), GetRecord()) ? 1 : 0;
}

int CStarFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  // The free style stays a composite so that it can carry its parameter block; triangles stay one
  // because there are at least two of them.
  if (style_ != kFreeStyle && ChildCount() == 1 &&
      !figures::UnwrapSingleChild(Store(), GetRecord())) {
    return 0;
  }
  return 1;
}

int CStarFigure::RebuildShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (FitToRect(corner1, corner2) != 1 || FinishShape(corner1, corner2) != 1) return 0;
  const FDMRECT r = NormalizeRect(corner1, corner2);
  // The fitted star can fall short of the frame: five outer points span only 245 to 9755 across
  // and 0 to 9045 down the square. This second scaling stretches the bounds to the full frame.
  return FitRecordToRect(Store(), GetRecord(), FigureRegion{r.left, r.right, r.top, r.bottom}) ? 1
                                                                                               : 0;
}

int CStarFigure::StoreParameters() {
  uint8_t* record = GetRecord();
  if (style_ != kFreeStyle) {
    if (figures::RecordKindOf(record) == shared::FigureKind::Composite) {
      record[figures::kCompositeSubtypeAt] = figures::kPlainGroup;
    }
    return 1;
  }
  const std::vector<FDMPOINT> points = PolylinePoints();
  if (points.size() != template_.size() || points.size() < 2) return 0;
  // The last point repeats the top one, so the one before it is the last inner vertex, which
  // carries the handle.
  const FDMPOINT vertex = points[points.size() - 2];
  const FDMRECT f = GetFrame();
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  const FDMPOINT a = RatioToPoint(f, block.CornerA());
  block.SetHandleCount(2);
  block.SetHandle(0, {RatioOf(std::abs(int64_t{vertex.x} - a.x), int64_t{f.right} - f.left),
                      RatioOf(std::abs(int64_t{vertex.y} - a.y), int64_t{f.bottom} - f.top)});
  block.SetHandle(1, centreOffset_);
  return WriteBlock(block) ? 1 : 0;
}

int CStarFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  // The base also offers the block's second handle, the centre, which is stored for
  // MoveShapeHandle and not meant for dragging.
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  *count = std::min<int16_t>(*count, 1);
  return 1;
}

void CStarFigure::MoveShapeHandle(FDMPOINT point, int) {
  std::vector<FDMPOINT> points = PolylinePoints();
  const int c = static_cast<int>(points.size());
  SpecialFigureParameterBlock block;
  if (c < 2 * kMinPoints + 1 || c % 2 == 0 || !ReadBlock(&block) || !block.HasValidHandles() ||
      block.HandleCount() < 2) {
    return;
  }
  const FDMRECT f = GetFrame();
  const int sx = block.FlipX();
  const int sy = block.FlipY();
  // The centre lies inside the frame; a block that puts it elsewhere is
  // damaged and the star stays as it is.
  const FDMPOINT centre = HandlePoint(f, block, 1);
  if (centre.x < f.left || centre.x > f.right || centre.y < f.top || centre.y > f.bottom) return;
  // The handled vertex belongs to the edge between the last outer point and the repeated top
  // point. Projecting the pointer onto the ray through that edge's midpoint leaves only its
  // distance to count.
  const FDMPOINT mid = figures::MidPoint(points[c - 3], points[c - 1]);
  ProjectOntoDirection(centre, mid, &point);
  const int32_t e = PointDistance(centre, mid);
  if (e == 0) return;
  // With e = 2500 the distance is held between 75 and 2500, so the vertex cannot pass its edge
  // midpoint.
  const int32_t least = e / kPercent * kMinDepthPercent;
  int32_t d = std::max(std::min(PointDistance(centre, point), e), least);
  if (std::abs(FdmVectorAngle(&centre, &mid) - FdmVectorAngle(&centre, &point)) > kSameDirection) {
    d = least;
  }
  const double ratio = static_cast<double>(d) / e;
  for (int i = 1; i <= c - 2; i += 2) {
    const FDMPOINT m = figures::MidPoint(points[i - 1], points[i + 1]);
    // Each vertex keeps its own direction and takes the shared ratio of its own midpoint's
    // distance, since a stretched star has edges at unequal distances. The length is 64-bit so
    // that its product with the cosine does not overflow. With ratio 0.5 and distance 4000 the
    // length is 2000, and a cosine of 8192 gives dx = 1000.
    const int64_t length = RoundToInt32(PointDistance(centre, m) * ratio);
    const int angle = FdmVectorAngle(&centre, &points[i]);
    const int32_t dx = static_cast<int32_t>(FdmCos(angle) * length / kTrigOne);
    const int32_t dy = static_cast<int32_t>(FdmSin(angle) * length / kTrigOne);
    const FDMPOINT ahead{centre.x + dx, centre.y + dy};
    const FDMPOINT behind{centre.x - dx, centre.y - dy};
    // Of the two opposite candidates, the one nearer the old vertex keeps it on its side of the
    // centre.
    points[i] =
        SquaredDistance(ahead, points[i]) <= SquaredDistance(behind, points[i]) ? ahead : behind;
  }
  if (!SetPolylinePoints(points.data(), c)) return;
  const FDMPOINT vertex = points[c - 2];
  // A flipped block counts its offsets from the right or bottom edge, so the ratio stored is
  // measured from that side.
  const int64_t x = sx < 1 ? int64_t{f.right} - vertex.x : int64_t{vertex.x} - f.left;
  const int64_t y = sy < 1 ? int64_t{f.bottom} - vertex.y : int64_t{vertex.y} - f.top;
  block.SetHandle(0,
                  {RatioOf(x, int64_t{f.right} - f.left), RatioOf(y, int64_t{f.bottom} - f.top)});
  WriteBlock(block);
  GetFrame();
}

int CStarFigure::ApplyFillAttributes(const CInterior& interior) {
  uint8_t* record = GetRecord();
  if (figures::RecordKindOf(record) != shared::FigureKind::Composite || ChildCount() < 2) {
    return CSpecialFigure::ApplyFillAttributes(interior);
  }
  // The first triangle founds the fill and the others join it as further outlines, so twelve
  // points give one fill of four outlines. The result replaces the composite in this figure's
  // record.
  CFillFigure fill;
  fill.SetDocument(Document());
  if (!fill.SetOutlineFigure(GetChild(0)) || !fill.ApplyInterior(interior)) return 0;
  for (int16_t i = 1; i < ChildCount(); ++i) {
    if (!fill.AddOutline(GetChild(i))) return 0;
  }
  uint8_t* filled = fill.GetRecord();
  shared::PutU16LE(filled + figures::kFillFlagsAt,
                   shared::ReadU16LE(filled + figures::kFillFlagsAt) | figures::kFillStyle2);
  std::memcpy(record, filled, shared::ReadU16LE(filled + figures::kLengthAt));
  return 1;
}

int CStarFigure::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int, const std::array<double, 3>&,
                                 const std::array<int32_t, 4>& integers) {
  n_ = integers[0];
  style_ = integers[1];
  depth_ = integers[2];
  // Zero must be refused here, because BeginShape would take it as a request for the input setup's
  // values.
  if (n_ == 0) return 0;
  return BeginShape(p1) && FitToRect(p1, p2) && FinishShape(p1, p2) ? 1 : 0;
}
