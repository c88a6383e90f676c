/*
 * Carries a point drag from its start to its shared end. EnterDragging captures the pointer and
 * sets the dragging state; Cancel and ReleaseFigureEdit both close through FinishDrag, but only
 * the release runs an edit.
 */
#include "interaction/PointTracker.h"

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/SelectionManager.h"

namespace {

constexpr LONG kPointOperationGuidance = 21;
constexpr int kPointCaptureFocusPane = 1;

}  // namespace

void CPointTracker::Start() { FireGuidancePair(kPointGuidance, kPointOperationGuidance); }

int CPointTracker::GetState() {
  if (IsDragging()) return kStateTracking;
  CSelectionManager* selection = GetSelectionManager();
  return selection && selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0
             ? kStateDraggingOther
             : kStateIdle;
}

void CPointTracker::EnterDragging() {
  CDravDoc* document = GetDocument();
  if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(CursorForKeys(0));
  document->SetMouseCapture(kPointCaptureFocusPane);
  SetTracking(true);
  SetTrackState(kDragging);
  SetStateShown(true);
}

void CPointTracker::FinishDrag(bool showSelection, LPARAM hostNotice) {
  if (showSelection) {
    if (CSelectionManager* selection = GetSelectionManager()) selection->ShowSelectionOverlay();
  }
  // The state is set before the gesture ends, and the host hears last, when the drag is already
  // over.
  SetTrackState(kFinished);
  Finish();
  if (hostNotice != kNoHostNotice) NotifyHostUnlessInternal(hostNotice);
}

int CPointTracker::Cancel(bool notify) {
  RemoveOverlays();
  FinishDrag(false, notify ? kHostFailure : kNoHostNotice);
  return 1;
}

int CPointTracker::ReleaseFigureEdit(UINT keys, int page, int32_t x, int32_t y, int figure,
                                     const std::function<int(CSelection* target)>& edit) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  int done = 0;
  try {
    ReleaseHeldCapture();
    SetTracking(false);
    Move(keys, page, x, y);
    RemoveOverlays();
    // If the working selection cannot be taken, done stays 0: no edit runs, the last point is kept
    // and the host gets kHostFailure.
    if (TakeWorkingSelectionOf(figure)) {
      done = edit(selection->GetSelection(CSelectionManager::kWorkingSlot));
    }
    if (done) {
      document->SetLastPoint(FDMPOINT{x, y});
      selection->InvalidateRegions(CSelectionManager::kCurrentSlot);
    }
  } catch (...) {
    // The exception may come before or after the normal removal, so RemoveOverlays must bear a
    // second call.
    RemoveOverlays();
    FinishDrag(true, kHostFailure);
    throw;
  }
  // Stands outside the try so that an exception from FinishDrag does not run it twice.
  FinishDrag(true, done ? kHostSuccess : kHostFailure);
  return 1;
}
