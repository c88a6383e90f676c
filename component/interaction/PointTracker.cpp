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
  if (state_ == kDragging) return kStateTracking;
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

int CPointTracker::Cancel(bool notify) {
  RemoveOverlays();
  FinishDrag(false, notify ? kHostFailure : kNoHostNotice);
  return 1;
}

int CPointTracker::ReleaseFigureEdit(UINT keys, int32_t x, int32_t y, int figure,
                                     const std::function<int(CSelection* target)>& edit) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  int done = 0;
  try {
    ReleaseHeldCapture();
    SetTracking(false);
    Move(keys, x, y);
    RemoveOverlays();
    if (TakeWorkingSelectionOf(figure)) {
      done = edit(selection->GetSelection(CSelectionManager::kWorkingSlot));
    }
    if (done) {
      document->SetLastPoint(FDMPOINT{x, y});
      selection->InvalidateRegions(CSelectionManager::kCurrentSlot);
    }
  } catch (...) {
    RemoveOverlays();
    FinishDrag(true, kHostFailure);
    throw;
  }
  FinishDrag(true, done ? kHostSuccess : kHostFailure);
  return 1;
}

int CPointTracker::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  if (IsReady()) return Begin(keys, page, x, y);
  if (!IsDragging()) return 0;
  Move(keys, x, y);
  return 1;
}

int CPointTracker::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return IsReady() ? Begin(keys, page, x, y) : 0;
}

int CPointTracker::OnLButtonUp(UINT keys, int, int32_t x, int32_t y) {
  return IsDragging() ? Release(keys, x, y) : 0;
}

int CPointTracker::OnRButtonDown(UINT, int, int32_t, int32_t) {
  if (!IsDragging()) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return Cancel(true);
}

int CPointTracker::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (IsReady()) return Begin(keys, page, x, y);
  return IsDragging() ? Release(keys, x, y) : 0;
}

int CPointTracker::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

int CPointTracker::OnEscapeKey(UINT, int, int32_t, int32_t) {
  return IsDragging() ? Cancel(true) : 0;
}

int CPointTracker::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEscapeKey(keys, page, x, y);
}

int CPointTracker::OnKeyDown(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (IsDragging() && key == VK_SHIFT) OnMouseMove(kShiftKey, page, x, y);
  return 1;
}

int CPointTracker::OnKeyUp(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (IsDragging() && key == VK_SHIFT) OnMouseMove(0, page, x, y);
  return 1;
}

void CPointTracker::End() {
  if (IsDragging()) Cancel(false);
}
