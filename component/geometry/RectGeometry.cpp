/*
 * Provides stateless rectangle arithmetic (containment, overlap, union, intersection, scaling) and
 * a few vector helpers. The relation tests build on PointInRectInclusive, so touching edges count,
 * and they expect left <= right and top <= bottom; NormalizeRectEdges brings a rectangle into that
 * form.
 */
#include "geometry/RectGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

bool PointInRectInclusive(const GeoRect& rect, GeoPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
         point.y <= rect.bottom;
}

namespace {

bool AnyCornerIn(const GeoRect& corners, const GeoRect& rect) {
  const GeoPoint points[] = {{corners.left, corners.top},
                             {corners.right, corners.top},
                             {corners.left, corners.bottom},
                             {corners.right, corners.bottom}};
  return std::any_of(std::begin(points), std::end(points),
                     [&](GeoPoint p) { return PointInRectInclusive(rect, p); });
}

}  // namespace

bool RectCornersOverlap(const GeoRect& a, const GeoRect& b) {
  // Both directions are needed: when b lies strictly inside a, no corner of a is in b.
  return AnyCornerIn(a, b) || AnyCornerIn(b, a);
}

RectRelation RelateRects(const GeoRect& outer, const GeoRect& inner) {
  // Containment is tested first because a contained rectangle would also pass the corner test. The
  // relation is not symmetric: an outer lying strictly within inner is reported as kOverlapping.
  if (inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
      inner.bottom <= outer.bottom) {
    return RectRelation::kInside;
  }
  return RectCornersOverlap(outer, inner) ? RectRelation::kOverlapping : RectRelation::kApart;
}

// Negative amounts shrink the rectangle and can reverse its edges when they exceed half its size.
GeoRect InflateRectBy(const GeoRect& rect, int32_t dx, int32_t dy) {
  return {rect.left - dx, rect.top - dy, rect.right + dx, rect.bottom + dy};
}

int32_t MiddleOf(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

GeoRect NormalizeRectEdges(const GeoRect& rect) {
  return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
          std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// Rectangles that are apart give reversed edges: x ranges 0 to 10 and 20 to 30 yield left 20,
// right 10.
GeoRect IntersectRectEdges(const GeoRect& a, const GeoRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

GeoRect UnionRectEdges(const GeoRect& a, const GeoRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

GeoRect FitRectInto(const GeoRect& rect, const GeoRect& frame) {
  const int64_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int64_t fw = frame.right - frame.left, fh = frame.bottom - frame.top;
  if (w <= 0 || h <= 0 || fw <= 0 || fh <= 0) return frame;
  // Compares w / h with fw / fh by cross-multiplying, which avoids rounding. A 200 x 100 rect in a
  // 100 x 100 frame at the origin gets height 100 * 100 / 200 = 50 and top 25.
  if (w * fh > fw * h) {
    const int32_t height = static_cast<int32_t>(h * fw / w);
    const int32_t top = frame.top + static_cast<int32_t>((fh - height) / 2);
    return {frame.left, top, frame.right, top + height};
  }
  const int32_t width = static_cast<int32_t>(w * fh / h);
  const int32_t left = frame.left + static_cast<int32_t>((fw - width) / 2);
  return {left, frame.top, left + width, frame.bottom};
}

double VectorDirection(DPoint v) {
  const double length = std::hypot(v.x, v.y);
  if (length == 0) return -1;
  const double angle = std::acos(v.x / length);
  // The arc cosine covers 0 to pi only, so the sign of y picks the half: (0, -1) gives 2 pi - pi /
  // 2.
  return v.y < 0 ? 2 * std::numbers::pi - angle : angle;
}

// Only the length of v enters the result. With v = (3, 4) and q - p = (10, 0) the factor is -0.5,
// giving (-5, 0).
DPoint OpposeVector(DPoint v, DPoint p, DPoint q) {
  const DPoint d{q.x - p.x, q.y - p.y};
  const double along = std::hypot(d.x, d.y);
  if (along == 0) return v;
  const double factor = -std::hypot(v.x, v.y) / along;
  return {factor * d.x, factor * d.y};
}

// For a step of (5, 2) and reference (-3, 1) the x axis is chosen and 5 * -3 is negative, so (5,
// 0) remains. A zero reference gives zero.
DPoint ProjectAgainstDominantAxis(DPoint start, DPoint target, DPoint reference) {
  const DPoint d{target.x - start.x, target.y - start.y};
  if (std::fabs(reference.x) >= std::fabs(reference.y)) {
    return d.x * reference.x < 0 ? DPoint{d.x, 0} : DPoint{0, 0};
  }
  return d.y * reference.y < 0 ? DPoint{0, d.y} : DPoint{0, 0};
}
