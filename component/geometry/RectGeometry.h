// Rectangles {left, top, right, bottom} in document units and a few vector
// operations of the mouse modes and the object model.
//
// Edges count as inside. Intersection and union are taken edge by edge and
// do not test for emptiness: callers normalise first and read the result.
#pragma once

#include "geometry/GeometryTypes.h"

using GeoRect = FDMRECT;

enum class RectRelation { kApart = 0, kOverlapping = 1, kInside = 2 };

bool PointInRectInclusive(const GeoRect& rect, GeoPoint point);
// Whether a corner of either rectangle lies in the other.
bool RectCornersOverlap(const GeoRect& a, const GeoRect& b);
// kInside when inner lies wholly in outer, kOverlapping when they overlap
// (RectCornersOverlap), else kApart.
RectRelation RelateRects(const GeoRect& outer, const GeoRect& inner);
GeoRect InflateRectBy(const GeoRect& rect, int32_t dx, int32_t dy);
// The middle of two coordinates, rounded toward zero, without overflow at
// the ends of the coordinate range.
int32_t MiddleOf(int32_t a, int32_t b);
// Swaps reversed edges.
GeoRect NormalizeRectEdges(const GeoRect& rect);
GeoRect IntersectRectEdges(const GeoRect& a, const GeoRect& b);
GeoRect UnionRectEdges(const GeoRect& a, const GeoRect& b);
// rect scaled to fit into frame with its aspect ratio kept, centred: the
// full width of frame when rect is relatively wider, else its full height.
// An empty rect or frame gives frame.
GeoRect FitRectInto(const GeoRect& rect, const GeoRect& frame);

// The direction of a vector in radians, 0 to 2 pi (from the arc cosine of x
// over the length; 2 pi minus that below the x axis); -1 for a null vector.
double VectorDirection(DPoint v);
// v turned against q - p and scaled to the length |v|: -(|v| / |q - p|) x
// (q - p); v itself when p equals q.
DPoint OpposeVector(DPoint v, DPoint p, DPoint q);
// The part of target - start along the larger axis of reference, kept only
// when it points against reference on that axis (the product of their signs
// is negative); zero otherwise. A tie between the axes counts as x.
DPoint ProjectAgainstDominantAxis(DPoint start, DPoint target, DPoint reference);
