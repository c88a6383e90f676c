// Figure records built from a region the edit commands give, and the store
// transforms that fit a record into a rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"

// A region as the edit commands pass it.
struct FigureRegion {
  int32_t left;
  int32_t right;
  int32_t top;
  int32_t bottom;
};

// The length of the closed rectangle outline when no store measures it.
inline constexpr uint16_t kRectangleOutlineBytes = 58;

// A closed polyline of 5 points around the region (style bit 10 set, bit 11
// cleared); its length from the store (58 without one). The header is
// initialised first when asked.
void BuildRectangleRecord(HFDM store, const FigureRegion& region, uint8_t* record,
                          bool initHeader = true);
// An ellipse filling the region: centre the region's middle, radii half its
// width and height (16-bit).
void BuildEllipseRecord(const FigureRegion& region, uint8_t* record, bool initHeader = true);
// A regular polygon of n vertices (n + 1 points, the first repeated): built
// in a square whose side is the larger of the region's width and height,
// from the top middle point turned by m x 23040 / n about the square's
// centre, then fitted into the region. False for n < 3 or a store refusal.
bool BuildRegularPolygonRecord(HFDM store, const FigureRegion& region, int n, uint8_t* record,
                               bool initHeader = true);
// Scales and moves the record so that its bounding box becomes the target
// (left, top, right, bottom in the region's fields); false for a record
// with an empty box or a store refusal.
bool FitRecordToRect(HFDM store, uint8_t* record, const FigureRegion& target);
// x' = sx x + (to.x - sx from.x), likewise for y.
bool ScaleRecordAbout(HFDM store, uint8_t* record, double sx, double sy, FDMPOINT from,
                      FDMPOINT to);

// One entry of a smooth curve: a point and the two control points of the
// Bezier segment that starts at it.
struct SmoothCurveEntry {
  FDMPOINT point;
  FDMPOINT c1;
  FDMPOINT c2;
};
// Appends a point to a smooth curve and sets the control points around it:
// the second point makes the first segment straight (thirds of the chord);
// later ones make the tangent at the previous point parallel to the chord
// from the point before it, each side a third of its own chord long, and the
// new last segment's second control point the midpoint of its first one
// and the new point. With closing, the first segment's first control point
// becomes the midpoint of its second one and the first point.
void AddSmoothCurvePoint(std::vector<SmoothCurveEntry>* curve, FDMPOINT point, bool closing);

// Four empty movable memory blocks as a page set; false (none kept) when
// any of them cannot be made.
bool AllocatePageSetBlocks(shared::PageSetRecord* pageSet);
// Frees each block that exists and clears the record.
void FreePageSetBlocks(shared::PageSetRecord* pageSet);
