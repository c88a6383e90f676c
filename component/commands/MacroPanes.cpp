// The pane helpers of the numbered macro commands: choosing a pane by its
// number and showing a page at a point in the target pane.
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "commands/MacroCommandSet.h"
#include "bwpre/MacroCommandObjects.h"

namespace {

constexpr int kFirstPaneNumber = 1;
constexpr int kLastPaneNumber = 4;
constexpr int32_t kErrSteppingPane = 0x2020C06;
constexpr int32_t kErrNoSuchPane = 0x2020C05;
constexpr int32_t kErrNoPaneToShow = 0x20209B9;
constexpr int32_t kErrNoSpecialPageView = 0x2020C11;
constexpr int kNoSlot = -1;
// The placements 449 takes: 1 the point at the pane's top-left, 2 at its
// centre.
constexpr int16_t kFirstPlacementArgument = 1;
constexpr int16_t kLastPlacementArgument = 2;

}  // namespace

void CMacroCommandSet::SelectPaneByNumber(int n) const {
  if (n < kFirstPaneNumber || n > kLastPaneNumber) Raise(kErrBadArgument);
  CEditPane* target = RequireTargetPane();
  if (target->GetType() == CEditPane::kKindFigureStepping) Raise(kErrSteppingPane);
  CDravView* view = target->GetBoundView();
  if (!view) Raise(kErrNoTarget);
  if (n > view->GetPaneCount()) Raise(kErrNoSuchPane);
  CEditPane* pane = view->GetPaneAtIndex(n - 1);
  if (pane == target) return;
  // The pane takes the focus and becomes the one the commands work on.
  view->ChangeActiveWindow(n);
  view->SetActivePane(pane);
}

// 3: argument 0, the pane number, is required.
void CMacroCommandSet::ActivatePaneByNumber() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  SelectPaneByNumber(args_->GetShort(0));
}

void CMacroCommandSet::ShowPageAndPoint(int slot, int32_t x, int32_t y, int placement,
                                        int useCurrentPage, int mode) const {
  if (slot == kNoSlot) return;
  if (slot == document_->GetSpecialPageIndex()) {
    CDravView* view = document_->GetSpecialPageView();
    if (!view) Raise(kErrNoSpecialPageView);
    // The special page's view sits in a frame window two levels up.
    HWND parent = view->m_hWnd ? GetParent(view->m_hWnd) : nullptr;
    HWND frame = parent ? GetParent(parent) : nullptr;
    if (frame) {
      SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    return;
  }
  CEditPane* pane = GetTargetPane();
  if (!pane) Raise(kErrNoPaneToShow);
  if (useCurrentPage == 1) slot = pane->GetCurrentPage();
  // The page shown no longer follows the other panes' scrolling.
  if (CDravView* view = pane->GetBoundView()) {
    view->SetJointV(false);
    view->SetJointH(false);
  }
  if (mode == kShowKeepCorner && document_->GetApp()->Settings().pageJumpMode != 0) {
    mode = kShowPageOrigin;
  }
  if (mode == kShowKeepCorner) {
    const RECT visible = pane->GetVisibleRect();
    x = visible.left;
    y = visible.top;
  } else if (mode == kShowPageOrigin) {
    pane->ComputePageOrigin(&x, &y, 0, 1);
  }
  pane->ShowPoint(slot, x, y, placement, pane->GetZoom());
  if (AutoRedrawOn()) {
    pane->InvalidateAll();
    pane->UpdateAll();
  }
}

// 539: the page after the target pane's, while one of its kind follows.
void CMacroCommandSet::ShowNextPage() {
  const int slot = RequireTargetPane()->GetCurrentPage();
  if (slot < LastSlotOfKind(slot)) ShowPageAndPoint(slot + 1, 0, 0, 0, 0, kShowKeepCorner);
}

// 582: the page before the target pane's, while one of its kind precedes.
void CMacroCommandSet::ShowPreviousPage() {
  const int slot = RequireTargetPane()->GetCurrentPage();
  if (FirstSlotOfKind(slot) < slot) ShowPageAndPoint(slot - 1, 0, 0, 0, 0, kShowKeepCorner);
}

// 449: argument 0 the page (the pane's own when omitted), 1 the point (the
// page's default position when omitted), 2 the placement (the point at the
// top-left corner when omitted).
void CMacroCommandSet::ShowPageAtPoint() {
  int mode = kShowPageOrigin;
  FDMPOINT point{};
  if (!args_->IsMissing(1)) {
    if (!ReadPointArgument(1, &point)) Raise(kErrBadArgument);
    mode = kShowGivenPoint;
  }
  int16_t placement = kFirstPlacementArgument;
  if (!args_->IsMissing(2) &&
      !args_->GetShortInRange(2, &placement, kFirstPlacementArgument, kLastPlacementArgument)) {
    Raise(kErrBadArgument);
  }
  const bool ownPage = args_->IsMissing(0) != 0;
  const int slot = ownPage ? 0 : ParsePageArgument(args_->GetString(0));
  ShowPageAndPoint(slot, point.x, point.y, placement - kFirstPlacementArgument, ownPage ? 1 : 0,
                   mode);
}
