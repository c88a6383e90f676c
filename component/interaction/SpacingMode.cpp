/*
 * Drags a rubber band over a page and passes its two ends to CSpaceEditor. Presses, Enter and
 * Space lead to Begin or Finish depending on state_; Begin puts up the overlay, captures the mouse
 * and holds auto-backup, and CancelDrag takes all of that back. Finish also goes through
 * CancelDrag, so a shift that is done, refused or failed ends in the same idle state as a
 * cancelled one.
 */
#include "interaction/SpacingMode.h"

#include "files/AutoBackup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "interaction/SpaceEditor.h"
#include "objectmodel/EditSetup.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"

namespace {

constexpr int kPlainBand = 0;
constexpr int kBandCaptureFocusPane = 1;

}  // namespace

CSpacingMode::CSpacingMode(CDravDoc* document) : CMouseMode(document) {}

CSpacingMode::~CSpacingMode() {
  if (band_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&band_);
  if (busy_) ReleaseAutoBackup();
}

// Refusing here lets the input handlers use the document, selection manager and overlay manager
// without checks of their own.
BOOL CSpacingMode::BeginMode() {
  CSelectionManager* selection = GetSelectionManager();
  if (!GetDocument() || !selection || !GetOverlayManager()) return 0;
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  return 1;
}

void CSpacingMode::Activate() {
  CDravDoc* document = GetDocument();
  document->LoadViewAccelerators(kIdleAccelerators);
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
}

void CSpacingMode::ShowGuidance() { GetDocument()->FireGuidance(kIdleGuidance); }

void CSpacingMode::Begin(int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  GetSelectionManager()->HideSelectionOverlay();
  page_ = static_cast<int16_t>(page);
  start_ = {x, y};
  // An overlay left over is destroyed before its pointer is overwritten.
  if (band_) GetOverlayManager()->DestroyOverlay(&band_);
  band_ = GetOverlayManager()->CreateRubberBandOverlay(page_, start_, start_, kPlainBand, 1);
  state_ = kDragging;
  document->SetMouseCapture(kBandCaptureFocusPane);
  document->LoadViewAccelerators(kTrackingAccelerators);
  document->FireGuidance(kDragGuidance);
  if (!busy_) {
    busy_ = true;
    ProhibitAutoBackup();
  }
}

void CSpacingMode::CancelDrag() {
  CDravDoc* document = GetDocument();
  document->ReleaseMouseCapture();
  if (band_) GetOverlayManager()->DestroyOverlay(&band_);
  state_ = kIdle;
  document->LoadViewAccelerators(kIdleAccelerators);
  document->FireGuidance(kIdleGuidance);
  if (busy_) {
    busy_ = false;
    ReleaseAutoBackup();
  }
}

int CSpacingMode::Finish(int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  const CEditSetup* setup = document->GetEditSetup();
  try {
    // Without an edit setup the zeros mean inserting, along y, within the band. The final 1 moves
    // figures of the working selection too.
    const int shifted = CSpaceEditor(document).ShiftSpace(
        page_, start_, {x, y}, setup ? setup->m_spaceMode : 0, setup ? setup->m_spaceDirection : 0,
        setup ? setup->m_spaceRegion : 0, 1);
    if (shifted) committed_ = 1;
  } catch (...) {
    // Frees the capture and the auto-backup hold before the exception goes on.
    CancelDrag();
    throw;
  }
  CancelDrag();
  document->PostViewCommand(kFinishedCommand);
  document->PostHostNotify(kDoneNotice);
  return 1;
}

int CSpacingMode::OnMouseMove(UINT, int, int32_t x, int32_t y) {
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) pane->SetCursorShape(kCursor);
  if (state_ == kDragging && band_) {
    GetOverlayManager()->SetPoint(band_, {x, y});
    GetOverlayManager()->RefreshOverlay(band_);
  }
  return 1;
}

int CSpacingMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  // A press during a band begun by Enter keeps the first point; the release that follows finishes
  // the band.
  if (state_ != kIdle) return 0;
  Begin(page, x, y);
  return 1;
}

int CSpacingMode::OnLButtonUp(UINT, int, int32_t x, int32_t y) {
  return state_ == kDragging ? Finish(x, y) : 0;
}

int CSpacingMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) {
  if (state_ == kDragging) return Finish(x, y);
  Begin(page, x, y);
  return 1;
}

int CSpacingMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

int CSpacingMode::OnRButtonDown(UINT, int page, int32_t x, int32_t y) {
  if (state_ == kDragging) {
    // The shortcut menu comes with the release of the button, when the state is idle again and
    // OnContextMenu would no longer hold it back, so the flag has to.
    GetDocument()->EventState().swallowShortcutMenu = 1;
    return OnEscapeKey(0, page, x, y);
  }
  if (!IsHostNotifyMode()) return 0;
  GetDocument()->PostHostNotify(kCancelNotice);
  return 1;
}

int CSpacingMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (state_ != kDragging) return 0;
  CancelDrag();
  NotifyHostUnlessInternal(kCancelNotice);
  return 1;
}

int CSpacingMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}

int CSpacingMode::OnContextMenu(int, int screenX, int screenY) {
  if (state_ == kDragging) return 0;
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 1);
  return 1;
}

void CSpacingMode::End() {
  CDravDoc* document = GetDocument();
  // committed_ is not reset between bands, so one repeat event is fired however many shifts were
  // done.
  if (committed_) document->FireRepeat();
  if (state_ == kDragging) {
    CancelDrag();
    // Shows again what Begin hid.
    GetSelectionManager()->ShowSelectionOverlay();
  }
  document->FireGuidance(kNoGuidance);
}
