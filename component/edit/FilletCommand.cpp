#include "edit/FilletCommand.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/CornerGeometry.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/EllipseRecord.h"
#include "geometry/GeometryTypes.h"
#include "interaction/Selection.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace fillet {

// One of the two figures: a line, with the end that goes to the corner, or
// an arc, its angles relative to its slant, with the end at the corner.
struct Figure {
  std::vector<uint8_t> record;
  bool arc = false;
  FDMPOINT pick{};
  FDMPOINT ends[2]{};
  int moving = 0;
  FDMPOINT centre{};
  int32_t rx = 0;
  int32_t ry = 0;
  int slant = 0;
  int start = 0;
  int span = 0;  // 0 for a full circle
  bool cornerAtStart = false;
  FDMPOINT Staying() const { return ends[1 - moving]; }
  bool Full() const { return span == 0; }
};

namespace {

// The corner angles a chamfer and a fillet accept (1/64 degree).
constexpr int kMinChamferAngle = 1920;
constexpr int kMaxChamferAngle = 9600;
constexpr int kMinFilletAngle = 1857;
constexpr int kMaxFilletAngle = 9663;
// Line decorations (word 6 bits 8-11) a new line does not take.
constexpr uint16_t kLineDecorationBits = 0x0F00;
constexpr int kLineRecordBytes = 32;
constexpr int kArcRecordBytes = 34;
// An edited arc takes word 6 bit 8, as the arcs drawn from points do.
constexpr uint16_t kEditedArcBit = 0x0100;
// Radians to 1/64 degree.
constexpr double kAnglePerRadian = 3666.93;
constexpr double kRadiansPerAngle = std::numbers::pi / shared::kHalfTurn;
// The steps in which an ellipse's parameter is searched for a fillet's
// centre, and the halvings that settle one.
constexpr int kEllipseSearchSteps = 4096;
constexpr int kEllipseRefinements = 60;
// What an arc keeps beyond a chamfer or tangent point: at least a degree
// and a seventh of its span.
constexpr int kLeastArcRest = 64;
constexpr int kArcRestSevenths = 7;

int Turn(int angle) {
  return ((angle % shared::kFullTurn) + shared::kFullTurn) % shared::kFullTurn;
}

void ReadShape(Figure* f) {
  const uint8_t* r = f->record.data();
  if (!f->arc) {
    f->ends[0] = figures::ReadRecordPoint(r + figures::kLineFirstAt);
    f->ends[1] = figures::ReadRecordPoint(r + figures::kLineSecondAt);
    return;
  }
  const geometry::EllipseFields e = geometry::ReadEllipseFields(r);
  f->centre = {e.cx, e.cy};
  f->rx = e.rx;
  f->ry = e.ry;
  f->slant = e.slant;
  f->start = Turn(e.start);
  f->span = Turn(e.end - e.start);
}

// The direction of p seen from the arc's centre, against its slant.
int AngleOnArc(const Figure& f, FDMPOINT p) {
  return Turn(FigureRecordTool::GetAngle(f.centre, p) - f.slant);
}

void WriteArc(Figure* f) {
  uint8_t* r = f->record.data();
  shared::PutU16LE(r + figures::kArcStartAt, static_cast<uint16_t>(f->start));
  shared::PutU16LE(r + figures::kArcEndAt, static_cast<uint16_t>(f->start + f->span));
  shared::PutU16LE(r + figures::kStyleAt, shared::ReadU16LE(r + figures::kStyleAt) | kEditedArcBit);
}

// The arc's start or end goes to the corner angle so that the picked part
// remains: of the arc from the start to the corner and the one from the
// corner to the end, the one holding the pick, the shorter when both do
// (the corner lies beyond an end). A full circle is first opened opposite
// the corner. False when no part holds the pick or nothing would remain.
bool SetArcEnd(Figure* f, int corner) {
  int s = f->start;
  int span = f->span;
  if (f->Full()) {
    s = Turn(corner + shared::kHalfTurn);
    span = shared::kFullTurn;
  }
  const int pick = AngleOnArc(*f, f->pick);
  const int toCorner = Turn(corner - s);
  const int fromCorner = Turn(s + span - corner);
  const bool inFirst = Turn(pick - s) <= toCorner;
  const bool inSecond = Turn(pick - corner) <= fromCorner;
  if (inFirst && (!inSecond || toCorner <= fromCorner)) {
    f->start = s;
    f->span = toCorner;
    f->cornerAtStart = false;
  } else if (inSecond) {
    f->start = corner;
    f->span = fromCorner;
    f->cornerAtStart = true;
  } else {
    return false;
  }
  if (f->span == 0) return false;
  WriteArc(f);
  return true;
}

// The arc shortened by the angle from its corner end; what remains must
// keep a degree and a seventh of the span (0x2020C2D otherwise). The new
// end's angle comes back.
int ShortenArc(Figure* f, int angle) {
  const int rest = f->span - angle;
  if (angle < 0 || rest < kLeastArcRest || rest < f->span / kArcRestSevenths) {
    ThrowDocumentError(corner::kSizeTooLargeError);
  }
  if (f->cornerAtStart) f->start = Turn(f->start + angle);
  f->span = rest;
  WriteArc(f);
  return f->cornerAtStart ? f->start : f->start + f->span;
}

bool IsElliptic(const Figure& f) { return f.arc && f.rx != f.ry; }

// A point kept in doubles while an ellipse is measured.
struct Exact {
  double x;
  double y;
};

FDMPOINT Rounded(Exact p) {
  return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
}

// The arc's slant applied to an offset from its centre.
Exact FromArcFrame(const Figure& f, double x, double y) {
  const double t = f.slant * kRadiansPerAngle;
  return {f.centre.x + x * std::cos(t) - y * std::sin(t),
          f.centre.y + x * std::sin(t) + y * std::cos(t)};
}

// The point of an arc's ellipse in a direction from its centre (1/64
// degree, against its slant): the arcs' angles are such directions.
Exact PointAtAngle(const Figure& f, double angle) {
  const double c = std::cos(angle * kRadiansPerAngle);
  const double s = std::sin(angle * kRadiansPerAngle);
  const double across = std::hypot(f.ry * c, f.rx * s);
  const double r = across == 0 ? 0 : static_cast<double>(f.rx) * f.ry / across;
  return FromArcFrame(f, r * c, r * s);
}

FDMPOINT PointOnArc(const Figure& f, int angle) { return Rounded(PointAtAngle(f, angle)); }

// How far (1/64 degree) from its corner end an elliptic arc runs before
// its length from there passes the distance: the whole steps whose chords
// stay within it, the arc's span when they never pass it.
int AngleAlongEllipse(const Figure& f, int32_t distance) {
  const int corner = f.cornerAtStart ? f.start : f.start + f.span;
  const int step = f.cornerAtStart ? 1 : -1;
  double walked = 0;
  Exact p = PointAtAngle(f, corner);
  for (int angle = 1; angle <= f.span; ++angle) {
    const Exact q = PointAtAngle(f, corner + step * angle);
    walked += std::hypot(q.x - p.x, q.y - p.y);
    if (walked > distance) return angle - 1;
    p = q;
  }
  return f.span;
}

// The chamfer point on an arc: the distance, measured along the arc from
// the corner, at most the arc's longest chord (twice its larger radius);
// the arc is shortened to it.
FDMPOINT ChamferArc(Figure* f, int32_t distance) {
  if (distance > 2 * static_cast<int64_t>(std::max(f->rx, f->ry))) {
    ThrowDocumentError(corner::kSizeTooLargeError);
  }
  const int angle = IsElliptic(*f)
                        ? AngleAlongEllipse(*f, distance)
                        : static_cast<int>(static_cast<double>(distance) / f->rx * kAnglePerRadian);
  return PointOnArc(*f, ShortenArc(f, angle));
}

double Along(FDMPOINT from, FDMPOINT to, FDMPOINT p) {
  return (static_cast<double>(p.x) - from.x) * (static_cast<double>(to.x) - from.x) +
         (static_cast<double>(p.y) - from.y) * (static_cast<double>(to.y) - from.y);
}

// The end on the crossing's side of the pick moves to the corner; when
// neither end lies that way (the pick on an end pointing away), the end
// nearer the crossing.
bool ChooseMovingEnd(Figure* line, FDMPOINT crossing) {
  const FDMPOINT pick = line->pick;
  const double toCrossing = Along(pick, crossing, crossing);
  if (toCrossing == 0) return false;
  int toward = -1;
  int count = 0;
  for (int e = 0; e < 2; ++e) {
    if (Along(pick, crossing, line->ends[e]) > 0) {
      toward = e;
      ++count;
    }
  }
  if (count == 1) {
    line->moving = toward;
    return true;
  }
  if (count == 2) return false;
  line->moving = FigureRecordTool::Distance(line->ends[0], crossing) <=
                         FigureRecordTool::Distance(line->ends[1], crossing)
                     ? 0
                     : 1;
  return true;
}

void MoveEnd(Figure* line, FDMPOINT to) {
  line->ends[line->moving] = to;
  figures::PutRecordPoint(
      line->record.data() + figures::kLineFirstAt + figures::kRecordPointBytes * line->moving, to);
}

// The point distance from the crossing toward the staying end (truncated).
FDMPOINT PointAlongLine(FDMPOINT crossing, FDMPOINT staying, int32_t distance) {
  const double length = std::hypot(static_cast<double>(staying.x) - crossing.x,
                                   static_cast<double>(staying.y) - crossing.y);
  if (length == 0) return crossing;
  const double f = distance / length;
  return {static_cast<int32_t>(crossing.x + f * (static_cast<double>(staying.x) - crossing.x)),
          static_cast<int32_t>(crossing.y + f * (static_cast<double>(staying.y) - crossing.y))};
}

// What remains of a line from its seventh point next to the crossing to
// its staying end must take the distance.
void CheckLineRemainder(FDMPOINT crossing, FDMPOINT staying, double distance) {
  if (distance > corner::UsableSide(crossing, staying)) {
    ThrowDocumentError(corner::kSizeTooLargeError);
  }
}

std::vector<uint8_t> UserStyleOf(const std::vector<uint8_t>& figure) {
  const size_t at = figures::RecordKindOf(figure.data()) == FigureKind::Circle
                        ? size_t{kArcRecordBytes}
                        : size_t{kLineRecordBytes};
  if (!(shared::ReadU16LE(figure.data() + figures::kStyleAt) & figures::kStyleUserLine) ||
      figure.size() < at + figures::kUserLineStyleBytes) {
    return {};
  }
  return {figure.begin() + static_cast<std::ptrdiff_t>(at),
          figure.begin() + static_cast<std::ptrdiff_t>(at + figures::kUserLineStyleBytes)};
}

// The new line of a chamfer: the first figure's head and line style, its
// decorations cleared.
std::vector<uint8_t> JoiningLine(const std::vector<uint8_t>& first, FDMPOINT a, FDMPOINT b) {
  std::vector<uint8_t> line(first.begin(), first.begin() + figures::kAttributeHeadBytes);
  line.resize(kLineRecordBytes);
  const std::vector<uint8_t> style = UserStyleOf(first);
  line.insert(line.end(), style.begin(), style.end());
  const uint16_t kindWord = shared::ReadU16LE(line.data() + figures::kKindWordAt);
  shared::PutU16LE(line.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(FigureKind::Line)));
  shared::PutU16LE(line.data() + figures::kStyleAt,
                   shared::ReadU16LE(line.data() + figures::kStyleAt) & ~kLineDecorationBits);
  shared::PutU16LE(line.data() + figures::kAttachedOffsetAt, 0);
  figures::PutRecordPoint(line.data() + figures::kLineFirstAt, a);
  figures::PutRecordPoint(line.data() + figures::kLineSecondAt, b);
  shared::PutU16LE(line.data() + figures::kLengthAt, static_cast<uint16_t>(line.size()));
  return line;
}

// Of the crossings, the one whose direction on the arc lies nearest the
// arc's pick.
FDMPOINT NearestByAngle(const Figure& arc, const FDMPOINT* points, int count) {
  const int pick = AngleOnArc(arc, arc.pick);
  int best = 0;
  for (int i = 1; i < count; ++i) {
    if (FigureRecordTool::AngleSpan(pick, AngleOnArc(arc, points[i])) <
        FigureRecordTool::AngleSpan(pick, AngleOnArc(arc, points[best]))) {
      best = i;
    }
  }
  return points[best];
}

// The corner of a line and an arc or of two arcs: a crossing of their
// whole ellipses, the nearest by angle to the (first) arc's pick.
bool ArcCrossing(const Figure& a, const Figure& b, FDMPOINT* crossing) {
  if (a.arc && b.arc) {
    EllipseIntersections found;
    FigureRecordTool::IntersectEllipses(a.record.data(), b.record.data(), &found);
    if (found.count == 0) return false;
    *crossing = NearestByAngle(a, found.points, found.count);
    return true;
  }
  const Figure& line = a.arc ? b : a;
  const Figure& arc = a.arc ? a : b;
  TangentResult found{};
  FigureRecordTool::IntersectEllipseLine(arc.record.data(), line.ends[0], line.ends[1], &found);
  if (found.found == 0) return false;
  const FDMPOINT points[2] = {{found.x1, found.y1}, {found.x2, found.y2}};
  *crossing = NearestByAngle(arc, points, found.found);
  return true;
}

// Whether p lies inside the arc's whole ellipse.
bool InsideEllipse(const Figure& f, FDMPOINT p) {
  const double t = f.slant * kRadiansPerAngle;
  const double dx = static_cast<double>(p.x) - f.centre.x;
  const double dy = static_cast<double>(p.y) - f.centre.y;
  const double x = (dx * std::cos(t) + dy * std::sin(t)) / f.rx;
  const double y = (-dx * std::sin(t) + dy * std::cos(t)) / f.ry;
  return x * x + y * y < 1;
}

// A candidate rounding: the fillet's centre and the point where it
// touches the arc.
using Candidate = std::pair<Exact, Exact>;

// The centres at the radius from a circle (outside it, or inside) on the
// line through origin along u: the crossings with the circle grown or
// shrunk by the radius. Raises 0x2020C2D when inside leaves no circle.
void CircleCentres(const Figure& arc, bool inside, int32_t radius, Exact origin, Exact u,
                   std::vector<Candidate>* out) {
  const double grown =
      inside ? static_cast<double>(arc.rx) - radius : static_cast<double>(arc.rx) + radius;
  if (grown <= 0) ThrowDocumentError(corner::kSizeTooLargeError);
  const double ox = origin.x - arc.centre.x;
  const double oy = origin.y - arc.centre.y;
  const double b = u.x * ox + u.y * oy;
  const double discriminant = b * b - (ox * ox + oy * oy - grown * grown);
  if (discriminant < 0) return;
  for (double t : {-b - std::sqrt(discriminant), -b + std::sqrt(discriminant)}) {
    const Exact centre{origin.x + t * u.x, origin.y + t * u.y};
    const double scale = arc.rx / grown;
    out->push_back({centre,
                    {arc.centre.x + (centre.x - arc.centre.x) * scale,
                     arc.centre.y + (centre.y - arc.centre.y) * scale}});
  }
}

// The same for an ellipse, whose points at the radius form no ellipse:
// along the ellipse's own parameter, the point at the radius on its
// normal is searched where its side of the line changes. Inside the
// ellipse a point where it bends more sharply than the radius is left
// out, as the circle would cut the ellipse there.
void EllipseCentres(const Figure& arc, bool inside, int32_t radius, Exact origin, Exact u,
                    std::vector<Candidate>* out) {
  const double side = inside ? -1 : 1;
  const auto at = [&](double t) -> Candidate {
    const double nx = arc.ry * std::cos(t);
    const double ny = arc.rx * std::sin(t);
    const double length = std::hypot(nx, ny);
    const double x = arc.rx * std::cos(t);
    const double y = arc.ry * std::sin(t);
    return {FromArcFrame(arc, x + side * radius * nx / length, y + side * radius * ny / length),
            FromArcFrame(arc, x, y)};
  };
  // The centre's distance from the line, signed by side.
  const auto off = [&](double t) {
    const Exact c = at(t).first;
    return (c.x - origin.x) * -u.y + (c.y - origin.y) * u.x;
  };
  const auto bendRadius = [&](double t) {
    const double s = arc.rx * std::sin(t);
    const double c = arc.ry * std::cos(t);
    return std::pow(s * s + c * c, 1.5) / (static_cast<double>(arc.rx) * arc.ry);
  };
  const double step = 2 * std::numbers::pi / kEllipseSearchSteps;
  for (int i = 0; i < kEllipseSearchSteps; ++i) {
    double low = i * step;
    double high = low + step;
    double lowOff = off(low);
    if ((lowOff > 0) == (off(high) > 0)) continue;
    for (int k = 0; k < kEllipseRefinements; ++k) {
      const double middle = (low + high) / 2;
      const double middleOff = off(middle);
      if ((middleOff > 0) == (lowOff > 0)) {
        low = middle;
        lowOff = middleOff;
      } else {
        high = middle;
      }
    }
    const double t = (low + high) / 2;
    if (inside && radius >= bendRadius(t)) continue;
    out->push_back(at(t));
  }
}

// The rounding of a line and an arc met at the crossing: the centre lies
// on the line moved sideways by the radius and at the radius from the
// arc's ellipse, outside it, or inside when the line's pick lies inside.
// Of the candidates, the one whose tangent points lie on the staying
// parts of both, nearest the crossing. Raises 0x2020C2D when there is none.
struct ArcRounding {
  corner::Rounding rounding;
  int arcAngle = 0;  // how far the arc's tangent point lies from its corner end
};
ArcRounding RoundLineAndArc(const Figure& line, const Figure& arc, FDMPOINT crossing,
                            int32_t radius) {
  const bool inside = InsideEllipse(arc, line.pick);
  const FDMPOINT staying = line.Staying();
  const double ux0 = static_cast<double>(staying.x) - crossing.x;
  const double uy0 = static_cast<double>(staying.y) - crossing.y;
  const double length = std::hypot(ux0, uy0);
  if (length == 0) ThrowDocumentError(corner::kSizeTooLargeError);
  const Exact u{ux0 / length, uy0 / length};
  std::vector<Candidate> candidates;
  for (int side : {1, -1}) {
    // The moved line: crossing + side radius n + t u, n the normal of u.
    const Exact origin{crossing.x - side * radius * u.y, crossing.y + side * radius * u.x};
    if (IsElliptic(arc)) {
      EllipseCentres(arc, inside, radius, origin, u, &candidates);
    } else {
      CircleCentres(arc, inside, radius, origin, u, &candidates);
    }
  }
  std::optional<ArcRounding> best;
  double bestDistance = 0;
  for (const auto& [centre, touch] : candidates) {
    // The tangent point on the line must lie on its staying part.
    const double t = (centre.x - crossing.x) * u.x + (centre.y - crossing.y) * u.y;
    if (t <= 0 || (best && t >= bestDistance)) continue;
    const FDMPOINT onArc = Rounded(touch);
    const int angle = AngleOnArc(arc, onArc);
    const int fromCorner =
        arc.cornerAtStart ? Turn(angle - arc.start) : Turn(arc.start + arc.span - angle);
    if (fromCorner > arc.span) continue;
    const FDMPOINT onLine = Rounded({crossing.x + t * u.x, crossing.y + t * u.y});
    best = ArcRounding{{Rounded(centre), onLine, onArc, radius}, fromCorner};
    bestDistance = t;
  }
  if (!best) ThrowDocumentError(corner::kSizeTooLargeError);
  return *best;
}

}  // namespace
}  // namespace fillet

void CFilletCommand::SetPicks(int32_t figure1, int32_t x1, int32_t y1, int32_t figure2, int32_t x2,
                              int32_t y2) {
  figure1_ = figure1;
  pick1_ = {x1, y1};
  figure2_ = figure2;
  pick2_ = {x2, y2};
}

int CFilletCommand::Execute(void*) {
  using fillet::Figure;
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  page_ = static_cast<int16_t>(target->GetPage());
  const shared::PageSetRecord pageSet = target->GetPageSet();
  if (const CEditSetup* setup = document->GetEditSetup()) {
    mode_ = setup->m_filletMode;
    distance1_ = setup->m_filletLen1;
    distance2_ = setup->m_filletLen2;
    radius_ = setup->m_filletLen3;
  }
  Figure shapes[2];
  const int32_t numbers[2] = {figure1_, figure2_};
  const FDMPOINT picks[2] = {pick1_, pick2_};
  int fullCircles = 0;
  int arcs = 0;
  for (int i = 0; i < 2; ++i) {
    Figure& f = shapes[i];
    f.record.assign(CDravDoc::kFigureRecordBytes, 0);
    if (document->ReadFigureFrom(&pageSet, page_, numbers[i], f.record.data(),
                                 static_cast<int>(f.record.size()), FDM_PART_RECORD) != 1) {
      return 0;
    }
    f.record.resize(shared::ReadU16LE(f.record.data() + figures::kLengthAt));
    const FigureKind kind = figures::RecordKindOf(f.record.data());
    if (kind != FigureKind::Circle && kind != FigureKind::Line) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    f.arc = kind == FigureKind::Circle;
    f.pick = picks[i];
    fillet::ReadShape(&f);
    arcs += f.arc ? 1 : 0;
    fullCircles += f.arc && f.Full() ? 1 : 0;
  }
  if (fullCircles == 2) ThrowDocumentError(edit_error::kCommandFailed);
  if (mode_ != kConnect && document->GetFigureCount(page_) + 1 > kMaxPageFigures) {
    ThrowDocumentError(kPageFullError);
  }
  for (Figure& f : shapes) {
    if (f.arc || FigureRecordTool::IsPointOnSegment(f.pick, f.ends[0], f.ends[1])) continue;
    f.pick = FigureRecordTool::Distance(f.pick, f.ends[0]) <=
                     FigureRecordTool::Distance(f.pick, f.ends[1])
                 ? f.ends[0]
                 : f.ends[1];
  }
  std::vector<uint8_t> added;
  const bool made = arcs == 0 ? JoinLines(shapes, &added) : JoinWithArcs(shapes, &added);
  if (!made) return 0;
  for (int i = 0; i < 2; ++i) {
    if (!document->ReplaceFigureIn(&pageSet, page_, numbers[i], shapes[i].record.data())) {
      return 0;
    }
  }
  if (!added.empty()) {
    CEditPane* pane = document->GetActiveViewPane();
    added[figures::kPlaneAt] = static_cast<uint8_t>(pane ? pane->GetInputPlaneNumber() : 1);
    if (!document->AppendFigureTo(&pageSet, page_, added.data())) return 0;
    target->AddFigure(document->GetFigureCount(page_) - 1, 0, 1);
  }
  target->InvalidateCaches();
  return 1;
}

bool CFilletCommand::JoinLines(fillet::Figure* lines, std::vector<uint8_t>* added) const {
  FDMPOINT crossing{};
  if (!FigureRecordTool::LineCrossing(lines[0].ends[0], lines[0].ends[1], lines[1].ends[0],
                                      lines[1].ends[1], &crossing)) {
    if (mode_ != kConnect ||
        !FigureRecordTool::JoinCollinear(lines[0].ends[0], lines[0].ends[1], lines[1].ends[0],
                                         lines[1].ends[1], &crossing)) {
      ThrowDocumentError(kNoCrossingError);
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (!fillet::ChooseMovingEnd(&lines[i], crossing)) return false;
  }
  const corner::Corner c{crossing, lines[0].Staying(), lines[1].Staying()};
  const int angle = corner::CornerAngle(c);
  if (mode_ == kChamfer) {
    if (angle < fillet::kMinChamferAngle || angle > fillet::kMaxChamferAngle) {
      ThrowDocumentError(kAngleError);
    }
    fillet::CheckLineRemainder(crossing, c.side1, distance1_);
    fillet::CheckLineRemainder(crossing, c.side2, distance2_);
    const FDMPOINT a = fillet::PointAlongLine(crossing, c.side1, distance1_);
    const FDMPOINT b = fillet::PointAlongLine(crossing, c.side2, distance2_);
    fillet::MoveEnd(&lines[0], a);
    fillet::MoveEnd(&lines[1], b);
    *added = fillet::JoiningLine(lines[0].record, a, b);
  } else if (mode_ == kFillet) {
    if (angle < fillet::kMinFilletAngle || angle > fillet::kMaxFilletAngle) {
      ThrowDocumentError(kAngleError);
    }
    const auto rounding = corner::RoundingPoints(c, radius_, false);
    if (!rounding) return false;
    fillet::MoveEnd(&lines[0], rounding->tangent1);
    fillet::MoveEnd(&lines[1], rounding->tangent2);
    *added =
        corner::MakeArc(lines[0].record.data(), fillet::UserStyleOf(lines[0].record), *rounding);
  } else {
    fillet::MoveEnd(&lines[0], crossing);
    fillet::MoveEnd(&lines[1], crossing);
  }
  return true;
}

bool CFilletCommand::JoinWithArcs(fillet::Figure* shapes, std::vector<uint8_t>* added) const {
  using fillet::Figure;
  const bool twoArcs = shapes[0].arc && shapes[1].arc;
  if (mode_ == kFillet && twoArcs) return false;
  FDMPOINT crossing{};
  if (!fillet::ArcCrossing(shapes[0], shapes[1], &crossing)) ThrowDocumentError(kNoCrossingError);
  for (int i = 0; i < 2; ++i) {
    Figure& f = shapes[i];
    if (!f.arc) {
      if (!fillet::ChooseMovingEnd(&f, crossing)) return false;
      fillet::MoveEnd(&f, crossing);
    } else if (!(mode_ == kConnect && twoArcs && f.Full()) &&
               !fillet::SetArcEnd(&f, fillet::AngleOnArc(f, crossing))) {
      return false;
    }
  }
  if (mode_ == kChamfer) {
    const int32_t distances[2] = {distance1_, distance2_};
    FDMPOINT points[2]{};
    for (int i = 0; i < 2; ++i) {
      Figure& f = shapes[i];
      if (!f.arc) {
        fillet::CheckLineRemainder(crossing, f.Staying(), distances[i]);
        points[i] = fillet::PointAlongLine(crossing, f.Staying(), distances[i]);
        fillet::MoveEnd(&f, points[i]);
        continue;
      }
      points[i] = fillet::ChamferArc(&f, distances[i]);
    }
    *added = fillet::JoiningLine(shapes[0].record, points[0], points[1]);
  } else if (mode_ == kFillet) {
    Figure& line = shapes[0].arc ? shapes[1] : shapes[0];
    Figure& arc = shapes[0].arc ? shapes[0] : shapes[1];
    const fillet::ArcRounding r = fillet::RoundLineAndArc(line, arc, crossing, radius_);
    fillet::CheckLineRemainder(crossing, line.Staying(),
                               FigureRecordTool::Distance(crossing, r.rounding.tangent1));
    fillet::MoveEnd(&line, r.rounding.tangent1);
    fillet::ShortenArc(&arc, r.arcAngle);
    *added =
        corner::MakeArc(shapes[0].record.data(), fillet::UserStyleOf(shapes[0].record), r.rounding);
  }
  return true;
}
