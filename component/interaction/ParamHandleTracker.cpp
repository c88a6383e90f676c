/*
 * Drags one handle of a special figure with a live preview drawn from the same command that later
 * makes the change. Begin copies the current selection to the working slot, binds the command to
 * it and creates the preview overlay. Move feeds new positions to the command; Release removes the
 * preview, runs the command and commits the working selection. displayCurrent_ is 0 while the
 * normal selection feedback is hidden, which tells Release and Cancel that it still has to be
 * shown again.
 */
#include "interaction/ParamHandleTracker.h"

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"

namespace {

constexpr UINT kParamKeyRepeatBit = 0x4000;
constexpr int kParamCaptureFocusPane = 1;
constexpr int kParamPreviewRules = 0;

}  // namespace

CParamHandleTracker::~CParamHandleTracker() { RemovePreview(); }

// The pointer is cleared even when there is no overlay manager, so a second call does nothing.
void CParamHandleTracker::RemovePreview() {
  if (preview_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&preview_);
  preview_ = nullptr;
}

int CParamHandleTracker::Begin(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  try {
    command_ = std::make_unique<CSpecialHandleCommand>(document);
    RemovePreview();
    selection->HideFeedbackOverlays();
    displayCurrent_ = 0;
    // The command works on the copy in the working slot. If the copy fails or the command refuses
    // the target, the drag ends through Cancel before a preview or a mouse capture exists.
    if (!selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot) ||
        !command_->SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot))) {
      return Cancel(false);
    }
    command_->SetHandle(keys, FDMPOINT{x, y}, index_);
    document->FireOperationGuidance(command_->GuidanceNumber());
    preview_ = GetOverlayManager()->CreateCommandOverlay(command_.get(), static_cast<int16_t>(page),
                                                         nullptr, keys, kParamPreviewRules);
    if (!preview_) return Cancel(false);
    GetOverlayManager()->UpdateOverlayPreview(preview_);
    GetOverlayManager()->RefreshOverlay(preview_);
    if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(kCursor);
    document->SetMouseCapture(kParamCaptureFocusPane);
    SetTracking(true);
    SetTrackState(kDragging);
    SetStateShown(true);
    return 1;
  } catch (...) {
    Cancel(false);
    throw;
  }
}

void CParamHandleTracker::Move(UINT keys, int, int32_t x, int32_t y) {
  try {
    command_->SetHandle(keys, FDMPOINT{x, y}, index_);
    if (GetOverlayManager()->UpdateOverlayPreview(preview_)) {
      GetOverlayManager()->RefreshOverlay(preview_);
    }
    GetDocument()->FireOperationGuidance((keys & kCtrlKey) ? 0 : command_->GuidanceNumber());
  } catch (...) {
    Cancel(false);
    throw;
  }
}

int CParamHandleTracker::Release(UINT keys, int, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  RemovePreview();
  ReleaseHeldCapture();
  SetTracking(false);
  // The release point is set once more, so the command runs with it and not with the point of the
  // last move.
  command_->SetHandle(keys, FDMPOINT{x, y}, index_);
  selection->HideSelection();
  int done = 0;
  try {
    done = command_->Run(nullptr, 1);
  } catch (...) {
    command_.reset();
    selection->UpdateSelectionDisplay();
    SetTrackState(kFinished);
    Finish();
    throw;
  }
  // The working selection is committed only when Run returns nonzero.
  if (done) selection->CommitWorkingSelection(0, 1);
  document->FireOperationGuidance(kEndOperationGuidance);
  if (!displayCurrent_) {
    selection->UpdateSelectionDisplay();
    displayCurrent_ = 1;
  }
  SetTrackState(kFinished);
  Finish();
  command_.reset();
  return 1;
}

// A cancelled handle drag tells the host nothing.
int CParamHandleTracker::Cancel(bool) {
  command_.reset();
  RemovePreview();
  CSelectionManager* selection = GetSelectionManager();
  if (selection && !displayCurrent_) {
    selection->MoveHandleOverlays(1);
    displayCurrent_ = 1;
  }
  if (CDravDoc* document = GetDocument()) document->FireOperationGuidance(kEndOperationGuidance);
  SetTrackState(kFinished);
  Finish();
  return 1;
}

// Replays a mouse move at the same point so the preview reacts to the key without pointer
// movement. The replayed move carries just the bit of the changed key, or 0 when it was let go.
void CParamHandleTracker::OnModifierKey(UINT key, UINT flags, bool down, int page, int32_t x,
                                        int32_t y) {
  if (key == VK_SHIFT) OnMouseMove(down ? kShiftKey : 0, page, x, y);
  if (key != VK_CONTROL) return;
  if (!down) {
    OnMouseMove(0, page, x, y);
  } else if (!(flags & kParamKeyRepeatBit)) {
    OnMouseMove(kCtrlKey, page, x, y);
  }
}
