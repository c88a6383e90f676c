/*
 * Replaces the selected figures by copies of them with a run of intermediate figures between each
 * neighbouring pair. Execute reads the figures with ReadNextFigure, matches their gradations,
 * brings a pair to Bezier form with PrepareBlendFigure, evens out the anchors with
 * MatchPointCounts and lets GenerateSteps insert the mixtures. Finish then deletes the sources,
 * selects the results and groups them if asked. The work is done on byte records in memory, which
 * helpers split into curves or gradation blocks and write back. Execute sets page_ and insertion_
 * before the first Insert, which moves insertion_ on by one per figure. GenerateSteps mixes anchor
 * by anchor, so both curves must have equal anchor counts by then.
 */
#include "edit/BlendCommand.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "edit/DeleteFiguresCommand.h"
#include "edit/EffectUndo.h"
#include "edit/ShapeCommands.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "geometry/BezierSegments.h"
#include "geometry/FigureIntersector.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "zidu/WaitCursor.h"

namespace {

using shared::FigureKind;
using BRecord = std::vector<uint8_t>;

// The plane the constructor falls back to when the input plane is wanted but the document has no
// active pane to ask.
constexpr int32_t kBlendPlaneWithoutPane = 1;
// Angles count 64 units to the degree: 360 * 64 = 23040.
constexpr int kFullTurn = 23040;
constexpr int kBezierHeadBytes = 16;
constexpr int kBezierAnchorsAt = 18;
constexpr uint16_t kClosedPolylineA = 0x0400;
constexpr uint16_t kClosedPolylineB = 0x0800;
constexpr uint16_t kPolylineClosure = 0x0C00;
// Type bytes of anchors a blend moved: the low 4 bits kept, bits 4-5 set.
constexpr uint8_t kTypeKeptBits = 0x0F;
// A moved anchor of type 0x05 thus becomes 0x35: the upper bits are replaced, not added to.
constexpr uint8_t kTypeMovedBits = 0x30;
// 64 points give 63 chords per segment; lengths measured over them are slightly short on strongly
// bent segments.
constexpr int kFlattenPoints = 64;
// A curve whose user line style equals these six bytes counts as invisible and takes over the line
// style of a visible partner in MatchPointCounts.
constexpr std::array<uint8_t, 6> kInvisibleStyle{1, 0, 0, 0, 0, 0};
constexpr int kAnswerGoOn = 5;
constexpr int kQuestionButtons = 1;
// A fill would pass 6500 bytes.
constexpr shared::DocumentErrorCode kFillFullError = 0x2020CAB;

// Only the lowest bit of flag counts, so 1 or 3 sets the option and 2 does not.
uint16_t BlendOption(int flag, uint16_t bit) { return (flag & 1) ? bit : 0; }
int BKindOf(const uint8_t* r) { return RecordKind(r); }
bool BIsKind(const uint8_t* r, FigureKind k) { return BKindOf(r) == KindCode(k); }
uint16_t BStyle(const uint8_t* r) { return shared::ReadU16LE(r + figures::kStyleAt); }
// The stored end angle may lie beyond one turn: 5760 to 28800 is a full turn, whereas equal start
// and end angles are not.
bool BIsFullTurn(const uint8_t* ellipse) {
  return shared::ReadU16LE(ellipse + 30) - shared::ReadU16LE(ellipse + 28) == kFullTurn;
}
// The cast cuts towards zero: 0 to 10 at x = 0.25 gives 2. Mixing in double keeps the weighted sum
// from overflowing 32 bits.
int32_t BLerp(int32_t a, int32_t b, double x) { return static_cast<int32_t>((1 - x) * a + x * b); }
FDMPOINT BLerp(FDMPOINT a, FDMPOINT b, double x) {
  return {BLerp(a.x, b.x, x), BLerp(a.y, b.y, x)};
}
FDMPOINT BMinus(FDMPOINT a, FDMPOINT b) { return {a.x - b.x, a.y - b.y}; }
FDMPOINT BPlus(FDMPOINT a, FDMPOINT b) { return {a.x + b.x, a.y + b.y}; }
int BDistance(FDMPOINT a, FDMPOINT b) { return FdmVectorLength(b.x - a.x, b.y - a.y); }

// A Bezier record taken apart: the head, the anchors, the handles (two per
// segment, as offsets from the segment's start and end anchors), the type
// bytes (empty without them) and the user line style. Attached data is
// not kept: the curves a blend prepares carry none.
struct BCurve {
  // The first 16 bytes of the record, copied as they are; style, weight and colour are read and
  // changed here in place.
  std::array<uint8_t, kBezierHeadBytes> head{};
  std::vector<FDMPOINT> anchors;
  // For n anchors there are 2 * (n - 1) handles; entries 2 * i and 2 * i + 1 belong to segment i.
  std::vector<FDMPOINT> handles;
  std::vector<uint8_t> types;
  std::optional<std::array<uint8_t, 6>> user;

  uint16_t style() const { return static_cast<uint16_t>(head[6] | head[7] << 8); }
  void setStyle(uint16_t s) { shared::PutU16LE(head.data() + 6, s); }
  // Each segment joins two neighbouring anchors, so a closed curve needs its first anchor repeated
  // at the end.
  int segments() const { return static_cast<int>(anchors.size()) - 1; }
  bool invisible() const { return user && *user == kInvisibleStyle; }
  // Turns the stored offsets into absolute control points: the first handle is added to the start
  // anchor, the second to the end anchor.
  CubicSegment Segment(int i) const {
    return {
        GeoPoint{anchors[i].x, anchors[i].y},
        GeoPoint{anchors[i].x + handles[2 * i].x, anchors[i].y + handles[2 * i].y},
        GeoPoint{anchors[i + 1].x + handles[2 * i + 1].x, anchors[i + 1].y + handles[2 * i + 1].y},
        GeoPoint{anchors[i + 1].x, anchors[i + 1].y}};
  }
};

FDMPOINT BPt(GeoPoint p) { return FDMPOINT{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)}; }

// Takes a record apart and returns false for another kind, for fewer than two anchors, or when the
// parts would pass the length the record gives. Three anchors with type bytes need 18 + 24 + 32 +
// 4 = 78 bytes. On failure c may already hold the new head, so callers must drop it.
bool BParseCurve(const uint8_t* r, BCurve* c) {
  if (!BIsKind(r, FigureKind::Bezier)) return false;
  std::copy_n(r, kBezierHeadBytes, c->head.begin());
  const int n = shared::ReadU16LE(r + figures::kCountAt);
  const uint16_t length = shared::ReadU16LE(r + figures::kLengthAt);
  const uint16_t style = shared::ReadU16LE(r + figures::kStyleAt);
  // One type byte per anchor, padded to an even number: 3 anchors take 4 bytes.
  const int typeBytes = (style & figures::kStyleVertexArray) ? n + (n & 1) : 0;
  const int userBytes = (style & figures::kStyleUserLine) ? 6 : 0;
  // Checked before the resizes, since a count of 0 would make the number of handles negative.
  if (n < 2 || kBezierAnchorsAt + 8 * n + 16 * (n - 1) + typeBytes + userBytes > length) {
    return false;
  }
  c->anchors.resize(n);
  c->handles.resize(2 * (n - 1));
  const uint8_t* at = r + kBezierAnchorsAt;
  for (int i = 0; i < n; ++i, at += 8) c->anchors[i] = figures::ReadRecordPoint(at);
  for (int i = 0; i < 2 * (n - 1); ++i, at += 8) c->handles[i] = figures::ReadRecordPoint(at);
  c->types.clear();
  if (c->style() & figures::kStyleVertexArray) {
    c->types.assign(at, at + n);
    // Steps over the pad byte as well, so the user style is read from the right place.
    at += n + (n & 1);
  }
  c->user.reset();
  if (c->style() & figures::kStyleUserLine) {
    c->user.emplace();
    std::copy_n(at, 6, c->user->begin());
  }
  return true;
}

// The record of a curve; 0x2020BB0 at 250 anchors or 6500 bytes.
BRecord BWriteCurve(BCurve c) {
  // The length and the style bits for type bytes and user style are derived from the vectors, not
  // taken from the head, so a caller may add or drop those parts without touching the style. The
  // curve comes by value because its head is changed on the way.
  const size_t n = c.anchors.size();
  const size_t typeBytes = c.types.empty() ? 0 : n + (n & 1);
  const size_t length = kBezierAnchorsAt + 8 * n + 16 * (n - 1) + typeBytes + (c.user ? 6 : 0);
  // Both limits are tested before anything is written, which also lets the count and length be
  // stored as 16-bit words.
  if (n >= figures::kMaxPolylinePoints || length >= shared::kMaxSimpleFigureBytes) {
    ThrowDocumentError(figures::kPolylineFullError);
  }
  uint16_t style = c.style() & ~(figures::kStyleVertexArray | figures::kStyleUserLine);
  if (!c.types.empty()) style |= figures::kStyleVertexArray;
  if (c.user) style |= figures::kStyleUserLine;
  c.setStyle(style);
  BRecord r(length, 0);
  std::copy(c.head.begin(), c.head.end(), r.begin());
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(length));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  uint8_t* at = r.data() + kBezierAnchorsAt;
  for (FDMPOINT p : c.anchors) figures::PutRecordPoint(at, p), at += 8;
  for (FDMPOINT p : c.handles) figures::PutRecordPoint(at, p), at += 8;
  if (!c.types.empty()) {
    std::copy(c.types.begin(), c.types.end(), at);
    at += typeBytes;
  }
  if (c.user) std::copy(c.user->begin(), c.user->end(), at);
  return r;
}

// The curve started at anchor s (-1 counts as 0) and walked backwards with
// reverse; the last anchor of a closed curve is its first one.
BCurve BRotateCurveStart(const BCurve& src, int s, bool reverse) {
  // Each pass copies one segment from anchor a to its neighbour b and goes on from b. With five
  // anchors, 4 repeating 0, start 2 gives 2, 3, 4, 1, 2 forwards and 2, 1, 0, 3, 2 in reverse. A
  // start other than 0 makes sense for closed curves alone, as the walk runs through the seam.
  if (s < 0 || s >= static_cast<int>(src.anchors.size())) s = 0;
  // An unmoved curve is returned as it is, without marking its type bytes as moved.
  if (s == 0 && !reverse) return src;
  BCurve dest = src;
  const int n = static_cast<int>(src.anchors.size());
  const int d = reverse ? -1 : 1;
  auto type = [&](int a) {
    return static_cast<uint8_t>((src.types[a] & kTypeKeptBits) | kTypeMovedBits);
  };
  for (int i = 0; i <= n - 2; ++i) {
    int a = s;
    // Anchor 0 and anchor n - 1 are the same point on a closed curve, so the walk changes to the
    // other end there instead of leaving the array.
    if (s == 0 && d == -1) a = n - 1;
    if (s == n - 1 && d == 1) a = 0;
    const int b = a + d;
    dest.anchors[i] = src.anchors[a];
    dest.anchors[i + 1] = src.anchors[b];
    if (d == 1) {
      dest.handles[2 * i] = src.handles[2 * a];
      dest.handles[2 * i + 1] = src.handles[2 * a + 1];
    } else {
      // Walking backwards from a uses segment a - 1 with its handles swapped. Their values stay
      // the same, because each is an offset from its own anchor.
      dest.handles[2 * i] = src.handles[2 * (a - 1) + 1];
      dest.handles[2 * i + 1] = src.handles[2 * (a - 1)];
    }
    if (!dest.types.empty()) {
      dest.types[i] = type(a);
      dest.types[i + 1] = type(b);
    }
    s = b;
  }
  return dest;
}

std::vector<FDMPOINT> BFlatten(const CubicSegment& segment) {
  std::vector<FDMPOINT> points(kFlattenPoints);
  FigureIntersector::EvaluateSegment(segment, points.data(), 0, kFlattenPoints - 1,
                                     kFlattenPoints - 1);
  return points;
}

// Sums the chord lengths; fewer than two points give 0.
int BFlatLength(const std::vector<FDMPOINT>& points) {
  int length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += BDistance(points[i - 1], points[i]);
  return length;
}

// The running lengths of the segments.
std::vector<double> BSegmentLengths(const BCurve& c) {
  // Segments of length 10, 30 and 20 give 10, 40 and 60, so the last entry is the whole length and
  // the entry before a segment is where it starts.
  std::vector<double> lengths;
  double total = 0;
  for (int i = 0; i < c.segments(); ++i) {
    total += BFlatLength(BFlatten(c.Segment(i)));
    lengths.push_back(total);
  }
  return lengths;
}

// Running length k as a share of the whole; equal shares when the curve
// has no length.
double BShare(const std::vector<double>& lengths, size_t k) {
  // Needs at least one entry. Without a length, entry 1 of 4 gives 0.5, which still spreads the
  // splits instead of dividing by zero.
  const double total = lengths.back();
  return total > 0 ? lengths[k] / total : double(k + 1) / lengths.size();
}

// A walk along a segment's flattened points, kept between the splits that
// fall into the same segment.
struct BWalk {
  std::vector<FDMPOINT> points;
  // Index of the chord's first point; walked is the length up to that point. Both only move
  // forward.
  size_t position = 0;
  double walked = 0;

  // Returns the point at the given length from the start of the points. Calls on one walk must
  // come with lengths that don't decrease, as it can't go back. With points at 0, 10 and 20 on a
  // line, length 15 stops at position 1 with walked 10 and gives x = 0.5, the point at 15.
  FDMPOINT PointAt(double length) {
    while (position + 1 < points.size() &&
           walked + BDistance(points[position], points[position + 1]) < length) {
      walked += BDistance(points[position], points[position + 1]);
      ++position;
    }
    // Past the last flattened point the split falls on the last piece.
    if (position + 1 >= points.size()) return points.back();
    const int d = BDistance(points[position], points[position + 1]);
    // The clamp keeps a length before the current chord on its first point, and a chord of length
    // 0 gives that point instead of a division by zero.
    const double x = d > 0 ? std::clamp((length - walked) / d, 0.0, 1.0) : 0.0;
    return BLerp(points[position], points[position + 1], x);
  }
};

// The parameter of the segment's point nearest to p.
int BNearestParameter(const BCurve& like, const CubicSegment& segment, FDMPOINT p) {
  // The search works on a record, so the segment is packed into a one-segment curve first. Only
  // the head comes from like; the handles go back to offsets from their anchors.
  BCurve one;
  one.head = like.head;
  one.setStyle(like.style() & ~(figures::kStyleVertexArray | figures::kStyleUserLine));
  one.anchors = {BPt(segment.start), BPt(segment.end)};
  one.handles = {BMinus(BPt(segment.leave), BPt(segment.start)),
                 BMinus(BPt(segment.enter), BPt(segment.end))};
  const BRecord r = BWriteCurve(one);
  return FigureIntersector::NearestBezierParameter(r.data(), 1, p);
}

// src resampled against target: src's anchors plus, for every inner anchor
// of target, one at the same share of src's length, all with type bytes.
BCurve BResampleCurve(const BCurve& src, const BCurve& target) {
  // Walks both curves by share of length. A src with shares 0.5 and 1 against a target with 0.25
  // and 1 is first split at 0.25, then the rest up to 0.5 and the second segment follow: three
  // segments. Curves of m and n segments thus normally both come to m + n - 1 when each is
  // resampled against the other's original, for instance 3 and 4 to 6.
  const std::vector<double> targetLengths = BSegmentLengths(target);
  const std::vector<double> srcLengths = BSegmentLengths(src);
  const double srcTotal = srcLengths.back();
  const int m = src.segments(), n = target.segments();
  // New anchors take the kept bits of the target anchor they answer to, so both curves get
  // matching types at that place; a curve without type bytes counts as type 0.
  auto targetType = [&](int k) -> uint8_t {
    return static_cast<uint8_t>(((target.types.empty() ? 0 : target.types[k]) & kTypeKeptBits) |
                                kTypeMovedBits);
  };
  auto srcType = [&](int a) -> uint8_t {
    return static_cast<uint8_t>(((src.types.empty() ? 0 : src.types[a]) & kTypeKeptBits) |
                                kTypeMovedBits);
  };
  BCurve dest;
  dest.head = src.head;
  dest.user = src.user;
  dest.anchors = {src.anchors[0]};
  dest.types = {srcType(0)};
  // Adds a segment by its handles and end anchor alone. Its start must be the anchor added last,
  // so segments have to be added in order.
  auto append = [&](const CubicSegment& s, uint8_t endType) {
    dest.handles.push_back(BMinus(BPt(s.leave), BPt(s.start)));
    dest.handles.push_back(BMinus(BPt(s.enter), BPt(s.end)));
    dest.anchors.push_back(BPt(s.end));
    dest.types.push_back(endType);
  };
  // j is the src segment in work. While split is set, scratch holds the part of it behind the last
  // split; otherwise the segment is still whole.
  int j = 0;
  bool split = false;
  CubicSegment scratch{};
  BWalk walk;
  for (int k = 0; k < n;) {
    const double t = BShare(targetLengths, static_cast<size_t>(k));
    // Passes on the src segments that end at or before the share t, starting with the rest of a
    // split one. An equal share still gets its own split afterwards, which keeps the anchor count
    // predictable.
    while (j < m && BShare(srcLengths, static_cast<size_t>(j)) <= t) {
      append(split ? scratch : src.Segment(j), srcType(j + 1));
      ++j;
      split = false;
    }
    // At the target's last anchor t is 1 and every src segment has been passed on, so no split is
    // made at the end of the curve.
    if (j == m) break;
    // The walk is set up once per src segment and kept for further splits in it, so lengths go on
    // being measured from the segment's own start even when scratch is just the rest.
    if (!split) {
      scratch = src.Segment(j);
      walk = BWalk{BFlatten(scratch)};
    }
    // The length from the start of segment j: with a total of 60, t = 0.75 and 40 before the
    // segment, 45 - 40 = 5.
    const double length =
        std::trunc(srcTotal * t) - (j > 0 ? srcLengths[static_cast<size_t>(j) - 1] : 0);
    const FDMPOINT at = walk.PointAt(length);
    // The point comes from the chords, so the parameter is looked up on the remaining curve, and
    // the split leaves the curve's shape to the true segment rather than to its flattened form.
    const CubicSplit halves =
        FigureIntersector::SubdivideSegment(scratch, BNearestParameter(src, scratch, at));
    ++k;
    // k was already raised, so targetType(k) names the anchor at the end of the target segment
    // just handled.
    append(CubicSegment{scratch.start, halves.firstLeave, halves.firstEnter, halves.anchor},
           targetType(k));
    scratch = CubicSegment{halves.anchor, halves.secondLeave, halves.secondEnter, scratch.end};
    split = true;
  }
  for (; j < m; ++j, split = false) append(split ? scratch : src.Segment(j), srcType(j + 1));
  // A blend with an open curve is open: the closed bit is dropped if the target lacks it.
  if (!(target.style() & figures::kBezierClosed)) {
    dest.setStyle(dest.style() & ~figures::kBezierClosed);
  }
  return dest;
}

// The fill a record holds: itself, or a composite's first child followed
// down; null for none.
uint8_t* BFirstFill(uint8_t* r) {
  // The result points into r, so writing through it changes the record in place. It no longer
  // holds once the record is resized.
  while (BIsKind(r, FigureKind::Composite) && ContainerChildCount(r) > 0) {
    r = CompositeChildAt(r, 0);
  }
  return BIsKind(r, FigureKind::Fill) ? r : nullptr;
}

bool BHasGradation(const uint8_t* fill) {
  return (shared::ReadU16LE(fill + figures::kFillFlagsAt) & figures::kFillGradation) != 0;
}

uint32_t BU32(const uint8_t* r, int at) { return shared::ReadU32LE(r + at); }

// A gradation block holds its kind and length as words at 0 and 2 and its stop count at 32; from
// 34 on come the inner stops, each a position word followed by a four-byte colour.
constexpr uint16_t kStopListKind = 2;
constexpr int kGradationHeadBytes = 34;
constexpr int kStopBytes = 6;
constexpr int kGradationKindAt = 0;
constexpr int kGradationLengthAt = 2;
// The count includes the two end stops, which the block doesn't store: they are the fill's own
// colours.
constexpr int kStopCountAt = 32;

struct Stop {
  // Runs from 0 at the fill colour to 100 at the background.
  int position;
  uint32_t colour;
};

// The gradation block of a fill (its first extra block); empty without
// one or when it does not lie within the record.
BRecord GradationBlock(const uint8_t* fill) {
  // Returns a copy, so later changes to the fill don't reach it. Each offset and size is checked
  // against the record length before it is used.
  if (fill[figures::kFillExtraCountAt] == 0) return {};
  const uint32_t length = shared::ReadU16LE(fill + figures::kLengthAt);
  const uint32_t outlines = shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
  // The table has one word per outline and then the offsets of the extra blocks, so the first
  // block's entry lies behind the outlines: with 2 outlines, 4 bytes after the table's start.
  const uint32_t entry = figures::kFillTableAt + 2 * outlines;
  if (entry + 2 > length) return {};
  const uint32_t at = shared::ReadU16LE(fill + entry);
  if (at + 4 > length) return {};
  const uint32_t size = shared::ReadU16LE(fill + at + kGradationLengthAt);
  if (size < 4 || at + size > length) return {};
  return BRecord(fill + at, fill + at + size);
}

// The inner stops a block lists (none unless it is a stop list that holds
// them).
int InnerStops(const BRecord& block) {
  // The stored count less the two end stops, limited to what the block has room for. A count of 5
  // means 3 inner stops, but a block of 46 bytes holds (46 - 34) / 6 = 2, so 2 is returned.
  if (block.size() < kGradationHeadBytes ||
      shared::ReadU16LE(block.data() + kGradationKindAt) != kStopListKind) {
    return 0;
  }
  const int count = shared::ReadU16LE(block.data() + kStopCountAt) - 2;
  const int room = static_cast<int>((block.size() - kGradationHeadBytes) / kStopBytes);
  return std::clamp(count, 0, room);
}

// Stop i of a fill with inner stops: 0 its fill colour at 0, inner + 1 its
// background at 100.
Stop GetGradationStop(const uint8_t* fill, const BRecord& block, int inner, int i) {
  // Indices outside the inner stops give the end stops, so callers may ask for the stop before the
  // first or behind the last without a test.
  if (i <= 0) return {0, BU32(fill, figures::kFillColourAt)};
  if (i > inner) return {100, BU32(fill, figures::kFillSecondColourAt)};
  const uint8_t* at = block.data() + kGradationHeadBytes + kStopBytes * (i - 1);
  return {shared::ReadU16LE(at), shared::ReadU32LE(at + 2)};
}

// Mixes two colours and scales the result until its strongest channel equals the mixture of the
// strongest channels of both. 0x0000FF and 0xFF0000 at 0.5 mix to 0x7F007F; the strongest channel
// should be 255, so it becomes 0xFF00FF.
uint32_t KeepBrightness(uint32_t a, uint32_t b, double x) {
  const uint32_t c = CBlendCommand::InterpolateColour(a, b, x);
  auto top = [](uint32_t colour) {
    return std::max({colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF});
  };
  const uint32_t v = top(c);
  const uint32_t t =
      static_cast<uint8_t>(BLerp(static_cast<int32_t>(top(a)), static_cast<int32_t>(top(b)), x));
  // Black has no channel to scale and would mean dividing by zero.
  if (v == 0) return c;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = static_cast<uint32_t>(((c >> shift) & 0xFF) * double(t) / v);
    out |= (channel & 0xFF) << shift;
  }
  return out;
}

// Writes the block as the fill's only extra block; a fill past 6500 bytes
// raises 0x2020CAB.
void PutGradationBlock(BRecord* fill, const BRecord& block) {
  // The buffer is first grown to the full 6500 bytes so that the block can be written in place,
  // then cut to the record's new length. On failure the old size comes back before the error is
  // raised.
  const size_t length = fill->size();
  fill->resize(shared::kMaxSimpleFigureBytes, 0);
  const std::vector<uint8_t> blocks[] = {block};
  if (!figures::SetFillExtraBlocks(fill->data(), blocks)) {
    fill->resize(length);
    ThrowDocumentError(0x2020CAB);
  }
  fill->resize(shared::ReadU16LE(fill->data() + figures::kLengthAt));
  // Must come after the block is in the record, as it works on the record itself.
  CFillFigure::RefreshGradationBlock(fill->data());
}

// out (a copy of the fill t) takes the stop positions of o as well: each
// new stop gets t's colour there with its brightness kept.
void MergeGradationStops(BRecord* out, const uint8_t* t, const uint8_t* o) {
  // Merges two lists that must both be ascending, which SortGradationStops sees to when the
  // figures are read. If t has a stop at 30 and o has stops at 30 and 60, out gets 30 with t's
  // colour and 60 mixed at 30 / 70 of the way from t's stop at 30 to its background: 2 inner
  // stops, a count of 4, 46 bytes. Without a stop list in o, out stays as it is.
  const BRecord oBlock = GradationBlock(o);
  if (oBlock.size() < kGradationHeadBytes ||
      shared::ReadU16LE(oBlock.data() + kGradationKindAt) != kStopListKind) {
    return;
  }
  const BRecord tBlock = GradationBlock(t);
  const int nT = InnerStops(tBlock), nO = InnerStops(oBlock);
  // The block head comes from t where it has a full one, else from o; just the stops are rebuilt.
  BRecord block(tBlock.size() >= kGradationHeadBytes ? tBlock : oBlock);
  block.resize(kGradationHeadBytes);
  shared::PutU16LE(block.data() + kGradationKindAt, kStopListKind);
  // iT and iO count the inner stops used up, jO is the next stop of o, and count starts at 2 for
  // the end stops.
  int iT = 0, iO = 0, jO = 1, count = 2;
  while (iT < nT || iO < nO) {
    // A list that is used up answers with its background at 100, so the other one's stops go on
    // being taken.
    const Stop sT = GetGradationStop(t, tBlock, nT, iT + 1);
    const Stop sO = GetGradationStop(o, oBlock, nO, jO);
    Stop added{};
    if (sT.position <= sO.position) {
      added = sT;
      ++iT;
      // Stops at the same position are taken once, from t, and both lists move on.
      if (sT.position == sO.position) ++iO, ++jO;
    } else {
      // The stop of t before the new position; for iT = 0 this is the fill colour at 0.
      const Stop sP = GetGradationStop(t, tBlock, nT, iT);
      const int span = sT.position - sP.position;
      const double x = span > 0 ? double(sO.position - sP.position) / span : 0.0;
      added = {sO.position, KeepBrightness(sP.colour, sT.colour, x)};
      ++iO, ++jO;
    }
    const size_t at = block.size();
    block.resize(at + kStopBytes);
    shared::PutU16LE(block.data() + at, static_cast<uint16_t>(added.position));
    shared::PutU32LE(block.data() + at + 2, added.colour);
    ++count;
  }
  shared::PutU16LE(block.data() + kStopCountAt, static_cast<uint16_t>(count));
  shared::PutU16LE(block.data() + kGradationLengthAt, static_cast<uint16_t>(block.size()));
  PutGradationBlock(out, block);
}

// A gradation fill's inner stops in ascending order of position: 0x10 for
// a gradation fill (a composite answers for its first child), else 0.
int SortGradationStops(BRecord* record) {
  // Sorts inside the record without changing its size. The caller only tests the result for being
  // non-zero.
  uint8_t* fill = BFirstFill(record->data());
  if (!fill || !BHasGradation(fill)) return 0;
  BRecord block = GradationBlock(fill);
  const int inner = InnerStops(block);
  if (inner >= 2) {
    std::vector<Stop> stops;
    for (int i = 1; i <= inner; ++i) stops.push_back(GetGradationStop(fill, block, inner, i));
    // A stable sort keeps stops at equal positions in their order, so a hard change of colour
    // doesn't flip.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.position < b.position; });
    // With two or more inner stops GradationBlock has already checked this offset, so it is read
    // here without a further test.
    const uint32_t outlines = shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
    uint8_t* at =
        fill + shared::ReadU16LE(fill + figures::kFillTableAt + 2 * outlines) + kGradationHeadBytes;
    for (const Stop& stop : stops) {
      shared::PutU16LE(at, static_cast<uint16_t>(stop.position));
      shared::PutU32LE(at + 2, stop.colour);
      at += kStopBytes;
    }
  }
  return 0x10;
}

// The anchor of an ellipse's Bezier form a picked point names: 0-3 the
// points at 0, 90, 180 and 270 degrees (none outside the arc), 4 the
// start, 5 the end; -1 for none.
int ArcPickToAnchor(const uint8_t* arc, int b) {
  // Maps the point to an anchor number counted from the arc's start. For an arc from 45 to 300
  // degrees (2880 to 19200) point 1 gives 1, point 3 gives 3, the end gives 3 - 0 + 1 = 4, and
  // point 0 gives -1 because it lies before the start.
  constexpr int kQuarter = 5760;
  const int startAngle = shared::ReadU16LE(arc + 28);
  const int endAngle = shared::ReadU16LE(arc + 30);
  if (b < 0 || b > 5) return -1;
  if (b == 4) return 0;
  if (b == 5) return endAngle / kQuarter - startAngle / kQuarter + 1;
  const int f = kQuarter * b;
  int start = startAngle % kFullTurn;
  int end = endAngle % kFullTurn;
  // An end at 360 degrees would otherwise be read as 0 and lie before every point.
  if (end == 0) end = kFullTurn;
  // For an arc across 0 degrees the start is moved below zero: 270 to 405 degrees becomes -5760 to
  // 2880, so the point at 0 is inside and gets anchor (0 - 3 + 4) % 4 = 1.
  if (end < start) start -= kFullTurn;
  if (f < start || f > end) return -1;
  const int k = (b - startAngle / kQuarter + 4) % 4;
  if (k != 0) return k;
  // The start's own quarter can be the first anchor or, a turn later, the fifth; it is the first
  // just when the arc starts exactly on it.
  return f == startAngle ? 0 : 4;
}

// The Bezier form of an arc closed into one outline: by its chord when the
// arc carries style bit 9, else by the two radii through its centre.
void CloseArcPath(const uint8_t* arc, BCurve* curve) {
  // Copied by value, because adding anchors may move the vector's storage. The outline ends on
  // this same point, as BRotateCurveStart expects of a closed curve.
  const FDMPOINT first = curve->anchors.front();
  std::vector<FDMPOINT> corners;
  if (!(BStyle(arc) & figures::kArcFillMode2))
    corners.push_back(figures::ReadRecordPoint(arc + 16));
  corners.push_back(first);
  for (const FDMPOINT& corner : corners) {
    // Zero handles make the added segments straight: one for the chord, two for the radii.
    curve->handles.push_back({0, 0});
    curve->handles.push_back({0, 0});
    curve->anchors.push_back(corner);
    if (!curve->types.empty()) curve->types.push_back(0);
  }
  curve->setStyle(curve->style() | figures::kBezierClosed);
}
}  // namespace

// One source figure as read. It serves first as the end of one pair and then as the start of the
// next.
struct CBlendCommand::Figure {
  BRecord record;
  // The anchor the blend starts at; -1 if none was picked, which counts as 0 and lets
  // ConvertToBezier turn a full ellipse to suit its partner.
  int startIndex = 0;
  // Direction from the centre of the figure's bounds to its start point, handed to the partner's
  // conversion.
  int angle = 0;
  bool gradation = false;
};

namespace {

// Writes fill over the fill a record holds (BFirstFill): over the record
// itself, or as the first child of every composite on the way down, each
// composite growing or shrinking with it (the children behind and the
// attached chain move). A composite past 28000 bytes raises 0x2020B3D.
bool BPutFirstFill(HFDM store, BRecord* record, const BRecord& fill) {
  if (!BIsKind(record->data(), FigureKind::Composite)) {
    *record = fill;
    return true;
  }
  // The first child is copied out, rewritten by recursion and put back, so the innermost composite
  // is resized first and each outer one takes over a child of final size.
  const uint8_t* child = CompositeChildAt(record->data(), 0);
  BRecord inner(child, child + figures::RecordByteSize(store, child));
  if (!BPutFirstFill(store, &inner, fill)) return false;
  const size_t length = record->size();
  // Room for the child to grow in place; every way out below cuts the buffer back to a valid
  // length.
  record->resize(shared::kMaxCompositeBytes, 0);
  const figures::ChildResize resized =
      figures::ResizeCompositeChild(store, record->data(), 0, inner.data());
  if (resized != figures::ChildResize::kDone) {
    record->resize(length);
    if (resized == figures::ChildResize::kTooLong) {
      ThrowDocumentError(figures::kCompositeTooLargeError);
    }
    return false;
  }
  record->resize(shared::ReadU16LE(record->data() + figures::kLengthAt));
  return true;
}

// Makes target's fill fit other's: two gradations get each other's stop
// positions; a plain fill without pattern or blocks stands for its fill
// colour (its background becomes it). False when a grown fill cannot be
// put back into its composite.
bool BMatchGradation(HFDM store, BRecord* target, const BRecord& other) {
  // Changes only target, so a pair needs two calls, the second with the other record as it was
  // before the first. Figures without a fill need no matching and count as success.
  uint8_t* fill = BFirstFill(target->data());
  const uint8_t* otherFill = BFirstFill(const_cast<uint8_t*>(other.data()));
  if (!fill || !otherFill) return true;
  if (BHasGradation(fill) && BHasGradation(otherFill)) {
    // The merge reads from this copy while it writes merged, and the record itself is changed only
    // by putting merged back.
    const BRecord before(fill, fill + shared::ReadU16LE(fill + figures::kLengthAt));
    BRecord merged = before;
    MergeGradationStops(&merged, before.data(), otherFill);
    return BPutFirstFill(store, target, merged);
  }
  // With both colours equal, mixing along the gradation gives the same colour at each position, so
  // a plain fill behaves as an even gradation in StepGradation.
  if (!BHasGradation(fill) && fill[figures::kFillPatternIndexAt] == 0 &&
      fill[figures::kFillExtraCountAt] == 0) {
    shared::PutU32LE(fill + figures::kFillSecondColourAt, BU32(fill, figures::kFillColourAt));
  }
  return true;
}

}  // namespace

// Packs the flags into option bits and settles the plane here, so a later change of the active
// pane has no effect on this command.
CBlendCommand::CBlendCommand(CDravDoc* document, uint32_t steps, int group, int invert, int reverse,
                             int origin, int preview, int32_t plane)
    : CEditCommand(document),
      steps_(steps),
      options_(static_cast<uint16_t>(
          BlendOption(group, kGroupBit) | BlendOption(invert, kInvertBit) |
          BlendOption(reverse, kReverseBit) | BlendOption(origin, kOriginBit) |
          BlendOption(preview, kPreviewBit))),
      plane_(plane) {
  if (plane_ != kInputPlane) return;
  CEditPane* pane = document ? document->GetActiveViewPane() : nullptr;
  plane_ = pane ? pane->GetInputPlaneNumber() : kBlendPlaneWithoutPane;
}

// Mixes the three low bytes one by one; the top byte of the result is 0. 0x000000 and 0x0000FF at
// 0.5 give 0x00007F.
uint32_t CBlendCommand::InterpolateColour(uint32_t a, uint32_t b, double x) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t channel = BLerp(static_cast<int32_t>((a >> shift) & 0xFF),
                                  static_cast<int32_t>((b >> shift) & 0xFF), x);
    out |= static_cast<uint32_t>(channel & 0xFF) << shift;
  }
  return out;
}

// A blend needs a pair, so a missing selection or a single figure raises an error instead of
// returning 0.
int CBlendCommand::CheckTargetsExist() {
  CSelection* target = GetTarget();
  if (!target || target->GetCount() < 2) ThrowDocumentError(kTooFewError);
  return 1;
}

// Records the settings without the preview bit. The undo manager takes over the record; undoHead_
// is a borrowed pointer, kept so that grouping can later be struck from it, and stays unset if
// this command doesn't own the undo group.
void CBlendCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!OwnsUndoGroup() || !undo) return;
  undoHead_ = static_cast<CBlendUndo*>(undo->AddRecord(std::make_unique<CBlendUndo>(
      static_cast<int32_t>(steps_),
      static_cast<uint16_t>(options_ & (kGroupBit | kInvertBit | kReverseBit | kOriginBit)),
      static_cast<int16_t>(plane_))));
}

// Returns 0 only if the user cancels. Too many figures for a group raise an error in a preview;
// otherwise grouping is dropped from the options and the undo record alike, before the question,
// so that both agree if the user goes on.
int CBlendCommand::CheckFigureCount(uint64_t count) {
  if (!(options_ & kGroupBit) || count <= kMaxGroupFigures) return 1;
  if (options_ & kPreviewBit) ThrowDocumentError(kTooManyToGroupError);
  options_ &= ~kGroupBit;
  if (undoHead_) undoHead_->DropGroup();
  return GetDocument()->FireInquire(kAskNoGrouping, kQuestionButtons, kAnswerGoOn) == kAnswerCancel
             ? 0
             : 1;
}

// Fills out from one selected figure and returns false if it is no outline or its first child
// can't be copied; a failed read raises the store's error.
bool CBlendCommand::ReadNextFigure(const CSelectionItem* item, Figure* out) {
  const int number = item->GetNumber();
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  BRecord record(shared::kMaxCompositeBytes, 0);
  if (!document->ReadFigure(page_, number, record.data(), static_cast<int>(record.size()),
                            FDM_PART_RECORD)) {
    document->RaiseLastStoreError();
  }
  record.resize(shared::ReadU16LE(record.data() + figures::kLengthAt));
  if (GetOutlineState(store, record.data(), 0) == kNotAnOutline) return false;
  // Must happen before the record is moved to out, as the merge of stops relies on ascending
  // positions.
  out->gradation = SortGradationStops(&record) != 0;
  // The start anchor and point, followed down a fill's first outline or a
  // composite's first child with the item's first child item.
  BRecord leaf = record;
  // Ends up telling whether the leaf lies directly in a fill, since each step down sets it anew.
  bool insideFill = false;
  while (IsContainerRecord(leaf.data())) {
    insideFill = BIsKind(leaf.data(), FigureKind::Fill);
    BRecord child;
    if (!CopyContainerChild(store, leaf.data(), 0, &child)) return false;
    leaf = std::move(child);
    // Item and record go down together; if the item has no child, nothing counts as picked.
    item = item ? item->FirstChild() : nullptr;
  }
  const int picked = item ? item->GetCurrentVertex() : -1;
  FDMPOINT start{};
  const uint8_t* l = leaf.data();
  out->startIndex = 0;
  if (BIsKind(l, FigureKind::Line)) {
    start = figures::ReadRecordPoint(l + 16);
  } else if (BIsKind(l, FigureKind::Circle)) {
    // An open arc keeps its own start: a picked anchor counts only for a full ellipse or a fill's
    // outline, which can start anywhere.
    if (insideFill || BIsFullTurn(l)) out->startIndex = ArcPickToAnchor(l, picked);
    FdmArcPointAt(store, &start, l, shared::ReadU16LE(l + 28));
  } else if (BIsKind(l, FigureKind::Polyline) || BIsKind(l, FigureKind::Bezier)) {
    const uint16_t closure = BStyle(l) & kPolylineClosure;
    const bool closed = BIsKind(l, FigureKind::Bezier)
                            ? (BStyle(l) & figures::kBezierClosed) != 0
                            : closure == kClosedPolylineA || closure == kClosedPolylineB;
    const int count = shared::ReadU16LE(l + figures::kCountAt);
    // Picks at or above the anchor count are ignored and leave 0, while -1 is passed on as no
    // pick.
    if (closed && picked < count) out->startIndex = picked;
    start = figures::ReadRecordPoint(l + kBezierAnchorsAt + 8 * std::max(out->startIndex, 0));
  }
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  // Bounds of the whole figure, not of the leaf, so the angle of a composite is taken about its
  // overall centre.
  FdmGetFigureBounds(store, record.data(), bounds, FDM_BOUNDS_WITH_LINE);
  // The sums are formed in 64 bits, as two large coordinates of the same sign could overflow 32.
  const FDMPOINT centre{static_cast<int32_t>((int64_t{shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT)} +
                                              shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT)) /
                                             2),
                        static_cast<int32_t>((int64_t{shared::ReadI32LE(bounds + FDM_BOUNDS_TOP)} +
                                              shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)) /
                                             2)};
  out->angle = FdmVectorAngle(&centre, &start);
  out->record = std::move(record);
  return true;
}

// Returns 0 on failure, 1 on success and 3 if a full ellipse was also turned towards its partner's
// angle. Bit 1 of mode forbids the turn; Execute passes the first figure's answer as the second
// one's mode, so at most one of two ellipses is turned.
int CBlendCommand::ConvertToBezier(BRecord* record, int startIndex, int angle, bool reverse,
                                   int mode, bool insideFill) {
  int answer = 1;
  uint8_t* r = record->data();
  const bool ellipse = BIsKind(r, FigureKind::Circle);
  if (ellipse && startIndex == -1 && !(mode & 2) && BIsFullTurn(r)) {
    const int rotation = shared::ReadU16LE(r + 32);
    // Moves the start to the partner's direction, less the ellipse's own rotation: start 0, angle
    // 5760 and rotation 1440 give 4320, and an end of 27360. Adding a full turn keeps the value
    // from going negative before the remainder.
    const int start = (shared::ReadU16LE(r + 28) + angle - rotation + kFullTurn) % kFullTurn;
    shared::PutU16LE(r + 28, static_cast<uint16_t>(start));
    shared::PutU16LE(r + 30, static_cast<uint16_t>(start + kFullTurn));
    answer = 3;
  }
  if (!BIsKind(r, FigureKind::Bezier)) {
    std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(GetDocument(), r);
    if (!figure) return 0;
    BRecord bezier(shared::kMaxSimpleFigureBytes, 0);
    int error = 0;
    if (!figure->ToBezierInto(bezier.data(), &error)) {
      if (error) ThrowDocumentError(error);
      return 0;
    }
    bezier.resize(shared::ReadU16LE(bezier.data() + figures::kLengthAt));
    // The plane is carried over from the old record before that is replaced.
    bezier[figures::kPlaneAt] = (*record)[figures::kPlaneAt];
    *record = std::move(bezier);
  }
  // An arc used as a fill's outline may still be open here. PrepareBlendFigure closes it first and
  // then moves its start.
  if (ellipse && insideFill) return answer;
  BCurve curve;
  if (!BParseCurve(record->data(), &curve)) return 0;
  *record = BWriteCurve(BRotateCurveStart(curve, startIndex, reverse));
  return answer;
}

// Reduces a figure to its first simple figure or fill on the blend's plane, with a Bezier curve as
// its outline. The answer is that of ConvertToBezier; 0 also stands for kinds that can't be
// blended.
int CBlendCommand::PrepareBlendFigure(const Figure& figure, int angle, bool reverse, int mode,
                                      BRecord* out) {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  *out = figure.record;
  while (BIsKind(out->data(), FigureKind::Composite)) {
    BRecord child;
    if (!CopyContainerChild(store, out->data(), 0, &child)) return 0;
    *out = std::move(child);
  }
  (*out)[figures::kPlaneAt] = static_cast<uint8_t>(plane_);
  const int kind = BKindOf(out->data());
  if (kind == KindCode(FigureKind::Line) || kind == KindCode(FigureKind::Circle) ||
      kind == KindCode(FigureKind::Polyline) || kind == KindCode(FigureKind::Bezier)) {
    return ConvertToBezier(out, figure.startIndex, angle, reverse, mode, false);
  }
  if (kind != KindCode(FigureKind::Fill)) return 0;
  BRecord outline;
  if (!CopyContainerChild(store, out->data(), 0, &outline)) return 0;
  const bool ellipse = BIsKind(outline.data(), FigureKind::Circle);
  // The conversion overwrites outline, but closing the arc still needs its angles, centre and
  // style.
  const BRecord arc = outline;
  const int answer = ConvertToBezier(&outline, figure.startIndex, angle, reverse, mode, true);
  if (!(answer & 1)) return answer;
  if (ellipse) {
    BCurve curve;
    if (!BParseCurve(outline.data(), &curve)) return 0;
    if (!BIsFullTurn(arc.data())) CloseArcPath(arc.data(), &curve);
    // The start is moved after closing, because the added corners change the number of anchors the
    // walk goes round.
    outline = BWriteCurve(BRotateCurveStart(curve, figure.startIndex, reverse));
  }
  // The fill is rebuilt around the new outline, so its length may change; the record is then
  // copied out of the figure object, which ends with this call.
  CFillFigure fill;
  fill.SetDocument(document);
  if (!fill.SetRecord(out->data()) || !fill.SetOutline(outline.data())) return 0;
  const uint8_t* r = fill.GetRecord();
  out->assign(r, r + shared::ReadU16LE(r + figures::kLengthAt));
  return answer;
}

namespace {

// The curve of a prepared figure: itself or its fill's outline.
bool BLeafCurve(HFDM store, const BRecord& figure, BCurve* curve) {
  if (!BIsKind(figure.data(), FigureKind::Fill)) return BParseCurve(figure.data(), curve);
  BRecord outline;
  return CopyContainerChild(store, figure.data(), 0, &outline) &&
         BParseCurve(outline.data(), curve);
}

bool BSetLeafCurve(CDravDoc* document, BRecord* figure, const BCurve& curve) {
  // Counterpart of BLeafCurve: a plain curve is replaced but keeps its plane, a fill gets the
  // curve as its outline, and a fill that can't take it raises an error.
  BRecord written = BWriteCurve(curve);
  if (!BIsKind(figure->data(), FigureKind::Fill)) {
    written[figures::kPlaneAt] = (*figure)[figures::kPlaneAt];
    *figure = std::move(written);
    return true;
  }
  CFillFigure fill;
  fill.SetDocument(document);
  if (!fill.SetRecord(figure->data()) || !fill.SetOutline(written.data())) {
    ThrowDocumentError(kFillFullError);
  }
  const uint8_t* r = fill.GetRecord();
  figure->assign(r, r + shared::ReadU16LE(r + figures::kLengthAt));
  return true;
}

}  // namespace

namespace {

// The inner stop colours of a step copied from b's gradation (a stop list
// as b's only extra block): stepped from a's stop colours, or from the
// colour a plain a stands for at each stop's position.
void StepGradation(BRecord* copy, const BRecord& a, const BRecord& b, double x) {
  if (!BHasGradation(b.data()) || b[figures::kFillExtraCountAt] != 1) return;
  const BRecord bBlock = GradationBlock(b.data());
  const BRecord aBlock = GradationBlock(a.data());
  const int inner = InnerStops(bBlock);
  const int aInner = InnerStops(aBlock);
  BRecord block = GradationBlock(copy->data());
  // The copy must hold the same number of inner stops as b, as the colours are written by index.
  if (inner == 0 || InnerStops(block) != inner) return;
  const bool aGradation = BHasGradation(a.data());
  for (int k = 1; k <= inner; ++k) {
    const Stop sb = GetGradationStop(b.data(), bBlock, inner, k);
    uint32_t colour = 0;
    if (aGradation) {
      // If a has fewer inner stops, its background stands in for the ones it lacks.
      colour = CBlendCommand::InterpolateColour(
          GetGradationStop(a.data(), aBlock, aInner, std::min(k, aInner + 1)).colour, sb.colour, x);
    } else {
      // The position serves as a percentage: a stop at 25 takes the colour a quarter of the way
      // between a's two colours.
      const uint32_t standsFor = CBlendCommand::InterpolateColour(
          BU32(a.data(), figures::kFillColourAt), BU32(a.data(), figures::kFillSecondColourAt),
          0.01 * sb.position);
      colour = CBlendCommand::InterpolateColour(standsFor, sb.colour, x);
    }
    // Overwrites the colour behind the two-byte position, so the stops stay where b has them.
    shared::PutU32LE(block.data() + kGradationHeadBytes + kStopBytes * (k - 1) + 2, colour);
  }
  PutGradationBlock(copy, block);
}

}  // namespace

// Fits first to second and leaves second alone; Execute calls it once in each direction.
bool CBlendCommand::MatchPointCounts(BRecord* first, const BRecord& second) {
  HFDM store = GetDocument()->GetStore();
  BCurve a, b;
  if (!BLeafCurve(store, *first, &a) || !BLeafCurve(store, second, &b)) return false;
  // With the origin option and equal counts, anchor k of one curve blends straight into anchor k
  // of the other, so no anchors are added.
  const bool resample = !((options_ & kOriginBit) && a.anchors.size() == b.anchors.size());
  const bool transfer = a.invisible() && !b.invisible();
  if (!resample && !transfer) return true;
  if (resample) a = BResampleCurve(a, b);
  // An invisible outline takes the partner's line style and starts at weight 0, so that the line
  // grows in width over the steps instead of appearing at once.
  if (transfer) {
    const uint16_t bits = figures::kStyleLineMask | figures::kStyleUserLine;
    a.setStyle(static_cast<uint16_t>((a.style() & ~bits) | (b.style() & bits)));
    shared::PutU16LE(a.head.data() + figures::kWeightAt, 0);
    a.user = b.user;
  }
  return BSetLeafCurve(GetDocument(), first, a);
}

// insertion_ moves on only after a successful insert, so the next figure lands directly behind
// this one.
bool CBlendCommand::Insert(BRecord& record) {
  if (!GetDocument()->InsertFigure(page_, insertion_, record.data())) return false;
  ++insertion_;
  return true;
}

bool CBlendCommand::GenerateSteps(const BRecord& d, const BRecord& e) {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  const bool fills = BIsKind(d.data(), FigureKind::Fill) && BIsKind(e.data(), FigureKind::Fill);
  // If e is a plain fill, a copy of it would lose d's pattern or gradation. The steps are then
  // built on d, with the roles of from and to exchanged.
  const bool exchanged = fills && e[figures::kFillPatternIndexAt] == 0 && !BHasGradation(e.data());
  const BRecord& base = exchanged ? d : e;
  const BRecord& from = exchanged ? e : d;
  const BRecord& to = exchanged ? d : e;
  BCurve a, b, out;
  if (!BLeafCurve(store, from, &a) || !BLeafCurve(store, to, &b) ||
      !BLeafCurve(store, base, &out)) {
    return false;
  }
  // The loops below index all three curves by b's anchors and handles, so unequal counts have to
  // stop here.
  if (a.anchors.size() != b.anchors.size() || out.anchors.size() != b.anchors.size()) {
    return false;
  }
  // Adding 1 after the conversion to double keeps the largest step count from wrapping to 0.
  const double parts = double(steps_) + 1;
  for (uint32_t i = 1; i <= steps_; ++i) {
    // Three steps give 0.25, 0.5 and 0.75. When exchanged the shares run 0.75, 0.5, 0.25 from e to
    // d, so the figures still appear in order from d to e.
    const double x = exchanged ? double(steps_ - i + 1) / parts : double(i) / parts;
    BRecord copy = base;
    const uint16_t widthA = shared::ReadU16LE(a.head.data() + figures::kWeightAt);
    const uint16_t widthB = shared::ReadU16LE(b.head.data() + figures::kWeightAt);
    if (widthA != widthB) {
      shared::PutU16LE(out.head.data() + figures::kWeightAt,
                       static_cast<uint16_t>(BLerp(widthA, widthB, x)));
    }
    const uint32_t colourA = BU32(a.head.data(), figures::kColourAt);
    const uint32_t colourB = BU32(b.head.data(), figures::kColourAt);
    if (colourA != colourB) {
      shared::PutU32LE(out.head.data() + figures::kColourAt,
                       InterpolateColour(colourA, colourB, x));
    }
    // Handles are mixed as offsets from their anchors, so they need no correction for the anchors'
    // movement.
    for (size_t k = 0; k < b.anchors.size(); ++k)
      out.anchors[k] = BLerp(a.anchors[k], b.anchors[k], x);
    for (size_t k = 0; k < b.handles.size(); ++k)
      out.handles[k] = BLerp(a.handles[k], b.handles[k], x);
    // Puts the mixed outline in before the colours: for a fill this rebuilds the whole record.
    BSetLeafCurve(document, &copy, out);
    if (fills) {
      FdmRefreshFigure(store, copy.data(), 0);
      for (int at : {figures::kFillColourAt, figures::kFillSecondColourAt}) {
        const uint32_t ca = BU32(from.data(), at), cb = BU32(to.data(), at);
        if (ca != cb) shared::PutU32LE(copy.data() + at, InterpolateColour(ca, cb, x));
      }
      StepGradation(&copy, from, to, x);
    }
    if (!Insert(copy)) return false;
  }
  return true;
}

// Returns 0 when a figure can't be blended; a cancelled question returns 1 with the result
// kCancelled.
int CBlendCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  CSelection* target = GetTarget();
  page_ = target->GetPage();
  std::vector<const CSelectionItem*> items;
  for (const auto& item : target->Items()) items.push_back(item.get());
  // Each source once plus the steps for each gap: 3 figures and 4 steps give 3 + 4 * 2 = 11. The
  // 64-bit product can't overflow at large step counts.
  const uint64_t count = items.size() + uint64_t{steps_} * (items.size() - 1);
  if (!CheckFigureCount(count)) {
    SetResult(kCancelled);
    return 1;
  }
  const CWaitCursor wait;
  // Everything inserted stays on the page until the sources go.
  if (document->GetFigureCount(page_) + count > kMaxPageFigures) {
    ThrowDocumentError(kPageFullError);
  }
  // Taken before the order may be reversed, so insertion starts behind the last item of the
  // selection in either direction.
  insertion_ = items.back()->GetNumber() + 1;
  if (options_ & kInvertBit) std::reverse(items.begin(), items.end());
  Figure a;
  if (!ReadNextFigure(items[0], &a)) return 0;
  BRecord last;
  bool bothGradations = false;
  for (size_t i = 1; i < items.size(); ++i) {
    // The figure read in the last pass becomes the start of this pair, so each source is read
    // once.
    Figure c = a;
    if (!ReadNextFigure(items[i], &a)) return 0;
    bothGradations = c.gradation && a.gradation;
    // The start is inserted as it stands before this pair's matching, unless both have gradations;
    // then it goes in after the merge, with the same stops as the steps that follow it.
    if (!bothGradations && !Insert(c.record)) return 0;
    // Keeps the record as read, for matching c and for the final insert.
    last = a.record;
    if (!BMatchGradation(store, &a.record, c.record) || !BMatchGradation(store, &c.record, last)) {
      return 0;
    }
    if (bothGradations && !Insert(c.record)) return 0;
    BRecord d, e;
    const int first = PrepareBlendFigure(c, a.angle, false, 1, &d);
    if (!first) return 0;
    // Only the second figure is reversed; turning both would cancel out. Passing first as the mode
    // keeps this one from being turned if the other already was.
    if (!PrepareBlendFigure(a, c.angle, (options_ & kReverseBit) != 0, first, &e)) return 0;
    // The second match needs d as it was before the first. From 3 and 4 segments d grows to 6;
    // matching e against that would give 4 + 6 - 1 = 9 instead of 6.
    const BRecord f = d;
    if (!MatchPointCounts(&d, e) || !MatchPointCounts(&e, f)) return 0;
    if (!GenerateSteps(d, e)) return 0;
  }
  // The last figure has no pair of its own to insert it, so it follows here, with merged stops if
  // its pair had gradations.
  if (!Insert(bothGradations ? a.record : last)) return 0;
  return Finish(static_cast<int>(count));
}

// Swaps the selection from the sources to the inserted figures, count in number, and then groups
// them if the option is still set.
int CBlendCommand::Finish(int count) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  // Counted before the deletion, as the selection is emptied afterwards.
  const int sources = target->GetCount();
  CDeleteFiguresCommand remove(document, 0);
  if (!remove.SetTarget(target) || remove.Run(nullptr, 0) != 1) return 0;
  // The sources lie before the inserted figures, so their removal shifts these down. With sources
  // 2 and 3 and six new figures at 4 to 9, insertion_ goes from 10 to 8 and the loop selects 2 to
  // 7.
  insertion_ -= sources;
  target->RemoveAll();
  for (int n = insertion_ - count; n < insertion_; ++n) target->AddFigure(n, 0, 1);
  if (!(options_ & kGroupBit)) return 1;
  const bool preview = (options_ & kPreviewBit) != 0;
  CGroupCommand group(document, preview ? 1 : 0);
  int grouped = 0;
  try {
    grouped = group.SetTarget(target) && group.Run(nullptr, 0);
  } catch (const CSprException&) {
    // A grouping that raises is dropped after asking, unless previewing.
    if (preview) throw;
    // The exception is dealt with here, so its error state must not linger into the question
    // below.
    SprClearErrorState();
    if (undoHead_) undoHead_->DropGroup();
    if (document->FireInquire(kAskNoGrouping, kQuestionButtons, kAnswerGoOn) == kAnswerCancel) {
      // The blended figures stay selected and ungrouped; the cancel shows in the result, while the
      // return value is still 1.
      SetResult(kCancelled);
    }
    return 1;
  }
  if (!grouped) {
    SetResult(group.GetResult());
    // Results 0 and 1 are passed on quietly; any other value is raised as an error code.
    if (GetResult() < 0 || GetResult() > 1) ThrowDocumentError(GetResult());
  }
  if (group.GetFlags() & CGroupCommand::kExpandedOrDropped) options_ |= kGroupedFlagBit;
  return 1;
}
