// Bezier segment routines on Bezier records.
#pragma once

#include <cstdint>

#include "GeometryTypes.h"

inline constexpr int kBezierSegmentRecordBytes = 50;

// Segment s (counted from 1: from anchor s - 1 to anchor s) as a two-anchor
// record of 50 bytes.
void ExtractBezierSegment(const uint8_t* record, int s, uint8_t* out);
// The box of the two anchors and both control points of a two-anchor record,
// written as a store bounding block (min x at 6, max x at 10, min y at 14,
// max y at 18).
void BezierSegmentBounds(const uint8_t* segment, uint8_t* bounds);

// The curve service on Bezier records. A segment is counted from 1 (from
// anchor s - 1 to anchor s); parameters are fixed point, kBezierParameterOne
// standing for the segment's end.
inline constexpr int kBezierParameterOne = 65536;

// The two anchors and the two control points of one segment, all absolute.
struct CubicSegment {
  GeoPoint start;
  GeoPoint leave;
  GeoPoint enter;
  GeoPoint end;
};
CubicSegment BezierSegmentPoints(const uint8_t* record, int s);

// The segment split at a parameter by de Casteljau's construction: the new
// anchor and the control points of the two halves (absolute, rounded).
struct CubicSplit {
  GeoPoint firstLeave;
  GeoPoint firstEnter;
  GeoPoint anchor;
  GeoPoint secondLeave;
  GeoPoint secondEnter;
};
CubicSplit BezierSplitAt(const CubicSegment& segment, int parameter);

// The parameter of the segment's point nearest to point: 17 samples at equal
// steps, then 33 steps of 1/256 of the segment between the best sample's
// neighbours (the first best wins on ties); the answer is the step index
// times 256.
int BezierNearestParameter(const uint8_t* record, int s, GeoPoint point);

// The segment holding the flattened point (20 steps per segment, through the
// store) nearest to point; 0 when the curve has no segment or the store
// cannot flatten one.
int BezierNearestSegment(HFDM store, const uint8_t* record, GeoPoint point);

// Turns the handle offset so that it points from a away from b, keeping its
// length (truncated); nothing when a and b coincide.
void AlignHandleToSegment(GeoPoint* handle, GeoPoint a, GeoPoint b);
