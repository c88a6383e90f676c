// Nearest points and sides of a chain of points (a polyline's vertices).
#pragma once

#include "geometry/GeometryTypes.h"

// The hit tolerance of a side: a perpendicular foot counts when it lies
// within this distance of the side's box.
inline constexpr int32_t kSideFootTolerance = 40;

// The index of the point nearest to point by integer Euclidean distance
// (truncated), the first on ties; -1 for no points.
int NearestPointInList(GeoPoint point, int count, const GeoPoint* points);

// The index i of the side from points i to i + 1 nearest to point: its
// distance is that of the perpendicular foot when the foot lies in the
// side's box widened by 40 units, else that of the side's start point; the
// first on ties. The side's two ends are written out. One point gives that
// point twice (index 0); no points give -1.
int NearestPolygonSegment(GeoPoint point, GeoPoint* first, GeoPoint* second, int count,
                          const GeoPoint* points);
