#include "bwgci/GciStyles.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "GciState.h"

namespace {

BOOL StyleFailed(HGCI context, int32_t code) {
  if (context) context->lastError = code;
  return FALSE;
}

// Stock dash runs: solid; dots; dashes; a long dash with two dots; a long
// dash with one dot.
struct StockDash {
  int count;
  int32_t runs[6];
};
constexpr StockDash kStockDashes[] = {
    {1, {1}}, {2, {1, 1}}, {2, {2, 2}}, {4, {17, 1, 1, 1}}, {6, {15, 1, 1, 1, 1, 1}}};

constexpr int32_t kDottedRuns[] = {1, 1};

int PenWidth(HGCI context) {
  return context->selected && !context->selected->isPattern
             ? std::max(1, context->selected->pen.width)
             : 1;
}

// The segments [from, to) of a line n pixels long, drawn or gap, as the runs
// (each unit pixels) repeat along it; an empty run list is one drawn run.
struct Segment {
  LONG from;
  LONG to;
  bool drawn;
};
std::vector<Segment> Segments(const std::vector<int32_t>& runs, int unit, LONG n) {
  std::vector<Segment> segments;
  int64_t period = 0;
  for (int32_t run : runs) period += run;
  if (runs.empty() || period == 0) {
    if (n > 0) segments.push_back({0, n, true});
    return segments;
  }
  LONG at = 0;
  size_t index = 0;
  while (at < n) {
    const LONG length = static_cast<LONG>(runs[index]) * unit;
    const bool drawn = index % 2 == 0;
    if (length > 0) {
      const LONG to = std::min<LONG>(n, at + length);
      if (!segments.empty() && segments.back().drawn == drawn) {
        segments.back().to = to;
      } else {
        segments.push_back({at, to, drawn});
      }
      at = to;
    }
    // The list starts again with its first (drawn) run: after an odd
    // count a drawn run meets the next drawn one and they join.
    index = (index + 1) % runs.size();
  }
  return segments;
}

// Fills a segment's rectangle in the line colour (drawn) or, in the opaque
// background mode, in the hatch background colour (gap).
void FillSegment(HGCI context, bool drawn, LONG left, LONG top, LONG right, LONG bottom) {
  if (drawn) {
    GciFillRectangle(context, left, top, right, bottom, context->lineColor, nullptr);
  } else if (context->bkMode == GCI_BK_OPAQUE) {
    GciFillRectangle(context, left, top, right, bottom, context->hatchBackground, nullptr);
  }
}

}  // namespace

int GciStockDashRuns(int32_t style, int32_t* runs) {
  if (style < 0 || style >= static_cast<int32_t>(std::size(kStockDashes)) || !runs) return 0;
  const StockDash& dash = kStockDashes[style];
  std::copy(dash.runs, dash.runs + dash.count, runs);
  return dash.count;
}

int GciSetLineStyle(HGCI context, const GciLineStyle* style) {
  if (!gci::IsLive(context)) return -1;
  const int32_t wanted = style ? style->style : GCI_LINE_SOLID;
  if (wanted != GCI_LINE_SOLID && wanted != GCI_LINE_DOTTED) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return -1;
  }
  const int old = context->lineStyle;
  context->lineStyle = wanted;
  return old;
}

int GciGetLineStyle(HGCI context) { return gci::IsLive(context) ? context->lineStyle : -1; }

int GciSetBkMode(HGCI context, int mode) {
  if (!gci::IsLive(context)) return -1;
  if (mode != GCI_BK_TRANSPARENT && mode != GCI_BK_OPAQUE) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return -1;
  }
  const int old = context->bkMode;
  context->bkMode = mode;
  return old;
}

int GciGetBkMode(HGCI context) { return gci::IsLive(context) ? context->bkMode : -1; }

BOOL GciStyledLine(HGCI context, LONG x1, LONG y1, LONG x2, LONG y2) {
  if (!gci::IsLive(context)) return FALSE;
  return gci::DashedLine(context, x1, y1, x2, y2, true);
}

namespace gci {

BOOL MakeFillBrush(HGCI context, COLORREF colour, HGCIOBJ* object) {
  auto* made = new (std::nothrow) GciObject;
  if (!made) return StyleFailed(context, GCI_ERROR_NO_MEMORY);
  made->isPattern = true;
  made->patternWidth = 1;
  made->patternHeight = 1;
  made->patternDots.assign(1, 1);
  made->setColour = colour;
  made->clearColour = colour;
  *object = made;
  return TRUE;
}

bool TakeDashes(const GciPenDescription& description, GciObject* pen) {
  pen->pen.dashes = nullptr;
  if (description.form != GCI_PEN_DASHED) return true;
  const GciDashDescription* dash = description.dashes;
  if (!dash) return false;
  if (dash->style != GCI_DASH_USER) {
    int32_t runs[kGciMaxDashRuns];
    const int count = GciStockDashRuns(dash->style, runs);
    if (count == 0) return false;
    pen->dashRuns.assign(runs, runs + count);
    return true;
  }
  if (dash->count < 1 || dash->count > kGciMaxDashRuns || !dash->runs) return false;
  int64_t total = 0;
  for (int32_t i = 0; i < dash->count; ++i) {
    if (dash->runs[i] < 0) return false;
    total += dash->runs[i];
  }
  if (total == 0) return false;
  pen->dashRuns.assign(dash->runs, dash->runs + dash->count);
  return true;
}

bool LineDashes(HGCI context, bool styled, std::vector<int32_t>* runs, int* unit) {
  runs->clear();
  *unit = 1;
  if (styled && context->lineStyle == GCI_LINE_DOTTED) {
    runs->assign(std::begin(kDottedRuns), std::end(kDottedRuns));
    return true;
  }
  if (context->selected && !context->selected->isPattern &&
      context->selected->pen.form == GCI_PEN_DASHED) {
    *runs = context->selected->dashRuns;
    *unit = PenWidth(context);
  }
  return true;
}

BOOL DashedLine(HGCI context, LONG x1, LONG y1, LONG x2, LONG y2, bool styled) {
  if (!context->dc) return StyleFailed(context, GCI_ERROR_NO_TARGET);
  std::vector<int32_t> runs;
  int unit = 1;
  LineDashes(context, styled, &runs, &unit);
  const bool dotted = styled && context->lineStyle == GCI_LINE_DOTTED;
  const LONG width = dotted ? 1 : PenWidth(context);
  const LONG half = width / 2;
  if (y1 == y2 || x1 == x2) {
    const bool across = y1 == y2;
    const LONG start = across ? x1 : y1;
    const LONG end = across ? x2 : y2;
    const LONG step = end >= start ? 1 : -1;
    const LONG n = std::labs(end - start);
    for (const Segment& segment : Segments(runs, unit, n)) {
      // The segment's pixels along the line, lowest first.
      const LONG a = step > 0 ? start + segment.from : start - segment.to + 1;
      const LONG b = step > 0 ? start + segment.to : start - segment.from + 1;
      if (across) {
        FillSegment(context, segment.drawn, a, y1 - half, b, y1 - half + width);
      } else {
        FillSegment(context, segment.drawn, x1 - half, a, x1 - half + width, b);
      }
    }
    return TRUE;
  }
  // A slanted line: Bresenham's steps from the first point, the last left
  // out.
  const LONG dx = std::labs(x2 - x1);
  const LONG dy = -std::labs(y2 - y1);
  const LONG sx = x1 < x2 ? 1 : -1;
  const LONG sy = y1 < y2 ? 1 : -1;
  const LONG n = std::max(dx, -dy);
  const std::vector<Segment> segments = Segments(runs, unit, n);
  LONG error = dx + dy;
  LONG x = x1;
  LONG y = y1;
  size_t at = 0;
  for (LONG i = 0; i < n; ++i) {
    while (at < segments.size() && segments[at].to <= i) ++at;
    if (at < segments.size()) {
      FillSegment(context, segments[at].drawn, x - half, y - half, x - half + width,
                  y - half + width);
    }
    const LONG twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  return TRUE;
}

BOOL StyledRectangle(HGCI context, LONG left, LONG top, LONG right, LONG bottom) {
  // The outline's pixels once round, clockwise from the top-left corner.
  std::vector<POINT> outline;
  const LONG r = right - 1;
  const LONG b = bottom - 1;
  for (LONG x = left; x <= r; ++x) outline.push_back({x, top});
  for (LONG y = top + 1; y <= b; ++y) outline.push_back({r, y});
  if (b > top) {
    for (LONG x = r - 1; x >= left; --x) outline.push_back({x, b});
  }
  if (r > left) {
    for (LONG y = b - 1; y > top; --y) outline.push_back({left, y});
  }
  std::vector<int32_t> runs;
  int unit = 1;
  LineDashes(context, true, &runs, &unit);
  for (const Segment& segment : Segments(runs, unit, static_cast<LONG>(outline.size()))) {
    for (LONG i = segment.from; i < segment.to; ++i) {
      const POINT p = outline[static_cast<size_t>(i)];
      FillSegment(context, segment.drawn, p.x, p.y, p.x + 1, p.y + 1);
    }
  }
  return TRUE;
}

}  // namespace gci
