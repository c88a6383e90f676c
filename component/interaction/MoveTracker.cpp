/*
 * Drags the selection by feeding pointer positions to a transform command whose preview follows
 * the pointer. Prepare sets up the command and its reference point, Update keeps the preview on
 * the page under the pointer, and Apply runs the command and shifts the saved centre. AcceptPoint
 * turns a point outside the view into a drag out of the window. MakeCommand lets a variant supply
 * its own command, which must be a CDragTransformCommand because Apply casts to that type.
 */
#include "interaction/MoveTracker.h"

#include "edit/DragSourceCommand.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "win/Windows.h"

namespace {

// The view's notice to the owner while the selection is dragged out.
constexpr int kDragOutRunning = 1;
constexpr int kDragOutEnded = 0;

}  // namespace

std::unique_ptr<CDragTransformCommand> CMoveTracker::MakeCommand() {
  return std::make_unique<CDragTransformCommand>(GetDocument());
}

std::unique_ptr<CDragTransformCommand> CReferenceMoveTracker::MakeCommand() {
  DragTransformParams params;
  params.copy = options_.remain;
  params.multipleMode = options_.optionA;
  params.copyCount = options_.optionB;
  return std::make_unique<CDragTransformCommand>(GetDocument(), params);
}

bool CMoveTracker::Prepare(UINT keys, int page, FDMPOINT point) {
  const FDMPOINT reference = ReferencePoint();
  if (!PrepareCommand(MakeCommand(), keys, page)) return false;
  WarpCursor(point, kMoveCursor);
  SetConstraint(0);
  CFigureTransformCommand* command = GetCommand();
  command->SetReferencePoint(reference);
  // The first tracked point sets the starting offset: the reference point itself gives none, while
  // the press point counts its distance from the reference at once.
  const FDMPOINT first = TracksPressPoint() ? point : reference;
  command->Track(0, first.x, first.y, 0);
  page_ = static_cast<int16_t>(page);
  return true;
}

void CMoveTracker::Update(UINT keys, int page, FDMPOINT point) {
  // The preview overlay belongs to one page, so it is moved only when the pointer crosses to
  // another, before the base class updates it there.
  if (page != page_) {
    GetOverlayManager()->SetOverlayPage(GetPreview(), static_cast<int16_t>(page));
    page_ = static_cast<int16_t>(page);
  }
  CTransformTracker::Update(keys, page, point);
}

int CMoveTracker::Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context) {
  CDravDoc* document = GetDocument();
  // Returns before the base class applies anything, so the figures and the saved centre stay as
  // they were.
  if (!document->IsPointInWorkArea(point)) return 0;
  context.page = static_cast<int16_t>(document->GetCurrentPageNumber());
  const int applied = CTransformTracker::Apply(keys, page, point, context);
  if (applied == 1) {
    CSelectionManager* selection = GetSelectionManager();
    const FDMPOINT offset = static_cast<CDragTransformCommand*>(GetCommand())->GetOffset();
    const FDMPOINT centre = selection->GetSavedCentre();
    // With a saved centre of (100, 100) and an offset of (30, -10) the new centre is (130, 90).
    // Any result of the base class other than 1 leaves it alone.
    selection->SetSavedCentre(FDMPOINT{centre.x + offset.x, centre.y + offset.y});
  }
  return applied;
}

bool CMoveTracker::AcceptPoint(UINT, int, FDMPOINT point) {
  CDravView* view = GetDocument()->GetActiveView();
  CEditPane* focus = view ? view->GetFocusPane() : nullptr;
  // Without both windows there is nothing to measure against, so the point is accepted as an
  // ordinary move.
  if (!view || !view->m_hWnd || !focus || !focus->m_hWnd) return true;
  RECT client{};
  GetClientRect(view->m_hWnd, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  // The view's corners are brought into the focus pane's client coordinates first, because that
  // pane's conversion to document coordinates is used below. The left and top edges count as
  // inside, the right and bottom edges as outside.
  MapWindowPoints(view->m_hWnd, focus->m_hWnd, corners, 2);
  const bool inside =
      point.x >= focus->ClientToDocX(corners[0].x) && point.x < focus->ClientToDocX(corners[1].x) &&
      point.y >= focus->ClientToDocY(corners[0].y) && point.y < focus->ClientToDocY(corners[1].y);
  if (inside) return true;
  DragOut();
  return false;
}

void CMoveTracker::DragOut() {
  RemovePreview();
  CMouseMode* owner = GetOwner();
  if (owner) owner->ReservedNotify(kDragOutRunning);
  // The destructor sends the end notice on every way out of the function, so the owner is not left
  // in the running state.
  struct EndNotice {
    CMouseMode* owner;
    ~EndNotice() {
      if (owner) owner->ReservedNotify(kDragOutEnded);
    }
  } end{owner};
  if (CEditPane* pane = GetDocument()->GetActiveViewPane(); pane && pane->m_hWnd) {
    KillTimer(pane->m_hWnd, kPointerRepeatTimer);
  }
  CDragSourceCommand command(GetDocument());
  int effect = 0;
  GetSelectionManager()->DragSelection(command, &effect);
}

void CMoveTracker::OnTimer(int id) {
  if (id != kDragTimer) return;
  int page = 0;
  FDMPOINT cursor{};
  const UINT keys = GetKeyState(VK_CONTROL) < 0 ? kCtrlKey : 0;
  OnMouseMove(keys, page, cursor.x, cursor.y);
}
