// Line styles of the graphics library: dashed pens (user dash runs or a
// stock dash style), the dotted line style of a context, the background
// mode of dash gaps, and styled lines.
//
// A dashed pen (GciCreatePen with form GCI_PEN_DASHED and a dash
// description) draws its runs alternately drawn and gap, always starting
// with a drawn run (which may be 0 long), each run unit pen widths long
// (at least one pixel), repeated along the line. GciLine and GciStyledLine
// draw with it; GciStyledLine and GciRectangle also follow the context's
// line style: while it is GCI_LINE_DOTTED, one-pixel dots and gaps
// alternate along the line (the outline of a rectangle is walked once
// round, so that its corners are drawn once also with exclusive or).
//
// Lines of a dashed pen or a line style are drawn as rectangles of pixels:
// a horizontal line at y of width w covers the rows y - w / 2 to
// y - w / 2 + w - 1 (a vertical one the columns alike); the end point is
// left out as GciLine leaves it out. A slanted line steps pixel by pixel
// and draws a square of the width at each.
#pragma once

#include <cstdint>

#include "bwgci/GciDraw.h"

// Dash descriptions. style GCI_DASH_USER: count runs (1 to 33, none
// negative, not all 0) at runs. A stock style (0 to 4): count 0 and no
// runs; its runs are those GciStockDashRuns gives.
inline constexpr int32_t GCI_DASH_USER = -1;
inline constexpr int32_t GCI_DASH_SOLID = 0;
inline constexpr int32_t GCI_DASH_DOT = 1;
inline constexpr int32_t GCI_DASH_DASH = 2;
inline constexpr int32_t GCI_DASH_LONG_DASH_DOT_DOT = 3;
inline constexpr int32_t GCI_DASH_LONG_DASH_DOT = 4;
inline constexpr int32_t kGciMaxDashRuns = 33;
struct GciDashDescription {
  int32_t style;
  int32_t reserved;
  int32_t count;
  const int32_t* runs;
};

// The runs of a stock dash style into runs (room for kGciMaxDashRuns);
// the number of runs, 0 for another style.
int GciStockDashRuns(int32_t style, int32_t* runs);

// The context's line style: null or {GCI_LINE_SOLID} solid lines,
// {GCI_LINE_DOTTED} dotted ones. Answers the style it replaces; another
// style is refused (-1, GCI_ERROR_BAD_ARGUMENT).
inline constexpr int32_t GCI_LINE_SOLID = 0;
inline constexpr int32_t GCI_LINE_DOTTED = 1;
struct GciLineStyle {
  int32_t style;
};
int GciSetLineStyle(HGCI context, const GciLineStyle* style);
int GciGetLineStyle(HGCI context);

// The context's line width in pixels: while it is above 0, lines and
// outlines (GciLine, GciRectangle, GciEllipse, GciStyledLine) are drawn
// that wide whatever pen is selected, and the dotted style's dots and gaps
// are each that long and wide; 0 (the default) leaves the width to the
// selected pen. Answers the width it replaces; a negative width is refused
// (-1, GCI_ERROR_BAD_ARGUMENT). A dotted outline wider than a pixel is
// walked once round like a one-pixel one, each dot widened across its edge.
int GciSetLineWidth(HGCI context, int width);
int GciGetLineWidth(HGCI context);

// The gaps of dashed and styled lines: left as they are
// (GCI_BK_TRANSPARENT, the default) or filled in the hatch background
// colour (GCI_BK_OPAQUE). Answers the mode it replaces; another mode is
// refused (-1).
inline constexpr int GCI_BK_TRANSPARENT = 0;
inline constexpr int GCI_BK_OPAQUE = 1;
int GciSetBkMode(HGCI context, int mode);
int GciGetBkMode(HGCI context);

// A line from (x1, y1) to (x2, y2) in the context's line style, else with
// the selected pen's dashes, else solid; the selected pen's width (one
// pixel without a pen or in the dotted style), the line colour and the
// raster operation.
BOOL GciStyledLine(HGCI context, LONG x1, LONG y1, LONG x2, LONG y2);
