// The figure intersector's dispatch by kind pair, the polyline and ellipse
// searches, the search over a container's children and the nearest
// crossing. The Bezier searches and operations are in
// FigureIntersectorBezier.cpp.
#include "geometry/FigureIntersector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/AngleGeometry.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "geometry/LineGeometry.h"
#include "geometry/NumberText.h"
#include "shared/ByteOrder.h"

using shared::FigureKind;

namespace {

// Record angles count 1/64 degree, so a quarter turn is 90 * 64 = 5760. Dividing by this constant
// gives the whole degrees that the searches work in.
constexpr int kIntersectorAnglesPerDegree = 64;
// The nearest-crossing search of two whole circles or ellipses: windows of
// 10 degrees on either side of the reference angle, at most 10 of them;
// refinement from 1 degree down to 0.01.
constexpr double kIntersectorWindow = 0.17453292519943295;
constexpr int kIntersectorWindowPairs = 10;
constexpr double kIntersectorFirstStep = geometry::kRadiansPerDegree;
// The steps run 1, 0.1 and 0.01 degree. The sign change met at the last of them ends the search
// instead of narrowing it again.
constexpr int kIntersectorRefinements = 2;
constexpr double kIntersectorFlatValue = 0.0001;
// A backstop for the refinement loop. Crossing one 10 degree window takes about ten samples at
// each of the three step sizes, far below this bound.
constexpr int kIntersectorMaxSamples = 1000;
// The sampled search: 36 steps over the arc, refined three times by 10.
constexpr int kIntersectorCoarseSteps = 36;
constexpr int kIntersectorSampleRefinements = 3;
constexpr double kIntersectorRefineDivisor = 10;
constexpr double kIntersectorOnCurveValue = 0.0001;

enum class IntersectorShape { kNone, kLine, kEllipse, kPolyline, kBezier };

// Groups record kinds by the search that handles them. Free curves share the polyline search
// because both are read as a point list, and any kind without a search becomes kNone, which
// Intersect answers with 0.
IntersectorShape IntersectorShapeOf(const uint8_t* record) {
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Line:
      return IntersectorShape::kLine;
    case FigureKind::Circle:
      return IntersectorShape::kEllipse;
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
      return IntersectorShape::kPolyline;
    case FigureKind::Bezier:
      return IntersectorShape::kBezier;
    default:
      return IntersectorShape::kNone;
  }
}

// The raw kind number, used by Intersect to put a pair in ascending order so that each mixed
// pairing is written out only once.
int IntersectorKindCode(const uint8_t* record) {
  return shared::ReadU16LE(record + figures::kKindWordAt) & shared::kFigureKindMask;
}

// A line as its two end points, a polyline or free curve as its points.
PointList IntersectorPointsOf(const uint8_t* record) {
  if (IntersectorShapeOf(record) == IntersectorShape::kLine) {
    return {figures::ReadRecordPoint(record + figures::kLineFirstAt),
            figures::ReadRecordPoint(record + figures::kLineSecondAt)};
  }
  // The count is an unsigned 16-bit field. A count of 0 or 1 gives a list without segments, which
  // the callers' loops pass over.
  const int n = shared::ReadU16LE(record + figures::kCountAt);
  PointList points(n);
  for (int i = 0; i < n; ++i) {
    points[i] =
        figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i);
  }
  return points;
}

bool IntersectorWholeEllipse(const geometry::EllipseFields& e) {
  return e.start == 0 && e.end == figures::kFullArc;
}

// Zero counts as positive: -1 to 0 is a change and 0 to 1 is not, so a value landing exactly on
// the curve is paired with its negative neighbour only.
bool IntersectorSignChanges(double a, double b) { return (a < 0) != (b < 0); }

FDMPOINT IntersectorRounded(double x, double y) {
  return {geometry::SaturatedInt32(geometry::RoundHalfAway(x)),
          geometry::SaturatedInt32(geometry::RoundHalfAway(y))};
}

// The eccentric angle of point on an ellipse of radii rx and ry, in
// [0, 2 pi).
double IntersectorReferenceAngle(FDMPOINT point, double rx, double ry) {
  const double x = point.x, y = point.y;
  // Points on an axis are settled first because x is a divisor below. The unset reference point
  // (0, 0) also ends here and gives angle 0.
  if (y == 0) return x < 0 ? geometry::kPi : 0;
  if (x == 0) return y > 0 ? geometry::kPi / 2 : 3 * geometry::kPi / 2;
  // Dividing by the radii turns the direction into the eccentric angle. The arctangent covers only
  // the right half plane, so the other quadrants are shifted: for (-10, 10) with radii 20 and 10
  // it is atan(-2) = -1.107, and adding pi gives 2.034.
  double angle = std::atan((y / ry) / (x / rx));
  if (x < 0) {
    angle += geometry::kPi;
  } else if (y < 0) {
    angle += 2 * geometry::kPi;
  }
  return angle;
}

// The children of a composite, or the outlines of a fill.
int IntersectorChildCount(const uint8_t* parent) {
  const bool fill = figures::RecordKindOf(parent) == FigureKind::Fill;
  return shared::ReadU16LE(parent +
                           (fill ? figures::kFillOutlineCountAt : figures::kCompositeCountAt));
}

const uint8_t* IntersectorChildAt(const uint8_t* parent, int i) {
  if (figures::RecordKindOf(parent) == FigureKind::Fill) {
    // A fill's table holds 16-bit offsets counted from the start of the fill record itself.
    return parent + shared::ReadU16LE(parent + figures::kFillTableAt + 2 * i);
  }
  return CompositeChildAt(parent, i);
}

void IntersectorDropRepeats(PointList* list) {
  if (list->empty()) return;
  // The helper answers the index of the last point kept, not a count, hence the + 1 in the resize.
  // An empty list has no such index and is turned away above.
  const int last = RemoveRepeatedPointsInArray(static_cast<int>(list->size()), list->data());
  list->resize(last + 1);
}

}  // namespace

int32_t LerpFixed(int32_t a, int32_t b, int32_t t) {
  // For a = 0, b = -3 and t = 32768 the product is -98304, and dividing by 65536 gives -1, not -2.
  return static_cast<int32_t>(a + (int64_t{b} - a) * t / kBezierParameterOne);
}

bool FigureIntersector::Append(PointList* list, FDMPOINT point) const {
  // Repeats are removed only when the list is full, so the common append stays cheap. On false the
  // point has not been added and the list still holds limit_ points.
  if (static_cast<int>(list->size()) >= limit_) {
    IntersectorDropRepeats(list);
    if (static_cast<int>(list->size()) >= limit_) return false;
  }
  list->push_back(point);
  return true;
}

int FigureIntersector::Intersect(const uint8_t* a, const uint8_t* b, PointList* out, int mode,
                                 const FDMRECT* clip) {
  if (!out) return 0;
  out->clear();
  if (!a || !b) return 0;
  // After the swap a has the lower kind number, which is why the cases below cover one order only.
  // The roles may therefore differ from the caller's, and polyline results follow the segments of
  // the lower kind.
  if (IntersectorKindCode(b) < IntersectorKindCode(a)) std::swap(a, b);
  const IntersectorShape sa = IntersectorShapeOf(a), sb = IntersectorShapeOf(b);
  switch (sa) {
    case IntersectorShape::kLine:
      switch (sb) {
        case IntersectorShape::kLine:
          // Two single lines need just one segment test, so the clip is not applied and a crossing
          // outside it is still reported.
          return IntersectPolylines(IntersectorPointsOf(a), IntersectorPointsOf(b), out, nullptr);
        case IntersectorShape::kEllipse:
          return IntersectPolylineEllipse(IntersectorPointsOf(a), b, out);
        case IntersectorShape::kPolyline:
          return IntersectPolylines(IntersectorPointsOf(a), IntersectorPointsOf(b), out, clip);
        case IntersectorShape::kBezier:
          return IntersectBezierPolyline(b, IntersectorPointsOf(a), out, mode, clip);
        default:
          return 0;
      }
    case IntersectorShape::kEllipse:
      switch (sb) {
        case IntersectorShape::kEllipse:
          return IntersectEllipses(a, b, out, mode);
        case IntersectorShape::kPolyline:
          return IntersectPolylineEllipse(IntersectorPointsOf(b), a, out);
        case IntersectorShape::kBezier:
          return IntersectBezierEllipse(b, a, out, mode, clip);
        default:
          return 0;
      }
    case IntersectorShape::kPolyline:
      if (sb == IntersectorShape::kPolyline)
        return IntersectPolylines(IntersectorPointsOf(a), IntersectorPointsOf(b), out, clip);
      if (sb == IntersectorShape::kBezier)
        return IntersectBezierPolyline(b, IntersectorPointsOf(a), out, mode, clip);
      return 0;
    case IntersectorShape::kBezier:
      return sb == IntersectorShape::kBezier ? IntersectBeziers(a, b, out, mode, clip) : 0;
    default:
      return 0;
  }
}

int FigureIntersector::IntersectPolylines(const PointList& a, const PointList& b, PointList* out,
                                          const FDMRECT* clip) {
  // Writing i + 1 < size() keeps an empty list from wrapping the unsigned size below zero.
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    // Only the segments of a are tested against the clip, by their boxes. A crossing that is
    // reported can therefore still lie outside the clip rectangle.
    if (clip && !SegmentMeetsClip(a[i], a[i + 1], clip)) continue;
    for (size_t j = 0; j + 1 < b.size(); ++j) {
      FDMPOINT crossing{};
      if (!SegmentIntersection(&crossing, a[i], a[i + 1], b[j], b[j + 1])) continue;
      if (!Append(out, crossing)) return Overflow();
    }
  }
  // A crossing at a vertex shared by two segments is found once for each of them. The count is
  // taken after such repeats are gone.
  IntersectorDropRepeats(out);
  return static_cast<int>(out->size());
}

int FigureIntersector::IntersectPolylineEllipse(const PointList& list, const uint8_t* ellipse,
                                                PointList* out) {
  const geometry::EllipseFields e = geometry::ReadEllipseFields(ellipse);
  if (e.rx == 0 || e.ry == 0) return static_cast<int>(out->size());
  // The ellipse turns in whole degrees, and only from one degree on.
  const bool turned = e.slant >= kIntersectorAnglesPerDegree;
  // The division drops the fraction: a slant of 100 turns the ellipse by 1 degree, not 1.56. The
  // arc's start and end are cut the same way.
  const double degrees = e.slant / kIntersectorAnglesPerDegree;
  const double start = e.start / kIntersectorAnglesPerDegree;
  const double end = e.end / kIntersectorAnglesPerDegree;
  // Moves a point into the frame where the ellipse is centred and unturned: first the centre is
  // subtracted, then the slant is undone. The way back below must run in the opposite order.
  // Coordinates become double before the subtraction, so distant points do not overflow.
  auto toFrame = [&](FDMPOINT p) {
    DPoint v{double(p.x), double(p.y)};
    if (e.cx != 0 || e.cy != 0) v = {v.x - e.cx, v.y - e.cy};
    if (turned) RotateDegrees(&v.x, &v.y, -degrees);
    return v;
  };
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const DPoint p = toFrame(list[i]), q = toFrame(list[i + 1]);
    // A cheap rejection that spares the arc solution for segments well away from the ellipse.
    if (!SegmentBoxMeetsEllipseBox(p.x, p.y, q.x, q.y, e.rx, e.ry)) continue;
    // A straight segment meets an ellipse in at most two points, so two slots are enough.
    DPoint found[2]{};
    const int count = IntersectSegmentWithArc(e.rx, e.ry, p, q, start, end, found);
    for (int k = 0; k < count; ++k) {
      DPoint c = found[k];
      if (turned) RotateDegrees(&c.x, &c.y, degrees);
      const FDMPOINT point{geometry::SaturatedInt32(c.x + e.cx),
                           geometry::SaturatedInt32(c.y + e.cy)};
      if (!Append(out, point)) return Overflow();
    }
  }
  IntersectorDropRepeats(out);
  return static_cast<int>(out->size());
}

int FigureIntersector::IntersectEllipses(const uint8_t* first, const uint8_t* second,
                                         PointList* out, int mode) {
  if (!EllipsesMayIntersect(first, second)) return 0;
  const geometry::EllipseFields a = geometry::ReadEllipseFields(first);
  const geometry::EllipseFields b = geometry::ReadEllipseFields(second);
  // The nearest-crossing search uses an equation for axes parallel to the coordinates and ignores
  // arc limits, so it takes only whole, unturned ellipses. Other pairs are sampled even in
  // first-crossing mode and may then give several points.
  if (mode == kFirstCrossing && IntersectorWholeEllipse(a) && IntersectorWholeEllipse(b) &&
      a.slant == 0 && b.slant == 0) {
    return FindNearestEllipseCrossing(first, second, out);
  }
  return SampleEllipseCrossings(first, second, out);
}

// The second ellipse by its implicit equation, the first walked by its
// eccentric angle from the reference angle outwards.
int FigureIntersector::FindNearestEllipseCrossing(const uint8_t* first, const uint8_t* second,
                                                  PointList* out) {
  const geometry::EllipseFields sampled = geometry::ReadEllipseFields(first);
  const geometry::EllipseFields fixed = geometry::ReadEllipseFields(second);
  const double rx1 = fixed.rx, ry1 = fixed.ry, rx2 = sampled.rx, ry2 = sampled.ry;
  const double dx = double(sampled.cx) - fixed.cx, dy = double(sampled.cy) - fixed.cy;
  auto offset = [&](double theta) {
    return DPoint{dx + rx2 * std::cos(theta), dy + ry2 * std::sin(theta)};
  };
  // Negative inside the fixed ellipse, zero on it and positive outside. With radii 2 and 1 the
  // centre gives -4, the point (2, 0) gives 4 - 4 = 0 and (4, 0) gives 16 - 4 = 12.
  auto value = [&](double theta) {
    const DPoint p = offset(theta);
    return p.x * p.x * ry1 * ry1 + p.y * p.y * rx1 * rx1 - rx1 * rx1 * ry1 * ry1;
  };
  // The reference point is used as an offset from the sampled ellipse's centre; no centre is
  // subtracted from it.
  const double reference = IntersectorReferenceAngle(referencePoint_, rx2, ry2);
  bool bracketed = false;
  double theta = 0;
  // Windows alternate outwards: 0 to 10 degrees above the reference, 10 to 0 below, 10 to 20
  // above, and so on. The first window with a sign change wins, the upper one on a tie. theta is
  // its lower end in both cases, so the refinement can always walk upwards.
  for (int k = 0; k < kIntersectorWindowPairs && !bracketed; ++k) {
    const double upper = reference + k * kIntersectorWindow;
    const double lower = reference - (k + 1) * kIntersectorWindow;
    if (IntersectorSignChanges(value(upper), value(upper + kIntersectorWindow))) {
      theta = upper;
      bracketed = true;
    } else if (IntersectorSignChanges(value(lower), value(lower + kIntersectorWindow))) {
      theta = lower;
      bracketed = true;
    }
  }
  if (!bracketed) return 0;
  double step = kIntersectorFirstStep;
  double previous = value(theta);
  int refinements = 0;
  for (int sample = 0; sample < kIntersectorMaxSamples; ++sample) {
    const double next = value(theta + step);
    if (std::fabs(next - previous) < kIntersectorFlatValue) break;
    // On a sign change theta stays before the crossing and only the step shrinks. A crossing 3.475
    // degrees into the window is approached as 3, then 3.4, then 3.47, where the next change stops
    // the loop.
    if (IntersectorSignChanges(previous, next)) {
      if (refinements == kIntersectorRefinements) break;
      step /= kIntersectorRefineDivisor;
      ++refinements;
      continue;
    }
    theta += step;
    previous = next;
  }
  const DPoint p = offset(theta);
  if (limit_ < 1) return Overflow();
  out->push_back(IntersectorRounded(fixed.cx + p.x, fixed.cy + p.y));
  return static_cast<int>(out->size());
}

// The smaller ellipse is walked in 36 steps over its arc; a sign change of
// the larger one's equation is narrowed by steps ten times smaller, three
// times over.
int FigureIntersector::SampleEllipseCrossings(const uint8_t* first, const uint8_t* second,
                                              PointList* out) {
  const geometry::EllipseFields a = geometry::ReadEllipseFields(first);
  const geometry::EllipseFields b = geometry::ReadEllipseFields(second);
  // Angles are cut to whole degrees below, so an arc shorter than one degree could leave nothing
  // to walk.
  if (a.end - a.start < kIntersectorAnglesPerDegree ||
      b.end - b.start < kIntersectorAnglesPerDegree)
    return 0;
  const bool firstLarger = a.rx + a.ry > b.rx + b.ry;
  const uint8_t* largeRecord = firstLarger ? first : second;
  const geometry::EllipseFields& large = firstLarger ? a : b;
  const geometry::EllipseFields& small = firstLarger ? b : a;
  double conic[6];
  EllipseConic(largeRecord, conic);
  // x and y are taken from the larger ellipse's centre, where its equation has no linear terms;
  // conic[3] and conic[4] are therefore left out.
  auto value = [&](double x, double y) {
    return conic[0] * x * x + conic[1] * x * y + conic[2] * y * y + conic[5];
  };
  const int smallTurn = small.slant / kIntersectorAnglesPerDegree;
  auto pointAt = [&](double theta) {
    double x = small.rx * std::cos(theta), y = small.ry * std::sin(theta);
    RotateDegrees(&x, &y, smallTurn);
    return DPoint{small.cx + x, small.cy + y};
  };
  const int startDegrees = small.start / kIntersectorAnglesPerDegree;
  const int endDegrees = small.end / kIntersectorAnglesPerDegree;
  const double end = endDegrees * geometry::kRadiansPerDegree;
  // A full turn is walked in steps of 10 degrees, a quarter arc in steps of 2.5.
  const double coarse =
      (endDegrees - startDegrees) * geometry::kRadiansPerDegree / kIntersectorCoarseSteps;
  double theta = startDegrees * geometry::kRadiansPerDegree;
  double step = coarse;
  // Zero means no earlier sample: the product with it is never negative, so the first sample
  // cannot count as a sign change.
  double previous = 0;
  int refinements = 0;
  while (theta < end) {
    const DPoint p = pointAt(theta);
    const double v = value(p.x - large.cx, p.y - large.cy);
    bool crossing = std::fabs(v) <= kIntersectorOnCurveValue;
    if (!crossing && v * previous < 0) {
      if (refinements < kIntersectorSampleRefinements) {
        // Goes back to the last sample before the change, whose value is still in previous, and
        // advances more finely. On a full turn a crossing at 23.456 degrees shows at 30, then at
        // 24, 23.5 and 23.46, and the last is taken as the crossing.
        theta -= step;
        step /= kIntersectorRefineDivisor;
        ++refinements;
        theta += step;
        continue;
      }
      crossing = true;
    }
    if (!crossing) {
      previous = v;
      theta += step;
      continue;
    }
    // The equation holds for the whole larger ellipse, so a crossing must also lie on its arc. The
    // smaller arc needs no such test because the walk stays within it.
    if (PointOnArc(p.x - large.cx, p.y - large.cy, largeRecord)) {
      if (static_cast<int>(out->size()) >= limit_) return Overflow();
      out->push_back(IntersectorRounded(p.x, p.y));
    }
    step = coarse;
    refinements = 0;
    // Forgets the sign from before the crossing; otherwise the next sample, on the other side,
    // would report the same crossing again.
    previous = 0;
    theta += step;
  }
  return static_cast<int>(out->size());
}

int FigureIntersector::IntersectWithChildren(const uint8_t* parent, const uint8_t* b,
                                             PointList* out, int mode) {
  if (!out) return 0;
  out->clear();
  if (!parent || !b) return 0;
  const FigureKind kind = figures::RecordKindOf(parent);
  if (kind != FigureKind::Composite && kind != FigureKind::Fill) return 0;
  LimitScope scope(&limit_);
  const int limit = scope.saved();
  PointList found;
  for (int i = 0; i < IntersectorChildCount(parent); ++i) {
    if (i == skipChild_) continue;
    // With a limit of 20 and 7 points found, the next child may add 13. The original limit is kept
    // in a local because limit_ itself changes on every pass.
    const int room = limit - static_cast<int>(out->size());
    if (room <= 0) return limit + 1;
    limit_ = static_cast<int16_t>(room);
    // Intersect empties found on each call. A child that is itself a composite or fill has no
    // search there and adds nothing.
    const int got = Intersect(IntersectorChildAt(parent, i), b, &found, mode);
    // The points are added before the overflow test, so the list is filled up to the limit even
    // when limit + 1 is answered.
    out->insert(out->end(), found.begin(), found.end());
    if (got > room) return limit + 1;
  }
  return static_cast<int>(out->size());
}

int FigureIntersector::FindIntersectionNear(const uint8_t* a, const uint8_t* b, FDMPOINT point,
                                            PointList* list, const FDMRECT* clip) {
  if (!a || !b || !list) return 0;
  PointList candidates;
  if (figures::RecordKindOf(a) == FigureKind::Bezier) {
    const int segment = NearestBezierSegment(a, point);
    if (segment == 0) return 0;
    const int t = NearestBezierParameter(a, segment, point);
    const uint8_t* end = a + shared::ReadU16LE(a + figures::kLengthAt);
    PointList found;
    // The part before the point, turned to start at it, then the part after
    // it: the first crossing of each lies nearest the point along the curve.
    for (const bool keepSecond : {false, true}) {
      // Each side starts from a fresh copy, because splitting and reversing change the record in
      // place.
      std::vector<uint8_t> part(a, end);
      if (!SplitBezierAt(&part, point, segment, t, keepSecond, false)) continue;
      if (!keepSecond) ReverseBezier(part.data());
      Intersect(part.data(), b, &found, kFirstCrossing, clip);
      if (!found.empty()) candidates.push_back(found.front());
    }
  } else {
    Intersect(a, b, &candidates, kAllCrossings, clip);
  }
  // Needs a non-empty list, since it dereferences the minimum; both uses below check the size
  // first. On equal distances the earlier point wins.
  auto nearest = [point](const PointList& points) {
    return *std::min_element(points.begin(), points.end(), [point](FDMPOINT p, FDMPOINT q) {
      return SquaredDistance(p, point) < SquaredDistance(q, point);
    });
  };
  if (!candidates.empty()) list->push_back(nearest(candidates));
  // Points from earlier calls compete with the new one, so a caller can pass the same list for
  // several figures and end with the nearest of all.
  if (list->size() > 1) *list = {nearest(*list)};
  // This is 1 even when nothing crossed; the list tells whether there is a point.
  return 1;
}

bool FigureIntersector::IsSameRecord(const uint8_t* a, const uint8_t* b) const {
  if (!a || !b) return false;
  const uint32_t size = figures::RecordByteSize(store_, b);
  // The sizes are compared first so that the byte comparison stays within both records. A size of
  // 0 never counts as equal.
  return size != 0 && figures::RecordByteSize(store_, a) == size && std::memcmp(a, b, size) == 0;
}

bool FigureIntersector::BoxesOverlap(const FDMRECT& a, const FDMRECT& b) {
  // The leading :: is needed because the member of the same name hides the free function.
  return ::BoxesOverlap({a.left, a.top}, {a.right, a.bottom}, {b.left, b.top}, {b.right, b.bottom});
}

bool FigureIntersector::BoxMeetsClip(const FDMRECT& box, const FDMRECT* clip) {
  return !clip || BoxesOverlap(box, *clip);
}

bool FigureIntersector::SegmentMeetsClip(FDMPOINT p, FDMPOINT q, const FDMRECT* clip) {
  return !clip || ::BoxesOverlap(p, q, {clip->left, clip->top}, {clip->right, clip->bottom});
}

bool FigureIntersector::SegmentBoxMeetsEllipseBox(double px, double py, double qx, double qy,
                                                  double rx, double ry) {
  // Equality passes, so a segment that only touches the ellipse's extreme point still reaches the
  // exact test.
  return std::max(px, qx) >= -rx && std::min(px, qx) <= rx && std::max(py, qy) >= -ry &&
         std::min(py, qy) <= ry;
}
