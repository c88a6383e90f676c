/*
 * Runs one corner drag as a two-state machine: a press or key in the ready state enters Begin, and
 * the next press, release or key goes to Release. Both share a single command object, which the
 * preview overlay draws from while the pointer moves and which Release finally runs. Begin must
 * succeed before anything uses the command, so handlers check the state first. Release, Cancel and
 * End each drop the command and preview and return to ready.
 */
#include "interaction/CornerTracker.h"

#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

namespace {

constexpr int kCornerCaptureFocusPane = 1;
constexpr int kCornerPreviewRules = 0;
constexpr LPARAM kCornerHostSuccess = 0;

}  // namespace

CCornerTracker::~CCornerTracker() { RemovePreview(); }

// Clears the pointer even without an overlay manager, so a repeated call does nothing.
void CCornerTracker::RemovePreview() {
  if (preview_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&preview_);
  preview_ = nullptr;
}

int CCornerTracker::Begin(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  HoldAutoBackup(true);
  CornerParameters parameters;
  CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  // Cancel also undoes the backup hold taken above, so a refused press leaves the tracker ready.
  if (!working || !source_ || !source_->GetCornerParameters(&parameters)) return Cancel();
  command_ = std::make_unique<CCornerCommand>(document);
  command_->SetCorner(parameters);
  command_->SetTarget(working);
  selection->HideFeedbackOverlays();
  preview_ = GetOverlayManager()->CreateCommandOverlay(command_.get(), static_cast<int16_t>(page),
                                                       nullptr, keys, kCornerPreviewRules);
  if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(kDragCursor);
  document->SetMouseCapture(kCornerCaptureFocusPane);
  SetTracking(true);
  state_ = kDragging;
  SetStateShown(true);
  press_ = FDMPOINT{x, y};
  return 1;
}

// With a press at (100, 100), a button-up there returns early and the drag goes on; a second press
// at (300, 100) then runs the command, and its button-up finds the ready state and returns 0.
int CCornerTracker::Release(UINT, int32_t x, int32_t y) {
  // A release where the drag began measures nothing yet.
  if (x == press_.x && y == press_.y) return 1;
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  RemovePreview();
  ReleaseHeldCapture();
  SetTracking(false);
  CornerParameters parameters = command_->GetCorner();
  // Asks the source again, starting from the command's own values, so the run uses the corner as
  // it stands now.
  if (source_) source_->GetCornerParameters(&parameters);
  command_->SetCorner(parameters);
  // Measures at the release point itself, since no mouse move need have reported it.
  command_->TrackPoint(x, y);
  int32_t size = command_->GetSize();
  int done = 0;
  try {
    done = command_->Run(&size, 1);
  } catch (...) {
    // The state must be ready again before the rethrow, or the next event would use the deleted
    // command.
    command_.reset();
    state_ = kReady;
    HoldAutoBackup(false);
    selection->UpdateSelectionDisplay();
    throw;
  }
  // A result of 0 skips only the commit; the host is still notified and the next operation posted.
  if (done) selection->CommitWorkingSelection(0, 1);
  selection->UpdateSelectionDisplay();
  state_ = kReady;
  SetStateShown(false);
  command_.reset();
  HoldAutoBackup(false);
  NotifyHostUnlessInternal(kCornerHostSuccess);
  document->GetApp()->PostNextOperation();
  return 1;
}

int CCornerTracker::Cancel() {
  HoldAutoBackup(false);
  command_.reset();
  RemovePreview();
  state_ = kReady;
  Finish();
  return 1;
}

int CCornerTracker::OnMouseMove(UINT, int, int32_t x, int32_t y) {
  if (state_ != kDragging) return 0;
  try {
    const int32_t size = command_->GetSize();
    command_->TrackPoint(x, y);
    // Redraws only when the size changed, so moves that keep it cost no refresh.
    if (command_->GetSize() != size && preview_ &&
        GetOverlayManager()->UpdateOverlayPreview(preview_)) {
      GetOverlayManager()->RefreshOverlay(preview_);
    }
  } catch (...) {
    Cancel();
    throw;
  }
  return 1;
}

int CCornerTracker::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ == kReady) return Begin(keys, page, x, y);
  return Release(keys, x, y);
}

int CCornerTracker::OnLButtonUp(UINT keys, int, int32_t x, int32_t y) {
  return state_ == kDragging ? Release(keys, x, y) : 0;
}

int CCornerTracker::OnRButtonDown(UINT, int, int32_t, int32_t) {
  if (state_ != kDragging) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return Cancel();
}

int CCornerTracker::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ == kReady) return Begin(keys, page, x, y);
  return Release(keys, x, y);
}

int CCornerTracker::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

int CCornerTracker::OnEscapeKey(UINT, int, int32_t, int32_t) {
  return state_ == kDragging ? Cancel() : 0;
}

int CCornerTracker::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEscapeKey(keys, page, x, y);
}

void CCornerTracker::End() {
  // Without a drag there is no capture or preview to give back.
  if (state_ != kDragging) return;
  command_.reset();
  RemovePreview();
  state_ = kReady;
  SetStateShown(false);
  ReleaseHeldCapture();
  SetTracking(false);
}
