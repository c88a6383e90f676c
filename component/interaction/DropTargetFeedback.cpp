// The drop handler's feedback: the dropped figures at the cursor and the
// rectangle of a dropped object.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "bwfdm/FdmStore.h"
#include "com/DataObject.h"
#include "edit/DragTransformCommand.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "geometry/PlaneMasks.h"
#include "interaction/CommandPreviewOverlay.h"
#include "interaction/DropTargetHelper.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/items/SelectionItem.h"
#include "shell/DravDoc.h"
#include "shell/services/UnitConversions.h"
#include "view/EditPane.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Metafile.h"
#include "zidu/OleDataObject.h"

namespace {

// The selection of the dropped figures: the point code with the figures'
// centre as its reference.
constexpr uint32_t kDropSelectionCode = 9;
// The preview follows the program-wide rules for how much it shows.
constexpr int kPreviewRules = 0;
// The object rectangle is drawn with line style 1.
constexpr uint16_t kObjectFrameStyle = 1;

// The HIMETRIC size the data gives its picture in format; zero when it
// gives none.
SIZE DefaultExtentOf(COleDataObject& data, UINT format) {
  const auto clipFormat = static_cast<CLIPFORMAT>(format);
  if (format == CF_BITMAP) {
    STGMEDIUM medium{};
    FORMATETC request{clipFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    if (!data.GetData(clipFormat, &medium, &request)) return SIZE{};
    BITMAP bitmap{};
    SIZE extent{};
    // GetObjectW returns the number of bytes it filled in, so a result equal to the structure's
    // size shows that the handle really was a bitmap. The medium type is checked first because the
    // source may answer with another kind than the one asked for.
    if (medium.tymed == TYMED_GDI &&
        GetObjectW(medium.hBitmap, sizeof bitmap, &bitmap) == sizeof bitmap) {
      extent = ScreenPixelsToHimetric(SIZE{bitmap.bmWidth, bitmap.bmHeight});
    }
    ReleaseStgMedium(&medium);
    return extent;
  }
  // No size is read from other formats. The zero size sends the caller on to its own fallback.
  if (format != CF_DIB && format != CF_METAFILEPICT) return SIZE{};
  HGLOBAL block = data.GetGlobalData(clipFormat);
  if (!block) return SIZE{};
  SIZE extent{};
  // The block's real size decides below whether a whole header may be read from it.
  const SIZE_T bytes = GlobalSize(block);
  if (const void* head = GlobalLock(block)) {
    if (format == CF_DIB && bytes >= sizeof(BITMAPINFOHEADER)) {
      // A bottom-up picture gives its height negated; the data comes from
      // another program, so the height is taken in 64 bits.
      const auto* info = static_cast<const BITMAPINFOHEADER*>(head);
      const int64_t height = info->biHeight;
      // A height of -600 gives 600 rows. The lowest 32-bit value, -2147483648, becomes 2147483648
      // in 64 bits and is capped at 2147483647, where a 32-bit negation would overflow.
      const auto rows = static_cast<LONG>(
          std::min<int64_t>(height < 0 ? -height : height, std::numeric_limits<LONG>::max()));
      extent = ScreenPixelsToHimetric(SIZE{info->biWidth, rows});
    } else if (format == CF_METAFILEPICT && bytes >= sizeof(METAFILEPICT)) {
      const auto* picture = static_cast<const METAFILEPICT*>(head);
      // Metafile extents may be zero or negative; they pass through unchanged, and the caller
      // discards a size with either side below 1.
      extent = SIZE{picture->xExt, picture->yExt};
    }
    GlobalUnlock(block);
  }
  GlobalFree(block);
  return extent;
}

}  // namespace

// Runs after the figures were read into the scratch page set and their centre was found. On false,
// parts may already be built; DragEnter then calls ClearFeedback, and the figures can still be
// dropped without a preview.
bool CDropTargetHelper::BuildFiguresFeedback(CEditPane* pane) {
  CModeOverlayManager* overlays = document_->GetOverlayManager();
  const FDMPAGESET set = ToStorePageSet(dropPages_);
  HFDM store = document_->GetStore();
  int slots = 0;
  FdmGetPageCount(store, &set, &slots, nullptr);
  // Slots count from 1. The first one holding figures is taken, as in FindFiguresCentre, so
  // preview and centre describe the same figures. With three slots and figures only in the second,
  // the loop stops at 2; a result of 4 means that all are empty.
  int slot = 1;
  while (slot <= slots && FdmGetFigureCount(store, &set, slot) <= 0) ++slot;
  if (!overlays || slot > slots) return false;
  SelectionContext context;
  context.pageSet = dropPages_;
  context.pane = pane;
  context.point = FDMPOINT{figuresCentre_.x, figuresCentre_.y};
  context.code = kDropSelectionCode;
  context.page = static_cast<int16_t>(slot);
  selection_->ClearSlot(CSelectionManager::kSpecialTargetSlot);
  CSelection* figures = selection_->PrepareSlot(CSelectionManager::kSpecialTargetSlot, context, 1);
  if (!figures) return false;
  const int count = FdmGetFigureCount(store, &set, slot);
  for (int i = 0; i < count; ++i) {
    if (!figures->AddFigure(i, kItemAtTail, 1)) return false;
  }
  figuresPreview_ = std::make_unique<CDragTransformCommand>(document_);
  if (!figuresPreview_->SetTarget(figures) || !figuresPreview_->PrepareReference()) return false;
  // The overlay goes on the page under the cursor, whereas the selection's page above is a slot of
  // the scratch set.
  figuresOverlay_ = overlays->CreateCommandOverlay(
      figuresPreview_.get(), static_cast<int16_t>(page_), nullptr, 0, kPreviewRules);
  return figuresOverlay_ != nullptr;
}

void CDropTargetHelper::BuildObjectFeedback(COleDataObject& data, UINT format) {
  CModeOverlayManager* overlays = document_->GetOverlayManager();
  SIZE extent{};
  POINT grab{};
  bool grabGiven = false;
  const auto descriptorFormat =
      static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Object Descriptor"));
  if (HGLOBAL block = data.GetGlobalData(descriptorFormat)) {
    if (GlobalSize(block) >= sizeof(OBJECTDESCRIPTOR)) {
      if (const auto* descriptor = static_cast<const OBJECTDESCRIPTOR*>(GlobalLock(block))) {
        extent = SIZE{descriptor->sizel.cx, descriptor->sizel.cy};
        grab = POINT{descriptor->pointl.x, descriptor->pointl.y};
        grabGiven = true;
        GlobalUnlock(block);
      }
    }
    GlobalFree(block);
  }
  // The descriptor's size comes first, then the size found in the data itself. If either side is
  // still below 1, both become zero.
  if (extent.cx < 1 || extent.cy < 1) extent = DefaultExtentOf(data, format);
  if (extent.cx < 1 || extent.cy < 1) extent = SIZE{};
  if (!grabGiven) grab = POINT{extent.cx / 2, extent.cy / 2};
  // One bad coordinate replaces both: with an extent of 4000 by 2000, a grab point of (0, 500)
  // becomes (2000, 1000).
  if (grab.x < 1 || grab.y < 1) grab = POINT{extent.cx / 2, extent.cy / 2};
  objectSize_ = SIZE{HimetricToDoc(extent.cx), HimetricToDoc(extent.cy)};
  hotSpot_ = POINT{HimetricToDoc(grab.x), HimetricToDoc(grab.y)};
  if (!overlays) return;
  // This rectangle at the origin only serves to create the figure object; PlaceObjectFrame moves
  // it to the cursor before the overlay is made.
  const std::vector<uint8_t> frame = overlay::MakeRectanglePolyline(
      FDMPOINT{0, 0}, FDMPOINT{objectSize_.cx, objectSize_.cy}, kObjectFrameStyle, 0);
  objectFrame_ = CreateFigureObjectFromRecord(document_, frame.data());
  if (!objectFrame_) return;
  PlaceObjectFrame(point_);
  objectOverlay_ =
      overlays->CreateFigureOverlay(static_cast<int16_t>(page_), objectFrame_.get(), 0);
}

void CDropTargetHelper::PlaceObjectFrame(POINT point) {
  if (!objectFrame_) return;
  // With the cursor at (500, 400) and a grab point of (100, 50), the corner is (400, 350).
  const FDMPOINT corner{point.x - hotSpot_.x, point.y - hotSpot_.y};
  const std::vector<uint8_t> frame = overlay::MakeRectanglePolyline(
      corner, FDMPOINT{corner.x + objectSize_.cx, corner.y + objectSize_.cy}, kObjectFrameStyle, 0);
  // The same object gets a new record, so the overlay made from it stays valid. DragOver asks for
  // the redraw afterwards.
  objectFrame_->SetRecord(frame.data());
}

// The overlays are kept, and DragOver attaches them to the view again once the cursor is back
// inside the visible rectangle.
void CDropTargetHelper::HideFeedback() {
  CModeOverlayManager* overlays = document_ ? document_->GetOverlayManager() : nullptr;
  if (!overlays) return;
  overlays->Hide(figuresOverlay_);
  overlays->Hide(objectOverlay_);
}

// The managers are asked of the document: while the document releases its
// data they go before the handler, the overlays with their manager.
void CDropTargetHelper::ClearFeedback() {
  CModeOverlayManager* overlays = document_ ? document_->GetOverlayManager() : nullptr;
  if (overlays) {
    // The overlays were created from raw pointers to the preview command and the frame object, so
    // they must go before those two are reset below.
    overlays->DestroyOverlay(&figuresOverlay_);
    overlays->DestroyOverlay(&objectOverlay_);
  }
  figuresOverlay_ = nullptr;
  objectOverlay_ = nullptr;
  figuresPreview_.reset();
  objectFrame_.reset();
  CSelectionManager* selection = document_ ? document_->GetSelectionManager() : nullptr;
  // The slot is emptied after the preview command that had it as target is gone. The scratch pages
  // and the figures' centre are left alone, because Drop clears the feedback first and then builds
  // its command from both.
  if (selection) selection->ClearSlot(CSelectionManager::kSpecialTargetSlot);
}
