/*
 * Runs the OLE drag of the target figures and removes the originals after a move. Execute lets
 * figuretransfer::FillWithFigures load the data source, adds the remaining formats, and then
 * enters the drag loop with the document marked as dragging its own selection. DeleteTargets
 * follows only when the loop reports a move, which moved_ records for CancelsAfterExecute.
 */
#include "edit/DragSourceCommand.h"
#include "edit/FigureTransferSource.h"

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

constexpr int kKindWordAt = 2;
constexpr uint16_t kKindMask = 0x001F;
constexpr uint16_t kTextFrameKind = 22;

// A single text frame is offered as text too ("Rich Text Format",
// CF_UNICODETEXT and CF_TEXT), rendered from the transfer source on request.
void OfferFrameText(CDravDoc* document, const CSelection& target, CFigureDataSource* source) {
  std::vector<uint8_t> record;
  // Anything but exactly one readable text frame leaves the source without these offers. The size
  // test guards the two-byte read at offset 2.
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

bool CDragSourceCommand::DeleteTargets() {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  // Descending order keeps the numbers still to be deleted valid: after deleting 7, figure 3 is
  // still figure 3, while the reverse order could move 7 down to 6.
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  for (int n : numbers) {
    if (!document->DeleteFigureFrom(&pageSet, target->GetPage(), n)) return false;
  }
  target->RemoveAll();
  return true;
}

int CDragSourceCommand::Execute(void* argument) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  FDMRECT region{};
  if (!document || !target || !target->GetRegion(&region)) return 0;
  auto* source = new CFigureDataSource;
  // Covers the early return below as well as exceptions: the reference from new is given up when
  // Execute is left.
  struct Release {
    CFigureDataSource* source;
    ~Release() { source->InternalRelease(); }
  } release{source};
  if (!figuretransfer::FillWithFigures(document, target, region, source)) return 0;
  source->SetRenderCallback(RenderDataCallback);
  // The delayed offers first: what renders at once replaces its offer.
  document->OfferSelectionData(source, region, 1);
  OfferFrameText(document, *target, source);
  // This copies the medium's structure, not the storage behind it, which stays with the source.
  STGMEDIUM transfer = source->GetStorageMedium();
  RenderDocumentFormats(source, &transfer, region);

  CDropTargetHelper* drop = document->GetDropHandler();
  DROPEFFECT effect = DROPEFFECT_NONE;
  {
    // Ends the self drag at the close of this block, before the originals are deleted, and also
    // when the drag loop throws.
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
  if (argument) *static_cast<int*>(argument) = static_cast<int>(effect);
  // A copy or a cancelled drag counts as a successful run but leaves moved_ false, so
  // CancelsAfterExecute answers 1.
  if (effect != DROPEFFECT_MOVE) return 1;
  // Set before the deletion, so CancelsAfterExecute answers 0 even if deleting a figure fails.
  moved_ = true;
  return DeleteTargets() ? 1 : 0;
}
