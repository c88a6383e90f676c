/*
 * Drags the target figures out through OLE and deletes them from their page when the drop was a
 * move. Execute has CopyToScratch put moved copies into the document's scratch page set, then
 * WriteTransferStorage writes that set as a native document into a temporary storage handed to the
 * data source. RenderDocumentFormats works from that storage, so both steps must come before it.
 * DeleteTargets runs only once the drag loop is over.
 */
#include "edit/DragFiguresCommand.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "files/DocFileTool.h"
#include "shell/DravDoc.h"
#include "interaction/DropTargetHelper.h"
#include "view/EditPane.h"
#include "interaction/FigureDataSource.h"
#include "shell/SelectionRendering.h"
#include "geometry/PlaneMasks.h"
#include "text/TextFrameArea.h"
#include "bwfdm/FdmGeometry.h"
#include "com/Storage.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/DravControlApp.h"
#include "win/Clipboard.h"

namespace {

// The scratch page set keeps the dragged figures on its page 1.
constexpr int kScratchPage = 1;
constexpr int kClearScratch = 1;
// The figures' pixel size at 100 percent.
constexpr int16_t kFullSizeZoom = 1000;
constexpr int32_t kPageOrigin = -16384;
// What the dragged native document keeps beside the figures.
constexpr uint32_t kDragWriteFlags = 0xFEFFFECF;
constexpr int kKindWordAt = 2;
constexpr uint16_t kKindMask = 0x001F;
constexpr uint16_t kTextFrameKind = 22;

// A single text frame is offered as text too ("Rich Text Format",
// CF_UNICODETEXT and CF_TEXT), rendered from the transfer source on request.
void OfferFrameText(CDravDoc* document, const CSelection& target, CFigureDataSource* source) {
  std::vector<uint8_t> record;
  // The order of the tests matters: Items().front() needs a figure, and the kind word at bytes 2
  // and 3 needs a record of at least 4 bytes. The mask drops the word's upper bits, so 0x0036
  // gives 0x16, which is 22, a text frame.
  if (target.GetCount() != 1 || !target.ReadRecord(target.Items().front()->GetNumber(), &record) ||
      record.size() < 4 || (shared::ReadU16LE(record.data() + kKindWordAt) & kKindMask) != kTextFrameKind) {
    return;
  }
  document->GetApp()->RegisterClipboardFormats();
  source->DelayRenderData(static_cast<CLIPFORMAT>(
      document->GetApp()->GetClipboardFormat(DravClipboardFormat::RichText)));
  source->DelayRenderData(CF_UNICODETEXT);
  source->DelayRenderData(CF_TEXT);
}

}  // namespace

// Appends a copy of each target, moved by offset, to the cleared scratch set. The first figure
// that cannot be read, moved or appended ends the copy with false, and Execute then stops before
// any data source exists.
bool CDragFiguresCommand::CopyToScratch(FDMPOINT offset) {
  CDravDoc* document = GetDocument();
  shared::PageSetRecord scratch{};
  if (!document->GetScratchPageSet(&scratch, kClearScratch)) return false;
  CSelection* target = GetTarget();
  const FDMPAGESET source = ToStorePageSet(target->GetPageSet());
  std::vector<uint8_t> record;
  std::vector<uint8_t> room;
  for (const auto& item : target->Items()) {
    // The move works on the bytes just read into record, which are then appended to the scratch
    // page, not written back to the target's page.
    if (!target->ReadRecord(item->GetNumber(), &record) ||
        !FdmMoveFigure(document->GetStore(), record.data(), offset.x, offset.y)) {
      return false;
    }
    // A frame whose text lies in the document's text block brings it.
    uint8_t* own = textarea::HoldingText(&source, record.data(), &room);
    // record and room are reused for the next figure, so own has to be appended within the same
    // pass.
    if (!own || !document->AppendFigureTo(&scratch, kScratchPage, own)) return false;
  }
  return true;
}

void CDragFiguresCommand::WriteTransferStorage(CFigureDataSource* source) {
  CDravDoc* document = GetDocument();
  IStorage* storage = nullptr;
  // CreateTempStorage answers nonzero for failure; a null storage counts as failure too.
  if (document->CreateTempStorage(&storage) || !storage) {
    ThrowDocumentError(CFigureDataSource::kErrOutOfMemory);
  }
  STGMEDIUM medium{TYMED_ISTORAGE, {}, nullptr};
  medium.pstg = storage;
  // The data source gets the storage before anything is written to it, so that a throw further
  // down still leaves it with an owner.
  source->SetStorageMedium(medium);
  shared::PageSetRecord scratch{};
  // Asks with 0 instead of kClearScratch, because the figures CopyToScratch has just appended are
  // what is written now.
  document->GetScratchPageSet(&scratch, 0);
  if (document->GetFileTool()->WriteNativeDocument(storage, scratch, CDocFileTool::kVersionTag,
                                                   kDragWriteFlags) != 1 ||
      FAILED(storage->Commit(STGC_DEFAULT))) {
    ThrowDocumentError(CFigureDataSource::kErrOutOfMemory);
  }
}

bool CDragFiguresCommand::DeleteTargets() {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  // The highest number goes first, so that a deletion cannot shift a number still to come. With
  // targets 2 and 5, deleting 2 first could leave 5 naming a different figure.
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  for (int n : numbers) {
    if (!document->DeleteFigureFrom(&pageSet, target->GetPage(), n)) return false;
  }
  // The selection is emptied only after the last deletion, since its page is still read inside the
  // loop.
  target->RemoveAll();
  return true;
}

int CDragFiguresCommand::Execute(void* argument) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  FDMRECT region{};
  if (!document || !target || !target->GetRegion(&region)) return 0;
  // Brings the region's top left corner to the page origin: with left 1000 the x offset is -17384,
  // and 1000 - 17384 is -16384. The stored extent below is the region moved by the same offset.
  const FDMPOINT offset{kPageOrigin - region.left, kPageOrigin - region.top};
  if (!CopyToScratch(offset)) return 0;

  auto* source = new CFigureDataSource;
  // Gives up the reference that new created on each way out, including a throw from
  // WriteTransferStorage. Another holder of a reference keeps the data source alive beyond this
  // run.
  struct Release {
    CFigureDataSource* source;
    ~Release() { source->InternalRelease(); }
  } release{source};
  // The size at 100 percent, as the active pane's view converts it.
  if (CEditPane* pane = document->GetActiveViewPane()) {
    source->SetPixelSize(
        SIZE{pane->DocLengthToClientAtZoom(region.right - region.left, kFullSizeZoom),
             pane->DocLengthToClientAtZoom(region.bottom - region.top, kFullSizeZoom)});
  }
  source->SetStoredExtent(FDMRECT{region.left + offset.x, region.top + offset.y,
                                  region.right + offset.x, region.bottom + offset.y});
  source->SetSourceExtent(region);
  source->m_sourcePage = target->GetPage();
  WriteTransferStorage(source);
  source->SetRenderCallback(RenderDataCallback);
  // The delayed offers first: what renders at once replaces its offer.
  document->OfferSelectionData(source, region, 1);
  OfferFrameText(document, *target, source);
  STGMEDIUM transfer = source->GetStorageMedium();
  RenderDocumentFormats(source, &transfer, region);

  CDropTargetHelper* drop = document->GetDropHandler();
  DROPEFFECT effect = DROPEFFECT_NONE;
  {
    // The destructor takes both marks back however the drag loop ends, also by an exception, and
    // before DeleteTargets runs. CDropCommand asks IsSelfDrag while the mark is set and then
    // leaves the selection alone, so the figures deleted after a move are still the dragged ones.
    struct DragMarks {
      CDropTargetHelper* drop;
      ~DragMarks() {
        CFigureDataSource::SetActiveDrag(nullptr);
        if (drop) drop->EndSelfDrag();
      }
    } marks{drop};
    if (drop) drop->BeginSelfDrag();
    CFigureDataSource::SetActiveDrag(source);
    effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  }
  // The effect is stored before the branches below, so the caller gets it for a copy or a
  // cancelled drag as well.
  if (argument) *static_cast<int*>(argument) = static_cast<int>(effect);
  if (effect != DROPEFFECT_MOVE) return 1;
  moved_ = true;
  return DeleteTargets() ? 1 : 0;
}
