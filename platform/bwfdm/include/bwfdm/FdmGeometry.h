// Geometry of the figure store: record sizes and bounds, transforms,
// flattening, hit tests and fixed-point trigonometry.
//
// Rules of this store:
// - Every computed coordinate is rounded half away from zero; a coordinate
//   that would leave the signed 32-bit range (or a radius the i16 range)
//   fails the call with FDM_ERROR_OUT_OF_RANGE and leaves the record as it
//   was.
// - Arc angles are polar: the angle a of an ellipse record (after removing
//   its slant) names the point of the ellipse in direction a from the
//   centre, measured with y downward (5760 points to +y). An arc runs from
//   its start angle the way the angles grow (clockwise on the page) over
//   the end angle less the start angle, a whole turn at most; an end below
//   the start is reached across angle 0 (start 17280, end 5760 is the right
//   half, as start 17280, end 28800 is). Drawing, hit tests, bounds and
//   polygon points take the same arc.
// - Bounds are exact and rounded outward: the smallest integer rectangle
//   holding the whole curve (Bezier curves by the extremes of each
//   segment's cubic, arcs by their end points and the ellipse's extremes
//   on the arc); values within 1e-6 of a whole unit count as that unit.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

// Offsets of the store's 24-byte bounding block (FdmGetFigureBounds).
inline constexpr int FDM_BOUNDS_LEFT = 6;
inline constexpr int FDM_BOUNDS_RIGHT = 10;
inline constexpr int FDM_BOUNDS_TOP = 14;
inline constexpr int FDM_BOUNDS_BOTTOM = 18;
inline constexpr int FDM_BOUNDS_BYTES = 24;

// Flags of FdmGetFigureBounds: 0 the geometry, FDM_BOUNDS_WITH_LINE widened
// on every side by half the line weight (truncated) of the line figures
// (kinds 1, 4, 6, 8, 9), outlines and children included.
inline constexpr int FDM_BOUNDS_WITH_LINE = 1;

// Forms of FdmHitRect. Callers that name a touching test and an enclosing
// test pass FDM_HIT_MEETS and FDM_HIT_INSIDE whatever numbers they use.
inline constexpr int FDM_HIT_INSIDE = 0;   // the bounds lie wholly inside the rectangle
inline constexpr int FDM_HIT_MEETS = 1;    // the bounds meet the rectangle (touching counts)
inline constexpr int FDM_HIT_OUTLINE = 2;  // a segment of the outline meets the rectangle

// Results of FdmHitPoint.
inline constexpr int FDM_HIT_NONE = 0;
inline constexpr int FDM_HIT_VERTEX = 1;   // *part: 0-based vertex
inline constexpr int FDM_HIT_SEGMENT = 2;  // *part: 1-based segment (joins points s-1 and s)
inline constexpr int FDM_HIT_BODY = 3;     // inside the bounds of a figure without segments

// Axes of FdmMirrorFigure, about the origin.
inline constexpr int FDM_MIRROR_X = 1;  // x becomes -x
inline constexpr int FDM_MIRROR_Y = 2;  // y becomes -y

// Every entry that takes a record checks it first and refuses a damaged one
// with FDM_ERROR_BAD_RECORD, changing nothing: a code that names no figure, a
// length (u16 at 4 for kinds 0-15, u32 at 4 for kind 22, i32 at 22 for kind
// 21; 72 for kind 20, 42 for kind 12) shorter than the kind's fixed fields
// or longer than its limit (6500 bytes for kinds 0-10, 28000 for a composite
// and for kind 22), counts (points, vertex types, a container's table and
// children, the attached chain of a composite) that run past the length,
// parts of a container that overlap. Nothing behind a record's length field
// is read before that length is known to hold it.
//
// Whole size (flag 1) or the length of the content before the attached data
// area (flag 0: kinds 0-9 from their points, vertex types and user line
// style; a composite up to its attached chain); 0 for a bad record. The
// whole size checks the record's own fields only, not its children's; the
// content length of kinds 0-9 serves records being built, whose length field
// is 0 or not yet updated, and reads only their head.
int FdmGetRecordSize(HFDM store, const void* record, int flag);
// Recomputes the bounding rectangles that fills (bytes 20-35) and composites
// (bytes 20-35) keep, through every nesting level.
int FdmRefreshFigure(HFDM store, void* record, int flag);
int FdmGetFigureBounds(HFDM store, const void* record, void* bounds, int flag);

int FdmMoveFigure(HFDM store, void* record, int dx, int dy);
void FdmMatrixIdentity(FDMMATRIX* matrix);
// m := a applied after m (scales multiply, rotations add); the composition
// some callers call transforming a matrix by a matrix.
void FdmMatrixMultiply(const FDMMATRIX* a, FDMMATRIX* m);
// Applies the affine rows to every point; Bezier control vectors take the
// linear part; an ellipse becomes the ellipse of the mapped outline (its
// radii and slant from the mapped axes, its arc from the mapped end points,
// start and end exchanged under a reflection); frames take the box of their
// mapped corners. Reference figures (kind 12) are placed by the component and
// refused here (FDM_ERROR_BAD_RECORD).
int FdmTransformFigure(HFDM store, void* record, const FDMMATRIX* matrix);
// Scales about (cx, cy) by percentages.
int FdmScaleFigure(HFDM store, void* record, int cx, int cy, double percentX, double percentY);
int FdmMirrorFigure(HFDM store, void* record, int axis);

// The point of an ellipse record at a polar angle.
int FdmArcPointAt(HFDM store, FDMPOINT* point, const void* record, int angle);
// The arc of an ellipse record as points at equal angle steps from the arc
// start to the arc end, both included (a whole ellipse ends on its first
// point again): out = i32 count then count points; count is the point
// capacity, lowered to what byteCapacity holds; at least 2. Returns count.
int FdmGetPolygonPoints(HFDM store, const void* record, int32_t* out, int pointCapacity,
                        int byteCapacity);
// A Bezier record flattened: each of its n - 1 segments into k = (capacity
// - 1) / (n - 1) steps of equal parameter, every anchor exact; out receives
// (n - 1) k + 1 points (x, y pairs). Returns the count; 0 (and
// FDM_ERROR_TOO_MANY_POINTS) when a step per segment does not fit.
int FdmPointListInfo(HFDM store, const void* record, int capacity, int32_t* out);

// Attached data of a record by key (1-6): composites keep the chain of
// entries {u16 key, u16 entry size with its 4-byte head, data} in ascending
// key order at their attached offset, with the size at 16 and the key bits
// at 18; records of kinds 0-9 keep the same chain from their attached
// offset to their end. Get returns the data's length (copying at most
// length bytes), 0 without such a block. Set replaces or adds the block, or
// removes it for length 0; the record grows or shrinks in place and must
// stay within its kind's limit.
int FdmGetFigureData(HFDM store, const void* record, int key, void* data, int length);
int FdmSetFigureData(HFDM store, void* record, int key, const void* data, int length);

int FdmHitRect(HFDM store, const void* record, const FDMRECT* rect, int form);
// Vertices first (distance at most tolerance), then segments; *part as
// above. Ellipses are tested against their outline's distance.
int FdmHitPoint(HFDM store, const void* record, int x, int y, int tolerance, int* part);

// Fixed-point trigonometry, every result rounded half away from zero.
int FdmSin(int angle);
int FdmCos(int angle);
// Direction from one point to another, 0..23039 (0 along +x, 5760 along +y);
// 0 for equal points.
int FdmVectorAngle(const FDMPOINT* from, const FDMPOINT* to);
int FdmNormalizeAngle(int angle);
// sqrt(dx² + dy²) rounded half up, exactly (integer arithmetic), at most
// 2147483647.
int FdmVectorLength(int dx, int dy);
// The angle whose tangent, sine or cosine is ratio / 16384: atan -5760..5760,
// asin -5760..5760 and acos 0..11520 (ratios beyond ±16384 are clamped).
int FdmAtan(int ratio);
int FdmAsin(int ratio);
int FdmAcos(int ratio);
// Integer square root, truncated.
uint32_t FdmSqrt(uint32_t value);
