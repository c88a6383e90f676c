#include "geometry/FillOutlineTrace.h"

#include <algorithm>
#include <cstdlib>

#include "bwfdm/FdmGeometry.h"
#include "figures/FigureRecordTool.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/LineGeometry.h"
#include "shared/DocumentError.h"

namespace geometry {

namespace {

// Segments are lengthened by this much at each end before they are crossed
// or tested against a click, so that figures meeting end to end cross.
constexpr int32_t kSegmentExtension = 4;
// Piece ends this close (on both axes) join.
constexpr int32_t kJoinTolerance = 10;

struct Crossing {
  int segment = 0;  // segment k runs from point k to point k + 1
  FDMPOINT point{};
};

struct Piece {
  std::vector<FDMPOINT> points;
};

// Chaining states of a piece.
enum class PieceState { kFree, kEnteredAtStart, kEnteredAtEnd, kLeftAtStart, kLeftAtEnd };

bool SamePoint(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

bool Near(FDMPOINT a, FDMPOINT b) {
  return std::llabs(int64_t{a.x} - b.x) <= kJoinTolerance &&
         std::llabs(int64_t{a.y} - b.y) <= kJoinTolerance;
}

// The outline with the point its last segment runs to: the first point of a
// closed outline, else the last point again.
std::vector<FDMPOINT> WithSentinel(const FillTraceFigure& figure) {
  std::vector<FDMPOINT> points = figure.outline;
  if (!points.empty()) {
    points.push_back(figure.closure == OutlineClosure::kOpen ? points.back() : points.front());
  }
  return points;
}

// The segment lengthened by kSegmentExtension at both ends along its
// direction.
void Extend(FDMPOINT* a, FDMPOINT* b) {
  if (SamePoint(*a, *b)) return;
  int32_t dx = 0;
  int32_t dy = 0;
  if (a->y == b->y) {
    dx = a->x < b->x ? kSegmentExtension : -kSegmentExtension;
  } else if (a->x == b->x) {
    dy = a->y < b->y ? kSegmentExtension : -kSegmentExtension;
  } else {
    const int angle = FdmVectorAngle(a, b);
    dx = kSegmentExtension * FdmCos(angle) / FDM_TRIG_ONE;
    dy = kSegmentExtension * FdmSin(angle) / FDM_TRIG_ONE;
  }
  a->x -= dx;
  a->y -= dy;
  b->x += dx;
  b->y += dy;
}

struct Bounds {
  int32_t left, top, right, bottom;
};

Bounds BoundsOf(const std::vector<FDMPOINT>& points) {
  Bounds b{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const FDMPOINT& p : points) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

bool Overlap(const Bounds& a, const Bounds& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void AddCrossing(std::vector<Crossing>* crossings, int segment, FDMPOINT point) {
  // One record per point. The lengthened segments find a crossing at a
  // shared vertex once on each segment meeting there, and a third figure
  // through the same point finds it again; kept twice, the point would
  // split the outline into a stretch of no length between the two copies,
  // a piece that bounds nothing but can still take a click and be chained.
  for (const Crossing& c : *crossings) {
    if (SamePoint(c.point, point)) return;
  }
  crossings->push_back(Crossing{segment, point});
}

// Crosses the outlines of two figures, recording each crossing on both.
void CrossPair(const std::vector<FDMPOINT>& a, const std::vector<FDMPOINT>& b,
               std::vector<Crossing>* onA, std::vector<Crossing>* onB) {
  const size_t held = std::max(onA->size(), onB->size());
  if (held >= kMaxCrossingsPerFigure) return;
  const size_t room = kMaxCrossingsPerFigure - held;
  size_t found = 0;
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    for (size_t j = 0; j + 1 < b.size(); ++j) {
      if (found >= room) return;
      FDMPOINT a0 = a[i], a1 = a[i + 1], b0 = b[j], b1 = b[j + 1];
      if (SamePoint(a0, a1) || SamePoint(b0, b1)) continue;
      Extend(&a0, &a1);
      Extend(&b0, &b1);
      if (!SegmentsCrossStrictly(a0, a1, b0, b1)) continue;
      FDMPOINT at{};
      if (!FigureRecordTool::LineCrossing(a[i], a[i + 1], b[j], b[j + 1], &at)) continue;
      const size_t beforeA = onA->size();
      const size_t beforeB = onB->size();
      AddCrossing(onA, static_cast<int>(i), at);
      AddCrossing(onB, static_cast<int>(j), at);
      if (onA->size() != beforeA || onB->size() != beforeB) ++found;
    }
  }
}

// Whether the point lies within the click tolerance of a segment of the
// points, each segment lengthened at both ends.
bool NearPoints(FDMPOINT click, const std::vector<FDMPOINT>& points) {
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    FDMPOINT a = points[k], b = points[k + 1];
    Extend(&a, &b);
    if (PointNearSegment(click, a, b)) return true;
  }
  return false;
}

// The pieces of one figure: the stretches between crossings that carry a
// click (see TraceFillOutline).
std::vector<Piece> PiecesOf(const FillTraceFigure& figure, std::vector<Crossing> crossings) {
  const std::vector<FDMPOINT> sentinel = WithSentinel(figure);
  std::sort(crossings.begin(), crossings.end(), [&](const Crossing& l, const Crossing& r) {
    if (l.segment != r.segment) return l.segment < r.segment;
    return SquaredDistance(l.point, sentinel[l.segment]) <
           SquaredDistance(r.point, sentinel[r.segment]);
  });
  std::vector<Piece> pieces;
  if (crossings.empty()) {
    pieces.push_back(Piece{figure.outline});
    return pieces;
  }
  // The outline with every crossing inserted after its segment's first point.
  std::vector<FDMPOINT> merged;
  std::vector<size_t> at;
  size_t next = 0;
  for (size_t k = 0; k < figure.outline.size(); ++k) {
    merged.push_back(figure.outline[k]);
    while (next < crossings.size() && crossings[next].segment == static_cast<int>(k)) {
      at.push_back(merged.size());
      merged.push_back(crossings[next++].point);
    }
  }
  if (crossings.size() == 1) {
    const std::vector<FDMPOINT> before(merged.begin(), merged.begin() + at[0] + 1);
    const bool onBefore = !figure.clicks.empty() && NearPoints(figure.clicks.front(), before);
    pieces.push_back(onBefore ? Piece{before}
                              : Piece{std::vector<FDMPOINT>(merged.begin() + at[0], merged.end())});
    return pieces;
  }
  std::vector<bool> used(figure.clicks.size(), false);
  const bool closed = figure.closure != OutlineClosure::kOpen;
  for (size_t c = 0; c < at.size() && pieces.size() < kMaxPiecesPerFigure; ++c) {
    std::vector<FDMPOINT> stretch;
    if (c + 1 < at.size()) {
      stretch.assign(merged.begin() + at[c], merged.begin() + at[c + 1] + 1);
    } else {
      stretch.assign(merged.begin() + at[c], merged.end());
      if (closed) stretch.insert(stretch.end(), merged.begin(), merged.begin() + at[0] + 1);
    }
    for (size_t k = 0; k < figure.clicks.size(); ++k) {
      if (used[k] || !NearPoints(figure.clicks[k], stretch)) continue;
      used[k] = true;
      pieces.push_back(Piece{std::move(stretch)});
      break;
    }
  }
  return pieces;
}

// Chains the pieces from piece 0 into a closed run of points; throws
// kFillTraceError when the chain does not close.
std::vector<FDMPOINT> Chain(const std::vector<Piece>& pieces) {
  std::vector<PieceState> state(pieces.size(), PieceState::kFree);
  std::vector<size_t> order{0};
  state[0] = PieceState::kEnteredAtStart;
  size_t current = 0;
  while (true) {
    const bool atStart = state[current] == PieceState::kEnteredAtStart;
    const FDMPOINT free = atStart ? pieces[current].points.back() : pieces[current].points.front();
    size_t found = pieces.size();
    PieceState entered = PieceState::kFree;
    for (size_t p = 0; p < pieces.size(); ++p) {
      if (p == current || state[p] == PieceState::kLeftAtStart ||
          state[p] == PieceState::kLeftAtEnd) {
        continue;
      }
      if (Near(pieces[p].points.front(), free)) {
        found = p;
        entered = PieceState::kEnteredAtStart;
        break;
      }
      if (state[p] == PieceState::kFree && Near(pieces[p].points.back(), free)) {
        found = p;
        entered = PieceState::kEnteredAtEnd;
        break;
      }
    }
    if (found == pieces.size()) {
      if (current != 0 && Near(free, pieces[0].points.front())) break;
      ThrowDocumentError(kFillTraceError);
    }
    state[current] = atStart ? PieceState::kLeftAtEnd : PieceState::kLeftAtStart;
    state[found] = entered;
    order.push_back(found);
    current = found;
  }
  std::vector<FDMPOINT> points;
  for (size_t p : order) {
    const std::vector<FDMPOINT>& run = pieces[p].points;
    const bool reversed =
        state[p] == PieceState::kEnteredAtEnd || state[p] == PieceState::kLeftAtStart;
    auto add = [&](FDMPOINT q) {
      if (points.empty() || !SamePoint(points.back(), q)) points.push_back(q);
    };
    if (reversed) {
      for (auto it = run.rbegin(); it != run.rend(); ++it) add(*it);
    } else {
      for (const FDMPOINT& q : run) add(q);
    }
  }
  if (!points.empty() && !SamePoint(points.back(), points.front())) {
    points.push_back(points.front());
  }
  if (points.size() < 3 || points.size() > kMaxChainedPoints) ThrowDocumentError(kFillTraceError);
  return points;
}

// Runs along one axis reduced to their ends; then repeated points dropped
// and runs of equal steps reduced to their last point.
std::vector<FDMPOINT> Simplify(const std::vector<FDMPOINT>& points) {
  std::vector<FDMPOINT> axis;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0 && i + 1 < points.size()) {
      const FDMPOINT p = points[i - 1], q = points[i], r = points[i + 1];
      if ((p.x == q.x && q.x == r.x) || (p.y == q.y && q.y == r.y)) continue;
    }
    axis.push_back(points[i]);
  }
  std::vector<FDMPOINT> kept;
  for (const FDMPOINT& q : axis) {
    if (!kept.empty() && SamePoint(kept.back(), q)) continue;
    if (kept.size() >= 2) {
      const FDMPOINT p = kept[kept.size() - 2], r = kept.back();
      if (int64_t{r.x} - p.x == int64_t{q.x} - r.x && int64_t{r.y} - p.y == int64_t{q.y} - r.y) {
        kept.back() = q;
        continue;
      }
    }
    kept.push_back(q);
  }
  return kept;
}

}  // namespace

bool SegmentsCrossStrictly(FDMPOINT a0, FDMPOINT a1, FDMPOINT b0, FDMPOINT b1) {
  using Wide = __int128;
  const Wide d = Wide{int64_t{b0.y} - b1.y} * (int64_t{a1.x} - a0.x) -
                 Wide{int64_t{a1.y} - a0.y} * (int64_t{b0.x} - b1.x);
  const Wide t = Wide{int64_t{b0.x} - a0.x} * (int64_t{b0.y} - b1.y) -
                 Wide{int64_t{b0.y} - a0.y} * (int64_t{b0.x} - b1.x);
  const Wide u = Wide{int64_t{b0.y} - a0.y} * (int64_t{a1.x} - a0.x) -
                 Wide{int64_t{a1.y} - a0.y} * (int64_t{b0.x} - a0.x);
  if (d > 0) return 0 < t && t < d && 0 < u && u < d;
  if (d < 0) return d < t && t < 0 && d < u && u < 0;
  return false;
}

std::vector<FDMPOINT> TraceFillOutline(const std::vector<FillTraceFigure>& figures) {
  const size_t count = std::min<size_t>(figures.size(), kMaxFillTraceFigures);
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t n = figures[i].outline.size();
    total += n;
    if (n > kMaxOutlinePoints || total > kMaxAllOutlinePoints) {
      ThrowDocumentError(kFillPointCountError);
    }
    if (n < 2) ThrowDocumentError(kFillTraceError);
  }
  std::vector<std::vector<FDMPOINT>> outlines;
  std::vector<Bounds> bounds;
  for (size_t i = 0; i < count; ++i) {
    outlines.push_back(WithSentinel(figures[i]));
    bounds.push_back(BoundsOf(figures[i].outline));
  }
  // Every segment of one figure is crossed with every segment of the
  // other, full ellipses included: narrowing an ellipse to the segments that
  // end near the two bounds' overlap would save time but miss a crossing on
  // a segment that leaves the overlap.
  std::vector<std::vector<Crossing>> crossings(count);
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = i + 1; j < count; ++j) {
      if (!Overlap(bounds[i], bounds[j])) continue;
      CrossPair(outlines[i], outlines[j], &crossings[i], &crossings[j]);
    }
  }
  std::vector<Piece> pieces;
  for (size_t i = 0; i < count; ++i) {
    std::vector<Piece> own = PiecesOf(figures[i], crossings[i]);
    if (pieces.size() + own.size() > kMaxPieces) break;
    for (Piece& piece : own) pieces.push_back(std::move(piece));
  }
  if (pieces.size() < 2) ThrowDocumentError(kFillTraceError);
  const std::vector<FDMPOINT> traced = Simplify(Chain(pieces));
  if (traced.size() < 3 || traced.size() > kMaxTracedPoints) {
    ThrowDocumentError(kFillPointCountError);
  }
  return traced;
}

}  // namespace geometry
