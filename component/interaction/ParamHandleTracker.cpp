#include "interaction/ParamHandleTracker.h"

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"

namespace {

constexpr UINT kParamShiftKey = 4;
constexpr UINT kParamCtrlKey = 8;
constexpr UINT kParamKeyRepeatBit = 0x4000;
constexpr int kParamCaptureFocusPane = 1;
constexpr int kParamPreviewRules = 0;

}  // namespace

CParamHandleTracker::~CParamHandleTracker() { RemovePreview(); }

void CParamHandleTracker::RemovePreview() {
  if (preview_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&preview_);
  preview_ = nullptr;
}

int CParamHandleTracker::Begin(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  try {
    command_ = std::make_unique<CParamHandleCommand>(document);
    RemovePreview();
    selection->HideFeedbackOverlays();
    displayCurrent_ = 0;
    if (!selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot) ||
        !command_->SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot))) {
      return Cancel();
    }
    command_->SetHandle(keys, FDMPOINT{x, y}, index_);
    document->FireOperationGuidance(command_->GetMessage());
    preview_ = GetOverlayManager()->CreateCommandOverlay(command_.get(), static_cast<int16_t>(page),
                                                         nullptr, keys, kParamPreviewRules);
    if (!preview_) return Cancel();
    GetOverlayManager()->UpdateOverlayPreview(preview_);
    GetOverlayManager()->RefreshOverlay(preview_);
    if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(kCursor);
    document->SetMouseCapture(kParamCaptureFocusPane);
    SetTracking(true);
    state_ = kDragging;
    SetStateShown(true);
    return 1;
  } catch (...) {
    Cancel();
    throw;
  }
}

void CParamHandleTracker::Move(UINT keys, int32_t x, int32_t y) {
  command_->SetHandle(keys, FDMPOINT{x, y}, index_);
  if (GetOverlayManager()->UpdateOverlayPreview(preview_)) {
    GetOverlayManager()->RefreshOverlay(preview_);
  }
  GetDocument()->FireOperationGuidance((keys & kParamCtrlKey) ? 0 : command_->GetMessage());
}

int CParamHandleTracker::Release(UINT keys, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  RemovePreview();
  ReleaseHeldCapture();
  SetTracking(false);
  command_->SetHandle(keys, FDMPOINT{x, y}, index_);
  selection->HideSelection();
  int done = 0;
  try {
    done = command_->Run(nullptr, 1);
  } catch (...) {
    command_.reset();
    selection->UpdateSelectionDisplay();
    state_ = kFinished;
    Finish();
    throw;
  }
  if (done) selection->CommitWorkingSelection(0, 1);
  document->FireOperationGuidance(kEndOperationGuidance);
  if (!displayCurrent_) {
    selection->UpdateSelectionDisplay();
    displayCurrent_ = 1;
  }
  state_ = kFinished;
  Finish();
  command_.reset();
  return 1;
}

int CParamHandleTracker::Cancel() {
  command_.reset();
  RemovePreview();
  CSelectionManager* selection = GetSelectionManager();
  if (selection && !displayCurrent_) {
    selection->MoveHandleOverlays(1);
    displayCurrent_ = 1;
  }
  if (CDravDoc* document = GetDocument()) document->FireOperationGuidance(kEndOperationGuidance);
  state_ = kFinished;
  Finish();
  return 1;
}

int CParamHandleTracker::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ == kReady) return Begin(keys, page, x, y);
  if (state_ != kDragging) return 0;
  try {
    Move(keys, x, y);
  } catch (...) {
    Cancel();
    throw;
  }
  return 1;
}

int CParamHandleTracker::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kReady ? Begin(keys, page, x, y) : 0;
}

int CParamHandleTracker::OnLButtonUp(UINT keys, int, int32_t x, int32_t y) {
  return state_ == kDragging ? Release(keys, x, y) : 0;
}

int CParamHandleTracker::OnRButtonDown(UINT, int, int32_t, int32_t) {
  if (state_ != kDragging) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return Cancel();
}

int CParamHandleTracker::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ == kReady) return Begin(keys, page, x, y);
  return state_ == kDragging ? Release(keys, x, y) : 0;
}

int CParamHandleTracker::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

int CParamHandleTracker::OnEscapeKey(UINT, int, int32_t, int32_t) {
  return state_ == kDragging ? Cancel() : 0;
}

int CParamHandleTracker::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEscapeKey(keys, page, x, y);
}

int CParamHandleTracker::OnKeyDown(UINT key, UINT, UINT flags, int page, int32_t x, int32_t y) {
  if (state_ != kDragging) return 1;
  if (key == VK_SHIFT) OnMouseMove(kParamShiftKey, page, x, y);
  if (key == VK_CONTROL && !(flags & kParamKeyRepeatBit)) OnMouseMove(kParamCtrlKey, page, x, y);
  return 1;
}

int CParamHandleTracker::OnKeyUp(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (state_ == kDragging && (key == VK_SHIFT || key == VK_CONTROL)) OnMouseMove(0, page, x, y);
  return 1;
}

void CParamHandleTracker::End() {
  if (state_ == kDragging) Cancel();
}
