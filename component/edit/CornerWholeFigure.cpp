// The corner command's whole-figure treatment (the macro commands' form): a
// polyline, or a composite of straight segments and corner pieces, taken as
// a chain of segments; one vertex or every vertex gets a chamfer segment or
// a rounding arc, or the corner pieces go again and the sharp corners come
// back. Connected straight segments become polylines again.
#include <algorithm>
#include <cmath>
#include <vector>

#include "edit/CornerCommand.h"
#include "edit/CornerGeometry.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

using shared::FigureKind;

namespace wholefigure {
namespace {

constexpr shared::DocumentErrorCode kTooManySegmentsError = 0x2020E92;
constexpr shared::DocumentErrorCode kAngleError = 0x2020CB2;
constexpr shared::DocumentErrorCode kVertexError = 0x2020BE9;
// The most straight segments a chain may have. When corners are to be made, a closed chain may
// have one fewer, 20, while an open one may have the full 21.
constexpr int kMaxSegments = 21;
// In 1/64 degree, so corners from 1920 / 64 = 30 to 9600 / 64 = 150 degrees are taken, both limits
// included.
constexpr int kMinAngle = 1920;
constexpr int kMaxAngle = 9600;
// Tenths of a millimetre to DocumentUnit.
constexpr int kUnitsPerTenth = 4;
// Both radius limits are in DocumentUnit and are compared with the radius worked back from the
// rounded tangent distance, not with the size as entered.
constexpr int32_t kMinRadius = 10;
constexpr int32_t kMaxRadius = 25400;
// A piece is looked for between line ends at most this far apart; an arc's
// ends may lie this far from the line ends (2 mm).
constexpr int32_t kPieceSearchDistance = 35560;
constexpr int32_t kArcEndTolerance = 80;
constexpr int32_t kRectangleTolerance = 3;
constexpr uint16_t kClosedPolyline = 0x0800;
constexpr uint16_t kDecorationBits = 0x0300;
constexpr uint16_t kTypeBytesBit = 0x8000;
constexpr int kLineBytes = 32;
// The subtype of a composite the general mode makes.
constexpr uint8_t kGeneralCornerSubtype = 2;

enum class Kind { kStraight, kChamfer, kArc };

// One link of the chain. a and b are its ends, and arc is filled only for kArc. A piece from
// MakeCorner runs from a to b in path direction, while an arc read from a record has them in its
// stored start and end order, so code matching such arcs must try both ways round.
struct Segment {
  Kind kind = Kind::kStraight;
  FDMPOINT a{};
  FDMPOINT b{};
  corner::Rounding arc{};
};

bool Same(FDMPOINT p, FDMPOINT q) { return p.x == q.x && p.y == q.y; }
bool AxisParallel(FDMPOINT a, FDMPOINT b) { return a.x == b.x || a.y == b.y; }

// Turns the point (radius, 0) about the origin and shifts it to the centre. RotatePoint works in
// whole units, so the result can lie slightly off the true circle; TakePiece allows for this with
// a tolerance.
FDMPOINT OnCircle(FDMPOINT centre, int32_t radius, int angle) {
  FDMPOINT p{};
  FigureRecordTool::RotatePoint({radius, 0}, angle, &p);
  return {centre.x + p.x, centre.y + p.y};
}

// The point at distance from one point on the straight line to the other, rounded to whole units.
// With both points equal there is no direction, and the start comes back instead of a division by
// zero.
FDMPOINT Toward(FDMPOINT from, FDMPOINT to, double distance) {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return from;
  return {static_cast<int32_t>(std::lround(from.x + dx * distance / length)),
          static_cast<int32_t>(std::lround(from.y + dy * distance / length))};
}

struct Chain {
  std::vector<Segment> path;    // the straight segments in order, pieces between
  std::vector<Segment> pieces;  // corner pieces of the figure not yet placed
};

// The figure taken apart; false for a figure the treatment does not take.
bool Explode(HFDM store, const std::vector<uint8_t>& r, bool general, Chain* chain) {
  auto addStraight = [&](FDMPOINT a, FDMPOINT b) {
    // Outside the general mode the figure must be a rectangle, so a slanting line can only be a
    // chamfer and is set aside as a piece. In the general mode slanting lines are ordinary sides
    // and stay in the path.
    const bool piece = !general && !AxisParallel(a, b);
    (piece ? chain->pieces : chain->path)
        .push_back({piece ? Kind::kChamfer : Kind::kStraight, a, b, {}});
  };
  auto addCurve = [&](const uint8_t* child) {
    // A list of n points gives n - 1 segments. No closing segment is added from the closed flag,
    // so a closed polyline has to repeat its first point at the end, as PolylineRecord writes it.
    const int n = shared::ReadU16LE(child + figures::kCountAt);
    for (int i = 0; i + 1 < n; ++i) {
      addStraight(figures::ReadRecordPoint(child + figures::kListPointsAt + 8 * i),
                  figures::ReadRecordPoint(child + figures::kListPointsAt + 8 * (i + 1)));
    }
  };
  const FigureKind kind = figures::RecordKindOf(r.data());
  if (kind == FigureKind::Polyline) {
    addCurve(r.data());
  } else if (kind == FigureKind::Composite) {
    // Lines and polylines must come before the arcs, the order in which JoinSegments writes them.
    // Since the path must not be empty either, child 0 of an accepted composite is a line or
    // polyline, and TreatWholeFigure relies on this when it takes the head from it.
    bool arcSeen = false;
    for (int i = 0; i < ContainerChildCount(r.data()); ++i) {
      std::vector<uint8_t> child;
      if (!CopyContainerChild(store, r.data(), i, &child)) return false;
      switch (figures::RecordKindOf(child.data())) {
        case FigureKind::Line:
          if (arcSeen) return false;
          addStraight(figures::ReadRecordPoint(child.data() + figures::kLineFirstAt),
                      figures::ReadRecordPoint(child.data() + figures::kLineSecondAt));
          break;
        case FigureKind::Polyline:
          if (arcSeen) return false;
          addCurve(child.data());
          break;
        case FigureKind::Circle: {
          arcSeen = true;
          Segment arc;
          arc.kind = Kind::kArc;
          arc.arc.centre = figures::ReadRecordPoint(child.data() + figures::kPointXAt);
          arc.arc.radius = shared::ReadI16LE(child.data() + 24);
          const int start = shared::ReadU16LE(child.data() + figures::kArcStartAt);
          const int end = shared::ReadU16LE(child.data() + figures::kArcEndAt);
          // The record holds only directions, so the end points are computed again from centre and
          // radius. The tangent points are needed as well, because an arc left in place is written
          // again from them by MakeArc.
          arc.a = arc.arc.tangent1 = OnCircle(arc.arc.centre, arc.arc.radius, start);
          arc.b = arc.arc.tangent2 = OnCircle(arc.arc.centre, arc.arc.radius, end);
          chain->pieces.push_back(arc);
          break;
        }
        default:
          return false;
      }
    }
  } else {
    return false;
  }
  // Only path segments count here, not the pieces set aside. The general mode raises an error for
  // too many; the rectangle mode just declines the figure.
  if (static_cast<int>(chain->path.size()) > kMaxSegments) {
    if (general) ThrowDocumentError(kTooManySegmentsError);
    return false;
  }
  return !chain->path.empty();
}

// Exactly four lines along the edges of their extent, the pieces arcs or
// chamfers at 45 degrees.
bool IsRectangle(const Chain& chain) {
  if (chain.path.size() != 4) return false;
  FDMRECT box{chain.path[0].a.x, chain.path[0].a.y, chain.path[0].a.x, chain.path[0].a.y};
  for (const Segment& s : chain.path) {
    for (FDMPOINT p : {s.a, s.b}) {
      box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
             std::max(box.bottom, p.y)};
    }
  }
  // Each edge must be met by exactly one line. In a box no more than 3 units high, a horizontal
  // line counts for both top and bottom, so the counts reach 2 and the figure is refused.
  int top = 0, bottom = 0, left = 0, right = 0;
  for (const Segment& s : chain.path) {
    if (s.a.y == s.b.y) {
      top += std::abs(s.a.y - box.top) <= kRectangleTolerance;
      bottom += std::abs(s.a.y - box.bottom) <= kRectangleTolerance;
    } else {
      left += std::abs(s.a.x - box.left) <= kRectangleTolerance;
      right += std::abs(s.a.x - box.right) <= kRectangleTolerance;
    }
  }
  int chamfers = 0;
  for (const Segment& p : chain.pieces) {
    if (p.kind != Kind::kChamfer) continue;
    // Equal steps in x and y mean 45 degrees: from (0, 40) to (40, 0) both differ by 40. This
    // comparison is exact, without the tolerance used for the edges.
    if (std::abs(p.a.x - p.b.x) != std::abs(p.a.y - p.b.y)) return false;
    ++chamfers;
  }
  return top == 1 && bottom == 1 && left == 1 && right == 1 && chamfers <= 4;
}

// The piece joining the two ends, taken out of the pieces.
bool TakePiece(Chain* chain, FDMPOINT end1, FDMPOINT end2) {
  // Arcs match within kArcEndTolerance because their ends were recomputed from rounded values;
  // chamfer ends are stored points and must agree exactly. Both directions are tried, as a stored
  // piece need not run the way the path does. Erasing the match keeps one piece from serving two
  // corners and from being written again by JoinSegments.
  for (auto it = chain->pieces.begin(); it != chain->pieces.end(); ++it) {
    const bool match =
        it->kind == Kind::kArc
            ? (FigureRecordTool::Distance(it->a, end1) <= kArcEndTolerance &&
               FigureRecordTool::Distance(it->b, end2) <= kArcEndTolerance) ||
                  (FigureRecordTool::Distance(it->a, end2) <= kArcEndTolerance &&
                   FigureRecordTool::Distance(it->b, end1) <= kArcEndTolerance)
            : (Same(it->a, end1) && Same(it->b, end2)) || (Same(it->a, end2) && Same(it->b, end1));
    if (match) {
      chain->pieces.erase(it);
      return true;
    }
  }
  return false;
}

// Whether the crossing lies near the middle of the line.
bool NearMiddle(const Segment& line, FDMPOINT crossing) {
  const int32_t da = FigureRecordTool::Distance(crossing, line.a);
  const int32_t db = FigureRecordTool::Distance(crossing, line.b);
  // Near means that the two distances differ by less than a tenth of the larger. With 100 and 95,
  // 5 * 10 = 50 is below 100, so it holds; with 100 and 90, 100 is not below 100, so it does not.
  return std::abs(da - db) * 10 < std::max(da, db);
}

// The corner pieces between consecutive lines go, the lines meeting at
// their crossing again.
bool Absorb(Chain* chain, int only) {
  // Noted before the loop, since TakePiece empties the list as it goes. Read later, a figure whose
  // last piece was just taken would be treated as one that had none.
  const bool hadPieces = !chain->pieces.empty();
  const int n = static_cast<int>(chain->path.size());
  for (int i = 0; i < n; ++i) {
    const int next = (i + 1) % n;
    // Corner k lies where segment k begins, so the pair is picked by its second segment. A
    // negative value takes every pair, including the one from the last segment round to the first.
    if (only >= 0 && next != only) continue;
    Segment& first = chain->path[static_cast<size_t>(i)];
    Segment& second = chain->path[static_cast<size_t>(next)];
    if (Same(first.b, second.a)) continue;
    FDMPOINT crossing{};
    if (!FigureRecordTool::LineCrossing(first.a, first.b, second.a, second.b, &crossing)) continue;
    if (!hadPieces) {
      // The closing pair of an open chain is no corner.
      if (next == 0) continue;
      // Lines that cross near the middle of one of them do not meet at a corner, so the whole
      // figure is refused. Otherwise the gap stays as it is, and MakeCorner later passes over it
      // because the ends differ.
      if (NearMiddle(first, crossing) || NearMiddle(second, crossing)) return false;
      continue;
    }
    if (FigureRecordTool::Distance(first.b, second.a) > kPieceSearchDistance) continue;
    if (!TakePiece(chain, first.b, second.a)) continue;
    first.b = crossing;
    second.a = crossing;
  }
  return true;
}

bool IsClosed(const Chain& chain) {
  // At least three segments are needed: a line drawn there and back ends where it began but
  // encloses nothing.
  return chain.path.size() > 2 && Same(chain.path.back().b, chain.path.front().a);
}

struct Settings {
  bool vertexGiven = false;
  bool general = false;
  bool rounding = false;
  int32_t size = 0;  // tenths of a millimetre
  int32_t halfWidth = 0;
};

// The piece of the corner where prev ends and next begins, both shortened
// to it; false (and nothing changed) when the corner cannot take it. With
// a given vertex a refusal raises its error.
bool MakeCorner(Segment* prev, Segment* next, const Settings& s, Segment* piece) {
  // With a vertex given the error is raised and nothing is returned. When every vertex is treated,
  // the corner is only skipped and the others still get their turn.
  auto refuse = [&](shared::DocumentErrorCode code) {
    if (s.vertexGiven) ThrowDocumentError(code);
    return false;
  };
  if (!Same(prev->b, next->a)) return false;
  const corner::Corner c{next->a, prev->a, next->b};
  const int angle = corner::CornerAngle(c);
  if (angle < kMinAngle || angle > kMaxAngle) return refuse(kAngleError);
  // The trial point lies this many sevenths from the far end toward the corner, which limits how
  // much of the side the corner may use. On a side 700 long, a single corner may take up to 600.
  // With all vertices treated, the limit is 300 of the side as it then stands, since the corner at
  // its other end needs room too.
  const int sevenths = s.vertexGiven ? 1 : 4;
  auto trial = [&](FDMPOINT far) {
    return FDMPOINT{far.x + (c.point.x - far.x) * sevenths / 7,
                    far.y + (c.point.y - far.y) * sevenths / 7};
  };
  const FDMPOINT trial1 = trial(c.side1);
  const FDMPOINT trial2 = trial(c.side2);
  for (const auto& [t, far] : {std::pair{trial1, c.side1}, std::pair{trial2, c.side2}}) {
    // Whole-number division can put the trial point of a very short side on one of its ends, which
    // leaves no usable length to measure against.
    if (Same(t, c.point) || Same(t, far)) return refuse(edit_error::kCommandFailed);
  }
  const double h = corner::HalfAngle(c);
  const double tenths = static_cast<double>(s.size) * kUnitsPerTenth;
  // For a rounding, size is the radius and d the tangent distance radius / tan h. A radius of 200
  // in a 60 degree corner (h = 30) gives 346.4, so d = 346. For a chamfer, d is the size itself.
  const double d = s.rounding ? std::floor(tenths * std::cos(h) / std::sin(h) + 0.5) : tenths;
  if (d > FigureRecordTool::Distance(c.point, trial1) ||
      d > FigureRecordTool::Distance(c.point, trial2)) {
    return refuse(corner::kSizeTooLargeError);
  }
  piece->a = Toward(c.point, c.side1, d);
  piece->b = Toward(c.point, c.side2, d);
  if (s.rounding) {
    // Worked back from the rounded d so that the arc fits the tangent points actually used: 346 *
    // tan 30 = 199.8, which rounds to 200. In the general mode a radius below half the line width
    // is refused too.
    const int32_t radius = static_cast<int32_t>(std::floor(std::sin(h) * d / std::cos(h) + 0.5));
    if (radius < kMinRadius || radius > kMaxRadius || (s.general && radius < s.halfWidth)) {
      return refuse(corner::kSizeTooLargeError);
    }
    const int d1 = FigureRecordTool::GetAngle(c.point, c.side1);
    const int d2 = FigureRecordTool::GetAngle(c.point, c.side2);
    // Brings the difference into 0 up to a full turn, then halves the smaller way round. With d1 =
    // 0 and d2 = 17280 (270 degrees), the way back is 5760, so the bisector is 17280 + 2880 =
    // 20160, or 315 degrees.
    const int between = ((d2 - d1) % shared::kFullTurn + shared::kFullTurn) % shared::kFullTurn;
    const int bisector =
        between <= shared::kHalfTurn ? d1 + between / 2 : d2 + (shared::kFullTurn - between) / 2;
    FDMPOINT offset{};
    // The centre lies d / cos h from the corner, the same as radius / sin h: 346 / cos 30 is about
    // 400 for a radius of 200.
    FigureRecordTool::RotatePoint({static_cast<int32_t>(std::lround(d / std::cos(h))), 0},
                                  bisector % shared::kFullTurn, &offset);
    piece->kind = Kind::kArc;
    piece->arc = {FDMPOINT{c.point.x + offset.x, c.point.y + offset.y}, piece->a, piece->b, radius};
  } else {
    piece->kind = Kind::kChamfer;
  }
  // The neighbours are moved only after every check has passed, so a refused corner leaves both
  // segments as they were.
  prev->b = piece->a;
  next->a = piece->b;
  return true;
}

std::vector<uint8_t> LineRecord(const std::vector<uint8_t>& head, const std::vector<uint8_t>& style,
                                FDMPOINT a, FDMPOINT b) {
  std::vector<uint8_t> r(head);
  r.resize(kLineBytes);
  figures::PutRecordPoint(r.data() + figures::kLineFirstAt, a);
  figures::PutRecordPoint(r.data() + figures::kLineSecondAt, b);
  r.insert(r.end(), style.begin(), style.end());
  shared::PutU16LE(r.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((shared::ReadU16LE(r.data() + figures::kKindWordAt) &
                                          ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(FigureKind::Line)));
  // The length comes last, as it has to count the line style appended behind the fixed 32 bytes.
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  return r;
}

std::vector<uint8_t> PolylineRecord(const std::vector<uint8_t>& head,
                                    const std::vector<uint8_t>& style,
                                    const std::vector<FDMPOINT>& points, bool closed) {
  std::vector<uint8_t> r(head);
  r.resize(figures::kListPointsAt);
  shared::PutU16LE(r.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((shared::ReadU16LE(r.data() + figures::kKindWordAt) &
                                          ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(FigureKind::Polyline)));
  if (closed) {
    shared::PutU16LE(r.data() + figures::kStyleAt,
                     shared::ReadU16LE(r.data() + figures::kStyleAt) | kClosedPolyline);
  }
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (const FDMPOINT& p : points) {
    // Growing the vector may move its storage, so the address for the point is taken only after
    // the resize.
    r.resize(r.size() + figures::kRecordPointBytes);
    figures::PutRecordPoint(r.data() + r.size() - figures::kRecordPointBytes, p);
  }
  r.insert(r.end(), style.begin(), style.end());
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  return r;
}

// Consecutive straight segments sharing ends become one polyline (a lone
// line stays a line); a chain that closes on itself is marked closed. The
// figures in path order, lines and polylines before the arcs.
std::vector<std::vector<uint8_t>> JoinSegments(const Chain& chain, const std::vector<uint8_t>& head,
                                               const std::vector<uint8_t>& style) {
  std::vector<std::vector<Segment>> runs;
  std::vector<Segment> arcs;
  for (const Segment& s : chain.path) {
    // An arc cannot be part of a polyline, so it ends the run; the empty run makes the next
    // segment start afresh and is erased below. Chamfers stay in the run as ordinary polyline
    // edges.
    if (s.kind == Kind::kArc) {
      arcs.push_back(s);
      runs.emplace_back();
      continue;
    }
    if (runs.empty() || runs.back().empty() || !Same(runs.back().back().b, s.a))
      runs.emplace_back();
    runs.back().push_back(s);
  }
  std::erase_if(runs, [](const std::vector<Segment>& run) { return run.empty(); });
  // The last run goes on into the first round the closing point.
  if (runs.size() > 1 && Same(runs.back().back().b, runs.front().front().a)) {
    runs.front().insert(runs.front().begin(), runs.back().begin(), runs.back().end());
    runs.pop_back();
  }
  std::vector<std::vector<uint8_t>> parts;
  for (const auto& run : runs) {
    if (run.size() == 1 && run.front().kind == Kind::kStraight) {
      parts.push_back(LineRecord(head, style, run.front().a, run.front().b));
      continue;
    }
    std::vector<FDMPOINT> points{run.front().a};
    for (const Segment& s : run) points.push_back(s.b);
    const bool closed = points.size() > 3 && Same(points.front(), points.back());
    parts.push_back(PolylineRecord(head, style, points, closed));
  }
  // Pieces not absorbed belong to corners left alone and must be written again, or they would
  // vanish from the figure.
  for (const Segment& piece : chain.pieces) {
    if (piece.kind != Kind::kArc) {
      parts.push_back(PolylineRecord(head, style, {piece.a, piece.b}, false));
    } else {
      arcs.push_back(piece);
    }
  }
  for (const Segment& arc : arcs) parts.push_back(corner::MakeArc(head.data(), style, arc.arc));
  return parts;
}

}  // namespace
}  // namespace wholefigure

bool CCornerCommand::TreatWholeFigure(std::vector<uint8_t>* record) {
  using namespace wholefigure;
  HFDM store = GetDocument()->GetStore();
  // The input is kept apart because record is assigned only just before each successful return;
  // its first word is still needed then.
  const std::vector<uint8_t> original = *record;
  const FigureKind kind = figures::RecordKindOf(original.data());
  if (kind != FigureKind::Polyline && kind != FigureKind::Composite) return false;
  // A composite's text blocks (name, information, macros) go to the result
  // when it is a composite again.
  const FigureRecordTool tool(store);
  std::vector<uint8_t> textBlocks;
  tool.ReadTextBlocks(original.data(), &textBlocks);
  Settings s;
  s.vertexGiven = numberedCorner_.vertexGiven != 0;
  s.general = numberedCorner_.round != 0;
  s.rounding = numberedCorner_.radiusWay != 0;
  // Whole-number division drops anything below a tenth: 43 units become 10 tenths, which
  // MakeCorner turns back into 40 units.
  s.size = numberedCorner_.size / kUnitsPerTenth;
  Chain chain;
  if (!Explode(store, original, s.general, &chain)) return false;
  // The children's head: the first straight child's, or the polyline's.
  std::vector<uint8_t> head(original.begin(), original.begin() + figures::kAttributeHeadBytes);
  std::vector<uint8_t> style;
  if (kind == FigureKind::Composite) {
    std::vector<uint8_t> child;
    if (!CopyContainerChild(store, original.data(), 0, &child)) return false;
    head.assign(child.begin(), child.begin() + figures::kAttributeHeadBytes);
    if (uint8_t* user = FigureRecordTool::GetLineStyleData(child.data())) {
      style.assign(user, user + figures::kUserLineStyleBytes);
    }
  } else if (uint8_t* user = FigureRecordTool::GetLineStyleData(record->data())) {
    style.assign(user, user + figures::kUserLineStyleBytes);
  }
  // The mask 0x0C00 takes in the closed bit 0x0800. The head is shared by all new parts, so
  // PolylineRecord alone decides which of them is marked closed.
  shared::PutU16LE(head.data() + figures::kStyleAt,
                   shared::ReadU16LE(head.data() + figures::kStyleAt) &
                       ~(kTypeBytesBit | kDecorationBits | 0x0C00));
  shared::PutU16LE(head.data() + figures::kAttachedOffsetAt, 0);
  s.halfWidth = shared::ReadU16LE(head.data() + figures::kWeightAt) / 2;
  if (!s.general && !IsRectangle(chain)) return false;
  const int lines = static_cast<int>(chain.path.size());
  int corner = -1;
  if (s.vertexGiven) {
    if (numberedCorner_.vertex > lines + 1) ThrowDocumentError(kVertexError);
    // Vertices count from 1, and the closing point may be named as one past the last. With four
    // lines, vertex 3 becomes index 2, while 1 and 5 both become index 0.
    corner = numberedCorner_.vertex == lines + 1 ? 0 : numberedCorner_.vertex - 1;
  }
  // Old pieces must go before new corners are made, so that MakeCorner finds the lines meeting at
  // a sharp corner and measures their full sides. For kRemoveCorner this step is already the whole
  // change.
  if (!Absorb(&chain, corner)) return false;
  if (numberedCorner_.mode != kRemoveCorner) {
    // Tested after Absorb, because a piece at the first vertex keeps the last and first lines
    // apart until it has been taken out.
    const bool closed = IsClosed(chain);
    if (lines > (closed ? kMaxSegments - 1 : kMaxSegments)) {
      ThrowDocumentError(kTooManySegmentsError);
    }
    // Pieces are held by vertex number and put in later; inserting them into the path now would
    // shift the indices the loop uses.
    std::vector<Segment> pieces(static_cast<size_t>(lines));
    std::vector<bool> made(static_cast<size_t>(lines), false);
    int count = 0;
    for (int k = 0; k < lines; ++k) {
      if (corner >= 0 && k != corner) continue;
      if (k == 0 && !closed) {
        if (s.vertexGiven) return false;
        continue;
      }
      Segment& prev = chain.path[static_cast<size_t>((k + lines - 1) % lines)];
      Segment& next = chain.path[static_cast<size_t>(k)];
      if (MakeCorner(&prev, &next, s, &pieces[static_cast<size_t>(k)])) {
        made[static_cast<size_t>(k)] = true;
        ++count;
      }
    }
    // Reached when every corner was passed over, whatever the reason for each.
    if (count == 0) ThrowDocumentError(corner::kSizeTooLargeError);
    std::vector<Segment> path;
    for (int k = 0; k < lines; ++k) {
      if (k > 0 && made[static_cast<size_t>(k)]) path.push_back(pieces[static_cast<size_t>(k)]);
      path.push_back(chain.path[static_cast<size_t>(k)]);
    }
    if (made[0]) path.push_back(pieces[0]);
    chain.path = path;
  }
  const std::vector<std::vector<uint8_t>> parts = JoinSegments(chain, head, style);
  // One part, such as a closed polyline with all its corners chamfered, needs no composite. It
  // takes over the first word of the original record.
  if (parts.size() == 1) {
    *record = parts.front();
    shared::PutU16LE(record->data(), shared::ReadU16LE(original.data()));
    return true;
  }
  std::vector<uint8_t> composite(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(composite.data());
  shared::PutU16LE(composite.data(), shared::ReadU16LE(original.data()));
  if (s.general) composite[figures::kCompositeSubtypeAt] = kGeneralCornerSubtype;
  for (const auto& child : parts) {
    if (!figures::AppendCompositeChild(store, composite.data(), child.data())) return false;
  }
  if (!tool.WriteTextBlocks(composite.data(), &textBlocks)) return false;
  // Trimmed only now, since adding children and text blocks needs the full buffer.
  composite.resize(figures::RecordByteSize(store, composite.data()));
  *record = composite;
  return true;
}
