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

// The longest run of a user dash, in pen widths.
constexpr int32_t kMaxDashRun = 0xFFFF;

// The dotted style ignores the pen: its dots are one pixel, or the
// context's line width when one is set.
int DottedWidth(HGCI context) { return context->lineWidth > 0 ? context->lineWidth : 1; }

// The segments [from, to) of a line n pixels long, drawn or gap, as the runs
// (each unit pixels) repeat along it; an empty run list is one drawn run.
// Only the part in [lo, hi) is listed: whole periods before lo are skipped,
// so the pattern keeps its phase. Lengths are 64-bit: a run times a wide
// pen's width passes 32 bits.
struct Segment {
  int64_t from;
  int64_t to;
  bool drawn;
};
std::vector<Segment> Segments(const std::vector<int32_t>& runs, int64_t unit, int64_t n,
                              int64_t lo = 0, int64_t hi = INT64_MAX) {
  std::vector<Segment> segments;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min(hi, n);
  if (lo >= hi) return segments;
  int64_t period = 0;
  for (int32_t run : runs) period += run;
  if (runs.empty() || period == 0) {
    segments.push_back({lo, hi, true});
    return segments;
  }
  period *= unit;
  int64_t at = lo / period * period;
  size_t index = 0;
  while (at < hi) {
    const int64_t length = int64_t{runs[index]} * unit;
    const bool drawn = index % 2 == 0;
    if (length > 0) {
      const int64_t to = std::min(hi, at + length);
      if (to > lo) {
        const int64_t from = std::max(at, lo);
        if (!segments.empty() && segments.back().drawn == drawn) {
          segments.back().to = to;
        } else {
          segments.push_back({from, to, drawn});
        }
      }
      at = to;
    }
    // The list starts again with its first (drawn) run: after an odd
    // count a drawn run meets the next drawn one and they join.
    index = (index + 1) % runs.size();
  }
  return segments;
}

// What drawing can reach: the device context's visible box, within the
// context's clip rectangle while one is set; false when the device context
// answers no box (it cannot be drawn on).
bool Reachable(HGCI context, RECT* reach) {
  RECT box{};
  if (GetClipBox(context->dc, &box) == ERROR) return false;
  if (context->clipped) {
    box.left = std::max(box.left, context->clip.left);
    box.top = std::max(box.top, context->clip.top);
    box.right = std::min(box.right, context->clip.right);
    box.bottom = std::min(box.bottom, context->clip.bottom);
  }
  *reach = box;
  return true;
}

// The steps t (0 <= t < n) of a line from start by step (1 or -1) whose
// pixel, widened by margin either side, lies in [low, high).
void StepsWithin(int64_t start, int64_t step, int64_t margin, int64_t low, int64_t high,
                 int64_t* first, int64_t* last) {
  low -= margin;
  high += margin;
  if (step > 0) {
    *first = low - start;
    *last = high - start;
  } else {
    *first = start - high + 1;
    *last = start - low + 1;
  }
}

// Fills a segment's rectangle in the line colour (drawn) or, in the opaque
// background mode, in the hatch background colour (gap).
bool FillSegment(HGCI context, bool drawn, int64_t left, int64_t top, int64_t right,
                 int64_t bottom) {
  // Coordinates past 32 bits are outside any device: keep them in range.
  const auto fit = [](int64_t v) {
    return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  if (drawn) {
    return GciFillRectangle(context, fit(left), fit(top), fit(right), fit(bottom),
                            context->lineColor, nullptr) != FALSE;
  }
  if (context->bkMode == GCI_BK_OPAQUE) {
    return GciFillRectangle(context, fit(left), fit(top), fit(right), fit(bottom),
                            context->hatchBackground, nullptr) != FALSE;
  }
  return true;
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

int GciSetLineWidth(HGCI context, int width) {
  if (!gci::IsLive(context)) return -1;
  if (width < 0) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return -1;
  }
  const int old = context->lineWidth;
  context->lineWidth = width;
  return old;
}

int GciGetLineWidth(HGCI context) { return gci::IsLive(context) ? context->lineWidth : -1; }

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

int LineWidth(HGCI context) {
  if (context->lineWidth > 0) return context->lineWidth;
  return context->selected && !context->selected->isPattern
             ? std::max(1, context->selected->pen.width)
             : 1;
}

BOOL MakeFillBrush(HGCI context, COLORREF colour, HGCIOBJ* object) {
  auto made = std::unique_ptr<GciObject>(new (std::nothrow) GciObject);
  if (!made) return StyleFailed(context, GCI_ERROR_NO_MEMORY);
  made->isPattern = true;
  made->patternWidth = 1;
  made->patternHeight = 1;
  made->patternDots.assign(1, 1);
  made->setColour = colour;
  made->clearColour = colour;
  *object = gci::AdoptObject(std::move(made));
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
    // A run is at most 0xFFFF pen widths: a line's pattern then stays in
    // 64 bits whatever the pen's width.
    if (dash->runs[i] < 0 || dash->runs[i] > kMaxDashRun) return false;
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
    *unit = DottedWidth(context);
    return true;
  }
  if (context->selected && !context->selected->isPattern &&
      context->selected->pen.form == GCI_PEN_DASHED) {
    *runs = context->selected->dashRuns;
    *unit = LineWidth(context);
  }
  return true;
}

BOOL DashedLine(HGCI context, LONG x1, LONG y1, LONG x2, LONG y2, bool styled) {
  if (!context->dc) return StyleFailed(context, GCI_ERROR_NO_TARGET);
  std::vector<int32_t> runs;
  int unit = 1;
  LineDashes(context, styled, &runs, &unit);
  const bool dotted = styled && context->lineStyle == GCI_LINE_DOTTED;
  const int64_t width = dotted ? DottedWidth(context) : LineWidth(context);
  const int64_t half = width / 2;
  RECT reach{};
  if (!Reachable(context, &reach)) return FALSE;
  bool filled = true;
  if (y1 == y2 || x1 == x2) {
    const bool across = y1 == y2;
    const int64_t start = across ? x1 : y1;
    const int64_t end = across ? x2 : y2;
    const int64_t step = end >= start ? 1 : -1;
    const int64_t n = end >= start ? end - start : start - end;
    // Only the steps that reach the visible part are listed.
    int64_t lo = 0;
    int64_t hi = 0;
    if (across) {
      StepsWithin(start, step, 0, reach.left, reach.right, &lo, &hi);
    } else {
      StepsWithin(start, step, 0, reach.top, reach.bottom, &lo, &hi);
    }
    for (const Segment& segment : Segments(runs, unit, n, lo, hi)) {
      // The segment's pixels along the line, lowest first.
      const int64_t a = step > 0 ? start + segment.from : start - segment.to + 1;
      const int64_t b = step > 0 ? start + segment.to : start - segment.from + 1;
      if (across) {
        filled &= FillSegment(context, segment.drawn, a, y1 - half, b, y1 - half + width);
      } else {
        filled &= FillSegment(context, segment.drawn, x1 - half, a, x1 - half + width, b);
      }
    }
    return filled ? TRUE : FALSE;
  }
  // A slanted line: Bresenham's steps from the first point, the last left
  // out. The major axis moves one pixel a step, so the steps stop once
  // they pass the visible part along it. The steps before it are still
  // walked one by one (nothing is drawn there).
  const int64_t dx = std::abs(int64_t{x2} - x1);
  const int64_t dy = -std::abs(int64_t{y2} - y1);
  const int64_t sx = x1 < x2 ? 1 : -1;
  const int64_t sy = y1 < y2 ? 1 : -1;
  const int64_t n = std::max(dx, -dy);
  int64_t lo = 0;
  int64_t hi = 0;
  if (dx >= -dy) {
    StepsWithin(x1, sx, width, reach.left, reach.right, &lo, &hi);
  } else {
    StepsWithin(y1, sy, width, reach.top, reach.bottom, &lo, &hi);
  }
  hi = std::min(hi, n);
  const std::vector<Segment> segments = Segments(runs, unit, n, lo, hi);
  int64_t error = dx + dy;
  int64_t x = x1;
  int64_t y = y1;
  size_t at = 0;
  for (int64_t i = 0; i < hi; ++i) {
    while (at < segments.size() && segments[at].to <= i) ++at;
    if (at < segments.size() && i >= lo) {
      filled &= FillSegment(context, segments[at].drawn, x - half, y - half, x - half + width,
                            y - half + width);
    }
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  return filled ? TRUE : FALSE;
}

BOOL StyledRectangle(HGCI context, LONG left, LONG top, LONG right, LONG bottom) {
  // The outline's steps once round, clockwise from the top-left corner:
  // each edge a run of steps from its first one, numbered on from the edge
  // before. A step is a pixel of a one-pixel outline; a wider outline's
  // edges are bands of the width, from half the width before the edge
  // (as a line of the width lies), a step being a line of pixels across
  // the band, and the corners belong to the top and bottom bands. Only
  // the steps inside the visible part are drawn.
  struct Edge {
    int64_t x, y;    // first step: its pixel, or the band's first pixel
    int64_t dx, dy;  // step
    int64_t count;
  };
  const int64_t width = DottedWidth(context);
  const int64_t across = width / 2;
  const int64_t l = int64_t{left} - across;
  const int64_t t = int64_t{top} - across;
  const int64_t r = int64_t{right} - 1 - across;
  const int64_t b = int64_t{bottom} - 1 - across;
  std::vector<Edge> edges;
  edges.push_back({l, t, 1, 0, r - l + width});
  edges.push_back({r, t + width, 0, 1, b - t});
  if (b >= t + width) edges.push_back({r - 1, b, -1, 0, r - l});
  if (r >= l + width) edges.push_back({l, b - 1, 0, -1, b - t - width});
  int64_t total = 0;
  for (const Edge& edge : edges) total += std::max<int64_t>(edge.count, 0);
  std::vector<int32_t> runs;
  int unit = 1;
  LineDashes(context, true, &runs, &unit);
  RECT reach{};
  if (!Reachable(context, &reach)) return FALSE;
  bool filled = true;
  int64_t offset = 0;
  for (const Edge& edge : edges) {
    if (edge.count <= 0) continue;
    // The edge's steps inside the visible part.
    int64_t lo = 0;
    int64_t hi = edge.count;
    int64_t first = 0;
    int64_t last = 0;
    if (edge.dy == 0) {
      if (edge.y + width <= reach.top || edge.y >= reach.bottom) hi = 0;
      StepsWithin(edge.x, edge.dx, 0, reach.left, reach.right, &first, &last);
    } else {
      if (edge.x + width <= reach.left || edge.x >= reach.right) hi = 0;
      StepsWithin(edge.y, edge.dy, 0, reach.top, reach.bottom, &first, &last);
    }
    lo = std::max(lo, first);
    hi = std::min(hi, last);
    if (lo < hi) {
      for (const Segment& segment : Segments(runs, unit, total, offset + lo, offset + hi)) {
        const int64_t from = segment.from - offset;
        const int64_t to = segment.to - offset - 1;
        const int64_t x1 = edge.x + edge.dx * from, x2 = edge.x + edge.dx * to;
        const int64_t y1 = edge.y + edge.dy * from, y2 = edge.y + edge.dy * to;
        const int64_t x0 = std::min(x1, x2), y0 = std::min(y1, y2);
        filled &=
            edge.dy == 0
                ? FillSegment(context, segment.drawn, x0, y0, std::max(x1, x2) + 1, y0 + width)
                : FillSegment(context, segment.drawn, x0, y0, x0 + width, std::max(y1, y2) + 1);
      }
    }
    offset += edge.count;
  }
  return filled ? TRUE : FALSE;
}

}  // namespace gci
