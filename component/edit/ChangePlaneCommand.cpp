/*
 * Writes a new plane byte into the record of each selected figure that is not locked and stores
 * the record under its old number. BeginUndoGroup adds the undo record only when this command owns
 * the group; the panes are redrawn once, after the loop.
 */
#include "edit/ChangePlaneCommand.h"

#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/PageCopyUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "shell/DravDoc.h"

void CChangePlaneCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) undo->AddRecord(std::make_unique<CChangePlaneUndo>(plane_));
}

int CChangePlaneCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  for (int number : numbers) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, page, number, FDM_PART_WHOLE);
    if (!figure) return 0;
    if (figure->IsLocked()) continue;
    // Only the low byte of the 16-bit plane is kept, so 258 would be stored as 2.
    figure->GetRecord()[figures::kPlaneAt] = static_cast<uint8_t>(plane_);
    if (document->ReplaceFigureIn(&pageSet, page, number, figure->GetRecord()) != 1) return 0;
    document->SetModified();
  }
  document->RedrawAllPanes();
  SetResult(1);
  return 1;
}
