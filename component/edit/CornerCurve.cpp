/*
 * Edits a curve's corner on an unpacked copy of its record: ReadCurve splits the bytes,
 * LocateCorner turns the picked corner into point indices, and one of the editing functions
 * produces new record bytes. Chamfering and rounding share Replaced, which puts two points where
 * the corner was and keeps a closed curve's repeated end point in step. The result is then written
 * back through WriteCurve or, for a rounded polyline, cut into pieces that join the arc in a
 * composite. The style word travels in the head, so its flags have to agree with the type bytes
 * and user style held beside it.
 */
#include "edit/CornerCurve.h"

#include <algorithm>

#include "edit/ShapeCommands.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureClasses.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"

namespace cornercurve {

namespace {

// A two-bit field of a polyline's style word: ReadCurve takes either bit alone as closed, and none
// or both as open.
constexpr uint16_t kClosureBits = 0x0C00;
constexpr uint16_t kClosedOpen = 0x0400;
constexpr uint16_t kClosedFilled = 0x0800;
constexpr uint8_t kStoreMarkByteBit = 0x40;  // word-0 bit 14 in the flags byte
// A polyline's uniform decoration (word 6 bits 8-9).
constexpr uint16_t kUniformDecorationBits = 0x0300;
// The one decoration an end made by opening a closed polyline keeps.
constexpr uint8_t kKeptEndType = 1;
// The preview arc is divided into this many steps, which needs one point fewer between the tangent
// points.
constexpr int kPreviewChords = 8;

uint16_t StyleOf(const Curve& c) { return shared::ReadU16LE(c.head.data() + figures::kStyleAt); }

int EvenBytes(size_t n) { return static_cast<int>(n + (n & 1)); }

constexpr size_t kSegmentBytes = 2 * figures::kRecordPointBytes;

// Has to count the same parts as WriteCurve lays down, padding included, because WithCornerPoints
// checks the size limit with it before anything is written.
size_t RecordBytes(const Curve& c) {
  size_t bytes = figures::kListPointsAt + figures::kRecordPointBytes * c.points.size() +
                 kSegmentBytes * c.controls.size();
  if (!c.types.empty()) bytes += static_cast<size_t>(EvenBytes(c.types.size()));
  return bytes + c.userStyle.size();
}

// The points of a closed curve without the repeated last one.
std::vector<int> CyclicOrder(int count, int from, int to) {
  std::vector<int> order;
  // Walks forward and wraps: count 5, from 3, to 1 gives 3, 4, 0, 1. Both ends must lie in
  // 0..count-1, or the loop would not meet its stop.
  for (int i = from;; i = (i + 1) % count) {
    order.push_back(i);
    if (i == to) break;
  }
  return order;
}

// Copies points and type bytes but no control points, so it suits polylines only. The closure bits
// are cleared because a piece cut out of a closed curve is itself open.
Curve Piece(const Curve& c, const std::vector<int>& indices) {
  Curve piece;
  piece.head = c.head;
  piece.userStyle = c.userStyle;
  for (int i : indices) {
    piece.points.push_back(c.points[static_cast<size_t>(i)]);
    if (!c.types.empty()) piece.types.push_back(c.types[static_cast<size_t>(i)]);
  }
  const uint16_t style = StyleOf(c) & ~kClosureBits;
  shared::PutU16LE(piece.head.data() + figures::kStyleAt, style);
  return piece;
}

// The curve with the corner's points replaced by p1 and p2, the second
// inserted after a plain vertex, a Bezier's segment between them with the
// handles; the indices of p1 and p2 come back.
Curve Replaced(const Curve& c, const CornerAt& at, FDMPOINT p1, FDMPOINT p2,
               std::array<FDMPOINT, 2> handles, int* i1, int* i2) {
  Curve out = c;
  out.points[static_cast<size_t>(at.first)] = p1;
  if (out.bezier) {
    // A plain vertex gains a segment: inserting at its index pushes the handles of the segment
    // that left the vertex one place on, where they still belong to the segment after p2. An
    // earlier corner already has a segment between its points, so only its handles are
    // overwritten.
    if (at.first == at.second) {
      out.controls.insert(out.controls.begin() + at.first, handles);
    } else {
      out.controls[static_cast<size_t>(at.first)] = handles;
    }
  }
  if (at.first == at.second) {
    out.points.insert(out.points.begin() + at.first + 1, p2);
    if (!out.types.empty()) {
      out.types.insert(out.types.begin() + at.first + 1, out.types[static_cast<size_t>(at.first)]);
    }
    *i2 = at.first + 1;
  } else {
    out.points[static_cast<size_t>(at.second)] = p2;
    *i2 = at.second;
  }
  *i1 = at.first;
  if (out.closed) {
    // The repeated point follows the first one, whichever of them changed.
    if (*i2 == static_cast<int>(out.points.size()) - 1) {
      // When the second point is the repeated last one, p2 was written only at the end and has to
      // reach the front first. Copying front to back before this would overwrite p2 with the old
      // point.
      out.points.front() = out.points.back();
      *i2 = 0;
    }
    out.points.back() = out.points.front();
  }
  return out;
}

}  // namespace

Curve ReadCurve(const uint8_t* r) {
  Curve c;
  c.head.assign(r, r + figures::kAttributeHeadBytes);
  c.bezier = figures::RecordKindOf(r) == shared::FigureKind::Bezier;
  const int count = shared::ReadU16LE(r + figures::kCountAt);
  for (int i = 0; i < count; ++i) {
    c.points.push_back(
        figures::ReadRecordPoint(r + figures::kListPointsAt + figures::kRecordPointBytes * i));
  }
  const uint16_t style = StyleOf(c);
  // The variable parts follow one another without offsets of their own: points, control points,
  // type bytes padded to an even length, user line style. Each part present must therefore move
  // the position on before the next one is read.
  size_t at = figures::kListPointsAt + figures::kRecordPointBytes * static_cast<size_t>(count);
  if (c.bezier) {
    // One segment fewer than anchors: 4 anchors are followed by 3 pairs of handles.
    for (int s = 0; s + 1 < count; ++s, at += kSegmentBytes) {
      c.controls.push_back({figures::ReadRecordPoint(r + at),
                            figures::ReadRecordPoint(r + at + figures::kRecordPointBytes)});
    }
  }
  if (style & figures::kStyleVertexArray) {
    c.types.assign(r + at, r + at + count);
    at += static_cast<size_t>(EvenBytes(static_cast<size_t>(count)));
  }
  if (style & figures::kStyleUserLine) {
    c.userStyle.assign(r + at, r + at + figures::kUserLineStyleBytes);
  }
  const uint16_t closure = style & kClosureBits;
  // The two kinds mark closure with different style bits. Two points or fewer never count as
  // closed, whatever the style says.
  c.closed = (c.bezier ? (style & figures::kBezierClosed) != 0
                       : closure == kClosedOpen || closure == kClosedFilled) &&
             count > 2;
  return c;
}

std::vector<uint8_t> WriteCurve(const Curve& c) {
  // The head supplies kind and style unchanged; the count, the length and the attached offset are
  // set here. ReadCurve does not take attached blocks along, so that offset is cleared rather than
  // left pointing into the new data.
  std::vector<uint8_t> r(c.head);
  r.resize(figures::kListPointsAt);
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(c.points.size()));
  for (const FDMPOINT& p : c.points) {
    r.resize(r.size() + figures::kRecordPointBytes);
    figures::PutRecordPoint(r.data() + r.size() - figures::kRecordPointBytes, p);
  }
  for (const auto& handles : c.controls) {
    for (const FDMPOINT& p : handles) {
      r.resize(r.size() + figures::kRecordPointBytes);
      figures::PutRecordPoint(r.data() + r.size() - figures::kRecordPointBytes, p);
    }
  }
  if (!c.types.empty()) {
    r.insert(r.end(), c.types.begin(), c.types.end());
    if (c.types.size() & 1) r.push_back(0);
  }
  r.insert(r.end(), c.userStyle.begin(), c.userStyle.end());
  shared::PutU16LE(r.data() + figures::kAttachedOffsetAt, 0);
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  return r;
}

bool LocateCorner(const Curve& c, const CornerParameters& parameters, CornerAt* at) {
  const int n = static_cast<int>(c.points.size());
  const int last = n - 1;
  if (n < 3) return false;
  if (!parameters.existing) {
    int v = parameters.vertex;
    // The last point of a closed curve repeats point 0, so both name the same corner. In a closed
    // square of 5 points, vertex 4 becomes 0, with neighbours 3 and 1.
    if (c.closed && v == last) v = 0;
    if (v < 0 || v > last) return false;
    if (!c.closed && (v == 0 || v == last)) return false;
    *at = CornerAt{v, v, v == 0 ? last - 1 : v - 1, v + 1, c.points[static_cast<size_t>(v)]};
    return true;
  }
  const int second = parameters.second;
  const int first = second - 1;
  if (first < 0 || second > last) return false;
  int before = first - 1;
  int after = second + 1;
  if (c.closed) {
    // Wrapping skips the repeated point: with last = 4, a pair 0 and 1 has 3 before it, and a pair
    // 3 and 4 has 1 after it, since 4 and 0 are the same place.
    if (before < 0) before = last - 1;
    if (after > last) after = 1;
  } else if (before < 0 || after > last) {
    return false;
  }
  *at = CornerAt{first, second, before, after, parameters.corner};
  return true;
}

Curve AsBezier(const Curve& polyline) {
  Curve c = polyline;
  c.bezier = true;
  // Zero offsets put the handles on their anchors, which keeps the segments straight. The curve
  // needs at least one point, as the count less one is unsigned.
  c.controls.assign(c.points.size() - 1, std::array<FDMPOINT, 2>{});
  const uint16_t kindWord = shared::ReadU16LE(c.head.data() + figures::kKindWordAt);
  shared::PutU16LE(c.head.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(shared::FigureKind::Bezier)));
  uint16_t style = StyleOf(c) & ~kClosureBits;
  if (c.closed) style |= figures::kBezierClosed;
  shared::PutU16LE(c.head.data() + figures::kStyleAt, style);
  return c;
}

std::vector<uint8_t> WithCornerPoints(const Curve& c, const CornerAt& at, FDMPOINT p1, FDMPOINT p2,
                                      std::array<FDMPOINT, 2> handles) {
  int i1 = 0;
  int i2 = 0;
  const Curve out = Replaced(c, at, p1, p2, handles, &i1, &i2);
  // Tested on the finished curve, so resizing an earlier corner of a full curve still passes
  // because its point count stays the same, while a plain vertex adds one. Raising before the
  // write leaves the caller's record as it was.
  if (static_cast<int>(out.points.size()) > figures::kMaxPolylinePoints ||
      static_cast<int>(RecordBytes(out)) > figures::kMaxPolylineRecordBytes) {
    ThrowDocumentError(figures::kPolylineFullError);
  }
  return WriteCurve(out);
}

bool RestoreSharpCorner(std::vector<uint8_t>* record, const Curve& c, const CornerAt& at,
                        FDMPOINT corner) {
  // A plain vertex has no second point to remove, so there is nothing to restore.
  if (at.first == at.second) return false;
  Curve out = c;
  out.points[static_cast<size_t>(at.first)] = corner;
  if (out.closed && at.first == 0) out.points.back() = corner;
  if (out.bezier) out.controls[static_cast<size_t>(at.first)] = {};
  *record = WriteCurve(out);
  std::vector<bool> marked(out.points.size(), false);
  marked[static_cast<size_t>(at.second)] = true;
  const int result = out.bezier ? CDeletePointsCommand::RemoveMarkedBezierPoints(*record, marked)
                                : CDeletePointsCommand::RemoveMarkedPolylinePoints(*record, marked);
  // A result of kDeleteWhole means no curve remains. The record has already been overwritten by
  // then, so a caller that gets false must not go on using it.
  return result != CDeletePointsCommand::kDeleteWhole;
}

bool RoundInto(std::vector<uint8_t>* record, HFDM store, const Curve& c, const CornerAt& at,
               const corner::Rounding& rounding) {
  Curve source = c;
  if (c.closed && c.types.empty() && (StyleOf(c) & kUniformDecorationBits)) {
    // Opened, the polyline's ends would take its uniform decoration: it is
    // spread into type bytes first, so that the ends can differ.
    std::vector<uint8_t> spread = WriteCurve(c);
    // The expansion works in place through a bare pointer, so the buffer is enlarged first to hold
    // the added type bytes.
    spread.resize(kSimpleRecordCapacity);
    ExpandPolylineVertexTypes(spread.data());
    source = ReadCurve(spread.data());
  }
  int i1 = 0;
  int i2 = 0;
  const Curve cut = Replaced(source, at, rounding.tangent1, rounding.tangent2, {}, &i1, &i2);
  const int n = static_cast<int>(cut.points.size());
  std::vector<Curve> pieces;
  if (cut.closed) {
    // Opened at the corner: one piece from the second tangent point round
    // to the first; its new ends keep only decoration 1.
    pieces.push_back(Piece(cut, CyclicOrder(n - 1, i2, i1)));
    std::vector<uint8_t>& types = pieces.back().types;
    if (!types.empty()) {
      for (uint8_t* end : {&types.front(), &types.back()}) {
        if (*end != kKeptEndType) *end = 0;
      }
    }
  } else {
    // An open curve falls into two pieces, 0..i1 and i2..n-1. LocateCorner refuses the end points,
    // so each piece has at least two points.
    std::vector<int> head(static_cast<size_t>(i1 + 1));
    std::vector<int> tail;
    for (int i = 0; i <= i1; ++i) head[static_cast<size_t>(i)] = i;
    for (int i = i2; i < n; ++i) tail.push_back(i);
    pieces.push_back(Piece(cut, head));
    pieces.push_back(Piece(cut, tail));
  }
  // Children are appended through a pointer without a capacity, so the buffer starts at the
  // largest composite size and is cut to its recorded length at the end.
  std::vector<uint8_t> composite(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(composite.data());
  composite[figures::kPlaneAt] = c.head[figures::kPlaneAt];
  composite[figures::kDisplayFlagsAt] =
      static_cast<uint8_t>((composite[figures::kDisplayFlagsAt] & ~kStoreMarkByteBit) |
                           (c.head[figures::kDisplayFlagsAt] & kStoreMarkByteBit));
  const std::vector<uint8_t> arc = corner::MakeArc(c.head.data(), c.userStyle, rounding);
  // The arc goes in second, whether one piece or two come with it. The caller's record is assigned
  // only after all the children are in, so a false return leaves it unchanged.
  if (!figures::AppendCompositeChild(store, composite.data(), WriteCurve(pieces[0]).data()) ||
      !figures::AppendCompositeChild(store, composite.data(), arc.data())) {
    return false;
  }
  if (pieces.size() > 1 &&
      !figures::AppendCompositeChild(store, composite.data(), WriteCurve(pieces[1]).data())) {
    return false;
  }
  composite.resize(shared::ReadU16LE(composite.data() + figures::kLengthAt));
  *record = composite;
  return true;
}

std::vector<uint8_t> RoundBezier(const Curve& c, const CornerAt& at,
                                 const corner::Rounding& rounding) {
  // The control points come back as positions, while a curve stores handles as offsets from their
  // own anchors, hence the subtraction. The first tangent point must lie on the side towards the
  // preceding anchor, since it takes the first index.
  const auto [leaving, entering] = corner::ArcControlPoints(rounding, at.corner);
  return WithCornerPoints(
      c, at, rounding.tangent1, rounding.tangent2,
      {FDMPOINT{leaving.x - rounding.tangent1.x, leaving.y - rounding.tangent1.y},
       FDMPOINT{entering.x - rounding.tangent2.x, entering.y - rounding.tangent2.y}});
}

std::vector<uint8_t> WithRoundingChords(const Curve& c, const CornerAt& at,
                                        const corner::Rounding& rounding) {
  int i1 = 0;
  int i2 = 0;
  Curve out = Replaced(c, at, rounding.tangent1, rounding.tangent2, {}, &i1, &i2);
  const int start = FigureRecordTool::GetAngle(rounding.centre, rounding.tangent1);
  const int end = FigureRecordTool::GetAngle(rounding.centre, rounding.tangent2);
  // Takes the shorter way round with its sign: from 22000 to 1000 gives 2040, and from 1000 to
  // 22000 gives 21000, which becomes -2040.
  int sweep = ((end - start) % shared::kFullTurn + shared::kFullTurn) % shared::kFullTurn;
  if (sweep > shared::kHalfTurn) sweep -= shared::kFullTurn;
  const int room = figures::kMaxPolylinePoints - static_cast<int>(out.points.size());
  // Nearly full curves get fewer chord points instead of an error: with 248 points after the cut
  // there is room for 2 of the 7, and a straight line covers the rest of the arc.
  const int chords = std::clamp(room, 0, kPreviewChords - 1);
  std::vector<FDMPOINT> between;
  for (int k = 1; k <= chords; ++k) {
    FDMPOINT p{};
    FigureRecordTool::RotatePoint({rounding.radius, 0}, start + sweep * k / kPreviewChords, &p);
    between.push_back({rounding.centre.x + p.x, rounding.centre.y + p.y});
  }
  // When the corner closed the curve the chords go before its last point.
  const int insertAt = i2 == i1 + 1 ? i2 : static_cast<int>(out.points.size()) - 1;
  out.points.insert(out.points.begin() + insertAt, between.begin(), between.end());
  if (!out.types.empty()) out.types.insert(out.types.begin() + insertAt, between.size(), 0);
  return WriteCurve(out);
}

}  // namespace cornercurve
