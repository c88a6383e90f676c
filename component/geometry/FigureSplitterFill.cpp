// The fill cut of the figure splitter: each outline is cut as a curve
// keeping one side's pieces; the open pieces are joined along the area's
// border into closed outlines, which are grouped into output fills.
#include <algorithm>
#include <cstring>

#include "geometry/BezierSegments.h"
#include "geometry/EllipseRecord.h"
#include "geometry/EllipseToBezier.h"
#include "figures/FigureRecord.h"
#include "geometry/FigureSplitter.h"
#include "figures/FillRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr uint16_t kFillCutClosureBits = 0x0C00;
constexpr uint16_t kFillCutClosedOutline = 0x0400;
constexpr uint16_t kFillCutPreparedOutline = 0x0800;
constexpr size_t kFillCutMaxEndPoints = 20;
constexpr size_t kFillCutMaxJoinedPoints = 251;
constexpr size_t kFillCutMaxJoinedAnchors = 250;
constexpr int kFillCutFlattenSteps = 16;
constexpr uint16_t kFillCutBezierClosed = 0x4000;
constexpr uint16_t kFillCutMarkBits = 0x3F00;
constexpr uint16_t kFillCutFirstType2 = 0x0200;
constexpr uint8_t kFillCutCornerNode = 0x30;

using FillCutPoints = std::vector<FDMPOINT>;

bool FillCutSame(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

FillCutPoints FillCutReadPoints(const uint8_t* polyline) {
  FillCutPoints points(shared::ReadU16LE(polyline + figures::kCountAt));
  for (size_t i = 0; i < points.size(); ++i) {
    const uint8_t* at = polyline + figures::kListPointsAt + figures::kRecordPointBytes * i;
    points[i] = figures::ReadRecordPoint(at);
  }
  return points;
}

// A polyline record of the points with the head of an outline; no vertex
// bytes, no user line style, no attached data. The kind becomes polyline
// whatever the outline's was (the area's rectangle takes a curve's head),
// so that the store sizes the record by the polyline layout written here.
std::vector<uint8_t> FillCutPolyline(HFDM store, const uint8_t* head, const FillCutPoints& points,
                                     uint16_t closure) {
  std::vector<uint8_t> r(figures::kListPointsAt + figures::kRecordPointBytes * points.size());
  std::memcpy(r.data(), head, figures::kAttributeHeadBytes);
  const uint16_t kindWord = shared::ReadU16LE(head + figures::kKindWordAt);
  shared::PutU16LE(r.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(shared::FigureKind::Polyline)));
  uint16_t style = shared::ReadU16LE(head + figures::kStyleAt);
  style &= static_cast<uint16_t>(
      ~(figures::kStyleVertexArray | figures::kStyleUserLine | kFillCutClosureBits));
  shared::PutU16LE(r.data() + figures::kStyleAt, static_cast<uint16_t>(style | closure));
  shared::PutU16LE(r.data() + figures::kAttachedOffsetAt, 0);
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    uint8_t* at = r.data() + figures::kListPointsAt + figures::kRecordPointBytes * i;
    shared::PutI32LE(at, points[i].x);
    shared::PutI32LE(at + 4, points[i].y);
  }
  shared::PutU16LE(r.data() + figures::kLengthAt,
                   static_cast<uint16_t>(FdmGetRecordSize(store, r.data(), 0)));
  return r;
}

using FillCutHandles = std::vector<BezierCurve::Handles>;

// A closed Bezier record of the anchors and handles with the head of an
// outline: bit 14, first type 2, inner type 2, no node bytes.
std::vector<uint8_t> FillCutBezier(HFDM store, const uint8_t* head, const FillCutPoints& anchors,
                                   const FillCutHandles& handles) {
  BezierCurve curve;
  std::memcpy(curve.head, head, figures::kAttributeHeadBytes);
  const uint16_t kindWord = shared::ReadU16LE(head + figures::kKindWordAt);
  shared::PutU16LE(curve.head + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(shared::FigureKind::Bezier)));
  const uint16_t style = curve.Style() & static_cast<uint16_t>(~(kFillCutMarkBits | 0xC000));
  curve.SetStyle(static_cast<uint16_t>(style | kFillCutBezierClosed | kFillCutFirstType2 |
                                       figures::kBezierNewStyle));
  curve.anchors = anchors;
  curve.handles = handles;
  std::vector<uint8_t> record;
  if (!curve.Write(store, &record)) return {};
  return record;
}

// A closed Bezier outline as a point chain of 16 steps a segment.
FillCutPoints FillCutFlatten(const BezierCurve& curve) {
  FillCutPoints points;
  for (size_t j = 1; j < curve.anchors.size(); ++j) {
    const CubicSegment c = curve.Segment(static_cast<int>(j));
    for (int k = j == 1 ? 0 : 1; k <= kFillCutFlattenSteps; ++k) {
      const double t = double(k) / kFillCutFlattenSteps, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
      points.push_back(
          {static_cast<int32_t>(a * c.start.x + b * c.leave.x + d * c.enter.x + e * c.end.x),
           static_cast<int32_t>(a * c.start.y + b * c.leave.y + d * c.enter.y + e * c.end.y)});
    }
  }
  return points;
}

// A point on an edge of a closed point chain is in the region; any other
// point when a ray towards +x crosses the chains an odd number of times.
bool FillCutOnEdge(FDMPOINT a, FDMPOINT b, double x, double y) {
  const double cross = (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
  return cross == 0 && std::min(a.x, b.x) <= x && x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= y && y <= std::max(a.y, b.y);
}

bool FillCutContains(const std::vector<FillCutPoints>& outlines, double x, double y) {
  for (const FillCutPoints& o : outlines) {
    for (size_t i = 0; i + 1 < o.size(); ++i) {
      if (FillCutOnEdge(o[i], o[i + 1], x, y)) return true;
    }
  }
  bool inside = false;
  for (const FillCutPoints& o : outlines) {
    for (size_t i = 0; i + 1 < o.size(); ++i) {
      const FDMPOINT a = o[i], b = o[i + 1];
      if ((a.y > y) == (b.y > y)) continue;
      const double cross = a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (x < cross) inside = !inside;
    }
  }
  return inside;
}

struct FillCutBox {
  int32_t left, top, right, bottom;
  bool Touches(const FillCutBox& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

FillCutBox FillCutBoxOf(const FillCutPoints& points) {
  FillCutBox box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (FDMPOINT p : points) {
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
           std::max(box.bottom, p.y)};
  }
  return box;
}

// Positions along the area's border, clockwise from the top-left corner
// (y grows downwards): top edge, right, bottom, left.
class FillCutPerimeter {
 public:
  explicit FillCutPerimeter(const FDMRECT& r)
      : r_(r), w_(int64_t{r.right} - r.left), h_(int64_t{r.bottom} - r.top) {}
  int64_t Length() const { return 2 * (w_ + h_); }
  // -1 for a point off the border.
  int64_t PositionOf(FDMPOINT p) const {
    const bool betweenX = r_.left <= p.x && p.x <= r_.right;
    const bool betweenY = r_.top <= p.y && p.y <= r_.bottom;
    if (p.y == r_.top && betweenX) return int64_t{p.x} - r_.left;
    if (p.x == r_.right && betweenY) return w_ + (int64_t{p.y} - r_.top);
    if (p.y == r_.bottom && betweenX) return w_ + h_ + (int64_t{r_.right} - p.x);
    if (p.x == r_.left && betweenY) return 2 * w_ + h_ + (int64_t{r_.bottom} - p.y);
    return -1;
  }
  FDMPOINT Corner(int k) const {
    const FDMPOINT corners[4] = {
        {r_.left, r_.top}, {r_.right, r_.top}, {r_.right, r_.bottom}, {r_.left, r_.bottom}};
    return corners[k];
  }
  int64_t CornerPosition(int k) const {
    const int64_t at[4] = {0, w_, w_ + h_, 2 * w_ + h_};
    return at[k];
  }
  // The corners passed on the way from a to b, forwards or backwards.
  std::vector<FDMPOINT> CornersBetween(int64_t a, int64_t b, bool forwards) const {
    struct Passed {
      int64_t at;
      int corner;
    };
    std::vector<Passed> passed;
    const int64_t length = Length();
    if (forwards && b <= a) b += length;
    if (!forwards && b >= a) b -= length;
    for (int k = 0; k < 4; ++k) {
      for (int64_t c :
           {CornerPosition(k) - length, CornerPosition(k), CornerPosition(k) + length}) {
        if (forwards ? (a < c && c < b) : (b < c && c < a)) passed.push_back({c, k});
      }
    }
    std::sort(passed.begin(), passed.end(), [forwards](const Passed& x, const Passed& y) {
      return forwards ? x.at < y.at : x.at > y.at;
    });
    std::vector<FDMPOINT> points;
    for (const Passed& p : passed) points.push_back(Corner(p.corner));
    return points;
  }
  // The points where the border from a forwards to b changes direction,
  // with both ends, for testing the edges between them.
  std::vector<FDMPOINT> StretchForwards(FDMPOINT a, FDMPOINT b) const {
    std::vector<FDMPOINT> points{a};
    const std::vector<FDMPOINT> corners = CornersBetween(PositionOf(a), PositionOf(b), true);
    points.insert(points.end(), corners.begin(), corners.end());
    points.push_back(b);
    return points;
  }

 private:
  FDMRECT r_;
  int64_t w_, h_;
};

// A piece of an outline: its anchors (a polyline's points) and the handles
// of its segments (zero for a polyline's).
struct FillCutPiece {
  FillCutPoints points;
  FillCutHandles handles;
  bool curve;
  const uint8_t* head;
};

FillCutPiece FillCutPieceOf(const uint8_t* record, const uint8_t* head) {
  if (figures::RecordKindOf(record) == shared::FigureKind::Bezier) {
    BezierCurve curve = BezierCurve::Read(record);
    return {std::move(curve.anchors), std::move(curve.handles), true, head};
  }
  FillCutPoints points = FillCutReadPoints(record);
  FillCutHandles handles(points.empty() ? 0 : points.size() - 1);
  return {std::move(points), std::move(handles), false, head};
}

struct FillCutEnd {
  size_t piece;
  bool isStart;
  int64_t position;
};

// An outline ready for the cut: closed, with its region as a point chain.
// An ellipse that does not cross the border stays whole: it goes to the
// inside when the rectangle encloses it, else to the outside.
struct FillCutOutline {
  std::vector<uint8_t> record;
  FillCutPoints region;
  bool whole = false;
  bool enclosed = false;
};

// Places closed outlines into the output fills of one side: an outline
// joins the first fill whose box its own box touches, else opens a new one.
// The rectangle is placed once per cut.
class FillCutPlacer {
 public:
  FillCutPlacer(HFDM store, std::vector<FigureSplitter::FillOutlines>* fills)
      : store_(store), fills_(fills) {}
  bool Place(const FillCutPiece& piece) {
    FillCutPoints extent = piece.points;
    for (size_t j = 0; j < piece.handles.size(); ++j) {
      const FDMPOINT out = piece.handles[j].out, in = piece.handles[j].in;
      extent.push_back({piece.points[j].x + out.x, piece.points[j].y + out.y});
      extent.push_back({piece.points[j + 1].x + in.x, piece.points[j + 1].y + in.y});
    }
    std::vector<uint8_t> record =
        piece.curve ? FillCutBezier(store_, piece.head, piece.points, piece.handles)
                    : FillCutPolyline(store_, piece.head, piece.points, kFillCutClosedOutline);
    return PlaceRecord(std::move(record), FillCutBoxOf(extent));
  }
  // A whole outline record, boxed by the store.
  bool PlaceWhole(const std::vector<uint8_t>& record) {
    uint8_t bounds[FDM_BOUNDS_BYTES] = {};
    if (!FdmGetFigureBounds(store_, record.data(), bounds, 0)) return false;
    return PlaceRecord(record, {shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT),
                                shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
                                shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT),
                                shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)});
  }
  // An outline whose box touches several fills merges them into the first.
  bool PlaceRecord(std::vector<uint8_t> record, const FillCutBox& box) {
    if (record.empty()) return false;
    size_t first = fills_->size();
    for (size_t f = 0; f < fills_->size();) {
      if (!boxes_[f].Touches(box)) {
        ++f;
        continue;
      }
      if (first == fills_->size()) {
        first = f++;
        continue;
      }
      FigureSplitter::FillOutlines& into = (*fills_)[first];
      into.insert(into.end(), (*fills_)[f].begin(), (*fills_)[f].end());
      boxes_[first] = Union(boxes_[first], boxes_[f]);
      fills_->erase(fills_->begin() + static_cast<std::ptrdiff_t>(f));
      boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(f));
    }
    if (first == fills_->size()) {
      fills_->push_back({std::move(record)});
      boxes_.push_back(box);
      return true;
    }
    (*fills_)[first].push_back(std::move(record));
    boxes_[first] = Union(boxes_[first], box);
    return true;
  }
  // A fill that has the rectangle among its outlines may not need it again.
  void SkipRectangle() { rectanglePlaced_ = true; }
  static FillCutBox Union(const FillCutBox& a, const FillCutBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
  }
  bool PlaceRectangle(const FillCutPoints& points, const uint8_t* head) {
    if (rectanglePlaced_) return true;
    rectanglePlaced_ = true;
    return Place({points, FillCutHandles(points.size() - 1), false, head});
  }

 private:
  HFDM store_;
  std::vector<FigureSplitter::FillOutlines>* fills_;
  std::vector<FillCutBox> boxes_;
  bool rectanglePlaced_ = false;
};

// Cuts a group of outlines (all of a fill, or one of a fill of style 2)
// judged against their own region, placing the outlines of this side.
bool FillCutGroup(HFDM store, const std::vector<FillCutOutline>& outlines, const FDMRECT& area,
                  int side, FillCutPlacer* placer) {
  std::vector<FillCutPoints> region;
  for (const FillCutOutline& o : outlines) region.push_back(o.region);
  // This side's pieces of every outline, a segment along the border
  // counting as outside.
  std::vector<FillCutPiece> closedPieces, openPieces;
  std::vector<FillCutEnd> ends;
  const FillCutPerimeter perimeter(area);
  for (const FillCutOutline& prepared : outlines) {
    const std::vector<uint8_t>& outline = prepared.record;
    if (prepared.whole) {
      if (prepared.enclosed == (side == 0) && !placer->PlaceWhole(outline)) return false;
      continue;
    }
    FigureSplitter cutter(store);
    cutter.SetBorderExclusion(true);
    const int16_t mode = side == 0 ? FigureSplitter::kInsideOnly : FigureSplitter::kOutsideOnly;
    const bool curve = figures::RecordKindOf(outline.data()) == shared::FigureKind::Bezier;
    if (!(curve ? cutter.SplitBezier(outline.data(), area, mode)
                : cutter.SplitPolyline(outline.data(), area, mode))) {
      return false;
    }
    for (const std::vector<uint8_t>& record : cutter.Pieces(side)) {
      FillCutPiece piece = FillCutPieceOf(record.data(), outline.data());
      if (piece.points.size() < 2) continue;
      if (FillCutSame(piece.points.front(), piece.points.back())) {
        closedPieces.push_back(std::move(piece));
        continue;
      }
      const int64_t first = perimeter.PositionOf(piece.points.front());
      const int64_t last = perimeter.PositionOf(piece.points.back());
      if (first < 0 || last < 0 || ends.size() + 2 > kFillCutMaxEndPoints) return false;
      ends.push_back({openPieces.size(), true, first});
      ends.push_back({openPieces.size(), false, last});
      openPieces.push_back(std::move(piece));
    }
  }

  for (const FillCutPiece& piece : closedPieces) {
    if (!placer->Place(piece)) return false;
  }

  auto inFill = [&](FDMPOINT p) { return FillCutContains(region, p.x, p.y); };
  bool cornersIn[4];
  for (int k = 0; k < 4; ++k) cornersIn[k] = inFill(perimeter.Corner(k));
  const bool allCornersIn =
      std::all_of(std::begin(cornersIn), std::end(cornersIn), [](bool in) { return in; });
  if (ends.empty()) {
    if (allCornersIn) {
      FillCutPoints rect;
      for (int k = 0; k <= 4; ++k) rect.push_back(perimeter.Corner(k % 4));
      return placer->PlaceRectangle(rect, outlines.front().record.data());
    }
    return true;
  }

  // Pair the end points along the border.
  auto pointOf = [&](const FillCutEnd& e) {
    const FillCutPoints& points = openPieces[e.piece].points;
    return e.isStart ? points.front() : points.back();
  };
  std::vector<size_t> order(ends.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ends[a].position < ends[b].position; });
  bool shifted = false;
  if (cornersIn[0]) {
    if (side == 0 || !allCornersIn) {
      const std::vector<FDMPOINT> edges =
          perimeter.StretchForwards(pointOf(ends[order[0]]), pointOf(ends[order[1]]));
      for (size_t e = 0; e + 1 < edges.size() && !shifted; ++e) {
        shifted = !inFill({static_cast<int32_t>((int64_t{edges[e].x} + edges[e + 1].x) / 2),
                           static_cast<int32_t>((int64_t{edges[e].y} + edges[e + 1].y) / 2)});
      }
    } else {
      for (size_t p = 0; p < openPieces.size() && !shifted; ++p) {
        shifted = ends[2 * p].position > ends[2 * p + 1].position;
      }
    }
  }
  const size_t n = order.size();
  std::vector<size_t> rank(n);
  for (size_t k = 0; k < n; ++k) rank[order[k]] = k;
  // The partner of the end at sorted place k, and whether k opens its pair.
  auto partner = [&](size_t k, bool* opens) {
    const bool firstOfPair = shifted ? (k % 2 == 1) : (k % 2 == 0);
    *opens = firstOfPair;
    return firstOfPair ? (k + 1) % n : (k + n - 1) % n;
  };
  std::vector<bool> used(openPieces.size(), false);
  for (size_t startEnd = 0; startEnd < ends.size(); ++startEnd) {
    if (used[ends[startEnd].piece]) continue;
    FillCutPiece outline{{}, {}, false, openPieces[ends[startEnd].piece].head};
    // A stretch of the border is a straight segment.
    auto addPoint = [&outline](FDMPOINT p) {
      if (!outline.points.empty() && FillCutSame(outline.points.back(), p)) return;
      if (!outline.points.empty()) outline.handles.push_back({});
      outline.points.push_back(p);
    };
    size_t at = startEnd;
    for (;;) {
      const FillCutEnd& entry = ends[at];
      used[entry.piece] = true;
      FillCutPiece piece = openPieces[entry.piece];
      if (!entry.isStart) {
        // Walked backwards, each segment's handles change places.
        std::reverse(piece.points.begin(), piece.points.end());
        std::reverse(piece.handles.begin(), piece.handles.end());
        for (BezierCurve::Handles& h : piece.handles) std::swap(h.out, h.in);
      }
      addPoint(piece.points.front());
      outline.points.insert(outline.points.end(), piece.points.begin() + 1, piece.points.end());
      outline.handles.insert(outline.handles.end(), piece.handles.begin(), piece.handles.end());
      outline.curve = outline.curve || piece.curve;
      const size_t other = 2 * entry.piece + (entry.isStart ? 1 : 0);
      bool opens = false;
      const size_t mate = order[partner(rank[other], &opens)];
      for (FDMPOINT corner :
           perimeter.CornersBetween(ends[other].position, ends[mate].position, opens)) {
        addPoint(corner);
      }
      const FDMPOINT mateAt = pointOf(ends[mate]);
      addPoint(mateAt);
      const size_t limit = outline.curve ? kFillCutMaxJoinedAnchors : kFillCutMaxJoinedPoints;
      if (outline.points.size() > limit) return false;
      if (used[ends[mate].piece]) {
        if (!FillCutSame(mateAt, outline.points.front())) return false;
        break;
      }
      at = mate;
    }
    if (!placer->Place(outline)) return false;
  }
  return true;
}

}  // namespace

namespace {

// Whether a chain of straight segments meets the rectangle (borders
// included).
bool FillCutChainMeets(const FillCutPoints& chain, const FDMRECT& area) {
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    ClippedSegment segment;
    FigureSplitter::ClipSegment(chain[i], chain[i + 1], &segment, area);
    if (segment.count > 2 || FigureSplitter::PointInRect(chain[i], area) ||
        FigureSplitter::PointInRect(chain[i + 1], area)) {
      return true;
    }
  }
  return false;
}

// Whether a free curve, or the chord that closes it, meets the rectangle
// (borders included).
bool FillCutFreeCurveMeets(HFDM store, const uint8_t* curve, const FillCutPoints& points,
                           const FDMRECT& area) {
  return FdmHitRect(store, curve, &area, FDM_HIT_OUTLINE) ||
         FillCutChainMeets({points.back(), points.front()}, area);
}

// Closes an outline for the cut and takes its region. Ellipses and arcs
// become closed curves (an arc closed by its chord in arc fill mode 2, else
// through its centre), kept whole when they do not cross the border; a
// free curve that meets neither the rectangle nor its closing chord is
// kept whole, one that does is cut as a polyline; an open curve is closed
// by a straight segment; a polyline by its first point. An outline of
// fewer than two points leaves the record empty.
bool FillCutPrepare(HFDM store, const uint8_t* outline, const FDMRECT& area, FillCutOutline* out) {
  const shared::FigureKind kind = figures::RecordKindOf(outline);
  if (kind == shared::FigureKind::Polyline || kind == shared::FigureKind::FreeCurve) {
    FillCutPoints points = FillCutReadPoints(outline);
    if (points.size() < 2) return true;
    if (kind == shared::FigureKind::FreeCurve &&
        !FillCutFreeCurveMeets(store, outline, points, area)) {
      if (!FillCutSame(points.front(), points.back())) points.push_back(points.front());
      const uint32_t size = figures::RecordByteSize(store, outline);
      out->record.assign(outline, outline + size);
      out->region = std::move(points);
      out->whole = true;
      return size != 0;
    }
    if (!FigureSplitter::ClosePolylineOutline(store, outline, &out->record)) return false;
    out->region = FillCutReadPoints(out->record.data());
    return true;
  }
  BezierCurve curve;
  if (kind == shared::FigureKind::Circle) {
    const std::unique_ptr<uint8_t[]> converted = EllipseToBezierConverter(store).Convert(outline);
    if (!converted) return false;
    curve = BezierCurve::Read(converted.get());
    // An arc's region is closed by its chord, or by the radii through its
    // centre: that closing chain takes part in whether the region meets the
    // rectangle or lies in it, which the arc's own box cannot tell.
    FillCutPoints closing;
    if (!curve.anchors.empty() && !FillCutSame(curve.anchors.front(), curve.anchors.back())) {
      closing.push_back(curve.anchors.back());
      if (!figures::ArcClosesByChord(outline)) {
        const geometry::EllipseFields e = geometry::ReadEllipseFields(outline);
        closing.push_back({e.cx, e.cy});
        curve.anchors.push_back(closing.back());
        curve.handles.push_back({});
        if (curve.hasTypes) curve.types.push_back(kFillCutCornerNode);
      }
      closing.push_back(curve.anchors.front());
    }
    const bool meets =
        FillCutChainMeets(closing, area) || FdmHitRect(store, outline, &area, FDM_HIT_MEETS) != 0;
    out->enclosed = FdmHitRect(store, outline, &area, FDM_HIT_INSIDE) != 0 &&
                    std::all_of(closing.begin(), closing.end(), [&area](FDMPOINT p) {
                      return FigureSplitter::PointInRect(p, area) != 0;
                    });
    out->whole = !meets || out->enclosed;
  } else {
    curve = BezierCurve::Read(outline);
  }
  if (curve.anchors.size() < 2) return true;
  FigureSplitter::CloseBezierOutline(&curve);
  out->region = FillCutFlatten(curve);
  if (out->whole) {
    const uint32_t size = figures::RecordByteSize(store, outline);
    out->record.assign(outline, outline + size);
    return size != 0;
  }
  return curve.Write(store, &out->record);
}

}  // namespace

namespace {

// Whether an outline of the fill (a polyline or curve of five points) runs
// exactly round the rectangle's corners.
bool FillCutHasRectangleOutline(const uint8_t* fill, const FDMRECT& area) {
  const FillCutPerimeter perimeter(area);
  const int count = shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
  for (int i = 0; i < count; ++i) {
    const uint8_t* outline = fill + shared::ReadU16LE(fill + figures::kFillTableAt + 2 * i);
    const shared::FigureKind kind = figures::RecordKindOf(outline);
    if (kind != shared::FigureKind::Polyline && kind != shared::FigureKind::Bezier) continue;
    const FillCutPoints points = FillCutReadPoints(outline);
    if (points.size() != 5 || !FillCutSame(points.front(), points.back())) continue;
    int corners = 0;
    for (int k = 0; k < 4; ++k) {
      for (int p = 0; p < 4; ++p) corners += FillCutSame(points[p], perimeter.Corner(k)) ? 1 : 0;
    }
    if (corners == 4) return true;
  }
  return false;
}

}  // namespace

bool FigureSplitter::ClosePolylineOutline(HFDM store, const uint8_t* outline,
                                          std::vector<uint8_t>* out) {
  const shared::FigureKind kind = figures::RecordKindOf(outline);
  if (kind != shared::FigureKind::Polyline && kind != shared::FigureKind::FreeCurve) return false;
  FillCutPoints points = FillCutReadPoints(outline);
  if (points.size() < 2) return false;
  if (!FillCutSame(points.front(), points.back())) points.push_back(points.front());
  std::vector<uint8_t> r = FillCutPolyline(store, outline, points, kFillCutPreparedOutline);
  if (!AppendTrailingBlocks(store, outline, &r) || r.size() > kRecordCapacity) return false;
  *out = std::move(r);
  return true;
}

void FigureSplitter::CloseBezierOutline(BezierCurve* curve) {
  if (!curve->anchors.empty() && !FillCutSame(curve->anchors.front(), curve->anchors.back())) {
    if (curve->hasTypes) {
      curve->types.back() = kFillCutCornerNode;
      curve->types.push_back(kFillCutCornerNode);
    }
    curve->anchors.push_back(curve->anchors.front());
    curve->handles.push_back({});
  }
  curve->SetStyle(curve->Style() | kFillCutBezierClosed);
}

bool FigureSplitter::CanCutFillOutlines(const uint8_t* fill) {
  if (!fill || figures::RecordKindOf(fill) != shared::FigureKind::Fill) {
    return false;
  }
  const int count = shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
  if (count < 1) return false;
  for (int i = 0; i < count; ++i) {
    const uint8_t* outline = fill + shared::ReadU16LE(fill + figures::kFillTableAt + 2 * i);
    const shared::FigureKind kind = figures::RecordKindOf(outline);
    if (kind != shared::FigureKind::Polyline && kind != shared::FigureKind::FreeCurve &&
        kind != shared::FigureKind::Bezier && kind != shared::FigureKind::Circle) {
      return false;
    }
  }
  return true;
}

bool FigureSplitter::SplitFillOutlines(const uint8_t* fill, const FDMRECT& area, int side,
                                       std::vector<FillOutlines>* fills) {
  if (!CanCutFillOutlines(fill)) return false;
  const int count = shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
  std::vector<FillCutOutline> prepared;
  for (int i = 0; i < count; ++i) {
    const uint8_t* outline = fill + shared::ReadU16LE(fill + figures::kFillTableAt + 2 * i);
    FillCutOutline o;
    if (!FillCutPrepare(store_, outline, area, &o)) return false;
    if (!o.record.empty()) prepared.push_back(std::move(o));
  }

  FillCutPlacer placer(store_, fills);
  if (FillCutHasRectangleOutline(fill, area)) {
    // The fill's own rectangle outline is the inside region unless the fill
    // reaches beyond it; only then does the outside need it as a hole.
    const bool beyond = shared::ReadI32LE(fill + figures::kFillBoundsAt) < area.left - 1 ||
                        shared::ReadI32LE(fill + figures::kFillBoundsAt + 4) < area.top - 1 ||
                        shared::ReadI32LE(fill + figures::kFillBoundsAt + 8) > area.right + 1 ||
                        shared::ReadI32LE(fill + figures::kFillBoundsAt + 12) > area.bottom + 1;
    if (side == 0 ? beyond : !beyond) placer.SkipRectangle();
  }
  if (!(shared::ReadU16LE(fill + figures::kFillFlagsAt) & figures::kFillStyle2)) {
    return FillCutGroup(store_, prepared, area, side, &placer);
  }
  for (const FillCutOutline& outline : prepared) {
    if (!FillCutGroup(store_, {outline}, area, side, &placer)) return false;
  }
  return true;
}
