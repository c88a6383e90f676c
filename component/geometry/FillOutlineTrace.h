// Tracing the closed outline of a region bounded by several figures: the
// figures' outlines are crossed with each other, on each figure the
// stretches between two crossings that carry a click are kept, and the kept
// stretches are chained end to end into one closed outline. The
// intersection fill mode and the measure mode trace regions with it.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"

namespace geometry {

// No closed outline can be traced from the figures.
inline constexpr shared::DocumentErrorCode kFillTraceError = 0x2020BC2;
// An outline with too many points, or a traced outline of too few or too
// many points.
inline constexpr shared::DocumentErrorCode kFillPointCountError = 0x2020CA9;

// The limits of a trace.
inline constexpr int kMaxFillTraceFigures = 30;
inline constexpr int kMaxClicksPerFigure = 5;
inline constexpr int kMaxOutlinePoints = 400;
inline constexpr int kMaxAllOutlinePoints = 1625;
inline constexpr int kMaxCrossingsPerFigure = 20;
inline constexpr int kMaxPiecesPerFigure = 11;
inline constexpr int kMaxPieces = 30;
inline constexpr int kMaxChainedPoints = 3237;
inline constexpr int kMaxTracedPoints = 700;

// Whether segments a0-a1 and b0-b1 cross at a point inside both: parallel
// segments never cross, nor do segments that only touch at an end or
// where one's end lies on the other.
bool SegmentsCrossStrictly(FDMPOINT a0, FDMPOINT a1, FDMPOINT b0, FDMPOINT b1);

// How an outline closes: open, a closed polyline or Bezier curve (its last
// point joins its first), a full circle or ellipse.
enum class OutlineClosure { kOpen = 0, kClosed = 1, kFullEllipse = 2 };

// One picked figure: its outline as points, and the clicks on it (at most
// kMaxClicksPerFigure count).
struct FillTraceFigure {
  std::vector<FDMPOINT> outline;
  OutlineClosure closure = OutlineClosure::kOpen;
  std::vector<FDMPOINT> clicks;
};

// Traces the region's outline from the figures in pick order. The result is
// closed (its last point equals its first), simplified (runs along one
// axis and runs of equal steps reduced to their ends), of 3 to 700 points.
// Raises kFillPointCountError for a figure of more than 400 points, more
// than 1625 in all or a result outside 3 to 700 points, and kFillTraceError
// when no closed chain forms.
std::vector<FDMPOINT> TraceFillOutline(const std::vector<FillTraceFigure>& figures);

}  // namespace geometry
