// The cut at intersections of circles, ellipses and arcs, and of Bezier
// curves.
#include <algorithm>
#include <limits>

#include "geometry/AngleGeometry.h"
#include "geometry/EllipseRecord.h"
#include "figures/FigureRecord.h"
#include "geometry/IntersectionCutter.h"
#include "shared/ByteOrder.h"

using shared::FigureKind;

namespace {

using CurveBytes = std::vector<uint8_t>;

// Whether c lies on the way forward from a to b, each taken modulo a turn.
bool ArcCutBetween(int a, int b, int c) {
  a %= shared::kFullTurn;
  b %= shared::kFullTurn;
  c %= shared::kFullTurn;
  return a < b ? (a <= c && c <= b) : (c >= a || c <= b);
}

// A copy of an ellipse record spanning from to to (the slant removed), its
// angles tidied.
CurveBytes ArcCutPiece(const CurveBytes& ellipse, int from, int to) {
  CurveBytes piece = ellipse;
  shared::PutU16LE(piece.data() + figures::kArcStartAt, static_cast<uint16_t>(from));
  shared::PutU16LE(piece.data() + figures::kArcEndAt, static_cast<uint16_t>(to));
  FigureSplitter::NormalizeArcRecord(piece.data());
  return piece;
}

int CurveCutCount(const CurveBytes& curve) {
  return shared::ReadU16LE(curve.data() + figures::kCountAt);
}

// The 1/65536 parameter as the splitter's re-start takes it: a segment's end
// is 0xFFFF.
int CurveCutRestartParameter(int parameter) {
  return parameter == kBezierParameterOne ? FigureSplitter::kSegmentEndParameter : parameter;
}

}  // namespace

bool IntersectionCutter::CutArc(const uint8_t* record, FDMPOINT point,
                                const std::vector<int>& indices, Pieces* pieces) {
  const uint32_t size = figures::RecordByteSize(Store(), record);
  if (size == 0) return false;
  const CurveBytes ellipse(record, record + size);
  const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
  const FDMPOINT centre{e.cx, e.cy};
  const bool whole = e.end - e.start == shared::kFullTurn;
  // The angle from the centre with the slant removed, raised to the arc's
  // start.
  auto onArc = [&](FDMPOINT p) {
    const int angle = VectorAngle(centre, p);
    int a = angle - e.slant;
    if (angle < e.slant) a += shared::kFullTurn;
    while (a < e.start) a += shared::kFullTurn;
    return a;
  };
  const int clicked = onArc(point);
  Bound before{std::numeric_limits<int32_t>::min() + 1};
  Bound after{std::numeric_limits<int32_t>::max()};
  PointList found;
  const bool read = ForEachCuttingFigure(record, indices, [&](const uint8_t* figure, int index) {
    CrossingsWith(record, figure, index, FigureIntersector::kAllCrossings, &found);
    for (FDMPOINT x : found) {
      const int f = onArc(x);
      // The search takes crossings a little beyond an arc's ends; they cut
      // nothing.
      if (!whole && f > e.end) continue;
      if (whole) {
        // Round a whole ellipse the nearest crossings behind and ahead of the
        // click are found going round.
        if (f % shared::kFullTurn == clicked % shared::kFullTurn) continue;
        const int wrapped = f % shared::kFullTurn;
        if (!before.set || ArcCutBetween(before.parameter, clicked, wrapped)) {
          before = {wrapped, x, true};
        }
        if (!after.set || ArcCutBetween(clicked, after.parameter, wrapped)) {
          after = {wrapped, x, true};
        }
      } else if (f < clicked && f > before.parameter) {
        before = {f, x, true};
      } else if (f > clicked && f < after.parameter) {
        after = {f, x, true};
      }
    }
  });
  if (!read) return false;
  pieces->clicked = ellipse;
  pieces->rest.clear();
  if (whole) {
    if (!before.set || !after.set || before.parameter == after.parameter) return true;
    const int c = std::min(before.parameter, after.parameter);
    const int d = std::max(before.parameter, after.parameter);
    const int t = clicked % shared::kFullTurn;
    const bool inside = c <= t && t <= d;
    pieces->clicked =
        inside ? ArcCutPiece(ellipse, c, d) : ArcCutPiece(ellipse, d, c + shared::kFullTurn);
    pieces->rest.push_back(inside ? ArcCutPiece(ellipse, d, c + shared::kFullTurn)
                                  : ArcCutPiece(ellipse, c, d));
    return true;
  }
  auto addRest = [&](int from, int to) {
    if (from != to) pieces->rest.push_back(ArcCutPiece(ellipse, from, to));
  };
  if (before.set && after.set) {
    pieces->clicked = ArcCutPiece(ellipse, before.parameter, after.parameter);
    addRest(e.start, before.parameter);
    addRest(after.parameter, e.end);
  } else if (before.set || after.set) {
    const int x = before.set ? before.parameter : after.parameter;
    if (x == e.start || x == e.end) return true;
    const bool clickFirst = clicked < x;
    pieces->clicked =
        clickFirst ? ArcCutPiece(ellipse, e.start, x) : ArcCutPiece(ellipse, x, e.end);
    pieces->rest.push_back(clickFirst ? ArcCutPiece(ellipse, x, e.end)
                                      : ArcCutPiece(ellipse, e.start, x));
  }
  return true;
}

bool IntersectionCutter::CutBezier(const uint8_t* record, FDMPOINT point,
                                   const std::vector<int>& indices, Pieces* pieces) {
  const uint32_t size = figures::RecordByteSize(Store(), record);
  if (size == 0) return false;
  const CurveBytes curve(record, record + size);
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  const bool closed = (style & figures::kBezierClosed) != 0;
  const int segment = intersector_.NearestBezierSegment(record, point);
  if (segment == 0) return false;
  const int parameter = FigureIntersector::NearestBezierParameter(record, segment, point);

  // The working curve, the click's position on it and the parts of it on
  // either side of the click: a closed curve is re-started at the click
  // and searched whole both ways round.
  CurveBytes work = curve;
  CurvePosition click{segment, parameter};
  CurveBytes ahead, behind;
  bool hasAhead = true, hasBehind = true;
  if (closed) {
    BezierCurve restarted;
    FigureSplitter::SplitBezierAtParameter(BezierCurve::Read(record), &restarted, point, segment,
                                           CurveCutRestartParameter(parameter), false);
    restarted.SetStyle(static_cast<uint16_t>(restarted.Style() & ~figures::kBezierClosed));
    if (!restarted.Write(Store(), &work)) return false;
    click = {1, 0};
    ahead = behind = work;
  } else {
    ahead = behind = work;
    hasAhead = intersector_.SplitBezierAt(&ahead, point, segment, parameter, true, false) != 0;
    hasBehind = intersector_.SplitBezierAt(&behind, point, segment, parameter, false, false) != 0;
  }
  if (hasBehind) FigureIntersector::ReverseBezier(behind.data());
  const CurvePosition start{1, 0};
  const CurvePosition end{CurveCutCount(work) - 1, kBezierParameterOne};
  auto locate = [&](const CurveBytes& on, FDMPOINT x) {
    const int s = intersector_.NearestBezierSegment(on.data(), x);
    return CurvePosition{s, s ? FigureIntersector::NearestBezierParameter(on.data(), s, x) : 0};
  };

  CurveBound before, after;
  PointList found;
  const bool read = ForEachCuttingFigure(record, indices, [&](const uint8_t* figure, int index) {
    // A container answers each child's crossings; the nearest of all of
    // them along the part is its first.
    const FigureKind kind = figures::RecordKindOf(figure);
    const int mode = kind == FigureKind::Composite || kind == FigureKind::Fill
                         ? FigureIntersector::kAllCrossings
                         : FigureIntersector::kFirstCrossing;
    for (const bool isAhead : {true, false}) {
      if (!(isAhead ? hasAhead : hasBehind)) continue;
      CrossingsWith((isAhead ? ahead : behind).data(), figure, index, mode, &found);
      for (FDMPOINT x : found) {
        const CurvePosition at = locate(work, x);
        if (at.segment == 0) continue;
        const bool valid = closed ? (start < at && at < end) : (isAhead ? click < at : at < click);
        if (!valid) continue;
        if (isAhead && (!after.set || at < after.position)) after = {at, x, true};
        if (!isAhead && (!before.set || before.position < at)) before = {at, x, true};
      }
    }
  });
  if (!read) return false;
  // A crossing on the curve's own ends cuts nothing.
  if (before.set && before.position == start) before.set = false;
  if (after.set && after.position == end) after.set = false;

  pieces->clicked = curve;
  pieces->rest.clear();
  if (!before.set && !after.set) return true;
  if (closed && (!before.set || !after.set || before.position == after.position)) return true;
  // Cuts a curve at a crossing, located anew on that curve.
  auto cut = [&](CurveBytes piece, const CurveBound& at, bool keepSecond, CurveBytes* out) {
    const CurvePosition p = locate(piece, at.point);
    if (p.segment == 0 ||
        !intersector_.SplitBezierAt(&piece, at.point, p.segment, p.parameter, keepSecond, true)) {
      return false;
    }
    *out = std::move(piece);
    return true;
  };
  CurveBytes first, second;
  if (closed) {
    // The clicked piece runs from the crossing behind the click round
    // through it to the crossing ahead; the rest between the two.
    BezierCurve fromBefore;
    FigureSplitter::SplitBezierAtParameter(
        BezierCurve::Read(work.data()), &fromBefore, before.point, before.position.segment,
        CurveCutRestartParameter(before.position.parameter), true);
    CurveBytes restarted;
    if (!fromBefore.Write(Store(), &restarted)) return false;
    if (!cut(restarted, after, false, &pieces->clicked)) return false;
    if (!cut(work, after, true, &first) || !cut(first, before, false, &second)) return false;
    pieces->rest.push_back(std::move(second));
    return true;
  }
  if (before.set && after.set) {
    if (!cut(work, after, false, &first) || !cut(first, before, true, &pieces->clicked)) {
      return false;
    }
    if (!cut(work, before, false, &first) || !cut(work, after, true, &second)) return false;
    pieces->rest.push_back(std::move(first));
    pieces->rest.push_back(std::move(second));
    return true;
  }
  const CurveBound& at = after.set ? after : before;
  if (!cut(work, at, false, &first) || !cut(work, at, true, &second)) return false;
  pieces->clicked = std::move(after.set ? first : second);
  pieces->rest.push_back(std::move(after.set ? second : first));
  return true;
}
