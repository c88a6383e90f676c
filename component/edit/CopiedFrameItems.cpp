/*
 * Gives copied frames their own OLE items and image blocks, and fits chart items to their frames.
 * The functions work directly on the bytes of a frame record: they look up what the record names,
 * duplicate it and write the new reference back into the record. A record of another kind passes
 * through without a change.
 */
#include "edit/CopiedFrameItems.h"

#include <algorithm>
#include <cstdint>

#include "bwmisc32/MiscBlock.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FrameItem.h"
#include "figures/FrameRecord.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "shell/services/UnitConversions.h"

namespace {

constexpr uint16_t kRefreshFrameBit = 0x0002;

// The distance between two stored sides, which may lie further apart than
// 32 bits hold, held at the 32-bit ends before the conversion (which holds
// its result there as well).
int32_t SideDistance(int32_t from, int32_t to) {
  // The subtraction runs in 64 bits: from -2000000000 to 2000000000 is 4000000000, which is held
  // at 2147483647 instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{to} - from, INT32_MIN, INT32_MAX));
}

}  // namespace

void MarkCopiedPasteFrame(uint8_t* record) {
  // A linked frame may be kept without its flag word (from 46 bytes).
  if (!figures::PasteFrameReaches(record, paste_frame::kFlagsAt + 2)) return;
  shared::PutU16LE(record + paste_frame::kFlagsAt,
                   shared::ReadU16LE(record + paste_frame::kFlagsAt) | kRefreshFrameBit);
}

COleUtlItem* DuplicateFrameItem(CDravDoc* document, uint8_t* record) {
  if (!IsPasteFrameRecord(record)) return nullptr;
  COleUtlItem* item = FindFrameRecordItem(document, record);
  if (!item) return nullptr;
  COleUtlItem* copy = DuplicateOleItem(item, document->GetItemContainer(), 1);
  if (!copy) ThrowDocumentError(kErrNotConnected);
  OleItemSetUpdateFlags(copy, ItemAdded);
  // Until these two writes the record still names the source's item; number and data block must
  // change together so that both belong to the copy.
  shared::PutU32LE(record + paste_frame::kItemNumberAt,
                   static_cast<uint32_t>(GetOleItemIndex(copy)));
  shared::PutU32LE(record + paste_frame::kDataBlockAt, GetOleItemDataBlock(copy));
  return copy;
}

void DuplicateCopiedImageBlock(CDravDoc* document, std::vector<uint8_t>* record) {
  if (!DuplicateImageBlock(*record)) return;
  CUndoManager* undo = document->GetUndoManager();
  if (!undo) return;
  try {
    undo->RegisterImageBlock(CUndoList::kFreeOnRollback, record->data());
  } catch (...) {
    // The record already names the new block but the undo step does not know it, so it is freed
    // here before the error goes on.
    MiscBlockFree(shared::ReadU32LE(record->data() + figures::kImageBlockAt));
    throw;
  }
}

void FitChartItemToFrame(CDravDoc* document, const uint8_t* record) {
  if (!IsPasteFrameRecord(record)) return;
  COleUtlItem* item = FindFrameRecordItem(document, record);
  if (!item || GetOleItemFrameKind(item) != kFrameOleChart) return;
  // The bounds are four 32-bit values in the order left, top, right, bottom.
  const int32_t left = shared::ReadI32LE(record + paste_frame::kBoundsAt);
  const int32_t top = shared::ReadI32LE(record + paste_frame::kBoundsAt + 4);
  const int32_t right = shared::ReadI32LE(record + paste_frame::kBoundsAt + 8);
  const int32_t bottom = shared::ReadI32LE(record + paste_frame::kBoundsAt + 12);
  SetOleItemExtent(item, DocToHimetric(SideDistance(left, right)),
                   DocToHimetric(SideDistance(top, bottom)));
}
