/*
 * Passes OLE drag events on to the edit panes of a view, keeping the state of one drag between the
 * calls. The enter call decides whether the data is acceptable, and the later calls rely on that
 * decision instead of judging the data again. Client points become screen points before a pane
 * sees them. A leave or a drop clears the state, so nothing carries over to the next drag.
 */
#include "shell/ViewDropTarget.h"

#include "shell/DravControlApp.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "zidu/OleDataObject.h"

CEditPane* CViewDropTarget::PaneAt(POINT client, POINT* screen) const {
  *screen = client;
  ClientToScreen(view_->m_hWnd, screen);
  // The lookup gets a copy through its pointer, so the screen point handed back to the caller
  // stays as converted.
  POINT inside = *screen;
  CEditPane* pane = view_->FindPaneAtScreenPoint(&inside);
  if (pane && view_->GetDisplayState() == CDravView::kDisplayLayout &&
      !IsWindowVisible(pane->m_hWnd)) {
    return nullptr;
  }
  return pane;
}

void CViewDropTarget::Reset() {
  pane_ = nullptr;
  entered_ = false;
  accepted_ = false;
  last_ = POINT{};
  keyState_ = 0;
  effect_ = DROPEFFECT_NONE;
}

DROPEFFECT CViewDropTarget::OnDragEnter(HWND, COleDataObject* data, DWORD keyState, POINT point) {
  Reset();
  if (!data || view_->IsFrameUIActive() || view_->IsCommandProhibited(kDropOperationCode)) {
    return DROPEFFECT_NONE;
  }
  CDravControlApp& app = TheDravApp();
  accepted_ = app.ChoosePasteFormat(*data, false) != 0 || app.ChooseTextPasteFormat(*data) != 0;
  // Set even when no pane lies under the cursor, so a later move onto a pane can still enter it.
  entered_ = true;
  POINT screen{};
  pane_ = PaneAt(point, &screen);
  if (pane_ && accepted_) effect_ = pane_->DragEnter(data->GetIDataObject(FALSE), keyState, screen);
  last_ = point;
  keyState_ = keyState;
  return effect_;
}

DROPEFFECT CViewDropTarget::OnDragOver(HWND, COleDataObject* data, DWORD keyState, POINT point) {
  if (!entered_ || !accepted_) return DROPEFFECT_NONE;
  if (point.x == last_.x && point.y == last_.y) return effect_;
  POINT screen{};
  CEditPane* pane = PaneAt(point, &screen);
  if (pane != pane_) {
    if (pane_) pane_->DragLeave();
    pane_ = pane;
    if (pane_ && data) pane_->DragEnter(data->GetIDataObject(FALSE), keyState, screen);
  }
  // This answer replaces whatever the enter call returned for a newly entered pane.
  effect_ = pane_ ? pane_->DragOver(keyState, screen) : DROPEFFECT_NONE;
  last_ = point;
  keyState_ = keyState;
  return effect_;
}

void CViewDropTarget::OnDragLeave(HWND) {
  if (entered_ && pane_) pane_->DragLeave();
  Reset();
}

BOOL CViewDropTarget::OnDrop(HWND, COleDataObject* data, DROPEFFECT, POINT point) {
  const bool accepted = entered_ && accepted_;
  entered_ = false;
  POINT screen{};
  CEditPane* pane = PaneAt(point, &screen);
  BOOL dropped = FALSE;
  if (accepted && pane && data) {
    // A drop brings no key state of its own, so the one kept from the last handled enter or move
    // is used.
    dropped = pane->Drop(data->GetIDataObject(FALSE), keyState_, screen) != DROPEFFECT_NONE;
  }
  Reset();
  return dropped;
}
