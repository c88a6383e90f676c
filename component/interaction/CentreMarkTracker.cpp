#include "interaction/CentreMarkTracker.h"

#include "shell/services/AngleSnap.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/SelectionManager.h"

namespace {

constexpr LONG kCentreGuidance = 3;
constexpr LONG kCentreOperationGuidance = 21;
constexpr UINT kCentreShiftKey = 4;
constexpr int kCentreSnapDegrees = 45;
constexpr int kCentreCaptureFocusPane = 1;

}  // namespace

void CCentreMarkTracker::Start() { FireGuidancePair(kCentreGuidance, kCentreOperationGuidance); }

int CCentreMarkTracker::Begin(int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  press_ = FDMPOINT{x, y};
  if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(kCursor);
  document->SetMouseCapture(kCentreCaptureFocusPane);
  SetTracking(true);
  EnterDragging();
  return 1;
}

void CCentreMarkTracker::Move(UINT keys, int32_t x, int32_t y) {
  FDMPOINT point{x, y};
  if (keys & kCentreShiftKey) SnapPointToAngle(press_, &point, kCentreSnapDegrees, 0);
  CSelectionManager* selection = GetSelectionManager();
  selection->SetSavedCentre(point);
  selection->RedrawCentreOverlay();
}

int CCentreMarkTracker::Release(UINT keys, int32_t x, int32_t y) {
  Move(keys, x, y);
  FinishDrag(false, kNoHostNotice);
  return 1;
}

int CCentreMarkTracker::Cancel() {
  CSelectionManager* selection = GetSelectionManager();
  selection->SetSavedCentre(press_);
  selection->RedrawCentreOverlay();
  FinishDrag(false, kNoHostNotice);
  return 1;
}

int CCentreMarkTracker::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (IsReady()) return Begin(x, y);
  if (!IsDragging()) return 0;
  Move(keys, x, y);
  return 1;
}

int CCentreMarkTracker::OnLButtonDown(UINT, int, int32_t x, int32_t y) {
  if (IsReady()) return Begin(x, y);
  return IsDragging() ? Cancel() : 0;
}

int CCentreMarkTracker::OnLButtonUp(UINT keys, int, int32_t x, int32_t y) {
  return IsDragging() ? Release(keys, x, y) : 0;
}

int CCentreMarkTracker::OnRButtonDown(UINT, int, int32_t x, int32_t y) {
  if (IsReady()) return Begin(x, y);
  if (!IsDragging()) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return Cancel();
}

int CCentreMarkTracker::OnEnterKey(UINT keys, int, int32_t x, int32_t y) {
  if (IsReady()) return Begin(x, y);
  return IsDragging() ? Release(keys, x, y) : 0;
}

int CCentreMarkTracker::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

int CCentreMarkTracker::OnEscapeKey(UINT, int, int32_t, int32_t) {
  return IsDragging() ? Cancel() : 0;
}

int CCentreMarkTracker::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEscapeKey(keys, page, x, y);
}

int CCentreMarkTracker::OnKeyDown(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (IsDragging() && key == VK_SHIFT) OnMouseMove(kCentreShiftKey, page, x, y);
  return 1;
}

int CCentreMarkTracker::OnKeyUp(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (IsDragging() && key == VK_SHIFT) OnMouseMove(0, page, x, y);
  return 1;
}

void CCentreMarkTracker::End() {
  if (!IsDragging()) return;
  FinishDrag(false, kNoHostNotice);
}
