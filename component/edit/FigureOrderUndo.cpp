#include "edit/FigureOrderUndo.h"

#include <memory>

#include "bwfdm/FdmStore.h"
#include "edit/AttributeStepCommands.h"
#include "edit/CommandRecords.h"
#include "edit/LockCommand.h"
#include "edit/OrderCommand.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "view/errors/LibraryErrors.h"

namespace {

// The plane state mark a page carries while figures change places on it.
constexpr int kPlaneStateMask = 4;

// Sets the mark, raising the store's error when it cannot.
void MarkPlaneState(CDravDoc* document, const FDMPAGESET& pageSet, int16_t page, int value) {
  if (!FdmSetPageFlags(document->GetStore(), &pageSet, page, value, kPlaneStateMask)) {
    RaiseFigureStoreError(document->GetStore());
  }
}

// Gives figure n of the page the store's mark or takes it away.
bool SetStoreMark(CDravDoc* document, const FDMPAGESET& pageSet, int16_t page, int n, bool mark) {
  HFDM store = document->GetStore();
  return FdmSelectEditPage(store, &pageSet, page) && FdmSetFigureMark(store, n, mark ? 1 : 0);
}

int RunOrderCommand(CEditCommand& command, CSelection* selection) {
  command.SetTarget(selection);
  return command.Run(nullptr, 1);
}

}  // namespace

int CFigureLockUndo::RunLock(CDravDoc* document, CSelection* selection, bool lock) {
  if (lock) {
    CLockCommand command(document);
    return RunOrderCommand(command, selection);
  }
  CUnlockCommand command(document);
  return RunOrderCommand(command, selection);
}

int CStepAttributeUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  CStepAttributeCommand command(document, direction_ == CStepAttributeCommand::kUp
                                              ? CStepAttributeCommand::kDown
                                              : CStepAttributeCommand::kUp);
  return RunOrderCommand(command, selection);
}

int CStepAttributeUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  CStepAttributeCommand command(document, direction_);
  return RunOrderCommand(command, selection);
}

int CFigureLockUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  return RunLock(document, selection, !lock_);
}

int CFigureLockUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  return RunLock(document, selection, lock_);
}

int CFigureOrderUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  COrderCommand command(document, mode_);
  return RunOrderCommand(command, selection);
}

int CFigureOrderUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  const shared::PageSetRecord pageSet = selection->GetPageSet();
  const FDMPAGESET storeSet = ToStorePageSet(pageSet);
  const int16_t page = selection->GetPage();
  const int count = GetStateCount(kBefore);
  MarkPlaneState(document, storeSet, page, 1);
  for (int step = 0; step < count; ++step) {
    const int i = MovesBackDescending() ? count - 1 - step : step;
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, page, GetFigureNumber(kAfter, i), FDM_PART_WHOLE);
    // A failure leaves the mark for the undo list's roll-back of the page.
    if (!figure) return 0;
    // Taking figures out of the marked block took their marks, putting them
    // in gave them one; the other operations kept each figure's mark.
    bool marked = (shared::ReadU16LE(figure->GetRecord()) & figures::kFlagStoreMark) != 0;
    if (mode_ == COrderCommand::kOutOfMarkedBlock) marked = true;
    if (mode_ == COrderCommand::kIntoMarkedBlock) marked = false;
    if (!document->RewriteFigure(&pageSet, page, GetFigureNumber(kAfter, i), figure->GetRecord(),
                                 GetFigureNumber(kBefore, i)) ||
        !SetStoreMark(document, storeSet, page, GetFigureNumber(kBefore, i), marked)) {
      return 0;
    }
  }
  MarkPlaneState(document, storeSet, page, 0);
  return BuildSelection(document, kBefore, selection) ? 1 : 0;
}
