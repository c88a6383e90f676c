/*
 * Runs the shared start, tracking and teardown of a drag that a tracker follows for its owner. The
 * backup hold and the tracking state are each kept in a flag and changed only through a setter
 * that ignores a repeated value, so Finish and the destructor can both tear down without undoing
 * anything twice. Helpers locate the cursor in a pane and narrow the working selection to one
 * figure.
 */
#include "interaction/ModeTracker.h"

#include <vector>

#include "files/AutoBackup.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "interaction/SelectionManager.h"
#include "win/Input.h"

CModeTracker::CModeTracker(CDravDoc* document, CMouseMode* owner)
    : CMouseMode(document), owner_(owner) {
  // Matches backupHeld_, which starts true, so the first HoldAutoBackup(false) releases exactly
  // this hold.
  ProhibitAutoBackup();
}

CModeTracker::~CModeTracker() {
  stateShown_ = false;
  ReleaseHeldCapture();
  SetTracking(false);
  HoldAutoBackup(false);
}

void CModeTracker::HoldAutoBackup(bool hold) {
  if (hold == backupHeld_) return;
  backupHeld_ = hold;
  if (hold) {
    ProhibitAutoBackup();
  } else {
    ReleaseAutoBackup();
  }
}

void CModeTracker::SetTracking(bool on) {
  if (on == tracking_) return;
  tracking_ = on;
  if (CDravDoc* document = GetDocument()) {
    document->LoadViewAccelerators(on ? kGestureAccelerators : kOrdinaryAccelerators);
  }
}

void CModeTracker::ReleaseHeldCapture() {
  CDravDoc* document = GetDocument();
  if (document && document->GetMouseCapture()) document->ReleaseMouseCapture();
}

void CModeTracker::Finish() {
  stateShown_ = false;
  ReleaseHeldCapture();
  SetTracking(false);
  // Comes last, so the owner hears of the end only after capture and accelerators are back to
  // normal.
  DetachFromOwner(0);
}

void CModeTracker::DetachFromOwner(int value) {
  if (owner_) owner_->OnDetach(value);
}

void CModeTracker::FireGuidancePair(LONG guidance, LONG operationGuidance) {
  if (CDravDoc* document = GetDocument()) {
    document->FireGuidance(guidance);
    document->FireOperationGuidance(operationGuidance);
  }
}

bool CModeTracker::CursorDocumentPoint(int* page, FDMPOINT* point) const {
  CDravDoc* document = GetDocument();
  CDravView* view = document ? document->GetActiveView() : nullptr;
  POINT cursor{};
  if (!view || !GetCursorPos(&cursor)) return false;
  CEditPane* pane = view->FindPaneAtScreenXY(cursor.x, cursor.y);
  if (!pane || !pane->m_hWnd) return false;
  // Converts in place, so it must follow the pane lookup, which needs screen coordinates.
  ScreenToClient(pane->m_hWnd, &cursor);
  *page = pane->GetCurrentPage();
  *point = FDMPOINT{pane->ClientToDocX(cursor.x), pane->ClientToDocY(cursor.y)};
  return true;
}

bool CModeTracker::TakeWorkingSelectionOf(int number) {
  CSelectionManager* selection = GetSelectionManager();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (!selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot)) {
    return false;
  }
  // The numbers are gathered first, because removing figures during the walk would disturb the
  // index k.
  std::vector<int> others;
  const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  for (int k = 0; working && k < working->GetCount(); ++k) {
    const int figure = working->GetItemAt(k)->GetNumber();
    if (figure != number) others.push_back(figure);
  }
  for (int figure : others) selection->RemoveFigure(CSelectionManager::kWorkingSlot, figure);
  return selection->GetSelectionCount(CSelectionManager::kWorkingSlot) > 0;
}
