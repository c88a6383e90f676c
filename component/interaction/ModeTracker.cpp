#include "ModeTracker.h"

#include "AutoBackup.h"
#include "DravDoc.h"
#include "DravView.h"
#include "EditPane.h"
#include "win/Input.h"

CModeTracker::CModeTracker(CDravDoc* document, CMouseMode* owner)
    : CMouseMode(document), owner_(owner) {
  ProhibitAutoBackup();
}

CModeTracker::~CModeTracker() {
  stateShown_ = false;
  ReleaseHeldCapture();
  SetTracking(false);
  ReleaseAutoBackup();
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
  ScreenToClient(pane->m_hWnd, &cursor);
  *page = pane->GetCurrentPage();
  *point = FDMPOINT{pane->ClientToDocX(cursor.x), pane->ClientToDocY(cursor.y)};
  return true;
}
