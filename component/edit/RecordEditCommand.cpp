#include "RecordEditCommand.h"

#include <cstring>
#include <memory>

#include "CompositeRecord.h"
#include "DocumentError.h"
#include "DravDoc.h"
#include "FigureObject.h"
#include "FigureObjectFactory.h"
#include "FigureRecord.h"
#include "FillRecord.h"
#include "Selection.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

namespace {

// Group records count their children in the u16 at byte 6.
constexpr int kChildCountAt = 6;
// A fill with this flag (byte 16) or extra blocks (byte 13) keeps trailing
// data whose offset follows the outline offsets.
constexpr uint8_t kFillTrailerFlag = 0x10;

uint16_t LengthOf(const uint8_t* record) { return shared::ReadU16LE(record + figures::kLengthAt); }

}  // namespace

int CRecordEditCommand::Execute(void*) {
  CSelection* target = GetTarget();
  for (auto it = target->Items().rbegin(); it != target->Items().rend(); ++it) {
    const CSelectionItem& item = **it;
    std::unique_ptr<CFigureObject> figure = GetDocument()->LoadFigureObject(
        &target->GetPageSet(), target->GetPage(), item.GetNumber(), FDM_PART_RECORD);
    if (!figure) return 0;
    const uint16_t oldLength = LengthOf(figure->GetRecord());
    if (ApplyToRecord(figure->GetRecord(), item) == kStop) return 0;
    if (const int code = figure->ValidateEdit()) ThrowDocumentError(code);
    if (!AcceptFigure(figure.get())) return 0;
    if (!WriteBack(item, figure.get(), oldLength)) return 0;
  }
  return 1;
}

int CRecordEditCommand::WriteBack(const CSelectionItem& item, CFigureObject* figure,
                                  uint16_t oldLength) {
  CSelection* target = GetTarget();
  const shared::PageSetRecord* set = &target->GetPageSet();
  uint8_t* record = figure->GetRecord();
  if (LengthOf(record) == oldLength) {
    return GetDocument()->ReplaceFigureIn(set, target->GetPage(), item.GetNumber(), record);
  }
  return GetDocument()->DeleteFigureFrom(set, target->GetPage(), item.GetNumber()) &&
         GetDocument()->InsertFigureTo(set, target->GetPage(), item.GetNumber(), record);
}

int CRecordEditCommand::ApplyToRecord(uint8_t* record, const CSelectionItem& item) {
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Fill: {
      const bool trailer = (record[figures::kFillFlagsAt] & kFillTrailerFlag) != 0 ||
                           record[figures::kFillExtraCountAt] != 0;
      return ApplyToChildren(record, item, figures::kFillTableAt, trailer);
    }
    case FigureKind::Composite:
      return ApplyToChildren(record, item, figures::kCompositeTableAt, false);
    default:
      return EditRecord(record, item.GetRanges());
  }
}

int CRecordEditCommand::ApplyToChildren(uint8_t* record, const CSelectionItem& item, int tableAt,
                                        bool movesTrailer) {
  const int count = shared::ReadU16LE(record + kChildCountAt);
  const int tableEntries = count + (movesTrailer ? 1 : 0);
  const bool isComposite = figures::RecordKindOf(record) == FigureKind::Composite;
  for (const auto& child : item.Children()) {
    const int index = child->GetNumber();
    if (index < 0 || index >= count) return kStop;
    const uint16_t at = shared::ReadU16LE(record + tableAt + 2 * index);
    const uint16_t length = LengthOf(record);
    // A child must lie whole inside its group.
    if (at < tableAt + 2 * tableEntries || at + figures::kLengthAt + 2 > length ||
        at + LengthOf(record + at) > length) {
      return kStop;
    }
    std::unique_ptr<CFigureObject> figure =
        CreateFigureObjectFromRecord(GetDocument(), record + at);
    if (!figure) return kStop;
    const uint16_t oldLength = LengthOf(record + at);
    if (const int result = ApplyToRecord(figure->GetRecord(), *child)) return result;
    const uint16_t newLength = LengthOf(figure->GetRecord());
    const int d = newLength - oldLength;
    // Past the limit the whole command stops: keeping the children changed
    // so far would leave the figure half changed.
    if (length + d > static_cast<int>(kMaxGroupBytes)) return kStop;
    std::memmove(record + at + newLength, record + at + oldLength, length - (at + oldLength));
    for (int later = index + 1; later < tableEntries; ++later) {
      uint8_t* entry = record + tableAt + 2 * later;
      shared::PutU16LE(entry, static_cast<uint16_t>(shared::ReadU16LE(entry) + d));
    }
    std::memcpy(record + at, figure->GetRecord(), newLength);
    shared::PutU16LE(record + figures::kLengthAt, static_cast<uint16_t>(length + d));
    const uint16_t attached = shared::ReadU16LE(record + figures::kCompositeAttachedOffsetAt);
    if (isComposite && attached != 0) {
      shared::PutU16LE(record + figures::kCompositeAttachedOffsetAt,
                       static_cast<uint16_t>(attached + d));
    }
  }
  return kEdited;
}
