/*
 * Turns the selected special figures that carry parameters into plain ones. Execute gathers the
 * figure numbers first, then reads, tests, converts and stores one figure at a time under its own
 * number. Run in CEditCommand opens the undo group through BeginUndoGroup before Execute, and a 0
 * from Execute makes it abort that group.
 */
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/ReplayHeadUndo.h"
#include "edit/ShapeCommands.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "interaction/Selection.h"
#include "shell/DravDoc.h"

int CDropSpecialParametersCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) return 0;
  if (!document->OnBeforeModifyFigure()) return 0;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::vector<int> numbers;
  // NextFigureNumber moves the position on, so the loop has no step of its own.
  for (CSelection::Position node = target->Head(); node != target->End();) {
    numbers.push_back(target->NextFigureNumber(node));
  }
  for (int n : numbers) {
    // A bad number or failed read ends the whole command, while a figure without parameters is
    // only passed over.
    if (n < 0) return 0;
    std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes);
    if (document->ReadFigureFrom(&pageSet, page, n, record.data(), static_cast<int>(record.size()),
                                 FDM_PART_WHOLE) != 1) {
      return 0;
    }
    if (!figures::IsSpecialFigureWithParameters(record.data())) continue;
    if (!command_records::DropSpecialParameters(document, &record)) return 0;
    // The plain record may be shorter or of another kind: it takes the
    // figure's place at its number.
    if (!document->RewriteFigure(&pageSet, page, n, record.data())) {
      document->RaiseLastStoreError();
    }
  }
  target->InvalidateCaches();
  return 1;
}

void CDropSpecialParametersCommand::BeginUndoGroup(void*) {
  if (OwnsUndoGroup() && GetUndoManager()) {
    GetUndoManager()->BeginGroup(undo_category::kDropSpecialParameters, nullptr);
  }
}
