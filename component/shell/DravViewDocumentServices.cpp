// The view control's steps that the document's pane services call: the
// accelerator table of the current mouse mode, the page tab bar, pending
// layout steps and re-arranging the panes.
#include <algorithm>

#include "DravView.h"
#include "zidu/ModuleState.h"

HACCEL CDravView::LoadAccelerators(UINT id) {
  HACCEL table = LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
  if (table) {
    accelerators_ = table;
    acceleratorId_ = id;
  }
  return table;
}

PageTabBar* CDravView::CreatePageTabBar() {
  if (!pageTabBar_) pageTabBar_ = std::make_unique<PageTabBar>();
  return pageTabBar_.get();
}

int CDravView::FinishPendingLayoutSteps(int step) {
  const int taken = std::clamp(pendingLayoutSteps_, 0, std::max(step, 0));
  pendingLayoutSteps_ -= taken;
  return taken;
}

void CDravView::RearrangePanes() {
  ++rearranges_;
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  RecalcPaneLayout(SIZE_RESTORED, client.right, client.bottom);
}
