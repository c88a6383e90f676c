/*
 * Turns a packed DIB into an image frame record and puts it on a page, either in place of the
 * selected figures or as a new figure in the middle of the pane. Both commands first convert the
 * picture to the store's form, then work out a frame rectangle, widen it if it is too thin, and
 * build the record with its own picture block. Until the document has accepted the record, that
 * block belongs to the command, which frees it on failure. Errors leave as document errors, and
 * the paste aborts its undo groups on the way out.
 */
#include "edit/PictureFrameCommands.h"

#include <algorithm>
#include <span>
#include <vector>

#include "bwmisc32/MiscBlock.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/DeleteFiguresCommand.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "files/PictureFile.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"
#include "view/EditPane.h"

namespace {

constexpr int kOnePixel = 1;

// The picture in the store's form; the block error when the caller's DIB
// cannot be read.
std::vector<uint8_t> StoredPicture(const uint8_t* dib) {
  // The caller passes only a pointer, so the length comes from the DIB itself; 0 means that it
  // cannot be read.
  const uint64_t bytes = picture_file::PackedDibBytes(dib);
  std::vector<uint8_t> stored;
  if (!bytes || !picture_file::DibToStoredPicture(
                    std::span<const uint8_t>(dib, static_cast<size_t>(bytes)), &stored)) {
    ThrowDocumentError(picture_frame::kPictureBlockError);
  }
  return stored;
}

// A frame record holding a copy of the picture; the block error when its
// block cannot be made.
std::vector<uint8_t> PictureFrame(const std::vector<uint8_t>& stored, const FDMRECT& frame,
                                  int plane) {
  std::vector<uint8_t> record = figures::NewImageFrameRecord(stored, frame, plane);
  if (record.empty()) ThrowDocumentError(picture_frame::kPictureBlockError);
  return record;
}

MISCBLOCK PictureBlockOf(const std::vector<uint8_t>& record) {
  return shared::ReadU32LE(record.data() + figures::kImageBlockAt);
}

}  // namespace

// Adds a whole pixel length instead of setting the size to it: with a pixel of 20 units, a frame
// from 100 to 105 ends at 125. Only the right and bottom edges move, so the top-left corner stays.
// Without a pane there is no scale to measure by and the frame is left alone.
void picture_frame::WidenToOnePixel(CEditPane* pane, uint16_t zoomBase, FDMRECT* frame) {
  if (!pane) return;
  const int32_t pixel = pane->ClientLengthToDocAtZoom(kOnePixel, static_cast<int16_t>(zoomBase));
  if (frame->right - frame->left < pixel) frame->right += pixel;
  if (frame->bottom - frame->top < pixel) frame->bottom += pixel;
}

int CReplaceWithPictureCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!target || target->GetCount() == 0) ThrowDocumentError(edit_error::kNoSelection);
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const int count = target->GetCount();
  const int last = target->Items().back()->GetNumber();
  std::vector<uint8_t> old;
  // Read before the deletion, while the record still exists; it supplies the plane and, for a
  // single image frame, the transparency bit.
  const bool read = attribute_walk::ReadWhole(document, pageSet, page, last, &old);
  const uint8_t plane = read ? old[figures::kPlaneAt] : figures::kFallbackPlane;
  // A single image frame passes its transparency on to the new one.
  uint16_t kept = 0;
  if (read && count == 1 && target->CountKind(selection_counter::kImageFrames) > 0) {
    kept = shared::ReadU16LE(old.data() + figures::kImageFlagsAt) & figures::kImageTransparent;
  }
  // Converted before anything is deleted, so a picture that cannot be read raises its error with
  // the old figures still in place.
  const std::vector<uint8_t> stored = StoredPicture(picture_);
  FDMRECT frame{};
  // The extent from before the edit is preferred, and the target's region is the fallback. Either
  // must be taken while the figures are still there.
  if (!GetBeforeExtent(&frame) && !target->GetRegion(&frame)) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  CDeleteFiguresCommand remove(document, 0);
  remove.SetTarget(target);
  if (!remove.Execute(nullptr)) ThrowDocumentError(edit_error::kCommandFailed);
  picture_frame::WidenToOnePixel(document->GetActiveViewPane(), document->GetZoomBase(), &frame);
  std::vector<uint8_t> record = PictureFrame(stored, frame, plane);
  shared::PutU16LE(record.data() + figures::kImageFlagsAt, kept);
  // Deleting the count - 1 selected figures below the last one moves its place down by that many.
  // With 3, 5 and 9 selected, the frame goes in at 9 - 3 + 1 = 7. This relies on the last item
  // having the highest number.
  const int number = last - count + 1;
  if (!document->InsertFigureTo(&pageSet, page, number, record.data())) {
    // The store did not take the record, so nothing else would release its picture block.
    MiscBlockFree(PictureBlockOf(record));
    document->RaiseLastStoreError();
  }
  target->RemoveAll();
  target->AddFigure(number, kItemAtTail, 1);
  target->InvalidateCaches();
  SetResult(1);
  return 1;
}

void CPastePictureCommand::Paste() {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
  if (!selection) ThrowDocumentError(picture_frame::kNoDocumentError);
  CEditPane* pane = document->GetActiveViewPane();
  CUndoManager* undo = document->GetUndoManager();
  if (!pane || !undo) ThrowDocumentError(picture_frame::kNoDocumentError);
  selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot);
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  const std::vector<uint8_t> stored = StoredPicture(picture_);
  // The picture at its pixel size when the pane shows the zoom base,
  // centred in the pane's client area.
  const int32_t zoom = pane->GetZoom();
  const uint16_t zoomBase = document->GetZoomBase();
  // Multiplying before the integer division keeps the fraction: a picture 300 pixels wide at half
  // the zoom base becomes 150 client pixels, whereas dividing first would give 0.
  const int32_t width = shared::ReadI16LE(stored.data() + figures::kImageHeadWidthAt) * zoom / zoomBase;
  const int32_t height =
      shared::ReadI16LE(stored.data() + figures::kImageHeadHeightAt) * zoom / zoomBase;
  RECT client{};
  GetClientRect(pane->GetSafeHwnd(), &client);
  // In a client area from 0 to 800, a width of 150 gives left = 400 - 75 = 325 and a right edge of
  // 475.
  const int32_t left = (client.left + client.right) / 2 - width / 2;
  const int32_t top = (client.top + client.bottom) / 2 - height / 2;
  FDMRECT frame{pane->ClientToDocX(left), pane->ClientToDocY(top), pane->ClientToDocX(left + width),
                pane->ClientToDocY(top + height)};
  picture_frame::WidenToOnePixel(pane, zoomBase, &frame);
  // The record is built before the group below opens, so a failure to make the block leaves no
  // inner group to abort.
  std::vector<uint8_t> record = PictureFrame(stored, frame, pane->GetInputPlaneNumber());
  const int16_t page = pane->GetCurrentPage();
  undo->BeginGroup(undo_category::kAppendSelect, nullptr);
  try {
    if (!document->AppendFigure(page, record.data())) document->RaiseLastStoreError();
  } catch (...) {
    MiscBlockFree(PictureBlockOf(record));
    undo->AbortGroup();
    throw;
  }
  // An appended figure is the page's last, so its number is the new count less one.
  selection->AddToWorkingSelection(page, document->GetFigureCount(page) - 1);
  selection->CommitWorkingSelection(1, 1);
  selection->UpdateSelectionDisplay();
  undo->EndGroup();
}

// Paste opens a group of its own inside this one. When Paste throws, this outer group is aborted
// too, and the error goes on to the caller.
int CPastePictureCommand::Execute(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!undo) ThrowDocumentError(picture_frame::kNoDocumentError);
  undo->BeginGroup(undo_category::kAppendSelect, nullptr);
  try {
    Paste();
  } catch (...) {
    undo->AbortGroup();
    throw;
  }
  undo->EndGroup();
  return 1;
}
