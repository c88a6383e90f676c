// The drawing modes' pick of the figures a styled figure joins.
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "shell/DravDoc.h"
#include "win/Input.h"

namespace {

// The pick codes of the styles: the points of that style's figures.
uint32_t StylePickCode(int32_t style) {
  switch (style) {
    case 27:
      return selection_code::kRailwayPoints;
    case 57:
      return selection_code::kRoadPoints;
    case 58:
      return selection_code::kPrivateRailwayPoints;
    default:
      return static_cast<uint32_t>(style);
  }
}

}  // namespace

void CMouseMode::PickStyleTargets(int page, FDMPOINT point, int32_t style) {
  // A style whose low word is zero joins no figures, and a Tab key held at this moment (the high
  // bit of GetAsyncKeyState) skips the pick. Both slots are then left untouched.
  if ((style & 0xFFFF) == 0 || (GetAsyncKeyState(VK_TAB) & 0x8000) || !selection_) return;
  selection_->ClearSlot(CSelectionManager::kWorkingSlot);
  if (!selection_->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot))
    return;
  // The pick rectangle has no extent: all four sides lie on the given point, so the pick is made
  // at that point and not over an area.
  const FDMRECT rect{point.x, point.y, point.x, point.y};
  if (!selection_->SelectAt(document_->GetActiveViewPane(), static_cast<int16_t>(page), rect, point,
                            StylePickCode(style), 1, 0)) {
    return;
  }
  // The slots trade places only after the pick succeeded and left a point selection, so a miss
  // returns before the swap.
  if (!selection_->HasPointSelection(CSelectionManager::kWorkingSlot, 1)) return;
  selection_->SwapSlots(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot);
  selection_->ClearPointSelections(CSelectionManager::kSpecialTargetSlot);
}
