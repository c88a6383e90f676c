/*
 * Cuts the selected figure's record into pieces in memory, then swaps them for the figure on its
 * page. Execute copies the record and CutRecord picks a cutter by kind, while CutComposite follows
 * the selected child numbers down, cuts the child it reaches and rebuilds the composite round the
 * pieces. An empty list of pieces is the shared answer for a cut that cannot be made, and Execute
 * then returns 0 with the figure still on the page. The cutters read first_ and second_, so
 * SetPoints has to run before Execute.
 */
#include "edit/CutAtPointCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/CutUndo.h"
#include "edit/PolylinePieces.h"
#include "edit/UndoManager.h"
#include "figures/BezierFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureClasses.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/PolylineFigure.h"
#include "geometry/BezierSegments.h"
#include "geometry/FigureIntersector.h"
#include "geometry/FigureSplitter.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

using shared::FigureKind;
using Record = std::vector<uint8_t>;
using Pieces = std::vector<Record>;

namespace {

constexpr int kPageFigureLimit = 30000;
// A composite keeps its child count plus the pieces, less the child cut,
// within 200 children.
constexpr int kCompositeChildLimit = 201;
constexpr int kArcCentreAt = 16;
constexpr int kArcRotationAt = 32;
constexpr uint16_t kStartStyleBits = 0x0300;
constexpr uint16_t kEndStyleBits = 0x0C00;
constexpr uint16_t kClosureBits = 0x0C00;
// Without a pane the pick square's half width in document units.
constexpr int32_t kDefaultTolerance = 10;

uint16_t Style(const Record& r) { return shared::ReadU16LE(r.data() + figures::kStyleAt); }
void PutStyle(Record& r, uint16_t style) { shared::PutU16LE(r.data() + figures::kStyleAt, style); }
void ClearStyle(Record& r, uint16_t bits) { PutStyle(r, static_cast<uint16_t>(Style(r) & ~bits)); }
int Count(const Record& r) { return shared::ReadU16LE(r.data() + figures::kCountAt); }
FDMPOINT PointAt(const Record& r, int i) {
  return figures::ReadRecordPoint(r.data() + figures::kListPointsAt +
                                  figures::kRecordPointBytes * i);
}
void PutPointAt(Record& r, int i, FDMPOINT p) {
  figures::PutRecordPoint(r.data() + figures::kListPointsAt + figures::kRecordPointBytes * i, p);
}
bool Equal(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }
// Copies only as many bytes as the record's own length field gives, which drops spare capacity
// behind it. The vector must hold at least that many bytes.
Record Trimmed(const Record& r) {
  return Record(r.begin(), r.begin() + shared::ReadU16LE(r.data() + figures::kLengthAt));
}
// Closure is a small number inside the style word; 1 and 2 count as closed, anything else as open.
bool PolylineClosed(const Record& r) {
  const int closure = (Style(r) & kClosureBits) >> figures::kClosureShift;
  return closure == 1 || closure == 2;
}

}  // namespace

// Widens a point-sized square at the cut point to the pane's pick square and takes half its width.
// The floor of 1 matters for tiny squares: a width of 7 gives 3, a width of 1 would give 0 and
// becomes 1.
int32_t CCutAtPointCommand::HitTolerance() const {
  CSelectionManager* manager = GetDocument()->GetSelectionManager();
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  FDMRECT square{first_.x, first_.y, first_.x, first_.y};
  if (!manager || !pane || !manager->MakePickRect(pane, 0, &square)) return kDefaultTolerance;
  return std::max<int32_t>((square.right - square.left) / 2, 1);
}

void CCutAtPointCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  // Both points are stored, since cutting a full circle again needs the opening point as well as
  // the cut point.
  if (OwnsUndoGroup() && undo) undo->AddRecord(std::make_unique<CCutAtPointUndo>(first_, second_));
}

int CCutAtPointCommand::Execute(void*) {
  CSelection* target = GetTarget();
  if (!target || !GetDocument()) ThrowDocumentError(kNoDocumentError);
  if (target->GetCount() != 1) {
    target->RemoveAll();
    return 0;
  }
  const int page = target->GetPage();
  const CSelectionItem* item = target->GetItemAt(0);
  const int index = item->GetNumber();
  // The composite child the item names, and that child's child.
  std::vector<int> childPath;
  // At most two levels are collected, following the first child at each. The numbers are copied
  // here because the selection is emptied before the pieces are placed.
  for (const CSelectionItem* child = item->FirstChild(); child && childPath.size() < 2;
       child = child->FirstChild()) {
    childPath.push_back(child->GetNumber());
  }
  Record record;
  if (!command_records::ReadWholeFigure(GetDocument(), target->GetPageSet(), page, index,
                                        &record)) {
    return 0;
  }
  Pieces pieces = figures::RecordKindOf(record.data()) == FigureKind::Composite
                      ? CutComposite(record, HitTolerance(), childPath, 0)
                      : CutRecord(record, HitTolerance());
  // The selection is emptied even when nothing was cut; after a successful cut it is filled again
  // with the pieces.
  target->RemoveAll();
  if (pieces.empty()) return 0;
  // A cut composite's member frames keep their texts across its deletion.
  for (Record& piece : pieces) {
    if (!command_records::HoldTexts(target->GetPageSet(), &piece)) return 0;
  }
  const int count = GetDocument()->GetFigureCount(page);
  // The figure itself goes away, hence the minus 1: with 29999 figures and two pieces the page
  // ends at exactly 30000 and passes, with 30000 it would reach 30001 and is refused.
  if (count + static_cast<int>(pieces.size()) - 1 > kPageFigureLimit) {
    ThrowDocumentError(kPageFullError);
  }
  // Deletion waits until the pieces exist, their texts are held and the page limit is checked, so
  // a refusal up to here leaves the figure on the page.
  if (!GetDocument()->DeleteFigureFrom(&target->GetPageSet(), page, index)) return 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    Record piece = pieces[i];
    // Pieces go in at rising numbers from the figure's own, which keeps their order: a figure
    // numbered 5 cut in two becomes 5 and 6, and those behind it move up by one.
    if (!GetDocument()->InsertFigureTo(&target->GetPageSet(), page, index + static_cast<int>(i),
                                       piece.data())) {
      return 0;
    }
    target->AddFigure(index + static_cast<int>(i), kItemAtTail, 1);
  }
  target->InvalidateRegions();
  return 1;
}

// Works on its own copy of the record and calls itself for a composite inside the composite, one
// step further along childPath. The inner result comes back as a single piece that replaces the
// inner composite in the outer one.
Pieces CCutAtPointCommand::CutComposite(Record record, int32_t tolerance,
                                        const std::vector<int>& childPath, size_t depth) const {
  HFDM store = GetDocument()->GetStore();
  if (record[figures::kCompositeSubtypeAt] == figures::kMeasureLine) return {};
  if (figures::IsSpecialFigureWithParameters(record.data())) {
    // A special figure is cut as the figure it is made of.
    if (!command_records::DropSpecialParameters(GetDocument(), &record)) return {};
    const FigureKind kind = figures::RecordKindOf(record.data());
    // Without its parameters the figure may be a plain polyline or curve. It then has no children
    // to choose from, so childPath is ignored and the cut can give two separate figures.
    if (kind == FigureKind::Polyline || kind == FigureKind::Bezier) {
      return CutRecord(record, tolerance);
    }
    if (kind != FigureKind::Composite) return {};
  }
  // The path ended on a composite without naming a child in it, so there is nothing definite to
  // cut.
  if (depth >= childPath.size()) return {};
  const int child = childPath[depth];
  Record part;
  if (!CopyContainerChild(store, record.data(), child, &part)) return {};
  part.resize(figures::RecordByteSize(store, part.data()));
  const Pieces pieces = figures::RecordKindOf(part.data()) == FigureKind::Composite
                            ? CutComposite(part, tolerance, childPath, depth + 1)
                            : CutRecord(part, tolerance);
  if (pieces.empty()) return {};
  const int children = ContainerChildCount(record.data());
  // The child being cut is still counted, which is why the limit is 201: 199 children and two
  // pieces make 201 and leave 200 in the end, while 200 children and two pieces are refused.
  if (children + static_cast<int>(pieces.size()) > kCompositeChildLimit) {
    ThrowDocumentError(kCompositeFullError);
  }
  // The record is widened to full capacity before the children change, as the pieces can take more
  // bytes than the child they replace. It is cut back to its real size at the end.
  record.resize(kCompositeRecordCapacity, 0);
  if (!figures::RemoveCompositeChild(store, record.data(), child)) return {};
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The pieces start at the number of the removed child, so the order of the children holds:
    // child 3 cut in two becomes 3 and 4.
    if (!figures::InsertCompositeChild(store, record.data(), child + static_cast<int>(i),
                                       pieces[i].data())) {
      ThrowDocumentError(figures::kCompositeTooLargeError);
    }
  }
  figures::RefreshCompositeBounds(store, record.data());
  record.resize(figures::RecordByteSize(store, record.data()));
  return {record};
}

Pieces CCutAtPointCommand::CutRecord(const Record& record, int32_t tolerance) const {
  switch (figures::RecordKindOf(record.data())) {
    case FigureKind::Line: {
      // The point must lie on the line: a point beside it would bend both
      // pieces away from the figure.
      int part = 0;
      if (FdmHitPoint(GetDocument()->FigureStore(), record.data(), first_.x, first_.y, tolerance,
                      &part) == FDM_HIT_NONE) {
        return {};
      }
      return CutLine(record);
    }
    case FigureKind::Circle:
      return CutArc(record);
    case FigureKind::Polyline:
      return CutPolyline(record, tolerance);
    case FigureKind::Bezier:
      return CutBezier(record, tolerance);
    default:
      return {};
  }
}

Pieces CCutAtPointCommand::CutLine(const Record& record) const {
  const FDMPOINT start = figures::ReadRecordPoint(record.data() + figures::kLineFirstAt);
  const FDMPOINT end = figures::ReadRecordPoint(record.data() + figures::kLineSecondAt);
  // A cut exactly on an end would leave one piece with no length.
  if (Equal(first_, start) || Equal(first_, end)) return {};
  Record before = Trimmed(record);
  Record after = before;
  figures::PutRecordPoint(before.data() + figures::kLineSecondAt, first_);
  // The styles at the cut are cleared so that the line's end styles stay at its outer ends and do
  // not show up again where the pieces meet.
  ClearStyle(before, kEndStyleBits);
  figures::PutRecordPoint(after.data() + figures::kLineFirstAt, first_);
  ClearStyle(after, kStartStyleBits);
  return {before, after};
}

// Both pieces keep the centre and the other fields of the arc; only their start and end angles
// differ. Angles count 64 units to the degree.
Pieces CCutAtPointCommand::CutArc(Record record) const {
  record = Trimmed(record);
  HFDM store = GetDocument()->FigureStore();
  int start = shared::ReadU16LE(record.data() + figures::kArcStartAt);
  int end = shared::ReadU16LE(record.data() + figures::kArcEndAt);
  if (end - start <= kShortestArc) return {};
  const FDMPOINT centre = figures::ReadRecordPoint(record.data() + kArcCentreAt);
  const int rotation = shared::ReadI16LE(record.data() + kArcRotationAt);
  // The direction of a point from the centre, on the arc's own angles.
  auto angleOf = [&](FDMPOINT p) {
    int a = FdmVectorAngle(&centre, &p);
    // Stored angles are relative to the figure's rotation: a direction of 10 degrees with a
    // rotation of 30 gives -20, which wraps to 340.
    if (rotation != 0) {
      a -= rotation;
      if (a < 0) a += shared::kFullTurn;
    }
    return a;
  };
  const bool fullTurn = end - start == shared::kFullTurn;
  if (fullTurn) {
    // A circle opens at the second point first.
    start = angleOf(second_);
    end = start + shared::kFullTurn;
  } else {
    FDMPOINT atStart{};
    FDMPOINT atEnd{};
    if (!FdmArcPointAt(store, &atStart, record.data(), start) ||
        !FdmArcPointAt(store, &atEnd, record.data(), end)) {
      return {};
    }
    if (Equal(first_, atStart) || Equal(first_, atEnd)) return {};
  }
  int angle = angleOf(first_);
  // An arc may run past the full turn, so a small angle can belong to its far part. On an arc from
  // 350 to 370 degrees a point at 5 becomes 365 and lies inside. A circle opened at 90 runs to
  // 450, and a point at 30 becomes 390, giving pieces of 300 and 60 degrees.
  if (end >= shared::kFullTurn && angle < start) angle += shared::kFullTurn;
  // An angle off the arc would make a piece run backwards.
  if (angle <= start || angle >= end) return {};
  // The one-degree gap applies to open arcs alone. An opened circle is refused only when both
  // points lie in the same direction, which the test above catches.
  if (!fullTurn && (angle - start <= kEndGap || end - angle <= kEndGap)) return {};
  Record before = record;
  Record after = record;
  shared::PutU16LE(before.data() + figures::kArcStartAt, static_cast<uint16_t>(start));
  shared::PutU16LE(before.data() + figures::kArcEndAt, static_cast<uint16_t>(angle));
  shared::PutU16LE(after.data() + figures::kArcStartAt, static_cast<uint16_t>(angle));
  shared::PutU16LE(after.data() + figures::kArcEndAt, static_cast<uint16_t>(end));
  return {before, after};
}

// Looks for a point of the polyline equal to the cut point first and tests segments only when
// there is none. Afterwards exactly one of vertex and segment is set, the other staying -1, and
// the later steps rely on that.
Pieces CCutAtPointCommand::CutPolyline(const Record& record, int32_t tolerance) const {
  const int n = Count(record);
  int vertex = -1;
  int segment = -1;
  for (int i = 0; i < n && vertex < 0; ++i) {
    if (Equal(PointAt(record, i), first_)) vertex = i;
  }
  if (vertex < 0) {
    int part = 0;
    if (FdmHitPoint(GetDocument()->FigureStore(), record.data(), first_.x, first_.y, tolerance,
                    &part) != FDM_HIT_SEGMENT) {
      return {};
    }
    segment = part;
  }
  if (PolylineClosed(record)) {
    Record piece = Trimmed(record);
    // A closed polyline that already starts or ends at the point needs no new point order;
    // clearing the closure is enough. Otherwise, including a cut inside a segment where vertex is
    // -1, the points are rotated to start at the cut.
    if (vertex != 0 && vertex != n - 1) {
      std::unique_ptr<CFigureObject> figure =
          CreateFigureObjectFromRecord(GetDocument(), record.data());
      auto* polyline = dynamic_cast<CPolylineFigure*>(figure.get());
      Record out(kSimpleRecordCapacity, 0);
      if (!polyline ||
          !polyline->RotateClosedToPoint(out.data(), first_, static_cast<int16_t>(vertex),
                                         static_cast<int16_t>(segment))) {
        return {};
      }
      piece = Trimmed(out);
    }
    ClearStyle(piece, kClosureBits);
    ClearPolylineCutEnds(piece, true, true);
    return {piece};
  }
  if (vertex == 0 || vertex == n - 1) return {};
  Record before = Trimmed(record);
  Record after = before;
  int lastOfFirst = vertex;
  int firstOfSecond = vertex;
  if (vertex < 0) {
    // Segment s joins the points s - 1 and s: the cut point takes the
    // place of point s in the first piece and of point s - 1 in the second.
    PutPointAt(before, segment, first_);
    PutPointAt(after, segment - 1, first_);
    lastOfFirst = segment;
    firstOfSecond = segment - 1;
  }
  if (!KeepPolylinePoints(before, 0, lastOfFirst) ||
      !KeepPolylinePoints(after, firstOfSecond, n - 1))
    return {};
  for (Record* piece : {&before, &after}) {
    const bool isFirst = piece == &before;
    // A piece may come back as a plain line, whose ends are styled by other bits than a
    // polyline's. In both forms only the end at the cut is cleared: the last of the first piece,
    // the first of the second.
    if (figures::RecordKindOf(piece->data()) == FigureKind::Line) {
      ClearStyle(*piece, isFirst ? kEndStyleBits : kStartStyleBits);
    } else {
      ClearPolylineCutEnds(*piece, !isFirst, isFirst);
    }
  }
  return {before, after};
}

Pieces CCutAtPointCommand::CutBezier(const Record& record, int32_t tolerance) const {
  HFDM store = GetDocument()->FigureStore();
  int part = 0;
  if (FdmHitPoint(store, record.data(), first_.x, first_.y, tolerance, &part) == FDM_HIT_NONE) {
    return {};
  }
  const FigureIntersector intersector(store);
  // Segments count from 1, segment s running from anchor s - 1 to anchor s, so the last one of an
  // open curve is anchors - 1.
  const int segment = intersector.NearestBezierSegment(record.data(), first_);
  if (segment < 1) return {};
  const int t = FigureIntersector::NearestBezierParameter(record.data(), segment, first_);
  const int anchors = Count(record);
  // An open curve's ends cut nothing.
  const bool atStart = segment == 1 && t == 0;
  const bool atEnd = segment == anchors - 1 && t == kBezierParameterOne;
  if (Style(record) & figures::kBezierClosed) {
    // A closed curve becomes one open curve that starts and ends at the
    // point.
    const BezierCurve closed = BezierCurve::Read(record.data());
    BezierCurve opened;
    const int at = t == kBezierParameterOne ? FigureSplitter::kSegmentEndParameter : t;
    // The closed flag comes off only after the split, since the splitter is given the curve while
    // it is still closed.
    if (!FigureSplitter::SplitBezierAtParameter(closed, &opened, first_, segment, at, true)) {
      return {};
    }
    opened.SetStyle(static_cast<uint16_t>(opened.Style() & ~figures::kBezierClosed));
    Record piece;
    if (!opened.Write(store, &piece)) return {};
    return {piece};
  }
  if (atStart || atEnd) return {};
  // A cut inside a segment makes the point an anchor of the curve first: a
  // curve with no room for one more is refused.
  if (t != 0 && t != kBezierParameterOne) CBezierFigure::RequireRoomForAnchor(record.data());
  Record before = Trimmed(record);
  Record after = before;
  // Each copy goes through the same split at the same segment and parameter; the flag after t
  // selects which side is kept, so the two results meet at the point. If either split fails,
  // neither piece is returned.
  if (!intersector.SplitBezierAt(&before, first_, segment, t, false, true) ||
      !intersector.SplitBezierAt(&after, first_, segment, t, true, true)) {
    return {};
  }
  return {before, after};
}
