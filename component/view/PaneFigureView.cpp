#include "PaneFigureView.h"

#include "EditPane.h"
#include "bwfdm/FdmView.h"
#include "win/Paint.h"

namespace {

// Pane zooms are tenths of a percent: 1000 stands for 1:1.
constexpr int kPaneZoomBase = 1000;

}  // namespace

PaneFigureView::PaneFigureView(CEditPane* pane) : pane_(pane) {
  if (!pane || !pane->m_hWnd || !pane->GetStore()) return;
  store_ = pane->GetStore();
  FDMPAGESET pageSet{};
  for (int i = 0; i < 4; ++i) pageSet.blocks[i] = pane->GetPageSet().blocks[i];
  view_ = FdmOpenView(store_, &pageSet);
  if (!view_) return;
  dc_ = ::GetDC(pane->m_hWnd);
  FdmSetDC(store_, dc_, &previousOutput_);
  const int page = pane->GetCurrentPage();
  const int zoom = pane->GetZoom();
  FdmOrd130(store_, view_, kPaneZoomBase, kPaneZoomBase);
  FdmSetViewTransform(store_, view_, page, 0, 0, zoom, zoom);
  // Client (0, 0) shows the visible rectangle's top-left corner.
  const RECT visible = pane->GetVisibleRect();
  const int originX = FdmMapX(store_, view_, visible.left);
  const int originY = FdmMapY(store_, view_, visible.top);
  FdmSetViewTransform(store_, view_, page, originX, originY, zoom, zoom);
  FdmSetViewColor(store_, view_, pane->GetViewPlaneMask());
  FdmSetViewBackground(store_, view_, pane->GetBackgroundColor());
  FdmSetViewMode(store_, view_, pane->GetStoreDrawingMode());
}

PaneFigureView::~PaneFigureView() {
  if (!view_) return;
  if (feedback_) FdmSetFeedbackMode(store_, view_, 0, 0);
  if (previousOutput_) {
    FdmSetDC(store_, previousOutput_);
  } else {
    FdmReleaseDC(store_);
  }
  FdmCloseView(store_, view_);
  ::ReleaseDC(pane_->m_hWnd, dc_);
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
