/*
 * Sets or clears the locked bit of all target figures, the direction being fixed when the command
 * is built. Each figure is loaded, its first word changed and its record written back under the
 * same number. The same flag picks the undo group, so the group matches the change.
 */
#include "edit/LockFiguresCommand.h"

#include <memory>

#include "bwfdm/FdmStore.h"
#include "edit/FigureOrderUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

int CFigureLockCommand::CheckTargets() {
  if (GetTarget()->GetCount() == 0) ThrowDocumentError(edit_error::kNoSelection);
  return 1;
}

int CFigureLockCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  for (const auto& item : target->Items()) {
    std::unique_ptr<CFigureObject> figure = document->LoadFigureObject(
        &target->GetPageSet(), target->GetPage(), item->GetNumber(), FDM_PART_WHOLE);
    // A failure ends the loop at once; figures handled earlier keep their new bit.
    if (!figure) return 0;
    uint8_t* record = figure->GetRecord();
    uint16_t flags = shared::ReadU16LE(record);
    // The other flags stay as they are: unlocking turns 0x0300 into 0x0100, and a figure already
    // in the wanted state is written back unchanged.
    flags = lock_ ? (flags | figures::kFlagLocked) : (flags & ~figures::kFlagLocked);
    shared::PutU16LE(record, flags);
    if (!document->ReplaceFigureIn(&target->GetPageSet(), target->GetPage(), item->GetNumber(),
                                   record)) {
      return 0;
    }
  }
  return 1;
}

void CFigureLockCommand::BeginUndoGroup(void*) {
  // A command run inside another's group opens none of its own, and without a manager there is
  // nothing to open.
  if (OwnsUndoGroup() && GetUndoManager()) {
    GetUndoManager()->BeginGroup(
        lock_ ? undo_category::kLockFigures : undo_category::kUnlockFigures, nullptr);
  }
}
