// Angle arithmetic in store angles (1/64 degree) and degrees, and rotations.
#pragma once

#include "geometry/GeometryTypes.h"

int AngleDifference(int a, int b);
int VectorAngle(GeoPoint p, GeoPoint q);
// Whether a store angle lies on the arc of an ellipse record (the slant is
// removed first).
int AngleInArc(int angle, const uint8_t* ellipse);
// The point is held at the i32 range, as are the results of
// ScaleRotatePointAbout.
int PointOnArc(double x, double y, const uint8_t* ellipse);
double AngleOfVectorDegrees(double dx, double dy);
int AngleWithinArcDegrees(double rx, double ry, double x, double y, double start, double end);
// Crossings of the segment p-q with the arc of the axis-aligned ellipse of
// semi-axes a and b about the origin whose whole-degree range is
// [start, end]; 0, 1 or 2 points into out.
int IntersectSegmentWithArc(double a, double b, DPoint p, DPoint q, double start, double end,
                            DPoint out[2]);
void RotateVectorFixed(DPoint v, int angle, DPoint* out);
void RotateDegrees(double* x, double* y, double degrees);
void ScaleRotatePointAbout(GeoPoint* pt, GeoPoint centre, double sx, double sy, int angle);
void RotatePointAbout(GeoPoint* pt, GeoPoint centre, int angle);
