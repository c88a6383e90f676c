/*
 * Moves the selection manager's saved centre itself during the drag, with no separate preview:
 * Release has nothing further to commit, while Cancel must write a position back. Begin, reached
 * from a press of either button, sets press_, which Move uses as the pivot for snapping and Cancel
 * as the position to restore.
 */
#include "interaction/CentreMarkTracker.h"

#include "shell/services/AngleSnap.h"
#include "shell/DravDoc.h"
#include "interaction/SelectionManager.h"
#include "view/EditPane.h"

int CCentreMarkTracker::Begin(UINT, int, int32_t x, int32_t y) {
  press_ = FDMPOINT{x, y};
  EnterDragging();
  return 1;
}

void CCentreMarkTracker::Move(UINT keys, int page, int32_t x, int32_t y) {
  FDMPOINT point{x, y};
  if (keys & kShiftKey) SnapPointToAngle(press_, &point, kSnapDegrees, 0);
  CSelectionManager* selection = GetSelectionManager();
  selection->SetSavedCentre(point);
  selection->RedrawCentreOverlay();
}

int CCentreMarkTracker::Release(UINT keys, int page, int32_t x, int32_t y) {
  // One more Move puts the centre on the release point even if no move event reported that
  // position.
  Move(keys, page, x, y);
  FinishDrag(false, kNoHostNotice);
  return 1;
}

int CCentreMarkTracker::Cancel(bool) {
  CSelectionManager* selection = GetSelectionManager();
  selection->SetSavedCentre(press_);
  selection->RedrawCentreOverlay();
  FinishDrag(false, kNoHostNotice);
  return 1;
}

int CCentreMarkTracker::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (IsReady()) return Begin(keys, page, x, y);
  return IsDragging() ? Cancel(false) : 0;
}

int CCentreMarkTracker::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (IsReady()) return Begin(keys, page, x, y);
  return CPointTracker::OnRButtonDown(keys, page, x, y);
}

void CCentreMarkTracker::End() {
  if (IsDragging()) FinishDrag(false, kNoHostNotice);
}
