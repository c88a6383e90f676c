/*
 * Replaces line-like figures of the target with fills whose outlines are built from offsets of
 * half the input setup's hatch width. For each figure Execute reads the record, lets Qualifies
 * sort out unsuitable kinds, has Convert produce the outline records as a Band and has BuildFill
 * wrap them in a fill record, which takes over the source's number. Convert gets a single line
 * from SourceLine, handles circles through their radii and passes other shapes as point paths to
 * BandOfPoints. A figure that cannot be converted is skipped, and the run raises an error only
 * when none was converted.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "edit/CommandRecords.h"
#include "edit/ShapeCommands.h"
#include "edit/engines/JoinEngine.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"

namespace {

using shared::FigureKind;
using Points = std::vector<FDMPOINT>;

// Angles count 64 units to the degree, so 90 degrees are 5760 and 360 degrees are 23040.
constexpr int kQuarterTurn = 5760;
constexpr int kFullTurn = 23040;
// Composite sub-kinds whose children are no outlines of their own.
constexpr int kUnitSubKind = 3;
constexpr int kMeasureLineSubKind = 10;
constexpr uint16_t kCompositeBlockFlagsAt = 18;
constexpr uint16_t kRefusedBlockBits = 0xCF;
constexpr uint16_t kMaxBlockFlags = 256;
// Closure of a polyline's style word (bits 10-11): closed, trace.
constexpr uint16_t kClosureMask = 0x0C00;
constexpr uint16_t kClosedPolyline = 0x0800;
constexpr uint16_t kTracePolyline = 0x0C00;
// The closed band of an arc: bits 9 and 11.
constexpr uint16_t kArcBandStyle = 0x0A00;
constexpr int kEndsJoinTolerance = 2;
constexpr int kOnLineTolerance = 2;
constexpr int kMaxBezierNodes = 20;
constexpr int kFlattenPerNode = 16;
constexpr int kMaxBandPoints = 200;
constexpr int kMaxArcPoints = 40;
constexpr int kMaxArcBytes = 2800;
constexpr int kMaxOutlinePoints = 700;
// The sharpest corner a band follows: 20 degrees.
constexpr int kSharpCorner = 1280;
constexpr uint16_t kFillCountWord = 1;
constexpr int kFillWordAt = 12;
constexpr uint16_t kFillStyleBits = 0x0003;

int KindOf(const uint8_t* record) { return RecordKind(record); }
// These are the kinds Convert can work on directly. A composite has to be reduced to one of them
// by SourceLine first.
bool IsBandKind(int kind) {
  return kind == KindCode(FigureKind::Line) || kind == KindCode(FigureKind::Circle) ||
         kind == KindCode(FigureKind::Polyline) || kind == KindCode(FigureKind::FreeCurve) ||
         kind == KindCode(FigureKind::Bezier);
}
uint16_t U16(const uint8_t* r, int at) { return shared::ReadU16LE(r + at); }

// The offset of a segment to side s (+1 or -1) at half width h.
FDMPOINT Offset(FDMPOINT p, FDMPOINT q, int side, int h) {
  // The remainder keeps the sign of its left side in C++, so a negative angle is lifted by a full
  // turn: direction 0 with side -1 gives -5760 and then 17280.
  int psi = (FdmVectorAngle(&p, &q) + side * kQuarterTurn) % kFullTurn;
  if (psi < 0) psi += kFullTurn;
  // Sine and cosine come scaled by 16384, which the shift by 14 takes out again. The product is
  // formed in 64 bits so that a large half width does not overflow it.
  return FDMPOINT{static_cast<int32_t>((int64_t{h} * FdmCos(psi)) >> 14),
                  static_cast<int32_t>((int64_t{h} * FdmSin(psi)) >> 14)};
}
FDMPOINT Add(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x + b.x, a.y + b.y}; }
FDMPOINT Sub(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x - b.x, a.y - b.y}; }
double Length(FDMPOINT a, FDMPOINT b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// The corner of the offset lines of segments a-b and b-c on one side: their
// crossing, or b's offset on the first segment when they are parallel.
FDMPOINT OffsetCorner(FDMPOINT a, FDMPOINT b, FDMPOINT c, int side, int h) {
  const FDMPOINT o1 = Offset(a, b, side, h);
  const FDMPOINT o2 = Offset(b, c, side, h);
  const FDMPOINT p1 = Add(a, o1), p2 = Add(b, o1), q1 = Add(b, o2), q2 = Add(c, o2);
  const double d1x = double(p2.x) - p1.x, d1y = double(p2.y) - p1.y;
  const double d2x = double(q2.x) - q1.x, d2y = double(q2.y) - q1.y;
  const double cross = d1x * d2y - d1y * d2x;
  if (std::fabs(cross) < 1e-9) return p2;
  // Here t is the crossing's place along the first offset line. For the lines (0,10)-(100,10) and
  // (90,0)-(90,100) cross is 10000 and t is 0.9, which gives the corner (90,10).
  const double t = ((double(q1.x) - p1.x) * d2y - (double(q1.y) - p1.y) * d2x) / cross;
  return FDMPOINT{static_cast<int32_t>(std::lround(p1.x + t * d1x)),
                  static_cast<int32_t>(std::lround(p1.y + t * d1y))};
}

// The turn between the directions a-b and b-c folded to 0..11520.
int Turn(FDMPOINT a, FDMPOINT b, FDMPOINT c) {
  // Directions 23000 and 100 differ by 22900, which folds to 140. Going straight on gives 0 and
  // turning right back gives 11520.
  int d = std::abs(FdmVectorAngle(&b, &c) - FdmVectorAngle(&a, &b)) % kFullTurn;
  return d > kFullTurn / 2 ? kFullTurn - d : d;
}

// The sign of the cross product tells on which side of a-b the point c lies; 0 means that the
// three are on one line.
int Orientation(FDMPOINT a, FDMPOINT b, FDMPOINT c) {
  const int64_t v = int64_t{b.x - a.x} * (c.y - a.y) - int64_t{b.y - a.y} * (c.x - a.x);
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
// Tests only the box around a and b, so it is an answer only for a point already known to lie on
// their line. SegmentsMeet asks it only after an orientation of 0.
bool OnSegment(FDMPOINT a, FDMPOINT b, FDMPOINT p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}
bool SegmentsMeet(FDMPOINT a, FDMPOINT b, FDMPOINT c, FDMPOINT d) {
  const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
  const int o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
         (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

// The last point must repeat the first exactly. Code that closes a path therefore has to copy the
// first point, since ends that are merely near each other do not count.
bool IsClosed(const Points& p) {
  return p.size() > 2 && p.front().x == p.back().x && p.front().y == p.back().y;
}

// A corner sharper than 20 degrees, or two segments that are not
// neighbours meeting.
bool NeedsOpenForm(const Points& p) {
  const size_t n = p.size();
  const bool closed = IsClosed(p);
  for (size_t i = 1; i + 1 < n; ++i) {
    // Half a turn less the turn is the angle inside the corner. A turn of 11000 leaves 520, below
    // 1280, so that corner is sharp.
    if (kFullTurn / 2 - Turn(p[i - 1], p[i], p[i + 1]) < kSharpCorner) return true;
  }
  // In a closed path the last point repeats p[0], so the segment arriving at the closing corner
  // starts at p[n - 2].
  if (closed && kFullTurn / 2 - Turn(p[n - 2], p[0], p[1]) < kSharpCorner) return true;
  const size_t segments = n - 1;
  for (size_t i = 0; i < segments; ++i) {
    // Starting at i + 2 leaves out the next segment, which shares a point with this one and would
    // always meet it. The first and last segments of a closed path share the closing point and are
    // left out for the same reason.
    for (size_t j = i + 2; j < segments; ++j) {
      if (closed && i == 0 && j == segments - 1) continue;
      if (SegmentsMeet(p[i], p[i + 1], p[j], p[j + 1])) return true;
    }
  }
  return false;
}

// The direction class of a step: eight sectors by the signs of dx and dy;
// a step longer than h on an axis is a class of its own every time.
int StepClass(FDMPOINT from, FDMPOINT to, int h, int index) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  // The index makes two long steps in a row differ, for example 103 and 104, so ThinTrace keeps
  // the point between them even when they run in the same direction.
  if (std::abs(dx) > h || std::abs(dy) > h) return 100 + index;
  return (dx > 0 ? 2 : dx < 0 ? 1 : 0) * 3 + (dy > 0 ? 2 : dy < 0 ? 1 : 0);
}

// A trace's points thinned: a point stays where the direction class
// changes or the walked distance since the last kept point reaches h.
Points ThinTrace(const Points& p, int h) {
  if (p.size() < 3) return p;
  Points kept{p.front()};
  double walked = 0;
  int previous = StepClass(p[0], p[1], h, 0);
  for (size_t i = 1; i < p.size(); ++i) {
    const int cls = StepClass(p[i - 1], p[i], h, static_cast<int>(i));
    // The direction changed at the point before this step, so that point is kept. The distance
    // rule may have kept it already; DropRedundant later removes the repeat.
    if (i > 1 && cls != previous) {
      kept.push_back(p[i - 1]);
      walked = 0;
    }
    walked += Length(p[i - 1], p[i]);
    if (walked >= h && i + 1 < p.size()) {
      kept.push_back(p[i]);
      walked = 0;
    }
    previous = cls;
  }
  const FDMPOINT last = p.back();
  // The trace has to end exactly at its last point. A kept point nearer than h gives way to it,
  // but the first point is never replaced.
  if (kept.size() > 1 && Length(kept.back(), last) < h) {
    kept.back() = last;
  } else {
    kept.push_back(last);
  }
  return kept;
}

// Drops repeated points and points that lie on the line through their
// neighbours (equal to both on one axis, or within 2 units of it).
Points DropRedundant(const Points& p) {
  Points out;
  for (const FDMPOINT& q : p) {
    if (!out.empty() && out.back().x == q.x && out.back().y == q.y) continue;
    out.push_back(q);
  }
  bool changed = true;
  // Each removal gives the points around it new neighbours, so the scan starts again until a pass
  // removes nothing. The first and last points are never candidates, so a closed path stays
  // closed.
  while (changed && out.size() > 2) {
    changed = false;
    for (size_t i = 1; i + 1 < out.size(); ++i) {
      const FDMPOINT a = out[i - 1], b = out[i], c = out[i + 1];
      const bool axis = (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y);
      const double base = Length(a, c);
      const double cross = std::fabs((double(c.x) - a.x) * (double(b.y) - a.y) -
                                     (double(c.y) - a.y) * (double(b.x) - a.x));
      // A negative product means that b lies behind a as seen towards c. Such a point is the tip
      // of a turn back and is not dropped by the distance test.
      const bool between =
          (double(b.x) - a.x) * (double(c.x) - a.x) + (double(b.y) - a.y) * (double(c.y) - a.y) >=
          0;
      // The cross product divided by the base is b's distance from the line a-c. For a (0,0), c
      // (100,0) and b (50,2) it is 200 / 100 = 2, so b goes; at (50,3) it would stay. The check on
      // base avoids dividing by zero when a and c coincide.
      if (axis || (base > 0 && between && cross / base <= kOnLineTolerance)) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  return out;
}

Points RecordPoints(const uint8_t* r) {
  Points points(U16(r, figures::kCountAt));
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = figures::ReadRecordPoint(r + figures::kListPointsAt + 8 * i);
  }
  return points;
}

// What the band's outlines take from the source line.
struct OutlineLook {
  uint8_t plane = 1;
  uint32_t colour = 0;
  uint16_t styleBits = 0;
  std::optional<std::vector<uint8_t>> userStyle;
};

// The plane is passed in because Convert has already set the line's own plane byte to 0. The user
// line style is copied only if its style bit is set, as only then is its offset used.
OutlineLook LookOf(const uint8_t* source, uint8_t plane) {
  OutlineLook look;
  look.plane = plane;
  look.colour = shared::ReadU32LE(source + figures::kColourAt);
  look.styleBits =
      U16(source, figures::kStyleAt) & (figures::kStyleLineMask | figures::kStyleUserLine);
  if (look.styleBits & figures::kStyleUserLine) {
    const uint8_t* at = source + figures::UserLineStyleOffset(source);
    look.userStyle.emplace(at, at + figures::kUserLineStyleBytes);
  }
  return look;
}

// A polyline outline through the points with the look and extra style
// bits (closure); nothing past 700 points.
std::optional<std::vector<uint8_t>> PolylineOutline(const Points& points, const OutlineLook& look,
                                                    uint16_t style) {
  if (points.size() < 2 || points.size() > static_cast<size_t>(kMaxOutlinePoints)) {
    return std::nullopt;
  }
  const size_t userBytes = look.userStyle ? figures::kUserLineStyleBytes : 0;
  // The record is laid out as header, points of 8 bytes each and then the user line style, if
  // there is one. That style is copied to the very end, so the size has to include it from the
  // start.
  std::vector<uint8_t> r(figures::kListPointsAt + 8 * points.size() + userBytes, 0);
  InitFigureRecordHeader(KindCode(FigureKind::Polyline), r.data());
  r[figures::kPlaneAt] = look.plane;
  shared::PutU16LE(r.data() + figures::kStyleAt, static_cast<uint16_t>(look.styleBits | style));
  shared::PutU32LE(r.data() + figures::kColourAt, look.colour);
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + 8 * i, points[i]);
  }
  if (look.userStyle) {
    std::copy(look.userStyle->begin(), look.userStyle->end(),
              r.end() - static_cast<std::ptrdiff_t>(userBytes));
  }
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  return r;
}

// Sums the cross products of successive points, which needs the last point to repeat the first.
// The absolute value makes the result the same for both directions of travel.
double Area(const Points& p) {
  double a = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    a += double(p[i].x) * p[i + 1].y - double(p[i + 1].x) * p[i].y;
  }
  return std::fabs(a) / 2;
}

}  // namespace

// The outlines are complete figure records, and their order matters: BuildFill sets the first as
// the fill's main outline and adds the others to it.
struct COutlineFillCommand::Band {
  std::vector<std::vector<uint8_t>> outlines;
  bool secondStyle = false;
};

namespace {

// The band of a point path: two points a rectangle; a closed path without
// sharp corners or crossings a ring (the larger outline first); otherwise
// one closed outline, in the second fill style when a corner is sharp or
// segments cross. False past 200 points or 700 outline points.
bool BandOfPoints(Points points, const OutlineLook& look, int h, COutlineFillCommand::Band* band) {
  // The points are reduced before they are counted, so a path of more than 200 points still passes
  // if enough of them are redundant. A line whose ends coincide shrinks to one point and is
  // refused.
  points = DropRedundant(points);
  if (points.size() < 2 || points.size() > static_cast<size_t>(kMaxBandPoints)) return false;
  const bool closed = IsClosed(points);
  const bool open = NeedsOpenForm(points);
  if (points.size() == 2) {
    const FDMPOINT p = points[0], q = points[1];
    const FDMPOINT o = Offset(p, q, 1, h);
    // For a line from (0,0) to (100,0) with the offset (0,10), the corners are (0,10), (100,10),
    // (100,-10) and (0,-10), and the first is repeated to close the outline.
    auto outline = PolylineOutline({Add(p, o), Add(q, o), Sub(q, o), Sub(p, o), Add(p, o)}, look,
                                   kClosedPolyline);
    if (!outline) return false;
    band->outlines.push_back(std::move(*outline));
    return true;
  }
  const size_t n = points.size();
  if (closed && !open) {
    Points sides[2];
    for (int s = 0; s < 2; ++s) {
      const int side = s == 0 ? 1 : -1;
      Points& out = sides[s];
      // The first corner is also the closing one, so it is worked out from the last segment and
      // the first. The finished side then repeats it instead of computing it a second time.
      out.push_back(OffsetCorner(points[n - 2], points[0], points[1], side, h));
      for (size_t i = 1; i + 1 < n; ++i) {
        out.push_back(OffsetCorner(points[i - 1], points[i], points[i + 1], side, h));
      }
      out.push_back(out.front());
    }
    // Which side lies outside depends on the direction in which the path was drawn, so the areas
    // decide it rather than the side's sign.
    if (Area(sides[1]) > Area(sides[0])) std::swap(sides[0], sides[1]);
    for (const Points& side : sides) {
      auto outline = PolylineOutline(side, look, kClosedPolyline);
      if (!outline) return false;
      band->outlines.push_back(std::move(*outline));
    }
    return true;
  }
  // One closed outline: side +1 forward, side -1 back, square ends.
  Points out;
  for (int s = 0; s < 2; ++s) {
    const int side = s == 0 ? 1 : -1;
    Points path = points;
    if (s == 1) std::reverse(path.begin(), path.end());
    out.push_back(Add(path[0], Offset(path[0], path[1], side, h)));
    for (size_t i = 1; i + 1 < n; ++i) {
      out.push_back(OffsetCorner(path[i - 1], path[i], path[i + 1], side, h));
    }
    out.push_back(Add(path[n - 1], Offset(path[n - 2], path[n - 1], side, h)));
  }
  out.push_back(out.front());
  auto outline = PolylineOutline(out, look, kClosedPolyline);
  if (!outline) return false;
  band->outlines.push_back(std::move(*outline));
  // An open path without sharp corners or crossings also gets here and leaves the flag false.
  band->secondStyle = open;
  return true;
}

}  // namespace

// The division drops the remainder, so a hatch width of 25 gives 12. Without an input setup the
// half width is 0.
int COutlineFillCommand::HalfWidth() {
  CInputSetup* setup = GetDocument()->GetInputSetup();
  return setup ? setup->m_hatchWidth / 2 : 0;
}

// Judges by the record alone, without converting anything, so a figure that qualifies can still
// fail in Convert. A composite needs at least one child, and a single child of another kind rules
// it out.
bool COutlineFillCommand::Qualifies(const uint8_t* record) const {
  const int kind = KindOf(record);
  if (IsBandKind(kind)) return true;
  if (kind != KindCode(FigureKind::Composite)) return false;
  if (U16(record, figures::kLengthAt) > shared::kMaxSimpleFigureBytes) return false;
  const int sub = CompositeSubKind(record);
  if (sub == kUnitSubKind || sub == kMeasureLineSubKind) return false;
  const uint16_t blocks = U16(record, kCompositeBlockFlagsAt);
  if (blocks >= kMaxBlockFlags || (blocks & kRefusedBlockBits) != 0) return false;
  const int count = ContainerChildCount(record);
  for (int i = 0; i < count; ++i) {
    if (!IsBandKind(KindOf(CompositeChildAt(record, i)))) return false;
  }
  return count > 0;
}

int COutlineFillCommand::CheckTargetsExist() {
  CEditCommand::CheckTargetsExist();
  CSelection* target = GetTarget();
  for (const auto& item : target->Items()) {
    std::vector<uint8_t> record;
    if (command_records::ReadWholeFigure(GetDocument(), target->GetPageSet(), target->GetPage(),
                                         item->GetNumber(), &record) &&
        Qualifies(record.data())) {
      // One fitting figure is enough for the run to start; Execute passes over the others.
      return 1;
    }
  }
  ThrowDocumentError(kNoBandError);
}

bool COutlineFillCommand::SourceLine(const std::vector<uint8_t>& record,
                                     std::vector<uint8_t>* line) {
  if (KindOf(record.data()) != KindCode(FigureKind::Composite)) {
    *line = record;
    return true;
  }
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  // A lone child whose kind code is below the fill's is taken as it is, which keeps a circle or a
  // Bezier in its own form. Other composites must join into exactly one polyline or they are not
  // converted.
  if (ContainerChildCount(record.data()) == 1 &&
      KindOf(CompositeChildAt(record.data(), 0)) < KindCode(FigureKind::Fill)) {
    return CopyContainerChild(store, record.data(), 0, line);
  }
  CCompositeFigure chain;
  chain.SetDocument(document);
  if (!chain.SetRecord(record.data()) ||
      !JoinEngine::JoinChildren(document, &chain, JoinEngine::kMakePolylines, 0, nullptr) ||
      ContainerChildCount(chain.GetRecord()) != 1 ||
      !CopyContainerChild(store, chain.GetRecord(), 0, line) ||
      KindOf(line->data()) != KindCode(FigureKind::Polyline)) {
    return false;
  }
  Points points = RecordPoints(line->data());
  uint16_t style = U16(line->data(), figures::kStyleAt) & ~kClosureMask;
  // Joining can leave the ends a little apart. With ends at (100,50) and (101,48) the differences
  // are 1 and 2, within the tolerance, so the last point is overwritten with the first and the
  // style is set to closed.
  if (points.size() > 2 && std::abs(points.back().x - points.front().x) <= kEndsJoinTolerance &&
      std::abs(points.back().y - points.front().y) <= kEndsJoinTolerance) {
    figures::PutRecordPoint(line->data() + figures::kListPointsAt + 8 * (points.size() - 1),
                            points.front());
    style |= kClosedPolyline;
  }
  shared::PutU16LE(line->data() + figures::kStyleAt, style);
  return true;
}

bool COutlineFillCommand::Convert(const std::vector<uint8_t>& record, Band* band) {
  const int h = HalfWidth();
  std::vector<uint8_t> line;
  if (!SourceLine(record, &line)) return false;
  // The plane comes from the source figure and not from the line taken out of it, so the band of a
  // composite lies on the composite's plane.
  const uint8_t plane = record[figures::kPlaneAt];
  line[figures::kPlaneAt] = 0;
  const OutlineLook look = LookOf(line.data(), plane);
  HFDM store = GetDocument()->GetStore();
  const int kind = KindOf(line.data());
  if (kind == KindCode(FigureKind::Line)) {
    const Points ends{figures::ReadRecordPoint(line.data() + 16),
                      figures::ReadRecordPoint(line.data() + 24)};
    return BandOfPoints(ends, look, h, band);
  }
  if (kind == KindCode(FigureKind::Circle)) {
    const int rx = shared::ReadI16LE(line.data() + 24), ry = shared::ReadI16LE(line.data() + 26);
    // The inner radius has to stay above zero. With h at 10, a radius of 30 gives 40 and 20, while
    // a radius of 10 is refused.
    if (rx <= h || ry <= h) return false;
    const bool full = U16(line.data(), 30) - U16(line.data(), 28) == kFullTurn;
    std::vector<uint8_t> outer(line.begin(), line.end());
    std::vector<uint8_t> inner(line.begin(), line.end());
    for (auto* r : {&outer, &inner}) {
      (*r)[figures::kPlaneAt] = plane;
      shared::PutU16LE(r->data() + figures::kWeightAt, 0);
    }
    shared::PutI16LE(outer.data() + 24, static_cast<int16_t>(rx + h));
    shared::PutI16LE(outer.data() + 26, static_cast<int16_t>(ry + h));
    shared::PutI16LE(inner.data() + 24, static_cast<int16_t>(rx - h));
    shared::PutI16LE(inner.data() + 26, static_cast<int16_t>(ry - h));
    // A whole circle needs no point path: its outlines stay circle records, the larger one first.
    // A part of a circle goes on to be turned into points.
    if (full) {
      band->outlines.push_back(std::move(outer));
      band->outlines.push_back(std::move(inner));
      return true;
    }
    // The point coordinates are read from index 1 on as x and y pairs, so 40 points need 81
    // numbers.
    std::vector<int32_t> outerPoints(1 + 2 * kMaxArcPoints), innerPoints(1 + 2 * kMaxArcPoints);
    const int no =
        FdmGetPolygonPoints(store, outer.data(), outerPoints.data(), kMaxArcPoints, kMaxArcBytes);
    const int ni =
        FdmGetPolygonPoints(store, inner.data(), innerPoints.data(), kMaxArcPoints, kMaxArcBytes);
    if (no < 2 || ni < 2 || no + ni + 1 > kMaxOutlinePoints) return false;
    Points path;
    for (int i = 0; i < no; ++i) path.push_back({outerPoints[1 + 2 * i], outerPoints[2 + 2 * i]});
    // The inner arc is walked backwards so that the outline returns from the end of the outer arc
    // to its start. Walked forwards, the joining lines would run across the band.
    for (int i = ni - 1; i >= 0; --i) {
      path.push_back({innerPoints[1 + 2 * i], innerPoints[2 + 2 * i]});
    }
    path.push_back(path.front());
    auto outline = PolylineOutline(path, look, kArcBandStyle);
    if (!outline) return false;
    band->outlines.push_back(std::move(*outline));
    return true;
  }
  Points points;
  bool trace = false;
  if (kind == KindCode(FigureKind::Bezier)) {
    const int nodes = U16(line.data(), figures::kCountAt);
    if (nodes > kMaxBezierNodes || nodes < 2) return false;
    // Room for 16 points per span and one for the end: 4 nodes give 49 and the 20 allowed give
    // 305. That can exceed the 200 points of a band, so the curve is marked as a trace and
    // thinned.
    const int capacity = (nodes - 1) * kFlattenPerNode + 1;
    std::vector<int32_t> flat(2 * static_cast<size_t>(capacity));
    const int count = FdmPointListInfo(store, line.data(), capacity, flat.data());
    if (count < 2) return false;
    for (int i = 0; i < count; ++i) points.push_back({flat[2 * i], flat[2 * i + 1]});
    trace = true;
  } else if (kind == KindCode(FigureKind::Polyline) || kind == KindCode(FigureKind::FreeCurve)) {
    points = RecordPoints(line.data());
    trace = kind == KindCode(FigureKind::FreeCurve) ||
            (U16(line.data(), figures::kStyleAt) & kClosureMask) == kTracePolyline;
    // A closed polyline may leave its closing segment to the style bits alone. The first point is
    // then appended, because BandOfPoints recognises a closed path by its points and not by its
    // style.
    const uint16_t closure = U16(line.data(), figures::kStyleAt) & kClosureMask;
    if (!trace && closure != 0 && !IsClosed(points) && !points.empty()) {
      points.push_back(points.front());
    }
  } else {
    return false;
  }
  if (trace) points = ThinTrace(points, h);
  return BandOfPoints(points, look, h, band);
}

bool COutlineFillCommand::BuildFill(const Band& band, uint8_t plane, std::vector<uint8_t>* out) {
  std::unique_ptr<CFigureObject> made =
      CreateFigureObject(GetDocument(), KindCode(FigureKind::Fill), 0, 0);
  auto* fill = dynamic_cast<CFillFigure*>(made.get());
  if (!fill || band.outlines.empty() || !fill->SetOutline(band.outlines.front().data())) {
    return false;
  }
  for (size_t i = 1; i < band.outlines.size(); ++i) {
    if (!fill->AddOutline(band.outlines[i].data())) return false;
  }
  uint8_t* r = fill->GetRecord();
  r[figures::kPlaneAt] = plane;
  shared::PutU16LE(r + kFillWordAt, kFillCountWord);
  // Clears the two low bits and sets the lowest, so a value of 3 there becomes 1 and the other
  // flags stay.
  shared::PutU16LE(r + figures::kFillFlagsAt,
                   static_cast<uint16_t>((U16(r, figures::kFillFlagsAt) & ~kFillStyleBits) | 1));
  if (const CInterior* interior = GetDocument()->GetInterior();
      interior && interior->m_interiorType != 0 && !fill->ApplyInterior(*interior)) {
    return false;
  }
  // The pointer is fetched again so that nothing below relies on the one from before
  // ApplyInterior. The second style is added after that call, so the interior cannot overwrite it.
  r = fill->GetRecord();
  if (band.secondStyle) {
    shared::PutU16LE(r + figures::kFillFlagsAt,
                     static_cast<uint16_t>(U16(r, figures::kFillFlagsAt) | figures::kFillStyle2));
  }
  // The record belongs to the fill object, which is destroyed on return, so its bytes are copied
  // out up to the length the record states.
  out->assign(r, r + U16(r, figures::kLengthAt));
  return true;
}

int COutlineFillCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const int page = target->GetPage();
  std::vector<int> numbers;
  // The numbers are copied first because the loop removes and adds items of the target.
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  int converted = 0;
  for (int n : numbers) {
    std::vector<uint8_t> record;
    if (!command_records::ReadWholeFigure(document, target->GetPageSet(), page, n, &record) ||
        !Qualifies(record.data())) {
      continue;
    }
    Band band;
    std::vector<uint8_t> fill;
    if (!Convert(record, &band) || !BuildFill(band, record[figures::kPlaneAt], &fill)) continue;
    // The fill takes the source's number, so the numbers still waiting in the list remain right. A
    // failed rewrite ends the run at once, unlike a failed conversion, which only skips the
    // figure.
    if (!document->RewriteFigure(&document->GetPageSet(), page, n, fill.data())) return 0;
    target->RemoveFigure(n);
    target->AddFigure(n, 0, 1);
    ++converted;
  }
  // The earlier check does not rule this out: a target with only a circle whose radius is no
  // larger than the half width passes it and then converts nothing.
  if (converted == 0) ThrowDocumentError(kNoBandError);
  return 1;
}
