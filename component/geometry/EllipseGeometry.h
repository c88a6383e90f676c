// Distances, nearest points, and the ellipse routines.
#pragma once

#include "geometry/GeometryTypes.h"

// The store's rounded distance, and the sum of them along a point list
// record (u16 count at 16, points at 18); both stop at INT32_MAX.
int PointDistance(GeoPoint p, GeoPoint q);
int PointListLength(const uint8_t* record);
int32_t Distance(GeoPoint p, GeoPoint q);
int64_t SquaredDistance(GeoPoint p, GeoPoint q);
int NearestPoint(GeoPoint pt, const GeoPoint* points, int count, GeoPoint* out);
int NearestSegment(GeoPoint pt, GeoPoint* first, GeoPoint* second, int count,
                   const GeoPoint* points);
// As NearestSegment, skipping every segment but the last that has pt as one
// of its two end points.
int NearestSegmentAvoidingPoint(GeoPoint pt, GeoPoint* first, GeoPoint* second, int count,
                                const GeoPoint* points);

// Candidates are compared with the reference point in the ellipse's own
// frame (the reference moved and turned like p), where they are found. The
// record forms turn points with the store's fixed point and take the whole
// units its half-biased results round to; a point they find past the i32
// range is held at its nearest end.
bool NearestPointOnEllipse(double a, double b, DPoint p, DPoint* out, DPoint reference);
IntersectionResult NearestPointOnEllipseRecord(const uint8_t* ellipse, DPoint p, DPoint reference);
int EllipseTangentPoints(double a, double b, DPoint p, DPoint* t1, DPoint* t2);
TangentResult EllipseTangentPointsFromRecord(const uint8_t* ellipse, DPoint p);
int EllipseSegmentCount(const uint8_t* ellipse);
// The number of points an ellipse's outline is traced with: 80 when its
// two radii sum to at most 15999, else its perimeter (Ramanujan's
// approximation) divided by 700.
int EllipsePolygonPointCount(const uint8_t* ellipse);
void EllipseConic(const uint8_t* ellipse, double out[6]);
int IntersectLineWithEllipse(double a, double b, const LineCoeffs& l, double* x1, double* y1,
                             double* x2, double* y2);
int EllipsesMayIntersect(const uint8_t* e1, const uint8_t* e2);
