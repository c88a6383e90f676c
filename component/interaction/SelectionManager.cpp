#include "SelectionManager.h"

#include "EditCommand.h"

namespace {

bool IsSlot(int slot) { return slot >= 0 && slot < CSelectionManager::kSlotCount; }

}  // namespace

bool CSelectionManager::Init() { return document_ != nullptr; }

uint16_t CSelectionManager::GetSelectionCount(int slot) const {
  return IsSlot(slot) ? counts_[slot] : 0;
}

void CSelectionManager::ClearSlot(int slot) {
  if (IsSlot(slot)) counts_[slot] = 0;
}

void CSelectionManager::AddToWorkingSelection(int page, int figureIndex) {
  ++counts_[kWorkingSlot];
}

void CSelectionManager::CommitWorkingSelection(int flag1, int flag2) {
  counts_[kCurrentSlot] = counts_[kWorkingSlot];
  counts_[kWorkingSlot] = 0;
}

bool CSelectionManager::ExecuteCommand(CEditCommand& command, void* record) {
  if (GetSelectionCount(kCurrentSlot) == 0) return false;
  return command.Execute(record) != 0;
}
