/*
 * Paints a small bevelled square with a dotted cross and turns a left-button drag on it into
 * tracking on both rulers of the pane. A press takes the mouse capture and sets dragging_; moves
 * then pass the point to each ruler in its own coordinates. The release drops the origin there or,
 * outside the pane, only erases the tracking. The right button cancels a drag in progress, or else
 * asks the document for a shortcut menu.
 */
#include "view/RulerCornerBox.h"

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/PaneBevel.h"
#include "view/PaneRuler.h"
#include "shell/resources/resource.h"
#include "win/Image.h"

namespace {

// The bevel lies two (highlight) and three (shadow) pixels inside the
// edges; the cross mark keeps three pixels from the top and left and four
// from the bottom and right.
constexpr int kHighlightInset = 2;
constexpr int kShadowInset = 3;
constexpr int kCrossNear = 3;
constexpr int kCrossFar = 4;
// The both-axes cursor (component cursor resource) and the ruler menu.
constexpr WORD kCornerCursor = 316;
constexpr LONG kCornerMenuKind = 321;
constexpr LONG kCornerMenuAlignment = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CRulerCornerBox, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CRulerCornerBox::CreateBox(HWND parent, UINT id, DWORD style) {
  return CreateEx(0, nullptr, nullptr, WS_CHILD | style, 0, 0, 0, 0, parent, id);
}

int CRulerCornerBox::OnCreate(CREATESTRUCTW*) {
  // Returning -1 from WM_CREATE makes the window's creation fail, so the tip is made only once the
  // default handling has succeeded.
  if (Default() == -1) return -1;
  tip_.CreateFromResource(m_hWnd, IDS_TIP_MOVE_ORIGIN);
  return 0;
}

void CRulerCornerBox::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  // With no store or application nothing is drawn, yet BeginPaint and EndPaint still run: they
  // validate the update region, without which WM_PAINT would keep coming.
  const CDravDoc* document = pane_->Store() ? pane_->GetDocument() : nullptr;
  if (document && pane_->GetApp()) {
    const RulerColours colours = ReadRulerColours(*pane_->GetApp());
    RECT c{};
    ::GetClientRect(m_hWnd, &c);
    FillPaneRect(dc, c, colours.background);
    const int hl = kHighlightInset;
    const int sh = kShadowInset;
    DrawPaneLine(dc, c.left + hl, c.top + hl, c.right - sh, c.top + hl, colours.highlight);
    DrawPaneLine(dc, c.left + hl, c.top + hl, c.left + hl, c.bottom - sh, colours.highlight);
    // In a box 20 pixels square the shadow lies on row and column 17. This line's end is given as
    // 18, so the corner where both shadow lines meet is covered whether or not the end point is
    // drawn.
    DrawPaneLine(dc, c.left + hl, c.bottom - sh, c.right - sh + 1, c.bottom - sh, colours.edge);
    DrawPaneLine(dc, c.right - sh, c.top + hl, c.right - sh, c.bottom - sh, colours.edge);
    const int x = c.right / 2 - 1;
    const int y = c.bottom / 2 - 1;
    DrawPaneLine(dc, x, c.top + kCrossNear, x, c.bottom - kCrossFar, colours.tick, PS_DOT);
    DrawPaneLine(dc, c.left + kCrossNear, y, c.right - kCrossFar, y, colours.tick, PS_DOT);
    if (!document->IsSlideMode()) tip_.RaiseOnce();
  }
  EndPaint(m_hWnd, &paint);
}

// Mouse.

bool CRulerCornerBox::AcceptsMouse() const {
  if (!pane_) return true;
  const CDravView* view = pane_->Store() ? pane_->GetBoundView() : nullptr;
  return view && view->GetPaneIndex(pane_) >= 0;
}

// The point is a copy, so mapping it leaves the caller's alone. PtInRect leaves out the right and
// bottom edges: in a client area 100 wide, x = 99 is inside and 100 is not.
bool CRulerCornerBox::InPane(POINT point) const {
  if (!pane_ || !pane_->m_hWnd) return false;
  ::MapWindowPoints(m_hWnd, pane_->m_hWnd, &point, 1);
  RECT client{};
  ::GetClientRect(pane_->m_hWnd, &client);
  return ::PtInRect(&client, point) != FALSE;
}

template <typename Action>
void CRulerCornerBox::ForEachRuler(POINT point, Action action) {
  if (!pane_) return;
  for (CPaneRuler* ruler : {pane_->GetHorizontalRuler(), pane_->GetVerticalRuler()}) {
    if (!ruler || !ruler->m_hWnd) continue;
    // MapWindowPoints changes the point in place, so each ruler starts from a fresh copy; a shared
    // one would reach the second ruler already mapped to the first.
    POINT at = point;
    ::MapWindowPoints(m_hWnd, ruler->m_hWnd, &at, 1);
    action(ruler, at);
  }
}

void CRulerCornerBox::EraseTracking() {
  ForEachRuler(POINT{}, [](CPaneRuler* ruler, POINT) { ruler->Track(nullptr); });
}

void CRulerCornerBox::EndDrag() {
  dragging_ = false;
  // Released only while this window holds it, so a capture that another window has since taken
  // stays there.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CRulerCornerBox::CancelDrag() {
  if (dragging_) EraseTracking();
  EndDrag();
}

void CRulerCornerBox::OnLButtonDown(UINT, CPoint) {
  if (!AcceptsMouse()) return;
  ::SetCapture(m_hWnd);
  // The capture set above keeps moves and the release coming here after the pointer has left this
  // small box, which is where a drag ends up.
  dragging_ = true;
}

void CRulerCornerBox::OnMouseMove(UINT flags, CPoint point) {
  if (!AcceptsMouse() || !dragging_ || !(flags & MK_LBUTTON)) return;
  if (InPane(point)) {
    ForEachRuler(point, [](CPaneRuler* ruler, POINT at) { ruler->Track(&at); });
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the move handler has to set
    // the cursor itself.
    cursorResource_ = kCornerCursor;
    if (const CDravControlApp* app = pane_->GetApp()) {
      ::SetCursor(app->GetCursorOfResource(kCornerCursor));
    }
    ForEachRuler(point, [](CPaneRuler* ruler, POINT at) {
      if (ruler->IsHorizontal()) ruler->ShowCoordinates(at);
    });
  } else {
    // Outside the pane the tracking goes but dragging_ stays set, so moving back in with the
    // button held resumes the drag.
    cursorResource_ = 0;
    ::SetCursor(::LoadCursorW(nullptr, IDC_NO));
    ForEachRuler(point, [](CPaneRuler* ruler, POINT) {
      ruler->Track(nullptr);
      ruler->SetMark(nullptr);
    });
  }
}

void CRulerCornerBox::OnLButtonUp(UINT, CPoint point) {
  if (!AcceptsMouse()) return;
  if (dragging_) {
    if (InPane(point)) {
      ForEachRuler(point, [](CPaneRuler* ruler, POINT at) { ruler->DropOrigin(at); });
    } else {
      EraseTracking();
    }
  }
  EndDrag();
}

void CRulerCornerBox::OnRButtonDown(UINT, CPoint point) {
  if (!AcceptsMouse()) return;
  // During a drag the right button serves only to cancel it; no menu is asked for then.
  if (dragging_) {
    EraseTracking();
  } else if (CDravDoc* document = pane_ && pane_->Store() ? pane_->GetDocument() : nullptr) {
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    document->FireShortcutMenuRequired(kCornerMenuKind, screen.x, screen.y, kCornerMenuAlignment);
  }
  EndDrag();
}

void CRulerCornerBox::OnRButtonUp(UINT, CPoint) {
  if (!AcceptsMouse()) return;
  if (dragging_) EraseTracking();
  EndDrag();
}

BOOL CRulerCornerBox::OnSetCursor(CWnd*, UINT, UINT) {
  const CDravControlApp* app = pane_ && pane_->Store() ? pane_->GetApp() : nullptr;
  if (!app) return static_cast<BOOL>(Default());
  cursorResource_ = kCornerCursor;
  ::SetCursor(app->GetCursorOfResource(kCornerCursor));
  // TRUE ends the handling of WM_SETCURSOR, so no default cursor replaces this one.
  return TRUE;
}
