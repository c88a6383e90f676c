// Bezier segment routines on Bezier records.
#pragma once

#include <cstdint>

inline constexpr int kBezierSegmentRecordBytes = 50;

// Segment s (counted from 1: from anchor s - 1 to anchor s) as a two-anchor
// record of 50 bytes.
void ExtractBezierSegment(const uint8_t* record, int s, uint8_t* out);
// The box of the two anchors and both control points of a two-anchor record,
// written as a store bounding block (min x at 6, max x at 10, min y at 14,
// max y at 18).
void BezierSegmentBounds(const uint8_t* segment, uint8_t* bounds);
