/*
 * Builds the transfer data in two passes over the document's scratch page set. The first pass
 * clears the set and appends moved copies of the target's records; the second fetches the same set
 * uncleared and writes it to a storage. Sizes, extents and page number are set in between, so they
 * are already in the source if the writing throws.
 */
#include "edit/FigureTransferSource.h"

#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "com/Storage.h"
#include "files/DocFileTool.h"
#include "interaction/FigureDataSource.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "text/TextFrameArea.h"
#include "view/EditPane.h"

namespace figuretransfer {

namespace {

// The scratch page set keeps the copied figures on its page 1.
constexpr int kScratchPage = 1;
constexpr int kClearScratch = 1;
// The figures' pixel size at 100 percent.
constexpr int16_t kFullSizeZoom = 1000;
// What the native document of copied figures keeps beside them.
constexpr uint32_t kTransferWriteFlags = 0xFEFFFECF;

// The move changes only the record buffer, so the figures on the target's page stay where they
// are. A failure part way returns false with the copies made so far still on the scratch page.
bool CopyToScratch(CDravDoc* document, CSelection* target, FDMPOINT offset) {
  shared::PageSetRecord scratch{};
  if (!document->GetScratchPageSet(&scratch, kClearScratch)) return false;
  const FDMPAGESET source = ToStorePageSet(target->GetPageSet());
  std::vector<uint8_t> record;
  std::vector<uint8_t> room;
  for (const auto& item : target->Items()) {
    if (!target->ReadRecord(item->GetNumber(), &record) ||
        !FdmMoveFigure(document->GetStore(), record.data(), offset.x, offset.y)) {
      return false;
    }
    // A frame whose text lies in the document's text block brings it.
    uint8_t* own = textarea::HoldingText(&source, record.data(), &room);
    if (!own || !document->AppendFigureTo(&scratch, kScratchPage, own)) return false;
  }
  return true;
}

void WriteStorage(CDravDoc* document, CFigureDataSource* source) {
  IStorage* storage = nullptr;
  if (document->CreateTempStorage(&storage) || !storage) {
    ThrowDocumentError(CFigureDataSource::kErrOutOfMemory);
  }
  STGMEDIUM medium{TYMED_ISTORAGE, {}, nullptr};
  medium.pstg = storage;
  // The source takes the storage before anything is written, so the throw below needs no release
  // here.
  source->SetStorageMedium(medium);
  shared::PageSetRecord scratch{};
  // Passing 0 instead of kClearScratch keeps the figures just copied.
  document->GetScratchPageSet(&scratch, 0);
  if (document->GetFileTool()->WriteNativeDocument(storage, scratch, CDocFileTool::kVersionTag,
                                                   kTransferWriteFlags) != 1 ||
      FAILED(storage->Commit(STGC_DEFAULT))) {
    ThrowDocumentError(CFigureDataSource::kErrOutOfMemory);
  }
}

}  // namespace

bool FillWithFigures(CDravDoc* document, CSelection* target, const FDMRECT& region,
                     CFigureDataSource* source) {
  // With region.left -10000 the x offset is -16384 + 10000 = -6384, and a right edge of -7000
  // lands on -13384, keeping the width of 3000.
  const FDMPOINT offset{kPageOrigin - region.left, kPageOrigin - region.top};
  if (!CopyToScratch(document, target, offset)) return false;
  // The size at 100 percent, as the active pane's view converts it.
  if (CEditPane* pane = document->GetActiveViewPane()) {
    // Without an active pane no pixel size is set, and the transfer still goes on.
    source->SetPixelSize(
        SIZE{pane->DocLengthToClientAtZoom(region.right - region.left, kFullSizeZoom),
             pane->DocLengthToClientAtZoom(region.bottom - region.top, kFullSizeZoom)});
  }
  source->SetStoredExtent(FDMRECT{region.left + offset.x, region.top + offset.y,
                                  region.right + offset.x, region.bottom + offset.y});
  source->SetSourceExtent(region);
  source->m_sourcePage = target->GetPage();
  WriteStorage(document, source);
  return true;
}

}  // namespace figuretransfer
