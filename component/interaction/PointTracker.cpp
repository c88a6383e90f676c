#include "interaction/PointTracker.h"

#include "interaction/SelectionManager.h"

int CPointTracker::GetState() {
  if (state_ == kDragging) return kStateTracking;
  CSelectionManager* selection = GetSelectionManager();
  return selection && selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0
             ? kStateDraggingOther
             : kStateIdle;
}

void CPointTracker::EnterDragging() {
  state_ = kDragging;
  SetStateShown(true);
}

void CPointTracker::FinishDrag(bool showSelection, LPARAM hostNotice) {
  if (showSelection) {
    if (CSelectionManager* selection = GetSelectionManager()) selection->ShowSelectionOverlay();
  }
  state_ = kFinished;
  Finish();
  if (hostNotice != kNoHostNotice) NotifyHostUnlessInternal(hostNotice);
}
