// The view's display modes: the layout display, the slide show's full
// screen, the reference-figure editing view, and dragging pages between the
// layout display's thumbnails.
#include <utility>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "view/LayoutDisplay.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "view/SlideShowPlayer.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/SystemInfo.h"

namespace {

// The guidance shown while a page is dragged.
constexpr int32_t kPageDragGuidance = 3;
constexpr int32_t kPageDragOperationGuidance = 64;
// FindLastNonEmptyPage's range of the ordinary pages.
constexpr int kOrdinaryPagesRange = 1;

}  // namespace

// Mode 0 goes back to the plain panes, and any other mode becomes the kind of the layout display.
// The display object outlives a return to mode 0, so the methods below test layoutSubMode_ as well
// as the pointer.
void CDravView::SetLayoutSubMode(int16_t mode) {
  if (mode == layoutSubMode_) return;
  // SetKind runs while layoutSubMode_ still holds the old mode, so code it calls back into sees
  // the mode being left.
  CreateLayoutDisplay()->SetKind(mode);
  layoutSubMode_ = mode;
  if (mode != 0) {
    displayState_ = kDisplayLayout;
    ProhibitOperation(kLayoutModeCode);
    return;
  }
  displayState_ = kDisplayPanes;
  RECT client{};
  // Without a window the rectangle stays empty and the panes are laid out for a size of 0 by 0.
  if (m_hWnd) GetClientRect(&client);
  RecalcPaneLayout(SIZE_RESTORED, client.right, client.bottom);
  AllowOperation(kLayoutModeCode);
}

// The display counts slots with the back pages first, while callers count from the first ordinary
// page. With 10 back pages slot 12 is page 2, and back-page slot 3 is page -7.
int CDravView::GetLayoutActivePage() const {
  CDravDoc* document = AttachedDocument();
  const CLayoutDisplay* display = layoutDisplay_.get();
  if (!document || !display || layoutSubMode_ == 0) return -1;
  const int slot = layoutSubMode_ == CLayoutDisplay::kNormalPages ? display->GetCurrentNormalPage()
                   : layoutSubMode_ == CLayoutDisplay::kBackPages ? display->GetCurrentBackPage()
                                                                  : display->GetPlanesPage();
  return slot - document->GetBackPageCount();
}

// Takes a page counted as GetLayoutActivePage returns it and turns it back into a slot: page 2
// with 10 back pages is slot 12. Nothing happens while no layout mode is on.
void CDravView::SetLayoutActivePage(int page) {
  CDravDoc* document = AttachedDocument();
  CLayoutDisplay* display = layoutDisplay_.get();
  if (!document || !display || layoutSubMode_ == 0) return;
  const int slot = page + document->GetBackPageCount();
  // In the planes mode the slot itself decides which kind of page is set; in the other modes the
  // mode alone does.
  const bool backPage =
      layoutSubMode_ == CLayoutDisplay::kBackPages ||
      (layoutSubMode_ == CLayoutDisplay::kPlanes && slot < kPlanesFirstNormalSlot);
  if (backPage) {
    display->SetCurrentBackPage(slot);
  } else {
    display->SetCurrentNormalPage(slot);
  }
  if (layoutSubMode_ == CLayoutDisplay::kPlanes) display->Refresh();
  // The document is told the slot, back pages included, not the page number the caller passed.
  document->FireChangePage(slot);
  display->PaintLabels();
}

// Unlike GetLayoutActivePage this also answers in mode 0, from the display's current normal page,
// once a display exists.
int CDravView::GetLayoutViewPage() const {
  CDravDoc* document = AttachedDocument();
  const CLayoutDisplay* display = layoutDisplay_.get();
  if (!document || !display) return -1;
  const int slot = layoutSubMode_ == CLayoutDisplay::kBackPages ? display->GetCurrentBackPage()
                   : layoutSubMode_ == CLayoutDisplay::kPlanes  ? display->GetPlanesPage()
                                                                : display->GetCurrentNormalPage();
  return slot - document->GetBackPageCount();
}

// Takes the mode as an argument and a slot rather than a page, so a page can be prepared for a
// mode that is not showing. It creates the display if there is none yet, and unlike
// SetLayoutActivePage it does not fire a page change.
void CDravView::SetLayoutViewPage(int16_t mode, int slot) {
  CDravDoc* document = AttachedDocument();
  CLayoutDisplay* display = document ? CreateLayoutDisplay() : nullptr;
  if (!display) return;
  if (mode == CLayoutDisplay::kBackPages ||
      (mode == CLayoutDisplay::kPlanes && slot < kPlanesFirstNormalSlot)) {
    display->SetCurrentBackPage(slot);
  } else {
    display->SetCurrentNormalPage(slot);
  }
  if (mode == CLayoutDisplay::kPlanes) display->Refresh();
  display->PaintLabels();
}

// The column count stays readable after the layout mode has ended, because the display is kept; -1
// means that none was ever created.
int CDravView::GetXItem() const { return layoutDisplay_ ? layoutDisplay_->GetColumns() : -1; }

void CDravView::SetXItem(int columns) {
  if (!layoutDisplay_ || layoutSubMode_ == 0) return;
  layoutDisplay_->SetColumns(columns);
  layoutDisplay_->Refresh();
}

// The last page has a value in the normal-pages mode alone; the other modes answer -1, and the
// setter ignores them.
int CDravView::GetViewLastPage() const {
  CDravDoc* document = AttachedDocument();
  if (!document || !layoutDisplay_ || layoutSubMode_ != CLayoutDisplay::kNormalPages) return -1;
  return layoutDisplay_->GetLastPage() - document->GetBackPageCount();
}

void CDravView::SetViewLastPage(int page) {
  CDravDoc* document = AttachedDocument();
  if (!document || !layoutDisplay_ || layoutSubMode_ != CLayoutDisplay::kNormalPages) return;
  layoutDisplay_->SetLastPage(page + document->GetBackPageCount());
}

// Without a display the border counts as shown, and asking does not create one. The setter does
// create one, since the flag is kept there.
bool CDravView::GetDisplayPaperBorder() const {
  return !layoutDisplay_ || layoutDisplay_->GetDisplayFlag() != 0;
}

void CDravView::SetDisplayPaperBorder(bool on) {
  if (CLayoutDisplay* display = CreateLayoutDisplay()) display->SetDisplayFlag(on ? 1 : 0);
}

// Returns true when the pane's page has become the chosen one. A hidden pane, no layout mode, or
// the page that is already active gives false and changes nothing.
bool CDravView::SelectOverviewPane(CEditPane* pane) {
  CDravDoc* document = AttachedDocument();
  CLayoutDisplay* display = layoutDisplay_.get();
  if (!document || !display || layoutSubMode_ == 0 || !pane || !pane->m_hWnd ||
      !::IsWindowVisible(pane->m_hWnd)) {
    return false;
  }
  const int page = pane->GetCurrentPage();
  // GetLayoutActivePage has taken the back pages off, so they are added again to compare slot with
  // slot.
  if (page == GetLayoutActivePage() + document->GetBackPageCount()) return false;
  if (CSelectionManager* selection = document->GetSelectionManager()) selection->HideSelection();
  display->Highlight(pane, CLayoutDisplay::kActiveHighlight);
  // Reference-figure editing still on from before the layout display came
  // up ends once the user turns to an ordinary page: the document would
  // otherwise stay in reference-figure editing with its special pane gone
  // from sight. It ends after the display has taken the thumbnail, so that
  // the display keeps the page the user chose.
  if (referenceView_) SwitchReferenceView(false, 0);
  // In the planes mode turning to another thumbnail fires no page change.
  if (layoutSubMode_ != CLayoutDisplay::kPlanes) {
    document->FireChangePage(page);
  }
  return true;
}

// Returns 1 when the view was switched and 0 when nothing changed. Switching on works from the
// plain panes display alone; switching off also works after a layout mode has come up in between.
// What was saved on the way in (the embedded controls' word and the active pane) is put back on
// the way out.
int CDravView::SwitchReferenceView(bool on, int figure) {
  CDravDoc* document = AttachedDocument();
  if (!document) return 0;
  if (on) {
    if (referenceView_ || displayState_ != kDisplayPanes) return 0;
    CEditPane* special = nullptr;
    // An earlier figure-stepping pane is used again. A new one is created before any state
    // changes, so that a failure leaves the view as it was.
    if (paneLists_[kLayoutFigureStepping].IsEmpty()) {
      special = CreatePane(CEditPane::kKindFigureStepping);
      if (!special) return 0;
    } else {
      special = static_cast<CEditPane*>(paneLists_[kLayoutFigureStepping].GetHead());
    }
    referenceView_ = true;
    displayState_ = kDisplayReference;
    // The word is saved before the next step sets it to 0; leaving restores it from here.
    embeddedBeforeReference_ = GetEmbeddedControlsWord();
    UpdateEmbeddedControls(this, 0);
    // Has to be read before the layout and the active pane change below.
    paneBeforeReference_ = GetActivePane();
    for (POSITION p = GetFirstPanePosition(); p;) GetNextPane(p)->ShowWindow(SW_HIDE);
    // The undo manager keeps the changes of this layout in its second list.
    SetLayout(kLayoutFigureStepping);
    if (special->m_hWnd) {
      RECT client{};
      GetClientRect(&client);
      ::MoveWindow(special->m_hWnd, 0, 0, client.right, client.bottom, TRUE);
      special->ShowWindow(SW_SHOW);
    }
    SetActivePane(special);
    SetReferenceEditFlag(1);
    document->SetReferenceEditMode(1);
    ProhibitOperation(kReferenceViewCode);
    special->SetReferenceFigureNumber(static_cast<int16_t>(figure));
    return 1;
  }
  // Leaving twice ends here, so that the operation codes and the document's edit mode are not
  // touched a second time.
  if (!referenceView_) return 0;
  if (CSelectionManager* selection = document->GetSelectionManager()) selection->HideSelection();
  // The special pane is hidden whichever layout is shown: a layout mode set
  // during the reference-figure view has put the thumbnails in its place.
  for (POSITION p = paneLists_[kLayoutFigureStepping].GetHeadPosition(); p;) {
    static_cast<CEditPane*>(paneLists_[kLayoutFigureStepping].GetNext(p))->ShowWindow(SW_HIDE);
  }
  referenceView_ = false;
  CEditPane* before = std::exchange(paneBeforeReference_, nullptr);
  // The pane may have been destroyed in the meantime. GetPaneIndex only compares pointers, so a
  // stale one can be looked up without being followed.
  if (before && GetPaneIndex(before) < 0) before = nullptr;
  if (layoutSubMode_ != 0) {
    // The layout display stays; its companion becomes the pane that was
    // active before the reference-figure view, and it shows its
    // thumbnails and makes its chosen one the active pane again.
    displayState_ = kDisplayLayout;
    SetLayout(kLayoutDisplay);
    layoutDisplay_->ReplaceCompanionPane(before);
    layoutDisplay_->Refresh();
    RearrangePanes();
  } else {
    displayState_ = kDisplayPanes;
    SetLayout(kLayoutNormal);
    for (POSITION p = GetFirstPanePosition(); p;) GetNextPane(p)->ShowWindow(SW_SHOW);
    RearrangePanes();
    // With no earlier pane left the active pane is not set here.
    if (before) SetActivePane(before);
  }
  SetReferenceEditFlag(0);
  document->SetReferenceEditMode(0);
  AllowOperation(kReferenceViewCode);
  AllowOperation(kReferenceLeaveCode);
  // A saved word of 0 needs no step, because entering had already set the controls to 0.
  if (embeddedBeforeReference_) UpdateEmbeddedControls(this, embeddedBeforeReference_);
  return 1;
}

// Returns -1 outside the reference-figure view, even when the figure-stepping pane still exists
// from an earlier visit.
int CDravView::GetReferenceFigure() const {
  if (!referenceView_ || paneLists_[kLayoutFigureStepping].IsEmpty()) return -1;
  return static_cast<const CEditPane*>(paneLists_[kLayoutFigureStepping].GetHead())
      ->GetReferenceFigureNumber();
}

void CDravView::SetReferenceFigure(int figure) {
  if (!referenceView_ || paneLists_[kLayoutFigureStepping].IsEmpty()) return;
  static_cast<CEditPane*>(paneLists_[kLayoutFigureStepping].GetHead())->GoToReferenceFigure(figure);
}

// Without a slide pane window displayMode_ falls back to 0. Otherwise SetDisplayMode would take
// the show as still running and return early when asked to start it again.
void CDravView::ResizeSlideShowToFullScreen() {
  CEditPane* pane = slidePlayer_ ? slidePlayer_->GetSlidePane() : nullptr;
  if (!pane || !pane->m_hWnd) {
    displayMode_ = 0;
    return;
  }
  // The rectangle ends one pixel past the primary screen on the right and at the bottom: a 1920 by
  // 1080 screen gives 1921 by 1081.
  slidePlayer_->Resize(
      RECT{0, 0, GetSystemMetrics(SM_CXSCREEN) + 1, GetSystemMetrics(SM_CYSCREEN) + 1});
}

// Starts a drag from a thumbnail of the layout display; a current mouse mode that does not allow
// page replacement refuses it. The guidance and the cursor are remembered in pageDrag_ for
// CancelPageDrag to put back.
bool CDravView::BeginPageDrag(CEditPane* pane) {
  CDravDoc* document = AttachedDocument();
  if (!document || displayState_ != kDisplayLayout || !pane || !pane->IsLayoutPane()) return false;
  CMouseMode* mode = document->GetCurrentMode();
  if (mode && !mode->AllowsPageReplacement()) return false;
  pageDrag_.source = pane;
  // Both values are read before the drag's own guidance is fired, so that the earlier ones can be
  // fired again at the end.
  pageDrag_.guidance = document->EventState().guidance;
  pageDrag_.operationGuidance = document->EventState().operationGuidance;
  document->FireGuidance(kPageDragGuidance);
  document->FireOperationGuidance(kPageDragOperationGuidance);
  dragState_ = true;
  pageDrag_.cursor = ::SetCursor(document->GetApp()->GetCursorAt(kPageDragCursor));
  // With the mouse captured, the button's release reaches the view even when it happens outside
  // its window.
  if (m_hWnd) ::SetCapture(m_hWnd);
  return true;
}

// Ends a drag without moving a page; EndPageDrag uses it for its cleanup too. A call without a
// drag does nothing.
void CDravView::CancelPageDrag() {
  if (!pageDrag_.source) return;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at once
  // and a nested call must find no drag.
  pageDrag_.source = nullptr;
  dragState_ = false;
  ::SetCursor(std::exchange(pageDrag_.cursor, nullptr));
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (CDravDoc* document = AttachedDocument()) {
    document->FireGuidance(pageDrag_.guidance);
    document->FireOperationGuidance(pageDrag_.operationGuidance);
  }
}

// Returns true when the message belonged to a page drag and has been dealt with. A left press
// starts one, a left release drops the page, and a right press gives up.
bool CDravView::RoutePageDrag(UINT message, WPARAM keys, POINT client) {
  POINT screen = client;
  if (m_hWnd) ::ClientToScreen(m_hWnd, &screen);
  CEditPane* pane = FindPaneAtScreenPoint(&screen);
  switch (message) {
    case WM_LBUTTONDOWN:
      return !IsPageDragging() && pane && BeginPageDrag(pane);
    case WM_LBUTTONUP:
      if (!IsPageDragging()) return false;
      // The pane is null when the release is over none; EndPageDrag then only cleans up. The Ctrl
      // key counts as it is at the release, not at the press.
      EndPageDrag(pane, (keys & MK_CONTROL) != 0);
      return true;
    case WM_RBUTTONDOWN:
      if (!IsPageDragging()) return false;
      CancelPageDrag();
      return true;
    default:
      return false;
  }
}

int CDravView::EndPageDrag(CEditPane* target, bool copy) {
  CEditPane* source = pageDrag_.source;
  // The source is taken out first because this call clears it. Cursor, capture and guidance are
  // back to normal before the host may be asked a question.
  CancelPageDrag();
  CDravDoc* document = AttachedDocument();
  if (!document || !source || !target || !target->IsLayoutPane()) return 0;
  const int backPages = document->GetBackPageCount();
  const int from = source->GetCurrentPage() - backPages;
  const int to = target->GetCurrentPage() - backPages;
  // Copying a page onto itself is let through; the test for equal pages below applies to moves
  // alone.
  if (copy) {
    // Copying pushes the last page out: while ordinary page 99 holds
    // figures the host is asked first.
    if (document->FindLastNonEmptyPage(kOrdinaryPagesRange) == backPages + kLastOrdinaryPage &&
        document->FireInquire(kCopyPastLastPageQuestion, kCopyQuestionButtons,
                              kCopyQuestionInitial) != kCopyQuestionYes) {
      return 0;
    }
    return document->CopyPages(CDravDoc::kPageGroup, to, CDravDoc::kPageGroup, from, from, 1, 1, 1);
  }
  if (from == to) return 0;
  // A forward move names the page after the target, a backward one the target itself: page 2
  // dropped on 5 gives 6, page 5 dropped on 2 gives 2.
  const int destination = from < to ? to + 1 : to;
  return document->MovePages(CDravDoc::kPageGroup, destination, CDravDoc::kPageGroup, from, from,
                             0);
}
