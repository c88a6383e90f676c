/*
 * Answers the figure store's requests about a paste frame. The frame's record leads to its item in
 * the document; the item, or its edit copy while the server edits it, supplies the bytes that go
 * into the record's data block. The same callback ends an item's life when its frame is released
 * and nothing else needs it. Installation ties the callback to one document, whose pointer comes
 * back as an untyped argument.
 */
#include "shell/PasteFrameDrawing.h"

#include "shell/DravDoc.h"
#include "shell/OleItems.h"
#include "bwfdm/FdmView.h"
#include "shared/ByteOrder.h"

namespace {

// The states in which the frame shows what the server edits.
bool ShowsEditCopy(const COleUtlItem* copy) {
  return copy && (copy->GetState() == kOleUtlStateLoaded || copy->GetState() == kOleUtlStateOpen);
}

int CopyPresentation(const uint8_t* record, int page, int index, CDravDoc* document) {
  COleUtlItem* item = FindFrameRecordItem(document, record);
  if (!item) return kDrawCallbackFailed;
  // Noted before the checks below, so the item knows its place even when there is nothing to draw.
  SetOleItemFrameLocation(item, page, index);
  COleUtlItem* copy = GetOleItemEditCopy(item, 0);
  const COleUtlItem* shown = ShowsEditCopy(copy) ? copy : item;
  const std::vector<uint8_t>& bytes = shown->GetNativePresentation();
  const MISCBLOCK block = shared::ReadU32LE(record + paste_frame::kDataBlockAt);
  if (bytes.empty() || !block) return kDrawCallbackFailed;
  // Cleared only once there are bytes to put in; a request that fails above leaves the block's old
  // contents alone.
  MiscBlockClear(block);
  const auto size = static_cast<uint32_t>(bytes.size());
  return MiscBlockInsert(block, 0, size, bytes.data()) == size ? kDrawCallbackDone
                                                               : kDrawCallbackFailed;
}

}  // namespace

int PasteFrameDrawCallback(const uint8_t* record, int page, int index, void* document,
                           int request) {
  if (!document || !record) return kDrawCallbackUnknown;
  auto* doc = static_cast<CDravDoc*>(document);
  switch (request) {
    case kDrawRequestPresentation:
      return CopyPresentation(record, page, index, doc);
    case kDrawRequestQuery:
      return kDrawCallbackDone;
    case kDrawRequestRelease: {
      // An item that undo records still hold must outlive its frame: undoing
      // the deletion finds it again.
      COleUtlItem* item = FindFrameRecordItem(doc, record);
      if (item && !OleItemHasFlags(item, ItemPresent) && GetOleItemUseCount(item) == 0) {
        OleUtlDeleteItem(item, 1);
      }
      return kDrawCallbackDone;
    }
    default:
      return kDrawCallbackUnknown;
  }
}

void InstallDrawCallback(HFDM store, CDravDoc* document) {
  FdmEnumPages(store, &PasteFrameDrawCallback, document);
}
