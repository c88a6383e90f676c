/*
 * Deletes the figure under the pointer or the figures a dragged rectangle selects. Each mouse
 * event first calls Hover, which picks while no rectangle is open; Start then uses that pick to
 * delete at once or opens the rectangle. FinishRectangle closes the band, selects by the program's
 * select method and, like the direct click, ends in DeleteWorkingSelection, which runs the command
 * on the committed selection. The mode stays active between deletions, and the destructor fires
 * one repeat event if any succeeded.
 */
#include "interaction/DeleteMode.h"

#include <algorithm>

#include "edit/DeleteFiguresCommand.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "shell/services/UserFeedback.h"

namespace {

constexpr LONG kDeleteIdleGuidance = 10;
constexpr LONG kDeleteRectangleGuidance = 3;
// Select methods: 2 selects what the rectangle touches, 9 picks only.
constexpr int16_t kDeleteTouchingMethod = 2;
constexpr int16_t kDeletePickOnlyMethod = 9;
constexpr int kDeletePlainBand = 0;
constexpr int kDeleteCaptureFocusPane = 1;

}  // namespace

CDeleteMode::CDeleteMode(CDravDoc* document) : CMouseMode(document) {}

// A destructor must not throw: what fails while the rectangle closes and
// the repeat event fires is dropped with the mode.
CDeleteMode::~CDeleteMode() {
  try {
    // An open rectangle still holds the mouse capture and the tracking accelerators, so it is
    // closed before the repeat event.
    if (state_ != kIdle) CancelRectangle();
    if (done_) GetDocument()->FireRepeat();
  } catch (...) {
  }
}

void CDeleteMode::Activate() {
  CSelectionManager* selection = GetSelectionManager();
  selection->SetFeedbackState(CSelectionManager::kWholeFigureState);
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
}

void CDeleteMode::ShowGuidance() {
  GetDocument()->FireGuidance(kDeleteIdleGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

void CDeleteMode::Hover(int page, int32_t x, int32_t y) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (pane) pane->SetCursorShape(kCursor);
  // No picking while dragging: the hit flag keeps its value from the press, and the working slot
  // isn't refilled on every move.
  if (state_ != kIdle) return;
  hoverHit_ = GetSelectionManager()->PickAt(PagePick{static_cast<int16_t>(page), x, y, 0});
  if (hoverHit_ && pane) pane->SetCursorShape(kFigureCursor);
}

int CDeleteMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  if (state_ == kDragging) {
    GetOverlayManager()->SetPoint(band_, FDMPOINT{x, y});
    GetOverlayManager()->RedrawOverlay(band_);
  }
  return 1;
}

int CDeleteMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  // The second press closes a rectangle left open by a click without a drag, so both dragging and
  // clicking two corners work.
  if (state_ == kIdle) {
    Start(page, x, y);
  } else {
    FinishRectangle(page, x, y);
  }
  return 1;
}

int CDeleteMode::OnLButtonUp(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  // A release on the starting point leaves the rectangle open for a second click. Once the pointer
  // has moved on either axis, the release finishes it.
  if (state_ == kDragging && (x != start_.x || y != start_.y)) FinishRectangle(page, x, y);
  return 1;
}

int CDeleteMode::OnRButtonDown(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  // When idle, the event is reported as not handled and the shortcut menu is not suppressed.
  if (state_ != kDragging) return 0;
  CancelRectangle();
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return 1;
}

int CDeleteMode::OnRButtonUp(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}

int CDeleteMode::OnLButtonDblClk(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}

// Enter starts and closes the rectangle as a click does.
int CDeleteMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnLButtonDown(modifiers, page, x, y);
}

int CDeleteMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

int CDeleteMode::OnEscapeKey(UINT, int page, int32_t x, int32_t y) {
  // The key can come without a pointer position, and then there is nothing to pick.
  if (x != kNoPoint) Hover(page, x, y);
  if (state_ == kDragging) CancelRectangle();
  return 1;
}

int CDeleteMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}

void CDeleteMode::End() {
  if (state_ == kDragging) CancelRectangle();
}

int CDeleteMode::OnContextMenu(int, int screenX, int screenY) {
  if (state_ == kIdle)
    GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 0);
  return 1;
}

void CDeleteMode::Start(int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  const ProgramSettings& settings = document->GetApp()->Settings();
  // The figure comes from the pick Hover made earlier in the same event, so Start must not be
  // called without it. With selectOneObject off, a press on a figure opens a rectangle instead.
  if (hoverHit_ && settings.selectOneObject) {
    DeleteWorkingSelection();
    return;
  }
  if (settings.selectMethod == kDeletePickOnlyMethod) return;
  const FDMPOINT point{x, y};
  band_ = GetOverlayManager()->CreateRubberBandOverlay(static_cast<int16_t>(page), point, point,
                                                       kDeletePlainBand, 1);
  // Capture, accelerators and state are changed only once the band exists, so a failed creation
  // leaves the mode idle with nothing to undo.
  if (!band_) return;
  document->FireGuidance(kDeleteRectangleGuidance);
  document->SetMouseCapture(kDeleteCaptureFocusPane);
  document->LoadViewAccelerators(kTrackingAccelerators);
  state_ = kDragging;
  start_ = point;
  startPage_ = static_cast<int16_t>(page);
}

void CDeleteMode::CancelRectangle() {
  CDravDoc* document = GetDocument();
  // The state goes first, so that a throw further down doesn't make the destructor cancel again.
  // The start point and page are kept, because FinishRectangle reads them after this call.
  state_ = kIdle;
  GetOverlayManager()->DestroyOverlay(&band_);
  document->FireGuidance(kDeleteIdleGuidance);
  document->ReleaseMouseCapture();
  document->LoadViewAccelerators(kIdleAccelerators);
}

void CDeleteMode::FinishRectangle(int, int32_t x, int32_t y) {
  CancelRectangle();
  // Corners are sorted for drags in any direction: from (80, 60) to (30, 90) gives 30, 60, 80, 90.
  const FDMRECT rect{std::min(start_.x, x), std::min(start_.y, y), std::max(start_.x, x),
                     std::max(start_.y, y)};
  CSelectionManager* selection = GetSelectionManager();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  // Any method other than 2 selects only what the rectangle encloses. The setting is read at the
  // end of the drag, so a change made meanwhile applies.
  const uint32_t code = GetDocument()->GetApp()->Settings().selectMethod == kDeleteTouchingMethod
                            ? selection_code::kTouching
                            : selection_code::kEnclosing;
  if (selection->SelectAt(GetDocument()->GetActiveViewPane(), startPage_, rect,
                          FDMPOINT{rect.left, rect.top}, code, 1, 0)) {
    DeleteWorkingSelection();
  } else {
    BeepForKind(kBeepDefault);
  }
}

void CDeleteMode::DeleteWorkingSelection() {
  CSelectionManager* selection = GetSelectionManager();
  selection->CommitWorkingSelection(1, 1);
  CDeleteFiguresCommand command(GetDocument(), 0);
  selection->ExecuteCommand(command, nullptr);
  // Set only after the command returns; if it throws, the flag keeps its earlier value.
  done_ = 1;
}
