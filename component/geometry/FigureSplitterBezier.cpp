// The Bezier cut of the figure splitter: crossings found on sampled chords
// of each segment, segments divided at the crossings, closed curves first
// re-started at a crossing.
#include <algorithm>
#include <cstring>

#include "geometry/BezierSegments.h"
#include "geometry/FigureIntersector.h"
#include "figures/FigureRecord.h"
#include "geometry/FigureSplitter.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

// Cuts a Bezier curve at a rectangle into inside and outside pieces and adds them to the splitter
// as new records. BezierCurve::Read unpacks a record into anchors, relative handles and optional
// point types, and Write packs one again. SplitBezier first lets OpenClosedBezier move a closed
// curve's start to the border, then walks the segments in order, asks FindSegmentCrossings where
// the side changes, and divides the segment there. Parts that follow on from each other on one
// side grow a pending piece, which FinishBezierPiece types and stores. Crossing parameters count
// in 1/256 of the original segment, so later cuts must be rescaled to the remainder.
constexpr int kCutInside = 0;
// The two sides must stay 0 and 1: the code flips them with 1 - side and uses them as indexes into
// the pending pieces.
constexpr int kCutOutside = 1;
constexpr int kCutHandleBlockBytes = 16;
// The coarse and fine counts must multiply to kParameterSteps, because a crossing parameter is
// built as kFineChords * k + j. Coarse chord 5, fine step 3 gives 83, that is t = 83/256.
constexpr int kCoarseChords = 16;
constexpr int kFineChords = 16;
constexpr int kParameterSteps = 256;    // crossing parameters in 1/256
constexpr int kSubdivisionScale = 256;  // 1/256 to the 16.16 split parameter
constexpr uint16_t kCutStartArrow = 0x0300;
constexpr uint16_t kCutEndArrow = 0x0C00;
constexpr uint16_t kCutInteriorBits = 0x3000;
constexpr uint16_t kCutClosedBit = 0x4000;
constexpr uint8_t kCutMarkMask = 0x03;

FDMPOINT CutOffset(FDMPOINT from, FDMPOINT to) { return {to.x - from.x, to.y - from.y}; }
FDMPOINT CutAdd(FDMPOINT p, FDMPOINT d) { return {p.x + d.x, p.y + d.y}; }

// The point at parameter t of a segment, rounded half away from zero.
FDMPOINT CutCubicAt(const CubicSegment& c, double t) {
  const double s = 1 - t;
  // At t = 0 and t = 1 the weights are exactly 1 and 0, so the first and last samples are the
  // anchors themselves, without rounding drift.
  const double a = s * s * s, b = 3 * s * s * t, d = 3 * s * t * t, e = t * t * t;
  const double x = a * c.start.x + b * c.leave.x + d * c.enter.x + e * c.end.x;
  const double y = a * c.start.y + b * c.leave.y + d * c.enter.y + e * c.end.y;
  return {static_cast<int32_t>(geometry::RoundHalfAway(x)),
          static_cast<int32_t>(geometry::RoundHalfAway(y))};
}

// The side a clipped chord ends on.
int ChordEndSide(const ClippedSegment& c) { return c.count == 3 ? 1 - c.firstSide : c.firstSide; }

}  // namespace

// A cubic stays within the box of its four control points, so a miss here proves that the segment
// has no crossing and lies outside. Touching boxes count as meeting, and a hit proves nothing
// about the curve itself.
bool FigureSplitter::SegmentBoxMeets(const CubicSegment& c, const FDMRECT& r) {
  const int32_t left = std::min({c.start.x, c.leave.x, c.enter.x, c.end.x});
  const int32_t right = std::max({c.start.x, c.leave.x, c.enter.x, c.end.x});
  const int32_t top = std::min({c.start.y, c.leave.y, c.enter.y, c.end.y});
  const int32_t bottom = std::max({c.start.y, c.leave.y, c.enter.y, c.end.y});
  return left <= r.right && right >= r.left && top <= r.bottom && bottom >= r.top;
}

// Converts a parameter of the whole segment into one of the part left after the cut at previous,
// then scales it for SplitSegment. With crossings at 64 and 128, the second lies 64 steps into the
// remaining 192: 64 * 256 / 192 = 85, which returns 21760. The parameter must not be below
// previous, and previous must stay under 256.
int FigureSplitter::SplitParameterAfter(int parameter, int previous) {
  const int u = ((parameter - previous) * kParameterSteps / (kParameterSteps - previous)) & 0xFF;
  return u * kSubdivisionScale;
}

BezierCurve BezierCurve::Read(const uint8_t* record) {
  BezierCurve curve;
  std::memcpy(curve.head, record, figures::kAttributeHeadBytes);
  const int n = shared::ReadU16LE(record + figures::kCountAt);
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  for (int i = 0; i < n; ++i) {
    curve.anchors.push_back(
        figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i));
  }
  // The handle blocks follow the last anchor, one per segment, so n anchors have n - 1 blocks.
  // Each holds the leaving handle, then the entering one.
  const uint8_t* blocks = record + figures::kListPointsAt + figures::kRecordPointBytes * n;
  for (int j = 0; j + 1 < n; ++j) {
    curve.handles.push_back(
        {figures::ReadRecordPoint(blocks + kCutHandleBlockBytes * j),
         figures::ReadRecordPoint(blocks + kCutHandleBlockBytes * j + figures::kRecordPointBytes)});
  }
  if (style & figures::kStyleVertexArray) {
    const uint8_t* types = record + GetNodeRecordLength(record);
    curve.types.assign(types, types + n);
    curve.hasTypes = true;
  }
  if (style & figures::kStyleUserLine) {
    const uint8_t* block = record + figures::UserLineStyleOffset(record);
    curve.userLine.assign(block, block + figures::kUserLineStyleBytes);
  }
  const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
  const uint16_t attachedAt = shared::ReadU16LE(record + figures::kAttachedOffsetAt);
  // Attached data runs from its offset to the end of the record; an offset of zero or one at or
  // past the length means there is none.
  if (attachedAt != 0 && attachedAt < length) {
    curve.attached.assign(record + attachedAt, record + length);
  }
  return curve;
}

uint16_t BezierCurve::Style() const { return shared::ReadU16LE(head + figures::kStyleAt); }
void BezierCurve::SetStyle(uint16_t style) { shared::PutU16LE(head + figures::kStyleAt, style); }

// Segments count from 1: segment j joins anchors j - 1 and j and uses handles[j - 1]. Handles are
// stored as offsets from their own anchor, so an anchor at (100, 50) with an out handle of (10, 0)
// gives the control point (110, 50).
CubicSegment BezierCurve::Segment(int j) const {
  const FDMPOINT a = anchors[j - 1], b = anchors[j];
  return {a, CutAdd(a, handles[j - 1].out), CutAdd(b, handles[j - 1].in), b};
}

bool BezierCurve::Write(HFDM store, std::vector<uint8_t>* out) const {
  const int n = static_cast<int>(anchors.size());
  std::vector<uint8_t> r(figures::kListPointsAt + figures::kRecordPointBytes * n +
                         kCutHandleBlockBytes * std::max(n - 1, 0));
  std::memcpy(r.data(), head, figures::kAttributeHeadBytes);
  // Both bits describe optional blocks that the buffer does not hold yet. They have to be off
  // until the block is appended, or the size the store computes below would not match the bytes.
  uint16_t style = Style() & ~(figures::kStyleUserLine | figures::kStyleVertexArray);
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  shared::PutU16LE(r.data() + figures::kAttachedOffsetAt, 0);
  for (int i = 0; i < n; ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            anchors[i]);
  }
  uint8_t* blocks = r.data() + figures::kListPointsAt + figures::kRecordPointBytes * n;
  for (int j = 0; j + 1 < n; ++j) {
    figures::PutRecordPoint(blocks + kCutHandleBlockBytes * j, handles[j].out);
    figures::PutRecordPoint(blocks + kCutHandleBlockBytes * j + figures::kRecordPointBytes,
                            handles[j].in);
  }
  if (!userLine.empty()) {
    r.insert(r.end(), userLine.begin(), userLine.end());
    style |= figures::kStyleUserLine;
  }
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  // The store derives the size from the header and style, so this checks the layout written here.
  // It must run before attached data and point types are added, since the comparison covers just
  // the points, handles and user line style.
  const int own = FdmGetRecordSize(store, r.data(), 0);
  if (own <= 0 || static_cast<size_t>(own) != r.size()) return false;
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(own));
  if (!attached.empty()) {
    r.insert(r.end(), attached.begin(), attached.end());
    shared::PutU16LE(r.data() + figures::kAttachedOffsetAt, static_cast<uint16_t>(own));
    shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  }
  // Types are packed last, onto a record whose length and attached offset are already set. There
  // must be one type per anchor.
  if (hasTypes && (types.size() != anchors.size() ||
                   !FigureIntersector(store).PackPointTypes(&r, types.data()))) {
    return false;
  }
  // The output is assigned after the last check, so a failed write leaves the caller's vector
  // untouched.
  if (r.size() > FigureSplitter::kRecordCapacity) return false;
  *out = std::move(r);
  return true;
}

// Returns 0 outside, 1 in the interior and 2 on the border.
int FigureSplitter::ClassifyPoint(FDMPOINT p, const FDMRECT& area) {
  if (!PointInRect(p, area)) return 0;
  const bool border =
      p.x == area.left || p.x == area.right || p.y == area.top || p.y == area.bottom;
  return border ? 2 : 1;
}

// Tells how a segment whose four control points all lie on one border line relates to that edge: 0
// for no shared stretch, 1 when it reaches past a corner, 2 when it stays within the edge. For an
// edge from 0 to 100, a run from 20 to 150 gives 1, 20 to 80 gives 2, and 100 to 150 gives 0, as
// it merely touches the corner.
int FigureSplitter::ClassifyStraightSegment(const CubicSegment& c, const FDMRECT& area) {
  const FDMPOINT all[4] = {c.start, c.leave, c.enter, c.end};
  auto allOn = [&](bool vertical, int32_t value) {
    return std::all_of(std::begin(all), std::end(all),
                       [&](FDMPOINT p) { return (vertical ? p.x : p.y) == value; });
  };
  auto compare = [](int32_t a, int32_t b, int32_t from, int32_t to) {
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    if (hi <= from || lo >= to) return 0;
    if (lo < from || hi > to) return 1;
    return 2;
  };
  if (allOn(false, area.top) || allOn(false, area.bottom)) {
    return compare(c.start.x, c.end.x, area.left, area.right);
  }
  if (allOn(true, area.left) || allOn(true, area.right)) {
    return compare(c.start.y, c.end.y, area.top, area.bottom);
  }
  return 0;
}

int FigureSplitter::FindSegmentCrossings(const CubicSegment& c, std::vector<Crossing>* crossings,
                                         const FDMRECT& area, int* startSide, bool firstOnly) {
  crossings->clear();
  const int straight = ClassifyStraightSegment(c, area);
  // A segment wholly on the edge is reported as inside without crossings, and its class 2 becomes
  // 1. Callers therefore see just 0 or 1 and can test for 1 to catch both kinds of border run.
  if (straight == 2) {
    *startSide = kCutInside;
    return 1;
  }
  auto record = [&](int parameter, FDMPOINT p) {
    crossings->push_back({parameter, p});
    // True ends the search. Without firstOnly it stops one entry above the maximum, and that
    // surplus entry is how SplitBezier recognises a segment with too many crossings.
    return (firstOnly && !crossings->empty()) || crossings->size() > kMaxSegmentCrossings;
  };
  FDMPOINT coarse[kCoarseChords + 1];
  for (int k = 0; k <= kCoarseChords; ++k) coarse[k] = CutCubicAt(c, double(k) / kCoarseChords);
  int previousEnd = -1;
  for (int k = 0; k < kCoarseChords; ++k) {
    ClippedSegment chord;
    ClipSegment(coarse[k], coarse[k + 1], &chord, area);
    if (k == 0) *startSide = previousEnd = chord.firstSide;
    // When a chord starts on the other side from where the last one ended, the change falls on
    // their shared sample and neither chord reports it. It is recorded there: for k = 5 the
    // parameter is 80, which is 5/16.
    if (chord.firstSide != previousEnd && record(kFineChords * k, coarse[k])) return straight;
    if (chord.count > 2) {
      // A clipped chord has two points plus one for each crossing, so 3 promises one crossing and
      // 4 promises two. The fine steps stop once that many are recorded, which keeps the sides in
      // step with the coarse chord that follows. The count is tested between steps, not within
      // one.
      const size_t promised = crossings->size() + (chord.count == 3 ? 1 : 2);
      int subEnd = chord.firstSide;
      FDMPOINT fine[kFineChords + 1];
      for (int j = 0; j <= kFineChords; ++j) {
        fine[j] = CutCubicAt(c, double(kFineChords * k + j) / kParameterSteps);
      }
      for (int j = 0; j < kFineChords && crossings->size() < promised; ++j) {
        const int parameter = kFineChords * k + j;
        ClippedSegment sub;
        ClipSegment(fine[j], fine[j + 1], &sub, area);
        // The same shared-sample case as for the coarse chords, now between two fine steps.
        if (sub.firstSide != subEnd && record(parameter, fine[j])) return straight;
        if (sub.count >= 3 && record(parameter, sub.points[1])) return straight;
        // A double crossing within one step records its second crossing one
        // step on, so the sides keep alternating.
        if (sub.count == 4 && record(std::min(parameter + 1, kParameterSteps - 1), sub.points[2])) {
          return straight;
        }
        subEnd = sub.count == 3 ? 1 - sub.firstSide : sub.firstSide;
      }
    }
    previousEnd = ChordEndSide(chord);
  }
  return straight;
}

// Makes a closed curve, whose last anchor repeats its first, start and end at the given place.
// Anchors A B C D A split at X within segment 2 become X C D A B X, with one anchor and one handle
// pair more. The parameter uses the 16.16 scale, not 1/256.
bool FigureSplitter::SplitBezierAtParameter(const BezierCurve& curve, BezierCurve* out,
                                            FDMPOINT point, int segment, int parameter,
                                            bool useGivenPoint) {
  const int n = static_cast<int>(curve.anchors.size());
  // The end of a segment is the start of the next one, so both cases share the re-start on an
  // anchor.
  if (parameter == kSegmentEndParameter) {
    ++segment;
    parameter = 0;
  }
  *out = curve;
  // Here the curve already starts at the wanted place, or there is no segment to divide. The
  // unchanged copy counts as success, so the caller can still open it.
  if (n < 2 || segment < 1 || segment > n - 1 || (parameter == 0 && segment == 1)) {
    return true;
  }
  std::vector<FDMPOINT> anchors;
  std::vector<BezierCurve::Handles> handles;
  std::vector<uint8_t> types;
  // The repeated last anchor stands for the first as an inner anchor.
  auto typeOf = [&](int i) -> uint8_t {
    return curve.hasTypes ? curve.types[i == n - 1 ? 0 : i] : 0;
  };
  auto take = [&](int from, int to) {  // anchors from..to, each with its entering segment
    for (int i = from; i <= to; ++i) {
      anchors.push_back(curve.anchors[i]);
      types.push_back(typeOf(i));
      handles.push_back(curve.handles[i - 1]);
    }
  };
  if (parameter == 0) {
    // Re-started on anchor v without splitting a segment.
    const int v = segment - 1;
    anchors.push_back(curve.anchors[v]);
    types.push_back(0);
    take(v + 1, n - 1);
    take(1, v);
  } else {
    const SegmentHalves halves = FigureIntersector::SplitSegment(curve.Segment(segment), parameter,
                                                                 useGivenPoint ? &point : nullptr);
    anchors.push_back(halves.node);
    types.push_back(0);
    anchors.push_back(curve.anchors[segment]);
    types.push_back(typeOf(segment));
    handles.push_back(halves.second);
    take(segment + 1, n - 1);
    take(1, segment - 1);
    anchors.push_back(halves.node);
    types.push_back(0);
    handles.push_back(halves.first);
  }
  // Both ends are now cut ends and take type 0. In the anchor branch this overwrites the inner
  // type that take copied for the repeated anchor.
  types.back() = 0;
  out->anchors = std::move(anchors);
  out->handles = std::move(handles);
  if (curve.hasTypes) {
    out->types = std::move(types);
    out->SetStyle(out->Style() & ~kCutStartArrow);
  } else {
    out->SetStyle(out->Style() & ~(kCutStartArrow | kCutEndArrow));
  }
  return true;
}

// Searches the segments in curve order and re-starts at the first crossing. The result is true
// either way; a cleared closed bit in the output is what tells SplitBezier that a re-start took
// place. Without one, the output is a copy that is still closed.
bool FigureSplitter::OpenClosedBezier(const BezierCurve& closed, BezierCurve* out,
                                      const FDMRECT& area) {
  *out = closed;
  const int n = static_cast<int>(closed.anchors.size());
  std::vector<Crossing> crossings;
  for (int j = 1; j < n; ++j) {
    const CubicSegment c = closed.Segment(j);
    if (!SegmentBoxMeets(c, area)) continue;
    int startSide = 0;
    const int border = FindSegmentCrossings(c, &crossings, area, &startSide, true);
    bool found = false;
    if (!crossings.empty()) {
      found = SplitBezierAtParameter(closed, out, crossings[0].point, j,
                                     crossings[0].parameter * kSubdivisionScale, true);
    } else if (border == 1 && ClassifyPoint(c.start, area) == 2) {
      found = SplitBezierAtParameter(closed, out, c.start, j, 0, true);
    } else if (border == 1 && ClassifyPoint(c.end, area) == 2) {
      found = SplitBezierAtParameter(closed, out, c.end, j, kSegmentEndParameter, true);
    }
    if (found) {
      out->SetStyle(out->Style() & ~kCutClosedBit);
      return true;
    }
  }
  // Without a crossing inside a segment the sides can only change at an
  // anchor on the border: the curve re-starts at the first such anchor.
  for (int i = 0; i + 1 < n; ++i) {
    if (ClassifyPoint(closed.anchors[i], area) != 2) continue;
    SplitBezierAtParameter(closed, out, closed.anchors[i], i + 1, 0, true);
    out->SetStyle(out->Style() & ~kCutClosedBit);
    return true;
  }
  return true;
}

bool FigureSplitter::SplitBezier(const uint8_t* record, const FDMRECT& area, int16_t mode) {
  const BezierCurve source = BezierCurve::Read(record);
  const int n = static_cast<int>(source.anchors.size());
  if (n < 2) return true;
  BezierCurve curve = source;
  const bool closed = (source.Style() & kCutClosedBit) != 0;
  if (closed) OpenClosedBezier(source, &curve, area);
  // An untouched closed curve keeps its closed bit here and is then walked as it stands, from its
  // original first anchor.
  const bool restarted = closed && !(curve.Style() & kCutClosedBit);
  const int count = static_cast<int>(curve.anchors.size());
  const uint16_t style = curve.Style();
  const uint8_t curveStartType =
      curve.hasTypes ? curve.types.front() : (style & kCutStartArrow) >> figures::kFirstTypeShift;
  const uint8_t curveEndType =
      curve.hasTypes ? curve.types.back() : (style & kCutEndArrow) >> figures::kLastTypeShift;

  // The piece header: the one-segment form (no user line style or types
  // yet, common inner type 2, no attached data).
  BezierCurve blank;
  std::memcpy(blank.head, curve.head, figures::kAttributeHeadBytes);
  blank.SetStyle(static_cast<uint16_t>(
      (style & ~(figures::kStyleUserLine | kCutInteriorBits | kCutClosedBit |
                 figures::kStyleVertexArray | kCutStartArrow | kCutEndArrow)) |
      figures::kBezierNewStyle));
  blank.hasTypes = curve.hasTypes;
  // New pieces are copies of blank, so each one carries the curve's user line style and attached
  // data.
  blank.userLine = curve.userLine;
  blank.attached = curve.attached;

  BezierCurve open[2];
  bool pending[2] = {false, false};
  uint8_t startTypes[2] = {0, 0};
  auto finish = [&](int side) {
    if (!pending[side]) return true;
    pending[side] = false;
    return FinishBezierPiece(&open[side], startTypes[side], 0, side);
  };
  // One piece per side can be pending, so an earlier piece of this side is stored first, with end
  // type 0 because it ended at a cut. For a side the mode leaves out, nothing is opened and the
  // call still succeeds.
  auto startPiece = [&](int side, FDMPOINT a, FDMPOINT b, BezierCurve::Handles h, uint8_t aType,
                        uint8_t bType, uint8_t startType) {
    if (!WantsSide(mode, side)) return true;
    if (!finish(side)) return false;
    open[side] = blank;
    open[side].anchors = {a, b};
    open[side].handles = {h};
    open[side].types = {aType, bType};
    startTypes[side] = startType;
    pending[side] = true;
    return true;
  };
  auto extendPiece = [&](int side, FDMPOINT b, BezierCurve::Handles h, uint8_t bType) {
    if (!WantsSide(mode, side)) return true;
    open[side].anchors.push_back(b);
    open[side].handles.push_back(h);
    open[side].types.push_back(bType);
    return true;
  };
  auto typeOf = [&](int i) -> uint8_t { return curve.hasTypes ? curve.types[i] : 0; };

  int endSide = -1;
  std::vector<Crossing> crossings;
  for (int j = 1; j < count; ++j) {
    CubicSegment c = curve.Segment(j);
    // This start side stands when the box misses the area; otherwise FindSegmentCrossings replaces
    // it with the side of the first chord.
    int side = PointInRect(c.start, area) ? kCutInside : kCutOutside;
    crossings.clear();
    if (SegmentBoxMeets(c, area)) {
      const int border = FindSegmentCrossings(c, &crossings, area, &side, false);
      if (crossings.size() > kMaxSegmentCrossings) return false;
      // With border exclusion, a run along the border counts as outside. In an inside-only cut
      // this breaks the inside piece there, so that the fill cut can join the open ends along the
      // border itself.
      if (borderExclusion_ && mode == kInsideOnly && border == 1) {
        side = kCutOutside;
        crossings.clear();
      }
      // The last segment ends at the point where the curve was re-started, and the search found no
      // earlier crossing in it. Whatever turns up here is that end point again, and cutting at it
      // would leave a tiny extra piece.
      if (restarted && j == count - 1) crossings.clear();
    }
    // A part extends the pending piece just when the previous segment ended on the same side. A
    // pending piece that ended at an earlier crossing must not be extended, as that would bridge
    // the gap.
    const bool continues = j > 1 && side == endSide && pending[side];
    // Only a part that begins at the curve's first anchor carries its start
    // type; parts that begin at a crossing or an inner anchor carry 0.
    uint8_t startType = j == 1 ? curveStartType : 0;
    FDMPOINT from = c.start;
    bool runContinues = continues;
    int previous = 0;
    // Each pass cuts the first part off the remainder c, gives it to the current side and flips
    // the side. The crossing point is passed in as the node, so the pieces on both sides meet
    // exactly at that point.
    for (const Crossing& crossing : crossings) {
      const FDMPOINT x = crossing.point;
      const SegmentHalves halves =
          FigureIntersector::SplitSegment(c, SplitParameterAfter(crossing.parameter, previous), &x);
      const BezierCurve::Handles& before = halves.first;
      if (runContinues) {
        if (!extendPiece(side, x, before, 0)) return false;
      } else if (!startPiece(side, from, x, before, 0, 0, startType)) {
        return false;
      }
      runContinues = false;
      // The halves hold relative handles, so the remainder is rebuilt with absolute control points
      // before it is split again.
      c = {x, CutAdd(x, halves.second.out), CutAdd(c.end, halves.second.in), c.end};
      from = x;
      startType = 0;
      side = 1 - side;
      previous = crossing.parameter;
    }
    // The part after the last crossing, or the whole segment when there is none, goes back to
    // relative handles.
    const BezierCurve::Handles rest{CutOffset(c.start, c.leave), CutOffset(c.end, c.enter)};
    const uint8_t endType = typeOf(j);
    if (runContinues) {
      if (!extendPiece(side, c.end, rest, endType)) return false;
    } else if (!startPiece(side, from, c.end, rest, 0, endType, startType)) {
      return false;
    }
    endSide = side;
  }
  // The piece that reaches the curve's last anchor keeps its end type.
  for (int side : {kCutInside, kCutOutside}) {
    if (!pending[side]) continue;
    pending[side] = false;
    const uint8_t end = side == endSide ? curveEndType : 0;
    if (!FinishBezierPiece(&open[side], startTypes[side], end, side)) return false;
  }
  return true;
}

// Sets the end types, which SplitBezier knows only once a piece is complete, then writes and adds
// the piece. With point types they replace the first and last entries; without them they go into
// the style word, where each end has two bits, so just the low two bits of a type survive.
bool FigureSplitter::FinishBezierPiece(BezierCurve* piece, uint8_t startType, uint8_t endType,
                                       int side) {
  if (piece->hasTypes) {
    piece->types.front() = startType;
    piece->types.back() = endType;
  } else {
    piece->types.clear();
    piece->SetStyle(static_cast<uint16_t>((piece->Style() & ~(kCutStartArrow | kCutEndArrow)) |
                                          (startType & kCutMarkMask) << figures::kFirstTypeShift |
                                          (endType & kCutMarkMask) << figures::kLastTypeShift));
  }
  std::vector<uint8_t> record;
  // The record is moved to the piece list only after a successful write; a failure of either step
  // makes the whole cut return false.
  return piece->Write(store_, &record) && AddPiece(side, std::move(record));
}
