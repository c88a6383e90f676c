// Bezier segment routines on Bezier records.
#pragma once

#include <cstdint>

#include "geometry/GeometryTypes.h"

inline constexpr int kBezierSegmentRecordBytes = 50;

// Segment s (counted from 1: from anchor s - 1 to anchor s) as a two-anchor
// record of 50 bytes.
void ExtractBezierSegment(const uint8_t* record, int s, uint8_t* out);
// The box of the two anchors and both control points of a two-anchor record,
// written as a store bounding block (min x at 6, max x at 10, min y at 14,
// max y at 18).
void BezierSegmentBounds(const uint8_t* segment, uint8_t* bounds);

// Segments are counted from 1 (from anchor s - 1 to anchor s); parameters
// are fixed point, kBezierParameterOne standing for the segment's end. The
// curve operations on them (control points, nearest segment and parameter,
// splitting) are the figure intersector's (FigureIntersector.h).
inline constexpr int kBezierParameterOne = 65536;

// The two anchors and the two control points of one segment, all absolute.
struct CubicSegment {
  GeoPoint start;
  GeoPoint leave;
  GeoPoint enter;
  GeoPoint end;
};

// A segment split at a parameter by de Casteljau's construction: the new
// anchor and the control points of the two halves (absolute).
struct CubicSplit {
  GeoPoint firstLeave;
  GeoPoint firstEnter;
  GeoPoint anchor;
  GeoPoint secondLeave;
  GeoPoint secondEnter;
};

// Turns the handle offset so that it points from a away from b, keeping its
// length (truncated); nothing when a and b coincide.
void AlignHandleToSegment(GeoPoint* handle, GeoPoint a, GeoPoint b);
