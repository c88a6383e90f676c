// Filled shapes of the maker's graphics library: hatches, pattern brushes
// made from one-bit images, the brush origin that anchors them, and the
// viewport record that tells a caller the context's units.
//
// Between GciBeginFill and GciEndFill a closed shape (GciRectangle) is
// filled and not outlined, whatever the fill mode. What fills it, first
// found first: the context's pattern (bwgci/GciPattern.h); the selected
// pattern brush (its set dots in its set colour,
// its clear dots in its clear colour); else the hatch of the context (its
// set dots in the fill colour, its clear dots in the hatch background
// colour); else the fill colour everywhere. Patterns and hatches are tiled
// from the brush origin.
#pragma once

#include <cstdint>

#include "bwgci/GciDraw.h"

// Hatch numbers: 0 none (plain fill colour); 1 to 15 the library's shades,
// hatch h setting h of every 16 dots; 16 to 105 the stock hatching styles
// 1 to 90 (style s is hatch s + 15). Each is an 8 x 8 tile. Hatch 16 is all
// set (the fill colour), hatch 17 all clear (the hatch background colour
// alone).
inline constexpr int GCI_HATCH_NONE = 0;
inline constexpr int GCI_HATCH_FIRST_SHADE = 1;
inline constexpr int GCI_HATCH_LAST_SHADE = 15;
inline constexpr int GCI_HATCH_FIRST_STYLE = 16;
inline constexpr int GCI_HATCH_LAST_STYLE = 105;
inline constexpr int GCI_HATCH_BACKGROUND = 17;
inline constexpr int kGciStockHatchStyles = 90;

// The 8 rows of the stock hatching style (1 to 90), bit 7 the leftmost
// dot; FALSE for another style.
BOOL GciStockHatchRows(int style, uint8_t rows[8]);

// The 8 rows of the shade hatch (1 to 15), bit 7 the leftmost dot: the
// dots of every 4 x 4 block set in the order of an ordered dither, so that
// hatch h sets 4h of the tile's 64 dots and every dot of hatch h - 1; FALSE
// for another number.
BOOL GciShadeHatchRows(int shade, uint8_t rows[8]);

// Each answers the value it replaces; an unknown hatch is refused (-1,
// GCI_ERROR_BAD_ARGUMENT).
int GciSetHatch(HGCI context, int hatch);
int GciGetHatch(HGCI context);
COLORREF GciSetHatchBkColor(HGCI context, COLORREF color);
COLORREF GciGetFillColor(HGCI context);
int GciGetFillMode(HGCI context);

// The point patterns and hatches are tiled from (reserved must be 0).
BOOL GciSetBrushOrigin(HGCI context, LONG x, LONG y, int reserved);
BOOL GciGetBrushOrigin(HGCI context, POINT* origin);

// The filling bracket; brackets do not nest (a second begin is refused,
// as is an end without a begin).
BOOL GciBeginFill(HGCI context);
BOOL GciEndFill(HGCI context);

// A pattern brush from a one-bit image: width x height dots, rows top
// down, rowBytes bytes a row, bit 7 of a byte the leftmost dot of its
// eight. The bits are copied: the caller may free them at once. A fill
// brush (GCI_REGION_BRUSH) fills in its set colour alone; its other fields
// are not read. A clipping region (GCI_REGION_CLIP) is the rectangle of
// width x height pixels from (left, top); a width or height of 0 makes an
// empty region, in which nothing is drawn. Selecting it (GciSelectObject)
// makes a copy of it the context's clip rectangle, as GciSetClipBox does,
// and answers the region selected before (the pen or pattern selected
// stays); the region may be released at once.
inline constexpr int GCI_REGION_CLIP = 1;
inline constexpr int GCI_REGION_BRUSH = 2;
inline constexpr int GCI_REGION_PATTERN = 3;
struct GciRegionDescription {
  int kind;
  LONG width;
  LONG height;
  LONG rowBytes;
  COLORREF setColour;
  COLORREF clearColour;
  const void* bits;
  LONG left = 0;
  LONG top = 0;
};
// FALSE (and *object null, GCI_ERROR_BAD_ARGUMENT) for another kind, a
// pattern below 1 or above 256 dots, rows shorter than the width or no
// bits, a clipping region of a negative size or one whose right or bottom
// side passes 2^31 - 1.
BOOL GciCreateRegion(HGCI context, const GciRegionDescription* description, HGCIOBJ* object);

// The context's units: kind 1 device pixels (value 96 dots an inch per
// axis, scale 1); kinds 2 to 4 are the metric, inch and point mappings a
// context of another map mode answers (value per scale units an axis).
inline constexpr int GCI_UNIT_PIXEL = 1;
struct GciViewport {
  int unitKind;
  LONG valueX;
  LONG valueY;
  LONG scaleX;
  LONG scaleY;
};
BOOL GciGetViewport(HGCI context, GciViewport* viewport);
