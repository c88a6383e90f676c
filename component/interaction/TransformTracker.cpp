/*
 * Runs a drag that transforms the current selection. Begin has the derived tracker prepare a
 * command on a working copy of the selection, Move feeds pointer positions to that command and
 * redraws its preview, and Release runs it and commits the working copy. displayCurrent_ ties the
 * steps together: PrepareCommand sets it to 0 when it hides the handles, and Release, Cancel or
 * else the destructor brings the display back.
 */
#include "interaction/TransformTracker.h"

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "geometry/RectGeometry.h"
#include "interaction/SelectionManager.h"
#include "win/Windows.h"

namespace {

// Capture to the view's focus pane.
constexpr int kCaptureFocusPane = 1;
// The preview follows the program-wide rules for how much it shows.
constexpr int kPreviewRules = 0;
constexpr LONG kNoGuidance = 0;

}  // namespace

CTransformTracker::CTransformTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT reference)
    : CDragTracker(document, owner), reference_(reference) {}

CTransformTracker::~CTransformTracker() {
  // The overlays go before the command because the preview overlay was created from a raw pointer
  // to it.
  RemoveOverlay(&preview_);
  RemoveOverlay(&marker_);
  command_.reset();
  // Still 0 here means that PrepareCommand hid the handles and neither Release nor Cancel got as
  // far as restoring them.
  if (!displayCurrent_) {
    if (CSelectionManager* selection = GetSelectionManager()) selection->MoveHandleOverlays(1);
  }
  FireGuidancePair(kNoGuidance, kNoGuidance);
}

void CTransformTracker::Start() {
  const Guidance start = GetStartGuidance();
  FireGuidancePair(start.guidance, start.operationGuidance);
}

// Clears the caller's pointer even when there is no overlay manager, so a repeated call finds null
// and does nothing.
void CTransformTracker::RemoveOverlay(CModeOverlay** overlay) {
  if (*overlay && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(overlay);
  *overlay = nullptr;
}

// For a Region from (0, 0) to (100, 50), handle 0 moves (100, 50) and keeps (0, 0) fixed. A value
// outside 0 to 6 is treated like handle 7, the middle of the top edge.
CTransformTracker::HandlePoints CTransformTracker::RegionHandlePoints(int handle,
                                                                      const FDMRECT& r) {
  const int32_t midX = MiddleOf(r.left, r.right);
  const int32_t midY = MiddleOf(r.top, r.bottom);
  switch (handle) {
    case 0:
      return {{r.right, r.bottom}, {r.left, r.top}};
    case 1:
      return {{r.left, r.top}, {r.right, r.bottom}};
    case 2:
      return {{r.right, r.top}, {r.left, r.bottom}};
    case 3:
      return {{r.left, r.bottom}, {r.right, r.top}};
    case 4:
      return {{r.right, midY}, {r.left, midY}};
    case 5:
      return {{r.left, midY}, {r.right, midY}};
    case 6:
      return {{midX, r.bottom}, {midX, r.top}};
    default:
      return {{midX, r.top}, {midX, r.bottom}};
  }
}

FDMPOINT CTransformTracker::ReferencePoint() const {
  // The reference counts as not given when both coordinates are kNoReference; a point with just
  // one such coordinate is used as it stands.
  if (reference_.x != kNoReference || reference_.y != kNoReference) return reference_;
  CSelectionManager* selection = GetSelectionManager();
  return selection ? selection->GetSlotPickPoint(CSelectionManager::kCurrentSlot) : reference_;
}

FDMRECT CTransformTracker::SelectionRegion() const {
  CSelectionManager* selection = GetSelectionManager();
  return selection ? selection->GetSelectionRegion(CSelectionManager::kCurrentSlot) : FDMRECT{};
}

// The page matters when the marker is created. Later calls move the existing marker and leave its
// page alone.
void CTransformTracker::ShowMarker(int page, FDMPOINT point) {
  CModeOverlayManager* overlays = GetOverlayManager();
  if (!marker_) {
    marker_ = overlays->CreatePointOverlay(static_cast<int16_t>(page), point, 1,
                                           CPointMarkerOverlay::kCrossStyle);
    return;
  }
  overlays->SetPoint(marker_, point);
  overlays->RefreshOverlay(marker_);
}

void CTransformTracker::WarpCursor(FDMPOINT point, int cursor) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane || !pane->m_hWnd) return;
  POINT screen{pane->DocToClientX(point.x), pane->DocToClientY(point.y)};
  ClientToScreen(pane->m_hWnd, &screen);
  // ShowCursor keeps a display count, so this call and the one at the end must stay paired.
  // Pending painting is done before the pointer appears at its new place.
  ShowCursor(FALSE);
  pane->SetCursorShape(cursor);
  UpdateWindow(pane->m_hWnd);
  SetCursorPos(screen.x, screen.y);
  ShowCursor(TRUE);
}

bool CTransformTracker::PrepareCommand(std::unique_ptr<CFigureTransformCommand> command, UINT keys,
                                       int page) {
  CSelectionManager* selection = GetSelectionManager();
  if (!command || !selection) return false;
  command_ = std::move(command);
  RemoveOverlay(&preview_);
  // The handles are hidden and the flag cleared before the steps that can fail, so that after a
  // false return the cleanup knows there is something to restore.
  selection->HideFeedbackOverlays();
  displayCurrent_ = 0;
  // The order of these tests matters: the copy fills the working slot, the target is that slot's
  // selection, and the reference is prepared once the target is set.
  if (!selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot) ||
      !command_->SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot)) ||
      !command_->PrepareReference()) {
    return false;
  }
  preview_ = GetOverlayManager()->CreateCommandOverlay(command_.get(), static_cast<int16_t>(page),
                                                       nullptr, keys, kPreviewRules);
  return preview_ != nullptr;
}

void CTransformTracker::Move(UINT keys, int page, int32_t x, int32_t y) {
  try {
    if (AcceptPoint(keys, page, FDMPOINT{x, y})) {
      Update(keys, page, FDMPOINT{x, y});
    } else {
      Cancel(false);
    }
  } catch (...) {
    // Skips the cancel when the drag has already ended, for instance when Cancel itself threw
    // after setting the finished state.
    if (IsDragging()) Cancel(false);
    throw;
  }
}

void CTransformTracker::OnModifierKey(UINT key, UINT, bool down, int page, int32_t x, int32_t y) {
  switch (key) {
    case VK_SHIFT:
      // A key change is replayed as a mouse move at the same position with that key's flag, or 0
      // when it goes up.
      OnMouseMove(down ? kShiftKey : 0, page, x, y);
      break;
    case VK_CONTROL:
      OnMouseMove(down ? kCtrlKey : 0, page, x, y);
      break;
    case VK_MENU:
      OnAlt(down);
      break;
    default:
      break;
  }
}

int CTransformTracker::Begin(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  const FDMPOINT point{x, y};
  // Set before Prepare, so that a derived Prepare can replace it through SetLastPoint.
  last_ = point;
  try {
    if (!document || !Prepare(keys, page, point)) {
      Cancel(false);
      return 0;
    }
    // Remembered so that Cancel can tell whether another pane has become active since.
    beginPane_ = document->GetActiveViewPane();
    if (beginPane_) beginPane_->SetCursorShape(CursorForKeys(keys));
    document->SetMouseCapture(kCaptureFocusPane);
    SetTracking(true);
    SetTrackState(kDragging);
    SetStateShown(true);
    return 1;
  } catch (...) {
    Cancel(false);
    throw;
  }
}

void CTransformTracker::Update(UINT keys, int, FDMPOINT point) {
  // last_ advances only together with the preview, so it holds the point of the picture last
  // accepted, which is where Release normally applies the command.
  if (command_->Track(keys, point.x, point.y, constraint_) &&
      GetOverlayManager()->UpdateOverlayPreview(preview_)) {
    last_ = point;
    GetOverlayManager()->RefreshOverlay(preview_);
  }
}

int CTransformTracker::Apply(UINT keys, int, FDMPOINT point, TransformRunContext& context) {
  // Tracked once more because the keys or the point at the release can differ from those of the
  // last preview.
  command_->Track(keys, point.x, point.y, constraint_);
  command_->FinishRunContext(context);
  GetSelectionManager()->HideSelection();
  return command_->Run(&context, 1);
}

int CTransformTracker::Release(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  const FDMPOINT point{x, y};
  CSelectionManager* selection = GetSelectionManager();
  try {
    EraseExtra();
    RemoveOverlay(&preview_);
    RemoveOverlay(&marker_);
    ReleaseHeldCapture();
    SetTracking(false);
    TransformRunContext context;
    context.pageSet = document->GetPageSet();
    // Ctrl is bit 3 of the keys: 9 >> 3 is 1 and gives a copy, 1 >> 3 is 0 and gives none.
    context.copy = static_cast<int32_t>((keys >> 3) & 1);
    context.page = static_cast<int16_t>(page);
    // A release by the user applies the last previewed point, so the result matches the picture; a
    // point from the object model is taken exactly.
    const FDMPOINT at = (keys & kObjectModelPoint) ? point : last_;
    if (Apply(keys, page, at, context) == 1) {
      selection->CommitWorkingSelection(RecordsCentre(), 1);
    }
    if (!displayCurrent_) {
      selection->UpdateSelectionDisplay();
      displayCurrent_ = 1;
    }
    SetTrackState(kFinished);
    SetStateShown(false);
    DetachFromOwner(0);
    command_.reset();
    return 1;
  } catch (...) {
    if (GetTrackState() != kFinished) Cancel(false);
    throw;
  }
}

// A cancelled transform tells the host nothing: its owner hears OnDetach.
int CTransformTracker::Cancel(bool) {
  EraseExtra();
  RemoveOverlay(&preview_);
  RemoveOverlay(&marker_);
  SetTrackState(kFinished);
  CSelectionManager* selection = GetSelectionManager();
  if (selection) {
    CEditPane* active = GetDocument() ? GetDocument()->GetActiveViewPane() : nullptr;
    // With the starting pane still active, or none recorded, the handles are simply put back. In
    // another pane the old overlay is hidden first and the selection display updated.
    if (!beginPane_ || active == beginPane_) {
      selection->MoveHandleOverlays(1);
    } else {
      selection->HideSelectionOverlay();
      selection->UpdateSelectionDisplay();
    }
    displayCurrent_ = 1;
  }
  Finish();
  return 1;
}
