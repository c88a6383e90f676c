#include "SelectionManager.h"

#include "ReplaceSelectionCommands.h"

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

bool CSelectionManager::ExecuteCommand(ReplaceSelectionCommand& command, const void* record) {
  if (GetSelectionCount(kCurrentSlot) == 0) return false;
  return command.Execute(record);
}
