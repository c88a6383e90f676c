// The delete of selected edit points: each figure of the target loses the
// points its item selects; a figure left with too few points, or one
// whose kind has no points to lose, is deleted whole.
#include <algorithm>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/ShapeCommands.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/FillFigure.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

using shared::FigureKind;
using Record = std::vector<uint8_t>;

namespace {

// Of the values these bits can take, 0x400 and 0x800 count as closed, 0 and 0xC00 as open.
constexpr int kStyleClosureMask = 0x0C00;
// Composites of these figure types keep their parameters and subtype whatever points they lose.
constexpr int kSpecialRoadTypes[] = {27, 57, 58};
constexpr uint8_t kSubtypesLosingParameters[] = {1, 2, figures::kMeasureLine,
                                                 figures::kSpecialFigure};

uint16_t Style(const Record& r) { return shared::ReadU16LE(r.data() + figures::kStyleAt); }
int Count(const Record& r) { return shared::ReadU16LE(r.data() + figures::kCountAt); }
bool HasVertexTypes(const Record& r) { return (Style(r) & figures::kStyleVertexArray) != 0; }
bool HasUserStyle(const Record& r) { return (Style(r) & figures::kStyleUserLine) != 0; }
int EvenBytes(int n) { return n + (n & 1); }

// Only the kind bits change; the other bits of the word carry over to the converted record.
void SetKind(Record& r, FigureKind kind) {
  const uint16_t word = shared::ReadU16LE(r.data() + figures::kKindWordAt);
  shared::PutU16LE(r.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((word & ~shared::kFigureKindMask) | KindCode(kind)));
}

// The points the item's runs select, as one flag per point; false when a
// run lies outside the count.
bool MarkPoints(const CSelectionItem& item, int count, std::vector<bool>* marked) {
  // With one flag per point, a point that two ranges pick counts once. A range must fit whole:
  // with 5 points, first 3 and count 2 marks points 3 and 4, while count 3 would end at 6 and
  // fails.
  marked->assign(static_cast<size_t>(count), false);
  for (const PointRange* range : item.GetRanges()) {
    if (!range) continue;
    if (range->first < 0 || range->count < 0 || range->first + range->count > count) return false;
    for (int i = range->first; i < range->first + range->count; ++i) (*marked)[i] = true;
  }
  return true;
}

int CountMarked(const std::vector<bool>& marked) {
  return static_cast<int>(std::count(marked.begin(), marked.end(), true));
}

// Collects the points that stay in a new record and assigns it to r only at the end, so r is
// untouched when the rule gives up or asks for the whole figure to be deleted. An item that marks
// no point stands for the whole figure, just like one that marks them all.
int PointSetRule(Record& r, const CSelectionItem& item) {
  const int count = Count(r);
  std::vector<bool> marked;
  if (!MarkPoints(item, count, &marked)) return CDeletePointsCommand::kGiveUp;
  const int removed = CountMarked(marked);
  if (removed == count || removed == 0) return CDeletePointsCommand::kDeleteWhole;
  Record out(r.begin(), r.begin() + figures::kListPointsAt);
  for (int i = 0; i < count; ++i) {
    if (marked[i]) continue;
    const auto at = r.begin() + figures::kListPointsAt + figures::kRecordPointBytes * i;
    out.insert(out.end(), at, at + figures::kRecordPointBytes);
  }
  const int kept = count - removed;
  // A set of 4 points that loses 3 goes this way; one that loses 2 stays a point set with count 2.
  if (kept == 1) {
    // One point left: a point figure with it at byte 16.
    Record point(out.begin(), out.begin() + figures::kPointXAt);
    point.insert(point.end(), out.begin() + figures::kListPointsAt, out.end());
    SetKind(point, FigureKind::Point);
    shared::PutU16LE(point.data() + figures::kLengthAt, static_cast<uint16_t>(point.size()));
    r = point;
    return CDeletePointsCommand::kChanged;
  }
  shared::PutU16LE(out.data() + figures::kCountAt, static_cast<uint16_t>(kept));
  shared::PutU16LE(out.data() + figures::kLengthAt, static_cast<uint16_t>(out.size()));
  r = out;
  return CDeletePointsCommand::kChanged;
}

// The per-point type bytes and the user line style behind a point list of
// count entries of entryBytes each (and extraBytes of control points).
struct Tail {
  // One byte per point; empty when the record's style has no vertex array.
  std::vector<uint8_t> types;
  std::vector<uint8_t> userStyle;
};
// Finds the tail by skipping pointBytes from the start of the list, so for a Bezier curve the
// caller must include the control points. The type bytes are padded to an even length: 5 types
// fill 6 bytes, and the user style starts right after those 6.
Tail ReadTail(const Record& r, int count, int pointBytes) {
  Tail tail;
  size_t at = figures::kListPointsAt + static_cast<size_t>(pointBytes);
  if (HasVertexTypes(r)) {
    tail.types.assign(r.begin() + at, r.begin() + at + count);
    at += EvenBytes(count);
  }
  if (HasUserStyle(r)) {
    tail.userStyle.assign(r.begin() + at, r.begin() + at + figures::kUserLineStyleBytes);
  }
  return tail;
}

// Writes the types of the points that stay, padded afresh for their new number, and the user style
// unchanged. The record's length is taken from its size here, so all points must be in out before
// this call.
void AppendTail(Record& out, const Record& source, const std::vector<uint8_t>& types,
                const Tail& tail) {
  if (HasVertexTypes(source)) {
    out.insert(out.end(), types.begin(), types.end());
    if (types.size() & 1) out.push_back(0);
  }
  out.insert(out.end(), tail.userStyle.begin(), tail.userStyle.end());
  shared::PutU16LE(out.data() + figures::kLengthAt, static_cast<uint16_t>(out.size()));
}

}  // namespace

// Lists the indices of the vertices that stay and writes a new record from that list.
// DeleteFromRecord calls this only when at least two vertices are unmarked, so kept has two
// entries or more.
int CDeletePointsCommand::RemoveMarkedPolylinePoints(std::vector<uint8_t>& r,
                                                     const std::vector<bool>& marked) {
  const int count = Count(r);
  const Tail tail = ReadTail(r, count, figures::kRecordPointBytes * count);
  const int closure = Style(r) & kStyleClosureMask;
  const bool closed = closure == 0x400 || closure == 0x800;
  std::vector<int> kept;
  for (int i = 0; i < count; ++i) {
    if (!marked[i]) kept.push_back(i);
  }
  // A closed polyline ends on a repeat of its first vertex. When that last one goes, the first
  // vertex left is repeated instead: from vertices 0 to 4 with 0 and 4 marked, the list becomes 1,
  // 2, 3, 1.
  if (closed && marked[count - 1] && !kept.empty()) kept.push_back(kept.front());
  // Reads from r, which must therefore stay unchanged until the new record is complete.
  auto pointAt = [&](int i) {
    return r.begin() + figures::kListPointsAt + figures::kRecordPointBytes * i;
  };
  auto typeOf = [&](int i) { return tail.types.empty() ? uint8_t{0} : tail.types[i]; };
  if (kept.size() == 2) {
    // A marked last vertex would have added a third entry, so the two left here are vertex 0 and
    // the last one. In a closed polyline these lie on the same spot and give no line.
    if (closed && !marked[0]) return kDeleteWhole;
    // A line: the two points, their types as the line's end styles.
    Record line(r.begin(), r.begin() + figures::kLineFirstAt);
    for (int i : kept) line.insert(line.end(), pointAt(i), pointAt(i) + 8);
    // Of the old style only the bits in these two masks carry over. Each type byte is cut to its
    // low two bits to fit the line's end fields, so a type of 5 would be stored as 1.
    const uint16_t style =
        static_cast<uint16_t>((Style(r) & (figures::kStyleLineMask | figures::kStyleUserLine)) |
                              (typeOf(kept[0]) & 3) << figures::kFirstTypeShift |
                              (typeOf(kept[1]) & 3) << figures::kLastTypeShift);
    shared::PutU16LE(line.data() + figures::kStyleAt, style);
    SetKind(line, FigureKind::Line);
    // No type bytes are written for a line, so the user style follows the second point directly.
    line.insert(line.end(), tail.userStyle.begin(), tail.userStyle.end());
    shared::PutU16LE(line.data() + figures::kLengthAt, static_cast<uint16_t>(line.size()));
    r = line;
    return kConverted;
  }
  Record out(r.begin(), r.begin() + figures::kListPointsAt);
  std::vector<uint8_t> types;
  for (int i : kept) {
    out.insert(out.end(), pointAt(i), pointAt(i) + 8);
    types.push_back(typeOf(i));
  }
  shared::PutU16LE(out.data() + figures::kCountAt, static_cast<uint16_t>(kept.size()));
  AppendTail(out, r, types, tail);
  r = out;
  return kChanged;
}

// Rebuilds the curve from the anchors that stay. The record holds all anchors first, then 16 bytes
// of control points for each segment, with one segment fewer than anchors, then the tail. For 5
// anchors that is 40 bytes, then 64, then the types and the user style.
int CDeletePointsCommand::RemoveMarkedBezierPoints(std::vector<uint8_t>& r,
                                                   const std::vector<bool>& marked) {
  constexpr int kControlBytes = 16;
  const int count = Count(r);
  const int anchorsEnd = figures::kListPointsAt + figures::kRecordPointBytes * count;
  const Tail tail = ReadTail(
      r, count, figures::kRecordPointBytes * count + kControlBytes * std::max(count - 1, 0));
  const bool closed = (Style(r) & figures::kBezierClosed) != 0;
  std::vector<int> kept;
  for (int i = 0; i < count; ++i) {
    if (!marked[i]) kept.push_back(i);
  }
  // As with a closed polyline, the first anchor left is repeated at the end when the closing one
  // goes.
  const bool reclose = closed && marked[count - 1] && !kept.empty();
  if (reclose) kept.push_back(kept.front());
  // Anchor 0 and the closing anchor coincide, so nothing would be left between them. Any other
  // pair stays a Bezier curve of one segment; it is not turned into a line as a polyline is.
  if (closed && kept.size() == 2 && !marked[0]) return kDeleteWhole;
  auto anchor = [&](int i) { return r.begin() + figures::kListPointsAt + 8 * i; };
  // Segment s runs from anchor s to anchor s + 1: its outgoing control
  // point first, its incoming one second.
  auto control = [&](int s, int which) {
    return r.begin() + anchorsEnd + kControlBytes * s + 8 * which;
  };
  Record out(r.begin(), r.begin() + figures::kListPointsAt);
  std::vector<uint8_t> types;
  for (int i : kept) {
    out.insert(out.end(), anchor(i), anchor(i) + 8);
    types.push_back(tail.types.empty() ? uint8_t{0} : tail.types[i]);
  }
  // A new segment may span several old ones. It takes the outgoing control point of the old
  // segment that left its start and the incoming one of the old segment that reached its end. With
  // anchor 2 of 0 to 4 marked, the segment from 1 to 3 takes control(1, 0) and control(2, 1).
  for (size_t k = 0; k + 1 < kept.size(); ++k) {
    // With anchors 0 and 4 of a closed curve of 5 marked, kept is 1, 2, 3, 1. The last segment
    // then leaves anchor 3 and takes both control points from old segment 3, since into is 4; the
    // index 1 would give the incoming point of old segment 0.
    const int from = kept[k];
    // The closing segment comes in where the old curve closed.
    const int into = (reclose && k + 2 == kept.size()) ? count - 1 : kept[k + 1];
    out.insert(out.end(), control(from, 0), control(from, 0) + 8);
    out.insert(out.end(), control(into - 1, 1), control(into - 1, 1) + 8);
  }
  shared::PutU16LE(out.data() + figures::kCountAt, static_cast<uint16_t>(kept.size()));
  AppendTail(out, r, types, tail);
  r = out;
  return kChanged;
}

// Edits one record and comes back here through DeleteFromChildren for each selected child of a
// container, so composites inside composites are handled too. r is rewritten only when the result
// is kChanged or kConverted; the caller uses the result to replace the figure, drop it or stop.
int CDeletePointsCommand::DeleteFromRecord(std::vector<uint8_t>& r, const CSelectionItem& item) {
  switch (static_cast<FigureKind>(RecordKind(r.data()))) {
    case FigureKind::PointSet:
      return PointSetRule(r, item);
    case FigureKind::Polyline:
    case FigureKind::Bezier: {
      const int count = Count(r);
      std::vector<bool> marked;
      if (!MarkPoints(item, count, &marked)) return kGiveUp;
      const int removed = CountMarked(marked);
      // One vertex makes no path: of 4 vertices, 3 marked delete the figure, while 2 marked leave
      // two to go on with. No marks at all means that the item selects the whole figure.
      if (removed == 0 || removed >= count - 1) return kDeleteWhole;
      return RecordKind(r.data()) == KindCode(FigureKind::Polyline)
                 ? RemoveMarkedPolylinePoints(r, marked)
                 : RemoveMarkedBezierPoints(r, marked);
    }
    case FigureKind::Fill:
    case FigureKind::Composite:
      return DeleteFromChildren(r, item);
    default:
      return kDeleteWhole;
  }
}

// Edits a copy of the container child by child and assigns r only after every step has succeeded,
// so giving up leaves r as it was. A fill is edited through its figure object, a composite
// directly in the work buffer.
int CDeletePointsCommand::DeleteFromChildren(std::vector<uint8_t>& r, const CSelectionItem& item) {
  HFDM store = GetDocument()->GetStore();
  const bool fill = RecordKind(r.data()) == KindCode(FigureKind::Fill);
  const int count = ContainerChildCount(r.data());
  Record work(fill ? CDravDoc::kFigureRecordBytes : shared::kMaxCompositeBytes, 0);
  std::copy(r.begin(), r.end(), work.begin());
  std::unique_ptr<CFigureObject> object;
  CFillFigure* fillFigure = nullptr;
  if (fill) {
    object = CreateFigureObjectFromRecord(GetDocument(), r.data());
    fillFigure = dynamic_cast<CFillFigure*>(object.get());
    if (!fillFigure) return kGiveUp;
  }
  bool changed = false;
  bool firstDropped = false;
  // The number of the lowest child so far that became a line, or -1. Dropping a child below it
  // moves it down: with outline 1 converted and outline 0 then dropped, it goes from 1 to 0, which
  // the test after the loop looks for.
  int lastConversion = -1;
  // From the last child down, so that a dropped child leaves the numbers
  // of those still to come as they were.
  for (int i = count - 1; i >= 0; --i) {
    const CSelectionItem* sub = item.FindChild(static_cast<int16_t>(i));
    if (!sub) continue;
    Record child;
    if (!CopyContainerChild(store, fill ? fillFigure->GetRecord() : work.data(), i, &child)) {
      return kGiveUp;
    }
    child.resize(shared::ReadU16LE(child.data() + figures::kLengthAt));
    const int result = DeleteFromRecord(child, *sub);
    if (result == kGiveUp) return kGiveUp;
    changed = true;
    if (result == kDeleteWhole || result == kNothingSelected) {
      if (i == 0) firstDropped = true;
      const bool removed = fill ? fillFigure->DeleteOutline(i)
                                : figures::RemoveCompositeChild(store, work.data(), i);
      if (!removed) return kGiveUp;
      if (lastConversion > i) --lastConversion;
      continue;
    }
    if (result == kConverted) lastConversion = i;
    if (fill) {
      if (!fillFigure->SpliceOutline(i, child.data())) return kGiveUp;
    } else if (figures::ResizeCompositeChild(store, work.data(), i, child.data()) !=
               figures::ChildResize::kDone) {
      return kGiveUp;
    }
  }
  // Points into the fill object's record or into work, so it holds only as long as these are
  // neither released nor resized.
  const uint8_t* rebuilt = fill ? fillFigure->GetRecord() : work.data();
  const int left = ContainerChildCount(rebuilt);
  if (left == 0) return kDeleteWhole;
  // No child was selected on its own, so the item stands for the whole container.
  if (!changed) return kDeleteWhole;
  if (fill && left == 1 && lastConversion == 0) {
    // The fill's only outline became a line: the line takes its place.
    Record line;
    if (!CopyContainerChild(store, rebuilt, 0, &line)) return kGiveUp;
    line.resize(shared::ReadU16LE(line.data() + figures::kLengthAt));
    // The outline's own plane gives way to the fill's, so the line stays on the plane the fill was
    // on.
    line[figures::kPlaneAt] = r[figures::kPlaneAt];
    r = line;
    return kChanged;
  }
  Record out(rebuilt, rebuilt + shared::ReadU16LE(rebuilt + figures::kLengthAt));
  if (!fill) {
    const uint8_t subtype = out[figures::kCompositeSubtypeAt];
    const int type = figures::GetCompositeFigureType(store, out.data());
    const bool special = std::find(std::begin(kSpecialRoadTypes), std::end(kSpecialRoadTypes),
                                   type) != std::end(kSpecialRoadTypes);
    // The listed subtypes lose their parameters on any change, a unit group only when its child 0
    // was dropped.
    const bool loses =
        std::find(std::begin(kSubtypesLosingParameters), std::end(kSubtypesLosingParameters),
                  subtype) != std::end(kSubtypesLosingParameters) ||
        (subtype == figures::kUnitGroup && firstDropped);
    if (loses && !special) {
      // The block is changed inside the record, so the call gets a buffer of the full composite
      // size, which is trimmed to the record's stated length afterwards.
      out.resize(shared::kMaxCompositeBytes);
      if (!figures::SetAttachedBlock(store, out.data(), figures::kParametersKey, {})) {
        return kGiveUp;
      }
      out[figures::kCompositeSubtypeAt] = 0;
      out.resize(shared::ReadU16LE(out.data() + figures::kLengthAt));
    }
    out.resize(shared::kMaxCompositeBytes);
    figures::RefreshCompositeBounds(store, out.data());
  } else {
    out.resize(CDravDoc::kFigureRecordBytes);
    FdmRefreshFigure(store, out.data(), 0);
  }
  out.resize(shared::ReadU16LE(out.data() + figures::kLengthAt));
  r = out;
  return kChanged;
}

// Reads each figure of the target, edits the copy, and either writes it back under the same number
// or deletes the figure. Deleted figures leave the target, so after a full run it holds just the
// figures that still exist.
int CDeletePointsCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) return 0;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  HFDM store = document->GetStore();
  CUndoManager* undo = GetUndoManager();
  const bool ownSet = CDravDoc::IsSamePageSet(pageSet, document->GetPageSet());
  SelectionItemList& items = target->Items();
  for (auto it = items.begin(); it != items.end();) {
    const int number = (*it)->GetNumber();
    Record record(shared::kMaxCompositeBytes);
    const int read = document->ReadFigureFrom(&pageSet, page, number, record.data(),
                                              static_cast<int>(record.size()), FDM_PART_WHOLE);
    if (read != 1) return 0;
    record.resize(figures::RecordByteSize(store, record.data()));
    int result = DeleteFromRecord(record, **it);
    if (result == kNothingSelected) result = kDeleteWhole;
    if (result == kGiveUp) {
      target->RemoveAll();
      return 0;
    }
    if (!document->ProbeRangeObject()) return 0;
    if (result == kDeleteWhole) {
      // This has to come before the delete, while the number still names this figure.
      if (undo && ownSet) undo->RegisterImageBlockOf(CUndoList::kFreeOnCommit, number, page);
      FdmSetPlaneFlags(store, &set, page, 1, kDeletingPlaneFlags);
      const int deleted = document->DeleteFigureFrom(&pageSet, page, number);
      // The flags are reset before a failed delete raises its error, so that they do not stay set
      // on the page.
      FdmSetPlaneFlags(store, &set, page, 0, kDeletingPlaneFlags);
      if (!deleted) document->RaiseLastStoreError();
      // Figures behind a deleted one move down by one number, and their items must follow: when 3
      // goes from 3, 7, 9, the others become 6 and 8. This relies on the items standing in
      // ascending order.
      for (auto later = std::next(it); later != items.end(); ++later) {
        (*later)->SetNumber(static_cast<int16_t>((*later)->GetNumber() - 1));
      }
      it = items.erase(it);
      continue;
    }
    if (RecordKind(record.data()) == KindCode(FigureKind::Composite)) {
      // A composite left with one child and no attached blocks is that
      // child again.
      record.resize(shared::kMaxCompositeBytes);
      figures::UnwrapSingleChild(store, record.data());
      record.resize(figures::RecordByteSize(store, record.data()));
    }
    if (!document->ReplaceFigureIn(&pageSet, page, number, record.data())) {
      document->RaiseLastStoreError();
    }
    (*it)->ClearRangesDeep();
    ++it;
  }
  // Point selections count points in the old records and no longer fit the shortened ones.
  target->ClearPointSelections();
  target->InvalidateCaches();
  return 1;
}

int CDeletePointsCommand::GetRedrawMode() {
  // When every figure was deleted whole, the target is empty after the run and there is no new
  // area to draw.
  return GetTarget() && GetTarget()->GetCount() > 0 ? kRedrawBoth : kRedrawBefore;
}
