// The point pick the modes that take one figure under a click share.
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "shell/DravDoc.h"

const CSelectionItem* CMouseMode::PickFirstAt(int page, int32_t x, int32_t y, uint32_t code) {
  CEditPane* pane = document_->GetActiveViewPane();
  if (!pane) return nullptr;
  selection_->ClearSlot(CSelectionManager::kWorkingSlot);
  selection_->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, FDMPOINT{x, y}, code,
                       1, 0);
  return selection_->GetFirstItem(CSelectionManager::kWorkingSlot);
}
