// The view control's steps that the document's pane services call: the
// accelerator table of the current mouse mode, the layout display, pending
// layout steps and re-arranging the panes.
#include <algorithm>

#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/LayoutDisplay.h"
#include "view/SlideShowPlayer.h"
#include "zidu/ModuleState.h"

// When the table cannot be loaded the previous one and its id stay in force, and the caller gets
// null.
HACCEL CDravView::LoadAccelerators(UINT id) {
  HACCEL table = LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
  if (table) {
    accelerators_ = table;
    acceleratorId_ = id;
  }
  return table;
}

// The display is created at first use and owned by the view; callers get a pointer they must not
// delete.
CLayoutDisplay* CDravView::CreateLayoutDisplay() {
  if (!layoutDisplay_) layoutDisplay_ = std::make_unique<CLayoutDisplay>(this);
  return layoutDisplay_.get();
}

CSlideShowPlayer* CDravView::CreateSlideShowPlayer() {
  if (!slidePlayer_) slidePlayer_ = std::make_unique<CSlideShowPlayer>(this);
  return slidePlayer_.get();
}

void CDravView::SetPanesBaseColour(bool white) {
  constexpr COLORREF kWhiteBase = 0xFFFFFF;
  constexpr COLORREF kBlackBase = 0x000000;
  constexpr int16_t kUseOwnBackColour = 1;
  for (int i = 0; i < GetPaneCount(); ++i) {
    CEditPane* pane = GetPaneAtIndex(i);
    pane->SetUseBackColor(kUseOwnBackColour);
    pane->ApplyBackColor(white ? kWhiteBase : kBlackBase);
  }
}

// Each mode but 1 counts as 0, and asking for the mode already set returns 0 without a step. The
// start page matters only when a show begins.
int CDravView::SetDisplayMode(int mode, int startPage) {
  constexpr int kSlideShowMode = 1;
  const int wanted = mode == kSlideShowMode ? kSlideShowMode : 0;
  if (wanted == displayMode_) return 0;
  displayMode_ = wanted;
  if (wanted == kSlideShowMode) {
    layoutBeforeShow_ = layout_;
    displayState_ = kDisplaySlideShow;
    SetLayout(kLayoutSlideShow);
    return CreateSlideShowPlayer()->Start(startPage);
  }
  slidePlayer_->Stop();
  // A layout mode set earlier survives the show, so its sub mode decides which display returns.
  displayState_ = layoutSubMode_ != 0 ? kDisplayLayout : kDisplayPanes;
  SetLayout(layoutBeforeShow_);
  return 0;
}

// Takes at most the pending steps and returns how many it took: of 5 pending, 3 are taken for a
// step of 3, 5 for 9 and none for -2.
int CDravView::FinishPendingLayoutSteps(int step) {
  const int taken = std::clamp(pendingLayoutSteps_, 0, std::max(step, 0));
  pendingLayoutSteps_ -= taken;
  return taken;
}

// The count rises even without a window, although no layout is then computed.
void CDravView::RearrangePanes() {
  ++rearranges_;
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  RecalcPaneLayout(SIZE_RESTORED, client.right, client.bottom);
}
