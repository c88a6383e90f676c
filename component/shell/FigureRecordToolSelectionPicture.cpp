// The picture of the document's current selection, for the document
// access object, and a page turned into one picture of its figures.
#include <algorithm>
#include <vector>

#include "shell/DravDoc.h"
#include "figures/FigureRecordTool.h"
#include "shell/PagePictureServices.h"
#include "files/PictureFile.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscBlock.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {

constexpr shared::DocumentErrorCode kSelectionNothingRenderableError = 0x2020D4D;
constexpr shared::DocumentErrorCode kSelectionPointRegionError = 0x2021231;
constexpr shared::DocumentErrorCode kSelectionCopyError = 0x20209B9;
constexpr shared::DocumentErrorCode kSelectionDrawingError = 0x202122D;
// The answer of DropFlaggedFigures on which RenderSelectionPicture gives up with 0 instead of
// raising an error.
constexpr int kMissingFigure = 2;
constexpr shared::DocumentErrorCode kPictureBlockError = 0x20209BE;
constexpr uint8_t kRasterPlane = 1;
constexpr uint16_t kSelectionEveryPlane = 0xFFFF;

// The selection's feedback hidden while the picture is made, and shown
// again whatever happens.
class HiddenSelection {
 public:
  explicit HiddenSelection(CSelectionManager* selection) : selection_(selection) {
    selection_->HideSelection();
  }
  ~HiddenSelection() { selection_->ShowSelectionOverlay(); }
  HiddenSelection(const HiddenSelection&) = delete;
  HiddenSelection& operator=(const HiddenSelection&) = delete;

 private:
  CSelectionManager* selection_;
};

// A page set of one page, freed whatever happens.
class TemporaryPictureSet {
 public:
  explicit TemporaryPictureSet(CDravDoc* document) : document_(document) {
    document_->CreatePageSet(&set_, 1, 0);
  }
  ~TemporaryPictureSet() { document_->FreePageSet(&set_); }
  // A copy would free the same page set twice.
  TemporaryPictureSet(const TemporaryPictureSet&) = delete;
  TemporaryPictureSet& operator=(const TemporaryPictureSet&) = delete;
  const shared::PageSetRecord& Get() const { return set_; }
  // The page's slot: after slot 0 and no background pages.
  static constexpr int kPage = 1;

 private:
  CDravDoc* document_;
  shared::PageSetRecord set_{};
};

// Device pixels of a document length at 1:1 on the screen, at least one.
int32_t PixelsAtOneToOne(int32_t length) {
  // The product is taken in 64 bits so that long lengths do not overflow, and half the divisor is
  // added to round to the nearest pixel. A length of 0 divides to 0 and is raised to 1, so a level
  // line, whose region has no height, still gets a picture one pixel high.
  const int64_t pixels =
      (int64_t(length) * FDM_SCREEN_DPI + FDM_UNITS_PER_INCH / 2) / FDM_UNITS_PER_INCH;
  return static_cast<int32_t>(std::max<int64_t>(1, pixels));
}

// Takes the picture stored in an image frame instead of drawing it, and unpacks it to a 24-bit
// DIB. The steps stop at the first failure; dib is meaningful only when the answer is true.
bool OwnPicture(CDravDoc* document, int page, int figure, std::vector<uint8_t>* dib) {
  std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes);
  if (document->ReadFigure(page, figure, record.data(), static_cast<int>(record.size()),
                           FDM_PART_WHOLE) <= 0) {
    return false;
  }
  std::vector<uint8_t> stored, packed;
  return picture_file::ReadImageFramePicture(record.data(), &stored) &&
         picture_file::StoredPictureToDib(stored, &packed) &&
         picture_file::DibTo24Bits(packed, dib);
}

// Copies the working slot's figures to a page of their own and draws that page, so that other
// figures inside the region stay out of the picture. Failures raise errors, and the temporary set
// is freed on the way out.
void DrawnPicture(CDravDoc* document, CSelectionManager* selection, const FDMRECT& region,
                  std::vector<uint8_t>* dib) {
  constexpr int kWorking = CSelectionManager::kWorkingSlot;
  const int page = selection->GetSelectionPage(kWorking);
  TemporaryPictureSet set(document);
  std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes);
  for (int k = 0; CSelectionItem* item = selection->GetItemAt(kWorking, k); ++k) {
    if (document->ReadFigure(page, item->GetNumber(), record.data(),
                             static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0 ||
        !document->AppendFigureTo(&set.Get(), TemporaryPictureSet::kPage, record.data())) {
      ThrowDocumentError(kSelectionCopyError);
    }
  }
  const SIZE pixels{PixelsAtOneToOne(region.right - region.left),
                    PixelsAtOneToOne(region.bottom - region.top)};
  PagePicture picture;
  if (!document->RenderPageSetPicture(picture_flags::kGivenSize, pixels, &picture, set.Get(),
                                      TemporaryPictureSet::kPage, region, pixels,
                                      kSelectionEveryPlane, 0) ||
      !RenderPageToDib(picture, dib, nullptr)) {
    ThrowDocumentError(kSelectionDrawingError);
  }
}

}  // namespace

// Answers 1 with an empty dib when nothing is selected, 1 with the picture when it was made, and 0
// without a target, document or selection manager, for a missing figure or for an image frame that
// cannot be read; other failures raise errors. Past the first test dib is emptied, and it is
// filled only at the end, so a later failure leaves it empty.
int FigureRecordTool::RenderSelectionPicture(std::vector<uint8_t>* dib) const {
  if (!dib || !document_) return 0;
  dib->clear();
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) return 0;
  constexpr int kWorking = CSelectionManager::kWorkingSlot;
  // Its destructor shows the overlay again on each return and error below.
  HiddenSelection hidden(selection);
  selection->CopySlot(kWorking, CSelectionManager::kCurrentSlot);
  CSelection* working = selection->GetSelection(kWorking);
  if (!working || working->GetCount() == 0) return 1;
  // The drop can empty the slot, so the count is tested again: a selection empty from the start
  // answers 1, one emptied here raises an error.
  if (working->DropFlaggedFigures() == kMissingFigure) return 0;
  if (working->GetCount() == 0) ThrowDocumentError(kSelectionNothingRenderableError);
  const FDMRECT region = selection->GetSelectionRegion(kWorking);
  if (region.left == region.right && region.top == region.bottom) {
    ThrowDocumentError(kSelectionPointRegionError);
  }
  std::vector<uint8_t> picture;
  // A lone image frame gives its stored pixels, not a drawing at screen resolution. When they
  // cannot be read the answer is 0, with no fall-back to drawing.
  if (working->GetCount() == 1 &&
      selection->CountKind(kWorking, selection_counter::kImageFrames) == 1) {
    CSelectionItem* item = selection->GetFirstItem(kWorking);
    if (!OwnPicture(document_, selection->GetSelectionPage(kWorking), item->GetNumber(),
                    &picture)) {
      return 0;
    }
  } else {
    DrawnPicture(document_, selection, region, &picture);
  }
  selection->MakeSlotCurrent(kWorking, 0, 1);
  *dib = std::move(picture);
  return 1;
}

// Replaces the page's figures by one image frame showing them. The frame is complete before the
// first figure is deleted, so an error in measuring or drawing leaves the figures in place. A page
// without figures raises an error.
void FigureRecordTool::RasterizePage(const shared::PageSetRecord& pageSet, int page) const {
  CDravDoc* document = document_;
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  const int count = FdmGetFigureCount(store, &set, page);
  // FdmReadFigureHeader takes only a figure number, so the page must be selected before the loop.
  if (count <= 0 || !FdmSelectPage(store, &set, page)) ThrowDocumentError(kSelectionCopyError);
  FDMRECT region{};
  for (int n = 0; n < count; ++n) {
    uint8_t header[FDM_BOUNDS_BYTES] = {};
    if (!FdmReadFigureHeader(store, n, header)) ThrowDocumentError(kSelectionCopyError);
    const FDMRECT r{shared::ReadI32LE(header + FDM_BOUNDS_LEFT),
                    shared::ReadI32LE(header + FDM_BOUNDS_TOP),
                    shared::ReadI32LE(header + FDM_BOUNDS_RIGHT),
                    shared::ReadI32LE(header + FDM_BOUNDS_BOTTOM)};
    // The first figure seeds the union. Started from the zero rectangle, a single figure with left
    // 100 would give min(0, 100) = 0 and drag the origin into the picture.
    region = n == 0 ? r
                    : FDMRECT{std::min(region.left, r.left), std::min(region.top, r.top),
                              std::max(region.right, r.right), std::max(region.bottom, r.bottom)};
  }
  const SIZE pixels{PixelsAtOneToOne(region.right - region.left),
                    PixelsAtOneToOne(region.bottom - region.top)};
  PagePicture picture;
  std::vector<uint8_t> dib, stored;
  if (!document->RenderPageSetPicture(picture_flags::kGivenSize, pixels, &picture, pageSet, page,
                                      region, pixels, kSelectionEveryPlane, 0) ||
      !RenderPageToDib(picture, &dib, nullptr) ||
      !picture_file::DibToStoredPicture(dib, &stored)) {
    ThrowDocumentError(kSelectionDrawingError);
  }
  std::vector<uint8_t> frame = figures::NewImageFrameRecord(stored, region, kRasterPlane);
  if (frame.empty()) ThrowDocumentError(kPictureBlockError);
  // Noted here so that the picture block can be freed if the record does not reach the page.
  const MISCBLOCK block = shared::ReadU32LE(frame.data() + figures::kImageBlockAt);
  // Going from the last number down keeps the numbers still to be deleted unaffected by the
  // deletions already made.
  for (int n = count - 1; n >= 0; --n) {
    if (!document->DeleteFigureFrom(&pageSet, page, n)) document->RaiseLastStoreError();
  }
  if (!document->AppendFigureTo(&pageSet, page, frame.data())) {
    MiscBlockFree(block);
    document->RaiseLastStoreError();
  }
}
