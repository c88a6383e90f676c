/*
 * Passes the select mode's mouse, key and timer events to at most one running tracker, and starts
 * one when a press hits a handle. Each CHandleHandler subclass supplies a handle list, the
 * feedback state in which its handles respond and a tracker for the handle hit; FindHandle,
 * OnMouseMove and Press do the shared work. StartTracker makes this handler the owner's captured
 * handler, and events then go through Forward to the tracker. OnDetach gives the capture back and
 * marks the tracker finished without destroying it.
 */
#include "interaction/SelectEditHandler.h"

#include "interaction/CentreMarkTracker.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/HandleOverlays.h"
#include "interaction/ParamHandleTracker.h"
#include "interaction/ResizeTracker.h"
#include "interaction/RotateTracker.h"
#include "interaction/SelectEditMode.h"
#include "interaction/SelectionManager.h"
#include "interaction/ShearTracker.h"
#include "shared/DocumentError.h"

namespace {

constexpr int kSelectionTransformState = 1;
constexpr int kNoHandleCursor = 0;

}  // namespace

CSelectEditHandler::CSelectEditHandler(CDravDoc* document, CSelectEditMode* owner, int variant)
    : CMouseMode(document), owner_(owner), variant_(variant) {}

CSelectEditHandler::~CSelectEditHandler() = default;

// Replaces a tracker that is still held, and a null argument just ends the old one. Start runs
// while the new tracker is still a local, so if it throws, the tracker is destroyed and neither
// tracker_ nor the capture is set.
void CSelectEditHandler::StartTracker(std::unique_ptr<CModeTracker> tracker) {
  if (tracker_) EndTracker();
  if (!tracker) return;
  tracker->Start();
  tracker_ = std::move(tracker);
  owner_->SetCapturedHandler(this);
  // Cleared last, so a finished mark left by the previous tracker does not apply to the new one.
  trackerFinished_ = 0;
}

void CSelectEditHandler::EndTracker() {
  tracker_.reset();
  // The tracker may have put up its own guidance in Start, so the owner shows the mode's guidance
  // again once it is gone.
  owner_->ShowGuidance();
}

// tracker_ is left alive because a tracker can detach in the middle of its own method, as
// CRubberBandTracker::Release does, and still use itself afterwards. The capture is cleared only
// if this handler holds it, so another handler's capture survives.
void CSelectEditHandler::OnDetach(int) {
  trackerFinished_ = 1;
  if (owner_->GetCapturedHandler() == this) owner_->SetCapturedHandler(nullptr);
}

void CSelectEditHandler::SetIdle(int32_t idle) { owner_->SetIdle(idle); }

// Throws instead of returning null, so callers can use the pane without a check.
CEditPane* CSelectEditHandler::RequireActivePane() const {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) ThrowDocumentError(kErrNotConnected);
  return pane;
}

int CSelectEditHandler::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnMouseMove(keys, page, x, y); });
}

int CSelectEditHandler::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnLButtonDown(keys, page, x, y); });
}

int CSelectEditHandler::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  // Without a tracker the release changed nothing here, so the pick state is not refreshed either.
  if (!tracker_) return 0;
  const int result = Forward([&](CModeTracker& t) { return t.OnLButtonUp(keys, page, x, y); });
  // The palette follows the selection the release left.
  GetSelectionManager()->RefreshPickState();
  return result;
}

int CSelectEditHandler::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnRButtonDown(keys, page, x, y); });
}

int CSelectEditHandler::OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnRButtonUp(keys, page, x, y); });
}

int CSelectEditHandler::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnLButtonDblClk(keys, page, x, y); });
}

int CSelectEditHandler::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnEnterKey(keys, page, x, y); });
}

int CSelectEditHandler::OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnEscapeKey(keys, page, x, y); });
}

int CSelectEditHandler::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnSpaceKey(keys, page, x, y); });
}

int CSelectEditHandler::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return Forward([&](CModeTracker& t) { return t.OnBackspaceKey(keys, page, x, y); });
}

int CSelectEditHandler::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                  int32_t y) {
  if (!tracker_) return 0;
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    // The cursor is chosen before the key is forwarded, while the tracker is known to exist. Ctrl
    // is the one key reported; any other is passed as 0. kNoCursor leaves the pane's cursor alone,
    // and without a pane the key is still forwarded.
    const int cursor = tracker_->CursorForKeys(key == VK_CONTROL ? kCtrlKey : 0);
    if (cursor != CModeTracker::kNoCursor) pane->SetCursorShape(cursor);
  }
  return Forward([&](CModeTracker& t) { return t.OnKeyDown(key, repeat, flags, page, x, y); });
}

int CSelectEditHandler::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  if (!tracker_) return 0;
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    // Passes 0 whichever key was released, so the tracker's cursor for no modifier returns.
    const int cursor = tracker_->CursorForKeys(0);
    if (cursor != CModeTracker::kNoCursor) pane->SetCursorShape(cursor);
  }
  return Forward([&](CModeTracker& t) { return t.OnKeyUp(key, repeat, flags, page, x, y); });
}

void CSelectEditHandler::End() {
  Forward([](CModeTracker& t) {
    t.End();
    return 0;
  });
}

// With no drag running, a page change is allowed.
int CSelectEditHandler::AllowsPageChange() { return tracker_ ? tracker_->AllowsPageChange() : 1; }

// Without a tracker the answer depends on whether anything is selected, by the same rule
// CRubberBandTracker uses when it is not dragging.
int CSelectEditHandler::GetState() {
  if (tracker_) return tracker_->GetState();
  CSelectionManager* selection = GetSelectionManager();
  return selection && selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0
             ? kStateDraggingOther
             : kStateIdle;
}

// These four ask the running tracker; the values after the colons are the idle answers, 1 for
// ReservedQuery and 0 for the others.
int CSelectEditHandler::ReservedQuery() { return tracker_ ? tracker_->ReservedQuery() : 1; }
int CSelectEditHandler::ReportsRawPoint() { return tracker_ ? tracker_->ReportsRawPoint() : 0; }
int CSelectEditHandler::AllowsOutsidePage() { return tracker_ ? tracker_->AllowsOutsidePage() : 0; }
int CSelectEditHandler::WantsAltKey() { return tracker_ ? tracker_->WantsAltKey() : 0; }

void CSelectEditHandler::OnTimer(int id) {
  Forward([id](CModeTracker& t) {
    t.OnTimer(id);
    return 0;
  });
}

// Returns the index stored in the handle hit, or -1. The pane may be null, which OnMouseMove
// relies on. The feedback state must match the handler's own, so its handles do not respond while
// the selection shows another set, and an empty selection has none to hit.
int CHandleHandler::FindHandle(CEditPane* pane, int32_t x, int32_t y) const {
  CSelectionManager* selection = GetSelectionManager();
  if (!pane || !pane->GetHandleLists()) return -1;
  if (selection->GetFeedbackState() != spec_.feedbackState) return -1;
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) <= 0) return -1;
  const HandleItem* item = pane->GetHandleLists()->HitTestHandles(spec_.list, FDMPOINT{x, y});
  return item ? item->index : -1;
}

int CHandleHandler::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  if (GetTracker()) return CSelectEditHandler::OnMouseMove(keys, page, x, y);
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  const int index = FindHandle(pane, x, y);
  if (index < 0) return 0;
  // A non-negative index implies that the pane exists, as FindHandle returns -1 for a null one.
  pane->SetCursorShape(CursorFor(index));
  // The result is 0 with or without a hit, so this call is what tells the owner that a handle was
  // found.
  GetOwner()->SetStopRouting();
  return 0;
}

// Starts the tracker for the handle hit and then gives it the same event, so one press both
// creates the tracker and begins its drag. slot names a CMouseMode method, and the call through it
// is virtual, so the tracker's own override runs. StartTracker must come first because Forward
// works on the tracker it stores. A press needs an active pane and throws without one, whereas
// hovering just finds nothing.
int CHandleHandler::Press(UINT keys, int page, int32_t x, int32_t y,
                          int (CMouseMode::*slot)(UINT, int, int32_t, int32_t)) {
  CEditPane* pane = RequireActivePane();
  const int index = FindHandle(pane, x, y);
  if (index < 0) return 0;
  StartTracker(MakeTracker(index));
  return Forward([&](CModeTracker& t) { return (t.*slot)(keys, page, x, y); });
}

int CHandleHandler::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // A further press belongs to the running tracker and is not tested against the handles again.
  if (GetTracker()) return CSelectEditHandler::OnLButtonDown(keys, page, x, y);
  return Press(keys, page, x, y, &CMouseMode::OnLButtonDown);
}

// Enter over a handle works like a left press: the first starts the tracker, later ones go to it.
int CHandleHandler::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (GetTracker()) return CSelectEditHandler::OnEnterKey(keys, page, x, y);
  return Press(keys, page, x, y, &CMouseMode::OnEnterKey);
}

int CHandleHandler::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  if (GetTracker()) return CSelectEditHandler::OnSpaceKey(keys, page, x, y);
  return Press(keys, page, x, y, &CMouseMode::OnSpaceKey);
}

CCentreMarkHandler::CCentreMarkHandler(CDravDoc* document, CSelectEditMode* owner)
    : CHandleHandler(document, owner, Spec{CHandleOverlay::kCentreList, kSelectionTransformState}) {
}

// The index is ignored, since the centre tracker needs no handle number.
std::unique_ptr<CModeTracker> CCentreMarkHandler::MakeTracker(int) {
  return std::make_unique<CCentreMarkTracker>(GetDocument(), this);
}

CResizeHandleHandler::CResizeHandleHandler(CDravDoc* document, CSelectEditMode* owner)
    : CHandleHandler(document, owner,
                     Spec{CHandleOverlay::kResizeList, CSelectionManager::kWholeFigureState}) {}

// The cursor numbers are kept with the tracker, so the handle numbering has one home.
int CResizeHandleHandler::CursorFor(int index) const { return CResizeTracker::HandleCursor(index); }

std::unique_ptr<CModeTracker> CResizeHandleHandler::MakeTracker(int index) {
  return std::make_unique<CResizeTracker>(GetDocument(), this, index);
}

CRotateHandleHandler::CRotateHandleHandler(CDravDoc* document, CSelectEditMode* owner)
    : CHandleHandler(document, owner,
                     Spec{CHandleOverlay::kRotationList, kSelectionTransformState}) {}

int CRotateHandleHandler::CursorFor(int index) const {
  return index >= 0 && index < kHandleCount ? kCursor : kNoHandleCursor;
}

std::unique_ptr<CModeTracker> CRotateHandleHandler::MakeTracker(int index) {
  return std::make_unique<CRotateTracker>(GetDocument(), this, index);
}

CShearHandleHandler::CShearHandleHandler(CDravDoc* document, CSelectEditMode* owner)
    : CHandleHandler(document, owner, Spec{CHandleOverlay::kShearList, kSelectionTransformState}) {}

// The range is checked before the table is read: index 1 gives 10, index 2 gives 9 and index 4
// gives kNoHandleCursor.
int CShearHandleHandler::CursorFor(int index) const {
  static constexpr int kCursors[] = {10, 10, 9, 9};
  return index >= 0 && index < 4 ? kCursors[index] : kNoHandleCursor;
}

std::unique_ptr<CModeTracker> CShearHandleHandler::MakeTracker(int index) {
  return std::make_unique<CShearTracker>(GetDocument(), this, index);
}

CParamHandleHandler::CParamHandleHandler(CDravDoc* document, CSelectEditMode* owner)
    : CHandleHandler(document, owner,
                     Spec{CHandleOverlay::kParameterList, CSelectionManager::kWholeFigureState}) {}

// The index from the hit test is passed on so the tracker knows which parameter handle is being
// dragged.
std::unique_ptr<CModeTracker> CParamHandleHandler::MakeTracker(int index) {
  return std::make_unique<CParamHandleTracker>(GetDocument(), this, index);
}
