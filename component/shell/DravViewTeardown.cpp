// Taking panes out of the view control's lists and destroying them.
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "geometry/PlaneMasks.h"
#include "bwfdm/FdmStore.h"

// Panes leave the control in one of two ways. Destroying takes down scroll bars, rulers and any
// window before DiscardPane gets the pane, while detaching parks slide panes in detachedPanes_
// until DeleteDetachedPanes deletes them. Only the single-pane path adjusts paneCount_ and may
// post layout updates; emptying a whole list does neither.
void CDravView::DestroyPane(CEditPane* pane) { DestroyPaneOfList(layout_, pane); }

void CDravView::DestroyNormalPane(CEditPane* pane) { DestroyPaneOfList(kLayoutNormal, pane); }

bool CDravView::DestroyPaneOfList(int16_t list, CEditPane* pane) {
  CPtrList& panes = paneLists_[static_cast<size_t>(list)];
  // A pane that is null or sits in another layout's list is left untouched, and the false result
  // says so.
  if (!pane || !panes.Find(pane)) return false;
  pane->DestroyScrollBars();
  pane->DestroyRulers();
  if (pane->m_hWnd) pane->DestroyWindow();
  DiscardPane(pane);
  // Through DestroyPane the normal list is the list only while the layout is
  // the normal one.
  if (list == kLayoutNormal) --paneCount_;
  if (paneCount_ <= 1) PostLayoutUpdates();
  return true;
}

void CDravView::DestroyAllPanesOf(int16_t list) {
  CPtrList& panes = paneLists_[static_cast<size_t>(list)];
  while (!panes.IsEmpty()) {
    // Unlinking the head first shortens the list on every pass, so the loop ends even when an
    // entry is null.
    auto* pane = static_cast<CEditPane*>(panes.RemoveHead());
    if (!pane) continue;
    pane->DestroyScrollBars();
    pane->DestroyRulers();
    if (pane->m_hWnd) pane->DestroyWindow();
    DiscardPane(pane);
  }
}

void CDravView::DestroySlidePanes() { DestroyAllPanesOf(kLayoutSlideShow); }

void CDravView::DestroySteppingPanes() {
  // With no stepping panes the special page is left as it is.
  if (paneLists_[kLayoutFigureStepping].IsEmpty()) return;
  DestroyAllPanesOf(kLayoutFigureStepping);
  // The special page held the figures the stepping panes showed.
  if (CDravDoc* document = AttachedDocument()) {
    const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
    FdmClearPage(document->GetStore(), &set, document->GetSpecialPageIndex());
  }
}

void CDravView::DetachSlidePanes() {
  CPtrList& panes = paneLists_[kLayoutSlideShow];
  while (!panes.IsEmpty()) {
    auto* pane = static_cast<CEditPane*>(panes.RemoveHead());
    if (!pane) continue;
    pane->DetachFromView();
    // The pane outlives this call but is deleted later, so every view pointer to it cleared here
    // would otherwise dangle after DeleteDetachedPanes.
    if (POSITION p = allPanes_.Find(pane)) allPanes_.RemoveAt(p);
    if (activePane_ == pane) activePane_ = nullptr;
    if (focusPane_ == pane) focusPane_ = nullptr;
    if (firstPane_ == pane) firstPane_ = nullptr;
    if (frameOwner_ == pane) frameOwner_ = nullptr;
    detachedPanes_.AddTail(pane);
  }
}

void CDravView::DeleteDetachedPanes() {
  while (!detachedPanes_.IsEmpty()) delete static_cast<CEditPane*>(detachedPanes_.RemoveHead());
}
