// The cut at intersections: finding the cutting figures, cutting a
// composite's child, and the cuts of lines and polylines. Arcs and Bezier
// curves are cut in IntersectionCutterCurves.cpp.
#include "geometry/IntersectionCutter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "geometry/AngleGeometry.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseRecord.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/PageSetRecord.h"

using shared::FigureKind;

namespace {

using CutBytes = std::vector<uint8_t>;

constexpr uint8_t kCutterChildPlane = 255;
constexpr int kCutterMaxPlane = 16;
// In a line's style word these two masks cover the vertex type at its first and at its second
// point; a cut clears the one whose end becomes a crossing.
constexpr uint16_t kCutterFirstType = 0x0300;
constexpr uint16_t kCutterSecondType = 0x0C00;
constexpr uint16_t kCutterPerKindBits = 0xFF00;
// The same two bits that hold a line's second vertex type tell, in a polyline's style, whether it
// is closed, so the kind must be known before they are read.
constexpr uint16_t kCutterClosureBits = 0x0C00;
constexpr uint16_t kCutterClosed = 0x0400;
constexpr uint16_t kCutterClosedToo = 0x0800;
constexpr uint16_t kCutterTypeMask = 0x03;
// Directions in [2880, 8640) and [14400, 20160) run along y: octants 1, 2,
// 5 and 6 of 45 degrees.
constexpr int kCutterOctant = 2880;
// Indexed by direction divided by 2880: a direction of 6000 gives octant 2, which runs along y,
// and 9000 gives octant 3, which runs along x.
constexpr bool kCutterOctantAlongY[8] = {false, true, true, false, false, true, true, false};

bool CutterSame(FDMPOINT a, FDMPOINT b) { return geometry::SamePoint(a, b); }

bool CutterAlongY(FDMPOINT p, FDMPOINT q) {
  // The remainder keeps the index inside the table: a full turn of 23040 would give 8 and wraps to
  // octant 0.
  return kCutterOctantAlongY[(VectorAngle(p, q) / kCutterOctant) % 8];
}

int32_t CutterAxis(FDMPOINT p, bool alongY) { return alongY ? p.y : p.x; }

bool CutterNearEnd(FDMPOINT x, FDMPOINT end) {
  // Widening to 64 bits first keeps the difference of two far-apart coordinates from overflowing.
  // The test is strict, so 19 units off on both axes is near and 20 on either axis is not.
  return std::abs(int64_t{x.x} - end.x) < IntersectionCutter::kEndSlack &&
         std::abs(int64_t{x.y} - end.y) < IntersectionCutter::kEndSlack;
}

// Lines, ellipses, polylines, free curves, Bezier curves, fills and
// composites other than measure lines cut; points, point sets, reference
// figures and frames do not.
bool CutterTakesPart(const uint8_t* figure) {
  // The kind tests below are ranges over the numeric values of FigureKind, so a kind inserted
  // between Line and Circle or between Polyline and Fill would take part as well.
  const int kind = static_cast<int>(figures::RecordKindOf(figure));
  if (kind == static_cast<int>(FigureKind::Composite)) {
    return figure[figures::kCompositeSubtypeAt] != figures::kMeasureLine;
  }
  return (kind >= static_cast<int>(FigureKind::Line) &&
          kind <= static_cast<int>(FigureKind::Circle)) ||
         (kind >= static_cast<int>(FigureKind::Polyline) &&
          kind <= static_cast<int>(FigureKind::Fill));
}

bool CutterIsCircle(const uint8_t* r) {
  return figures::RecordKindOf(r) == FigureKind::Circle &&
         geometry::ReadEllipseFields(r).rx == geometry::ReadEllipseFields(r).ry;
}

bool CutterSameCircle(const uint8_t* a, const uint8_t* b) {
  // Circle is also the kind of ellipses, so equal radii are checked first; after that comparing rx
  // alone is enough.
  if (!CutterIsCircle(a) || !CutterIsCircle(b)) return false;
  const geometry::EllipseFields p = geometry::ReadEllipseFields(a);
  const geometry::EllipseFields q = geometry::ReadEllipseFields(b);
  return p.cx == q.cx && p.cy == q.cy && p.rx == q.rx;
}

// The attached data of a record of kinds 0-9 (none when its offset is 0 or
// lies past the length).
CutBytes CutterAttached(const uint8_t* record) {
  const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
  const uint16_t at = shared::ReadU16LE(record + figures::kAttachedOffsetAt);
  // Attached data runs from its offset to the end of the record, so the length word must be right
  // before this is called.
  if (at == 0 || at >= length) return {};
  return CutBytes(record + at, record + length);
}

// Finishes a record of kinds 0-9 built without its trailing blocks: the
// source's user line style when style bit 7 is set, the length from the
// store and the source's attached data behind. False when the store refuses
// it or it would pass 6500 bytes.
bool CutterFinishRecord(HFDM store, const uint8_t* source, CutBytes* r) {
  // The blocks go on in a fixed order: user line style first, attached data last. The style word
  // of r must already be final, because its bit decides whether the block is copied from the
  // source.
  if (shared::ReadU16LE(r->data() + figures::kStyleAt) & figures::kStyleUserLine) {
    const uint8_t* block = source + figures::UserLineStyleOffset(source);
    r->insert(r->end(), block, block + figures::kUserLineStyleBytes);
  }
  // A zero offset and the bare length describe the record without attached data while the store
  // measures it. The size it returns then serves as the offset of the attached data.
  shared::PutU16LE(r->data() + figures::kAttachedOffsetAt, 0);
  shared::PutU16LE(r->data() + figures::kLengthAt, static_cast<uint16_t>(r->size()));
  const int own = FdmGetRecordSize(store, r->data(), 0);
  // A differing size means the store reads the record's layout otherwise than it was built here,
  // for instance when a style bit promises a block that was not added.
  if (own <= 0 || static_cast<size_t>(own) != r->size()) return false;
  const CutBytes attached = CutterAttached(source);
  if (!attached.empty()) {
    shared::PutU16LE(r->data() + figures::kAttachedOffsetAt, static_cast<uint16_t>(own));
    r->insert(r->end(), attached.begin(), attached.end());
    shared::PutU16LE(r->data() + figures::kLengthAt, static_cast<uint16_t>(r->size()));
  }
  return r->size() <= shared::kMaxSimpleFigureBytes;
}

// A copy of a line record between new end points, the vertex types of the
// cleared style bits dropped.
CutBytes CutterLinePiece(const CutBytes& line, FDMPOINT a, FDMPOINT b, uint16_t cleared) {
  // Copying the whole record keeps the user line style and attached data in place; the points are
  // overwritten where they stand, so length and offsets stay valid.
  CutBytes piece = line;
  figures::PutRecordPoint(piece.data() + figures::kLineFirstAt, a);
  figures::PutRecordPoint(piece.data() + figures::kLineSecondAt, b);
  const uint16_t style = shared::ReadU16LE(piece.data() + figures::kStyleAt);
  shared::PutU16LE(piece.data() + figures::kStyleAt, static_cast<uint16_t>(style & ~cleared));
  return piece;
}

// A line record from a polyline's head: kind 1 (the kind word's other bits
// kept), the style as given, the two points.
CutBytes CutterLineFromPolyline(const uint8_t* polyline, uint16_t style, FDMPOINT a, FDMPOINT b) {
  // The head still carries the polyline's length and attached offset. The caller has to set both,
  // as CutPolyline does for its search segment and CutterFinishRecord does for the clicked piece.
  CutBytes r(polyline, polyline + figures::kAttributeHeadBytes);
  const uint16_t kindWord = shared::ReadU16LE(polyline + figures::kKindWordAt);
  shared::PutU16LE(r.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(FigureKind::Line)));
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  r.resize(figures::kLineSecondAt + figures::kRecordPointBytes);
  figures::PutRecordPoint(r.data() + figures::kLineFirstAt, a);
  figures::PutRecordPoint(r.data() + figures::kLineSecondAt, b);
  return r;
}

bool CutterPolylineClosed(uint16_t style) {
  // Just 0x0400 and 0x0800 mean closed; both bits together, or neither, count as open.
  const uint16_t closure = style & kCutterClosureBits;
  return closure == kCutterClosed || closure == kCutterClosedToo;
}

// A rest piece of a polyline: open, its vertex types folded where they can
// be, a line when it has two points.
bool CutterPolylinePiece(HFDM store, const uint8_t* source, const std::vector<FDMPOINT>& points,
                         const std::vector<uint8_t>& types, CutBytes* out) {
  const size_t n = points.size();
  CutBytes r(source, source + figures::kAttributeHeadBytes);
  const uint16_t style = shared::ReadU16LE(source + figures::kStyleAt);
  // The piece starts without a vertex array bit; it is set again below once the array has been
  // appended, so style and layout agree when the store measures the record.
  uint16_t pieceStyle = style & ~(kCutterClosureBits | figures::kStyleVertexArray);
  r.resize(figures::kListPointsAt + figures::kRecordPointBytes * n);
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
  if (!types.empty()) {
    r.insert(r.end(), types.begin(), types.end());
    // The type array is padded to an even number of bytes: three points take three type bytes and
    // one zero.
    if (n & 1) r.push_back(0);
    pieceStyle |= figures::kStyleVertexArray;
  }
  shared::PutU16LE(r.data() + figures::kStyleAt, pieceStyle);
  if (!CutterFinishRecord(store, source, &r)) return false;
  // Folding the types and turning two points into a line both work in place on the finished
  // record, so they follow the size check.
  if (!types.empty()) CompactPolylineVertexTypes(r.data());
  if (n == 2) PolylineToLine(r.data());
  // The length word is read again here because the conversions may have left the record shorter
  // than the buffer.
  r.resize(shared::ReadU16LE(r.data() + figures::kLengthAt));
  *out = std::move(r);
  return true;
}

}  // namespace

bool IntersectionCutter::Cut(const uint8_t* record, int childIndex, std::vector<uint8_t>* first,
                             std::vector<uint8_t>* second, FDMPOINT point, int mode, int option) {
  if (!record || !first || !second || !document_) return false;
  first->clear();
  second->clear();
  if (figures::RecordKindOf(record) != FigureKind::Composite) {
    return CutFigure(record, first, second, point, mode, option);
  }
  const int count = shared::ReadU16LE(record + figures::kCompositeCountAt);
  if (childIndex < 0 || childIndex >= count) return false;
  // The size is taken from the child inside the composite and bounded before the buffer is
  // allocated; the extracted copy is what gets cut.
  const uint8_t* source = CompositeChildAt(record, childIndex);
  const uint32_t size = figures::RecordByteSize(Store(), source);
  if (size == 0 || size > shared::kMaxSimpleFigureBytes) return false;
  CutBytes child(size);
  if (!figures::ExtractCompositeChild(Store(), record, childIndex, child.data(), false)) {
    return false;
  }
  // While this is set, FindCuttingFigures keeps the composite itself in the list and CrossingsWith
  // skips this one child. It is put back to -1 before any return, since a stale value would make a
  // later CutFigure treat its own figure as a cutting one.
  cutChild_ = childIndex;
  Pieces pieces;
  const bool cut = CutPieces(child.data(), point, option, &pieces);
  cutChild_ = -1;
  if (!cut || pieces.clicked.size() > kClickedPieceBytes) return false;
  if (mode & kRestPieces) {
    // The siblings are split around the cut child so that its rest pieces take its place in the
    // child order. With children 0 to 3 and child 1 cut, the new composite holds 0, the rest
    // pieces, 2, 3.
    std::vector<CutBytes> before, after;
    for (int i = 0; i < count; ++i) {
      if (i == childIndex) continue;
      const uint8_t* other = CompositeChildAt(record, i);
      (i < childIndex ? before : after)
          .emplace_back(other, other + figures::RecordByteSize(Store(), other));
    }
    // The rest is built before first is filled, so a failure here leaves both outputs empty.
    if (!MakeRestComposite(record, before, pieces.rest, after, second)) return false;
  }
  if (mode & kClickedPiece) {
    *first = std::move(pieces.clicked);
    // The piece leaves the composite and becomes a figure of its own, so its store mark bit is
    // replaced by the composite's, whether set or clear, and the other flags stay.
    const uint16_t mark = shared::ReadU16LE(record) & figures::kFlagStoreMark;
    shared::PutU16LE(first->data(),
                     static_cast<uint16_t>(
                         (shared::ReadU16LE(first->data()) & ~figures::kFlagStoreMark) | mark));
    (*first)[figures::kPlaneAt] = record[figures::kPlaneAt];
  }
  return true;
}

bool IntersectionCutter::CutFigure(const uint8_t* record, std::vector<uint8_t>* first,
                                   std::vector<uint8_t>* second, FDMPOINT point, int mode,
                                   int option) {
  if (!record || !first || !second || !document_) return false;
  first->clear();
  second->clear();
  Pieces pieces;
  if (!CutPieces(record, point, option, &pieces) || pieces.clicked.size() > kClickedPieceBytes) {
    return false;
  }
  // An uncut polyline is handed over as the plain record, not wrapped in a composite. This applies
  // when the rest alone is asked for; with both mode bits the polyline goes to first and second
  // gets a composite without children.
  if (pieces.uncut && mode == kRestPieces) {
    *second = std::move(pieces.clicked);
    return true;
  }
  if ((mode & kRestPieces) && !MakeRestComposite(record, {}, pieces.rest, {}, second)) {
    return false;
  }
  // Moved last, after the composite has been made, so that a failed call leaves first empty.
  if (mode & kClickedPiece) *first = std::move(pieces.clicked);
  return true;
}

bool IntersectionCutter::CutPieces(const uint8_t* record, FDMPOINT point, int option,
                                   Pieces* pieces) {
  const FigureKind kind = figures::RecordKindOf(record);
  // Polylines branch off early because they look for cutting figures around the clicked segment,
  // not around the bounds of the whole record.
  if (kind == FigureKind::Polyline) return CutPolyline(record, point, option, pieces);
  if (kind != FigureKind::Line && kind != FigureKind::Circle && kind != FigureKind::Bezier) {
    return false;
  }
  std::vector<int> indices;
  // Both a failed search (-1) and an empty one (0) end the cut for these kinds; CutPolyline tells
  // the two apart.
  if (FindCuttingFigures(record, &indices, option == kReverseOrder) <= 0) return false;
  switch (kind) {
    case FigureKind::Line:
      return CutLine(record, point, indices, pieces);
    case FigureKind::Circle:
      return CutArc(record, point, indices, pieces);
    default:
      return CutBezier(record, point, indices, pieces);
  }
}

int IntersectionCutter::FindCuttingFigures(const uint8_t* record, std::vector<int>* indices,
                                           bool reverse) {
  if (!record || !indices || !document_) return -1;
  indices->clear();
  uint16_t selectable = 0;
  // Without an active pane no plane counts as selectable, so the list is empty but the search has
  // not failed.
  if (!document_->GetActivePaneSelectPlanes(&selectable)) return 0;
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(Store(), record, bounds, 0)) return -1;
  const FDMRECT box{
      shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
      shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT), shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  // Every figure is read whole: a composite may be larger than a simple
  // figure's buffer.
  CutBytes figure(kRestBytes);
  const int count = document_->GetFigureCount(page_);
  for (int i = 0; i < count; ++i) {
    // Reading comes before the tests below, so a single unreadable figure fails the whole search,
    // even one that would have been passed over.
    if (!document_->ReadFigure(page_, i, figure.data(), static_cast<int>(figure.size()),
                               FDM_PART_RECORD)) {
      indices->clear();
      return -1;
    }
    const int plane = figure[figures::kPlaneAt];
    // The figure never cuts itself, but when one of its children is being cut its other children
    // may, so the composite then stays in the list.
    if (i == ownIndex_ && cutChild_ < 0) continue;
    // The plane must lie in 1 to 16 before PlaneBit is asked for its bit in the 16-bit mask.
    if (plane == kCutterChildPlane || plane < 1 || plane > kCutterMaxPlane) continue;
    if (!(selectable & shared::PlaneBit(plane))) continue;
    // This is a coarse test on the bounds. Kinds that never cut are still listed and drop out in
    // ForEachCuttingFigure, so a line whose bounds meet nothing but a point figure is returned
    // whole instead of failing.
    if (!FdmHitRect(Store(), figure.data(), &box, FDM_HIT_MEETS)) continue;
    indices->push_back(i);
  }
  // The order matters for ties: the line search replaces a bound only by a strictly nearer
  // crossing, so of two equally distant ones the figure searched first wins.
  if (reverse) std::reverse(indices->begin(), indices->end());
  return static_cast<int>(indices->size());
}

bool IntersectionCutter::ForEachCuttingFigure(
    const uint8_t* cut, const std::vector<int>& indices,
    const std::function<void(const uint8_t* figure, int index)>& search) {
  // One buffer serves all the figures, so the pointer given to search is good only during that
  // call and must not be kept.
  CutBytes figure(kRestBytes);
  for (int index : indices) {
    if (!document_->ReadFigure(page_, index, figure.data(), static_cast<int>(figure.size()),
                               FDM_PART_RECORD)) {
      return false;
    }
    // Two circles with the same centre and radius share every point, which gives no separate
    // crossings to cut at.
    if (!CutterTakesPart(figure.data()) || CutterSameCircle(cut, figure.data())) continue;
    search(figure.data(), index);
  }
  return true;
}

void IntersectionCutter::CrossingsWith(const uint8_t* part, const uint8_t* cutting, int index,
                                       int mode, PointList* out) {
  const FigureKind kind = figures::RecordKindOf(cutting);
  // Composites and fills are containers whose children are searched one by one; other kinds are
  // intersected directly. Note that the two calls take part and cutting in opposite order.
  if (kind != FigureKind::Composite && kind != FigureKind::Fill) {
    intersector_.Intersect(part, cutting, out, mode);
    return;
  }
  // The child being cut does not cut itself.
  const bool own = index == ownIndex_ && cutChild_ >= 0;
  intersector_.SetSkipChild(own ? static_cast<int16_t>(cutChild_)
                                : FigureIntersector::kNoSkippedChild);
  intersector_.IntersectWithChildren(cutting, part, out, mode);
  // The intersector is shared by all searches, so the skipped child is cleared at once; otherwise
  // the child of that number in the next container would be missed too.
  intersector_.SetSkipChild(FigureIntersector::kNoSkippedChild);
}

bool IntersectionCutter::FindLineBounds(const uint8_t* line, FDMPOINT p, FDMPOINT q, FDMPOINT point,
                                        const std::vector<int>& indices, Bound* before,
                                        Bound* after) {
  // A crossing's side of the click is judged on the line's main axis, where the coordinate changes
  // most, so rounding of the crossing matters least even for steep or flat lines.
  const bool alongY = CutterAlongY(p, q);
  const int32_t low = std::min(CutterAxis(p, alongY), CutterAxis(q, alongY));
  const int32_t high = std::max(CutterAxis(p, alongY), CutterAxis(q, alongY));
  *before = {std::numeric_limits<int32_t>::min() + 1};
  *after = {std::numeric_limits<int32_t>::max()};
  // The before-bound stores the negated distance, so on both sides the value nearest zero wins.
  // Crossings 300 and 120 units before the click give -300 and then -120, and -120 replaces -300.
  // Handling the same crossing twice changes nothing, because the comparisons are strict.
  PointList found;
  return ForEachCuttingFigure(line, indices, [&](const uint8_t* figure, int index) {
    CrossingsWith(line, figure, index, FigureIntersector::kAllCrossings, &found);
    for (FDMPOINT x : found) {
      // For a polyline segment the ends are its vertices, so a figure passing through a vertex
      // does not split the segment there.
      if (CutterNearEnd(x, p) || CutterNearEnd(x, q)) continue;
      const int32_t distance = PointDistance(point, x);
      // A crossing exactly at the click lies on neither side of it and could bound nothing.
      if (distance == 0) continue;
      const int32_t at = CutterAxis(x, alongY);
      // A crossing level with the click on the main axis but some distance away counts as after
      // it.
      const bool isBefore = at < CutterAxis(point, alongY);
      // A crossing below the click can sit at the line's high end only if the click lies beyond
      // that end, and likewise above it at the low end. Such a crossing does not bound the piece
      // that was clicked.
      if (at == (isBefore ? high : low)) continue;
      if (isBefore && -distance > before->parameter) {
        *before = {-distance, x, true};
      } else if (!isBefore && distance < after->parameter) {
        *after = {distance, x, true};
      }
    }
  });
}

bool IntersectionCutter::CutLine(const uint8_t* record, FDMPOINT point,
                                 const std::vector<int>& indices, Pieces* pieces) {
  const uint32_t size = figures::RecordByteSize(Store(), record);
  if (size == 0) return false;
  const CutBytes line(record, record + size);
  const FDMPOINT p = figures::ReadRecordPoint(record + figures::kLineFirstAt);
  const FDMPOINT q = figures::ReadRecordPoint(record + figures::kLineSecondAt);
  Bound before, after;
  if (!FindLineBounds(record, p, q, point, indices, &before, &after)) return false;
  // The whole line with no rest is the result unless a usable crossing turns up below.
  pieces->clicked = line;
  pieces->rest.clear();
  const bool alongY = CutterAlongY(p, q);
  // The bounds are ordered along the axis but the pieces must keep the direction from p to q. With
  // p at 1000, q at 0, the click at 500 and crossings at 300 and 800, pLow is false: nearP is 800
  // and nearQ 300, so the clicked piece runs 800 to 300 and the rest 1000 to 800 and 300 to 0.
  const bool pLow = CutterAxis(p, alongY) <= CutterAxis(q, alongY);
  if (before.set && after.set) {
    const FDMPOINT nearP = pLow ? before.point : after.point;
    const FDMPOINT nearQ = pLow ? after.point : before.point;
    // Both ends of the middle piece are new, so it loses both vertex types; each outer piece keeps
    // the type at its original end.
    pieces->clicked = CutterLinePiece(line, nearP, nearQ, kCutterFirstType | kCutterSecondType);
    if (!CutterSame(p, nearP))
      pieces->rest.push_back(CutterLinePiece(line, p, nearP, kCutterSecondType));
    if (!CutterSame(nearQ, q))
      pieces->rest.push_back(CutterLinePiece(line, nearQ, q, kCutterFirstType));
    return true;
  }
  if (!before.set && !after.set) return true;
  const FDMPOINT x = before.set ? before.point : after.point;
  // Cutting at an end point would leave a piece of no length, so the line stays whole.
  if (CutterSame(x, p) || CutterSame(x, q)) return true;
  CutBytes fromP = CutterLinePiece(line, p, x, kCutterSecondType);
  CutBytes toQ = CutterLinePiece(line, x, q, kCutterFirstType);
  // The click lies above the only crossing when that is the before-bound.
  const bool clickHigh = before.set;
  // With p at 0, q at 1000, the click at 700 and a crossing at 400, both flags are true and the
  // clicked piece is 400 to 1000. If p is the high end instead, the upper part is the one from p.
  // The two conditions are the same, so each piece is moved exactly once.
  pieces->clicked = std::move(clickHigh == pLow ? toQ : fromP);
  pieces->rest.push_back(std::move(clickHigh == pLow ? fromP : toQ));
  return true;
}

bool IntersectionCutter::CutPolyline(const uint8_t* record, FDMPOINT point, int option,
                                     Pieces* pieces) {
  const int n = shared::ReadU16LE(record + figures::kCountAt);
  if (n < 2) return false;
  std::vector<FDMPOINT> points(n);
  for (int i = 0; i < n; ++i) {
    points[i] =
        figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i);
  }
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  std::vector<uint8_t> types;
  if (style & figures::kStyleVertexArray) {
    const uint8_t* array = record + figures::kListPointsAt + figures::kRecordPointBytes * n;
    // The types lie directly behind the points, one byte a point; from here on an empty vector
    // means the polyline has no such array.
    types.assign(array, array + n);
  }
  FDMPOINT ps{}, ps1{};
  // The segment s runs from points[s] to points[s + 1], so s is at most n - 2, which the splitting
  // below relies on.
  const int s = NearestSegmentAvoidingPoint(point, &ps, &ps1, n, points.data());
  if (s < 0) return false;
  // The clicked segment as a line searches for the crossings.
  CutBytes segment = CutterLineFromPolyline(record, style & ~figures::kStyleUserLine, ps, ps1);
  shared::PutU16LE(segment.data() + figures::kAttachedOffsetAt, 0);
  shared::PutU16LE(segment.data() + figures::kLengthAt,
                   static_cast<uint16_t>(FdmGetRecordSize(Store(), segment.data(), 0)));
  std::vector<int> indices;
  const int found = FindCuttingFigures(segment.data(), &indices, option == kReverseOrder);
  if (found < 0) return false;
  pieces->rest.clear();
  // An empty search is no failure here: the polyline goes back whole, and the uncut flag lets
  // CutFigure return it as the rest.
  if (found == 0) {
    pieces->clicked.assign(record, record + figures::RecordByteSize(Store(), record));
    pieces->uncut = true;
    return true;
  }
  Bound before, after;
  if (!FindLineBounds(segment.data(), ps, ps1, point, indices, &before, &after)) return false;

  // The clicked piece runs along the segment's direction.
  const bool alongY = CutterAlongY(ps, ps1);
  const bool startLow = CutterAxis(ps, alongY) <= CutterAxis(ps1, alongY);
  // With no crossing on either side these defaults stand, and the clicked piece is the whole
  // segment from vertex to vertex, taken out of the polyline.
  FDMPOINT start = ps, end = ps1;
  bool startCrossing = false, endCrossing = false;
  if (before.set && after.set) {
    start = startLow ? before.point : after.point;
    end = startLow ? after.point : before.point;
    startCrossing = endCrossing = true;
  } else if (before.set || after.set) {
    const FDMPOINT x = before.set ? before.point : after.point;
    // A lone crossing replaces the start when it lies on the start's side of the click: a
    // before-bound if the start is low, an after-bound if it is high. Otherwise it replaces the
    // end.
    if (before.set == startLow) {
      start = x;
      startCrossing = true;
    } else {
      end = x;
      endCrossing = true;
    }
  }
  const bool closed = CutterPolylineClosed(style);
  // The high byte means different things in a line and in a polyline, so it is cleared. A vertex
  // type is then put back where the piece still reaches a free end of an open polyline.
  uint16_t lineStyle = style & ~kCutterPerKindBits;
  if (!closed && !types.empty()) {
    if (s == 0 && !startCrossing)
      lineStyle |= (types.front() & kCutterTypeMask) << figures::kFirstTypeShift;
    if (s == n - 2 && !endCrossing)
      lineStyle |= (types.back() & kCutterTypeMask) << figures::kLastTypeShift;
  }
  pieces->clicked = CutterLineFromPolyline(record, lineStyle, start, end);
  if (!CutterFinishRecord(Store(), record, &pieces->clicked)) return false;

  // The rest: the points up to the clicked piece's start, and from its end.
  std::vector<FDMPOINT> head(points.begin(), points.begin() + s + 1), tail;
  std::vector<uint8_t> headTypes, tailTypes;
  if (!types.empty()) headTypes.assign(types.begin(), types.begin() + s + 1);
  if (startCrossing) {
    head.push_back(start);
    // A crossing is a new vertex without a type of its own; the zero keeps the type list as long
    // as the point list.
    if (!types.empty()) headTypes.push_back(0);
  }
  if (endCrossing) {
    tail.push_back(end);
    if (!types.empty()) tailTypes.push_back(0);
  }
  tail.insert(tail.end(), points.begin() + s + 1, points.end());
  if (!types.empty()) tailTypes.insert(tailTypes.end(), types.begin() + s + 1, types.end());
  std::vector<std::pair<std::vector<FDMPOINT>, std::vector<uint8_t>>> rest;
  if (closed) {
    // Round from the clicked piece's end to its start; the first point
    // repeats the last.
    tail.insert(tail.end(), head.begin() + 1, head.end());
    if (!types.empty()) tailTypes.insert(tailTypes.end(), headTypes.begin() + 1, headTypes.end());
    rest.emplace_back(std::move(tail), std::move(tailTypes));
  } else {
    rest.emplace_back(std::move(head), std::move(headTypes));
    rest.emplace_back(std::move(tail), std::move(tailTypes));
  }
  for (const auto& [restPoints, restTypes] : rest) {
    // Cutting out the first segment from its very start leaves a head of one point, which is no
    // figure and is dropped.
    if (restPoints.size() < 2 || CutterSame(restPoints[0], restPoints[1])) continue;
    CutBytes piece;
    if (!CutterPolylinePiece(Store(), record, restPoints, restTypes, &piece)) return false;
    pieces->rest.push_back(std::move(piece));
  }
  return true;
}

bool IntersectionCutter::MakeRestComposite(const uint8_t* owner,
                                           const std::vector<std::vector<uint8_t>>& before,
                                           const std::vector<std::vector<uint8_t>>& rest,
                                           const std::vector<std::vector<uint8_t>>& after,
                                           std::vector<uint8_t>* out) const {
  // The composite is built in a full-size buffer because children are appended in place, and out
  // is assigned only after the last one has gone in.
  CutBytes composite(kRestBytes);
  figures::InitCompositeRecord(composite.data());
  composite[figures::kPlaneAt] = owner[figures::kPlaneAt];
  shared::PutU16LE(composite.data(),
                   static_cast<uint16_t>(shared::ReadU16LE(composite.data()) |
                                         (shared::ReadU16LE(owner) & figures::kFlagStoreMark)));
  // Groups are appended in this order so the pieces stand where the cut figure stood among its
  // siblings.
  for (const auto* group : {&before, &rest, &after}) {
    for (const CutBytes& child : *group) {
      // The generated-part flag is read from each child and passed on, so the append is told which
      // children were generated.
      const bool generated = shared::ReadU16LE(child.data()) & figures::kFlagGeneratedPart;
      if (!figures::AppendCompositeChild(Store(), composite.data(), child.data(),
                                         {.forced = true, .generated = generated})) {
        return false;
      }
    }
  }
  composite.resize(shared::ReadU16LE(composite.data() + figures::kLengthAt));
  *out = std::move(composite);
  return true;
}
