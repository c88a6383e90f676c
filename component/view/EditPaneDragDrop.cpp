// The pane as a drop target: the view's drop target hands the pane the
// data, key state and screen point; the document's drop handler judges and
// performs the drop, the pane converts the point and chooses the effect.
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "interaction/DropTargetHelper.h"
#include "view/EditPane.h"
#include "com/DragDrop.h"
#include "win/Input.h"
#include "interaction/MouseMode.h"

POINT CEditPane::DropPoint(POINT screen, int* inside) {
  POINT p = screen;
  ScreenToClient(m_hWnd, &p);
  *inside = TrackCursor(&p);
  return p;
}

DWORD CEditPane::DropEffect(bool acceptable, DWORD keyState) const {
  if (!acceptable) return DROPEFFECT_NONE;
  const bool control = (keyState & MK_CONTROL) != 0;
  if (control && (keyState & MK_SHIFT) && dropLink_) return DROPEFFECT_LINK;
  return control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DWORD CEditPane::DragEnter(IDataObject* data, DWORD keyState, POINT screen) {
  int inside = 0;
  const POINT p = DropPoint(screen, &inside);
  CDropTargetHelper* helper = GetDocument()->GetDropHandler();
  if (!helper) return DROPEFFECT_NONE;
  dropLink_ = helper->AllowsLink(data);
  return DropEffect(helper->DragEnter(data, this, state_.currentPage, p), keyState);
}

DWORD CEditPane::DragOver(DWORD keyState, POINT screen) {
  int inside = 0;
  POINT p = DropPoint(screen, &inside);
  CDropTargetHelper* helper = GetDocument()->GetDropHandler();
  if (!helper) return DROPEFFECT_NONE;
  const bool hiddenThumbnail =
      GetViewControl()->GetLayout() == CDravView::kLayoutDisplay && !IsWindowVisible(m_hWnd);
  if (!hiddenThumbnail) FollowSnapMark(&p);
  return DropEffect(helper->DragOver(this, state_.currentPage, p, state_.visible), keyState);
}

DWORD CEditPane::Drop(IDataObject* data, DWORD keyState, POINT screen) {
  int inside = 0;
  POINT p = DropPoint(screen, &inside);
  CDravDoc* document = GetDocument();
  if (CMouseMode* mode = document->GetCurrentMode()) SnapPoint(&p, mode, 0, 0);
  // Without the link flag Ctrl+Shift asks for no link: the drop is a copy.
  if (!dropLink_ && (keyState & MK_CONTROL) && (keyState & MK_SHIFT)) keyState = MK_CONTROL;
  CDropTargetHelper* helper = document->GetDropHandler();
  const bool accepted = helper && helper->Drop(data, this, keyState, p, state_.visible);
  CDravView* view = GetViewControl();
  if (view->GetLayout() == CDravView::kLayoutDisplay) view->SelectOverviewPane(this);
  return DropEffect(accepted, keyState);
}

void CEditPane::DragLeave() {
  if (CDropTargetHelper* helper = GetDocument()->GetDropHandler()) helper->DragLeave();
}
