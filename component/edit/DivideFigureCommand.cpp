#include "edit/DivideFigureCommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "edit/CommandRecords.h"
#include "edit/CutAtPointCommand.h"
#include "edit/DivideFigureUndo.h"
#include "edit/PolylinePieces.h"
#include "edit/UndoManager.h"
#include "figures/FigureClasses.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "geometry/BezierSegments.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/FigureIntersector.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

using shared::FigureKind;
using Record = std::vector<uint8_t>;
using Pieces = std::vector<Record>;

namespace {

// A split may add pieces up to one past the page's 30000 figures, the
// divided figure leaving afterwards.
constexpr int kSplitFigureLimit = 30001;
constexpr uint16_t kKindWordCleared = 0x0300;
// Display-flag bits (first word 8-11 and 14) a piece does not inherit.
constexpr uint8_t kPieceDisplayFlagsCleared = 0x4F;
constexpr uint16_t kPieceStartStyle = 0x0300;
constexpr uint16_t kPieceEndStyle = 0x0C00;
constexpr uint16_t kDividedClosureBits = 0x0C00;
constexpr int kDividedLineBytes = 32;
constexpr int kDividedArcRadiusXAt = 24;
constexpr int kDividedArcRadiusYAt = 26;
constexpr int kDividedArcCentreAt = 16;
constexpr int kDividedArcRotationAt = 32;
// One degree in the arcs' 1/64 degree.
constexpr int kDividedArcEndGap = 64;
// An ellipse is flattened into at most this many bytes of points.
constexpr int kEllipsePointBytes = 6480;
// A Bezier segment is measured flattened into this many points.
constexpr int kBezierSegmentPoints = 64;
// The start point is snapped onto the figure by its creator; this much off
// still counts as on it.
constexpr int32_t kStartPointTolerance = 4;
// The fixed-point scale of FdmSin and FdmCos.
constexpr int kTrigShift = 14;

uint16_t StyleOf(const Record& r) { return shared::ReadU16LE(r.data() + figures::kStyleAt); }
Record Trimmed(const uint8_t* r) {
  return Record(r, r + shared::ReadU16LE(r + figures::kLengthAt));
}

// A copy of the record as one piece: kind-word bits 8-9 cleared, the start
// style only on the first piece and the end style only on the last.
Record PieceOf(const uint8_t* record, int i, int pieces) {
  Record piece = Trimmed(record);
  uint16_t style = StyleOf(piece);
  if (i != 0) style &= ~kPieceStartStyle;
  if (i != pieces - 1) style &= ~kPieceEndStyle;
  shared::PutU16LE(piece.data() + figures::kStyleAt, style);
  return piece;
}

// A polyline record's vertices.
std::vector<FDMPOINT> VerticesOf(const uint8_t* record) {
  std::vector<FDMPOINT> points(shared::ReadU16LE(record + figures::kCountAt));
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = figures::ReadRecordPoint(record + figures::kListPointsAt +
                                         figures::kRecordPointBytes * static_cast<int>(i));
  }
  return points;
}

int64_t StepLength(FDMPOINT a, FDMPOINT b) { return FdmVectorLength(b.x - a.x, b.y - a.y); }

// The point at distance d from `from` toward `to`, in the store's
// fixed-point directions.
FDMPOINT Toward(FDMPOINT from, FDMPOINT to, int64_t d) {
  const int angle = FdmVectorAngle(&from, &to);
  return {static_cast<int32_t>(from.x + ((FdmCos(angle) * d) >> kTrigShift)),
          static_cast<int32_t>(from.y + ((FdmSin(angle) * d) >> kTrigShift))};
}

// A division point on a path of vertices, and the vertices a piece ending
// or starting there writes it over: on a segment from vertex j - 1 to j a
// piece ends at slot j and the next starts at j - 1; on vertex j both use j.
struct PathCut {
  FDMPOINT point;
  int endSlot;
  int startSlot;
};

// The division of a path: point 0 its first vertex, point N its last, and
// the points between walked from each point in turn. Part i is base long,
// one more for odd parts while the remainder lasts, so that the parts
// before the last never run past the path's end.
std::vector<PathCut> WalkPath(const std::vector<FDMPOINT>& path, int parts) {
  const int n = static_cast<int>(path.size());
  if (parts < 1 || n < 2) return {};
  int64_t total = 0;
  for (int i = 1; i < n; ++i) total += StepLength(path[i - 1], path[i]);
  if (total < int64_t{CDivideFigureCommand::kShortestPart} * parts) return {};
  const int64_t base = total / parts;
  const int64_t rest = total % parts;
  std::vector<PathCut> cuts{{path[0], 0, 0}};
  FDMPOINT current = path[0];
  int ahead = 1;
  for (int i = 0; i + 1 < parts; ++i) {
    const int64_t part = base + (i % 2 == 1 && i / 2 < rest ? 1 : 0);
    int64_t before = 0;
    FDMPOINT from = current;
    PathCut cut{path[n - 1], n - 1, n - 1};
    for (int j = ahead; j < n; ++j) {
      const int64_t segment = StepLength(from, path[j]);
      if (before + segment >= part) {
        const int64_t d = part - before;
        cut = d == segment ? PathCut{path[j], j, j} : PathCut{Toward(from, path[j], d), j, j - 1};
        break;
      }
      before += segment;
      from = path[j];
    }
    current = cut.point;
    ahead = cut.startSlot + 1;
    cuts.push_back(cut);
  }
  cuts.push_back({path[n - 1], n - 1, n - 1});
  return cuts;
}

std::vector<FDMPOINT> PointsOf(const std::vector<PathCut>& cuts) {
  std::vector<FDMPOINT> points;
  for (const PathCut& cut : cuts) points.push_back(cut.point);
  return points;
}

// The point at distance d along a path of vertices; its last vertex when
// the path is shorter.
FDMPOINT PointAlong(const std::vector<FDMPOINT>& path, int64_t d) {
  int64_t before = 0;
  for (size_t j = 1; j < path.size(); ++j) {
    const int64_t segment = StepLength(path[j - 1], path[j]);
    if (before + segment >= d) return Toward(path[j - 1], path[j], d - before);
    before += segment;
  }
  return path.back();
}

bool IsWholeArc(const uint8_t* arc) {
  return shared::ReadU16LE(arc + figures::kArcEndAt) -
             shared::ReadU16LE(arc + figures::kArcStartAt) ==
         shared::kFullTurn;
}

// The one outline of a fill, in the fill's place; false for a fill of
// another outline count or an outline that cannot be divided.
bool TakeOnlyOutline(CDravDoc* document, Record* record) {
  std::unique_ptr<CFigureObject> object = CreateFigureObjectFromRecord(document, record->data());
  auto* fill = dynamic_cast<CFillFigure*>(object.get());
  if (!fill || fill->GetOutlineCount() != 1) return false;
  Record outline(CDravDoc::kFigureRecordBytes);
  if (!fill->CopyOutline(0, outline.data())) return false;
  const FigureKind kind = figures::RecordKindOf(outline.data());
  if (kind != FigureKind::Circle && kind != FigureKind::Polyline && kind != FigureKind::Bezier) {
    return false;
  }
  outline = Trimmed(outline.data());
  outline[figures::kPlaneAt] = (*record)[figures::kPlaneAt];
  *record = std::move(outline);
  return true;
}

}  // namespace

CDivideFigureCommand::CDivideFigureCommand(CDravDoc* document, int partCount, int32_t startFlag,
                                           const FDMPOINT* startPoint)
    : CEditCommand(document), partCount_(partCount), startFlag_(startFlag) {
  if (startFlag_ == 1 && startPoint) startPoint_ = *startPoint;
}

void CDivideFigureCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) {
    undo->AddRecord(std::make_unique<CDivideFigureUndo>(static_cast<int16_t>(partCount_),
                                                        startFlag_, startPoint_));
  }
}

std::vector<FDMPOINT> CDivideFigureCommand::DivideLine(const uint8_t* line, int parts) {
  const FDMPOINT p1 = figures::ReadRecordPoint(line + figures::kLineFirstAt);
  const FDMPOINT p2 = figures::ReadRecordPoint(line + figures::kLineSecondAt);
  if (parts < 1 || FdmVectorLength(p2.x - p1.x, p2.y - p1.y) < kShortestPart * parts) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  std::vector<FDMPOINT> points;
  auto stepOver = [parts](int32_t a, int32_t b) { return (std::abs(a - b) + parts / 2) / parts; };
  if (p1.y == p2.y) {
    const int32_t step = stepOver(p1.x, p2.x);
    for (int i = 0; i < parts; ++i) points.push_back({std::min(p1.x, p2.x) + i * step, p1.y});
    points.push_back({std::max(p1.x, p2.x), p1.y});
    return points;
  }
  if (p1.x == p2.x) {
    const int32_t step = stepOver(p1.y, p2.y);
    for (int i = 0; i < parts; ++i) points.push_back({p1.x, std::min(p1.y, p2.y) + i * step});
    points.push_back({p1.x, std::max(p1.y, p2.y)});
    return points;
  }
  // The line a x + b y + c = 0; the steps run along the axis the line
  // advances faster on.
  const double a = p1.y - p2.y;
  const double b = p2.x - p1.x;
  const double c = -(b * p1.y + a * p1.x);
  const double slope = -a / b;
  if (slope < -1 || slope > 1) {
    const int32_t step = stepOver(p1.y, p2.y);
    for (int i = 0; i < parts; ++i) {
      const int32_t y = std::min(p1.y, p2.y) + i * step;
      points.push_back({static_cast<int32_t>(std::trunc(-(b * y + c) / a)), y});
    }
    points.push_back(p1.y > p2.y ? p1 : p2);
  } else {
    const int32_t step = stepOver(p1.x, p2.x);
    for (int i = 0; i < parts; ++i) {
      const int32_t x = std::min(p1.x, p2.x) + i * step;
      points.push_back({x, static_cast<int32_t>(std::trunc(-(a * x + c) / b))});
    }
    points.push_back(p1.x > p2.x ? p1 : p2);
  }
  return points;
}

std::vector<FDMPOINT> CDivideFigureCommand::DivideArc(HFDM store, const uint8_t* arc, int parts) {
  const int start = shared::ReadU16LE(arc + figures::kArcStartAt);
  const int end = shared::ReadU16LE(arc + figures::kArcEndAt);
  if (parts < 1 || end - start <= kShortestArc) return {};
  // The store refuses the extent of an arc it cannot hold.
  std::array<uint8_t, FDM_BOUNDS_BYTES> bounds{};
  if (!FdmGetFigureBounds(store, arc, bounds.data(), 0)) return {};
  if (shared::ReadI16LE(arc + kDividedArcRadiusXAt) !=
      shared::ReadI16LE(arc + kDividedArcRadiusYAt)) {
    // An ellipse is divided along its outline flattened.
    const int capacity = EllipseSegmentCount(arc);
    std::vector<int32_t> flat(kEllipsePointBytes / sizeof(int32_t));
    const int count = FdmGetPolygonPoints(store, arc, flat.data(), capacity, kEllipsePointBytes);
    if (count < 2) return {};
    std::vector<FDMPOINT> path;
    for (int i = 0; i < count; ++i) path.push_back({flat[1 + 2 * i], flat[2 + 2 * i]});
    if (IsWholeArc(arc) && (path.back().x != path[0].x || path.back().y != path[0].y)) {
      path.push_back(path[0]);
    }
    return DividePath(path, parts);
  }
  const int step = (end - start + parts / 2) / parts;
  std::vector<FDMPOINT> points;
  for (int i = 0; i <= parts; ++i) {
    // The angle is taken in 16 bits, as the store keeps it.
    const int angle = i == parts ? end : FdmNormalizeAngle(static_cast<int16_t>(start + i * step));
    FDMPOINT p{};
    if (!FdmArcPointAt(store, &p, arc, angle)) return {};
    points.push_back(p);
  }
  return points;
}

std::vector<FDMPOINT> CDivideFigureCommand::DividePath(const std::vector<FDMPOINT>& path,
                                                       int parts) {
  return PointsOf(WalkPath(path, parts));
}

std::vector<FDMPOINT> CDivideFigureCommand::DivideBezier(HFDM store, const uint8_t* bezier,
                                                         int parts) {
  const int anchors = shared::ReadU16LE(bezier + figures::kCountAt);
  if (parts < 1 || anchors < 2) return {};
  // Each segment flattened, and the curve's length up to its end.
  std::vector<std::vector<FDMPOINT>> flats;
  std::vector<int64_t> lengthTo{0};
  std::array<uint8_t, kBezierSegmentRecordBytes> segment{};
  std::array<int32_t, 2 * kBezierSegmentPoints> flat{};
  for (int s = 1; s < anchors; ++s) {
    ExtractBezierSegment(bezier, s, segment.data());
    const int count = FdmPointListInfo(store, segment.data(), kBezierSegmentPoints, flat.data());
    if (count < 2) return {};
    std::vector<FDMPOINT> path;
    int64_t length = 0;
    for (int i = 0; i < count; ++i) {
      path.push_back({flat[2 * i], flat[2 * i + 1]});
      if (i > 0) length += StepLength(path[i - 1], path[i]);
    }
    flats.push_back(std::move(path));
    lengthTo.push_back(lengthTo.back() + length);
  }
  const int64_t total = lengthTo.back();
  if (total < int64_t{kShortestPart} * parts) return {};
  const int64_t base = total / parts;
  const int64_t rest = total % parts;
  std::vector<FDMPOINT> points{flats.front().front()};
  for (int k = 1; k < parts; ++k) {
    const int64_t at = k * base + (rest != 0 && k % 2 == 1 ? 1 : 0);
    size_t s = 0;
    while (s + 1 < flats.size() && lengthTo[s + 1] < at) ++s;
    points.push_back(PointAlong(flats[s], at - lengthTo[s]));
  }
  points.push_back(flats.back().back());
  return points;
}

int CDivideFigureCommand::Execute(void*) {
  CSelection* target = GetTarget();
  if (!target || !GetDocument()) return 0;
  if (startFlag_ == 1 && startPoint_.x == 0 && startPoint_.y == 0) return 0;
  if (target->GetCount() != 1) ThrowDocumentError(edit_error::kCommandFailed);
  page_ = static_cast<int16_t>(target->GetPage());
  figureIndex_ = target->GetItemAt(0)->GetNumber();
  firstNew_ = 0;
  newCount_ = 0;
  Record record;
  if (!command_records::ReadWholeFigure(GetDocument(), target->GetPageSet(), page_, figureIndex_,
                                        &record)) {
    return 0;
  }
  if (figures::RecordKindOf(record.data()) == FigureKind::Fill &&
      !TakeOnlyOutline(GetDocument(), &record)) {
    return 0;
  }
  HFDM store = GetDocument()->FigureStore();
  const FigureKind kind = figures::RecordKindOf(record.data());
  const bool divisible = kind == FigureKind::Line || kind == FigureKind::Circle ||
                         kind == FigureKind::Polyline || kind == FigureKind::Bezier;
  if (!divisible) return 1;
  if (startFlag_ == 1 && !OpenAtStart(&record)) return 0;
  std::vector<FDMPOINT> points;
  switch (kind) {
    case FigureKind::Line:
      points = DivideLine(record.data(), partCount_);
      break;
    case FigureKind::Circle:
      points = DivideArc(store, record.data(), partCount_);
      break;
    case FigureKind::Polyline:
      points = DividePath(VerticesOf(record.data()), partCount_);
      break;
    default:
      points = DivideBezier(store, record.data(), partCount_);
      break;
  }
  if (points.empty() || !ApplyDivision(points, record.data())) return 0;
  BeforeSelectResults();
  for (int i = 0; i < newCount_; ++i) target->AddFigure(firstNew_ + i, kItemAtTail, 1);
  target->InvalidateRegions();
  return 1;
}

bool CDivideFigureCommand::OpenAtStart(Record* record) const {
  const FigureKind kind = figures::RecordKindOf(record->data());
  if (kind == FigureKind::Circle) {
    if (!IsWholeArc(record->data())) return true;
    // A whole ellipse starts at the point's direction and turns once.
    const FDMPOINT centre = figures::ReadRecordPoint(record->data() + kDividedArcCentreAt);
    int angle = FdmVectorAngle(&centre, &startPoint_);
    angle -= shared::ReadI16LE(record->data() + kDividedArcRotationAt);
    angle %= shared::kFullTurn;
    if (angle < 0) angle += shared::kFullTurn;
    shared::PutU16LE(record->data() + figures::kArcStartAt, static_cast<uint16_t>(angle));
    shared::PutU16LE(record->data() + figures::kArcEndAt,
                     static_cast<uint16_t>(angle + shared::kFullTurn));
    return true;
  }
  const bool closed =
      (kind == FigureKind::Polyline &&
       ((StyleOf(*record) & kDividedClosureBits) >> figures::kClosureShift) % 3 != 0) ||
      (kind == FigureKind::Bezier && (StyleOf(*record) & figures::kBezierClosed));
  if (!closed) return true;
  // A closed path cut at the point is one open path from the point round
  // to it again.
  CCutAtPointCommand cutter(GetDocument());
  cutter.SetPoints(startPoint_.x, startPoint_.y, startPoint_.x, startPoint_.y);
  Pieces opened = cutter.CutRecord(*record, kStartPointTolerance);
  if (opened.size() != 1) return false;
  *record = std::move(opened.front());
  return true;
}

Pieces CDivideFigureCommand::ArcPieces(const std::vector<FDMPOINT>& points, const uint8_t* arc) {
  const int start = shared::ReadU16LE(arc + figures::kArcStartAt);
  const int end = shared::ReadU16LE(arc + figures::kArcEndAt);
  const int rotation = shared::ReadI16LE(arc + kDividedArcRotationAt);
  const FDMPOINT centre = figures::ReadRecordPoint(arc + kDividedArcCentreAt);
  const int pieces = static_cast<int>(points.size()) - 1;
  // The angles of the division points on the arc's own scale, each past
  // the one before; the arc's ends are its own angles.
  std::vector<int> angles{start};
  for (int i = 1; i < pieces; ++i) {
    int angle = FdmVectorAngle(&centre, &points[static_cast<size_t>(i)]);
    if (rotation != 0) {
      angle = (angle - rotation) % shared::kFullTurn;
      if (angle < 0) angle += shared::kFullTurn;
      if (end - angle >= shared::kFullTurn) angle += shared::kFullTurn;
    }
    while (angle < start) angle += shared::kFullTurn;
    angle = std::max(angle, angles.back() + 1);
    angles.push_back(angle);
  }
  angles.push_back(end);
  Pieces out;
  for (int i = 0; i < pieces; ++i) {
    int from = angles[static_cast<size_t>(i)];
    int to = angles[static_cast<size_t>(i) + 1];
    if (from >= shared::kFullTurn && to > shared::kFullTurn) {
      from -= shared::kFullTurn;
      to -= shared::kFullTurn;
    }
    // A piece starting within a degree of the arc's end keeps a degree.
    if (std::abs(end - from) < kDividedArcEndGap) from = to - kDividedArcEndGap;
    Record piece = PieceOf(arc, i, pieces);
    shared::PutU16LE(piece.data() + figures::kArcStartAt, static_cast<uint16_t>(from));
    shared::PutU16LE(piece.data() + figures::kArcEndAt, static_cast<uint16_t>(to));
    out.push_back(std::move(piece));
  }
  return out;
}

Pieces CDivideFigureCommand::LinePieces(const std::vector<FDMPOINT>& points,
                                        const uint8_t* record) const {
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  const bool userStyle = (style & figures::kStyleUserLine) != 0;
  const int bytes = kDividedLineBytes + (userStyle ? figures::kUserLineStyleBytes : 0);
  const int pieces = static_cast<int>(points.size()) - 1;
  Pieces out;
  for (int i = 0; i < pieces; ++i) {
    Record piece = PieceOf(record, i, pieces);
    piece.resize(static_cast<size_t>(bytes), 0);
    if (userStyle) {
      std::copy(record + kDividedLineBytes,
                record + kDividedLineBytes + figures::kUserLineStyleBytes,
                piece.begin() + kDividedLineBytes);
    }
    shared::PutU16LE(piece.data() + figures::kLengthAt, static_cast<uint16_t>(bytes));
    figures::PutRecordPoint(piece.data() + figures::kLineFirstAt, points[i]);
    figures::PutRecordPoint(piece.data() + figures::kLineSecondAt, points[i + 1]);
    out.push_back(std::move(piece));
  }
  return out;
}

Pieces CDivideFigureCommand::PolylinePieces(const std::vector<FDMPOINT>& points,
                                            const uint8_t* record) const {
  const std::vector<PathCut> cuts = WalkPath(VerticesOf(record), partCount_);
  if (cuts.size() != points.size()) return {};
  const int pieces = static_cast<int>(cuts.size()) - 1;
  Record open = Trimmed(record);
  shared::PutU16LE(open.data() + figures::kStyleAt,
                   static_cast<uint16_t>(StyleOf(open) & ~kDividedClosureBits));
  Pieces out;
  for (int i = 0; i < pieces; ++i) {
    const PathCut& from = cuts[static_cast<size_t>(i)];
    const PathCut& to = cuts[static_cast<size_t>(i) + 1];
    Record piece = open;
    figures::PutRecordPoint(
        piece.data() + figures::kListPointsAt + figures::kRecordPointBytes * from.startSlot,
        from.point);
    figures::PutRecordPoint(
        piece.data() + figures::kListPointsAt + figures::kRecordPointBytes * to.endSlot, to.point);
    if (!KeepPolylinePoints(piece, from.startSlot, to.endSlot)) return {};
    const bool firstCut = i != 0;
    const bool lastCut = i != pieces - 1;
    if (figures::RecordKindOf(piece.data()) == FigureKind::Line) {
      uint16_t style = StyleOf(piece);
      if (firstCut) style &= ~kPieceStartStyle;
      if (lastCut) style &= ~kPieceEndStyle;
      shared::PutU16LE(piece.data() + figures::kStyleAt, style);
    } else {
      ClearPolylineCutEnds(piece, firstCut, lastCut);
    }
    out.push_back(std::move(piece));
  }
  return out;
}

Pieces CDivideFigureCommand::BezierPieces(const std::vector<FDMPOINT>& points,
                                          const uint8_t* record) const {
  const FigureIntersector intersector(GetDocument()->FigureStore());
  Record work = Trimmed(record);
  Pieces out;
  // Each inner point cuts the rest of the curve: the part before it is a
  // piece, the part after it is cut further.
  for (size_t k = 1; k + 1 < points.size(); ++k) {
    const int segment = intersector.NearestBezierSegment(work.data(), points[k]);
    if (segment < 1) return {};
    const int t = FigureIntersector::NearestBezierParameter(work.data(), segment, points[k]);
    Record before = work;
    if (!intersector.SplitBezierAt(&before, points[k], segment, t, false, true) ||
        !intersector.SplitBezierAt(&work, points[k], segment, t, true, true)) {
      return {};
    }
    out.push_back(std::move(before));
  }
  out.push_back(std::move(work));
  return out;
}

Pieces CDivideFigureCommand::MakePieces(const std::vector<FDMPOINT>& points,
                                        const uint8_t* record) const {
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Line:
      return LinePieces(points, record);
    case FigureKind::Circle:
      return ArcPieces(points, record);
    case FigureKind::Polyline:
      return PolylinePieces(points, record);
    case FigureKind::Bezier:
      return BezierPieces(points, record);
    default:
      return {};
  }
}

bool CDivideFigureCommand::ApplyDivision(const std::vector<FDMPOINT>& points,
                                         const uint8_t* record) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (document->GetFigureCount(page_) + static_cast<int>(points.size()) - 1 > kSplitFigureLimit) {
    ThrowDocumentError(kPageFullError);
  }
  Pieces pieces = MakePieces(points, record);
  if (pieces.empty()) return false;
  const int count = static_cast<int>(pieces.size());
  for (int i = 0; i < count; ++i) {
    Record& piece = pieces[static_cast<size_t>(i)];
    piece[figures::kPlaneAt] = record[figures::kPlaneAt];
    piece[figures::kDisplayFlagsAt] &= static_cast<uint8_t>(~kPieceDisplayFlagsCleared);
    const uint16_t kindWord = shared::ReadU16LE(piece.data() + figures::kKindWordAt);
    shared::PutU16LE(piece.data() + figures::kKindWordAt,
                     static_cast<uint16_t>(kindWord & ~kKindWordCleared));
    if (!document->InsertFigureTo(&target->GetPageSet(), page_, figureIndex_ + i, piece.data())) {
      return false;
    }
  }
  if (!document->DeleteFigureFrom(&target->GetPageSet(), page_, figureIndex_ + count)) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  // The selection's item now names the first piece; the others follow.
  firstNew_ = static_cast<int16_t>(figureIndex_ + 1);
  newCount_ = static_cast<int16_t>(count - 1);
  return true;
}
