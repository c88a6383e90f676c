// Drawing through a graphics context: where it draws (an attached device
// context, or the off-screen image of a bitmap context), its line colour and
// raster operation, the drawing objects it selects, rectangles, and what
// went wrong last.
//
// A context without a device context to draw on draws nothing: its drawing
// calls answer FALSE with GCI_ERROR_NO_TARGET.
#pragma once

#include <cstdint>

#include "bwgci/GciContext.h"
#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/SystemInfo.h"
#include "win/WinTypes.h"

// Raster operations of GciSetRop: copy the line colour, or combine it with
// the pixels by exclusive or (drawing twice restores them).
inline constexpr int GCI_ROP_COPY = 204;
inline constexpr int GCI_ROP_XOR = 102;

// Error codes GciQueryContext gives.
inline constexpr int32_t GCI_ERROR_NONE = 0;
inline constexpr int32_t GCI_ERROR_BAD_ARGUMENT = 2;
inline constexpr int32_t GCI_ERROR_NO_TARGET = 3;
inline constexpr int32_t GCI_ERROR_NO_MEMORY = 4;

// The device context drawing goes to; the caller keeps owning it.
BOOL GciAttachDC(HGCI context, HDC dc);
BOOL GciDetachDC(HGCI context);
// FALSE (and *dc null) when none is attached.
BOOL GciGetDC(HGCI context, HDC* dc);

// A new off-screen image and a context that draws on it. The description
// gives the size (width and height from 1, bit count 24 or 32) and the
// colour the image starts in; the call fills in the image's bits (rows top
// down) and its row stride. Null when it cannot be made: the library's last
// error (GciQueryContext with a null context) tells why, GCI_ERROR_NO_MEMORY
// for an image beyond kGciMaxBitmapBytes. GciFreeBitmap frees the image and
// its context.
struct GciBitmapDescription {
  LONG width;
  LONG height;
  WORD bitCount;
  COLORREF background;
  void* bits;
  LONG stride;
};
inline constexpr uint64_t kGciMaxBitmapBytes = 256ull * 1024 * 1024;
HGCI GciCreateBitmap(HGCI reserved, GciBitmapDescription* description);
BOOL GciFreeBitmap(HGCI bitmap);
// Draws the bitmap context's image into the pixel rows of a packed
// device-independent bitmap of the same width and height and the given bit
// count (24: blue, green, red per pixel): rows bottom first, each padded to
// 4 bytes, rowBytes x height bytes in all at rows. FALSE
// (GCI_ERROR_BAD_ARGUMENT) for a context without an image, another bit
// count, or too few bytes.
BOOL GciGetDibBits(HGCI bitmap, WORD bitCount, void* rows, uint64_t bytes);
// The 40-byte header of that packed bitmap (a BITMAPINFOHEADER, win/Gdi.h):
// the image's width and height (rows bottom first), one plane, the bit
// count, no compression and biSizeImage = row bytes x height, so a caller
// knows the block to give GciGetDibBits. FALSE (GCI_ERROR_BAD_ARGUMENT) for
// a context without an image, another bit count than 24, or a null header.
BOOL GciGetDibHeader(HGCI bitmap, WORD bitCount, void* header);

// Each setter answers the value it replaces.
COLORREF GciSetLineColor(HGCI context, COLORREF color);
COLORREF GciGetLineColor(HGCI context);
// GCI_ROP_COPY or GCI_ROP_XOR; any other value is refused (answer -1).
int GciSetRop(HGCI context, int rop);
int GciGetRop(HGCI context);

// Drawing objects. A pen of form 1 draws solid lines in its colour, width
// pixels wide (below 1: one pixel); a pen of form 4 draws dotted lines,
// dots and gaps each three widths long.
inline constexpr int GCI_PEN_SOLID = 1;
inline constexpr int GCI_PEN_DOTTED = 4;
// A pen of form GCI_PEN_DASHED draws the dashes its dash description gives
// (bwgci/GciStyles.h); the description is copied when the pen is made.
inline constexpr int GCI_PEN_DASHED = 2;
struct GciDashDescription;
struct GciPenDescription {
  int form;
  COLORREF color;
  int width = 1;
  const GciDashDescription* dashes = nullptr;
};
using HGCIOBJ = struct GciObject*;
// FALSE (and *object null) for an unknown form.
BOOL GciCreatePen(HGCI context, const GciPenDescription* description, HGCIOBJ* object);
// Selects the object and answers the one it replaces (null for none);
// selecting a pen makes its colour the line colour. A clipping region
// replaces only the region selected before (GciCreateRegion). The context
// holds what it has selected: an object released while selected stays in
// use until the context replaces it or goes, and is freed then. Null
// (GCI_ERROR_BAD_ARGUMENT), nothing changed, for a released object or a
// handle already freed.
HGCIOBJ GciSelectObject(HGCI context, HGCIOBJ object);
// FALSE for null, a handle already freed or an object already released.
BOOL GciReleaseObject(HGCIOBJ object);

// A line from (x1, y1) to (x2, y2) with the selected pen's width (one pixel
// without a pen) in the line colour with the raster operation. As GDI's
// LineTo, the line leaves its last pixel, (x2, y2), out.
BOOL GciLine(HGCI context, LONG x1, LONG y1, LONG x2, LONG y2);

// The outline of the rectangle in the line colour with the raster
// operation, with GDI's rule: the right and bottom edges lie one pixel
// inside right and bottom. The selected pen gives the outline's width and
// form (one pixel, solid, without a pen). Copied outlines are drawn
// through cairo, so that they reach a device context's vector target
// (win/CairoDraw.h) as shapes. While the fill mode is on, the inside is
// filled in the fill colour first (the outline's pixels included).
BOOL GciRectangle(HGCI context, LONG left, LONG top, LONG right, LONG bottom);

// Fills the rectangle (right and bottom edges outside, as GDI's FillRect)
// in colour with the raster operation: everywhere when rows is null, else
// only the set dots of the 8 x 8 tile rows (bit 7 the leftmost dot, the
// tile anchored at the device origin), the rest left as it was.
BOOL GciFillRectangle(HGCI context, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour,
                      const uint8_t* rows);

// Closed shapes (GciRectangle, GciPolygon, GciEllipseInParallelogram) are
// filled in the fill colour before their outline is drawn while the fill
// mode is GCI_FILL_ON. Each setter answers the value it replaces; another
// mode is refused (-1).
inline constexpr int GCI_FILL_OFF = 0;
inline constexpr int GCI_FILL_ON = 1;
COLORREF GciSetFillColor(HGCI context, COLORREF color);
int GciSetFillMode(HGCI context, int mode);

// The ellipse the parallelogram of three corners encloses (the fourth
// corner is corner 1 + corner 2 - corner 0), in the line colour with the
// raster operation, filled first while the fill mode is on, and inside a
// filling bracket filled (GciFill.h) and not outlined. An upright
// parallelogram (corner 1 straight below or above corner 0, corner 2 level
// with it) gives GDI's Ellipse over the corners' bounds: the right and
// bottom edges lie one pixel inside. A slanted one gives the turned or
// sheared ellipse that touches the middle of each of its sides, through
// the centres of its pixels. FALSE (GCI_ERROR_BAD_ARGUMENT) for no
// corners.
BOOL GciEllipseInParallelogram(HGCI context, const POINT* corners);

// Copies an image of width x height colours (COLORREF, rows top down) with
// its top-left corner at (left, top), inside the clip; the raster
// operation takes no part. FALSE (GCI_ERROR_BAD_ARGUMENT) for null pixels
// or a size below 1, or an image beyond kGciMaxBitmapBytes (as 32-bit
// pixels, GCI_ERROR_NO_MEMORY).
BOOL GciDrawImage(HGCI context, LONG left, LONG top, LONG width, LONG height,
                  const COLORREF* pixels);

// A polygon through count points (at least 2) in the line colour with the
// raster operation and the selected pen's width. A closed one (closed
// TRUE) joins its last point to its first and is filled as GciRectangle
// is: in the fill colour first while the fill mode is on, and inside a
// filling bracket filled (by winding) and not outlined. An open one is a
// line through the points, its last pixel left out as GciLine leaves it.
// FALSE (GCI_ERROR_BAD_ARGUMENT) for no points or fewer than 2.
BOOL GciPolygon(HGCI context, int count, const POINT* points, BOOL closed);

// The current point, and a line from it to (x, y) that makes (x, y) the
// current point, drawn as GciLine draws. A new context's current point is
// (0, 0).
BOOL GciMoveTo(HGCI context, LONG x, LONG y);
BOOL GciLineTo(HGCI context, LONG x, LONG y);

// One pixel in the line colour with the raster operation.
BOOL GciPoint(HGCI context, LONG x, LONG y);

// The clip box: keeps every later drawing of the context inside the
// rectangle (right and bottom edges outside); null removes it. reserved
// must be 0 (else FALSE, GCI_ERROR_BAD_ARGUMENT, the clip unchanged).
// Setting a box lets go the clipping region selected before.
BOOL GciSetClipBox(HGCI context, const RECT* clip, int reserved);
// TRUE and the clip box while one is set; FALSE and an empty rectangle
// when none is (drawing is not clipped) or for an unknown context.
BOOL GciGetClipBox(HGCI context, RECT* clip);
// Narrows the clip box to its common part with the rectangle (the
// rectangle alone when no box is set); a rectangle that does not meet the
// box leaves an empty one, in which nothing is drawn. FALSE
// (GCI_ERROR_BAD_ARGUMENT) for no rectangle.
BOOL GciIntersectClip(HGCI context, const RECT* rect);

// The colour of a pixel of a bitmap context's image; CLR_INVALID for a
// context without an image or a point outside it.
COLORREF GciGetPixel(HGCI bitmap, LONG x, LONG y);

// The code of the context's last failed call (with a null context: of the
// last GciCreateBitmap that failed); FALSE for a context the library does
// not know.
BOOL GciQueryContext(HGCI context, int32_t* code);
