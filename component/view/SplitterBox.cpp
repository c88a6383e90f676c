/*
 * Lets the user split a pane from the box by dragging or double-clicking. The press checks that
 * the view still holds the pane and starts a drag line over the pane's area; the release ends the
 * line and, if the mouse moved, computes a percentage. Both gestures end in SplitAt, which hands
 * the pane to the view. The window style bit alone decides the direction, for the drag line, the
 * cursor and the split alike.
 */
#include "view/SplitterBox.h"

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/PaneBevel.h"
#include "view/PaneSplitter.h"
#include "shell/resources/resource.h"
#include "win/SystemInfo.h"

namespace {

constexpr UINT kSplitterBoxClassStyle = CS_DBLCLKS;
constexpr int kSplitterBoxHalf = 50;

}  // namespace

BEGIN_MESSAGE_MAP(CSplitterBox, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitterBox::~CSplitterBox() {
  // This window belongs to the view, so it has to be destroyed separately from the box.
  if (drag_) drag_->DestroyWindow();
}

// The caller's style goes into the window unchanged, and IsBesideHorizontalBar later reads the
// direction back from it, so no member stores it.
BOOL CSplitterBox::CreateBox(HWND parent, UINT id, DWORD style) {
  return CreateEx(0, AfxRegisterWndClass(kSplitterBoxClassStyle), nullptr, WS_CHILD | style, 0, 0,
                  0, 0, parent, id);
}

// A negative index means the view does not hold the pane. The press and the double click ask this
// before they use pane_.
bool CSplitterBox::IsOwnPane() const { return view_ && view_->GetPaneIndex(pane_) >= 0; }

POINT CSplitterBox::ToView(POINT point) const {
  ::MapWindowPoints(m_hWnd, view_->m_hWnd, &point, 1);
  return point;
}

void CSplitterBox::OnLButtonDown(UINT, CPoint) {
  if (!IsOwnPane() || drag_) return;
  moved_ = false;
  drag_ = CSplitDragLine::StartDrag(
      view_, m_hWnd, pane_->GetAreaRect(),
      IsBesideHorizontalBar() ? CSplitDragLine::kVerticalLine : CSplitDragLine::kHorizontalLine);
}

void CSplitterBox::OnMouseMove(UINT flags, CPoint point) {
  if (!drag_) return;
  // Only a move with the left button down counts, so a plain click never splits. There is no
  // minimum distance here, unlike for the splitter bar.
  if (flags & MK_LBUTTON) moved_ = true;
  drag_->Follow(ToView(point));
}

void CSplitterBox::OnLButtonUp(UINT, CPoint point) {
  if (!drag_) return;
  const POINT at = ToView(point);
  // Ending the drag first also covers a click without movement, which must still release the
  // capture.
  CSplitDragLine::EndDrag(&drag_, at);
  if (!moved_) return;
  moved_ = false;
  const RECT area = pane_->GetAreaRect();
  // For an area from 0 to 500 and scroll bars of 17, a release at 200 gives 40. A percentage
  // outside the limits tested below leaves the pane as it was.
  const int percent =
      IsBesideHorizontalBar()
          ? SplitBoxPercent(at.x, area.left, area.right - area.left, GetSystemMetrics(SM_CXVSCROLL))
          : SplitBoxPercent(at.y, area.top, area.bottom - area.top, GetSystemMetrics(SM_CYHSCROLL));
  if (percent >= CPaneSplitter::kMinPercent && percent <= CPaneSplitter::kMaxPercent) {
    SplitAt(percent);
  }
}

void CSplitterBox::OnLButtonDblClk(UINT, CPoint) {
  // The first click has already started and ended its own drag by now, and the second release
  // finds drag_ empty.
  if (IsOwnPane()) SplitAt(kSplitterBoxHalf);
}

void CSplitterBox::OnRButtonDown(UINT, CPoint point) {
  if (drag_) CSplitDragLine::EndDrag(&drag_, ToView(point));
  // Cleared so that a cancelled drag does not make the next click look like a movement.
  moved_ = false;
  Default();
}

BOOL CSplitterBox::OnSetCursor(CWnd*, UINT, UINT) {
  CSplitDragLine::UseSplitCursor(IsBesideHorizontalBar() ? CSplitDragLine::kVerticalLine
                                                         : CSplitDragLine::kHorizontalLine);
  return TRUE;
}

void CSplitterBox::SplitAt(int percent) { view_->SplitPaneAt(pane_, Orientation(), percent); }

int CSplitterBox::OnCreate(CREATESTRUCTW*) {
  if (Default() == -1) return -1;
  tip_.CreateFromResource(m_hWnd, IDS_TIP_MOVE_SPLIT);
  return 0;
}

// Both orientations paint alike: a raised face.
void CSplitterBox::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  // Without an application the box keeps the colours of the last paint, or the defaults before the
  // first.
  if (CDravControlApp* app = pane_->GetApp()) {
    face_ = app->GetSystemColour(COLOR_BTNFACE);
    shadow_ = app->GetSystemColour(COLOR_BTNSHADOW);
    highlight_ = app->GetSystemColour(COLOR_BTNHIGHLIGHT);
    line_ = app->GetSystemColour(COLOR_3DDKSHADOW);
  }
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  FillPaneRect(dc, client, face_);
  DrawPaneLine(dc, client.left, client.top, client.left, client.bottom, highlight_);
  DrawPaneLine(dc, client.left, client.top, client.right, client.top, highlight_);
  DrawPaneLine(dc, client.left, client.bottom - 1, client.right, client.bottom - 1, shadow_);
  DrawPaneLine(dc, client.right - 1, client.top, client.right - 1, client.bottom, shadow_);
  EndPaint(m_hWnd, &paint);
  // The document is asked for only when the pane has a store.
  const CDravDoc* document = pane_->Store() ? pane_->GetDocument() : nullptr;
  if (document && !document->IsSlideMode()) tip_.RaiseOnce();
}
