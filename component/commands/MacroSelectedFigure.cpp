// The record of the one figure the current selection holds, as the
// commands that measure a figure or take attributes from it read it.
#include <vector>

#include "shell/DravDoc.h"
#include "commands/MacroCommandSet.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmStore.h"

namespace {

constexpr int32_t kErrNothingSelected = 0x2020E94;
constexpr int32_t kErrMoreThanOneSelected = 0x2020B35;

}  // namespace

std::vector<uint8_t> CMacroCommandSet::ReadSelectedFigure(uint32_t bytes) const {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) Raise(kErrNoTarget);
  const int count = selection->GetSelectionCount(CSelectionManager::kCurrentSlot);
  if (count <= 0) Raise(kErrNothingSelected);
  if (count > 1) Raise(kErrMoreThanOneSelected);
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  if (!current || !item) Raise(kErrNothingSelected);
  std::vector<uint8_t> record(bytes);
  if (!document_->ReadFigureFrom(&current->GetPageSet(), current->GetPage(), item->GetNumber(),
                                 record.data(), static_cast<int>(bytes), FDM_PART_WHOLE)) {
    Raise(kErrNoTarget);
  }
  return record;
}
