/*
 * Drags a rubber-band rectangle and cuts the figures it meets along its edges. A press or key
 * starts the band, moves stretch it, and a release or second key press goes through FinishBand,
 * which selects the figures, hands the corners to the command and ends through the base class's
 * AfterCut. The state tells whether a band is open, and Reset is the common way back to ready for
 * cancelling, finishing and ending the mode.
 */
#include <algorithm>

#include "edit/CutByRectangleCommand.h"
#include "figures/FigureRecordTool.h"
#include "interaction/CutModes.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSlot.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"

namespace {

constexpr LPARAM kBandDoneNotice = 0;
constexpr int kPlainBand = 0;
// The unlocked figures the rectangle meets (touching counts): a figure the
// rectangle encloses whole has nothing to cut along it.
constexpr uint32_t kBandPickCode = selection_code::kTouching | selection_code::kNoLocked;
constexpr int kBandCaptureFocusPane = 1;

}  // namespace

CCutByRectangleMode::~CCutByRectangleMode() {
  if (band_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&band_);
}

void CCutByRectangleMode::Reset() {
  // Capture is held only while dragging, so the state has to be tested before it is set back to
  // ready.
  if (state_ == kDragging) GetDocument()->ReleaseMouseCapture();
  state_ = kReady;
  if (band_) GetOverlayManager()->DestroyOverlay(&band_);
}

int CCutByRectangleMode::Cancel() {
  Reset();
  return 1;
}

void CCutByRectangleMode::BeginBand(int page, int32_t x, int32_t y) {
  if (band_) GetOverlayManager()->DestroyOverlay(&band_);
  page_ = static_cast<int16_t>(page);
  start_ = end_ = FDMPOINT{x, y};
  band_ = GetOverlayManager()->CreateRubberBandOverlay(page_, start_, end_, kPlainBand, 1);
  state_ = kDragging;
  GetDocument()->SetMouseCapture(kBandCaptureFocusPane);
}

void CCutByRectangleMode::UpdateBand(UINT keys, int32_t x, int32_t y) {
  FDMPOINT corner{x, y};
  // With Shift held, the snapped corner is what end_ keeps, so the cut uses the same rectangle as
  // the band shows.
  if (keys & MK_SHIFT) FigureRecordTool::SnapToDiagonal(start_, &corner);
  end_ = corner;
  if (band_) {
    GetOverlayManager()->SetPoint(band_, end_);
    GetOverlayManager()->RefreshOverlay(band_);
  }
}

int CCutByRectangleMode::FinishBand(UINT keys, int32_t x, int32_t y) {
  // The release position may differ from the last move, so the corner is taken once more before it
  // is compared with the start.
  UpdateBand(keys, x, y);
  // Without a drag the band stays: the next click sets the other corner.
  if (end_.x == start_.x && end_.y == start_.y) return 0;
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  // The drag may run in any direction, so the corners are sorted: from (50, 10) to (20, 40) gives
  // left 20, top 10, right 50, bottom 40 and the centre (35, 25).
  const FDMRECT rect{std::min(start_.x, end_.x), std::min(start_.y, end_.y),
                     std::max(start_.x, end_.x), std::max(start_.y, end_.y)};
  const FDMPOINT centre{rect.left + (rect.right - rect.left) / 2,
                        rect.top + (rect.bottom - rect.top) / 2};
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (selection->SelectAt(document->GetActiveViewPane(), page_, rect, centre, kBandPickCode, 0,
                          0)) {
    CCutByRectangleCommand command(document, TearRemain(), GetDeleteFlag());
    command.SetRectangle(start_.x, start_.y, end_.x, end_.y);
    RunCut(command, end_);
    document->PostHostNotify(kBandDoneNotice);
  }
  // This also runs when the rectangle met nothing, so an empty drag closes the band and may leave
  // the mode. If the state changed during the cut, the closing steps are skipped.
  if (state_ == kDragging) AfterCut();
  return 1;
}

int CCutByRectangleMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) pane->SetCursorShape(kCutCursor);
  if (state_ == kDragging) UpdateBand(keys, x, y);
  return 1;
}

int CCutByRectangleMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  if (state_ != kReady) return 0;
  BeginBand(page, x, y);
  return 1;
}

int CCutByRectangleMode::OnLButtonUp(UINT keys, int, int32_t x, int32_t y) {
  return state_ == kDragging ? FinishBand(keys, x, y) : 0;
}

int CCutByRectangleMode::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  // The first press sets one corner and the next sets the other; a second press on the same spot
  // leaves the band open.
  if (state_ == kDragging) return FinishBand(keys, x, y);
  BeginBand(page, x, y);
  return 1;
}

int CCutByRectangleMode::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

int CCutByRectangleMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // The dragging state must be read before Reset clears it, or the menu would not be suppressed
  // for a cancelled band.
  if (IsHostNotifyMode() || state_ == kDragging) {
    GetDocument()->EventState().swallowShortcutMenu = 1;
  }
  Reset();
  return NotifyHostCancel();
}

int CCutByRectangleMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  NotifyHostCancel();
  Reset();
  Leave();
  return 1;
}

int CCutByRectangleMode::OnBackspaceKey(UINT, int, int32_t, int32_t) {
  Reset();
  return NotifyHostCancel();
}

void CCutByRectangleMode::End() {
  Reset();
  CCutMode::End();
}
