/*
 * Drives a split drag from the bar's mouse messages and passes the resulting percentage to the
 * splitter node. A left press opens the drag line, moves are translated to view coordinates and
 * forwarded, and the release, a double click or a right press closes it. The members line_ and
 * pressed_ carry the drag between messages. Both are settled before the splitter is told anything,
 * because that call may delete the bar.
 */
#include "view/SplitterBar.h"

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/PaneBevel.h"
#include "view/PaneSplitter.h"
#include "shell/resources/resource.h"
#include "win/SystemInfo.h"

namespace {

// A release closer to the press than a third of the frame width is a
// click.
constexpr int kSplitterBarClickDivisor = 3;
// Without this class style Windows sends no double-click messages.
constexpr UINT kSplitterBarClassStyle = CS_DBLCLKS;

}  // namespace

BEGIN_MESSAGE_MAP(CSplitterBar, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitterBar::~CSplitterBar() {
  // The line is a child of the view, not of the bar, so destroying the bar's window would not take
  // it along.
  if (line_) line_->DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL CSplitterBar::CreateBar(HWND parent) {
  return CreateEx(0, AfxRegisterWndClass(kSplitterBarClassStyle), nullptr, WS_CHILD | WS_VISIBLE, 0,
                  0, 0, 0, parent, 0);
}

int CSplitterBar::OnCreate(CREATESTRUCTW*) {
  if (Default() == -1) return -1;
  tip_.CreateFromResource(m_hWnd, IDS_TIP_MOVE_SPLIT);
  return 0;
}

void CSplitterBar::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  const CDravControlApp& app = TheDravApp();
  face_ = app.GetSystemColour(COLOR_BTNFACE);
  shadow_ = app.GetSystemColour(COLOR_BTNSHADOW);
  highlight_ = app.GetSystemColour(COLOR_BTNHIGHLIGHT);
  darkShadow_ = app.GetSystemColour(COLOR_3DDKSHADOW);
  RECT c{};
  ::GetClientRect(m_hWnd, &c);
  FillPaneRect(dc, c, face_);
  DrawPaneLine(dc, c.left, c.top, c.left, c.bottom, highlight_);
  DrawPaneLine(dc, c.left + 1, c.top, c.right, c.top, highlight_);
  DrawPaneLine(dc, c.left + 1, c.bottom - 1, c.right, c.bottom - 1, darkShadow_);
  DrawPaneLine(dc, c.right - 1, c.top + 1, c.right - 1, c.bottom - 1, darkShadow_);
  EndPaint(m_hWnd, &paint);
  // The document is asked for only while the view is attached; without one no tip is raised.
  const CDravDoc* document = view_->IsAttached() ? view_->GetDocument() : nullptr;
  if (document && !document->IsSlideMode()) tip_.RaiseOnce();
}

// The drag line and the splitter's rectangle use view client coordinates, but mouse messages give
// the bar's own.
POINT CSplitterBar::ToView(POINT point) const {
  ::MapWindowPoints(m_hWnd, view_->m_hWnd, &point, 1);
  return point;
}

void CSplitterBar::OnLButtonDown(UINT, CPoint point) {
  // A press during a running drag is ignored, so the existing line is not replaced.
  if (!view_ || !splitter_ || line_) return;
  line_ =
      CSplitDragLine::StartDrag(view_, m_hWnd, splitter_->GetRect(),
                                splitter_->GetOrientation() == 1 ? CSplitDragLine::kHorizontalLine
                                                                 : CSplitDragLine::kVerticalLine);
  if (!line_) return;
  press_ = point;
  pressed_ = true;
}

void CSplitterBar::OnMouseMove(UINT, CPoint point) {
  if (pressed_ && line_) line_->Follow(ToView(point));
}

void CSplitterBar::OnLButtonUp(UINT, CPoint point) {
  const POINT at = ToView(point);
  CSplitDragLine::EndDrag(&line_, at);
  if (!pressed_) return;
  pressed_ = false;
  const bool vertical = splitter_->GetOrientation() == 1;
  const int moved = vertical ? point.y - press_.y : point.x - press_.x;
  // Multiplying avoids the rounding of a division. With a frame width of 4, a move of 1 gives 3
  // and counts as a click, while a move of 2 gives 6 and goes on.
  if (std::abs(moved) * kSplitterBarClickDivisor < GetSystemMetrics(SM_CXFRAME)) return;
  const RECT r = splitter_->GetRect();
  // For a node from 100 to 500, a release at 200 gives 25. An empty rectangle gives -1, which the
  // test below drops, while 0 and 100 do reach the splitter.
  const int percent = vertical ? SplitBarPercent(at.y, r.top, r.bottom - r.top)
                               : SplitBarPercent(at.x, r.left, r.right - r.left);
  // The splitter may go away with the split, and this bar with it.
  if (percent >= 0) splitter_->SetSplitPercent(percent);
}

void CSplitterBar::OnLButtonDblClk(UINT, CPoint point) {
  CSplitDragLine::EndDrag(&line_, ToView(point));
  pressed_ = false;
  splitter_->SetSplitPercent(CPaneSplitter::kWholePercent);
}

void CSplitterBar::OnRButtonDown(UINT, CPoint point) {
  CSplitDragLine::EndDrag(&line_, ToView(point));
  // Ends the drag with the split unchanged: the left release that follows finds pressed_ false and
  // returns early.
  pressed_ = false;
  Default();
}

BOOL CSplitterBar::OnSetCursor(CWnd*, UINT, UINT) {
  if (!splitter_) return static_cast<BOOL>(Default());
  CSplitDragLine::UseSplitCursor(splitter_->GetOrientation() == 1 ? CSplitDragLine::kHorizontalLine
                                                                  : CSplitDragLine::kVerticalLine);
  return TRUE;
}
