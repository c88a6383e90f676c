/*
 * Finds the vertex or the side of a point chain that lies closest to a given point. Both searches
 * scan once and compare truncated distances with a strict less-than, so an earlier index wins a
 * tie.
 */
#include "geometry/PolylineGeometry.h"

#include <cmath>

#include "geometry/LineGeometry.h"

namespace {

int64_t PolylineGeometryDistance(GeoPoint a, GeoPoint b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

bool FootWithinSide(GeoPoint foot, GeoPoint a, GeoPoint b) {
  // For a side from (0, 0) to (100, 0), a foot at (140, 0) still counts and one at (141, 0) does
  // not.
  return foot.x >= std::min(a.x, b.x) - kSideFootTolerance &&
         foot.x <= std::max(a.x, b.x) + kSideFootTolerance &&
         foot.y >= std::min(a.y, b.y) - kSideFootTolerance &&
         foot.y <= std::max(a.y, b.y) + kSideFootTolerance;
}

}  // namespace

int NearestPointInList(GeoPoint point, int count, const GeoPoint* points) {
  int best = -1;
  int64_t bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    const int64_t d = PolylineGeometryDistance(point, points[i]);
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

int NearestPolygonSegment(GeoPoint point, GeoPoint* first, GeoPoint* second, int count,
                          const GeoPoint* points) {
  if (count <= 0) return -1;
  if (count == 1) {
    *first = *second = points[0];
    return 0;
  }
  int best = -1;
  int64_t bestDistance = 0;
  // No side is formed from the last point back to the first; a closed outline has to repeat its
  // first point.
  for (int i = 0; i + 1 < count; ++i) {
    GeoPoint foot;
    const bool footFound = FootOfPerpendicular(points[i], points[i + 1], point, &foot) == 0 &&
                           FootWithinSide(foot, points[i], points[i + 1]);
    const int64_t d = PolylineGeometryDistance(point, footFound ? foot : points[i]);
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  *first = points[best];
  *second = points[best + 1];
  return best;
}
