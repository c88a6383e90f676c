// The geometry of the store's hit tests: runs of points against a
// rectangle or a point, and an ellipse's arc tested exactly (its outline is
// never flattened for a test).
#pragma once

#include <vector>

#include "FdmShapes.h"
#include "bwfdm/FdmTypes.h"

namespace fdm {

// Edges included.
bool Inside(DPoint p, const FDMRECT& rc);
bool SegmentMeetsRect(DPoint a, DPoint b, const FDMRECT& rc);
// A run of one point meets the rectangle when it lies in it.
bool RunMeetsRect(const std::vector<DPoint>& run, const FDMRECT& rc);
double SegmentDistance(DPoint p, DPoint a, DPoint b);

// The arc of an ellipse record runs from its start angle over the end angle
// less the start angle (a whole turn at most; backwards when negative).
// Whether a point of the arc lies within tolerance of p.
bool ArcNear(const Ellipse& e, DPoint p, double tolerance);
// Whether the arc meets the rectangle; never for a rectangle whose left
// lies right of its right or whose top lies below its bottom.
bool ArcMeetsRect(const Ellipse& e, const FDMRECT& rc);

}  // namespace fdm
