// Views of the figure store: a view shows one page slot of a page set on the
// store's output (a device context or a graphics context of bwgci), at an
// origin and a zoom, and draws figure records into it.
//
// Mapping. A view holds a page slot, an origin (ox, oy) in device pixels, a
// zoom (zx, zy) and a resolution (rx, ry), the zoom that stands for 1:1
// (1024 until FdmOrd130 sets another; panes set 1000, so their zooms are
// tenths of a percent). On an output of d pixels per inch (its LOGPIXELSX
// and LOGPIXELSY; 96 on the screen and its bitmaps, and without an output)
// a document point x lies at device x * zx * d / (rx * 1016) - ox: at 1:1 an
// inch of 1016 document units takes an inch of the device. Device
// coordinates round half up (floor(v + 0.5)), lengths half away from zero,
// both ways; results beyond the 32-bit range are held at its ends. So client
// (0, 0) shows the document point whose device position was given as the
// origin, and device -> document -> device comes back exactly while a pixel
// spans at least one document unit, within one pixel beyond.
//
// What a view draws (choices of this store):
// - Planes: a record of plane n (1 to 16) is drawn when bit n - 1 of the
//   view's plane mask (FdmSetViewColor) is set; plane 255 (overlays, parts of
//   composites and fills) and any other plane number are always drawn.
//   Parts of a composite whose display flags hold 0x1000 (generated parts,
//   the definition points of a measure line) are not drawn.
// - Lines (kinds 1, 4, 6, 8, 9 and fill outlines): the weight is a document
//   length drawn at the zoom, never under one pixel (weight 0 is one pixel);
//   ends are flat, corners mitred. Line styles are runs of cells, a cell as
//   long as the line is wide on the device (at least one pixel), the first
//   run drawn: style 1 solid, 2 dashed {8, 4}, 3 dotted {2, 2}, 4 dash-dot
//   {8, 3, 2, 3}, 5 dash-dot-dot {8, 3, 2, 3, 2, 3}. A user line style draws
//   one cell per pattern bit (set: drawn), so {8, 0xF0} draws 4 cells and
//   leaves 4; a pattern without a set bit, as {1, 0}, draws nothing.
//   Polylines with closure bits 1 or 2, Bezier curves with bit 14 and free
//   curves with closure bits 1 or 2 are closed; traces are open. Free curves
//   draw the Bezier curve through their defining points (the second point
//   list) with the handles (P[i+1] - P[i-1]) / 6 and (P[i] - P[i+2]) / 6.
//   An arc used as a fill outline closes by its chord when style bit 9 is
//   set, through the centre when it is clear.
// - Arrowheads at the ends of open lines, polylines (vertex-type array) and
//   Bezier curves, L = 3 mm + twice the weight long: vertex type 1 two
//   strokes at 20 degrees to the line, 2 the same as a filled triangle, 3 a
//   filled disk L / 2 across on the end point; solid, in the line's colour.
// - Dots (kinds 0 and 5), by style: 1 a disk 0.4 mm across; 2 to 9 at sizes
//   1 to 4 of 1.0, 1.6, 2.4 and 3.6 mm across: 2 disk, 3 square, 4 triangle
//   (filled), 5 plus, 6 circle, 7 square, 8 triangle, 9 cross (drawn with
//   lines an eighth of the size wide); never under one pixel.
// - Fills: the outlines' closed shapes give the area, alternate (fill style
//   1: where outlines overlap the area is left out) or their union (fill
//   style 2, bit 1 of the fill flags). Pattern 1 paints the fill colour
//   (offset 36), pattern 2 the second colour (offset 40), patterns 3 to 90
//   an 8 x 8 tile whose set dots take the fill colour and clear dots the
//   second colour, or are left alone when the fill is transparent (bit 0).
//   A tile starts at the top-left corner of the fill's bounding rectangle.
//   With z = zoom / resolution, a stock tile's dot is round(z) pixels square;
//   user patterns use the largest block not wider than 8 z pixels (else the
//   smallest), its dots round(8 z / width) pixels; dots are 1 to 64 pixels.
//   Then each outline is drawn with its own line attributes.
// - Gradations, per pixel: the colour at the start point is the fill
//   colour, at the axis end the second colour, transition colours at their
//   percentages between; channels mix as trunc((1 - x) a + x b), and places
//   beyond the end take the second colour. Linear (code 34): bands across
//   the axis, mirrored about the start point; radial (40 with a 45-degree
//   axis): circles of the axis length; box (42): squares turned with the
//   axis, whose corner the axis end is; ellipse (40 otherwise): the ellipse
//   of the axis's aspect through the axis end; rectangle (36): rectangles of
//   the axis's aspect through the axis end. A fill without its block takes
//   the old code's type, centre and angle.
// - Reference figures: the parts of source group n (figure n of slot 0 of
//   the view's page set) are placed as the record says; line weights, dot
//   sizes, arrowheads and pattern tiles keep their size, gradations follow
//   the placement. A reference whose source is missing draws nothing.
// - Frames (kinds 13, 14, 15, 20, 21, 22) draw nothing yet.
// - Monochrome views draw every colour as the grey of its brightness
//   (R x 30 + G x 59 + B x 11) / 100.
// - Feedback mode draws with R2_NOTXORPEN in the feedback colour in place of
//   every colour, so a record drawn twice leaves every pixel as it was, and
//   on white the colour itself shows. Fill interiors are left out; a fill
//   shows its outlines as one-pixel lines.
// - The view clip (FdmSetViewClip) limits drawing to left <= x < right,
//   top <= y < bottom, inside the output's own clip; a view has none until
//   one is set.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/Gdi.h"
#include "win/Modules.h"
#include "win/OrdinalTable.h"

// Mode bits of FdmSetViewMode: 1 draft (draw quality 1), 17 simplified drag,
// 49 draw quality 2, 128 a printing pass.
inline constexpr int FDM_VIEW_DRAFT = 0x01;          // every line one pixel wide
inline constexpr int FDM_VIEW_SOLID_LINES = 0x10;    // line styles drawn solid
inline constexpr int FDM_VIEW_OUTLINES_ONLY = 0x20;  // fills show only their outlines
inline constexpr int FDM_VIEW_PRINTING = 0x80;       // a printing pass; draws as mode 0

inline constexpr int32_t FDM_DEFAULT_RESOLUTION = 1024;
inline constexpr int32_t FDM_SCREEN_DPI = 96;
inline constexpr int32_t FDM_UNITS_PER_INCH = 1016;
// Device pixels of 400 document units (1 cm) at 1:1 on the screen, rounded
// (37.8 at 96 dots per inch).
inline constexpr int32_t FDM_SCALE_UNIT = 38;
inline constexpr int32_t FDM_MAX_ZOOM = 1000000;  // zooms and resolutions are 1 to this

inline constexpr int FDM_NO_PAGE = -1;  // a view's page before a transform names one

struct FDMVIEWSTATE {
  int32_t page;
  int32_t originX, originY;
  int32_t zoomX, zoomY;
  int32_t resolutionX, resolutionY;
  uint16_t planeMask;
  uint16_t mode;
  int32_t monochrome;
  COLORREF background;
  int32_t feedback;
  COLORREF feedbackColour;
};

// A new view of the page set (plane mask 0xFFFF, zoom and resolution 1024,
// origin (0, 0), no page): its number, 0 on failure.
int FdmOpenView(HFDM store, const FDMPAGESET* pageSet);
int FdmCloseView(HFDM store, int view);

// The view shows the page slot (0 to the page set's slot count) with its
// origin and zoom; zooms from 1 to FDM_MAX_ZOOM.
int FdmSetViewTransform(HFDM store, int view, int page, int originX, int originY, int zoomX,
                        int zoomY);
// The zoom that stands for 1:1 on each axis (1 to FDM_MAX_ZOOM).
int FdmOrd130(HFDM store, int view, int resolutionX, int resolutionY);
// Ends a drawing pass: the view's mode returns to 0.
int FdmOrd34(HFDM store, int view);

// Makes output (a device context, or a bwgci context with a device context
// attached; null for none) the store's output; *previous (when given)
// receives the output bound before, or null, so that a caller can bind it
// again afterwards.
int FdmSetDC(HFDM store, HANDLE output, HANDLE* previous = nullptr);
// Ends drawing into the output; 0 when none is bound.
int FdmReleaseDC(HFDM store);

int FdmSetViewColor(HFDM store, int view, int planeMask);
int FdmSetViewMonochrome(HFDM store, int view, int monochrome);
int FdmSetViewClip(HFDM store, int view, int left, int top, int right, int bottom);
int FdmSetViewMode(HFDM store, int view, int mode);
// The view's base colour, the one its page is drawn on.
int FdmSetViewBackground(HFDM store, int view, COLORREF colour);
// on 1 starts reversible drawing in colour, on 0 ends it.
int FdmSetFeedbackMode(HFDM store, int view, int on, COLORREF colour);
int FdmGetViewState(HFDM store, int view, FDMVIEWSTATE* state);
// FDM_SCALE_UNIT.
int FdmGetScaleUnit(HFDM store);

// Draw the records (whole records, as the store keeps them) into the output
// in order, inside the view's clip. Every record is checked first; a bad
// one fails the call (FDM_ERROR_BAD_RECORD) before anything is drawn.
// Without an output the call fails with FDM_ERROR_NO_OUTPUT.
int FdmDrawRecords(HFDM store, int view, const void* const* records, int count);
int FdmDrawFigureInView(HFDM store, int view, const void* record);

// Conversions between document units and device pixels of the view on the
// store's output (values; 0 and FDM_ERROR_NO_VIEW for an unknown view).
int FdmMapX(HFDM store, int view, int x);
int FdmMapY(HFDM store, int view, int y);
int FdmToDocX(HFDM store, int view, int x);
int FdmToDocY(HFDM store, int view, int y);
int FdmDocToDeviceLengthX(HFDM store, int view, int length);
int FdmDocToDeviceLengthY(HFDM store, int view, int length);
int FdmDeviceToDocLengthX(HFDM store, int view, int length);
int FdmDeviceToDocLengthY(HFDM store, int view, int length);
// In place; non-zero on success.
int FdmDocToDevicePoint(HFDM store, int view, POINT* point);
int FdmDeviceToDocPoint(HFDM store, int view, POINT* point);
// count points; a rectangle is two points.
int FdmPointToDevice(HFDM store, int view, POINT* points, int count);
int FdmDeviceToDocPoints(HFDM store, int view, POINT* points, int count);
int FdmDocToDeviceXs(HFDM store, int view, int32_t* values, int count);
int FdmDocToDeviceYs(HFDM store, int view, int32_t* values, int count);
int FdmDeviceToDocXs(HFDM store, int view, int32_t* values, int count);
int FdmDeviceToDocYs(HFDM store, int view, int32_t* values, int count);

// The entries the store offers by ordinal (win/OrdinalTable.h).
BW_ORDINAL_TABLE_EXPORT const BwOrdinalEntry BwOrdinalTable[];
