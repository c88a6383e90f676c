#include "SelectionManager.h"

#include <algorithm>
#include <utility>

#include "EditCommand.h"

namespace {

bool IsSlot(int slot) { return slot >= 0 && slot < CSelectionManager::kSlotCount; }

}  // namespace

bool CSelectionManager::Init() { return document_ != nullptr; }

uint16_t CSelectionManager::GetSelectionCount(int slot) const {
  return IsSlot(slot) ? slots_[slot].GetCount() : 0;
}

CSelection* CSelectionManager::GetSelection(int slot) {
  return IsSlot(slot) ? &slots_[slot] : nullptr;
}

void CSelectionManager::ClearSlot(int slot) {
  if (!IsSlot(slot)) return;
  slots_[slot].RemoveAll();
  if (slot == kCurrentSlot && notice_) notice_(0);
}

int CSelectionManager::AddToWorkingSelection(int page, int figure) {
  CSelection& working = slots_[kWorkingSlot];
  if (working.page != page) {
    working.RemoveAll();
    working.page = page;
  }
  std::vector<int>& figures = working.figures;
  auto at = std::lower_bound(figures.begin(), figures.end(), figure);
  if (at != figures.end() && *at == figure) {
    figures.erase(at);
  } else {
    figures.insert(at, figure);
  }
  return 1;
}

void CSelectionManager::SwapSlots(int a, int b) {
  if (IsSlot(a) && IsSlot(b)) std::swap(slots_[a], slots_[b]);
}

int CSelectionManager::MakeSlotCurrent(int slot, int /*recordCentre*/, int notify) {
  if (!IsSlot(slot) || slot < kWorkingSlot) return 0;
  CSelection oldPrevious = std::move(slots_[kPreviousSlot]);
  slots_[kPreviousSlot] = std::move(slots_[kCurrentSlot]);
  slots_[kCurrentSlot] = std::move(slots_[slot]);
  slots_[slot] = std::move(oldPrevious);
  if (notify == 1 && notice_) return notice_(GetSelectionCount(kCurrentSlot));
  return 0;
}

bool CSelectionManager::ExecuteCommand(CEditCommand& command, void* record) {
  if (GetSelectionCount(kCurrentSlot) == 0) return false;
  return command.Execute(record) != 0;
}
