/*
 * Turns two clicks into one run of the fillet command. The button, Enter and Space handlers all
 * lead to Click, which has Pick resolve the point to a figure number and a point on that figure.
 * The first hit is kept in the members and in the special target slot, since Pick clears and
 * refills the working slot on every mouse move. The second hit runs RunCommand and then DropPick,
 * which returns to the first state and gives back the auto backup hold, the mouse capture and the
 * tracking accelerators.
 */
#include "interaction/FilletMode.h"

#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/FilletCommand.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "files/AutoBackup.h"
#include "geometry/GeometryTypes.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace {

constexpr LPARAM kFilletDoneNotice = 0;
constexpr LPARAM kFilletCancelNotice = 1;
// The radii of an ellipse record.
constexpr int kRadiusXAt = 24;
constexpr int kRadiusYAt = 26;

}  // namespace

CFilletMode::CFilletMode(CDravDoc* document) : CMouseMode(document) {}

CFilletMode::~CFilletMode() {
  if (marker_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&marker_);
  HoldBusy(false);
}

BOOL CFilletMode::BeginMode() {
  CDravDoc* document = GetDocument();
  if (!document) return 0;
  document->EndTextEditing(true);
  // One command object serves the whole mode: RunCommand gives it a new target and new picks for
  // each pair.
  command_ = std::make_unique<CFilletCommand>(document);
  return command_ ? 1 : 0;
}

void CFilletMode::Activate() {
  CSelectionManager* selection = GetSelectionManager();
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
}

void CFilletMode::ShowGuidance() {
  GetDocument()->FireGuidance(kGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

void CFilletMode::HoldBusy(bool hold) {
  // Calls may repeat, as when End follows DropPick, but each prohibition must be matched by one
  // release, so only a change of busy_ goes through.
  if (hold == busy_) return;
  busy_ = hold;
  if (hold) {
    ProhibitAutoBackup();
  } else {
    ReleaseAutoBackup();
  }
}

// On success the working slot still holds the figure found, and Click copies it from there. On
// failure *snapped must not be used, and *figure may already have been written.
bool CFilletMode::Pick(int page, int32_t x, int32_t y, int* figure, FDMPOINT* snapped) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = document->GetActiveViewPane();
  if (!pane) return false;
  const int slot = CSelectionManager::kWorkingSlot;
  selection->ClearSlot(slot);
  if (!selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, FDMPOINT{x, y},
                           kPickCode, 1, 0)) {
    return false;
  }
  using namespace selection_counter;
  const bool lines = selection->ContainsKind(slot, kLines) != 0;
  const bool ellipses = selection->ContainsKind(slot, kEllipses) != 0;
  if (!lines && !ellipses) return false;
  const CSelection* working = selection->GetSelection(slot);
  if (!working) return false;
  *figure = working->GetNthFigureNumber(1);
  std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes);
  if (*figure < 0 || document->ReadFigure(page, *figure, record.data(),
                                          static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0) {
    return false;
  }
  const FigureKind kind = figures::RecordKindOf(record.data());
  // A circle or circular arc only: an ellipse has no fillet.
  if (ellipses &&
      (kind != FigureKind::Circle || shared::ReadU16LE(record.data() + kRadiusXAt) !=
                                         shared::ReadU16LE(record.data() + kRadiusYAt))) {
    return false;
  }
  const FDMPOINT point{x, y};
  if (kind == FigureKind::Line) {
    const FDMPOINT a = figures::ReadRecordPoint(record.data() + figures::kLineFirstAt);
    const FDMPOINT b = figures::ReadRecordPoint(record.data() + figures::kLineSecondAt);
    // The second end enters only through the angle, so nothing here holds the foot to the segment
    // between a and b.
    return FigureRecordTool::FootOnLine(point, a, FigureRecordTool::GetAngle(a, b), snapped) != 0;
  }
  if (kind != FigureKind::Circle) return false;
  IntersectionResult nearest{};
  FigureRecordTool::NearestPointOnEllipse(record.data(), point, &nearest);
  if (!nearest.found) return false;
  *snapped = FDMPOINT{nearest.x, nearest.y};
  return true;
}

int CFilletMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  int figure = -1;
  FDMPOINT snapped{};
  // The same test as a click's, so the cursor announces what Click would accept, except that Click
  // also refuses a second figure on another page or equal to the first.
  const bool over = Pick(page, x, y, &figure, &snapped);
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    pane->SetCursorShape(over ? kFigureCursor : kCursor);
  }
  return 1;
}

int CFilletMode::Click(int page, int32_t x, int32_t y) {
  // Set before the pick, so that even a click that hits nothing makes End fire the repeat event.
  clicked_ = 1;
  int figure = -1;
  FDMPOINT snapped{};
  if (!Pick(page, x, y, &figure, &snapped)) return 0;
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CModeOverlayManager* overlays = GetOverlayManager();
  if (state_ == kFirst) {
    first_ = snapped;
    firstFigure_ = static_cast<int16_t>(figure);
    page_ = static_cast<int16_t>(page);
    if (marker_) overlays->DestroyOverlay(&marker_);
    marker_ = overlays->CreatePointOverlay(page_, snapped, 1, CPointMarkerOverlay::kCrossStyle);
    selection->ClearSlot(CSelectionManager::kSpecialTargetSlot);
    selection->CopySlot(CSelectionManager::kSpecialTargetSlot, CSelectionManager::kWorkingSlot);
    state_ = kSecond;
    HoldBusy(true);
    selection->HideSelection();
    document->FireGuidance(kSecondGuidance);
    document->SetMouseCapture(1);
    document->LoadViewAccelerators(kTrackingAccelerators);
    return 1;
  }
  // A refused second click leaves the first pick standing: the state stays kSecond and the user
  // can click another figure.
  if (page != page_ || figure == firstFigure_) return 0;
  second_ = snapped;
  secondFigure_ = static_cast<int16_t>(figure);
  if (marker_) {
    overlays->SetPoint(marker_, snapped);
    overlays->RefreshOverlay(marker_);
  }
  // The slot holds just the first figure and the second one differs from it, so the toggle adds
  // instead of removing.
  selection->ToggleFigureNoContext(CSelectionManager::kSpecialTargetSlot, secondFigure_,
                                   kItemAtTail);
  int done = 0;
  try {
    done = RunCommand();
  } catch (...) {
    // Without this a throwing command would leave the capture, the accelerators and the backup
    // hold in place.
    DropPick();
    throw;
  }
  DropPick();
  // DropPick leaves second_ alone, so it is still valid here. These steps run whatever the command
  // returned; only the return value tells success.
  document->SetLastPoint(second_);
  document->PostHostNotify(kFilletDoneNotice);
  document->FireGuidance(kGuidance);
  document->GetApp()->PostNextOperation();
  return done == 1 ? 1 : 0;
}

int CFilletMode::RunCommand() {
  CSelectionManager* selection = GetSelectionManager();
  // Pick left only the second figure in the working slot; the copy puts the pair there, first
  // figure first, for the command and the commit.
  selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot);
  command_->SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
  command_->SetPicks(firstFigure_, first_.x, first_.y, secondFigure_, second_.x, second_.y);
  const int done = command_->Run(nullptr, 1);
  if (done == 1) {
    selection->CommitWorkingSelection(1, 1);
    selection->UpdateSelectionDisplay();
  }
  return done;
}

void CFilletMode::DropPick() {
  if (marker_) GetOverlayManager()->DestroyOverlay(&marker_);
  state_ = kFirst;
  HoldBusy(false);
  CDravDoc* document = GetDocument();
  document->ReleaseMouseCapture();
  document->LoadViewAccelerators(kIdleAccelerators);
  document->GetApp()->ClearCoordinateValue();
}

int CFilletMode::CancelPick() {
  if (state_ == kSecond) {
    DropPick();
    GetDocument()->FireGuidance(kGuidance);
  }
  // The host is notified also when no first pick was pending.
  NotifyHostUnlessInternal(kFilletCancelNotice);
  return 1;
}

int CFilletMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) { return Click(page, x, y); }

int CFilletMode::OnLButtonDblClk(UINT, int page, int32_t x, int32_t y) { return Click(page, x, y); }

int CFilletMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) { return Click(page, x, y); }

int CFilletMode::OnSpaceKey(UINT, int page, int32_t x, int32_t y) { return Click(page, x, y); }

int CFilletMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // Asked before CancelPick, which puts the state back to kFirst. With no first pick the flag
  // stays untouched.
  if (state_ == kSecond) GetDocument()->EventState().swallowShortcutMenu = 1;
  return CancelPick();
}

int CFilletMode::OnEscapeKey(UINT, int, int32_t, int32_t) { return CancelPick(); }

int CFilletMode::OnBackspaceKey(UINT, int, int32_t, int32_t) { return CancelPick(); }

int CFilletMode::OnContextMenu(int, int screenX, int screenY) {
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 1);
  return 1;
}

void CFilletMode::End() {
  if (state_ == kSecond) DropPick();
  HoldBusy(false);
  CDravDoc* document = GetDocument();
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
  if (clicked_) {
    document->FireRepeat();
    clicked_ = 0;
  }
}
