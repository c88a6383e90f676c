// What a pane releases when its window goes and when the view control takes
// it out of its lists. Each step clears what it released, so that it may
// run again (the destructor repeats them).
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "interaction/MouseMode.h"
#include "view/PaneChildWindows.h"
#include "view/PaneCrosshair.h"
#include "bwfdm/FdmView.h"

namespace {

void DestroyBar(HWND& bar) {
  if (bar && IsWindow(bar)) ::DestroyWindow(bar);
  bar = nullptr;
}

}  // namespace

int CEditPane::DestroyScrollBars() {
  DestroyBar(vScroll_);
  DestroyBar(hScroll_);
  if (children_) {
    children_->statusBox.reset();
    children_->splitBesideHorizontal.reset();
    children_->splitBesideVertical.reset();
  }
  return 1;
}

int CEditPane::DestroyRulers() {
  if (children_) {
    children_->horizontalRuler.reset();
    children_->verticalRuler.reset();
    children_->corner.reset();
  }
  return 1;
}

void CEditPane::OnDestroy() {
  Default();
  ReleaseOnDestroy();
}

// The document is reached only while the view still holds it: a view
// outlives a document that let it go first.
void CEditPane::ReleaseOnDestroy() {
  const bool attached = view_ && static_cast<const COleUtlView*>(view_)->GetDocument();
  if (attached && document_) {
    if (CMouseMode* mode = document_->GetCurrentMode()) mode->OnPaneDestroyed(this);
  }
  CloseStoreView();
  ReleaseCrosshair(this);
  if (app_ && app_->GetMousePane() == this) app_->SetMousePane(nullptr);
}

void CEditPane::CloseStoreView() {
  if (HasStoreView()) FdmCloseView(Store(), storeView_);
  storeView_ = 0;
}

void CEditPane::DeleteTipControl() {
  if (children_) children_->tip.Destroy();
}

void CEditPane::DetachFromView() {
  DestroyScrollBars();
  DestroyRulers();
  DeleteTipControl();
  if (m_hWnd) DestroyWindow();
  view_ = nullptr;
}
