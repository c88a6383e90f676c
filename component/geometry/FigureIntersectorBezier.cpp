// The figure intersector's Bezier searches (a curve against a curve, a
// point list or an ellipse) and the operations on Bezier records around a
// crossing: nearest segment and parameter, evaluation, splitting,
// reversing and packing vertex types.
#include <algorithm>
#include <cstring>
#include <limits>

#include "geometry/EllipseGeometry.h"
#include "geometry/FigureIntersector.h"
#include "figures/FigureRecord.h"
#include "geometry/LineGeometry.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace {

constexpr int kIntersectorNearestSegmentPoints = 20;
constexpr int kIntersectorCoarseSamples = 16;
constexpr int kIntersectorFineSteps = 256;
// One fine step in parameter units, so a fine index becomes a parameter by one multiplication.
// kBezierParameterOne has to stay a multiple of 256, or index 256 would land short of the end of
// the segment.
constexpr int kIntersectorFineToParameter = kBezierParameterOne / kIntersectorFineSteps;
constexpr int kIntersectorPointsAt = figures::kListPointsAt;
// The two handle offsets of one segment.
constexpr int kIntersectorHandleBlockBytes = 16;
// The anchors and handles of a one-segment record, compared to tell equal
// segments apart.
constexpr size_t kIntersectorSegmentPointBytes = 32;
// The type fields of the style word are two bits wide: bits 8 and 9 hold the first type, 10 and 11
// the last, 12 and 13 the interior one.
constexpr uint16_t kPackFirstTypeBits = 0x0300;
constexpr uint16_t kPackLastTypeBits = 0x0C00;
constexpr uint16_t kPackInteriorTypeBits = 0x3000;
constexpr uint8_t kPackTypeMask = 0x03;
constexpr uint8_t kPackFoldableTypes = 16;
constexpr uint8_t kPackShortCurveInteriorType = 2;
constexpr int kPackMinInteriorAnchors = 3;

int IntersectorAnchorCount(const uint8_t* bezier) {
  return shared::ReadU16LE(bezier + figures::kCountAt);
}

FDMPOINT IntersectorAnchorOf(const uint8_t* bezier, int i) {
  return figures::ReadRecordPoint(bezier + kIntersectorPointsAt + figures::kRecordPointBytes * i);
}

// The box of the four control points of segment s, and its one-segment
// record.
FDMRECT IntersectorSegmentBox(const uint8_t* bezier, int s, uint8_t* segment) {
  // Segments count from 1 and anchors from 0: segment s runs from anchor s - 1 to anchor s. The
  // caller's buffer is filled on the way and needs room for kBezierSegmentRecordBytes.
  ExtractBezierSegment(bezier, s, segment);
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  BezierSegmentBounds(segment, bounds);
  return {shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
          shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT),
          shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
}

// A point list as a polyline record, for the store's box test.
std::vector<uint8_t> IntersectorPolylineRecord(const PointList& list) {
  const size_t bytes = figures::kListPointsAt + figures::kRecordPointBytes * list.size();
  // The buffer starts zeroed and is longer than the record when the list is short; the length
  // field below holds the record's own bytes, not the buffer's size.
  std::vector<uint8_t> r(std::max<size_t>(bytes, FigureIntersector::kScratchRecordBytes));
  shared::PutU16LE(r.data() + figures::kKindWordAt,
                   static_cast<uint16_t>(figures::kNewKindBits |
                                         static_cast<uint16_t>(shared::FigureKind::Polyline)));
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(bytes));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            list[i]);
  }
  return r;
}

// Whether a buffer holds the whole Bezier record at its start: its anchors
// and handles and the length it gives itself.
bool HoldsBezier(const std::vector<uint8_t>& r) {
  // The first test comes first because the other two read from the header and need it to be there.
  return r.size() >= static_cast<size_t>(figures::kListPointsAt) &&
         r.size() >= GetNodeRecordLength(r.data()) &&
         r.size() >= shared::ReadU16LE(r.data() + figures::kLengthAt);
}

FDMPOINT IntersectorOffset(FDMPOINT from, FDMPOINT to) { return {to.x - from.x, to.y - from.y}; }

int64_t IntersectorSquaredGap(FDMPOINT p, FDMPOINT q) { return SquaredDistance(p, q); }

// The squared distance from point to a chord: the foot of the perpendicular
// where it lies on the chord within 40 units, else the nearer end.
int64_t IntersectorChordGap(FDMPOINT point, FDMPOINT a, FDMPOINT b) {
  FDMPOINT foot{};
  // A return of 0 means that a foot was found. For the chord (0,0) to (100,0) and the point
  // (50,30) the foot is (50,0) and the gap 900; for the point (200,0) the foot lies 100 units past
  // the end, so the nearer end gives 10000.
  if (FootOfPerpendicular(a, b, point, &foot) == 0 && PointNearSegment(foot, a, b)) {
    return IntersectorSquaredGap(point, foot);
  }
  return std::min(IntersectorSquaredGap(point, a), IntersectorSquaredGap(point, b));
}

}  // namespace

// Cuts the segment out as a record of its own and lets the store flatten that, with count as the
// room for points. An answer of 0 or less becomes an empty list, so callers must not assume that
// there is a first point.
PointList FigureIntersector::FlattenSegment(const uint8_t* bezier, int segment, int count) const {
  uint8_t one[kBezierSegmentRecordBytes];
  ExtractBezierSegment(bezier, segment, one);
  std::vector<int32_t> raw(2 * static_cast<size_t>(count));
  const int got = FdmPointListInfo(store_, one, count, raw.data());
  PointList points(std::max(got, 0));
  for (size_t i = 0; i < points.size(); ++i) points[i] = {raw[2 * i], raw[2 * i + 1]};
  return points;
}

int FigureIntersector::IntersectBezierPolyline(const uint8_t* bezier, const PointList& list,
                                               PointList* out, int mode, const FDMRECT* clip) {
  LimitScope scope(&limit_);
  if (mode == kFirstCrossing) limit_ = 1;
  const std::vector<uint8_t> polyline = IntersectorPolylineRecord(list);
  // With a clip the whole polyline is tested once, before the loop. A miss adds nothing and
  // answers the number of crossings out already held.
  if (clip && !FdmHitRect(store_, polyline.data(), clip, FDM_HIT_MEETS)) {
    return static_cast<int>(out->size());
  }
  const int n = IntersectorAnchorCount(bezier);
  for (int s = 1; s < n; ++s) {
    uint8_t one[kBezierSegmentRecordBytes];
    const FDMRECT box = IntersectorSegmentBox(bezier, s, one);
    // The polyline has already met the clip, so with a clip a segment is only tested against that;
    // without one, the polyline is tested against the segment's box. Either way flattening is
    // avoided for segments that drop out.
    if (clip ? !BoxMeetsClip(box, clip)
             : !FdmHitRect(store_, polyline.data(), &box, FDM_HIT_MEETS)) {
      continue;
    }
    // out may hold crossings from before this segment, so a find shows as growth from this size
    // and not as a list that is no longer empty.
    const size_t before = out->size();
    // A count above limit_ says that the list is full. In first-crossing mode the limit is 1, so
    // this merely means that there were more crossings than needed and the list is returned as it
    // stands; otherwise it is an overflow.
    if (IntersectPolylines(FlattenSegment(bezier, s, kFlattenedPoints), list, out, nullptr) >
        limit_) {
      return mode == kFirstCrossing ? static_cast<int>(out->size()) : Overflow();
    }
    if (mode == kFirstCrossing && out->size() > before) break;
  }
  return static_cast<int>(out->size());
}

int FigureIntersector::IntersectBezierEllipse(const uint8_t* bezier, const uint8_t* ellipse,
                                              PointList* out, int mode, const FDMRECT* clip) {
  LimitScope scope(&limit_);
  if (mode == kFirstCrossing) limit_ = 1;
  const int n = IntersectorAnchorCount(bezier);
  for (int s = 1; s < n; ++s) {
    uint8_t one[kBezierSegmentRecordBytes];
    // The one-segment record is just a by-product of the box here and stays unset without a clip;
    // the flattening below therefore starts again from the whole curve.
    if (clip && !BoxMeetsClip(IntersectorSegmentBox(bezier, s, one), clip)) continue;
    const size_t before = out->size();
    if (IntersectPolylineEllipse(FlattenSegment(bezier, s, kFlattenedPoints), ellipse, out) >
        limit_) {
      return mode == kFirstCrossing ? static_cast<int>(out->size()) : Overflow();
    }
    if (mode == kFirstCrossing && out->size() > before) break;
  }
  return static_cast<int>(out->size());
}

int FigureIntersector::IntersectBeziers(const uint8_t* a, const uint8_t* b, PointList* out,
                                        int mode, const FDMRECT* clip) {
  if (IsSameRecord(a, b)) {
    // A curve meets its own copy at its end nodes.
    const FDMPOINT last = IntersectorAnchorOf(a, IntersectorAnchorCount(a) - 1);
    // When both ends fit, they are the answer. First-crossing mode and a list without room for
    // both go on below, where the list is emptied and left with the last anchor alone, provided
    // that the limit allows one point.
    if (mode != kFirstCrossing && Append(out, IntersectorAnchorOf(a, 0)) && Append(out, last)) {
      return static_cast<int>(out->size());
    }
    out->clear();
    if (limit_ < 1) return Overflow();
    out->push_back(last);
    return mode == kFirstCrossing ? 1 : Overflow();
  }
  const int na = IntersectorAnchorCount(a), nb = IntersectorAnchorCount(b);
  PointList onSegment;
  for (int i = 1; i < na; ++i) {
    uint8_t segmentA[kBezierSegmentRecordBytes];
    const FDMRECT boxA = IntersectorSegmentBox(a, i, segmentA);
    int firstOfB = 1;
    if (clip) {
      if (!BoxMeetsClip(boxA, clip)) continue;
    } else {
      // The answer is used as the number of the first segment of b to look at, with 0 for none, so
      // the inner loop can skip the segments before it. With a clip this test is not made and the
      // loop starts at 1.
      firstOfB = FdmHitRect(store_, b, &boxA, FDM_HIT_MEETS);
      if (firstOfB == 0) continue;
    }
    // First-crossing mode gathers the crossings of one segment of a separately, because they turn
    // up in the order of b's segments and still have to be ordered along a.
    PointList* target = mode == kFirstCrossing ? &onSegment : out;
    onSegment.clear();
    bool full = false;
    bool equalRun = false;
    for (int j = firstOfB; j < nb && !full; ++j) {
      uint8_t segmentB[kBezierSegmentRecordBytes];
      const FDMRECT boxB = IntersectorSegmentBox(b, j, segmentB);
      if (!BoxesOverlap(boxA, boxB) || !BoxMeetsClip(boxB, clip)) continue;
      // The 32 bytes are two anchors and two handle offsets of 8 bytes each. Segments that
      // coincide but run in opposite directions differ here and take the flattening path.
      if (std::memcmp(segmentA + kIntersectorPointsAt, segmentB + kIntersectorPointsAt,
                      kIntersectorSegmentPointBytes) != 0) {
        equalRun = false;
        // segmentA is a complete one-segment record, so it can be passed as a curve. The null clip
        // is right because both boxes have been tested against the clip above.
        full = IntersectBezierPolyline(segmentA, FlattenSegment(b, j, kFlattenedPoints), target,
                                       kAllCrossings, nullptr) > limit_;
      } else if (!equalRun) {
        // Segments that coincide meet at their start, once for a run of them.
        equalRun = true;
        full = !Append(target, IntersectorAnchorOf(segmentA, 0));
      }
    }
    // This comes before the test of full: in this mode a crossing that was found counts even when
    // the list ran out of room. Segments of a are taken in order, so the first one with a crossing
    // decides and its crossing of lowest parameter is the answer.
    if (mode == kFirstCrossing && !onSegment.empty()) {
      auto parameter = [&](FDMPOINT p) { return NearestBezierParameter(segmentA, 1, p); };
      const FDMPOINT first =
          *std::min_element(onSegment.begin(), onSegment.end(),
                            [&](FDMPOINT p, FDMPOINT q) { return parameter(p) < parameter(q); });
      *out = {first};
      return 1;
    }
    if (full) return Overflow();
  }
  return static_cast<int>(out->size());
}

// Answers the segment number, from 1, whose flattened chords come nearest to point, or 0 when the
// curve has fewer than two anchors or a segment cannot be flattened. On equal distances the
// earlier segment stays.
int FigureIntersector::NearestBezierSegment(const uint8_t* bezier, FDMPOINT point) const {
  const int n = IntersectorAnchorCount(bezier);
  int best = 0;
  int64_t bestGap = std::numeric_limits<int64_t>::max();
  for (int s = 1; s < n; ++s) {
    const PointList chords = FlattenSegment(bezier, s, kIntersectorNearestSegmentPoints);
    if (chords.empty()) return 0;
    // Set before the chords are looked at, so that a segment flattened to a single point, which
    // has no chord, still yields a valid number.
    if (best == 0) best = s;
    for (size_t k = 0; k + 1 < chords.size(); ++k) {
      const int64_t gap = IntersectorChordGap(point, chords[k], chords[k + 1]);
      if (gap < bestGap) bestGap = gap, best = s;
    }
  }
  return best;
}

// Searches in two passes: 17 points over the whole segment, then the 256-step grid around the best
// of them. If coarse sample 5 wins, fine steps 64 to 96 are evaluated; if entry 20 of those is
// nearest, the answer is 84 steps of kBezierParameterOne / 256.
int FigureIntersector::NearestBezierParameter(const uint8_t* bezier, int segment, FDMPOINT point) {
  const CubicSegment c = GetSegmentControlPoints(bezier, segment);
  FDMPOINT samples[kIntersectorFineSteps + 1];
  auto bestOf = [&](int count) {
    int best = 0;
    // The strict comparison keeps the lowest index among equally near samples.
    for (int i = 1; i < count; ++i) {
      if (IntersectorSquaredGap(samples[i], point) < IntersectorSquaredGap(samples[best], point))
        best = i;
    }
    return best;
  };
  EvaluateSegment(c, samples, 0, kIntersectorCoarseSamples, kIntersectorCoarseSamples);
  const int coarse = bestOf(kIntersectorCoarseSamples + 1);
  constexpr int kStepsPerSample = kIntersectorFineSteps / kIntersectorCoarseSamples;
  // The range reaches one coarse step to either side and is cut off at the ends of the segment:
  // sample 0 searches steps 0 to 16, sample 16 searches 240 to 256.
  const int from = std::max(0, kStepsPerSample * (coarse - 1));
  const int to = std::min(kIntersectorFineSteps, kStepsPerSample * (coarse + 1));
  EvaluateSegment(c, samples, from, to, kIntersectorFineSteps);
  return (from + bestOf(to - from + 1)) * kIntersectorFineToParameter;
}

CubicSegment FigureIntersector::GetSegmentControlPoints(const uint8_t* bezier, int segment) {
  const int n = IntersectorAnchorCount(bezier);
  // Behind the n anchors lies one pair of handles per segment. For segment 3 of a curve with 5
  // anchors the pair starts 40 + 32 = 72 bytes after the first anchor.
  const uint8_t* handles = bezier + kIntersectorPointsAt + figures::kRecordPointBytes * n +
                           kIntersectorHandleBlockBytes * (segment - 1);
  const FDMPOINT start = IntersectorAnchorOf(bezier, segment - 1),
                 end = IntersectorAnchorOf(bezier, segment);
  const FDMPOINT leave = figures::ReadRecordPoint(handles);
  const FDMPOINT enter = figures::ReadRecordPoint(handles + figures::kRecordPointBytes);
  // Handles are stored as offsets, the leaving one from the start anchor and the entering one from
  // the end anchor. A double holds the sum of two 32-bit values exactly, and the result is then
  // held within the 32-bit range.
  auto plus = [](FDMPOINT p, FDMPOINT d) {
    return FDMPOINT{geometry::SaturatedInt32(double(p.x) + d.x),
                    geometry::SaturatedInt32(double(p.y) + d.y)};
  };
  return {start, plus(start, leave), plus(end, enter), end};
}

void FigureIntersector::EvaluateSegment(const CubicSegment& c, FDMPOINT* out, int first, int last,
                                        int n) {
  // The Bernstein sums stay below 2^55 (coordinates below 2^31 times n^3),
  // so 64-bit integers hold them exactly.
  const int64_t cube = int64_t{n} * n * n;
  auto at = [&](int64_t p0, int64_t p1, int64_t p2, int64_t p3, int64_t i) {
    const int64_t m = n - i;
    return static_cast<int32_t>(
        (p0 * m * m * m + 3 * p1 * m * m * i + 3 * p2 * m * i * i + p3 * i * i * i) / cube);
  };
  // The output starts at out[0] whatever first is, so a caller has to add first to an index to get
  // back its step; it must provide last - first + 1 points.
  for (int i = first; i <= last; ++i) {
    out[i - first] = {at(c.start.x, c.leave.x, c.enter.x, c.end.x, i),
                      at(c.start.y, c.leave.y, c.enter.y, c.end.y, i)};
  }
}

// Repeated interpolation between neighbouring control points (de Casteljau). On one axis, 0, 30,
// 60, 90 cut in the middle give 15, 45, 75, then 30 and 60, then the anchor 45. The results are
// absolute positions, not handle offsets.
CubicSplit FigureIntersector::SubdivideSegment(const CubicSegment& c, int t) {
  auto lerp = [t](FDMPOINT p, FDMPOINT q) {
    return FDMPOINT{LerpFixed(p.x, q.x, t), LerpFixed(p.y, q.y, t)};
  };
  const FDMPOINT a = lerp(c.start, c.leave), b = lerp(c.leave, c.enter), d = lerp(c.enter, c.end);
  const FDMPOINT ab = lerp(a, b), bd = lerp(b, d);
  return {a, ab, lerp(ab, bd), bd, d};
}

SegmentHalves FigureIntersector::SplitSegment(const CubicSegment& c, int t,
                                              const FDMPOINT* givenPoint) {
  const CubicSplit split = SubdivideSegment(c, t);
  SegmentHalves halves;
  halves.node = givenPoint ? *givenPoint : split.anchor;
  // Both handles sit on their anchors, so the segment is straight. Its halves take no handles from
  // the subdivision; just the node is filled in.
  if (geometry::SamePoint(c.leave, c.start) && geometry::SamePoint(c.enter, c.end)) return halves;
  // The offsets next to the cut are taken from halves.node. When a given point replaces the
  // computed anchor, the control points therefore stay where the subdivision put them and do not
  // shift with the node.
  halves.first = {IntersectorOffset(c.start, split.firstLeave),
                  IntersectorOffset(halves.node, split.firstEnter)};
  halves.second = {IntersectorOffset(halves.node, split.secondLeave),
                   IntersectorOffset(c.end, split.secondEnter)};
  return halves;
}

// Cuts the curve at parameter t of a segment and keeps one side in place of the whole; 1 on
// success, 0 with the record unchanged otherwise. point matters only when a new node is made and
// useGivenPoint is set.
int FigureIntersector::SplitBezierAt(std::vector<uint8_t>* bezier, FDMPOINT point, int segment,
                                     int t, bool keepSecond, bool useGivenPoint) const {
  if (!bezier || !HoldsBezier(*bezier)) return 0;
  BezierCurve curve = BezierCurve::Read(bezier->data());
  const int n = static_cast<int>(curve.anchors.size());
  if (n < 2 || segment < 1 || segment > n - 1 || t < 0 || t > kBezierParameterOne) return 0;
  const bool atStart = t == 0 && segment == 1;
  const bool atEnd = t == kBezierParameterOne && segment == n - 1;
  // A cut at an outer end leaves one side whole and the other empty. Keeping the whole side
  // succeeds without touching the record; asking for the empty side answers 0.
  if (atStart || atEnd) return keepSecond == atStart ? 1 : 0;
  uint16_t style = curve.Style();
  const bool closed = (style & figures::kBezierClosed) != 0;
  // Zeros stand in for missing types so that keep can slice the three lists alike; hasTypes stays
  // false and still decides below where the types belong.
  if (!curve.hasTypes) curve.types.assign(n, 0);
  // The anchors first to last (0-based) and the handles between them.
  auto keep = [&](int first, int last) {
    curve.anchors = {curve.anchors.begin() + first, curve.anchors.begin() + last + 1};
    curve.handles = {curve.handles.begin() + first, curve.handles.begin() + last};
    curve.types = {curve.types.begin() + first, curve.types.begin() + last + 1};
  };
  // Segment 1 with t = 0 has returned above, so segment is at least 2 here and either side keeps
  // two or more anchors.
  if (t == 0) {
    // Cut on the anchor that starts the segment.
    keepSecond ? keep(segment - 1, n - 1) : keep(0, segment - 1);
  } else if (t == kBezierParameterOne && keepSecond) {
    keep(segment, n - 1);
  } else {
    // The side kept loses the cut segment's far anchor and handles and gets the new node with its
    // half instead. With 5 anchors and a cut in segment 2, the second side is the node plus
    // anchors 2 to 4, the first side anchors 0 and 1 plus the node. A cut at the end parameter
    // that keeps the first side also comes here.
    const SegmentHalves halves =
        SplitSegment(curve.Segment(segment), t, useGivenPoint ? &point : nullptr);
    if (keepSecond) {
      keep(segment, n - 1);
      curve.anchors.insert(curve.anchors.begin(), halves.node);
      curve.handles.insert(curve.handles.begin(), halves.second);
      curve.types.insert(curve.types.begin(), 0);
    } else {
      keep(0, segment - 1);
      curve.anchors.push_back(halves.node);
      curve.handles.push_back(halves.first);
      curve.types.push_back(0);
    }
  }
  (keepSecond ? curve.types.front() : curve.types.back()) = 0;
  if (curve.hasTypes) {
    // A closed curve keeps the type for its first node in the style word as well. Once the curve
    // is open, that value goes into the array entry.
    if (closed && !keepSecond) {
      curve.types.front() =
          static_cast<uint8_t>((style & kPackFirstTypeBits) >> figures::kFirstTypeShift);
    }
  } else {
    style &= static_cast<uint16_t>(~(keepSecond ? kPackFirstTypeBits : kPackLastTypeBits));
  }
  curve.SetStyle(static_cast<uint16_t>(style & ~figures::kBezierClosed));
  std::vector<uint8_t> cut;
  // Written to a separate buffer, so a failure leaves the caller's record as it was.
  if (!curve.Write(store_, &cut)) return 0;
  *bezier = std::move(cut);
  return 1;
}

void FigureIntersector::ReverseBezier(uint8_t* bezier) {
  const int n = IntersectorAnchorCount(bezier);
  if (n < 2) return;
  uint8_t* anchors = bezier + kIntersectorPointsAt;
  uint8_t* handles = anchors + figures::kRecordPointBytes * n;
  auto reverseEntries = [](uint8_t* at, int count, int width) {
    for (int i = 0, j = count - 1; i < j; ++i, --j) {
      std::swap_ranges(at + width * i, at + width * (i + 1), at + width * j);
    }
  };
  reverseEntries(anchors, n, figures::kRecordPointBytes);
  // Reversing the handles as one run of points swaps the two of a segment along with the order of
  // the segments: leave1, enter1, leave2, enter2 becomes enter2, leave2, enter1, leave1. Their
  // values need no change, being offsets from anchors that move with them.
  reverseEntries(handles, 2 * (n - 1), figures::kRecordPointBytes);
  uint16_t style = shared::ReadU16LE(bezier + figures::kStyleAt);
  if (!(style & figures::kStyleVertexArray)) return;
  uint8_t* types = BezierVertexTypes(bezier);
  std::reverse(types, types + n);
  if (!(style & figures::kBezierClosed)) return;
  // On a closed curve the old last type goes into the style word and the two outer entries then
  // return to their places: a, b, c, d ends as a, c, b, d, with the last cut to two bits.
  style = static_cast<uint16_t>((style & ~kPackFirstTypeBits) |
                                ((types[0] & kPackTypeMask) << figures::kFirstTypeShift));
  shared::PutU16LE(bezier + figures::kStyleAt, style);
  std::swap(types[0], types[n - 1]);
  types[n - 1] &= kPackTypeMask;
}

// Stores one type per anchor, in the style word if the interior ones agree, else as an array
// behind the handles. The new record is built in out while r still refers to the old one, and
// replaces it only after the last check.
int FigureIntersector::PackPointTypes(std::vector<uint8_t>* bezier, const uint8_t* types) const {
  if (!bezier || !types || !HoldsBezier(*bezier)) return 0;
  const std::vector<uint8_t>& r = *bezier;
  const int n = IntersectorAnchorCount(r.data());
  if (n < 1) return 0;
  uint16_t style = shared::ReadU16LE(r.data() + figures::kStyleAt);
  const bool closed = (style & figures::kBezierClosed) != 0;
  const size_t nodes = GetNodeRecordLength(r.data());
  // The type array is padded to an even size: 5 anchors take 6 bytes. Whatever follows the nodes,
  // such as the user line style, starts after it.
  size_t behind = nodes + ((style & figures::kStyleVertexArray) ? n + (n & 1) : 0);
  const uint16_t length = shared::ReadU16LE(r.data() + figures::kLengthAt);
  const uint16_t attachedAt = shared::ReadU16LE(r.data() + figures::kAttachedOffsetAt);
  if (std::max<size_t>(behind, length) > r.size()) return 0;

  std::vector<uint8_t> out(r.begin(), r.begin() + nodes);
  // The style word has one field for the interior types, so these must be equal and below 16 to
  // fold. On a closed curve node 0 counts as interior. Open types 0, 2, 2, 1 fold to first 0,
  // interior 2, last 1; 0, 2, 1, 1 need the array.
  const int inner = closed ? 0 : 1;
  bool fold = true;
  for (int i = inner; i + 1 < n && fold; ++i) {
    fold = types[i] < kPackFoldableTypes && types[i] == types[inner];
  }
  if (fold) {
    const uint8_t interior =
        n < kPackMinInteriorAnchors ? kPackShortCurveInteriorType : types[inner];
    style &= static_cast<uint16_t>(~(kPackFirstTypeBits | kPackLastTypeBits |
                                     kPackInteriorTypeBits | figures::kStyleVertexArray));
    style |= static_cast<uint16_t>((types[closed ? n - 1 : 0] & kPackTypeMask)
                                   << figures::kFirstTypeShift);
    style |= static_cast<uint16_t>((types[n - 1] & kPackTypeMask) << figures::kLastTypeShift);
    style |= static_cast<uint16_t>((interior & kPackTypeMask) << figures::kInteriorTypeShift);
  } else {
    style |= figures::kStyleVertexArray;
    out.insert(out.end(), types, types + n);
    if (n & 1) out.push_back(0);
  }
  if (style & figures::kStyleUserLine) {
    if (behind + figures::kUserLineStyleBytes > r.size()) return 0;
    out.insert(out.end(), r.begin() + behind, r.begin() + behind + figures::kUserLineStyleBytes);
  }
  shared::PutU16LE(out.data() + figures::kStyleAt, style);
  shared::PutU16LE(out.data() + figures::kAttachedOffsetAt, 0);
  shared::PutU16LE(out.data() + figures::kLengthAt, static_cast<uint16_t>(out.size()));
  // The header is complete at this point without attached data, and the store must find exactly
  // the bytes written here; any other size gives up before the caller's record is touched.
  const int own = FdmGetRecordSize(store_, out.data(), 0);
  if (own <= 0 || static_cast<size_t>(own) != out.size()) return 0;
  // Attached data moves as one block to the new end of the record, so its offset becomes the size
  // just confirmed and the length is written again to include it.
  if (attachedAt != 0 && attachedAt < length) {
    shared::PutU16LE(out.data() + figures::kAttachedOffsetAt, static_cast<uint16_t>(own));
    out.insert(out.end(), r.begin() + attachedAt, r.begin() + length);
    shared::PutU16LE(out.data() + figures::kLengthAt, static_cast<uint16_t>(out.size()));
  }
  if (out.size() > shared::kMaxSimpleFigureBytes) return 0;
  *bezier = std::move(out);
  return 1;
}
