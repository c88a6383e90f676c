/*
 * Runs one record-level edit over the selected figures. Execute loads each figure, ApplyToRecord
 * picks the path by kind, and plain records reach EditRecord directly. Composites and fills build
 * a figure object for each named child, recurse into ApplyToRecord, then put the result back into
 * the parent's bytes, so nested groups are handled by the same code. Results travel up as codes:
 * Execute turns the two full codes into document errors, and a figure is written to the store
 * after its own validation and AcceptFigure have passed.
 */
#include "edit/RecordEditCommand.h"

#include <cstring>
#include <memory>

#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

using shared::FigureKind;

namespace {

// Composite records count their children in the u16 at byte 6.
constexpr int kChildCountAt = 6;

uint16_t LengthOf(const uint8_t* record) { return shared::ReadU16LE(record + figures::kLengthAt); }

}  // namespace

int CRecordEditCommand::Execute(void*) {
  CSelection* target = GetTarget();
  for (auto it = target->Items().rbegin(); it != target->Items().rend(); ++it) {
    CSelectionItem& item = **it;
    std::unique_ptr<CFigureObject> figure = GetDocument()->LoadFigureObject(
        &target->GetPageSet(), target->GetPage(), item.GetNumber(), FDM_PART_RECORD);
    if (!figure) return 0;
    // Taken before the edit, which changes this same record and its length field; WriteBack
    // compares the two.
    const uint16_t oldLength = LengthOf(figure->GetRecord());
    switch (ApplyToRecord(figure.get(), item)) {
      // The two raising cases have no break, as ThrowDocumentError does not return.
      case kCompositeFull:
        ThrowDocumentError(kCompositeFullError);
      case kFillFull:
        ThrowDocumentError(kFillFullError);
      case kStop:
        return 0;
      default:
        break;
    }
    if (const int code = figure->ValidateEdit()) ThrowDocumentError(code);
    if (!AcceptFigure(figure.get())) return 0;
    if (!WriteBack(item, figure.get(), oldLength)) return 0;
  }
  return 1;
}

int CRecordEditCommand::WriteBack(CSelectionItem& item, CFigureObject* figure, uint16_t oldLength) {
  CSelection* target = GetTarget();
  const shared::PageSetRecord* set = &target->GetPageSet();
  uint8_t* record = figure->GetRecord();
  if (LengthOf(record) == oldLength) {
    return GetDocument()->ReplaceFigureIn(set, target->GetPage(), item.GetNumber(), record);
  }
  return GetDocument()->RewriteFigure(set, target->GetPage(), item.GetNumber(), record);
}

int CRecordEditCommand::ApplyToRecord(CFigureObject* figure, const CSelectionItem& item) {
  uint8_t* record = figure->GetRecord();
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Fill: {
      auto* fill = dynamic_cast<CFillFigure*>(figure);
      return fill ? ApplyToFill(fill, item) : kStop;
    }
    case FigureKind::Composite:
      if (EditsCompositeWhole(record)) return EditRecord(record, item.GetRanges());
      return ApplyToComposite(record, item);
    default:
      return EditRecord(record, item.GetRanges());
  }
}

int CRecordEditCommand::ApplyToComposite(uint8_t* record, const CSelectionItem& item) {
  const int count = shared::ReadU16LE(record + kChildCountAt);
  for (const auto& child : item.Children()) {
    const int index = child->GetNumber();
    if (index < 0 || index >= count) return kStop;
    // The offset and the composite's length are read anew for each child, since the previous child
    // may have changed both.
    const uint16_t at = shared::ReadU16LE(record + figures::kCompositeTableAt + 2 * index);
    // This length bounds the tests below: the offset must lie past the table, then the child's
    // length field must be inside the composite before that length is read and tested.
    const uint16_t length = LengthOf(record);
    // A child must lie whole inside its composite.
    if (at < figures::kCompositeTableAt + 2 * count || at + figures::kLengthAt + 2 > length ||
        at + LengthOf(record + at) > length) {
      return kStop;
    }
    std::unique_ptr<CFigureObject> figure =
        CreateFigureObjectFromRecord(GetDocument(), record + at);
    if (!figure) return kStop;
    const uint16_t oldLength = LengthOf(record + at);
    // kEdited is 0, so a non-zero answer from a nested child ends the walk and reaches Execute
    // unchanged.
    if (const int result = ApplyToRecord(figure.get(), *child)) return result;
    const uint16_t newLength = LengthOf(figure->GetRecord());
    const int d = newLength - oldLength;
    // Past the limit the whole command stops: keeping the children changed
    // so far would leave the figure half changed.
    if (length + d > static_cast<int>(kMaxGroupBytes)) return kCompositeFull;
    // The tail moves before the child is copied in, or a longer child would overwrite the start of
    // the next. For a composite of 1000 bytes with a child at 200 growing from 100 to 120, the 700
    // bytes from 300 go to 320, a later offset of 300 becomes 320 and the length becomes 1020.
    std::memmove(record + at + newLength, record + at + oldLength, length - (at + oldLength));
    for (int later = index + 1; later < count; ++later) {
      uint8_t* entry = record + figures::kCompositeTableAt + 2 * later;
      shared::PutU16LE(entry, static_cast<uint16_t>(shared::ReadU16LE(entry) + d));
    }
    std::memcpy(record + at, figure->GetRecord(), newLength);
    shared::PutU16LE(record + figures::kLengthAt, static_cast<uint16_t>(length + d));
    // An offset of 0 means there is no attached part, so it must stay 0 and not be shifted.
    const uint16_t attached = shared::ReadU16LE(record + figures::kCompositeAttachedOffsetAt);
    if (attached != 0) {
      shared::PutU16LE(record + figures::kCompositeAttachedOffsetAt,
                       static_cast<uint16_t>(attached + d));
    }
  }
  return kEdited;
}

int CRecordEditCommand::ApplyToFill(CFillFigure* fill, const CSelectionItem& item) {
  for (const auto& child : item.Children()) {
    const int index = child->GetNumber();
    const uint8_t* outline = fill->GetOutline(index);
    if (!outline) return kStop;
    // GetOutline points into the fill's record, so the difference is the outline's offset there;
    // the outline is fetched again for each child because a splice can move the bytes.
    const auto at = static_cast<uint32_t>(outline - fill->GetRecord());
    const uint16_t length = LengthOf(fill->GetRecord());
    // An outline must lie whole inside its fill.
    if (at + figures::kLengthAt + 2 > length || at + LengthOf(outline) > length) return kStop;
    std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(GetDocument(), outline);
    if (!figure) return kStop;
    if (const int result = ApplyToRecord(figure.get(), *child)) return result;
    // A fill is a simple record: past its 6500 bytes the command stops
    // like a composite past its limit.
    if (!fill->SpliceOutlineFits(index, figure->GetRecord()) ||
        !fill->SpliceOutline(index, figure->GetRecord())) {
      return kFillFull;
    }
  }
  return kEdited;
}
