// Lines, intersections and box tests on DocumentUnit points.
#pragma once

#include "geometry/GeometryTypes.h"

LineCoeffs LineThroughPoints(GeoPoint p, GeoPoint q);
LineCoeffs LineThroughPointAtAngle(GeoPoint p, int angle);
LineCoeffs PerpendicularBisector(GeoPoint p, GeoPoint q);
LineCoeffs NormalizedLineThroughPoints(DPoint p, DPoint q);
LineCoeffs NormalizedLineThroughPoints(GeoPoint p, GeoPoint q);

// Not found (found 0) for nearly parallel lines and for a crossing whose
// rounded (or truncated) coordinate is NaN or past 2147483647 in magnitude.
bool SolveLineIntersection(const LineCoeffs& l1, const LineCoeffs& l2, IntersectionResult* out);
bool SolveLineIntersectionTruncated(const LineCoeffs& l1, const LineCoeffs& l2,
                                    IntersectionResult* out);
bool IntersectLinesThroughPointPairs(GeoPoint p1, GeoPoint p2, GeoPoint q1, GeoPoint q2,
                                     IntersectionResult* out);
bool IntersectLineWithCoefficients(GeoPoint p1, GeoPoint p2, const LineCoeffs& l,
                                   IntersectionResult* out);

// Results past the i32 range are held at its nearest end (NaN gives 0), in
// LineYAtX, LineXAtY, FootOfPerpendicular, SolveLinearPair and IntersectLines.
int32_t LineYAtX(double x, const LineCoeffs& l);
int32_t LineXAtY(double y, const LineCoeffs& l);
// 0 with the foot of the perpendicular from pt on the line through p and q
// (truncated); 1 when p = q.
int FootOfPerpendicular(GeoPoint p, GeoPoint q, GeoPoint pt, GeoPoint* out);
// The same foot rounded half away from zero; false (out untouched) when
// p = q.
bool ProjectPointOnLine(GeoPoint p, GeoPoint q, GeoPoint pt, GeoPoint* out);
int SolveLinearPair(const LineCoeffs& l1, const LineCoeffs& l2, GeoPoint* out);
int IntersectLines(GeoPoint p, GeoPoint q, GeoPoint r, GeoPoint s, GeoPoint* out);
int SegmentIntersection(GeoPoint* out, GeoPoint a1, GeoPoint a2, GeoPoint b1, GeoPoint b2);

bool BoxesOverlap(GeoPoint a1, GeoPoint a2, GeoPoint b1, GeoPoint b2);
int SharedEndPoint(GeoPoint* out, GeoPoint a1, GeoPoint b1, GeoPoint a2, GeoPoint b2);
bool PointInBoxTolerance(GeoPoint p, GeoPoint a, GeoPoint b);
bool PointWithinSegmentBox(GeoPoint p, GeoPoint a, GeoPoint b);
bool PointInRect(GeoPoint p, GeoPoint corner1, GeoPoint corner2);
bool PointInBoxDoubles(DPoint p, DPoint a, DPoint b);
bool PointNearSegment(GeoPoint pt, GeoPoint a, GeoPoint b);

void ProjectOntoDirection(GeoPoint p, GeoPoint q, GeoPoint* r);
void SnapToAxis(GeoPoint* pt, GeoPoint ref);
void SnapToDiagonal(GeoPoint* pt, GeoPoint ref);
// Turns pt about origin to the nearest multiple of 45 degrees (the drawing
// angle snap, whatever keys are held).
void SnapPointTo45Degrees(GeoPoint* pt, GeoPoint origin);
