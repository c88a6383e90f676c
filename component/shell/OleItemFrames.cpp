/*
 * Creates, resizes and redraws the page figure that shows an OLE item, and keeps three sizes in
 * step: the frame record on the page, the item's own extent and position, and the extent its
 * server reports. Placement builds a record and appends it inside an undo group. Later changes
 * read the record, rewrite its rectangles and go back through WriteOleItemFrameRecord, which picks
 * the undo bracket from the item's state. Item sizes are converted before they meet frame sizes,
 * because the two use different units. Much of the work needs the focused pane of the active view,
 * so without one it ends early.
 */
#include "shell/OleItemFrames.h"

#include <algorithm>
#include <cstdint>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "shell/OleItemActivation.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "shell/services/UnitConversions.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "outside/PictureControl.h"
#include "shared/ByteOrder.h"

namespace {

constexpr uint32_t kErrNoItem = 0x2020BC2;
constexpr uint32_t kErrFrameNotMade = 0x20209BD;
// The undo category of an appended frame.
constexpr int kAppendCategory = undo_category::kAppendContinued;
// Bits of the frame's word at 50: cleared, and set, on a new frame.
constexpr uint16_t kNewFrameClearedBits = 4;
constexpr uint32_t kNewFrameState = 3;
constexpr uint32_t kNewFrameShown = 1;
// The growth of a frame's area when it is redrawn (1 cm).
constexpr int32_t kAreaMargin = 400;
// The wordpad object reports its extent at the pane's zoom.
constexpr char16_t kWordPadProgId[] = u"WordPad.Document.1";
constexpr int32_t kFullZoom = 1000;
// The largest extent a server may report (10 m in HIMETRIC); a larger or a
// negative one is a fault of the server that no frame can follow.
constexpr int32_t kMaxServerExtent = 1'000'000;

// A side moved by the margin, held to document units: a frame may reach
// their ends.
int32_t Widened(int32_t side, int32_t margin) {
  // The sum is formed in 64 bits before it is clamped: a side at INT32_MAX plus 400 would overflow
  // 32 bits, while here it stays at INT32_MAX.
  return static_cast<int32_t>(
      std::clamp(int64_t{side} + margin, int64_t{INT32_MIN}, int64_t{INT32_MAX}));
}

// A positive margin moves left and top down in value and right and bottom up, so the rectangle
// grows outwards. A margin of 0 only changes the type.
FDMRECT ToFdmRect(const RECT& rect, int32_t margin) {
  return FDMRECT{Widened(rect.left, -margin), Widened(rect.top, -margin),
                 Widened(rect.right, margin), Widened(rect.bottom, margin)};
}

}  // namespace

CEditPane* GetItemActivePane(const COleUtlItem* item) {
  CDravDoc* document = OleUtlGetDocument(item);
  CDravView* view = document ? document->GetActiveView() : nullptr;
  return view ? view->GetFocusPane() : nullptr;
}

int GetOleItemFrameClientRect(COleUtlItem* item, RECT* rect) {
  CEditPane* pane = GetItemActivePane(item);
  RECT frame{};
  // All checks come before the write, so on 0 the caller's rectangle keeps its old contents.
  if (!rect || !pane || !pane->GetSafeHwnd() || !GetOleItemFrameRect(item, &frame)) return 0;
  *rect = RECT{pane->DocToClientX(frame.left), pane->DocToClientY(frame.top),
               pane->DocToClientX(frame.right), pane->DocToClientY(frame.bottom)};
  return 1;
}

void HandOleItemRects(COleUtlItem* item) {
  CEditPane* pane = GetItemActivePane(item);
  RECT position{};
  // The pane is needed here as well as for the position, since its client area becomes the clip.
  if (!OleUtlIsEmbedItem(item) || !pane || !GetOleItemFrameClientRect(item, &position)) return;
  RECT clip{};
  GetClientRect(pane->GetSafeHwnd(), &clip);
  OleUtlSetItemRects(item, position, clip);
}

void SyncOleItemExtents(COleUtlItem* item) {
  if (!item) return;
  if (IsOleItemInPlaceActive(item)) HandOleItemRects(item);
  if (GetOleItemFrameKind(item) != kFrameOleChart) return;
  RECT frame{};
  if (!GetOleItemFrameRect(item, &frame)) return;
  // The order matters: the server is given the frame's size, then updated, and only then is its
  // extent read back into the item, so the item ends with what the server settled on and not with
  // what was asked.
  SetOleItemServerExtent(item, DocToHimetric(frame.right - frame.left),
                         DocToHimetric(frame.bottom - frame.top));
  UpdateOleItemFromServer(item, kResizeToExtent);
  ApplyServerExtentToItem(item);
}

uint32_t PlaceOleItemOnPage(COleUtlItem* item, int page, const POINT* centre) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  CDravDoc* document = OleUtlGetDocument(item);
  if (!info || !document) return kErrNoItem;
  info->document = document;
  // An item placed on a new frame is new for the page: the commit of the
  // frame's undo group makes it present instead of collecting it unused.
  OleItemSetUpdateFlags(item, ItemAdded);
  info->framePage = page;
  // The count is taken before the append, so it is the index the new last figure will get: with
  // figures 0 to 4 on the page it is 5.
  info->frameIndex = document->GetFigureCount(page);
  const uint32_t result = CreateFrameFigureForItem(item, page, item->GetItemNumber(),
                                                   GetOleItemDataBlock(item), centre);
  info->placed = 1;
  return result;
}

void InitNewFrameRecord(uint8_t* record, int plane, int16_t zoomBase, int32_t number,
                        MISCBLOCK block, uint16_t setBits) {
  record[0] = static_cast<uint8_t>(plane);
  shared::PutU16LE(record + 2, 0x6000 | static_cast<uint16_t>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(record + paste_frame::kLengthAt, paste_frame::kRecordSize);
  shared::PutU16LE(record + paste_frame::kLength16At, paste_frame::kRecordSize);
  shared::PutI16LE(record + paste_frame::kZoomBaseAt, zoomBase);
  shared::PutI16LE(record + paste_frame::kZoomBase2At, zoomBase);
  shared::PutI32LE(record + paste_frame::kItemNumberAt, number);
  shared::PutU32LE(record + paste_frame::kDataBlockAt, block);
  // The word is read and merged, so bits outside the two masks survive. On a zeroed record the
  // result is just setBits, for example 27 for kNewFrameSetBits.
  uint16_t flags = shared::ReadU16LE(record + paste_frame::kFlagsAt);
  flags = static_cast<uint16_t>((flags & ~kNewFrameClearedBits) | setBits);
  shared::PutU16LE(record + paste_frame::kFlagsAt, flags);
  shared::PutU32LE(record + paste_frame::kStateAt, kNewFrameState);
  shared::PutU32LE(record + paste_frame::kShowAt, kNewFrameShown);
}

uint32_t CreateFrameFigureForItem(COleUtlItem* item, int page, int32_t number, MISCBLOCK block,
                                  const POINT* centre) {
  CDravDoc* document = OleUtlGetDocument(item);
  CEditPane* pane = GetItemActivePane(item);
  CUndoManager* undo = document ? document->GetUndoManager() : nullptr;
  if (!document || !pane || !undo) return kErrFrameNotMade;
  paste_frame::Record record{};
  const auto zoomBase = static_cast<int16_t>(document->GetZoomBase());
  InitNewFrameRecord(record.data(), pane->GetInputPlaneNumber(), zoomBase, number, block,
                     kNewFrameSetBits);

  const RECT& position = item->Position();
  // The item's size goes from HIMETRIC to screen pixels and then to document units at the
  // document's zoom base, the same base that was written into the record above.
  const SIZE pixels =
      HimetricToScreenPixels(SIZE{position.right - position.left, position.bottom - position.top});
  const int32_t width = pane->ClientLengthToDocAtZoom(pixels.cx, zoomBase);
  const int32_t height = pane->ClientLengthToDocAtZoom(pixels.cy, zoomBase);

  // Both branches leave the point in client coordinates; ClientToDocPoint then converts it once,
  // so a caller must not pass document units.
  POINT middle{};
  if (centre) {
    middle = *centre;
  } else {
    RECT client{};
    GetClientRect(pane->GetSafeHwnd(), &client);
    middle = POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  }
  pane->ClientToDocPoint(&middle);
  // The halves are integer divisions: a width of 301 around 1000 gives 850 to 1150.
  PutFrameRects(record.data(), RECT{middle.x - width / 2, middle.y - height / 2,
                                    middle.x + width / 2, middle.y + height / 2});

  StoreFrameRectInItem(document, record.data());

  // Once the group is open, each way out closes it: AbortGroup when the append is refused or
  // throws, EndGroup when it succeeds. A new exit in between must do the same.
  undo->BeginGroup(kAppendCategory, nullptr);
  try {
    if (!document->AppendFigure(page, record.data())) {
      undo->AbortGroup();
      return kErrFrameNotMade;
    }
  } catch (...) {
    undo->AbortGroup();
    throw;
  }
  undo->EndGroup();
  return 0;
}

int WriteOleItemFrameRecord(COleUtlItem* item, uint8_t* record, int page, int index) {
  CDravDoc* document = OleUtlGetDocument(item);
  CSelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
  CUndoManager* undo = document ? document->GetUndoManager() : nullptr;
  if (!selection || !undo || !record) return 0;
  // The working selection is emptied and then holds just this figure before the undo step opens.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  selection->AddToWorkingSelection(static_cast<int16_t>(page), index);
  const bool inEdit = item->GetState() == kOleUtlStateLoaded;
  if (inEdit) {
    // The stored group head is passed in and the returned one stored back, so that the next write
    // of the same edit continues from it.
    SetOleItemEditGroupHead(undo->BeginGroup(undo_category::kContinue, GetOleItemEditGroupHead()));
  } else {
    undo->BeginOperation();
  }
  try {
    if (!document->ReplaceFigure(page, index, record)) {
      undo->AbortGroup();
      return 0;
    }
  } catch (...) {
    undo->AbortGroup();
    throw;
  }
  if (inEdit) {
    // The item's stored rectangle is refreshed only during an edit, after the replacement has
    // succeeded and while the group is still open.
    StoreFrameRectInItem(document, record);
    undo->EndGroup();
  } else {
    undo->EndOperation();
  }
  return 1;
}

void ApplyServerExtentToItem(COleUtlItem* item) {
  if (!item) return;
  int32_t width = 0;
  int32_t height = 0;
  item->GetServerExtent(&width, &height);
  // One zero side is enough to discard both: a report of 5000 x 0 gives the default square, not a
  // default height beside the reported width.
  if (width == 0 || height == 0) {
    width = kDefaultOleItemExtent;
    height = kDefaultOleItemExtent;
  }
  SetOleItemExtent(item, width, height);
  RECT& position = item->Position();
  // The top left corner stays; only right and bottom move.
  position.right = position.left + width;
  position.bottom = position.top + height;
}

void FitFrameToServerExtent(COleUtlItem* item, int) {
  if (!item) return;
  int32_t width = 0;
  int32_t height = 0;
  item->GetServerExtent(&width, &height);
  CDravDoc* document = OleUtlGetDocument(item);
  if ((width == 0 && height == 0) || !document) return;
  // This limit also protects the zoom arithmetic below: 1,000,000 * 1000 still fits in 32 bits.
  if (width < 0 || height < 0 || width > kMaxServerExtent || height > kMaxServerExtent) return;
  if (GetOleItemProgID(item) == kWordPadProgId) {
    CEditPane* pane = GetItemActivePane(item);
    const int32_t zoom = pane && pane->GetZoom() > 0 ? pane->GetZoom() : kFullZoom;
    // Brings the extent back to full zoom: 2000 reported at zoom 500 becomes 4000. Without a pane
    // or a positive zoom the size is left as it is.
    width = width * kFullZoom / zoom;
    height = height * kFullZoom / zoom;
  }
  int32_t oldWidth = 0;
  int32_t oldHeight = 0;
  if (!GetOleItemExtent(item, &oldWidth, &oldHeight)) return;
  if (oldWidth == width && oldHeight == height) return;

  // Works on a copy that is stored only at the end, so a failed resize below leaves the item's
  // position unchanged.
  RECT position = item->Position();
  SetOleItemExtent(item, width, height);
  int32_t newWidth = width;
  int32_t newHeight = height;
  uint8_t* record = nullptr;
  if (ReadOleItemFrameRecord(item, &record, nullptr, nullptr) && oldWidth && oldHeight) {
    const RECT frame = ReadFrameRect(record);
    // The frame may show the item scaled, and that scale is kept: a 6000 wide frame for an old
    // extent of 3000 becomes 8000 when the extent grows to 4000. The old extent is the divisor,
    // hence the test for zero above.
    newWidth = RoundHalfUp(double(width) * DocToHimetric(frame.right - frame.left) / oldWidth);
    newHeight = RoundHalfUp(double(height) * DocToHimetric(frame.bottom - frame.top) / oldHeight);
  }
  position.right = position.left + newWidth;
  position.bottom = position.top + newHeight;
  // Must be read before the resize, which overwrites the record; the old area is needed for the
  // redraw.
  RECT oldFrame{};
  const bool hadFrame = GetOleItemFrameRect(item, &oldFrame) != 0;

  const OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  // Only control items have a choice of mode; others follow the extent.
  const int32_t mode =
      GetOleItemKind(item) == OleItemKindControl ? info->resizeMode : kResizeToExtent;
  CSelectionManager* selection = document->GetSelectionManager();
  if (selection) selection->HideSelection();
  if (mode == kResizeToExtent && !ResizeFrameToExtent(item, newWidth, newHeight)) return;
  if (mode == kResizeToAspect && !FitFrameToPictureAspect(item)) return;
  if (mode != kResizeNone && selection) selection->InvalidateRegions(0);
  // Old and new areas are both invalidated, because a frame that shrinks uncovers a strip the new
  // area may not reach.
  if (hadFrame) document->InvalidateAllPanes(ToFdmRect(oldFrame, 0));
  InvalidateOleItemArea(item, 0);
  item->Position() = position;
}

// Takes HIMETRIC sizes and keeps the frame's top left corner. Answers 0 when there is no record or
// the write fails.
int ResizeFrameToExtent(COleUtlItem* item, int32_t width, int32_t height) {
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!ReadOleItemFrameRecord(item, &record, &page, &index)) return 0;
  RECT rect = ReadFrameRect(record);
  rect.right = rect.left + HimetricToDoc(width);
  rect.bottom = rect.top + HimetricToDoc(height);
  PutFrameRects(record, rect);
  return WriteOleItemFrameRecord(item, record, page, index);
}

int FitFrameToPictureAspect(COleUtlItem* item) {
  if (GetOleItemFrameKind(item) != kFrameOlePicture) return 0;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  if (!GetPictureControlImageSize(item, &pictureWidth, &pictureHeight) || pictureHeight == 0) {
    return 0;
  }
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!ReadOleItemFrameRecord(item, &record, &page, &index)) return 0;
  RECT rect = ReadFrameRect(record);
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  const double ratio = double(pictureWidth) / pictureHeight;
  // A frame wider than the picture is narrowed: 400 x 200 with ratio 1 becomes 200 x 200, and
  // sides 0 and 400 become 100 and 300, so the centre stays at 200. Otherwise the height is
  // recomputed from the width in the same way. Zero height skips the division and takes the second
  // branch.
  if (height != 0 && double(width) / height > ratio) {
    const int32_t newWidth = RoundHalfUp(height * ratio);
    rect.left = (rect.left + rect.right - newWidth) / 2;
    rect.right = rect.left + newWidth;
  } else if (ratio != 0) {
    const int32_t newHeight = RoundHalfUp(width / ratio);
    rect.top = (rect.top + rect.bottom - newHeight) / 2;
    rect.bottom = rect.top + newHeight;
  }
  PutFrameRects(record, rect);
  WriteOleItemFrameRecord(item, record, page, index);
  return 1;
}

int GetPictureControlImageSize(COleUtlItem* item, int32_t* width, int32_t* height) {
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  IUnknown* object = client ? client->GetObject() : nullptr;
  if (!object || !width || !height) return 0;
  IBwPictureControl* picture = nullptr;
  if (FAILED(object->QueryInterface(IID_IBwPictureControl, reinterpret_cast<void**>(&picture))) ||
      !picture) {
    return 0;
  }
  LONG w = 0;
  LONG h = 0;
  const bool read = SUCCEEDED(picture->GetImageWidth(&w)) && SUCCEEDED(picture->GetImageHeight(&h));
  // The reference from QueryInterface is given back before the result is tested, so a failed read
  // releases it too. The outputs are written only when both sizes were read.
  picture->Release();
  if (!read) return 0;
  *width = w;
  *height = h;
  return 1;
}

int ReadyPictureControl(COleUtlItem* item) {
  constexpr LONG kReadyForCopy = 1;
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  IUnknown* object = client ? client->GetObject() : nullptr;
  IBwPictureControl* picture = nullptr;
  if (!object ||
      FAILED(object->QueryInterface(IID_IBwPictureControl, reinterpret_cast<void**>(&picture))) ||
      !picture) {
    return 0;
  }
  // The answer 1 means that the interface was found; the result of PrepareCopy does not change it.
  picture->PrepareCopy(kReadyForCopy);
  picture->Release();
  return 1;
}

void InvalidateOleItemArea(COleUtlItem* item, int) {
  RECT frame{};
  CDravDoc* document = OleUtlGetDocument(item);
  if (!document || !GetOleItemFrameRect(item, &frame)) return;
  // With the margin, a frame from 1000 to 2000 is redrawn from 600 to 2400.
  document->InvalidateAllPanes(ToFdmRect(frame, kAreaMargin));
}
