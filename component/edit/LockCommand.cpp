/*
 * Locks or unlocks the target figures by rewriting the flag word of each record in place. Both
 * commands share one writing loop and differ in the bit's new value and in the undo group they
 * open. The unlock first narrows its selection to the locked figures, and its check for an empty
 * selection relies on that narrowing.
 */
#include "edit/LockCommand.h"

#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/FigureOrderUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

namespace {

// Sets or clears the locked bit of every target figure.
int WriteLockBits(CDravDoc* document, CSelection* target, bool lock) {
  for (const auto& item : target->Items()) {
    std::unique_ptr<CFigureObject> figure = document->LoadFigureObject(
        &target->GetPageSet(), target->GetPage(), item->GetNumber(), FDM_PART_WHOLE);
    // The loop stops at the first figure that fails. Those before it are already written, so 0
    // does not mean that nothing changed.
    if (!figure) return 0;
    uint8_t* record = figure->GetRecord();
    const uint16_t flags = shared::ReadU16LE(record);
    // Only the locked bit changes: 0x0041 becomes 0x0241 when locked and 0x0041 again when
    // unlocked.
    shared::PutU16LE(record,
                     lock ? (flags | figures::kFlagLocked) : (flags & ~figures::kFlagLocked));
    if (!document->ReplaceFigureIn(&target->GetPageSet(), target->GetPage(), item->GetNumber(),
                                   record)) {
      return 0;
    }
  }
  // The selection counts locked figures: its counters are stale now.
  target->InvalidateCaches();
  return 1;
}

void BeginGroup(CUndoManager* undo, int category) {
  // Without an undo manager no group is opened and the command still runs.
  if (undo) undo->BeginGroup(category, nullptr);
}

}  // namespace

int CLockCommand::Execute(void*) { return WriteLockBits(GetDocument(), GetTarget(), true); }

void CLockCommand::BeginUndoGroup(void*) {
  if (OwnsUndoGroup()) BeginGroup(GetUndoManager(), undo_category::kLockFigures);
}

int CUnlockCommand::CheckTargetsExist() {
  // The count stands for locked figures only after PrepareTargets has dropped the others.
  if (GetTarget()->GetCount() == 0) ThrowDocumentError(edit_error::kNoSelection);
  return 1;
}

int CUnlockCommand::PrepareTargets() {
  CSelection* target = GetTarget();
  if (!target) return kPrepareFailed;
  // Numbers are gathered first and removed afterwards, since removing an item would disturb the
  // loop over the items. It also means that an unreadable record fails before the selection has
  // lost anything.
  std::vector<int> unlocked;
  std::vector<uint8_t> record;
  for (const auto& item : target->Items()) {
    if (!target->ReadRecord(item->GetNumber(), &record)) return kPrepareFailed;
    if (!(shared::ReadU16LE(record.data()) & figures::kFlagLocked)) {
      unlocked.push_back(item->GetNumber());
    }
  }
  for (int n : unlocked) target->RemoveFigure(n);
  return kPrepared;
}

int CUnlockCommand::Execute(void*) { return WriteLockBits(GetDocument(), GetTarget(), false); }

void CUnlockCommand::BeginUndoGroup(void*) {
  if (OwnsUndoGroup()) BeginGroup(GetUndoManager(), undo_category::kUnlockFigures);
}
