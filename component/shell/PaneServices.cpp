/*
 * Carries document-wide requests to the panes of the document's views, and answers questions about
 * the active view and pane. Most requests go through two walkers, one over views and one over all
 * their panes, with a small action for each stop. Calls that concern one page first test each
 * pane, either by its current page or by the shared target rules on a snapshot of the pane's
 * state. Where views in the display layout must be rearranged, that is done for all views before
 * the panes are touched. Queries without an active view return a neutral value such as null, 0 or
 * -1, or fall back to another view or page.
 */
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "figures/FigureObject.h"
#include "view/LayoutDisplay.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "view/PaneTargets.h"
#include "win/Input.h"

namespace {

// Pending layout steps are finished this many at a time.
constexpr int kPaneServicesLayoutStep = 100;
// The pane kinds that edit a pair of pages recorded by the page tab bar.
constexpr int16_t kPaneServicesFirstTabPageKind = 1;
constexpr int16_t kPaneServicesSecondTabPageKind = 2;

// Views of other classes fail the cast and are skipped. The position has already moved on when
// visit runs.
template <typename Visit>
void ForEachDocumentView(const CDravDoc& document, Visit visit) {
  for (POSITION v = document.GetFirstViewPosition(); v;) {
    if (auto* view = dynamic_cast<CDravView*>(document.GetNextView(v))) visit(view);
  }
}

template <typename Visit>
void ForEachDocumentPane(const CDravDoc& document, Visit visit) {
  ForEachDocumentView(document, [&](CDravView* view) {
    for (POSITION p = view->GetFirstPanePosition(); p;) visit(view, view->GetNextPane(p));
  });
}

// Copies what the rules PaneReachedForPage and PaneDrawsFigure need, so they work on plain values
// instead of the pane.
PaneTargetState TargetStateOf(const CEditPane& pane) {
  PaneTargetState state;
  state.currentPage = pane.GetCurrentPage();
  state.backEditMode = pane.GetBackEditMode();
  state.backEditFlag = pane.GetBackEditFlag();
  state.trackedPage = pane.GetTrackedPage();
  state.viewBackMask = pane.GetViewBackPages();
  return state;
}

void RearrangeLayoutDisplay(CDravView* view) {
  if (view->GetLayout() == CDravView::kLayoutDisplay) view->RearrangePanes();
}

}  // namespace

void CDravDoc::RedrawAllPanes() {
  ForEachDocumentPane(*this, [](CDravView*, CEditPane* pane) { pane->InvalidateAll(); });
}

namespace {

// Sets a pane switch that changes the pane's children in every pane of
// each view, lays the view's panes out again for its client size and shows
// each pane's page from its top-left corner (redrawn when asked).
template <typename SetSwitch>
void RelayoutWithSwitch(const CDravDoc& document, SetSwitch set, bool redraw) {
  ForEachDocumentView(document, [&](CDravView* view) {
    // The switch is set in all panes before the layout is computed, since the new layout has to
    // account for the changed children of each one.
    for (POSITION p = view->GetFirstPanePosition(); p;) set(view->GetNextPane(p));
    // A view without a window keeps this empty rectangle and is laid out for size 0 x 0.
    RECT client{};
    if (view->m_hWnd) ::GetClientRect(view->m_hWnd, &client);
    view->RecalcPaneLayout(0, client.right, client.bottom);
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      CEditPane* pane = view->GetNextPane(p);
      int32_t x = 0;
      int32_t y = 0;
      pane->ComputePageOrigin(&x, &y, 0, 1);
      pane->ShowPoint(pane->GetCurrentPage(), x, y, 0, pane->GetZoom());
      if (redraw) pane->InvalidateAll();
    }
  });
}

}  // namespace

void CDravDoc::SetDisplayRuler(bool on) {
  if (app_->IsDisplayLocked()) return;
  RelayoutWithSwitch(
      *this, [on](CEditPane* pane) { pane->SetDisplayScale(on); }, true);
}

void CDravDoc::SetDisplayScrollBar(bool on) {
  if (app_->IsDisplayLocked()) return;
  RelayoutWithSwitch(
      *this,
      [on](CEditPane* pane) {
        // Only the first scroll bar word changes; the second is passed back with its present
        // value.
        pane->SetScrollBarWords(on ? 1 : 0, pane->GetDisplayState().scrollBarsSecond);
      },
      false);
}

void CDravDoc::RedrawPanesOfPage(int page) {
  ForEachDocumentPane(*this, [page](CDravView*, CEditPane* pane) {
    // Only the current page counts here. InvalidatePanesOfPage uses the wider target state, which
    // includes the tracked page and the back pages in view.
    if (pane->GetCurrentPage() == page) pane->InvalidateAll();
  });
}

void CDravDoc::InvalidateAllPanes(const FDMRECT& rect) {
  // With automatic redraw off, the rectangle is dropped and not kept for later.
  if (app_->GetAutoRedraw() == 0) return;
  ForEachDocumentPane(*this, [&rect](CDravView*, CEditPane* pane) {
    pane->InvalidateDocRect(rect.left, rect.top, rect.right, rect.bottom);
  });
}

void CDravDoc::InvalidatePanesOfPage(int page, const FDMRECT& rect) {
  if (app_->GetAutoRedraw() == 0) return;
  const int lastBackPage = GetLastBackPageIndex();
  ForEachDocumentPane(*this, [&](CDravView*, CEditPane* pane) {
    if (PaneReachedForPage(TargetStateOf(*pane), page, lastBackPage)) {
      pane->InvalidateDocRect(rect.left, rect.top, rect.right, rect.bottom);
    }
  });
}

// Unlike the two invalidating calls above, this one does not depend on the automatic redraw
// setting.
void CDravDoc::UpdatePaneRectsOfPage(int page, const FDMRECT& rect) {
  const int lastBackPage = GetLastBackPageIndex();
  ForEachDocumentPane(*this, [&](CDravView*, CEditPane* pane) {
    if (PaneReachedForPage(TargetStateOf(*pane), page, lastBackPage)) {
      pane->UpdatePageRect(page, rect);
    }
  });
}

void CDravDoc::UpdateAllPaneWindows() {
  ForEachDocumentPane(*this, [](CDravView*, CEditPane* pane) {
    // UpdateWindow paints the invalid area at once and needs a window handle.
    if (pane->m_hWnd) pane->UpdateWindow();
  });
}

void CDravDoc::UpdateAllPanes() {
  ForEachDocumentPane(*this, [](CDravView*, CEditPane* pane) { pane->UpdateAll(); });
}

void CDravDoc::ResetAllPanes() {
  ForEachDocumentView(*this, RearrangeLayoutDisplay);
  ForEachDocumentPane(*this, [](CDravView*, CEditPane* pane) { pane->ResetDisplayState(0); });
}

void CDravDoc::RefreshPanesAfterLoad(int resetKind) {
  ForEachDocumentView(*this, RearrangeLayoutDisplay);
  // Panes are painted at once only in host notify mode with screen updating on; otherwise the
  // invalidated area waits for the next paint message.
  const bool updateAtOnce = IsHostNotifyMode() != 0 && app_->Settings().updating != 0;
  ForEachDocumentPane(*this, [&](CDravView* view, CEditPane* pane) {
    if (!pane->m_hWnd) return;
    pane->ResetDisplayState(resetKind);
    pane->InvalidateAll();
    view->RecalcScrollControls();
    if (updateAtOnce) pane->UpdateWindow();
  });
}

void CDravDoc::RefreshPanePlanes() {
  ForEachDocumentView(*this, RearrangeLayoutDisplay);
  ForEachDocumentPane(*this, [this](CDravView*, CEditPane* pane) {
    if (!pane->m_hWnd) return;
    const PagePlaneSettings* settings = GetPageObject(pane->GetCurrentPage());
    // Without per-page settings, or for a page that has none, the pane keeps its current planes
    // and is only redrawn.
    if (HasPerPagePlaneSettings() && settings) {
      pane->ApplyPagePlaneSettings(settings->inputPlanes, settings->viewPlanes,
                                   settings->selectPlanes, settings->backPages);
    }
    pane->InvalidateAll();
  });
}

void CDravDoc::SetPageRegist(int32_t on) {
  // Any non-zero value becomes 1, so the comparison below and the three stored copies work with 0
  // and 1 only.
  on = on ? 1 : 0;
  // Both document copies must already match before the call is skipped; if one differs, all copies
  // are written again and the panes refreshed.
  if (memberState_.pageRegist == on && perPagePlaneSettings_ == on) return;
  memberState_.pageRegist = on;
  perPagePlaneSettings_ = static_cast<uint16_t>(on);
  app_->MutableSettings().pageRegistration = on;
  RefreshPanePlanes();
}

const PagePlaneSettings* CDravDoc::GetPageObject(int page) const {
  // The special page is tested first because its settings lie outside the vector. Other pages
  // count from 1, so page 1 is element 0, and with 2 elements page 3 gives null.
  if (page == GetSpecialPageIndex()) return &extraPlaneSettings_;
  if (page < 1 || static_cast<size_t>(page) > planeSettings_.size()) return nullptr;
  return &planeSettings_[static_cast<size_t>(page - 1)];
}

void CDravDoc::RelayoutAllViews() {
  ForEachDocumentView(*this, [](CDravView* view) {
    if (!view->m_hWnd) return;
    // Repeats in batches until no step is pending, so the panes are rearranged on a finished
    // layout. The slide show finishes its steps too but is not rearranged.
    while (view->FinishPendingLayoutSteps(kPaneServicesLayoutStep) > 0) {
    }
    if (view->GetLayout() != CDravView::kLayoutSlideShow) view->RearrangePanes();
  });
}

void CDravDoc::RefreshPageTabs() {
  ForEachDocumentView(*this, [](CDravView* view) {
    if (view->GetLayout() != CDravView::kLayoutDisplay) return;
    if (CLayoutDisplay* display = view->GetLayoutDisplay()) display->Refresh();
  });
}

int CDravDoc::SetDraftMode(int32_t value) {
  // Only 0 and 1 are accepted; another value leaves the stored mode unchanged.
  if (value != 0 && value != 1) return 0;
  inputState_.draftMode = static_cast<uint16_t>(value);
  return 1;
}

int CDravDoc::ApplyDraftMode(int32_t value) {
  // SetDraftMode does the range check, so a refused value reaches no pane.
  if (!SetDraftMode(value)) return 0;
  ForEachDocumentPane(*this, [value](CDravView*, CEditPane* pane) {
    pane->SetDrawQuality(static_cast<int16_t>(value));
    pane->InvalidateAll();
  });
  return 1;
}

int CDravDoc::ClassifyPage(int page) const {
  // The leading colons choose the free function; without them the name would find this
  // one-argument member.
  return static_cast<int>(
      ::ClassifyPage(page, GetBackPageCount(), GetPageSlotCount(), GetSpecialPageIndex()));
}

void CDravDoc::DrawFigureInPanes(int page, CFigureObject* figure) {
  if (!figure) return;
  // The class depends only on the page, so it is worked out once for all panes.
  const auto pageClass = static_cast<PageClass>(ClassifyPage(page));
  const uint8_t* record = figure->GetRecord();
  ForEachDocumentPane(*this, [&](CDravView*, CEditPane* pane) {
    // DrawRecordsNow takes an array of record pointers; the address of the single pointer serves
    // as an array of one.
    if (PaneDrawsFigure(TargetStateOf(*pane), page, pageClass)) pane->DrawRecordsNow(&record, 1, 0);
  });
}

CEditPane* CDravDoc::GetActiveViewPane() const {
  CDravView* view = GetActiveView();
  return view ? view->GetActivePane() : nullptr;
}

bool CDravDoc::GetActivePaneSelectPlanes(uint16_t* mask) const {
  CEditPane* pane = GetActiveViewPane();
  // On failure the caller's mask is left untouched, so the result must be checked before the mask
  // is used. The input plane query below works the same way.
  if (!pane || !mask) return false;
  *mask = pane->GetSelectPlanes();
  return true;
}

bool CDravDoc::GetActivePaneInputPlanes(uint16_t* mask) const {
  CEditPane* pane = GetActiveViewPane();
  if (!pane || !mask) return false;
  *mask = pane->GetInputPlaneMask();
  return true;
}

CDravView* CDravDoc::GetAnyView() const {
  CDravView* first = nullptr;
  bool printingViewAttached = false;
  ForEachDocumentView(*this, [&](CDravView* view) {
    if (!first) first = view;
    // The printing view is only compared by address and is returned only if it is still among the
    // document's views. After it come the active view and then the first view found.
    if (view == printingView_) printingViewAttached = true;
  });
  if (printingViewAttached) return printingView_;
  if (CDravView* view = GetActiveView()) return view;
  return first;
}

int CDravDoc::GetCurrentPageNumber() const {
  CDravView* view = GetActiveView();
  return view ? view->GetCurrentPage() : GetFirstPageIndex();
}

int CDravDoc::GetEditedPageOfActivePane() const {
  CEditPane* pane = GetActiveViewPane();
  if (!pane) return -1;
  const int16_t kind = pane->GetType();
  if (kind != kPaneServicesFirstTabPageKind && kind != kPaneServicesSecondTabPageKind) {
    return pane->GetCurrentPage();
  }
  // The active view cannot be null here, because the pane was obtained through it.
  const CLayoutDisplay* display = GetActiveView()->GetLayoutDisplay();
  if (!display) return -1;
  // A pane of kind 1 takes the page from the display's normal page and one of kind 2 from its back
  // page, not from the pane itself.
  return kind == kPaneServicesFirstTabPageKind ? display->GetCurrentNormalPage()
                                               : display->GetCurrentBackPage();
}

// While the current mode tracks, the cursor's position counts rather than
// the last position the view saw.
void CDravDoc::GetMouseDocPoint(POINT* point) const {
  *point = POINT{0, 0};
  CDravView* view = GetAnyView();
  if (!view) return;
  CEditPane* pane = view->GetActivePane();
  if (mode_ && mode_->GetState() == CMouseMode::kStateTracking && pane && pane->m_hWnd) {
    // The cursor position passes from screen to client to document coordinates, in that order, and
    // needs the window of the active pane.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(pane->m_hWnd, &cursor);
    pane->ClientToDocPoint(&cursor);
    *point = cursor;
    return;
  }
  view->GetMouseDocPoint(point);
}

CEditPane* CDravDoc::GetPaneAtPoint(POINT screenPoint) const {
  CDravView* view = GetActiveView();
  return view ? view->FindPaneAtScreenPoint(&screenPoint) : nullptr;
}

CEditPane* CDravDoc::GetPaneAtIndex(int index) const {
  CDravView* view = GetActiveView();
  return view ? view->GetPaneAtIndex(index) : nullptr;
}

int32_t CDravDoc::GetActiveViewState() const {
  CDravView* view = GetActiveView();
  return view ? view->GetEmbeddedControlsWord() : 0;
}

HACCEL CDravDoc::LoadViewAccelerators(UINT id) {
  CDravView* view = GetActiveView();
  return view ? view->LoadAccelerators(id) : nullptr;
}

int CDravDoc::SetMouseCapture(int flag) {
  CDravView* view = GetActiveView();
  if (!view) return 0;
  view->CapturePane(flag);
  return 1;
}

int CDravDoc::ReleaseMouseCapture() {
  if (!GetActiveView()) return 0;
  // Windows keeps the mouse capture per thread, so this releases whichever window of the thread
  // holds it; the active view only serves as a condition.
  ReleaseCapture();
  return 1;
}

HWND CDravDoc::GetMouseCapture() const { return GetActiveView() ? GetCapture() : nullptr; }

bool CDravDoc::IsScreenUpdating() const { return app_->Settings().updating != 0; }

ITextFramePane* CDravDoc::TextPaneOfWindow(HWND window) {
  ITextFramePane* found = nullptr;
  // Panes without a window have a null handle too, so a null argument would otherwise match one of
  // them.
  if (!window) return nullptr;
  ForEachDocumentPane(*this, [&](CDravView*, CEditPane* pane) {
    if (pane->m_hWnd == window) found = pane;
  });
  return found;
}

void CDravDoc::ForEachTextPane(const std::function<void(ITextFramePane*)>& visit) {
  ForEachDocumentPane(*this, [&](CDravView*, CEditPane* pane) { visit(pane); });
}

bool CDravDoc::IsTextEditingMode() const {
  return inputMode_ == CSelectionManager::kTextEditingMode;
}

ITextFramePane* CDravDoc::ActiveTextPane() { return GetActiveViewPane(); }

bool CDravDoc::IsEditDisplay() const { return app_->Settings().editDisplay != 0; }

// Asks for the rectangle of page 0 and turns the returned pointer into success or failure.
bool CDravDoc::TextPageExtent(FDMRECT* rect) const { return GetPageRect(rect, 0) != nullptr; }

void CDravDoc::ShowTextPage(int page) {
  // Only the active pane changes its page; without one the call does nothing.
  if (CEditPane* pane = GetActiveViewPane()) pane->SetCurrentPage(page);
}
