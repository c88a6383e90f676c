/*
 * Hands a picture to an image editor and puts the edited result back into the document as one undo
 * group. A region type first collects two corners with the mouse, while the other types go to
 * HandOff straight from BeginMode. HandOff writes the bitmap through WritePicture and starts the
 * job; EditorDone later runs FinishEdit, ReadBack and PlaceEditedFrame. The writers leave page_
 * and region_ behind, and these decide where a new frame goes. Cancel, FinishEdit and End all
 * close through EndMode, which does its work once.
 */
#include "interaction/ImageEditMode.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "files/AutoBackup.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FrameRecord.h"
#include "interaction/ModeOverlayManager.h"
#include "shell/PagePictureServices.h"
#include "files/PictureFile.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "bwfdm/FdmStore.h"

namespace {

constexpr LONG kImageEditRegionGuidance = 8;
constexpr LONG kImageEditDragGuidance = 9;
constexpr LONG kImageEditDragOperationGuidance = 22;
constexpr int kImageEditDragCursor = 3;
constexpr int kImageEditCursor = 1;
constexpr UINT kImageEditShiftKey = MK_SHIFT;
constexpr UINT kImageEditCtrlKey = MK_CONTROL;
// A replaced image frame record up to this size is rewritten where it is;
// a longer one is deleted and inserted again at its index.
constexpr uint16_t kImageEditInPlaceRecordBytes = 42;
constexpr int kImageEditPlainBand = 0;
// Word 0 bit 9: the figure is protected against editing.
constexpr uint16_t kImageEditProtectedBit = 0x0200;
// Strips the bits above the kind: the word of a new record, 0x6000 | 15 = 0x600F, reads back as
// 15.
constexpr uint16_t kImageEditKindMask = 0x0FFF;
constexpr int kImageEditKindWordAt = 2;
constexpr uint16_t kImageFrameKind = 15;
constexpr uint16_t kLargeImageFrameKind = 21;
constexpr uint16_t kImageFrameKindWord = 0x6000 | kImageFrameKind;
constexpr int kImageFrameRecordBytes = 30;

int16_t Page16(int page) { return static_cast<int16_t>(page); }

// Takes opposite corners in either order: (50, 10) and (20, 40) give left 20, top 10, right 50,
// bottom 40.
FDMRECT Normalised(FDMPOINT a, FDMPOINT b) {
  return FDMRECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Writes 16 bytes from kFrameRectAt on, so the record must reach at least that far.
void PutFrameCorners(uint8_t* record, const FDMRECT& rect) {
  const int32_t corners[] = {rect.left, rect.top, rect.right, rect.bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(record + figures::kFrameRectAt + 4 * i, corners[i]);
}

// A packed DIB's width and height in pixels; 0 when the header is short.
SIZE DibPixels(const std::vector<uint8_t>& dib) {
  if (dib.size() < picture_file::kDibHeaderBytes) return SIZE{0, 0};
  // A DIB stored top-down has a negative height, hence the absolute value.
  return SIZE{shared::ReadI32LE(dib.data() + 4), std::abs(shared::ReadI32LE(dib.data() + 8))};
}

}  // namespace

CImageEditMode::CImageEditMode(CDravDoc* document, int type) : CMouseMode(document), type_(type) {}

// A destructor must not throw: the overlay and lock are given back, and
// the job stops and removes its folder on its own.
CImageEditMode::~CImageEditMode() {
  // If RemoveBand throws, controls_ still holds its setting and its own destructor tries the
  // restore. The backup lock is given back outside the try, so it is released in that case too.
  try {
    RemoveBand();
    controls_.Restore();
  } catch (...) {
  }
  GiveBackupLock();
}

BOOL CImageEditMode::BeginMode() {
  if (!CMouseMode::BeginMode()) return FALSE;
  CDravDoc* document = GetDocument();
  GetSelectionManager()->HideSelection();
  // The controls over paste frames would cover the picture being edited.
  controls_.Hide(document);
  if (type_ == kRegionType) {
    document->FireGuidance(kImageEditRegionGuidance);
    document->FireOperationGuidance(kNoGuidance);
  }
  // Must come before the switch: a refused frame or a failed hand-off runs EndMode inside it, and
  // EndMode fires the matching unlock.
  document->FireCurrentWindowLock(true, true);
  switch (type_) {
    case kRegionType:
      state_ = kWaitingForCorner;
      document->LoadViewAccelerators(kTrackingAccelerators);
      break;
    case kFrameType:
      CheckFrameSelection();
      // A refused selection has already run EndMode and posted the end command. The mode still
      // answers TRUE then, and the hand-off is skipped.
      if (state_ != kFinished) HandOff();
      break;
    default:
      HandOff();
      break;
  }
  return TRUE;
}

// Derives the guidance and cursor from state_ alone, so callers set the state first and call this
// afterwards.
void CImageEditMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  switch (state_) {
    case kWaitingForCorner:
      document->FireGuidance(kImageEditRegionGuidance);
      document->FireOperationGuidance(kNoGuidance);
      break;
    case kDraggingRegion:
      document->FireGuidance(kImageEditDragGuidance);
      document->FireOperationGuidance(kImageEditDragOperationGuidance);
      break;
    default:
      document->FireGuidance(kEditingGuidance);
      document->FireOperationGuidance(kNoGuidance);
      break;
  }
  if (CEditPane* pane = document->GetActiveViewPane()) {
    pane->SetCursorShape(state_ == kDraggingRegion ? kImageEditDragCursor : kImageEditCursor);
  }
}

// The selection must be one image frame (kind 15) or large image frame
// (kind 21); a protected one beeps and ends the mode.
void CImageEditMode::CheckFrameSelection() {
  CSelectionManager* selection = GetSelectionManager();
  constexpr int kCurrent = CSelectionManager::kCurrentSlot;
  CSelectionItem* item =
      selection->GetSelection(kCurrent) ? selection->GetFirstItem(kCurrent) : nullptr;
  // A total of 1 together with a kind count of 1 means that the single selected figure is itself
  // the frame.
  const bool oneFrame = item && selection->GetSelectionCount(kCurrent) == 1 &&
                        (selection->CountKind(kCurrent, selection_counter::kImageFrames) == 1 ||
                         selection->CountKind(kCurrent, selection_counter::kLargeImageFrames) == 1);
  if (oneFrame) {
    page_ = selection->GetSelectionPage(kCurrent);
    editedFigure_ = item->GetNumber();
    std::vector<uint8_t> head(FDM_HEAD_BYTES);
    if (GetDocument()->ReadFigure(page_, editedFigure_, head.data(), static_cast<int>(head.size()),
                                  FDM_PART_HEAD) <= 0) {
      ThrowDocumentError(kFigureError);
    }
    // Only an unprotected frame leaves here. A protected one drops into the same refusal as a
    // wrong selection.
    if (!(shared::ReadU16LE(head.data()) & kImageEditProtectedBit)) return;
  }
  MessageBeep(0);
  // BeginMode reads this state to tell a refusal from an accepted frame.
  state_ = kFinished;
  EndMode();
  GetDocument()->PostViewCommand(kEndModeCommand);
}

// Runs the whole way from the page to the started editor. A failure at any step cancels the mode,
// which also removes the temporary folder, and then passes on to the caller.
void CImageEditMode::HandOff() {
  CDravDoc* document = GetDocument();
  try {
    if (!prohibited_) {
      if (CDravView* view = document->GetActiveView()) view->ProhibitOperation(kEditingOperation);
      // Remembered so that EndMode allows the operation again only when this mode had prohibited
      // it.
      prohibited_ = true;
    }
    state_ = kEditorRunning;
    // FinishEdit turns this into a single FireRepeat; Cancel does not fire it.
    repeat_ = true;
    document->FireWaitGuidance(1);
    // A new picture ends as one more figure on the page, so a page over the limit is refused
    // before any file is written or editor started. The pane test also covers WriteNewPicture,
    // which uses the pane without testing it.
    if (type_ == kNewPictureType) {
      CEditPane* pane = document->GetActiveViewPane();
      if (!pane) ThrowDocumentError(kFigureError);
      if (document->GetFigureCount(pane->GetCurrentPage()) > kMostFiguresOnPage) {
        ThrowDocumentError(kTooManyFiguresError);
      }
    }
    // The path must exist before WritePicture, because each writer saves its bitmap to
    // job_.GetPicturePath().
    if (!job_.MakeTempPicturePath()) ThrowDocumentError(kTempFolderError);
    WritePicture();
    document->FireWaitGuidance(0);
    if (!job_.IsEditorAvailable()) {
      document->FireInquire(kEditorMissingMessage, kInquireButtonSet, kEditorMissingInitialResult,
                            {job_.GetPicturePath().c_str()});
    }
    document->FireWaitGuidance(1);
    document->FireImageEditing(TRUE);
    // Records that the host was told TRUE, so that FinishEdit or Cancel sends exactly one FALSE.
    // It is set before Start, whose failure then takes the event back as well.
    editingFired_ = true;
    if (!job_.Start(this)) ThrowDocumentError(kHandOffError);
    document->FireWaitGuidance(0);
    document->FireGuidance(kEditingGuidance);
  } catch (...) {
    Cancel(true);
    throw;
  }
}

// Besides writing the file, each branch leaves region_ set for the way back. The region type had
// its region set by the second click, and the default branch takes it from the frame.
void CImageEditMode::WritePicture() {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document->GetActiveViewPane();
  switch (type_) {
    case kNewPictureType:
      WriteNewPicture(pane, pane->GetCurrentPage());
      break;
    case kRegionType:
      if (!pane) ThrowDocumentError(kFigureError);
      WriteRegionPicture(page_, 0, SIZE{});
      break;
    case kSelectedFiguresType:
      WriteSelectionPicture();
      break;
    default:
      WriteFramePicture();
      break;
  }
}

// A square of 200 x 200 pixels centred on the pane at 100 %, its corner
// zoom x 200 / zoom base / 2 pixels left of and above the centre. It is
// drawn at the pane's zoom, so the picture has the 200 x 200 pixels the
// user saw.
void CImageEditMode::WriteNewPicture(CEditPane* pane, int page) {
  RECT client{};
  GetClientRect(pane->GetSafeHwnd(), &client);
  // At a zoom equal to the base, half is 200 / 2 = 100. A client area of 800 x 600 has its centre
  // at (400, 300), so the square runs from (300, 200) to (500, 400) before the change to document
  // coordinates.
  const int32_t half =
      int32_t(pane->GetZoom()) * kNewPicturePixels / GetDocument()->GetZoomBase() / 2;
  POINT first{(client.left + client.right) / 2 - half, (client.top + client.bottom) / 2 - half};
  POINT second{first.x + kNewPicturePixels, first.y + kNewPicturePixels};
  pane->ClientToDocPoint(&first);
  pane->ClientToDocPoint(&second);
  // Kept for the return: NewFrameRecord places the edited picture at region_, and PlaceEditedFrame
  // appends it to page_.
  page_ = page;
  region_ = Normalised(FDMPOINT{first.x, first.y}, FDMPOINT{second.x, second.y});
  WriteRegionPicture(page, picture_flags::kGivenSize, SIZE{kNewPicturePixels, kNewPicturePixels});
}

// The region of the page with the planes of the page (or of the pane): at
// the base scale, or in the given pixel size with flags kGivenSize.
void CImageEditMode::WriteRegionPicture(int page, uint32_t flags, SIZE size) {
  CDravDoc* document = GetDocument();
  // The renderer gets the page number without the back pages: with 2 back pages, page 5 is passed
  // as 3.
  const int normalPage = page - document->GetBackPageCount();
  PagePicture picture;
  std::vector<uint8_t> dib;
  // The three steps run in order and stop at the first failure, so no file is written from a page
  // that could not be rendered.
  if (!document->RenderPagePicture(flags, &size, &picture, normalPage, &region_, 0) ||
      !RenderPageToDib(picture, &dib, nullptr) ||
      !picture_file::WriteBitmapFile(job_.GetPicturePath().c_str(), dib)) {
    ThrowDocumentError(kHandOffError);
  }
}

// The selected figures drawn in a page set of their own; one image frame
// gives its own picture.
void CImageEditMode::WriteSelectionPicture() {
  CSelectionManager* selection = GetSelectionManager();
  constexpr int kCurrent = CSelectionManager::kCurrentSlot;
  if (!selection->GetSelection(kCurrent) || selection->GetSelectionCount(kCurrent) == 0) {
    ThrowDocumentError(kNoSelectionError);
  }
  // The page and region of the selection become the target of the edited picture. For the
  // selected-figures type the result is appended there as a new frame, and the selected figures
  // stay as they are.
  page_ = selection->GetSelectionPage(kCurrent);
  region_ = selection->GetSelectionRegion(kCurrent);
  FigureRecordTool tool(GetDocument()->FigureStore());
  tool.Bind(GetDocument());
  std::vector<uint8_t> dib;
  if (!tool.RenderSelectionPicture(&dib) || dib.empty() ||
      !picture_file::WriteBitmapFile(job_.GetPicturePath().c_str(), dib)) {
    ThrowDocumentError(kHandOffError);
  }
}

void CImageEditMode::WriteFramePicture() {
  std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes);
  if (GetDocument()->ReadFigure(page_, editedFigure_, record.data(),
                                static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0) {
    ThrowDocumentError(kFigureError);
  }
  const uint16_t kind =
      shared::ReadU16LE(record.data() + kImageEditKindWordAt) & kImageEditKindMask;
  // A large image frame is drawn through the selection instead of being read from its record. That
  // path sets region_ from the selection, while editedFigure_ still names the frame to replace.
  if (kind == kLargeImageFrameKind) {
    WriteSelectionPicture();
    return;
  }
  if (kind != kImageFrameKind) ThrowDocumentError(kFigureError);
  region_ = *figures::FrameRect(record.data());
  std::vector<uint8_t> stored, dib;
  if (!picture_file::ReadImageFramePicture(record.data(), &stored) ||
      !picture_file::StoredPictureToDib(stored, &dib) ||
      !picture_file::WriteBitmapFile(job_.GetPicturePath().c_str(), dib)) {
    ThrowDocumentError(kHandOffError);
  }
}

int CImageEditMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  // Positions on another page are ignored, so the band keeps its last corner on the page where the
  // drag began.
  if (state_ != kDraggingRegion || page != page_) return 1;
  FDMPOINT corner{x, y};
  if (keys & kImageEditShiftKey) corner = Squared(corner);
  GetOverlayManager()->SetPoint(band_, corner);
  GetOverlayManager()->RedrawOverlay(band_);
  return 1;
}

// The larger side for both, each keeping its sign.
FDMPOINT CImageEditMode::Squared(FDMPOINT corner) const {
  const int32_t dx = corner.x - first_.x;
  const int32_t dy = corner.y - first_.y;
  // With the first corner at (100, 100) and the pointer at (130, 80), dx is 30 and dy is -20. The
  // side is 30 and the result (130, 70). A difference of 0 counts as positive.
  const int32_t side = std::max(std::abs(dx), std::abs(dy));
  return FDMPOINT{first_.x + (dx < 0 ? -side : side), first_.y + (dy < 0 ? -side : side)};
}

// The first click fixes a corner and opens the band; the second closes the region and starts the
// hand-off. The other types ignore the button.
int CImageEditMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (type_ != kRegionType) return 1;
  CDravDoc* document = GetDocument();
  if (state_ == kWaitingForCorner) {
    const std::optional<FDMPOINT> remembered = document->GetRememberedCorner();
    // Ctrl starts from the remembered corner when there is one; otherwise the click itself counts.
    // Either way the corner used is remembered for the next time.
    first_ = (keys & kImageEditCtrlKey) && remembered ? *remembered : FDMPOINT{x, y};
    document->SetRememberedCorner(first_);
    page_ = page;
    band_ = GetOverlayManager()->CreateRubberBandOverlay(Page16(page), first_, first_,
                                                         kImageEditPlainBand, 1);
    state_ = kDraggingRegion;
    ShowGuidance();
    // Automatic backup stays off while the band is being dragged. Each way out of the drag gives
    // the lock back, directly or through EndMode.
    TakeBackupLock();
    return 1;
  }
  if (state_ != kDraggingRegion) return 1;
  // Tested on the raw pointer, before Shift squares it. A click level with the first corner on
  // either axis is ignored even with Shift, and the drag goes on.
  if (x == first_.x || y == first_.y) return 1;
  FDMPOINT corner{x, y};
  if (keys & kImageEditShiftKey) corner = Squared(corner);
  region_ = Normalised(first_, corner);
  CEditPane* pane = document->GetActiveViewPane();
  // The limit is measured in client pixels at the pane's current zoom, so the same region can pass
  // at a low zoom and raise the question at a high one. One side over the limit is enough.
  if (pane && (pane->DocToClientLengthX(region_.right - region_.left) > kLargestRegionPixels ||
               pane->DocToClientLengthY(region_.bottom - region_.top) > kLargestRegionPixels)) {
    if (document->FireInquire(kLargeRegionMessage, kInquireButtonSet, kLargeRegionAnswerGo) !=
        kLargeRegionAnswerGo) {
      Cancel(true);
      return 1;
    }
  }
  // Given back before the editor starts, so backups are not held off for the length of the
  // editing. ReadBack takes the lock again for the change to the document.
  GiveBackupLock();
  RemoveBand();
  HandOff();
  return 1;
}

// Steps back one stage at a time: during a drag it drops the corner and waits for a new one, and
// while waiting it cancels the mode. In other states it answers 0.
int CImageEditMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  if (state_ == kWaitingForCorner) {
    GetDocument()->PostViewCommand(kCancelModeCommand);
    return 1;
  }
  if (state_ != kDraggingRegion) return 0;
  RemoveBand();
  GiveBackupLock();
  state_ = kWaitingForCorner;
  ShowGuidance();
  // This press has already served to drop the corner, so it should not open the shortcut menu as
  // well.
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return 1;
}

// Reports a CSprException to the host instead of passing it on, clears the error state and
// cancels. Other exceptions are not caught here.
void CImageEditMode::EditorDone() {
  try {
    FinishEdit(TRUE);
  } catch (const CSprException& e) {
    GetDocument()->FireXbwError(e.Result(), e.Number());
    SprClearErrorState();
    Cancel(true);
  }
}

// With readBack TRUE the edited picture goes into the document. With FALSE, as End calls it, the
// editing is only closed and the document's figures stay as they were.
void CImageEditMode::FinishEdit(BOOL readBack) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  state_ = kFinished;
  job_.Stop();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  // The host hears that the editing is over also when nothing comes back.
  if (editingFired_) {
    // Cleared before firing, so a Cancel after a failed read-back does not send the event a second
    // time.
    editingFired_ = false;
    document->FireImageEditing(FALSE);
  }
  if (readBack) {
    // Has to precede RemoveTempFolder, since the edited picture is read through the job. An
    // exception here skips the rest, and EditorDone's Cancel does the tidying for a CSprException.
    ReadBack();
    document->SetLastPoint(FDMPOINT{region_.right, region_.bottom});
    // Works on the figure that PlaceEditedFrame left in the working slot: the replaced frame or
    // the one just appended.
    selection->CommitWorkingSelection(0, 1);
    selection->ShowSelectionOverlay();
  }
  job_.RemoveTempFolder();
  EndMode();
  document->RedrawAllPanes();
  document->PostViewCommand(kEndModeCommand);
  if (repeat_) {
    // Cleared first, so a host that re-enters during the event cannot set off another repeat.
    repeat_ = false;
    document->FireRepeat();
  }
}

void CImageEditMode::ReadBack() {
  CDravDoc* document = GetDocument();
  // Held from before the file is read until the frame is placed, so no automatic backup falls into
  // a half-made change.
  TakeBackupLock();
  std::vector<uint8_t> dib, stored;
  const bool read = job_.ReadBack(&dib);
  document->FireWaitGuidance(1);
  const bool converted = read && picture_file::DibToStoredPicture(dib, &stored);
  document->FireWaitGuidance(0);
  // The wait guidance is already off when this throws. The lock is still held here, and EndMode
  // releases it when the edit is cancelled.
  if (!converted) ThrowDocumentError(kPictureError);
  try {
    PlaceEditedFrame(stored, DibPixels(dib));
  } catch (...) {
    GiveBackupLock();
    throw;
  }
  GiveBackupLock();
}

// A new image frame record whose block holds the picture; its top-left at
// the region's, its size the picture's at the base scale. The caller owns
// the block until the record is in the document.
std::vector<uint8_t> CImageEditMode::NewFrameRecord(const std::vector<uint8_t>& stored,
                                                    SIZE pixels) const {
  CDravDoc* document = GetDocument();
  const auto bytes = static_cast<uint32_t>(stored.size());
  const MISCBLOCK block = MiscBlockCreate(bytes, 1);
  // A block filled only in part counts as a failure and is freed here, because no record refers to
  // it yet.
  if (!block || MiscBlockOverwrite(block, 0, bytes, stored.data()) != bytes) {
    if (block) MiscBlockFree(block);
    ThrowDocumentError(kPictureError);
  }
  std::vector<uint8_t> record(kImageFrameRecordBytes, 0);
  shared::PutU16LE(record.data() + kImageEditKindWordAt, kImageFrameKindWord);
  shared::PutU16LE(record.data() + figures::kLengthAt, kImageFrameRecordBytes);
  shared::PutU32LE(record.data() + figures::kImageBlockAt, block);
  // The region's size serves only when there is no active pane to convert the pixels.
  int32_t width = region_.right - region_.left;
  int32_t height = region_.bottom - region_.top;
  if (CEditPane* pane = document->GetActiveViewPane()) {
    width = pane->ClientLengthToDocAtZoom(pixels.cx, document->GetZoomBase());
    height = pane->ClientLengthToDocAtZoom(pixels.cy, document->GetZoomBase());
  }
  // Only the upper left corner comes from the region. With left 100 and a picture 400 document
  // units wide, right becomes 500, however wide the region was.
  PutFrameCorners(record.data(),
                  FDMRECT{region_.left, region_.top, region_.left + width, region_.top + height});
  return record;
}

// There are three ways in: an image frame of kind 15 keeps its record and gets new block contents,
// a frame of another kind is replaced by a new record, and the other types append a new frame. All
// changes to the document lie inside one undo group, which is aborted on any exception.
void CImageEditMode::PlaceEditedFrame(const std::vector<uint8_t>& stored, SIZE pixels) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CUndoManager* undo = GetUndoManager();
  const bool replace = type_ == kFrameType;
  // The replacing group keeps the working selection as it is when it
  // opens and when it closes: the edited figure both times.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (replace) selection->AddToWorkingSelection(Page16(page_), editedFigure_);
  std::vector<uint8_t> old;
  if (replace) {
    // The record is read before the group opens, so a failed read leaves nothing to abort.
    old.assign(CDravDoc::kFigureRecordBytes, 0);
    if (document->ReadFigure(page_, editedFigure_, old.data(), static_cast<int>(old.size()),
                             FDM_PART_WHOLE) <= 0) {
      ThrowDocumentError(kFigureError);
    }
  }
  const bool inPlace = replace && (shared::ReadU16LE(old.data() + kImageEditKindWordAt) &
                                   kImageEditKindMask) == kImageFrameKind;
  std::vector<uint8_t> record;
  if (!inPlace) record = NewFrameRecord(stored, pixels);
  // Names the block this call still has to free on failure. It is 0 in place, where the block
  // belongs to the existing frame.
  const MISCBLOCK made = inPlace ? 0 : shared::ReadU32LE(record.data() + figures::kImageBlockAt);
  undo->BeginGroup(replace ? kReplaceUndoCategory : kInsertUndoCategory, nullptr);
  try {
    if (inPlace) {
      // The frame keeps its record; its block takes the new picture under
      // the undo list's own transaction for the block.
      undo->RegisterImageBlockOf(CUndoList::kChangedBlock, editedFigure_, page_);
      const MISCBLOCK block = shared::ReadU32LE(old.data() + figures::kImageBlockAt);
      // Replaces the block's contents from byte 0 over its full old size, so the new picture may
      // be shorter or longer than the old one.
      if (!MiscBlockSplice(block, 0, MiscBlockSize(block), stored.data(),
                           static_cast<uint32_t>(stored.size()))) {
        ThrowDocumentError(kPictureError);
      }
      shared::PutU16LE(
          old.data() + figures::kImageFlagsAt,
          shared::ReadU16LE(old.data() + figures::kImageFlagsAt) | figures::kImagePictureChanged);
      // The record keeps its header and so its size.
      const bool written =
          shared::ReadU16LE(old.data() + figures::kLengthAt) <= kImageEditInPlaceRecordBytes
              ? document->ReplaceFigure(page_, editedFigure_, old.data())
              : document->DeleteFigure(page_, editedFigure_) &&
                    document->InsertFigure(page_, editedFigure_, old.data());
      // Covers both ways of rewriting. The insertion is tried only after the deletion succeeded,
      // and an error raised here reaches the catch below, which aborts the group.
      if (!written) document->RaiseLastStoreError();
    } else if (replace) {
      // Another kind of frame: the new one takes its header and bounds.
      std::copy_n(old.begin(), kImageEditKindWordAt, record.begin());
      // Only the 2 bytes of word 0 were copied, so the new record keeps its own kind word 0x600F.
      // If the old record yields no bounds, the rectangle computed from the picture's size stays.
      if (const std::optional<FDMRECT> bounds = figures::FrameRect(old.data())) {
        PutFrameCorners(record.data(), *bounds);
      }
      if (!document->ReplaceFigure(page_, editedFigure_, record.data())) {
        document->RaiseLastStoreError();
      }
    } else {
      CDravDoc::StampInputPlane(GetActiveInputPlane(), record.data());
      if (!document->AppendFigure(page_, record.data())) document->RaiseLastStoreError();
      // The appended figure is the last on the page, so its index is the new count less one: with
      // 5 figures after the append, index 4.
      selection->AddToWorkingSelection(Page16(page_), document->GetFigureCount(page_) - 1);
    }
  } catch (...) {
    // The group is aborted first and the block freed afterwards, so the undo work is over before
    // the block goes.
    undo->AbortGroup();
    if (made) MiscBlockFree(made);
    throw;
  }
  // Outside the try on purpose of ownership: by now the record in the document refers to the new
  // block, and the catch must no longer free it.
  undo->EndGroup();
}

int CImageEditMode::GetActiveInputPlane() const {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  // Without an active pane the new frame is stamped for plane 1.
  return pane ? pane->GetInputPlaneNumber() : 1;
}

// Cancel or error: state 18, the editing event taken back, the mode ended.
void CImageEditMode::Cancel(bool postEnd) {
  CDravDoc* document = GetDocument();
  state_ = kFinished;
  job_.Stop();
  job_.RemoveTempFolder();
  // Nothing is sent when the failure came before the host was told that editing had begun.
  if (editingFired_) {
    editingFired_ = false;
    document->FireImageEditing(FALSE);
    document->FireWaitGuidance(0);
  }
  EndMode();
  if (postEnd) document->PostViewCommand(kEndModeCommand);
}

void CImageEditMode::End() {
  // An editor still being polled is dropped without reading its picture, but the host still gets
  // the end of the editing and the repeat event. In other states EndMode alone is enough, and it
  // does nothing if the mode has already ended.
  if (state_ == kEditorRunning && job_.IsPolling()) {
    job_.Stop();
    FinishEdit(FALSE);
    return;
  }
  EndMode();
}

void CImageEditMode::EndMode() {
  // Several paths arrive here, some of them twice, such as a refused frame followed by End. The
  // flag is set before the work, so the window unlock and the other events go out once.
  if (ended_) return;
  ended_ = true;
  CDravDoc* document = GetDocument();
  RemoveBand();
  job_.Stop();
  job_.RemoveTempFolder();
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
  if (prohibited_) {
    if (CDravView* view = document->GetActiveView()) view->AllowOperation(kEditingOperation);
    prohibited_ = false;
  }
  GiveBackupLock();
  document->LoadViewAccelerators(kIdleAccelerators);
  document->FireCurrentWindowLock(false, true);
}

void CImageEditMode::TakeBackupLock() {
  // The flag makes the calls pair up: repeated takes prohibit backup once, and a give without a
  // take releases nothing.
  if (backupLocked_) return;
  ProhibitAutoBackup();
  backupLocked_ = true;
}

void CImageEditMode::GiveBackupLock() {
  if (!backupLocked_) return;
  backupLocked_ = false;
  ReleaseAutoBackup();
}

void CImageEditMode::RemoveBand() {
  // Most callers come here without a band, since only the region type creates one.
  if (band_) GetOverlayManager()->DestroyOverlay(&band_);
}
