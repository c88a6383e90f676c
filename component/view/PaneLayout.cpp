#include "PaneLayout.h"

void CPaneLayout::Place(int cx, int cy) {
  if (!pane_ || !pane_->m_hWnd) return;
  pane_->LayoutChildren(RECT{0, 0, cx, cy});
}

void CPaneSplitter::SetSplitPercent(int percent) {
  if (percent >= kMinPercent && percent <= kMaxPercent) {
    percent_ = percent;
    return;
  }
  if (unsplit_) {
    Unsplit unsplit = unsplit_;  // the call may destroy this splitter
    unsplit(*this);
  }
}
