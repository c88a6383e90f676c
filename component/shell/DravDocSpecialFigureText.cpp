// The editing of a text-capable special figure's text: its text frame is
// put on the page as a figure of its own, edited there by the application
// (the replace action fires the replace-text event, whose handler edits
// the frame before it returns) and taken back into the figure, all as one
// undo group. An edited frame the figure can no longer hold is refused
// with the composite's "too large" error, nothing changed.
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FrameRecord.h"
#include "interaction/ReplaceEditMode.h"
#include "interaction/SelectionManager.h"
#include "figures/TextSpecialFigure.h"
#include "shell/UndoGroupScope.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {

constexpr int kTextEditUndoCategory = 49;
constexpr int kWholeRecordBytes = CFigureObject::kMaxBoundsRecordBytes;

}  // namespace

void CDravDoc::EditSpecialFigureText(CTextSpecialFigure* figure) {
  CSelectionManager* selection = selection_.get();
  if (!selection || selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) {
    ThrowDocumentError(CReplaceEditMode::kNoSelectionError);
  }
  CEditPane* pane = GetActiveViewPane();
  const int page = selection->GetSelectionPage(CSelectionManager::kCurrentSlot);
  const FDMPOINT centre = selection->GetSavedCentre();
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  const int c = item ? item->GetNumber() : -1;
  if (c < 0 || !figure || !figure->LastChildIsTextFrame()) return;

  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  selection->AddToWorkingSelection(static_cast<int16_t>(page), c);
  UndoGroupScope group(undo_.get(), kTextEditUndoCategory);

  const int d = GetFigureCount(page);
  std::vector<uint8_t> frame(kWholeRecordBytes);
  if (!figure->CopyChild(static_cast<int16_t>(figure->ChildCount() - 1), frame.data())) {
    group.Abort();
    return;
  }
  if (pane) frame[0] = static_cast<uint8_t>(pane->GetInputPlaneNumber());
  const FDMRECT frameRect = *figures::FrameRect(frame.data());
  if (!AppendFigure(page, frame.data())) {
    group.Abort();
    return;
  }

  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  selection->AddToWorkingSelection(static_cast<int16_t>(page), d);
  selection->MakeSlotCurrent(CSelectionManager::kWorkingSlot, 0, 0);
  CReplaceEditMode(this).ActivateFigure(frameRect.left, frameRect.top);

  std::vector<uint8_t> edited(kWholeRecordBytes);
  if (ReadFigure(page, d, edited.data(), kWholeRecordBytes, FDM_PART_WHOLE) <= 0) {
    RaiseLastStoreError();
  }
  if (!figure->ReplaceTextFrame(edited.data())) {
    // The edited frame no longer fits the figure: the edit is refused
    // whole (the group rolled back, the figure selected as before) rather
    // than dropped behind an undo step that changes nothing.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->AddToWorkingSelection(static_cast<int16_t>(page), c);
    selection->SetSavedCentre(centre);
    group.Abort();
    selection->MakeSlotCurrent(CSelectionManager::kWorkingSlot, 0, 1);
    ThrowDocumentError(figures::kCompositeTooLargeError);
  }
  if (!InsertFigure(page, c, figure->GetRecord())) RaiseLastStoreError();
  DeleteFigure(page, c + 1);
  DeleteFigure(page, d);

  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  selection->AddToWorkingSelection(static_cast<int16_t>(page), c);
  selection->SetSavedCentre(centre);
  group.End();
  selection->MakeSlotCurrent(CSelectionManager::kWorkingSlot, 0, 1);
  InvalidatePanesOfPage(page, selection->GetSelectionRegion(CSelectionManager::kCurrentSlot));
  UpdateAllPaneWindows();
  selection->UpdateSelectionDisplay();
  PostViewCommand(CSelectionManager::kReturnToSelectModeCommand);
}
