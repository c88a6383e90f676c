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
//   With z = zoom / resolution (the pattern size's scale below), a stock
//   tile's dot is round(z) pixels square;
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
//   the placement. A reference whose source is missing draws nothing; nor
//   does one met while its own source is being drawn (a source refers to
//   itself), and a record given to the view draws at most 4096 sources.
// - Pages (FdmDrawView): while bit 14 of the plane mask is set, the
//   background pages the view's pattern names (bit n - 1 for background
//   page n, the page set's slots 1 to its reserved count) are drawn first,
//   in ascending order, then the page's own figures in figure order, each
//   later one over the earlier; a page does not draw itself as its own
//   background. A stored record the store cannot read is passed over.
// - Lines and pattern tiles at other resolutions: the cells of line styles
//   follow the line's width on the device (FdmOrd50 0, the default) or keep
//   their base length of one pixel at 96 dots per inch (FdmOrd50 1); the
//   dots of pattern tiles follow the zoom (FdmOrd76 0, the default) or keep
//   their 1:1 size (FdmOrd76 1). Both scale with the output's dots per inch
//   over 96.
// - Image frames (kind 15: rectangle at 6, block handle at 26, transparent
//   with bit 0 at 22; kind 21: rectangle at 6, transparent when the nibble
//   of bits 12-15 at 26 is 1) show their picture stretched to the
//   rectangle, each device pixel taking the nearest picture pixel. The
//   picture is the block's content for kind 15 and the record's bytes from
//   48 for kind 21, in the store's picture form: a 60-byte head (u16 form at
//   0, 0 for this form; width at 16, height at 18, bits per pixel at 22,
//   each i16), a palette of 2, 16 or 256 entries {blue, green, red, 0} for
//   1, 4 or 8 bits per pixel, then the rows bottom first, each padded to 4
//   bytes (blue, green, red for 24 and 32 bits). Transparent pictures leave
//   their white pixels (0xFFFFFF) out. Pictures of another form, depth or
//   size draw nothing.
// - Paste frames (kinds 13 and 14) show the presentation in the block whose
//   handle is at 56, stretched to the frame rectangle at 14 to 29 as image
//   frames are, transparent with bit 0 at 50. The presentation is a packed
//   device-independent bitmap (a 40-byte BITMAPINFOHEADER with BI_RGB, its
//   colour table, the rows). While the block is empty the store asks the
//   drawing callback (FdmEnumPages) for it with request 1 before drawing the
//   frame; a frame whose block stays empty, or whose callback answers
//   anything but 1, draws nothing. The store makes no other request.
// - Text frames (kinds 20 and 22) take their text from the record itself
//   when the u32 at 26 is 0xFFFFFFFF (its length at 4), else from the page
//   set's text block (its third block) at that offset, the area's length at
//   4; the text data starts 72 bytes into the area. A frame without the
//   transparent bit (bit 15 at 24) first fills its rectangle with the view's
//   base colour. The full form draws its stored line records 1 to n (n at
//   32): line i holds the positions from its start to the next record's
//   start; its first character's cell starts at the frame's start plus its
//   x start (at 10), its characters stand on the reference line at the
//   frame's top plus its offset (at 6) plus its ascent (at 14), and a spread
//   line (flag bit 15) shares out what its stored end (at 22) leaves. The
//   simple form (bit 15 at 32) is laid out by the store: one line per
//   paragraph, aligned by the composition word's bits 10-11, lines
//   following by the pitch (line spacing plus size, or the line spacing
//   alone in pitch mode 2; a multiple of it when the line is higher than
//   three quarters of it), its one attribute at 50 to 69 (the size at 56,
//   the frame's spacing at 58), spaces and tabs in the font at 40, digits in
//   the font at 46, other single-byte characters in the font at 44, the rest
//   in the font at 40. Characters are measured as the layout engine
//   measures them: full-width ones a size wide, half-width ones (single-byte
//   and half-width katakana) their font's advance (BWTEX), a space after a
//   half-width character a third of the size; scale codes k stretch by
//   (k + 9) x 5 per cent; spacing in 1/1024 of the monospaced width; turned
//   characters swap their cell. A cell
//   stands across its reference line by the character alignment (bits 8-9
//   of the composition word: 256 above it, 0 centred on it, 512 below it),
//   moved by the base shift. Writing directions map the layout space to the
//   page (0 vertical, 3 upside down, 4 and 6 turned right, 5 turned left,
//   about the frame's centre) and the frame turns clockwise about its centre
//   by its rotation at 38. Each character is drawn through the graphics
//   library's character output (bwgci/GciText.h) centred on its cell: its
//   size, scales, rotation (its own in 5-degree steps, plus the direction's
//   and the frame's), slant ((v x 5 - 35) x 10 tenths of a degree for italic
//   values v from 1), weight and open face; white characters and reversed
//   ones take the view's base colour, black ones on a black base colour
//   white. Scales apply in the character's own frame, so turned characters
//   need no swap of them. Tabs, spaces, ideographic spaces, control codes,
//   paragraph property groups and the heads and tails of enclosing groups
//   draw nothing. Decorations follow the characters: underlines h/32 below
//   the run's cells (h the run's height), strike-throughs across their
//   middle, upper lines h/32 above them, shadings (stock patterns 30, 27,
//   32, 24, 21, 23, 29 for kinds 1 to 7) and borders over the cells grown by
//   h/12, reversed runs as boxes of their character colour behind them; pens
//   by style 9, 18, 26, 35 or 53 document units wide, dotted, dashed, double
//   or waved by kind. Full frames of several columns with a rule kind draw
//   rules between the columns, the rule length percentage at byte 58 of the
//   column height (0 the whole height), centred. Everything of the text
//   stays inside the frame. A frame being edited (bit 14 at 36) draws only
//   its background: its text is the editor's.
// - Frames under a reference figure are placed with it: pictures fill the
//   bounds of their placed rectangle, text turns and scales with it.
// - Monochrome views draw every colour as the grey of its brightness
//   (R x 30 + G x 59 + B x 11) / 100.
// - Feedback mode draws with R2_NOTXORPEN in the feedback colour in place of
//   every colour, so a record drawn twice leaves every pixel as it was, and
//   on white the colour itself shows. Fill interiors are left out; a fill
//   shows its outlines as one-pixel lines, a frame its rectangle.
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

// The drawing callback: the store calls it with a paste frame's record, the
// page slot and figure number it is stored at (-1 and -1 for a record drawn
// on its own), the context given with it and the request (1: fill the
// presentation block named at 56). It answers 1 when it did.
using FDMDRAWPROC = int (*)(const uint8_t* record, int page, int index, void* context, int request);
inline constexpr int FDM_REQUEST_PRESENTATION = 1;
inline constexpr int FDM_CALLBACK_DONE = 1;
inline constexpr int FDM_NO_NEXT_PAGE = 0xFFFF;

// A new view of the page set (plane mask 0xFFFF, no background pages, zoom
// and resolution 1024, origin (0, 0), no page): its number, 0 on failure.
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
// 1: line patterns are not stretched (they keep their base cells); 0: they
// are (the default).
int FdmOrd50(HFDM store, int view, int fixedLinePatterns);
// The paint pattern less 1: 0 automatic (tiles follow the zoom, the
// default), 1 fixed (tiles keep their 1:1 size).
int FdmOrd76(HFDM store, int view, int paintPattern);

// Makes output (a device context, or a bwgci context with a device context
// attached; null for none) the store's output; *previous (when given)
// receives the output bound before, or null, so that a caller can bind it
// again afterwards.
int FdmSetDC(HFDM store, HANDLE output, HANDLE* previous = nullptr);
// Ends drawing into the output; 0 when none is bound.
int FdmReleaseDC(HFDM store);

int FdmSetViewColor(HFDM store, int view, int planeMask);
// The background pages drawn behind the view's page: bit n - 1 for
// background page n.
int FdmSetViewPattern(HFDM store, int view, int backPages);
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
// Draws the view's page (its background pages first) into the output,
// inside the view's clip: 1, or 0 with FDM_ERROR_NO_OUTPUT without an
// output and FDM_ERROR_NO_FIGURE while the view shows no page.
int FdmDrawView(HFDM store, int view);
// Completes a drawing pass of the view's page: the paste frames of the page
// and of the background pages the view shows get their presentations from
// the drawing callback, and the page is drawn when an output is bound.
int FdmFlushView(HFDM store, int view);
// Installs the drawing callback (null: none) with its context; every later
// drawing asks it.
int FdmEnumPages(HFDM store, FDMDRAWPROC callback, void* context);
// The page slot after page in the page set, FDM_NO_NEXT_PAGE after the
// last slot (and for a page that is no slot of it).
int FdmNextPageOf(HFDM store, const FDMPAGESET* pageSet, int page);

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
// A document length as the store's output shows it at 1:1, without a view:
// length x dots per inch (LOGPIXELSX, LOGPIXELSY; 96 without an output) /
// 1016, rounded half away from zero. A caller that fits a length into w
// pixels takes w x 1024 / this as the zoom at the default resolution.
// 0 without a store.
int FdmLengthToDocX(HFDM store, int length);
int FdmLengthToDocY(HFDM store, int length);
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
