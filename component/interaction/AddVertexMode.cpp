/*
 * Turns a click on a selected figure into a stored new vertex and, while the button stays down,
 * into a drag of it. BeginMode narrows the selection to figures whose points can be edited. Pick
 * puts the figure under the cursor into the working slot and Insert takes it from there, so Pick
 * has to run first. Once a tracker exists, input goes to it through Forward, which ends the mode
 * when the tracker is done. Finish asks for the change of mode once, while End clears the guidance
 * and the window lock.
 */
#include "interaction/AddVertexMode.h"

#include "bwfdm/FdmStore.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "files/AutoBackup.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/VertexTracker.h"
#include "interaction/items/SelectionItem.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"

namespace {

constexpr LPARAM kNotifyInserted = 0;
constexpr LPARAM kNotifyNone = 1;
constexpr int kPointEditingFeedback = 2;
constexpr shared::DocumentErrorCode kNoVertexError = 0x2020BC2;

// The item of the figure or child path that the pick hit.
CSelectionItem* HitPath(CSelectionItem* item) {
  while (item && item->FirstChild()) item = item->FirstChild();
  return item;
}

}  // namespace

CAddVertexMode::CAddVertexMode(CDravDoc* document) : CMouseMode(document) {}

CAddVertexMode::~CAddVertexMode() {
  StopHoldTimer();
  tracker_.reset();
}

BOOL CAddVertexMode::BeginMode() {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  const int feedback = selection->GetFeedbackState();
  // The old state was read first because a start that fails has to put it back.
  selection->SetFeedbackState(kPointEditingFeedback);
  selection->ExpandSelectionItems(CSelectionManager::kCurrentSlot, 0);
  selection->HideSelectionOverlay();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  const bool copied =
      selection->GetSelection(CSelectionManager::kCurrentSlot) &&
      selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot);
  if (!copied || selection->KeepPointEditableFigures(CSelectionManager::kWorkingSlot) <= 0) {
    // The mode does not start: the selection is shown as it was.
    selection->SetFeedbackState(feedback);
    selection->ShowSelectionOverlay();
    Finish(false);
    ThrowDocumentError(kNoVertexError);
  }
  selection->CommitWorkingSelection(1, 1);
  selection->ClearPointSelections(CSelectionManager::kCurrentSlot);
  selection->ShowSelectionOverlay();
  document->FireCurrentWindowLock(true, true);
  if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(kCursor);
  return 1;
}

void CAddVertexMode::ShowGuidance() { GetDocument()->FireGuidance(kGuidance); }

// Each call with an active pane replaces the content of the working slot, even when the answer is
// then false.
bool CAddVertexMode::Pick(int page, int32_t x, int32_t y) {
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return false;
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (!selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, FDMPOINT{x, y},
                           kPickCode, 1, 0)) {
    return false;
  }
  return selection->IsFirstFigureOf(CSelectionManager::kCurrentSlot,
                                    CSelectionManager::kWorkingSlot, 1) != 0;
}

int CAddVertexMode::Click(int page, int32_t x, int32_t y) {
  // One mode makes one attempt: state_ moves on before Insert runs, so a second press or key
  // before the timer fires does nothing.
  if (state_ != kWaiting || ended_) return 0;
  if (!Pick(page, x, y)) {
    MessageBeep(0);
    return 0;
  }
  state_ = kInserted;
  try {
    inserted_ = Insert(page, FDMPOINT{x, y});
  } catch (...) {
    // A figure at its point limit raises its own error; the mode ends.
    Finish(true);
    throw;
  }
  if (inserted_ != 1) {
    // inserted_ is not 1 here, so the view renews the mode while the host hears that no vertex
    // went in.
    Finish(true);
    ThrowDocumentError(kNoVertexError);
  }
  StopHoldTimer();
  CDravView* view = GetDocument()->GetActiveView();
  if (view && view->m_hWnd) {
    // The window is remembered because the active view may be another one when the timer is
    // stopped.
    timerWindow_ = view->m_hWnd;
    SetTimer(timerWindow_, kHoldTimer, kHoldMilliseconds, nullptr);
  }
  return 1;
}

// Edits a loaded figure object first and stores its record only at the end. Failures up to the
// rebuild therefore return or throw before an undo group is opened or RewriteFigure is called.
int CAddVertexMode::Insert(int page, FDMPOINT point) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  CSelectionItem* item = working ? working->GetItemAt(0) : nullptr;
  if (!item) return 0;
  const int number = item->GetNumber();
  std::unique_ptr<CFigureObject> figure =
      document->LoadFigureObject(&working->GetPageSet(), page, number, FDM_PART_RECORD);
  if (!figure) return 0;
  // The vertex goes in before the hit segment's end: that point is the
  // item's selected one while the figure inserts, the new vertex after.
  CSelectionItem* path = HitPath(item);
  const int16_t segmentEnd = static_cast<int16_t>(path->GetHitValue());
  path->ClearRanges();
  path->TogglePoint(segmentEnd);
  // Taken before the insertion changes the figure; it becomes the pick point of the current slot,
  // while the vertex itself is inserted from the raw click.
  FDMPOINT vertex = point;
  figure->GetNearestPoint(&vertex, point);
  if (!figure->InsertVertex(point, item)) return 0;
  if (const shared::DocumentErrorCode error = figure->RebuildAfterEdit()) {
    ThrowDocumentError(error);
  }
  // No figure here refuses a point change once its vertex is in, and the
  // document's range object is made only where a command needs it, so the
  // insertion asks neither before it is stored.
  path->ClearRanges();
  // The same index now names another point. With a hit on the segment from point 2 to point 3 the
  // index is 3; the new vertex takes 3 and the old end moves to 4.
  path->TogglePoint(segmentEnd);

  CUndoManager* undo = GetUndoManager();
  ProhibitAutoBackup();
  int done = 0;
  bool open = false;
  try {
    undo->BeginGroup(kUndoCategory, nullptr);
    open = true;
    done = document->RewriteFigure(&document->GetPageSet(), page, number, figure->GetRecord());
    // From here the group is closed by the branches below. Clearing the flag first keeps the
    // handler from aborting a group that has already ended, for example when the selection update
    // throws.
    open = false;
    if (done) {
      undo->EndGroup();
      document->SetModified();
      selection->HideSelectionOverlay();
      selection->CommitWorkingSelection(1, 1);
      selection->SetSlotPickPoint(CSelectionManager::kCurrentSlot, vertex);
      selection->ShowSelectionOverlay();
    } else {
      undo->AbortGroup();
    }
  } catch (...) {
    if (open) undo->AbortGroup();
    ReleaseAutoBackup();
    throw;
  }
  ReleaseAutoBackup();
  return done;
}

// Runs one tracker call and destroys the tracker only after the call returns. OnDetach merely sets
// trackerDone_, since ending the mode there could delete the tracker in the middle of its own
// method. An exception ends the mode as well and is passed on.
template <typename Call>
int CAddVertexMode::Forward(Call call) {
  int answer = 0;
  try {
    answer = call(*tracker_);
  } catch (...) {
    Finish(true);
    throw;
  }
  if (trackerDone_) Finish(true);
  return answer;
}

void CAddVertexMode::OnDetach(int) { trackerDone_ = true; }

// The button is still down: the tracker drags the new vertex from here.
void CAddVertexMode::OnTimer(int id) {
  // KillTimer leaves a WM_TIMER message that is already queued, so a tick may arrive after the
  // button went up; the cleared timerWindow_ turns it away.
  if (id != kHoldTimer || !timerWindow_ || tracker_ || ended_) return;
  StopHoldTimer();
  tracker_ = std::make_unique<CVertexTracker>(GetDocument(), this);
  tracker_->Start();
  Forward([&](CVertexTracker& t) {
    t.OnTimer(kHoldTimer);
    return 1;
  });
}

void CAddVertexMode::StopHoldTimer() {
  // A null window means that no timer runs, so the destructor, Finish and End can call this
  // without asking.
  if (!timerWindow_) return;
  KillTimer(timerWindow_, kHoldTimer);
  timerWindow_ = nullptr;
}

// The first end asks the view to renew the mode and tells the host whether
// a vertex went in.
void CAddVertexMode::Finish(bool inserted) {
  // Timer and tracker go on every call, even a late one; the command and the notification below
  // are sent once.
  StopHoldTimer();
  tracker_.reset();
  if (ended_) return;
  ended_ = true;
  GetDocument()->PostViewCommand(
      static_cast<uint16_t>(inserted ? kRenewCommand : kPreviousModeCommand));
  // The argument picks the view command, but inserted_ picks what the host hears. A right click
  // after the insertion but before the timer fires passes false and still reports a vertex.
  NotifyHostUnlessInternal(inserted_ == 1 ? kNotifyInserted : kNotifyNone);
}

int CAddVertexMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) return Forward([&](CVertexTracker& t) { return t.OnMouseMove(keys, page, x, y); });
  const bool over = Pick(page, x, y);
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    pane->SetCursorShape(over ? kFigureCursor : kCursor);
  }
  return 0;
}

int CAddVertexMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) {
    return Forward([&](CVertexTracker& t) { return t.OnLButtonDown(keys, page, x, y); });
  }
  return Click(page, x, y);
}

int CAddVertexMode::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) return Forward([&](CVertexTracker& t) { return t.OnSpaceKey(keys, page, x, y); });
  return Click(page, x, y);
}

int CAddVertexMode::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) {
    Forward([&](CVertexTracker& t) { return t.OnEnterKey(keys, page, x, y); });
  }
  return Click(page, x, y);
}

// A release before the timer keeps the vertex where it was clicked.
int CAddVertexMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) return Forward([&](CVertexTracker& t) { return t.OnLButtonUp(keys, page, x, y); });
  if (state_ == kInserted) Finish(true);
  return 0;
}

int CAddVertexMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) {
    return Forward([&](CVertexTracker& t) { return t.OnRButtonDown(keys, page, x, y); });
  }
  GetDocument()->EventState().swallowShortcutMenu = 1;
  Finish(false);
  return 1;
}

int CAddVertexMode::OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) return Forward([&](CVertexTracker& t) { return t.OnEscapeKey(keys, page, x, y); });
  Finish(false);
  return 1;
}

int CAddVertexMode::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) {
    return Forward([&](CVertexTracker& t) { return t.OnBackspaceKey(keys, page, x, y); });
  }
  Finish(false);
  return 1;
}

int CAddVertexMode::OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) return Forward([&](CVertexTracker& t) { return t.OnRButtonUp(keys, page, x, y); });
  return 0;
}

int CAddVertexMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) {
    return Forward([&](CVertexTracker& t) { return t.OnLButtonDblClk(keys, page, x, y); });
  }
  return 0;
}

int CAddVertexMode::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  if (tracker_) {
    return Forward([&](CVertexTracker& t) { return t.OnKeyDown(key, repeat, flags, page, x, y); });
  }
  return 0;
}

int CAddVertexMode::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  if (tracker_) {
    return Forward([&](CVertexTracker& t) { return t.OnKeyUp(key, repeat, flags, page, x, y); });
  }
  return 0;
}

void CAddVertexMode::End() {
  StopHoldTimer();
  // The tracker is ended while it still exists, then destroyed. Unlike Finish, this posts no
  // command to the view.
  if (tracker_) tracker_->End();
  tracker_.reset();
  CDravDoc* document = GetDocument();
  document->FireGuidance(kNoGuidance);
  document->FireCurrentWindowLock(false, true);
}

int CAddVertexMode::AllowsPageChange() { return tracker_ ? tracker_->AllowsPageChange() : 1; }

int CAddVertexMode::GetState() {
  // While a tracker runs, its state counts; otherwise the answer depends on whether the current
  // slot holds a selection.
  if (tracker_) return tracker_->GetState();
  return GetSelectionManager()->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0
             ? kStateDraggingOther
             : kStateIdle;
}

int CAddVertexMode::ReservedQuery() { return tracker_ ? tracker_->ReservedQuery() : 1; }

int CAddVertexMode::ReportsRawPoint() { return tracker_ ? tracker_->ReportsRawPoint() : 0; }

int CAddVertexMode::WantsAltKey() { return tracker_ ? tracker_->WantsAltKey() : 0; }
