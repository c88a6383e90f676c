#include "geometry/FigureSplitter.h"

#include <algorithm>
#include <cstring>

#include "figures/CompositeRecord.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseRecord.h"
#include "figures/FigureRecord.h"
#include "geometry/GeometryTypes.h"
#include "geometry/LineGeometry.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kInsideSide = 0;
constexpr int kOutsideSide = 1;
// Direction bits of a segment.
constexpr int kTowardsPlusX = 1;
constexpr int kTowardsPlusY = 2;
constexpr int kTowardsMinusX = 4;
constexpr int kTowardsMinusY = 8;
constexpr uint16_t kStartArrowBits = 0x0300;
constexpr uint16_t kEndArrowBits = 0x0C00;
constexpr int kPointSetCountBytes = 2;

int DirectionBits(FDMPOINT a, FDMPOINT b) {
  int bits = 0;
  if (b.x > a.x) bits |= kTowardsPlusX;
  if (b.x < a.x) bits |= kTowardsMinusX;
  if (b.y > a.y) bits |= kTowardsPlusY;
  if (b.y < a.y) bits |= kTowardsMinusY;
  return bits;
}

// The side of a segment's first sub-segment from its start and direction.
int FirstSide(FDMPOINT p, int direction, const FDMRECT& r) {
  const bool betweenY = r.top < p.y && p.y < r.bottom;
  const bool betweenX = r.left < p.x && p.x < r.right;
  auto is = [direction](std::initializer_list<int> allowed) {
    return std::find(allowed.begin(), allowed.end(), direction) != allowed.end();
  };
  if (betweenX && betweenY) return kInsideSide;
  if (p.x == r.left) {
    if (direction & kTowardsMinusX) return kOutsideSide;
    if (betweenY) return kInsideSide;
    if (p.y == r.top) {
      return is({kTowardsPlusX, kTowardsPlusY, kTowardsPlusX | kTowardsPlusY}) ? kInsideSide
                                                                               : kOutsideSide;
    }
    if (p.y == r.bottom) {
      return is({kTowardsPlusX, kTowardsPlusX | kTowardsMinusY, kTowardsMinusY}) ? kInsideSide
                                                                                 : kOutsideSide;
    }
    return kOutsideSide;
  }
  if (p.x == r.right) {
    if (direction & kTowardsPlusX) return kOutsideSide;
    if (betweenY) return kInsideSide;
    if (p.y == r.top) {
      return is({kTowardsPlusY, kTowardsMinusX, kTowardsMinusX | kTowardsPlusY}) ? kInsideSide
                                                                                 : kOutsideSide;
    }
    if (p.y == r.bottom) {
      return is({kTowardsMinusX, kTowardsMinusY, kTowardsMinusX | kTowardsMinusY}) ? kInsideSide
                                                                                   : kOutsideSide;
    }
    return kOutsideSide;
  }
  if (p.y == r.top && betweenX) return (direction & kTowardsMinusY) ? kOutsideSide : kInsideSide;
  if (p.y == r.bottom && betweenX) return (direction & kTowardsPlusY) ? kOutsideSide : kInsideSide;
  return kOutsideSide;
}

// Crossings of an axis-parallel segment, in travel order.
int AxisCrossings(FDMPOINT a, FDMPOINT b, const FDMRECT& r, std::vector<FDMPOINT>* crossings) {
  const bool vertical = a.x == b.x;
  const int32_t c = vertical ? a.x : a.y;
  const int32_t lo = vertical ? r.left : r.top;
  const int32_t hi = vertical ? r.right : r.bottom;
  const int32_t rlo = vertical ? r.top : r.left;
  const int32_t rhi = vertical ? r.bottom : r.right;
  const int32_t from = vertical ? a.y : a.x;
  const int32_t to = vertical ? b.y : b.x;
  const int border = (c == lo || c == hi) ? 1 : 0;
  if (c < lo || c > hi) return border;
  const int32_t low = std::min(from, to), high = std::max(from, to);
  std::vector<int32_t> found;
  if (low < rlo && rlo < high) found.push_back(rlo);
  if (low < rhi && rhi < high) found.push_back(rhi);
  if (!(to > from)) std::reverse(found.begin(), found.end());
  for (int32_t m : found) crossings->push_back(vertical ? FDMPOINT{c, m} : FDMPOINT{m, c});
  return border;
}

void SlopedCrossings(FDMPOINT a, FDMPOINT b, const FDMRECT& r, std::vector<FDMPOINT>* crossings) {
  const double slope = -(double(a.y) - b.y) / (double(b.x) - a.x);
  bool leftDone = false, rightDone = false;
  auto horizontalEdge = [&](int32_t y, bool leftCornerWhenPositive) {
    if (!(std::min(a.y, b.y) < y && y < std::max(a.y, b.y))) return;
    IntersectionResult hit{};
    if (!IntersectLinesThroughPointPairs(a, b, {r.left, y}, {r.right, y}, &hit)) return;
    const int32_t x = hit.x;
    if (r.left < x && x < r.right) {
      crossings->push_back({x, y});
    } else if (x == r.left || x == r.left - 1) {
      if (leftCornerWhenPositive ? slope > 0 : slope < 0) {
        crossings->push_back({x, y});
        leftDone = true;
      }
    } else if (x == r.right || x == r.right + 1) {
      if (leftCornerWhenPositive ? slope < 0 : slope > 0) {
        crossings->push_back({x, y});
        rightDone = true;
      }
    }
  };
  auto verticalEdge = [&](int32_t x) {
    if (crossings->size() >= 2) return;
    if (!(std::min(a.x, b.x) < x && x < std::max(a.x, b.x))) return;
    IntersectionResult hit{};
    if (!IntersectLinesThroughPointPairs(a, b, {x, r.top}, {x, r.bottom}, &hit)) return;
    if (r.top <= hit.y && hit.y <= r.bottom) crossings->push_back({hit.x, hit.y});
  };
  horizontalEdge(r.top, true);
  horizontalEdge(r.bottom, false);
  if (!leftDone) verticalEdge(r.left);
  if (!rightDone) verticalEdge(r.right);
  if (crossings->size() > 2) crossings->resize(2);
  if (crossings->size() == 2) {
    FDMPOINT& p = (*crossings)[0];
    FDMPOINT& q = (*crossings)[1];
    if ((b.x > a.x) == (p.x > q.x) && b.x != a.x) std::swap(p.x, q.x);
    if ((b.y > a.y) == (p.y > q.y) && b.y != a.y) std::swap(p.y, q.y);
  }
}

// A copy of a line record with new end points and arrowheads cleared.
std::vector<uint8_t> LinePiece(const uint8_t* line, uint32_t size, FDMPOINT p, FDMPOINT q,
                               uint16_t clearedArrows) {
  std::vector<uint8_t> piece(line, line + size);
  figures::PutRecordPoint(piece.data() + figures::kLineFirstAt, p);
  figures::PutRecordPoint(piece.data() + figures::kLineSecondAt, q);
  const uint16_t style = shared::ReadU16LE(piece.data() + figures::kStyleAt);
  shared::PutU16LE(piece.data() + figures::kStyleAt, static_cast<uint16_t>(style & ~clearedArrows));
  return piece;
}

constexpr int32_t kSplitMinRadius = 10;
constexpr int32_t kSplitMaxRadius = 25400;
constexpr int kRadiusXAt = 24;
constexpr int kRadiusYAt = 26;
constexpr double kStoreAnglesPerRadian = shared::kHalfTurn / geometry::kPi;
constexpr double kOnEdgeSlack = 1e-6;

int WrapArcAngle(int angle) {
  return ((angle % shared::kFullTurn) + shared::kFullTurn) % shared::kFullTurn;
}

// The polar angles (slant removed) at which the ellipse crosses the
// rectangle's border, ascending and without repeats.
std::vector<int> EllipseBorderCrossings(const uint8_t* ellipse, const FDMRECT& r) {
  const geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  const double turn = e.slant / kStoreAnglesPerRadian;
  const double c = std::cos(turn), s = std::sin(turn);
  auto local = [&](double x, double y) {
    const double dx = x - e.cx, dy = y - e.cy;
    return DPoint{dx * c + dy * s, -dx * s + dy * c};
  };
  const DPoint corners[4] = {local(r.left, r.top), local(r.right, r.top), local(r.right, r.bottom),
                             local(r.left, r.bottom)};
  std::vector<int> angles;
  for (int i = 0; i < 4; ++i) {
    const DPoint p = corners[i], q = corners[(i + 1) % 4];
    const LineCoeffs line{p.y - q.y, q.x - p.x, p.x * q.y - q.x * p.y};
    double x[2] = {}, y[2] = {};
    if (IntersectLineWithEllipse(e.rx, e.ry, line, &x[0], &y[0], &x[1], &y[1]) != 2) continue;
    const double span = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    for (int k = 0; k < 2; ++k) {
      const double along = (x[k] - p.x) * (q.x - p.x) + (y[k] - p.y) * (q.y - p.y);
      if (along < -kOnEdgeSlack * span || along > (1 + kOnEdgeSlack) * span) continue;
      const int angle = WrapArcAngle(static_cast<int>(
          geometry::RoundHalfAway(std::atan2(y[k], x[k]) * kStoreAnglesPerRadian)));
      angles.push_back(angle);
    }
  }
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  return angles;
}

}  // namespace

int FigureSplitter::PointInRect(FDMPOINT p, const FDMRECT& area) {
  return area.left <= p.x && p.x <= area.right && area.top <= p.y && p.y <= area.bottom ? 1 : 0;
}

int FigureSplitter::ClipSegment(FDMPOINT start, FDMPOINT end, ClippedSegment* out,
                                const FDMRECT& area) {
  std::vector<FDMPOINT> crossings;
  int border = 0;
  if (start.x == end.x || start.y == end.y) {
    border = AxisCrossings(start, end, area, &crossings);
  } else {
    SlopedCrossings(start, end, area, &crossings);
  }
  out->firstSide = FirstSide(start, DirectionBits(start, end), area);
  out->count = 0;
  out->points[out->count++] = start;
  for (FDMPOINT c : crossings) out->points[out->count++] = c;
  out->points[out->count++] = end;
  const bool endOutside =
      end.x < area.left || end.x > area.right || end.y < area.top || end.y > area.bottom;
  if (out->firstSide == kOutsideSide && out->count == 3 && endOutside) {
    out->points[3] = end;
    out->points[2] = out->points[1];
    out->count = 4;
  }
  return border;
}

bool FigureSplitter::WantsSide(int16_t mode, int side) {
  return side == kInsideSide ? (mode == kInsideOnly || mode == kBothSides)
                             : (mode == kOutsideOnly || mode == kBothSides);
}

bool FigureSplitter::AddPiece(int side, std::vector<uint8_t> record) {
  if (pieces_[side].size() >= kMaxPieces || bytes_[side] + record.size() >= kPieceBytes) {
    return false;
  }
  bytes_[side] += record.size();
  pieces_[side].push_back(std::move(record));
  return true;
}

bool FigureSplitter::SplitLine(const uint8_t* line, const FDMRECT& area, int16_t mode) {
  const uint32_t size = figures::RecordByteSize(store_, line);
  if (size == 0) return false;
  ClippedSegment c;
  ClipSegment(figures::ReadRecordPoint(line + figures::kLineFirstAt),
              figures::ReadRecordPoint(line + figures::kLineSecondAt), &c, area);
  const FDMPOINT* p = c.points;
  const bool firstInside = c.firstSide == kInsideSide;
  if (WantsSide(mode, kInsideSide) && (firstInside || c.count >= 3)) {
    uint16_t cleared = 0;
    if ((firstInside && c.count == 3) || c.count == 4) cleared |= kEndArrowBits;
    if (!firstInside) cleared |= kStartArrowBits;
    const FDMPOINT a = firstInside ? p[0] : p[1];
    const FDMPOINT b = firstInside ? p[1] : p[2];
    if (!AddPiece(kInsideSide, LinePiece(line, size, a, b, cleared))) return false;
  }
  if (!WantsSide(mode, kOutsideSide)) return true;
  if (firstInside) {
    if (c.count < 3) return true;
    return AddPiece(kOutsideSide, LinePiece(line, size, p[1], p[2], kStartArrowBits));
  }
  if (c.count == 2) return AddPiece(kOutsideSide, LinePiece(line, size, p[0], p[1], 0));
  if (!AddPiece(kOutsideSide, LinePiece(line, size, p[0], p[1], kEndArrowBits))) return false;
  if (c.count == 4)
    return AddPiece(kOutsideSide, LinePiece(line, size, p[2], p[3], kStartArrowBits));
  return true;
}

bool FigureSplitter::SplitPointSet(const uint8_t* pointSet, const FDMRECT& area, int16_t mode) {
  const int n = shared::ReadU16LE(pointSet + figures::kCountAt);
  const uint16_t length = shared::ReadU16LE(pointSet + figures::kLengthAt);
  const uint16_t attachedAt = shared::ReadU16LE(pointSet + figures::kAttachedOffsetAt);
  const uint16_t attached =
      (attachedAt != 0 && attachedAt < length) ? static_cast<uint16_t>(length - attachedAt) : 0;
  std::vector<FDMPOINT> sides[2];
  for (int i = 0; i < n; ++i) {
    const FDMPOINT p = figures::ReadRecordPoint(pointSet + figures::kListPointsAt +
                                                figures::kRecordPointBytes * i);
    sides[PointInRect(p, area) ? kInsideSide : kOutsideSide].push_back(p);
  }
  for (int side : {kInsideSide, kOutsideSide}) {
    const std::vector<FDMPOINT>& points = sides[side];
    if (points.empty() || !WantsSide(mode, side)) continue;
    std::vector<uint8_t> piece(figures::kListPointsAt + figures::kRecordPointBytes * points.size() +
                               figures::kUserLineStyleBytes + attached);
    std::memcpy(piece.data(), pointSet, figures::kAttributeHeadBytes);
    shared::PutU16LE(piece.data() + figures::kAttachedOffsetAt, 0);
    shared::PutU16LE(piece.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
      figures::PutRecordPoint(
          piece.data() + figures::kListPointsAt + figures::kRecordPointBytes * i, points[i]);
    }
    const int own = FdmGetRecordSize(store_, piece.data(), 0);
    if (own <= 0 || own + attached > static_cast<int>(piece.size())) return false;
    shared::PutU16LE(piece.data() + figures::kLengthAt, static_cast<uint16_t>(own));
    if (attached != 0) {
      std::memcpy(piece.data() + own, pointSet + attachedAt, attached);
      shared::PutU16LE(piece.data() + figures::kAttachedOffsetAt, static_cast<uint16_t>(own));
      shared::PutU16LE(piece.data() + figures::kLengthAt, static_cast<uint16_t>(own + attached));
    }
    piece.resize(own + attached);
    if (points.size() == 1) {
      // A single point: the count word goes and the kind becomes a point.
      piece.erase(piece.begin() + figures::kCountAt,
                  piece.begin() + figures::kCountAt + kPointSetCountBytes);
      const uint16_t kindWord = shared::ReadU16LE(piece.data() + figures::kKindWordAt);
      shared::PutU16LE(piece.data() + figures::kKindWordAt,
                       static_cast<uint16_t>(kindWord & ~shared::kFigureKindMask));
      shared::PutU16LE(piece.data() + figures::kLengthAt,
                       static_cast<uint16_t>(own + attached - kPointSetCountBytes));
      if (attached != 0) {
        shared::PutU16LE(piece.data() + figures::kAttachedOffsetAt,
                         static_cast<uint16_t>(own - kPointSetCountBytes));
      }
    }
    if (!AddPiece(side, std::move(piece))) return false;
  }
  return true;
}

namespace {

constexpr uint16_t kPolylineShapeBits = 0x0C00;
constexpr uint16_t kPolylineTraceShape = 0x0C00;
constexpr uint16_t kPolylineClosedShape = 0x0400;
constexpr uint16_t kPolylineClosedShapeToo = 0x0800;
constexpr uint16_t kSplitArrowAndInteriorBits = 0xFF00;
constexpr uint8_t kSplitMarkMask = 0x03;

bool PolylinePieceClosed(uint16_t style) {
  const uint16_t shape = style & kPolylineShapeBits;
  return shape == kPolylineClosedShape || shape == kPolylineClosedShapeToo;
}

// The attached data of a record of kinds 0-9: from its attached offset to
// its length (none when the offset is 0 or lies past the length).
std::vector<uint8_t> AttachedData(const uint8_t* record) {
  const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
  const uint16_t at = shared::ReadU16LE(record + figures::kAttachedOffsetAt);
  if (at == 0 || at >= length) return {};
  return std::vector<uint8_t>(record + at, record + length);
}

}  // namespace

void FigureSplitter::StoreVertexTypes(std::vector<uint8_t>* piece,
                                      const std::vector<uint8_t>& types) {
  uint8_t* r = piece->data();
  const int n = static_cast<int>(types.size());
  uint16_t style = shared::ReadU16LE(r + figures::kStyleAt);
  bool agree = n >= 2 && types.back() == 0 && (types.front() == 0 || PolylinePieceClosed(style));
  for (int i = 2; agree && i <= n - 2; ++i) agree = types[i] == types[1];
  if (agree) {
    const uint8_t inner = n > 2 ? types[1] : 0;
    style = static_cast<uint16_t>((style & ~(kStartArrowBits | figures::kStyleVertexArray)) |
                                  ((inner & kSplitMarkMask) << figures::kFirstTypeShift));
  } else {
    const size_t at = figures::kListPointsAt + figures::kRecordPointBytes * n;
    piece->resize(std::max(piece->size(), at + n + (n & 1)));
    r = piece->data();
    std::copy(types.begin(), types.end(), r + at);
    if (n & 1) r[at + n] = 0;
    style |= figures::kStyleVertexArray;
  }
  shared::PutU16LE(r + figures::kStyleAt, style);
}

bool FigureSplitter::AddPolylinePiece(const uint8_t* source, const std::vector<FDMPOINT>& points,
                                      const std::vector<uint8_t>* types, int side) {
  const int n = static_cast<int>(points.size());
  if (n < 2 || n > kMaxPiecePoints) return false;
  const uint16_t sourceStyle = shared::ReadU16LE(source + figures::kStyleAt);
  std::vector<uint8_t> piece(source, source + figures::kAttributeHeadBytes);
  uint16_t style = sourceStyle & ~figures::kStyleVertexArray;
  if ((style & kPolylineShapeBits) != kPolylineTraceShape) style &= ~kPolylineShapeBits;
  const uint16_t kindWord = shared::ReadU16LE(source + figures::kKindWordAt);
  const uint16_t kindBits = kindWord & ~shared::kFigureKindMask;
  shared::PutU16LE(piece.data() + figures::kAttachedOffsetAt, 0);
  if (n == 2 && !borderExclusion_) {
    // Two vertices make a line carrying their marks as arrowheads.
    style &= ~kSplitArrowAndInteriorBits;
    if (types) {
      style |= static_cast<uint16_t>(((*types)[0] & kSplitMarkMask) << figures::kFirstTypeShift |
                                     ((*types)[1] & kSplitMarkMask) << figures::kLastTypeShift);
    }
    shared::PutU16LE(
        piece.data() + figures::kKindWordAt,
        static_cast<uint16_t>(kindBits | static_cast<uint16_t>(shared::FigureKind::Line)));
    piece.resize(figures::kLineSecondAt + figures::kRecordPointBytes);
    figures::PutRecordPoint(piece.data() + figures::kLineFirstAt, points[0]);
    figures::PutRecordPoint(piece.data() + figures::kLineSecondAt, points[1]);
    shared::PutU16LE(piece.data() + figures::kStyleAt, style);
  } else {
    shared::PutU16LE(
        piece.data() + figures::kKindWordAt,
        static_cast<uint16_t>(kindBits | static_cast<uint16_t>(shared::FigureKind::Polyline)));
    piece.resize(figures::kListPointsAt + figures::kRecordPointBytes * n);
    shared::PutU16LE(piece.data() + figures::kCountAt, static_cast<uint16_t>(n));
    for (int i = 0; i < n; ++i) {
      figures::PutRecordPoint(
          piece.data() + figures::kListPointsAt + figures::kRecordPointBytes * i, points[i]);
    }
    shared::PutU16LE(piece.data() + figures::kStyleAt, style);
    if (types) StoreVertexTypes(&piece, *types);
  }
  return AppendTrailingBlocks(store_, source, &piece) && AddPiece(side, std::move(piece));
}

bool FigureSplitter::AppendTrailingBlocks(HFDM store, const uint8_t* source,
                                          std::vector<uint8_t>* record) {
  uint16_t style = shared::ReadU16LE(record->data() + figures::kStyleAt) & ~figures::kStyleUserLine;
  if (shared::ReadU16LE(source + figures::kStyleAt) & figures::kStyleUserLine) {
    const uint8_t* block = source + figures::UserLineStyleOffset(source);
    record->insert(record->end(), block, block + figures::kUserLineStyleBytes);
    style |= figures::kStyleUserLine;
  }
  uint8_t* r = record->data();
  shared::PutU16LE(r + figures::kStyleAt, style);
  shared::PutU16LE(r + figures::kAttachedOffsetAt, 0);
  const int own = FdmGetRecordSize(store, r, 0);
  if (own <= 0 || own != static_cast<int>(record->size())) return false;
  shared::PutU16LE(r + figures::kLengthAt, static_cast<uint16_t>(own));
  const std::vector<uint8_t> attached = AttachedData(source);
  if (!attached.empty()) {
    record->insert(record->end(), attached.begin(), attached.end());
    r = record->data();
    shared::PutU16LE(r + figures::kAttachedOffsetAt, static_cast<uint16_t>(own));
    shared::PutU16LE(r + figures::kLengthAt, static_cast<uint16_t>(record->size()));
  }
  return true;
}

bool FigureSplitter::SplitPolyline(const uint8_t* polyline, const FDMRECT& area, int16_t mode) {
  const int n = shared::ReadU16LE(polyline + figures::kCountAt);
  const uint16_t style = shared::ReadU16LE(polyline + figures::kStyleAt);
  const uint8_t* sourceTypes =
      (style & figures::kStyleVertexArray)
          ? polyline + figures::kListPointsAt + figures::kRecordPointBytes * n
          : nullptr;
  auto point = [&](int i) {
    return figures::ReadRecordPoint(polyline + figures::kListPointsAt +
                                    figures::kRecordPointBytes * i);
  };
  std::vector<FDMPOINT> vertices;
  std::vector<uint8_t> types;
  std::vector<int> breaks;
  int firstSide = kInsideSide, current = kInsideSide;
  for (int i = 0; i + 1 < n; ++i) {
    ClippedSegment c;
    const int border = ClipSegment(point(i), point(i + 1), &c, area);
    if (borderExclusion_ && mode == kInsideOnly && border == 1) {
      c.firstSide = kOutsideSide;
      c.points[1] = c.points[c.count - 1];
      c.count = 2;
    }
    const int s = c.firstSide;
    if (breaks.empty()) {
      breaks.push_back(0);
      firstSide = current = s;
    } else if (s != current) {
      breaks.push_back(static_cast<int>(vertices.size()) - 1);
    }
    if (static_cast<int>(vertices.size()) + c.count > static_cast<int>(kMaxWorkingVertices) + 1) {
      return false;
    }
    if (!vertices.empty()) {
      vertices.pop_back();
      types.pop_back();
    }
    const int at = static_cast<int>(vertices.size());
    for (int k = 0; k < c.count; ++k) {
      vertices.push_back(c.points[k]);
      types.push_back(0);
    }
    if (sourceTypes) {
      types[at] = sourceTypes[i];
      types.back() = sourceTypes[i + 1];
    }
    for (int k = 1; k + 1 < c.count; ++k) breaks.push_back(at + k);
    current = c.count == 3 ? 1 - s : s;
  }
  if (breaks.size() <= 1) {
    if (breaks.empty() || !WantsSide(mode, firstSide)) return true;
    const uint32_t size = figures::RecordByteSize(store_, polyline);
    return size != 0 && AddPiece(firstSide, std::vector<uint8_t>(polyline, polyline + size));
  }
  if (breaks.size() > kMaxWorkingVertices) return false;
  breaks.push_back(static_cast<int>(vertices.size()) - 1);
  const int pieces = static_cast<int>(breaks.size()) - 1;
  auto sideOf = [&](int p) { return (firstSide + p) % 2; };
  const bool closed = n > 1 && geometry::SamePoint(point(0), point(n - 1));
  const bool joinEnds = pieces > 1 && closed && sideOf(pieces - 1) == firstSide;
  for (int p = joinEnds ? 1 : 0; p < pieces; ++p) {
    if (!WantsSide(mode, sideOf(p))) continue;
    std::vector<FDMPOINT> piecePoints(vertices.begin() + breaks[p],
                                      vertices.begin() + breaks[p + 1] + 1);
    std::vector<uint8_t> pieceTypes(types.begin() + breaks[p], types.begin() + breaks[p + 1] + 1);
    if (joinEnds && p == pieces - 1) {
      piecePoints.insert(piecePoints.end(), vertices.begin() + 1, vertices.begin() + breaks[1] + 1);
      pieceTypes.insert(pieceTypes.end(), types.begin() + 1, types.begin() + breaks[1] + 1);
    }
    if (!AddPolylinePiece(polyline, piecePoints, sourceTypes ? &pieceTypes : nullptr, sideOf(p))) {
      return false;
    }
  }
  return true;
}

int FigureSplitter::ArcSideAt(const uint8_t* ellipse, int angle, const FDMRECT& area) const {
  FDMPOINT p{};
  if (!FdmArcPointAt(store_, &p, ellipse, angle)) return -1;
  return PointInRect(p, area) ? kInsideSide : kOutsideSide;
}

int FigureSplitter::SideAfterFirstCrossing(const uint8_t* ellipse,
                                           const std::vector<int>& crossings,
                                           const FDMRECT& area) const {
  const int next = crossings.size() > 1 ? crossings[1] : crossings[0] + shared::kFullTurn;
  return ArcSideAt(ellipse, (crossings[0] + next) / 2, area);
}

bool FigureSplitter::ComputeArcPieces(const uint8_t* ellipse, const FDMRECT& area,
                                      std::vector<ArcPiece>* pieces) const {
  if (figures::RecordKindOf(ellipse) != shared::FigureKind::Circle) return false;
  const geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  const std::vector<int> crossings = EllipseBorderCrossings(ellipse, area);
  const int n = static_cast<int>(crossings.size());
  if (n == 0) {
    const int side = ArcSideAt(ellipse, e.start, area);
    if (side < 0) return false;
    pieces->push_back({e.start, e.end, side});
    return true;
  }
  // Crossing j closes the turn at index n.
  auto crossing = [&](int j) { return crossings[j % n] + (j / n) * shared::kFullTurn; };
  const int first = SideAfterFirstCrossing(ellipse, crossings, area);
  if (first < 0) return false;
  const int s = FdmNormalizeAngle(e.start);
  int end = FdmNormalizeAngle(e.end);
  if (end <= s) end += shared::kFullTurn;
  if (end - s == shared::kFullTurn) {
    for (int j = 0; j < n; ++j) pieces->push_back({crossing(j), crossing(j + 1), (first + j) % 2});
    return true;
  }
  int j = n - 1;  // s before the first crossing lies in the interval after the last
  for (int k = 0; k < n; ++k) {
    if (crossing(k) <= s && s < crossing(k + 1)) j = k;
  }
  int side = (first + j) % 2;
  int from = s;
  for (int k = 1; k <= n; ++k) {
    int c = crossings[(j + k) % n];
    if (c <= s) c += shared::kFullTurn;
    if (!(s < c && c < end)) break;
    pieces->push_back({from, c, side});
    from = c;
    side = 1 - side;
  }
  pieces->push_back({from, end, side});
  return true;
}

bool FigureSplitter::ComputeArcPieces(const uint8_t* ellipse, ArcCrossings* out,
                                      const FDMRECT& area) const {
  if (figures::RecordKindOf(ellipse) != shared::FigureKind::Circle) return false;
  *out = ArcCrossings{};
  const std::vector<int> crossings = EllipseBorderCrossings(ellipse, area);
  if (crossings.empty()) return true;
  const int first = SideAfterFirstCrossing(ellipse, crossings, area);
  if (first < 0) return false;
  out->firstState = static_cast<int16_t>(first);
  const geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  const int s = FdmNormalizeAngle(e.start);
  int end = FdmNormalizeAngle(e.end);
  if (end <= s) end += shared::kFullTurn;
  const bool whole = end - s == shared::kFullTurn;
  int kept = 0;
  for (int c : crossings) {
    const int along = c < s ? c + shared::kFullTurn : c;
    if (!whole && along > end) continue;
    if (kept == kMaxArcCrossings) break;
    if (!FdmArcPointAt(store_, &out->points[1 + kept], ellipse, c)) return false;
    ++kept;
  }
  out->count = static_cast<int16_t>(kept + 2);
  return true;
}

bool FigureSplitter::SplitEllipse(const uint8_t* ellipse, const FDMRECT& area, int16_t mode) {
  const uint32_t size = figures::RecordByteSize(store_, ellipse);
  if (size == 0) return false;
  // An area without width or height holds no part of the figure: the line
  // it stands on cuts nothing, and the crossings with it do not change
  // sides, so the whole figure is the outside part.
  const bool roomInside = area.right > area.left && area.bottom > area.top;
  std::vector<ArcPiece> pieces;
  if (!roomInside) {
    if (figures::RecordKindOf(ellipse) != shared::FigureKind::Circle) return false;
    const geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
    pieces.push_back({e.start, e.end, kOutsideSide});
  } else if (!ComputeArcPieces(ellipse, area, &pieces)) {
    return false;
  }
  for (const ArcPiece& piece : pieces) {
    if (!WantsSide(mode, piece.side)) continue;
    if (piece.side == kInsideSide && piece.start == piece.end) continue;
    std::vector<uint8_t> record(ellipse, ellipse + size);
    shared::PutU16LE(record.data() + figures::kArcStartAt, static_cast<uint16_t>(piece.start));
    shared::PutU16LE(record.data() + figures::kArcEndAt, static_cast<uint16_t>(piece.end));
    NormalizeArcRecord(record.data());
    if (!AddPiece(piece.side, std::move(record))) return false;
  }
  return true;
}

void FigureSplitter::NormalizeArcRecord(uint8_t* r) {
  int start = shared::ReadU16LE(r + figures::kArcStartAt);
  int end = shared::ReadU16LE(r + figures::kArcEndAt);
  int slant = shared::ReadU16LE(r + figures::kSlantAt);
  if (slant == shared::kFullTurn) slant = 0;
  if (start >= shared::kFullTurn && end >= shared::kFullTurn) {
    start -= shared::kFullTurn;
    end -= shared::kFullTurn;
  }
  int rx = shared::ReadI16LE(r + kRadiusXAt);
  int ry = shared::ReadI16LE(r + kRadiusYAt);
  if (rx == ry && slant != 0) {
    const int extent = end - start;
    start = WrapArcAngle(start + slant);
    end = start + extent;
    slant = 0;
  } else {
    slant = FdmNormalizeAngle(slant);
  }
  if (end < start) end += shared::kFullTurn;
  rx = std::clamp(rx, kSplitMinRadius, kSplitMaxRadius);
  ry = std::clamp(ry, kSplitMinRadius, kSplitMaxRadius);
  shared::PutU16LE(r + figures::kArcStartAt, static_cast<uint16_t>(start));
  shared::PutU16LE(r + figures::kArcEndAt, static_cast<uint16_t>(end));
  shared::PutU16LE(r + figures::kSlantAt, static_cast<uint16_t>(slant));
  shared::PutU16LE(r + kRadiusXAt, static_cast<uint16_t>(rx));
  shared::PutU16LE(r + kRadiusYAt, static_cast<uint16_t>(ry));
}

bool FigureSplitter::CommitLists(uint8_t* insideComposite, uint8_t* outsideComposite) const {
  uint8_t* composites[2] = {insideComposite, outsideComposite};
  for (int side : {kInsideSide, kOutsideSide}) {
    for (const std::vector<uint8_t>& piece : pieces_[side]) {
      if (!composites[side]) return false;
      if (!figures::AppendCompositeChild(store_, composites[side], piece.data(),
                                         figures::ChildPlacement{.forced = true})) {
        return false;
      }
    }
  }
  return true;
}
