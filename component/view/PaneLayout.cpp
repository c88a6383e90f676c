/*
 * Passes the view's whole client area to the pane's layout.
 */
#include "view/PaneLayout.h"

void CPaneLayout::Place(int cx, int cy) {
  if (!pane_ || !pane_->m_hWnd) return;
  pane_->LayoutChildren(RECT{0, 0, cx, cy});
}
