/*
 * Removes a selection's figures from their page and, on request, closes up the space. Execute
 * gathers the extent, the numbers and the image blocks while the figures still exist, then
 * deletes, and only then has the rest shifted and empties the target. The shift goes to the record
 * that BeginUndoGroup made, so that method must run first.
 */
#include "edit/DeleteFiguresCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/DeleteUndo.h"
#include "edit/RegionService.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "geometry/PlaneMasks.h"
#include "shell/DravDoc.h"
#include "shell/OleOperationStates.h"
#include "view/EditPane.h"

namespace {

// Sets or clears the deleting flags of the page; a failure raises the
// store's error.
void SetDeletingFlags(CDravDoc* document, const shared::PageSetRecord& pageSet, int page,
                      int value) {
  const FDMPAGESET set = ToStorePageSet(pageSet);
  FdmSetPlaneFlags(document->GetStore(), &set, page, value,
                   CDeleteFiguresCommand::kDeletingPlaneFlags);
}

}  // namespace

void CDeleteFiguresCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) record_ = undo->AddRecord(std::make_unique<CDeleteUndo>());
}

int CDeleteFiguresCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) return 0;
  FDMRECT extent{};
  // After the delete there would be nothing left to measure, so the extent is taken first; a
  // failure here stops the run before the page is changed.
  if (closeUp_ == 1 && !target->GetDataRegion(&extent)) return 0;
  std::vector<int16_t> numbers;
  for (CSelection::Position node = target->Head(); node != target->End();) {
    const int number = target->NextFigureNumber(node);
    if (number < 0) return 0;
    numbers.push_back(static_cast<int16_t>(number));
  }
  // The store's call wants the list ascending and distinct.
  std::sort(numbers.begin(), numbers.end());
  // unique drops only neighbouring repeats, hence the sort before it: 7, 3, 7 becomes 3, 7.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  CUndoManager* undo = GetUndoManager();
  // The numbers still name the right figures here; after the delete they would name others or
  // none.
  if (undo && CDravDoc::IsSamePageSet(pageSet, document->GetPageSet())) {
    for (int number : numbers) undo->RegisterImageBlockOf(CUndoList::kFreeOnCommit, number, page);
  }
  if (!document->ProbeRangeObject()) return 0;
  SetDeletingFlags(document, pageSet, page, 1);
  const int deleted = document->DeleteFigureListFrom(&pageSet, page, numbers);
  SetDeletingFlags(document, pageSet, page, 0);
  if (!deleted) document->RaiseLastStoreError();
  if (closeUp_ == 1) {
    CEditPane* pane = document->GetActiveViewPane();
    const uint16_t planes = pane ? pane->GetInputPlaneMask() : kAllInputPlanes;
    if (!CRegionService(document).Apply(page, extent, planes, record_)) return 0;
  }
  target->RemoveAll();
  UpdateFrameOperationStates(document);
  return 1;
}
