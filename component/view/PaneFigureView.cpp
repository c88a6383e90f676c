/*
 * Opens a pane's store view for drawing and closes it again: the constructor keeps the drawing
 * mode and attaches the output, and the destructor undoes both. In a session that did not open,
 * view_ stays 0 and the other calls do nothing.
 */
#include "view/PaneFigureView.h"

#include "view/EditPane.h"
#include "bwfdm/FdmView.h"

PaneFigureView::PaneFigureView(CEditPane* pane) : pane_(pane) {
  if (!pane || !pane->m_hWnd || !pane->GetStoreView() || !pane->Store()) return;
  FDMVIEWSTATE state{};
  if (!FdmGetViewState(pane->Store(), pane->GetStoreView(), &state)) return;
  // Set only after the state was read, so the destructor cannot restore a mode that was not kept.
  store_ = pane->Store();
  view_ = pane->GetStoreView();
  mode_ = state.mode;
  keptOutput_ = pane->AttachStoreDC();
  // Records drawn at once may have left the clip at the page; feedback
  // reaches the desk as well.
  pane->SetViewClip();
}

PaneFigureView::~PaneFigureView() {
  if (!view_) return;
  if (feedback_) FdmSetFeedbackMode(store_, view_, 0, 0);
  FdmSetViewMode(store_, view_, mode_);
  pane_->DetachStoreDC(keptOutput_);
}

void PaneFigureView::BeginFeedback(COLORREF colour) {
  if (!view_) return;
  FdmSetFeedbackMode(store_, view_, 1, colour);
  feedback_ = true;
}

void PaneFigureView::SetDrawingMode(int mode) {
  if (view_) FdmSetViewMode(store_, view_, mode);
}

int PaneFigureView::Draw(const uint8_t* record) {
  return view_ && record ? FdmDrawFigureInView(store_, view_, record) : 0;
}

int PaneFigureView::DrawRecords(const uint8_t* const* records, int count) {
  if (!view_ || !records || count <= 0) return 0;
  return FdmDrawRecords(store_, view_, reinterpret_cast<const void* const*>(records), count);
}
