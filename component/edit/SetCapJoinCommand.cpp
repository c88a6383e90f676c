/*
 * Writes a cap style and a join style into figure records, on whole figures or only on the points
 * that selection items mark. Execute settles the two styles and the scope, and ChangeTargets reads
 * each target, has it changed in memory and writes it back if something changed. ChangeRecord
 * picks the rule for the record's kind; ChangeFill and ChangeComposite call it again for their
 * outlines and children, so nesting is handled by recursion. A null item stands for all points at
 * each of these levels. A rule that answers false leaves nothing to write back, while failures are
 * raised as document errors.
 */
#include "edit/SetCapJoinCommand.h"

#include <cstring>
#include <memory>
#include <vector>

#include "edit/AttributeRecordWalk.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillFigure.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

namespace {

using shared::FigureKind;

constexpr uint16_t kTwoBits = 0x3;
constexpr uint8_t kPolylineValueBits = 0x03;
// A Bezier point's byte keeps its node type in the high nibble.
constexpr uint8_t kBezierValueBits = 0x0F;
constexpr uint16_t kPolylineShapeMask = 0x0C00;
// Both bits of the mask must be set for a trace; a shape with just one of them is treated as an
// ordinary polyline.
constexpr uint16_t kTraceShape = 0x0C00;
constexpr int kLinePoints = 2;

FigureKind KindOf(const uint8_t* record) { return figures::RecordKindOf(record); }

uint16_t Style(const uint8_t* record) { return shared::ReadU16LE(record + figures::kStyleAt); }

// Kinds without points of their own answer 0, which makes SelectSinglePoint refuse them for
// whatever index it is given.
int PointCount(const uint8_t* record) {
  switch (KindOf(record)) {
    case FigureKind::Line:
      return kLinePoints;
    case FigureKind::Polyline:
    case FigureKind::Bezier:
      return shared::ReadU16LE(record + figures::kCountAt);
    default:
      return 0;
  }
}

// Used only for the error on a lone target. Traces and measure lines pass here by their kind and
// are later left unchanged without an error.
bool TakesCapsAndJoins(FigureKind kind) {
  return kind == FigureKind::Line || kind == FigureKind::Polyline || kind == FigureKind::Bezier ||
         kind == FigureKind::Fill || kind == FigureKind::Composite;
}

// Replaces one two-bit field and keeps the rest: word 0x0500, shift 8 and value 2 give 0x0600. The
// kKeep test must come first, since -1 cut to two bits would be written as 3.
uint16_t WithField(uint16_t word, int shift, int16_t value) {
  if (value == CSetCapJoinCommand::kKeep) return word;
  return static_cast<uint16_t>((word & ~(kTwoBits << shift)) | ((value & kTwoBits) << shift));
}

// The points an item marks: its ranges; every point without an item.
std::vector<bool> MarkedPoints(const CSelectionItem* item, int count) {
  // No item marks every point, but an item without ranges marks none.
  std::vector<bool> marked(static_cast<size_t>(count), item == nullptr);
  if (!item) return marked;
  for (const PointRange* range : item->GetRanges()) {
    if (!range) continue;
    // Ranges are clipped to the figure: first 3 with count 4 on a figure of five points marks
    // points 3 and 4.
    for (int i = range->first; i < range->first + range->count && i < count; ++i) {
      if (i >= 0) marked[static_cast<size_t>(i)] = true;
    }
  }
  return marked;
}

bool AnyMarked(const std::vector<bool>& marked) {
  for (bool m : marked) {
    if (m) return true;
  }
  return false;
}

// What a point of a path takes: the cap at the ends of an open path, the
// join elsewhere.
int16_t StyleFor(int index, int count, bool closed, int16_t cap, int16_t join) {
  // In an open path of four points, 0 and 3 take the cap and 1 and 2 the join. The answer may be
  // kKeep, which callers must test before writing it.
  const bool end = index == 0 || index == count - 1;
  return end && !closed ? cap : join;
}

}  // namespace

// A line has no inner vertex, so the join plays no part. The caller passes exactly two marks, and
// a cap equal to the stored one counts as no change.
bool CSetCapJoinCommand::ChangeLine(uint8_t* record, const std::vector<bool>& marked) const {
  if (cap_ == kKeep) return false;
  uint16_t style = Style(record);
  if (marked[0]) style = WithField(style, figures::kFirstTypeShift, cap_);
  if (marked[1]) style = WithField(style, figures::kLastTypeShift, cap_);
  if (style == Style(record)) return false;
  shared::PutU16LE(record + figures::kStyleAt, style);
  return true;
}

bool CSetCapJoinCommand::ChangePolyline(uint8_t* record, const std::vector<bool>& marked) const {
  if ((Style(record) & kPolylineShapeMask) == kTraceShape) return false;
  const int n = static_cast<int>(marked.size());
  // Closure values 1 and 2 count as closed, 0 and 3 as open.
  const bool closed = ((Style(record) >> figures::kClosureShift) & kTwoBits) == 1 ||
                      ((Style(record) >> figures::kClosureShift) & kTwoBits) == 2;
  // Looked up before the array is added, so that a record does not grow for nothing. With cap -1
  // and only an end point of an open path marked, for example, the record stays as it is.
  bool needed = false;
  for (int i = 0; i < n; ++i) {
    if (marked[static_cast<size_t>(i)] && StyleFor(i, n, closed, cap_, join_) != kKeep) {
      needed = true;
    }
  }
  if (!needed) return false;
  // Raises 0x2020BB0, the record unchanged, when the array would not fit.
  ExpandPolylineVertexTypes(record);
  // The array is located only after the expansion, because the record may not have had one before.
  uint8_t* types = FigureRecordTool::GetPointTypeBytes(record);
  for (int i = 0; i < n; ++i) {
    const int16_t value = StyleFor(i, n, closed, cap_, join_);
    if (!marked[static_cast<size_t>(i)] || value == kKeep) continue;
    // Only the two style bits are replaced: byte 0x41 with join 2 becomes 0x42.
    types[i] = static_cast<uint8_t>((types[i] & ~kPolylineValueBits) | value);
  }
  if (cap_ == 0 && join_ == 0) DropPlainPolylineVertexTypes(record);
  return true;
}

bool CSetCapJoinCommand::ChangeBezier(uint8_t* record, const std::vector<bool>& marked,
                                      bool wholeFigure) const {
  const uint16_t style = Style(record);
  const bool closed = (style & figures::kBezierClosed) != 0;
  // A whole curve without the array can hold the styles in the three fields of its style word, so
  // it need not grow. Once it has the array, the styles go in point by point even for the whole
  // figure.
  if (wholeFigure && !(style & figures::kStyleVertexArray)) {
    uint16_t changed = WithField(style, figures::kFirstTypeShift, closed ? join_ : cap_);
    changed = WithField(changed, figures::kLastTypeShift, closed ? join_ : cap_);
    changed = WithField(changed, figures::kInteriorTypeShift, join_);
    if (changed == style) return false;
    shared::PutU16LE(record + figures::kStyleAt, changed);
    return true;
  }
  // Raises 0x2020BB0, the record unchanged, when the array would not fit.
  ExpandBezierVertexTypes(record);
  uint8_t* types = BezierVertexTypes(record);
  const int n = static_cast<int>(marked.size());
  for (int i = 0; i < n; ++i) {
    const int16_t value = StyleFor(i, n, closed, cap_, join_);
    if (!marked[static_cast<size_t>(i)] || value == kKeep) continue;
    types[i] = static_cast<uint8_t>((types[i] & ~kBezierValueBits) | value);
  }
  // Answers true without comparing bytes, since the expansion alone may have changed the record.
  return true;
}

// Outlines are changed in the fill object and reach the caller's record only in the copy at the
// end. That copy is kMaxFillBytes long whatever the fill's size, so the record's buffer must have
// that much room.
bool CSetCapJoinCommand::ChangeFill(uint8_t* record, const CSelectionItem* item) const {
  CFillFigure fill;
  fill.SetDocument(GetDocument());
  if (!fill.SetRecord(record)) ThrowDocumentError(kPartUnreadableError);
  std::vector<uint8_t> outline(CFillFigure::kMaxFillBytes);
  bool changed = false;
  for (int i = 0; i < fill.GetOutlineCount(); ++i) {
    const CSelectionItem* child = item ? item->FindChild(static_cast<int16_t>(i)) : nullptr;
    // With an item given, only outlines that have a child item are touched.
    if (item && !child) continue;
    const uint8_t* stored = fill.GetOutline(i);
    const uint16_t size = shared::ReadU16LE(stored + figures::kLengthAt);
    if (size == 0 || size > outline.size()) ThrowDocumentError(kPartUnreadableError);
    // The work is done in a buffer of full size because a type array may lengthen the outline.
    std::memcpy(outline.data(), stored, size);
    if (!ChangeRecord(outline.data(), child)) continue;
    changed = true;
    // An outline of unchanged length is overwritten in place; otherwise it is spliced in, with the
    // fit asked first so that a lack of room raises its own error.
    if (shared::ReadU16LE(outline.data() + figures::kLengthAt) == size) {
      std::memcpy(fill.GetOutline(i), outline.data(), size);
    } else if (!fill.SpliceOutlineFits(i, outline.data())) {
      ThrowDocumentError(kTooLargeError);
    } else if (!fill.SpliceOutline(i, outline.data())) {
      ThrowDocumentError(kPartUnreadableError);
    }
  }
  if (changed) std::memcpy(record, fill.GetRecord(), CFillFigure::kMaxFillBytes);
  return changed;
}

bool CSetCapJoinCommand::ChangeComposite(uint8_t* record, const CSelectionItem* item) const {
  if (record[figures::kCompositeSubtypeAt] == figures::kMeasureLine) return false;
  HFDM store = GetDocument()->GetStore();
  const int count = shared::ReadU16LE(record + figures::kCompositeCountAt);
  std::vector<uint8_t> child(shared::kMaxCompositeBytes);
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    const CSelectionItem* childItem = item ? item->FindChild(static_cast<int16_t>(i)) : nullptr;
    if (item && !childItem) continue;
    // The child's place is looked up anew on each round, as resizing an earlier child can shift
    // the ones behind it.
    const uint8_t* stored = CompositeChildAt(record, i);
    const uint32_t size = figures::RecordByteSize(store, stored);
    if (size == 0 || size > child.size()) ThrowDocumentError(kPartUnreadableError);
    std::memcpy(child.data(), stored, size);
    if (!ChangeRecord(child.data(), childItem)) continue;
    changed = true;
    if (figures::RecordByteSize(store, child.data()) == size) {
      std::memcpy(CompositeChildAt(record, i), child.data(), size);
    } else if (figures::ResizeCompositeChild(store, record, i, child.data()) !=
               figures::ChildResize::kDone) {
      ThrowDocumentError(kTooLargeError);
    }
  }
  // The bounds are refreshed once, after the last child is in place.
  if (changed) figures::RefreshCompositeBounds(store, record);
  return changed;
}

bool CSetCapJoinCommand::ChangeRecord(uint8_t* record, const CSelectionItem* item) const {
  switch (KindOf(record)) {
    case FigureKind::Line:
      return ChangeLine(record, MarkedPoints(item, kLinePoints));
    case FigureKind::Polyline:
      return ChangePolyline(record, MarkedPoints(item, PointCount(record)));
    case FigureKind::Bezier: {
      const std::vector<bool> marked = MarkedPoints(item, PointCount(record));
      // ChangeBezier would add the array and answer true even without a marked point, so that case
      // is stopped here. An item that marks all points still does not count as the whole figure.
      return AnyMarked(marked) && ChangeBezier(record, marked, item == nullptr);
    }
    case FigureKind::Fill:
      return ChangeFill(record, item);
    case FigureKind::Composite:
      return ChangeComposite(record, item);
    default:
      return false;
  }
}

bool CSetCapJoinCommand::SelectSinglePoint(int index) {
  CSelection* target = GetTarget();
  std::vector<int> leaving;
  std::vector<uint8_t> record;
  for (const auto& item : target->Items()) {
    if (!attribute_walk::ReadWhole(GetDocument(), target->GetPageSet(), target->GetPage(),
                                   item->GetNumber(), &record)) {
      return false;
    }
    const FigureKind kind = KindOf(record.data());
    if (kind == FigureKind::Fill || kind == FigureKind::Composite) {
      // Removal waits until the loop is over, because the loop is still walking the target's
      // items.
      leaving.push_back(item->GetNumber());
      continue;
    }
    if (index >= PointCount(record.data())) return false;
    // Ranges and children are cleared first, so that the toggle can only switch the point on and
    // it ends up as the only one.
    item->ClearChildren();
    item->ClearRanges();
    item->TogglePoint(static_cast<int16_t>(index));
  }
  for (int number : leaving) target->RemoveFigure(number);
  return true;
}

void CSetCapJoinCommand::ChangeTargets(bool selectedPoints) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const bool single = target->GetCount() == 1;
  std::vector<uint8_t> record;
  for (const auto& item : target->Items()) {
    if (!attribute_walk::ReadWhole(document, pageSet, page, item->GetNumber(), &record)) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    const FigureKind kind = KindOf(record.data());
    // An unsuitable figure raises the error only when it is the sole target and whole figures are
    // changed; among several it is passed over.
    if (!selectedPoints && single && !TakesCapsAndJoins(kind)) {
      ThrowDocumentError(kNoCapsAndJoinsError);
    }
    // The size is taken before the change, because WriteBack needs the stored length and the
    // record may be longer afterwards.
    const uint32_t stored = attribute_walk::RecordSize(document, record.data());
    if (!ChangeRecord(record.data(), selectedPoints ? item.get() : nullptr)) continue;
    if (!attribute_walk::WriteBack(document, pageSet, page, item->GetNumber(), stored,
                                   record.data())) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
  }
}

int CSetCapJoinCommand::Execute(void* argument) {
  bool selectedPoints = false;
  if (argument) {
    const auto* params = static_cast<const CapJoinParams*>(argument);
    cap_ = params->cap;
    join_ = params->join;
    // Returning here leaves the targets untouched and the document not marked as modified.
    if (cap_ == kKeep && join_ == kKeep) return 1;
    // Point numbers count from 1, so 3 becomes index 2. With 0 whole figures are changed, even in
    // point editing, since that state is only consulted when no argument is given.
    if (params->point > 0) {
      if (!SelectSinglePoint(params->point - 1)) return 0;
      selectedPoints = true;
    }
  } else {
    const CEditSetup* setup = GetDocument()->GetEditSetup();
    cap_ = setup->m_changeCap;
    join_ = setup->m_changeJoin;
    if (cap_ == kKeep && join_ == kKeep) return 1;
    const CSelectionManager* manager = GetDocument()->GetSelectionManager();
    selectedPoints =
        manager && manager->GetFeedbackState() == CSelectionManager::kPointEditingState;
  }
  ChangeTargets(selectedPoints);
  // Reached whenever ChangeTargets returns, even if no record changed; a raised error skips both
  // this and the modified mark.
  GetTarget()->InvalidateCaches();
  GetDocument()->SetModified();
  return 1;
}
