// The crossings of outlines with one scanline and the inside length they
// bound.
//
// A crossing's type marks a pair that stands for one place of the outline:
// kTouching, a vertex or horizontal piece where the outline only touches
// the scanline; kOnScanline, a horizontal piece the outline passes through.
// The span of a pair counts half. In the walk an ordinary crossing counts
// +2 upward and -2 downward and a typed one +1 or -1, so that a touching
// pair counts nothing and a passing pair as much as one ordinary crossing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/FigureMeasure.h"
#include "shared/DocumentUnit.h"

namespace {

constexpr size_t kMaxScanlineCrossings = 700;
constexpr int kOrdinaryWeight = 2;
constexpr int kTypedWeight = 1;
constexpr int kScanFullTurn = shared::kFullTurn;
constexpr int kScanQuarterTurn = shared::kFullTurn / 4;
constexpr int kScanThreeQuarterTurns = 3 * shared::kFullTurn / 4;
constexpr int kAngleUnitsPerDegree = 64;
// Arc angles are compared in whole degrees.
constexpr int kWholeDegreeMask = ~(kAngleUnitsPerDegree - 1);

bool AddCrossing(std::vector<ScanlineCrossing>* list, int64_t x, uint16_t flags) {
  if (list->size() >= kMaxScanlineCrossings) return false;
  list->push_back({geometry::SaturatedInt32(static_cast<double>(x)), flags});
  return true;
}

// Types the newest crossing and the one before it as a pair.
void TypeLastPair(std::vector<ScanlineCrossing>* list, uint16_t type) {
  for (size_t i = list->size() - 2; i < list->size(); ++i) {
    ScanlineCrossing& c = (*list)[i];
    c.flags = static_cast<uint16_t>((c.flags & ~ScanlineCrossing::kTypeMask) | type);
  }
}

bool SameSide(int64_t p, int64_t q) { return (p > 0 && q > 0) || (p < 0 && q < 0); }

uint16_t Direction(GeoPoint from, GeoPoint to) {
  return from.y < to.y ? 0 : ScanlineCrossing::kUpward;
}

// Where the edge from P (offset p from the scanline) to Q (offset q) meets
// it, truncated; p and q lie on either side.
int64_t CrossingX(GeoPoint from, GeoPoint to, int64_t p, int64_t q) {
  const __int128 ap = std::llabs(p);
  const __int128 aq = std::llabs(q);
  return static_cast<int64_t>((ap * to.x + aq * from.x) / (ap + aq));
}

int Weight(const ScanlineCrossing& c) {
  const int weight = (c.flags & ScanlineCrossing::kTypeMask) ? kTypedWeight : kOrdinaryWeight;
  return (c.flags & ScanlineCrossing::kUpward) ? weight : -weight;
}

// Walks a sorted list: take(from, to) receives each span where the count
// says inside; the spans of the typed pairs go to *half.
template <typename Take>
void WalkCrossings(const std::vector<ScanlineCrossing>& list, bool nonzero, int64_t* half,
                   Take take) {
  const auto inside = [nonzero](int count) {
    return nonzero ? count != 0 : std::abs(count / kOrdinaryWeight) % 2 != 0;
  };
  int count = 0;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    const uint16_t type = list[i].flags & ScanlineCrossing::kTypeMask;
    if (type != 0) {
      size_t partner = i + 1;
      while (partner < n && (list[partner].flags & ScanlineCrossing::kTypeMask) != type) {
        ++partner;
      }
      if (partner == n) {
        take(list[i].x, list[n - 1].x);
        return;
      }
      *half += int64_t{list[partner].x} - list[i].x;
      for (size_t k = i; k <= partner; ++k) count += Weight(list[k]);
      i = partner;
    } else {
      count += Weight(list[i]);
    }
    if (i + 1 < n && inside(count)) take(list[i].x, list[i + 1].x);
  }
}

// The angle of the point (x, dy) from the centre, in store units.
int RootAngle(double x, double dy) {
  if (x == 0) return dy >= 0 ? kScanQuarterTurn : kScanThreeQuarterTurns;
  double radians = std::atan2(dy, x);
  if (radians < 0) radians += 2 * geometry::kPi;
  return static_cast<int>(radians * geometry::kDegreesPerRadian * kAngleUnitsPerDegree) %
         kScanFullTurn;
}

}  // namespace

CFigureMeasure::ScanOutline CFigureMeasure::PolylineOutline(std::vector<GeoPoint> points) {
  ScanOutline outline;
  // A repeated point would count as a horizontal piece of no length.
  points.erase(std::unique(points.begin(), points.end(), geometry::SamePoint), points.end());
  if (points.size() > 1 && !geometry::SamePoint(points.front(), points.back())) {
    points.push_back(points.front());
  }
  if (points.size() < 3) return outline;
  const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                               [](GeoPoint a, GeoPoint b) { return a.y < b.y; });
  outline.top = low->y;
  outline.bottom = high->y;
  outline.points = std::move(points);
  return outline;
}

bool CFigureMeasure::AddCrossings(const ScanOutline& outline, int32_t y,
                                  std::vector<ScanlineCrossing>* list) {
  if (outline.isEllipse) return AddEllipseCrossings(outline.ellipse, y, list);
  if (outline.points.empty()) return true;
  return AddPolylineCrossings(outline.points, y, list);
}

bool CFigureMeasure::AddPolylineCrossings(const std::vector<GeoPoint>& outline, int32_t y,
                                          std::vector<ScanlineCrossing>* list) {
  const size_t corners = outline.size() - 1;
  size_t first = 0;
  while (first < corners && outline[first].y == y) ++first;
  // An outline lying on the scanline encloses nothing there.
  if (first == corners) return true;
  // The offset of the last corner seen off the scanline.
  int64_t lastOff = int64_t{outline[first].y} - y;
  bool previousEndRecorded = false;
  for (size_t k = 0; k < corners; ++k) {
    const GeoPoint from = outline[(first + k) % corners];
    const GeoPoint to = outline[(first + k + 1) % corners];
    const int64_t p = int64_t{from.y} - y;
    const int64_t q = int64_t{to.y} - y;
    bool endRecorded = false;
    if (p != q && !SameSide(p, q)) {
      const uint16_t flags = Direction(from, to);
      if (p == 0) {
        // The outline leaves the scanline at from, which an earlier edge
        // recorded (directly or at the start of a horizontal run).
        if (SameSide(lastOff, q)) {
          if (!AddCrossing(list, from.x, flags)) return false;
          TypeLastPair(list, ScanlineCrossing::kTouching);
        } else if (!previousEndRecorded) {
          if (!AddCrossing(list, from.x, flags)) return false;
          TypeLastPair(list, ScanlineCrossing::kOnScanline);
        }
      } else if (q == 0) {
        if (!AddCrossing(list, to.x, flags)) return false;
        endRecorded = true;
      } else if (!AddCrossing(list, CrossingX(from, to, p, q), flags)) {
        return false;
      }
    }
    if (q != 0) lastOff = q;
    previousEndRecorded = endRecorded;
  }
  return true;
}

bool CFigureMeasure::AddEllipseCrossings(const EllipseTableEntry& e, int32_t y,
                                         std::vector<ScanlineCrossing>* list) {
  const double dy = y - e.cy;
  const double bdy = e.b * dy;
  const double d = bdy * bdy - (e.c * dy * dy - e.rx * e.rx * e.ry * e.ry) * e.a;
  if (d >= 0) {
    const double root = std::sqrt(d);
    const double x1 = (root - bdy) / e.a;
    const double x2 = (-bdy - root) / e.a;
    if (e.full) {
      if (d == 0) {
        const auto x = static_cast<int64_t>(std::trunc(e.cx + x1));
        return AddCrossing(list, x, ScanlineCrossing::kUpward | ScanlineCrossing::kTouching) &&
               AddCrossing(list, x, ScanlineCrossing::kTouching);
      }
      // The outline runs upward on its left side.
      const auto left = static_cast<int64_t>(std::trunc(e.cx + x2));
      const auto right = static_cast<int64_t>(std::trunc(e.cx + x1));
      return AddCrossing(list, left, ScanlineCrossing::kUpward) && AddCrossing(list, right, 0);
    }
    const auto onArc = [&](double x) {
      const int start = ((e.start + e.rotation) % shared::kFullTurn) & kWholeDegreeMask;
      int end = ((e.end + e.rotation) % shared::kFullTurn) & kWholeDegreeMask;
      int angle = RootAngle(x, dy) & kWholeDegreeMask;
      if (end < start) end += shared::kFullTurn;
      if (angle < start) angle += shared::kFullTurn;
      return angle <= end;
    };
    const bool keep1 = onArc(x1);
    const bool keep2 = onArc(x2);
    const auto at = [&](double x) {
      return static_cast<int64_t>(geometry::RoundHalfAway(e.cx + x));
    };
    if (keep1 && keep2) {
      if (!AddCrossing(list, at(x2), ScanlineCrossing::kUpward) || !AddCrossing(list, at(x1), 0)) {
        return false;
      }
    } else if (keep1 || keep2) {
      const uint16_t flags = y < e.startPoint.y ? ScanlineCrossing::kUpward : 0;
      if (!AddCrossing(list, at(keep1 ? x1 : x2), flags)) return false;
    }
  } else if (e.full) {
    return true;
  }
  return AddClosingCrossings(e.closing, y, list);
}

// The segments that close an arc (its chord, or the radii through the
// centre), from the arc's end to its start. The arc's own crossings stand
// for the path's two ends; only its inner corner is recorded here.
bool CFigureMeasure::AddClosingCrossings(const std::vector<GeoPoint>& path, int32_t y,
                                         std::vector<ScanlineCrossing>* list) {
  const size_t last = path.size() - 1;
  int64_t lastOff = int64_t{path[0].y} - y;
  bool previousEndRecorded = false;
  for (size_t i = 0; i < last; ++i) {
    const GeoPoint from = path[i];
    const GeoPoint to = path[i + 1];
    const int64_t p = int64_t{from.y} - y;
    const int64_t q = int64_t{to.y} - y;
    bool endRecorded = false;
    if (p != q && !SameSide(p, q)) {
      const uint16_t flags = Direction(from, to);
      if (p != 0 && q != 0) {
        if (!AddCrossing(list, CrossingX(from, to, p, q), flags)) return false;
      } else if (q == 0 && i + 1 < last) {
        if (!AddCrossing(list, to.x, flags)) return false;
        endRecorded = true;
      } else if (p == 0 && i > 0 && previousEndRecorded && SameSide(lastOff, q)) {
        if (!AddCrossing(list, from.x, flags)) return false;
        TypeLastPair(list, ScanlineCrossing::kTouching);
      }
    }
    if (q != 0) lastOff = q;
    previousEndRecorded = endRecorded;
  }
  return true;
}

void CFigureMeasure::SortCrossings(std::vector<ScanlineCrossing>* list) {
  std::stable_sort(list->begin(), list->end(),
                   [](const ScanlineCrossing& a, const ScanlineCrossing& b) { return a.x < b.x; });
}

void CFigureMeasure::SumScanline(std::vector<ScanlineCrossing>* list, ScanSums* sums) {
  WalkCrossings(*list, false, &sums->half,
                [sums](int64_t from, int64_t to) { sums->inside += to - from; });
}

void CFigureMeasure::ScanUnion(std::vector<ScanlineCrossing>* list, std::vector<Span>* spans,
                               ScanSums* sums) {
  WalkCrossings(*list, true, &sums->half, [spans](int64_t from, int64_t to) {
    spans->push_back({from, to});
  });
}

int64_t CFigureMeasure::MergeChildSpans(std::vector<Span>* spans) {
  std::sort(spans->begin(), spans->end(),
            [](const Span& a, const Span& b) { return a.from < b.from; });
  int64_t covered = 0;
  int64_t reached = INT64_MIN;
  for (const Span& span : *spans) {
    const int64_t from = std::max(span.from, reached);
    if (span.to > from) covered += span.to - from;
    reached = std::max(reached, span.to);
  }
  return covered;
}
